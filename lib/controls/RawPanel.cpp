#include "RawPanel.h"

#include "VxApplication.h"
#include "VxForms.h"

TRawPanel::TRawPanel(TComponent* AOwner, wxWindow* AParent)
    : TWinControl<TFocusContainer<wxWindow>>(AOwner, AParent, wxID_ANY, wxDefaultPosition, wxSize(100, 100), wxBORDER_NONE) {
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

void TRawPanel::MouseDown(TMouseButton AButton, TShiftState AShift, int X, int Y) {
  FireEvent(OnMouseDown, this, AButton, AShift, X, Y);
  FireEvent(OnClick, this);
}

void TRawPanel::SetAutoSize(bool AAutoSize) {
  FAutoSize = AAutoSize;
  if (FAutoSize) AdjustSize();
}

void TRawPanel::AdjustSize() {
  if (!FAutoSize) return;
  int w = 0, h = 0;
  for (wxWindow* c : GetChildren()) {
    if (!c->IsShown() || c->IsTopLevel()) continue;
    const wxRect r = c->GetRect();
    w = std::max(w, r.x + r.width);
    h = std::max(h, r.y + r.height);
  }
  SetSize(w, h);
  if (GetParent()) Realign(GetParent());
}

TNotifyEvent* TRawPanel::FindNotifyEvent(const std::string& AName) {
  if (AName == "OnClick") return &OnClick;
  if (AName == "OnResize") return &OnResize;
  return nullptr;
}

bool TRawPanel::SetProperty(const std::string& AName, const std::string& AValue) {
  bool b = false;
  if (AName == "AutoSize" && ParseFormBool(AValue, b)) return SetAutoSize(b), true;
  if (AName == "Color") {
    wxColour c(AValue);  // "#RRGGBB" or a colour name
    if (!c.IsOk()) return false;
    SetBackgroundColour(c);
    return true;
  }
  return false;
}
