// TNumberComboBox: a list of whole numbers from ValueMin to ValueMax in steps
// of ValueInterval (at least the row ValueMin); with AllowEditing the user may
// also type a number.
//
// A range of more steps than kMaxRows shows a window of kMaxRows rows: every
// value of the range is still taken (the window moves to it), and a choice
// near an end of the window moves the window, so that the user reaches every
// value by the list too.
#pragma once
#include <cstdint>
#include <string>

#include "QNKTypes.h"
#include "VxWinControl.h"

#include <wx/combobox.h>

class TNumberComboBox : public TWinControl<wxComboBox> {
 public:
  // At most this many rows are in the list at a time, however wide the range.
  static constexpr int kMaxRows = 1000;
  // The rows the drop-down list shows before it scrolls.
  static constexpr int kDropDownCount = 15;

  TNumberComboBox(TComponent* AOwner, wxWindow* AParent);

  int32_t Value() const { return FValue; }
  // Refused outside ValueMin..ValueMax or off the steps of ValueInterval
  // (no row would show AValue). Fires nothing.
  void SetValue(int32_t AValue);
  std::string ValueAsString() const { return std::to_string(FValue); }
  void SetValueAsString(const std::string& AText);
  int32_t ValueMin() const { return FValueMin; }
  int32_t ValueMax() const { return FValueMax; }
  int32_t ValueInterval() const { return FValueInterval; }
  void SetValueMin(int32_t AValue);
  void SetValueMax(int32_t AValue);
  // Intervals below 1 are refused.
  void SetValueInterval(int32_t AValue);
  bool AllowEditing() const { return FAllowEditing; }
  void SetAllowEditing(bool AValue);
  int DropDownCount() const { return kDropDownCount; }
  // The number of steps of the range (at least 1, ValueMin) and the step the
  // first row of the list shows.
  int64_t StepCount() const;
  int64_t FirstRowStep() const { return FFirstStep; }

  TNotifyEvent OnChange;
  TNotifyEvent* FindNotifyEvent(const std::string& AName) override;

  // A choice or typing by the user (also for tests).
  void Change();

 private:
  void BuildItems();
  // Builds the rows again with the window of rows around AStep.
  void MoveRowsTo(int64_t AStep);
  int64_t FFirstStep = 0;
  int32_t FValue = 0, FValueMin = 0, FValueMax = 10, FValueInterval = 1;
  bool FAllowEditing = false;
  bool FUpdating = false;
};
