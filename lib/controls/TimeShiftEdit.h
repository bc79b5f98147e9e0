// TTimeShiftEdit: a time span as a whole number and a unit: a one-line edit
// for the number and an ID combo box for the unit beside it. Its value is one
// text, the number followed by the unit letter: "0h", "-3d", "12w".
// Units: s seconds, i minutes, h hours, d days, w weeks, m months, y years.
#pragma once
#include <string>

#include "CompositeControl.h"
#include "IDComboBox.h"
#include "VxStdCtrls.h"

class TTimeShiftEdit : public TCompositeControl {
 public:
  TTimeShiftEdit(TComponent* AOwner, wxWindow* AParent);

  const std::string& Value() const { return FValue; }
  // A text of at least two characters: its number part goes into the edit
  // (when it is an integer in the 32-bit range), its last character selects
  // the unit (when it is a unit letter). The stored Value is then rebuilt from what the two boxes
  // show, so it is in step at once, and OnChange is raised when it changed.
  void SetValue(const std::string& AValue);

  // Caption of each unit: the singular and plural merged into one label.
  void SetUnitCaptions(const std::string& ASecond, const std::string& ASeconds, const std::string& AMinute,
                       const std::string& AMinutes, const std::string& AHour, const std::string& AHours,
                       const std::string& ADay, const std::string& ADays, const std::string& AWeek,
                       const std::string& AWeeks, const std::string& AMonth, const std::string& AMonths,
                       const std::string& AYear, const std::string& AYears);

  TNotifyEvent OnChange;
  TNotifyEvent* FindNotifyEvent(const std::string& AName) override;

  TEdit* NumberEdit() const { return FEdit; }
  TIDComboBox* UnitBox() const { return FUnitBox; }
  // The unit box's width for a control of AWidth pixels.
  static int UnitBoxWidthFor(int AWidth) { return AWidth > 150 ? AWidth / 2 : (AWidth / 3) * 2; }

 protected:
  wxWindow* MainChild() const override { return FEdit; }
  void ArrangeChildren(int AWidth, int AHeight) override;
  int ContentHeight() const override;

 private:
  void ChildChanged();
  // The edit shows the number part of the value held.
  void ShowHeldNumber();
  TEdit* FEdit = nullptr;
  TIDComboBox* FUnitBox = nullptr;
  std::string FValue;
  // The edit's text as last accepted (a number beyond the range is refused
  // by going back to it).
  std::string FEditText;
  int FQuietDepth = 0;
};
