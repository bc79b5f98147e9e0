/*
 * A container window that turns mouse presses into events and can size itself to fit its children.
 * AddChild hooks the size and show events of a child to ChildChanged, which compares the
 * children's current box with FLastBox and calls AdjustSize only when they differ. AdjustSize then
 * sizes the panel and realigns its parent. RemoveChild and the destructor undo the hooks.
 */
#include "RawPanel.h"

#include "VxApplication.h"
#include "VxForms.h"
#include "VxLayout.h"

TRawPanel::TRawPanel(TComponent* AOwner, wxWindow* AParent)
    : TWinControl<TFocusContainer<wxWindow>>(AOwner, AParent, wxID_ANY, wxDefaultPosition, wxSize(ScaleDesign(100), ScaleDesign(100)), wxBORDER_NONE) {
  // Every press is a click, the second press of a double click included.
  BindMousePresses(this, [this](TMouseButton b, wxMouseEvent& e) {
    MouseDown(b, ShiftStateOf(e), e.GetX(), e.GetY());
    e.Skip();
  });
  Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
    FireEvent(OnResize, this);
    e.Skip();
  });
}

TRawPanel::~TRawPanel() {
  // The children outlive this part of the panel: their changes no longer reach it.
  for (wxWindow* c : GetChildren()) {
    c->Unbind(wxEVT_SIZE, &TRawPanel::ChildChanged, this);
    c->Unbind(wxEVT_SHOW, &TRawPanel::ChildChanged, this);
  }
}

void TRawPanel::MouseDown(TMouseButton AButton, TShiftState AShift, int X, int Y) {
  FireEvent(OnMouseDown, this, AButton, AShift, X, Y);
  FireEvent(OnClick, this);
}

void TRawPanel::SetAutoSize(bool AAutoSize) {
  FAutoSize = AAutoSize;
  if (FAutoSize) AdjustSize();
}

// Measured from the panel's origin, so space left of and above the children counts: children at
// (10, 5) sized 80 x 20 and at (0, 30) sized 50 x 10 give 90 x 40.
wxSize TRawPanel::ChildrenBox() const {
  int w = 0, h = 0;
  for (wxWindow* c : GetChildren()) {
    if (!c->IsShown() || c->IsTopLevel()) continue;
    const wxRect r = c->GetRect();
    w = std::max(w, r.x + r.width);
    h = std::max(h, r.y + r.height);
  }
  return {w, h};
}

void TRawPanel::AdjustSize() {
  if (!FAutoSize || FAdjusting) return;
  // SetSize and Realign can resize children and so lead back here through ChildChanged; the flag
  // ends that recursion.
  FAdjusting = true;
  FLastBox = ChildrenBox();
  SetSize(FLastBox);
  if (GetParent()) Realign(GetParent());
  FAdjusting = false;
}

void TRawPanel::AddChild(wxWindowBase* AChild) {
  TWinControl<TFocusContainer<wxWindow>>::AddChild(AChild);
  AChild->Bind(wxEVT_SIZE, &TRawPanel::ChildChanged, this);
  AChild->Bind(wxEVT_SHOW, &TRawPanel::ChildChanged, this);
}

void TRawPanel::RemoveChild(wxWindowBase* AChild) {
  AChild->Unbind(wxEVT_SIZE, &TRawPanel::ChildChanged, this);
  AChild->Unbind(wxEVT_SHOW, &TRawPanel::ChildChanged, this);
  // The child has to leave the list first, or the box measured below would still count it.
  TWinControl<TFocusContainer<wxWindow>>::RemoveChild(AChild);
  if (FAutoSize && !IsBeingDeleted() && ChildrenBox() != FLastBox) AdjustSize();
}

void TRawPanel::ChildChanged(wxEvent& AEvent) {
  AEvent.Skip();
  auto* child = dynamic_cast<wxWindow*>(AEvent.GetEventObject());
  if (!FAutoSize || !child || child->GetParent() != this || IsBeingDeleted()) return;
  if (ChildrenBox() != FLastBox) AdjustSize();
}

TNotifyEvent* TRawPanel::FindNotifyEvent(const std::string& AName) {
  if (AName == "OnClick") return &OnClick;
  if (AName == "OnResize") return &OnResize;
  return nullptr;
}

bool TRawPanel::SetProperty(const std::string& AName, const std::string& AValue) {
  bool b = false;
  // An AutoSize value that does not parse falls through to the final false.
  if (AName == "AutoSize" && ParseFormBool(AValue, b)) return SetAutoSize(b), true;
  if (AName == "Color") {
    wxColour c(AValue);  // "#RRGGBB" or a colour name
    if (!c.IsOk()) return false;
    SetBackgroundColour(c);
    return true;
  }
  return false;
}
