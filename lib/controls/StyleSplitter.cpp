#include "StyleSplitter.h"

#include <climits>

#include <wx/dcbuffer.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/renderer.h>
#include <wx/settings.h>

#include "VxApplication.h"
#include "VxForms.h"

TStyleSplitter::TStyleSplitter(TComponent* AOwner, wxWindow* AParent)
    : TWinControl<TNoFocusControl<wxWindow>>(AOwner, AParent, wxID_ANY, wxDefaultPosition,
                                             wxSize(ScaleDesign(5), ScaleDesign(100)), wxBORDER_NONE) {
  // The least size is a screen size; its default is 30 design pixels.
  MinSize = ScaleDesign(30);
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  ::SetAlign(this, alLeft);
  SetCursor(wxCursor(wxCURSOR_SIZEWE));
  Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
    wxPaintDC dc(this);
    PaintTo(dc);
  });
  Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& e) {
    FDragging = true;
    const wxPoint p = ClientToScreen(e.GetPosition());
    FDragStart = IsVerticalBar() ? p.x : p.y;
    wxWindow* c = ResizeControl();
    FStartSize = c ? (IsVerticalBar() ? c->GetSize().x : c->GetSize().y) : 0;
    FPendingSize = -1;
    if (!HasCapture()) CaptureMouse();
  });
  Bind(wxEVT_MOTION, [this](wxMouseEvent& e) {
    if (!FDragging) {
      SetCursor(wxCursor(IsVerticalBar() ? wxCURSOR_SIZEWE : wxCURSOR_SIZENS));
      return;
    }
    const wxPoint p = ClientToScreen(e.GetPosition());
    int delta = (IsVerticalBar() ? p.x : p.y) - FDragStart;
    if (Align() == alRight || Align() == alBottom) delta = -delta;
    // A parent that reads right to left shows its children mirrored: the
    // control an alLeft bar resizes stands at its right on the screen.
    if (IsVerticalBar() && GetParent() && GetParent()->GetLayoutDirection() == wxLayout_RightToLeft) delta = -delta;
    // The owner may change or refuse the offset of the drag.
    bool accept = true;
    FireEvent(OnCanOffset, this, delta, accept);
    if (!accept) return;
    FPendingSize = FStartSize + delta;
    // rsUpdate resizes while dragging; the other styles once, at the release.
    if (ResizeStyle == rsUpdate) ApplySize(FPendingSize);
  });
  auto end = [this] {
    if (!FDragging) return;
    FDragging = false;
    if (HasCapture()) ReleaseMouse();
    if (ResizeStyle != rsUpdate && FPendingSize >= 0) ApplySize(FPendingSize);
    FPendingSize = -1;
    FireEvent(OnMoved, this);
  };
  Bind(wxEVT_LEFT_UP, [end](wxMouseEvent&) { end(); });
  Bind(wxEVT_MOUSE_CAPTURE_LOST, [end](wxMouseCaptureLostEvent&) { end(); });
}

void TStyleSplitter::SetStyle(TStyleSplitterStyle AStyle) {
  // Only stored: the next repaint draws the new style.
  FStyle = AStyle;
}

bool TStyleSplitter::IsVerticalBar() const { return Align() == alLeft || Align() == alRight; }

wxWindow* TStyleSplitter::ResizeControl() const {
  wxWindow* parent = GetParent();
  if (!parent) return nullptr;
  const TAlign a = Align();
  const wxRect me = GetRect();
  wxWindow* best = nullptr;
  int bestDist = INT_MAX;
  for (wxWindow* c : parent->GetChildren()) {
    if (c == this || !c->IsShown() || c->IsTopLevel()) continue;
    const TLayoutInfo* L = GetLayout(c);
    if (!L || L->Align != a || a == alNone || a == alClient) continue;
    const wxRect r = c->GetRect();
    int dist = -1;
    switch (a) {
      case alLeft: dist = me.x - (r.x + r.width); break;
      case alRight: dist = r.x - (me.x + me.width); break;
      case alTop: dist = me.y - (r.y + r.height); break;
      case alBottom: dist = r.y - (me.y + me.height); break;
      default: break;
    }
    if (dist >= 0 && dist < bestDist) {
      bestDist = dist;
      best = c;
    }
  }
  return best;
}

int TStyleSplitter::ClampSize(wxWindow* ACtrl, int ASize) const {
  const bool vert = IsVerticalBar();
  const int cur = vert ? ACtrl->GetSize().x : ACtrl->GetSize().y;
  // The room on the far side: what a client-aligned sibling can give while
  // keeping MinSize, else the space up to the parent's edge.
  int room = -1;
  wxWindow* parent = GetParent();
  for (wxWindow* c : parent->GetChildren()) {
    const TLayoutInfo* L = GetLayout(c);
    if (c != this && c->IsShown() && L && L->Align == alClient) {
      // The far side keeps its least size: the splitter's MinSize, or the
      // side's own minimum when that is larger (a room taken from its
      // current size alone let small drags squeeze it out of view).
      const int s = vert ? c->GetSize().x : c->GetSize().y;
      const int least = std::max(MinSize, vert ? L->Constraints.MinWidth : L->Constraints.MinHeight);
      room = std::max(0, s - least);
      break;
    }
  }
  if (room < 0) {
    const wxRect me = GetRect();
    const wxSize cs = parent->GetClientSize();
    switch (Align()) {
      case alLeft: room = cs.x - (me.x + me.width); break;
      case alRight: room = me.x; break;
      case alTop: room = cs.y - (me.y + me.height); break;
      default: room = me.y; break;
    }
    room = std::max(0, room);
  }
  if (ASize > cur + room) ASize = cur + room;
  // Below MinSize the control snaps shut (AutoSnap) or stops at MinSize; a
  // control with a least size of its own never goes below that.
  const TLayoutInfo* own = GetLayout(ACtrl);
  const int ownMin = own ? (vert ? own->Constraints.MinWidth : own->Constraints.MinHeight) : 0;
  if (ASize < MinSize) ASize = AutoSnap && ownMin == 0 ? 0 : std::min(MinSize, cur + room);
  if (ownMin > 0 && ASize < ownMin) ASize = std::min(ownMin, std::max(cur, ASize));
  if (ASize < 0) ASize = 0;
  return ASize;
}

bool TStyleSplitter::ApplySize(int ANewSize) {
  wxWindow* c = ResizeControl();
  if (!c) return false;
  ANewSize = ClampSize(c, ANewSize);
  bool accept = true;
  FireEvent(OnCanResize, this, ANewSize, accept);
  if (!accept) return false;
  const wxRect r = c->GetRect();
  if (IsVerticalBar())
    c->SetSize(r.x, r.y, ANewSize, r.height);
  else
    c->SetSize(r.x, r.y, r.width, ANewSize);
  Realign(GetParent());
  return true;
}

int TStyleSplitter::GetSplitterPosition() const { return IsVerticalBar() ? GetPosition().x : GetPosition().y; }

void TStyleSplitter::SetSplitterPosition(int APosition) {
  wxWindow* c = ResizeControl();
  if (!c) return;
  const int now = GetSplitterPosition();
  const int cur = IsVerticalBar() ? c->GetSize().x : c->GetSize().y;
  const int delta = (Align() == alRight || Align() == alBottom) ? now - APosition : APosition - now;
  ApplySize(cur + delta);
}

void TStyleSplitter::MoveSplitter(int ADelta) {
  wxWindow* c = ResizeControl();
  if (!c) return;
  const int cur = IsVerticalBar() ? c->GetSize().x : c->GetSize().y;
  if (ApplySize(cur + ADelta)) FireEvent(OnMoved, this);
}

void TStyleSplitter::PaintTo(wxDC& ADC) {
  const wxSize sz = GetClientSize();
  const wxColour shadow = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW);
  switch (FStyle) {
    case ssStyleNone:
      return;  // nothing, not even the background
    case ssStyleDots: {
      const wxColour bg = GetBackgroundColour();
      ADC.SetPen(*wxTRANSPARENT_PEN);
      ADC.SetBrush(wxBrush(bg));
      ADC.DrawRectangle(0, 0, sz.x, sz.y);
      // A 2 x 2 dot: its top-left pixel in the shadow colour, the others in
      // the bar's colour.
      wxBitmap dot(2, 2, 24);
      {
        wxMemoryDC m(dot);
        m.SetBackground(wxBrush(bg));
        m.Clear();
        m.SetPen(*wxTRANSPARENT_PEN);
        m.SetBrush(wxBrush(shadow));
        m.DrawRectangle(0, 0, 1, 1);
        m.SelectObject(wxNullBitmap);
      }
      const int cx = (sz.x) / 2, cy = (sz.y) / 2;
      const bool vertical = IsVerticalBar();
      for (int off : {-6, -3, 0, 3, 6}) {
        if (vertical)
          ADC.DrawBitmap(dot, cx, cy + off);
        else
          ADC.DrawBitmap(dot, cx + off, cy);
      }
      return;
    }
    case ssStyleOrthLine:
      ADC.SetPen(*wxTRANSPARENT_PEN);
      ADC.SetBrush(wxBrush(shadow));
      if (IsVerticalBar())
        ADC.DrawRectangle(0, 45, sz.x, 1);
      else
        ADC.DrawRectangle(45, 0, 1, sz.y);
      return;
    case ssStyleDefault:
      ADC.SetPen(*wxTRANSPARENT_PEN);
      ADC.SetBrush(wxBrush(GetBackgroundColour()));
      ADC.DrawRectangle(0, 0, sz.x, sz.y);
      wxRendererNative::Get().DrawSplitterSash(this, ADC, sz, IsVerticalBar() ? sz.x / 2 : sz.y / 2,
                                               IsVerticalBar() ? wxVERTICAL : wxHORIZONTAL);
      return;
  }
}

TNotifyEvent* TStyleSplitter::FindNotifyEvent(const std::string& AName) { return AName == "OnMoved" ? &OnMoved : nullptr; }

bool TStyleSplitter::SetProperty(const std::string& AName, const std::string& AValue) {
  int i = 0;
  bool b = false;
  if (AName == "Style") {
    static const std::pair<const char*, TStyleSplitterStyle> names[] = {
        {"ssStyleNone", ssStyleNone}, {"ssStyleDots", ssStyleDots},
        {"ssStyleOrthLine", ssStyleOrthLine}, {"ssStyleDefault", ssStyleDefault}};
    for (const auto& [n, s] : names)
      if (AValue == n) return SetStyle(s), true;
    return false;
  }
  if (AName == "MinSize" && ParseFormInt(AValue, i)) return MinSize = ScaleDesign(i), true;
  if (AName == "AutoSnap" && ParseFormBool(AValue, b)) return AutoSnap = b, true;
  if (AName == "Beveled" && ParseFormBool(AValue, b)) return Beveled = b, true;
  if (AName == "Align") {
    TAlign a;
    if (!ParseFormAlign(AValue, a)) return false;
    ::SetAlign(this, a);
    SetCursor(wxCursor(IsVerticalBar() ? wxCURSOR_SIZEWE : wxCURSOR_SIZENS));
    return true;
  }
  return false;
}
