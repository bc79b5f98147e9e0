#include "SwitchableComboBox.h"

#include <algorithm>

#include <wx/tooltip.h>
#include <wx/weakref.h>

#include "DropDownCount.h"
#include "VxDropDownList.h"
#include "VxLayout.h"

TSwitchableComboBox::TSwitchableComboBox(TComponent* AOwner, wxWindow* AParent, bool AAllowEditing)
    : TCompositeControl(AOwner, AParent), FAllowEditing(AAllowEditing) {
  MakeBox(wxArrayString(), wxNOT_FOUND, wxString());
  // The toolkit hands a turn of the wheel over the text field to the frame.
  Bind(wxEVT_MOUSEWHEEL, [this](wxMouseEvent& AEvent) {
    if (FAllowEditing && FBox)
      WheelOverText(AEvent);
    else
      AEvent.Skip();
  });
  // The frame takes the size its owner gives it; the box fills it. A sizer
  // gives it at least the box's own size, not the frame's first one.
  SetMinSize(wxDefaultSize);
  SetAutoSize(false);
  SetSize(FBox->GetBestSize());
  ArrangeNow();
}

void TSwitchableComboBox::MakeBox(const wxArrayString& ALines, int ASelected, const wxString& AText) {
  wxComboBox* old = FBox;
  const wxWindow* focus = wxWindow::FindFocus();
  bool hadFocus = false;
  for (const wxWindow* w = focus; w && old; w = w->GetParent())
    if (w == old) hadFocus = true;
  const wxSize size = GetClientSize();
  // A drop-down list is the toolkit's combo box without a text field; the
  // plain combo box keeps one even when it is made read-only. Either takes
  // rows inserted many at a time or cleared into its list once.
  if (FAllowEditing)
    FBox = new TComboRowsHeldOnFill<wxComboBox>(this, wxID_ANY, wxString(), wxPoint(0, 0), size, ALines, 0);
  else
    FBox = new TDropDownList(this, wxID_ANY, wxString(), wxPoint(0, 0), size, ALines);
  // Tab goes from the text field to the next control: the box's button is
  // clicked only. Left in the toolkit's focus chain, it took the focus as a
  // stop of its own that the program's windows know nothing of (no control
  // had the focus, so no key reached any).
  if (FAllowEditing) KeepDropDownButtonOutOfTabOrder(FBox);
  if (m_hasFont) FBox->SetFont(GetFont());
  if (m_hasFgCol) FBox->SetForegroundColour(GetForegroundColour());
  if (m_hasBgCol) FBox->SetBackgroundColour(GetBackgroundColour());
  if (const wxToolTip* tip = GetToolTip()) FBox->SetToolTip(tip->GetTip());
  // Filled before its handlers are bound: the new box reports nothing. A
  // typed text that is one of the lines selects that line.
  const int selected = ASelected >= 0 || AText.empty() ? ASelected : FBox->FindString(AText, true);
  if (selected >= 0 && selected < static_cast<int>(FBox->GetCount()))
    FBox->SetSelection(selected);
  else if (FAllowEditing && !AText.empty())
    FBox->ChangeValue(AText);
  FBox->Bind(wxEVT_COMBOBOX, &TSwitchableComboBox::Chosen, this);
  FBox->Bind(wxEVT_TEXT, &TSwitchableComboBox::TextChanged, this);
  FBox->Bind(wxEVT_KILL_FOCUS, &TSwitchableComboBox::FocusLost, this);
  ApplyDropDownCount(FBox, FDropDownCount);
  // The frame's own size follows the new box (a size asked for before
  // there was a box, or of a box of the other kind, would make a sizer give
  // the box less height than its text needs).
  InvalidateBestSize();
  ArrangeNow();
  if (!old) return;
  old->Unbind(wxEVT_COMBOBOX, &TSwitchableComboBox::Chosen, this);
  old->Unbind(wxEVT_TEXT, &TSwitchableComboBox::TextChanged, this);
  old->Unbind(wxEVT_KILL_FOCUS, &TSwitchableComboBox::FocusLost, this);
  old->Hide();
  if (hadFocus) FBox->SetFocus();
  if (FInBoxEvent > 0) {
    // The old box is still inside its own event: it goes once that is over.
    wxWeakRef<wxWindow> gone(old);
    CallAfter([gone] {
      if (gone) gone->Destroy();
    });
  } else {
    old->Destroy();
  }
}

void TSwitchableComboBox::SetAllowEditing(bool AValue) {
  if (AValue == FAllowEditing) return;
  FAllowEditing = AValue;
  // The toolkit's box cannot switch between a text field and a pure list: a
  // box of the other kind takes the place, the lines, the selection and the
  // text. A typed text that no line shows cannot be shown by the list; it is
  // kept for the next box with a text field, unless a line is chosen
  // meanwhile.
  const int selected = FBox->GetSelection();
  wxString text = FBox->GetValue();
  if (AValue && selected == wxNOT_FOUND && text.empty()) text = FUnshownText;
  FUnshownText = !AValue && selected == wxNOT_FOUND && FBox->FindString(text, true) == wxNOT_FOUND ? text : wxString();
  MakeBox(FBox->GetStrings(), selected, text);
}

void TSwitchableComboBox::Chosen(wxCommandEvent& AEvent) {
  FUnshownText.clear();
  ++FInBoxEvent;
  BoxChosen(AEvent);
  --FInBoxEvent;
}

void TSwitchableComboBox::WheelOverText(wxMouseEvent& AEvent) {
  // A turn of the wheel over the text field chooses the next or the
  // previous line, as it does over the box's button and anywhere over a
  // drop-down list; the turn reached the frame, which did nothing.
  const int n = static_cast<int>(FBox->GetCount());
  const int rotation = AEvent.GetWheelRotation();
  if (n == 0 || rotation == 0 || AEvent.GetWheelAxis() != wxMOUSE_WHEEL_VERTICAL || !FBox->IsEnabled()) {
    AEvent.Skip();
    return;
  }
  // The turn moves from the line the box holds, also while a typed text
  // that shows no line stands in the field (it started from the first line).
  const int from = HeldLine();
  const int to = std::clamp(from + (rotation < 0 ? 1 : -1), 0, n - 1);
  if (to == from && FBox->GetSelection() == to) return;
  FBox->SetSelection(to);
  // A choice by the user, as a click on the line reports it.
  wxCommandEvent chosen(wxEVT_COMBOBOX, FBox->GetId());
  chosen.SetEventObject(FBox);
  chosen.SetInt(to);
  chosen.SetString(FBox->GetString(static_cast<unsigned>(to)));
  FBox->ProcessWindowEvent(chosen);
}

void TSwitchableComboBox::TextChanged(wxCommandEvent& AEvent) {
  ++FInBoxEvent;
  BoxTextChanged(AEvent);
  --FInBoxEvent;
}

void TSwitchableComboBox::FocusLost(wxFocusEvent& AEvent) {
  AEvent.Skip();
  ++FInBoxEvent;
  BoxLeft();
  --FInBoxEvent;
}

void TSwitchableComboBox::ArrangeChildren(int AWidth, int AHeight) {
  if (FBox) FBox->SetSize(0, 0, AWidth, AHeight);
}

int TSwitchableComboBox::ContentHeight() const { return FBox ? FBox->GetBestSize().y : 0; }

wxSize TSwitchableComboBox::DoGetBestSize() const {
  return FBox ? FBox->GetBestSize() : wxSize(ScaleDesign(100), ScaleDesign(25));
}

bool TSwitchableComboBox::SetFont(const wxFont& AFont) {
  const bool changed = TCompositeControl::SetFont(AFont);
  if (FBox) FBox->SetFont(AFont);
  return changed;
}

bool TSwitchableComboBox::SetForegroundColour(const wxColour& AColour) {
  const bool changed = TCompositeControl::SetForegroundColour(AColour);
  if (FBox) FBox->SetForegroundColour(AColour);
  return changed;
}

bool TSwitchableComboBox::SetBackgroundColour(const wxColour& AColour) {
  const bool changed = TCompositeControl::SetBackgroundColour(AColour);
  if (FBox) FBox->SetBackgroundColour(AColour);
  return changed;
}

void TSwitchableComboBox::DoSetToolTip(wxToolTip* ATip) {
  TCompositeControl::DoSetToolTip(ATip);
  if (FBox) FBox->SetToolTip(ATip ? ATip->GetTip() : wxString());
}

void TSwitchableComboBox::SetDropDownCount(int AValue) {
  FDropDownCount = AValue;
  ApplyDropDownCount(FBox, AValue);
}
