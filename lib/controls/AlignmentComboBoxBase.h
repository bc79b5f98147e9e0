// TAlignmentComboBoxBase: the one implementation of the two alignment combo
// boxes (horizontal and vertical). Each offers three rows; a traits class
// says which value each row stands for, how a value is stored as text and
// what the rows read at first:
//   TValue           the enumeration (values 0, 1 and 2)
//   kCaptions[3]     the rows' first captions, top to bottom
//   kTexts[3]        the stored text of each value, by value
//   LineOf(value)    the row of a value; ValueOfLine(row) its inverse
// Writing the value or its text selects a row and fires nothing; a choice
// by the user fires OnSelectionChange, then OnChange.
#pragma once
#include <functional>
#include <string>

#include "ComboBoxLines.h"
#include "VxDropDownList.h"
#include "QNKTypes.h"
#include "VxApplication.h"
#include "VxWinControl.h"

template <class TTraits>
class TAlignmentComboBoxBase : public TWinControl<TDropDownList> {
 public:
  using TValue = typename TTraits::TValue;
  using TChangeNotification = std::function<void(TComponent* Sender, TValue AAlignment)>;

  TAlignmentComboBoxBase(TComponent* AOwner, wxWindow* AParent)
      : TWinControl<TDropDownList>(AOwner, AParent) {
    for (int i = 0; i < 3; ++i) FCaptions[i] = TTraits::kCaptions[i];
    for (const std::string& c : FCaptions) Append(StrToWx(c));
    SetSelection(0);
    Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) { Change(GetSelection()); });
  }

  TValue Alignment() const { return FAlignment; }
  // Selects the row of AValue; fires nothing.
  void SetAlignment(TValue AValue) {
    // Selected again when the box shows no row (an owner cleared it).
    if (AValue == FAlignment && GetSelection() >= 0) return;
    if (static_cast<int>(AValue) < 0 || static_cast<int>(AValue) > 2) return;
    FAlignment = AValue;
    SetSelection(TTraits::LineOf(AValue));
  }
  std::string AlignmentAsText() const { return TTraits::kTexts[static_cast<int>(FAlignment)]; }
  // One of the three stored texts (exact); any other text changes nothing.
  void SetAlignmentAsText(const std::string& AText) {
    for (int v = 0; v < 3; ++v)
      if (AText == TTraits::kTexts[v]) {
        SetAlignment(static_cast<TValue>(v));
        return;
      }
  }
  // Writes the three lines, top to bottom, without touching the captions.
  void SetItemCaptions(const std::string& ALine0, const std::string& ALine1, const std::string& ALine2) {
    WriteLine(0, ALine0);
    WriteLine(1, ALine1);
    WriteLine(2, ALine2);
  }

  int DropDownCount() const { return 3; }

  TChangeNotification OnSelectionChange;
  TNotifyEvent OnChange;
  TNotifyEvent* FindNotifyEvent(const std::string& AName) override {
    return AName == "OnChange" ? &OnChange : nullptr;
  }

  // What a choice of line AIndex by the user does (also for tests).
  void Change(int AIndex) {
    if (AIndex < 0 || AIndex > 2) return;
    if (GetSelection() != AIndex) SetSelection(AIndex);
    FAlignment = TTraits::ValueOfLine(AIndex);
    if (OnSelectionChange) OnSelectionChange(this, FAlignment);
    FireEvent(OnChange, this);
  }

 protected:
  // The caption property of a row: stored and written into the row.
  const std::string& RowCaption(int ARow) const { return FCaptions[ARow]; }
  void SetRowCaption(int ARow, const std::string& AValue) {
    if (FCaptions[ARow] == AValue) return;
    FCaptions[ARow] = AValue;
    WriteLine(ARow, AValue);
  }

 private:
  // Writes a row's caption; the selection stays, and a re-captioned
  // selected row shows its new caption at once (after a language switch
  // every box went on showing the old language until a row was picked).
  // No event fires.
  void WriteLine(int ALine, const std::string& AText) {
    const int sel = GetSelection();
    SetString(static_cast<unsigned>(ALine), StrToWx(AText));
    if (sel == ALine)
      ShowSelectedLineAgain(this, sel);
    else if (sel >= 0)
      SetSelection(sel);
  }
  TValue FAlignment = TTraits::ValueOfLine(0);
  std::string FCaptions[3];
};
