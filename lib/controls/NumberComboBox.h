// TNumberComboBox: a list of whole numbers from ValueMin to ValueMax in steps
// of ValueInterval (at least the row ValueMin); with AllowEditing the user may
// also type a number. Without it (the default) the box is a pure drop-down
// list (TSwitchableComboBox): no text field, a click anywhere opens the list.
//
// The list holds one row per step: a box of 1,000 rows or more shows them in
// a scrolled list, which draws only the rows it shows. Only a range of more
// than kListAllUpTo steps shows a window of kWindowRows rows: the toolkit
// holds every row twice (in the box and in its list, about a tenth of a
// kilobyte each) and measures every row as the list opens, so the time and
// memory grow with the rows and a range of millions of steps (the whole
// 32-bit range has four thousand million) could not be listed at all. Every
// value of such a range is still taken (the window moves to it), and a
// choice near an end of the window moves the window, so that the user
// reaches every value by the list too.
//
// A new minimum, maximum or interval rebuilds the rows and keeps the value in
// the range and shown: a value the new range leaves out moves to the nearest
// row inside it (a list-only box also to the step at or below it); this is no
// change by the user and fires nothing. Without it the box showed no row, or
// held a value outside its own range that was then stored.
//
// Typing (AllowEditing) takes any whole number into the value, also one
// beyond ValueMin..ValueMax, but the box shows no number the value does not
// hold: a number beyond the 32-bit range is refused as it is typed or pasted
// (the text goes back to what it was, the caret where it stood), and leaving
// the box shows the value held in place of a text that is no number ("abc",
// "-", nothing) or a number in another form ("05").
//
// ValueMin and ValueMax take any new value: testing the stored range first
// would, once a new minimum above the maximum (or a maximum below the
// minimum) had inverted it, refuse every later change, and the box could not
// be given a valid range again.
#pragma once
#include <cstdint>
#include <string>

#include "QNKTypes.h"
#include "SwitchableComboBox.h"

class TNumberComboBox : public TSwitchableComboBox {
 public:
  // Ranges of up to this many steps are listed whole. (A box showed only a
  // window of 1,000 rows of any larger range, from a time when its list
  // made a widget for every row: 0 to 5,000 at 5,000 listed 4,001 to 5,000.)
  static constexpr int64_t kListAllUpTo = 100000;
  // The rows of the moving window of a range too large to list.
  static constexpr int kWindowRows = 1000;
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
  // The number of steps of the range (at least 1, ValueMin) and the step the
  // first row of the list shows.
  int64_t StepCount() const;
  int64_t FirstRowStep() const { return FFirstStep; }

  TNotifyEvent OnChange;
  TNotifyEvent* FindNotifyEvent(const std::string& AName) override;

  // A choice or typing by the user (also for tests).
  void Change();

 protected:
  // A list-only box reports a choice; an editable one its text, which a
  // choice from the list writes too, so each is reported once.
  void BoxChosen(wxCommandEvent& AEvent) override;
  void BoxTextChanged(wxCommandEvent& AEvent) override;
  void BoxLeft() override;

 private:
  void BuildItems();
  // Builds the rows again with the window of rows around AStep.
  void MoveRowsTo(int64_t AStep);
  // The rows in the list at a time.
  int64_t RowsShown() const;
  // After the rows were rebuilt for a new range: keeps the value inside the
  // range and shows it.
  void FitValueToRows();
  // Selects the row of step AStep (moving the window to it), without events.
  void SelectStep(int64_t AStep);
  // The text the box shows now is the one to go back to when a typed text is
  // refused.
  void NoteShownText();
  // The box shows the value held: its row when one shows it, else its number.
  void ShowHeldValue();
  int64_t FFirstStep = 0;
  int32_t FValue = 0, FValueMin = 0, FValueMax = 10, FValueInterval = 1;
  bool FUpdating = false;
  std::string FShownText;
};
