// TSwitchableComboBox: the frame of the combo boxes that are either editable
// or a pure list, by a setting that may change while the box is shown (the
// ID, number and file-format boxes, the save panel's pattern boxes).
//
// The frame holds the toolkit's box, which fills it. With AllowEditing the box
// is a combo box with a text field; without it, a drop-down list (no text
// field, no caret; a click anywhere opens the list, the arrow keys choose, a
// typed letter jumps to the next line that begins with it). The toolkit cannot
// turn one into the other, so a change of AllowEditing makes a new box of the
// other kind in the same place and hands it the lines, the selection, the
// text an editable box shows (kept while a list stands in its place), the
// font, the colours, the tooltip, the drop-down count and the focus. Making
// the new box reports nothing: no change, no choice.
//
// The derived box hears its box's choices and text changes through
// BoxChosen and BoxTextChanged; it reaches the box's lines through the
// forwarding methods below or Box().
#pragma once
#include <wx/combobox.h>

#include "CompositeControl.h"

class TSwitchableComboBox : public TCompositeControl {
 public:
  TSwitchableComboBox(TComponent* AOwner, wxWindow* AParent, bool AAllowEditing);

  // The toolkit's box inside the frame; a change of AllowEditing replaces it.
  wxComboBox* Box() const { return FBox; }
  bool AllowEditing() const { return FAllowEditing; }
  void SetAllowEditing(bool AValue);
  bool IsEditable() const { return FAllowEditing; }

  // The box's lines and selection, as the toolkit's combo box gives them.
  int GetSelection() const { return FBox->GetSelection(); }
  // Selects line AIndex (none for wxNOT_FOUND); reports nothing.
  void SetSelection(int AIndex) { FBox->SetSelection(AIndex); }
  unsigned GetCount() const { return FBox->GetCount(); }
  wxString GetString(unsigned AIndex) const { return FBox->GetString(AIndex); }
  wxArrayString GetStrings() const { return FBox->GetStrings(); }
  int FindString(const wxString& AText, bool ACaseSensitive = false) const {
    return FBox->FindString(AText, ACaseSensitive);
  }
  // The text the closed box shows.
  wxString GetValue() const { return FBox->GetValue(); }
  void Popup() { FBox->Popup(); }
  void Dismiss() { FBox->Dismiss(); }

  int DropDownCount() const { return FDropDownCount; }
  // Applied to the native drop-down list: it shows that many rows at a time.
  void SetDropDownCount(int AValue);

  // The frame hands the focus to its box, also when Tab comes to it.
  bool AcceptsFocusFromKeyboard() const override { return FBox && FBox->IsShown() && IsEnabled(); }

  bool SetFont(const wxFont& AFont) override;
  bool SetForegroundColour(const wxColour& AColour) override;
  bool SetBackgroundColour(const wxColour& AColour) override;

 protected:
  // A line chosen by the user (the toolkit's wxEVT_COMBOBOX of the box).
  virtual void BoxChosen(wxCommandEvent&) {}
  // The box's text changed (the toolkit's wxEVT_TEXT of the box: typing, and
  // in an editable box also a choice from the list, which writes the text).
  virtual void BoxTextChanged(wxCommandEvent&) {}
  // The box's text field (or list) lost the focus: the user left it.
  virtual void BoxLeft() {}
  // The line the box holds, from which a turn of the wheel moves: the
  // toolkit's selected line (none while a typed text shows no line).
  virtual int HeldLine() const { return FBox->GetSelection(); }

  // The box's own size.
  wxSize DoGetBestSize() const override;
  wxWindow* MainChild() const override { return FBox; }
  void ArrangeChildren(int AWidth, int AHeight) override;
  int ContentHeight() const override;
  void DoSetToolTip(wxToolTip* ATip) override;

 private:
  // Makes the toolkit's box for the current AllowEditing with ALines, line
  // ASelected selected and, in an editable box without a selected line,
  // AText shown.
  void MakeBox(const wxArrayString& ALines, int ASelected, const wxString& AText);
  void Chosen(wxCommandEvent& AEvent);
  void TextChanged(wxCommandEvent& AEvent);
  void FocusLost(wxFocusEvent& AEvent);
  void WheelOverText(wxMouseEvent& AEvent);

  bool FAllowEditing;
  int FDropDownCount = 0;
  wxComboBox* FBox = nullptr;
  int FInBoxEvent = 0;  // the box is inside its own event: it is not freed at once
  wxString FUnshownText;  // a typed text the list kind cannot show
};
