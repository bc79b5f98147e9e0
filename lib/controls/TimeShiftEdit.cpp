#include "TimeShiftEdit.h"

#include <algorithm>

#include "QNKBasic.h"
#include "QNKUtf8Chars.h"
#include "VxApplication.h"
#include "VxLayout.h"

namespace {
constexpr int kBoxGap = 3;

// An integer of the given range: converting with two different defaults
// gives the same number.
bool IsInt32Text(const std::string& AText) {
  return !AText.empty() && StrToIntDef(AText, 0) == StrToIntDef(AText, 1);
}
bool IsInt64Text(const std::string& AText) {
  return !AText.empty() && StrToInt64Def(AText, 0) == StrToInt64Def(AText, 1);
}
}  // namespace

TTimeShiftEdit::TTimeShiftEdit(TComponent* AOwner, wxWindow* AParent) : TCompositeControl(AOwner, AParent) {
  FUnitBox = new TIDComboBox(this, this);
  FUnitBox->SetAllowEditing(false);
  FUnitBox->OnChange = [this](TComponent*) { ChildChanged(); };
  FEdit = new TEdit(this, this);
  FEdit->OnChange = [this](TComponent*) { ChildChanged(); };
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
  if (IsInt64Text(number)) FEdit->SetText(number);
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
