#include "NumberComboBox.h"

#include "DropDownCount.h"

#include <algorithm>

#include "QNKBasic.h"
#include "VxApplication.h"
#include "WholeNumberText.h"

TNumberComboBox::TNumberComboBox(TComponent* AOwner, wxWindow* AParent)
    : TSwitchableComboBox(AOwner, AParent, false) {
  SetDropDownCount(kDropDownCount);
  BuildItems();
  FUpdating = true;
  SetSelection(0);
  FUpdating = false;
  NoteShownText();
}

void TNumberComboBox::BoxChosen(wxCommandEvent&) {
  if (!FUpdating && !AllowEditing()) Change();
}

void TNumberComboBox::BoxTextChanged(wxCommandEvent&) {
  if (FUpdating || !AllowEditing()) return;
  const wxString typed = GetValue();
  const std::string text = WxToStr(typed);
  if (IsNumberBeyondInt32(text)) {
    // A number the value cannot hold is refused as it is typed or pasted:
    // the box goes back to its text before, the caret where it stood. (The
    // box showed 99999999999 while the value held 999999999, the last number
    // typed that fitted.)
    const long caret = Box()->GetInsertionPoint();
    const wxString before = StrToWx(FShownText);
    const long grown = static_cast<long>(typed.length()) - static_cast<long>(before.length());
    FUpdating = true;
    Box()->ChangeValue(before);
    Box()->SetInsertionPoint(std::clamp<long>(caret - std::max<long>(grown, 0), 0, Box()->GetLastPosition()));
    FUpdating = false;
    return;
  }
  FShownText = text;
  Change();
}

void TNumberComboBox::BoxLeft() {
  // A text the value did not take ("abc", "-", nothing) or took in another
  // form ("05") gives way to the value held once the user leaves the box:
  // it was left on show beside a value that is another.
  if (AllowEditing()) ShowHeldValue();
}

void TNumberComboBox::NoteShownText() { FShownText = WxToStr(GetValue()); }

void TNumberComboBox::ShowHeldValue() {
  const std::string held = ValueAsString();
  if (WxToStr(GetValue()) == held) return;
  const int64_t offset = static_cast<int64_t>(FValue) - FValueMin;
  if (FValue >= FValueMin && FValue <= FValueMax && offset % FValueInterval == 0) {
    SelectStep(offset / FValueInterval);  // its row
  } else {
    FUpdating = true;
    Box()->ChangeValue(StrToWx(held));
    FUpdating = false;
  }
  NoteShownText();
}

TNotifyEvent* TNumberComboBox::FindNotifyEvent(const std::string& AName) {
  return AName == "OnChange" ? &OnChange : nullptr;
}

int64_t TNumberComboBox::StepCount() const {
  // 64-bit: a range near the ends of the 32-bit range must not wrap.
  if (FValueMax < FValueMin) return 1;
  return (static_cast<int64_t>(FValueMax) - FValueMin) / FValueInterval + 1;
}

void TNumberComboBox::BuildItems() {
  FUpdating = true;
  Freeze();
  // Both kinds of box take the cleared rows and the appended list into the
  // drop-down list once each (TComboRowsHeldOnFill).
  Box()->Clear();
  const int64_t steps = StepCount();
  const int64_t shown = RowsShown();
  FFirstStep = std::clamp<int64_t>(FFirstStep, 0, std::max<int64_t>(0, steps - shown));
  const int64_t last = std::min(steps, FFirstStep + shown);
  wxArrayString rows;
  for (int64_t i = FFirstStep; i < last; ++i) rows.Add(StrToWx(std::to_string(FValueMin + i * FValueInterval)));
  Box()->Append(rows);
  Thaw();
  FUpdating = false;
  NoteShownText();
}

int64_t TNumberComboBox::RowsShown() const {
  const int64_t steps = StepCount();
  return steps > kListAllUpTo ? kWindowRows : steps;
}

void TNumberComboBox::MoveRowsTo(int64_t AStep) {
  FFirstStep = AStep - RowsShown() / 2;
  BuildItems();
}

void TNumberComboBox::SelectStep(int64_t AStep) {
  if (AStep < FFirstStep || AStep >= FFirstStep + static_cast<int64_t>(GetCount())) MoveRowsTo(AStep);
  FUpdating = true;
  SetSelection(static_cast<int>(AStep - FFirstStep));
  FUpdating = false;
  NoteShownText();
}

void TNumberComboBox::SetValue(int32_t AValue) {
  // The value held is selected again when the box shows no row.
  if ((AValue == FValue && Box()->GetSelection() >= 0) || AValue < FValueMin || AValue > FValueMax) return;
  const int64_t offset = static_cast<int64_t>(AValue) - FValueMin;
  if (offset % FValueInterval != 0) return;  // no row shows it
  SelectStep(offset / FValueInterval);
  FValue = AValue;
}

void TNumberComboBox::FitValueToRows() {
  const int64_t steps = StepCount();
  const int64_t lastRow = FValueMin + (steps - 1) * static_cast<int64_t>(FValueInterval);
  int64_t v = std::clamp<int64_t>(FValue, FValueMin, std::max<int64_t>(FValueMin, lastRow));
  const int64_t offset = v - FValueMin;
  if (offset % FValueInterval == 0) {
    FValue = static_cast<int32_t>(v);
    SelectStep(offset / FValueInterval);
    return;
  }
  if (AllowEditing()) {
    // A typed value between two steps stays, shown as typed.
    FValue = static_cast<int32_t>(v);
    FUpdating = true;
    Box()->ChangeValue(StrToWx(std::to_string(FValue)));
    FUpdating = false;
    NoteShownText();
    return;
  }
  // A fixed list shows rows only: the step at or below the value.
  FValue = static_cast<int32_t>(FValueMin + (offset / FValueInterval) * FValueInterval);
  SelectStep(offset / FValueInterval);
}

void TNumberComboBox::SetValueAsString(const std::string& AText) {
  int32_t v = 0;
  if (!AText.empty() && TryStrToInt(AText, v)) SetValue(v);
}

void TNumberComboBox::SetValueMin(int32_t AValue) {
  if (AValue == FValueMin) return;
  FValueMin = AValue;
  FFirstStep = 0;
  BuildItems();
  FitValueToRows();
}

void TNumberComboBox::SetValueMax(int32_t AValue) {
  if (AValue == FValueMax) return;
  FValueMax = AValue;
  BuildItems();
  FitValueToRows();
}

void TNumberComboBox::SetValueInterval(int32_t AValue) {
  if (AValue == FValueInterval || AValue < 1) return;
  FValueInterval = AValue;
  FFirstStep = 0;
  BuildItems();
  FitValueToRows();
}

void TNumberComboBox::Change() {
  int32_t v = 0;
  const std::string text = WxToStr(GetValue());
  if (!text.empty() && TryStrToInt(text, v)) FValue = v;
  // A row chosen near an end of a window of rows, with more steps beyond
  // that end: the window moves to it once the list has closed.
  const int row = GetSelection();
  const int64_t margin = kWindowRows / 10;
  if (StepCount() > kListAllUpTo && row != wxNOT_FOUND && ((row < margin && FFirstStep > 0) ||
                             (row >= static_cast<int>(GetCount()) - margin &&
                              FFirstStep + static_cast<int64_t>(GetCount()) < StepCount())))
    CallAfter([this, step = FFirstStep + row] {
      const int64_t at = step - FFirstStep;
      if (GetSelection() != static_cast<int>(at)) return;  // the choice changed meanwhile
      MoveRowsTo(step);
      FUpdating = true;
      SetSelection(static_cast<int>(step - FFirstStep));
      FUpdating = false;
      NoteShownText();
    });
  FireEvent(OnChange, this);
}
