#include "TimeShiftEdit.h"

#include <algorithm>

#include "QNKBasic.h"
#include "QNKUtf8Chars.h"
#include "VxApplication.h"
#include "VxLayout.h"
#include "WholeNumberText.h"

namespace {
constexpr int kBoxGap = 3;
}  // namespace

TTimeShiftEdit::TTimeShiftEdit(TComponent* AOwner, wxWindow* AParent) : TCompositeControl(AOwner, AParent) {
  FUnitBox = new TIDComboBox(this, this);
  FUnitBox->SetAllowEditing(false);
  FUnitBox->OnChange = [this](TComponent*) { ChildChanged(); };
  FEdit = new TEdit(this, this);
  FEdit->OnChange = [this](TComponent*) { ChildChanged(); };
  // Leaving the edit, it shows the number the value holds: a half-typed or
  // non-numeric text ("-", "1x") that the value never took is not left on
  // show beside a value that is another.
  FEdit->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& e) {
    ShowHeldNumber();
    e.Skip();
  });
  FUnitBox->BeginUpdate();
  FUnitBox->AddItem("Seconds", "s", 0);
  FUnitBox->AddItem("Minutes", "i", 1);
  FUnitBox->AddItem("Hours", "h", 2);
  FUnitBox->AddItem("Days", "d", 3);
  FUnitBox->AddItem("Weeks", "w", 4);
  FUnitBox->AddItem("Months", "m", 5);
  FUnitBox->AddItem("Years", "y", 6);
  FUnitBox->EndUpdate();
  SetValue("0h");
  SetSize(ScaleDesign(100), ContentHeight());
  ArrangeNow();
}

TNotifyEvent* TTimeShiftEdit::FindNotifyEvent(const std::string& AName) {
  return AName == "OnChange" ? &OnChange : nullptr;
}

void TTimeShiftEdit::ChildChanged() {
  if (FQuietDepth > 0) return;  // a write of Value rebuilds it once at its end
  const std::string t = FEdit->Text();
  // A number beyond what the value holds is refused as it is typed or
  // pasted: the edit goes back to its text before, with the caret where
  // it stood. (Typing 4294967296 showed that number while the value kept
  // the last one that fitted, 429496729.)
  if (IsNumberBeyondInt32(t)) {
    const long caret = FEdit->GetInsertionPoint();
    const long grown = static_cast<long>(FEdit->GetValue().length()) - static_cast<long>(StrToWx(FEditText).length());
    ++FQuietDepth;
    FEdit->ChangeValue(StrToWx(FEditText));
    FEdit->SetInsertionPoint(std::clamp<long>(caret - std::max<long>(grown, 0), 0, FEdit->GetLastPosition()));
    --FQuietDepth;
    return;
  }
  FEditText = t;
  // A half-typed or non-numeric entry keeps the last valid Value.
  if (!IsInt32Text(t)) return;
  const std::string& unit = FUnitBox->SelectedStrId();
  if (IsNotGiven(unit)) return;  // no unit chosen yet: no complete value
  FValue = t + unit;
  FireEvent(OnChange, this);
}

void TTimeShiftEdit::SetValue(const std::string& AValue) {
  if (AValue.size() < 2) return;
  const std::string number = AValue.substr(0, AValue.size() - 1);
  ++FQuietDepth;
  // Only a number the value can hold goes into the edit: one beyond the
  // 32-bit range (99999999999) was shown while the value stayed the old one
  // ("0h"), and no change was raised. Such a number is taken as no number:
  // the edit keeps its text, as for a number part that is no integer.
  if (IsInt32Text(number)) {
    FEdit->SetText(number);
    FEditText = FEdit->Text();
  }
  FUnitBox->SetSelectedStrId(AValue.substr(AValue.size() - 1));
  --FQuietDepth;
  // The unit box reports no change set by the program, and the edit none when
  // its text stays: the value is rebuilt here so it always matches the boxes.
  const std::string t = FEdit->Text();
  const std::string& unit = FUnitBox->SelectedStrId();
  if (IsInt32Text(t) && !IsNotGiven(unit) && t + unit != FValue) {
    FValue = t + unit;
    FireEvent(OnChange, this);
  }
}

void TTimeShiftEdit::ShowHeldNumber() {
  if (FValue.size() < 2) return;
  const std::string number = FValue.substr(0, FValue.size() - 1);
  if (FEdit->Text() == number) return;
  ++FQuietDepth;
  FEdit->ChangeValue(StrToWx(number));
  FEditText = number;
  --FQuietDepth;
}

void TTimeShiftEdit::SetUnitCaptions(const std::string& ASecond, const std::string& ASeconds,
                                     const std::string& AMinute, const std::string& AMinutes,
                                     const std::string& AHour, const std::string& AHours, const std::string& ADay,
                                     const std::string& ADays, const std::string& AWeek, const std::string& AWeeks,
                                     const std::string& AMonth, const std::string& AMonths,
                                     const std::string& AYear, const std::string& AYears) {
  const std::string captions[7] = {MergeNames(ASecond, ASeconds), MergeNames(AMinute, AMinutes),
                                   MergeNames(AHour, AHours),     MergeNames(ADay, ADays),
                                   MergeNames(AWeek, AWeeks),     MergeNames(AMonth, AMonths),
                                   MergeNames(AYear, AYears)};
  for (int i = 0; i < 7; ++i) FUnitBox->SetItemCaption(i, captions[i]);
}

int TTimeShiftEdit::ContentHeight() const {
  if (!FEdit || !FUnitBox) return 0;
  return std::max(FEdit->GetBestSize().y, FUnitBox->GetBestSize().y);
}

void TTimeShiftEdit::ArrangeChildren(int AWidth, int AHeight) {
  if (!FEdit || !FUnitBox) return;
  const int bw = std::max(UnitBoxWidthFor(AWidth), 1);
  const int gap = ScaleDesign(kBoxGap);  // design pixels
  const int ew = std::max(AWidth - bw - gap, 1);
  if (Flipped()) {
    FUnitBox->SetSize(0, 0, bw, AHeight);
    FEdit->SetSize(bw + gap, 0, ew, AHeight);
  } else {
    FEdit->SetSize(0, 0, ew, AHeight);
    FUnitBox->SetSize(AWidth - bw, 0, bw, AHeight);
  }
}
