// TDateTimeEdit: a masked one-line edit for a date with a time of day. It
// shows the value in the locale's date format followed by its time format
// (every field with two digits, the year with four), lets the user type only
// digits into the digit places, and keeps the parsed value. For storage it
// offers the value as the compact text "yyyymmddhhnnss".
#pragma once
#include <functional>
#include <string>

#include <wx/textctrl.h>

#include "QNKDateTime.h"
#include "QNKDateTimeMask.h"
#include "VxWinControl.h"

enum TDateTimeEditFormat { defDefault = 0 };

using TDateTimeEditChangeNotification = std::function<void(TComponent* Sender, TDateTime ADateTime)>;

class TDateTimeEdit : public TWinControl<wxTextCtrl> {
 public:
  // ALocaleName: the locale whose formats are shown; "" takes the one of
  // the environment (LC_ALL, LC_TIME, LANG).
  TDateTimeEdit(TComponent* AOwner, wxWindow* AParent, const std::string& ALocaleName = std::string());
  ~TDateTimeEdit() override;

  TDateTime DateTime() const { return FDateTime; }
  // When the value differs: stored and shown along the pattern (the shown
  // text is parsed back, so the value holds whole seconds).
  void SetDateTime(TDateTime AValue);
  std::string DateTimeAsYYYYMMDDHHIISSStringWithoutSeparator() const;
  // Up to 14 digits (padded with zeros); the value stays when the text is
  // longer, holds a non-digit or gives no valid date and time.
  void SetDateTimeAsYYYYMMDDHHIISSStringWithoutSeparator(const std::string& AValue);
  TDateTimeEditFormat Format() const { return FFormat; }
  // Rebuilds pattern and mask.
  void SetFormat(TDateTimeEditFormat AValue);
  const std::string& Pattern() const { return FPattern; }
  std::string EditMask() const { return FMask.EditMask(); }
  std::string Text() const { return WxToStr(GetValue()); }

  TDateTimeEditChangeNotification OnDateTimeChange;
  TNotifyEvent OnChange;
  TNotifyEvent OnEditingDone;
  TNotifyEvent* FindNotifyEvent(const std::string& AName) override;

  // A change of the text: parsed into the value, then OnChange.
  void Change();
  // Editing is done (focus left, Enter): parsed; OnDateTimeChange when the
  // value changed; the text shows the value held again when it showed
  // another (a date that cannot be); then OnEditingDone unless read-only.
  void EditingDone();
  // What typing ACodePoint does at the caret (for the key handler and tests);
  // false when the mask refused it.
  bool TypeChar(char32_t ACodePoint);

 private:
  bool ParseText();
  void ShowMaskText(int ACaret);
  void OnChar(wxKeyEvent& AEvent);
  void OnKillFocus(wxFocusEvent& AEvent);
  std::string FLocaleName;
  TDateTimeEditFormat FFormat = defDefault;
  TDateTime FDateTime = 0;
  std::string FPattern;
  TMaskEngine FMask;
  int FQuiet = 0;
};
