#include "VxLayout.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include <wx/gdicmn.h>
#include <wx/toplevel.h>
#include <wx/window.h>

#include "VxServices.h"

namespace {

struct TContainerState {
  int DisableCount = 0;
  bool Pending = false;
  bool Busy = false;
};

std::unordered_map<const wxWindow*, TLayoutInfo>& Records() {
  static std::unordered_map<const wxWindow*, TLayoutInfo> m;
  return m;
}
std::unordered_map<const wxWindow*, TContainerState>& Containers() {
  static std::unordered_map<const wxWindow*, TContainerState> m;
  return m;
}
int& CreationCounter() {
  static int n = 0;
  return n;
}
int& PPIOverride() {
  static int ppi = 0;
  return ppi;
}

void WatchContainer(wxWindow* AContainer) {
  if (!AContainer || Containers().count(AContainer)) return;
  Containers()[AContainer] = TContainerState{};
  AContainer->Bind(wxEVT_SIZE, [AContainer](wxSizeEvent& e) {
    Realign(AContainer);
    // A top-level window would otherwise stretch a single child over its
    // client area by itself; one with a sizer still lays that out.
    if (!AContainer->IsTopLevel() || AContainer->GetSizer()) e.Skip();
  });
  AContainer->Bind(wxEVT_DESTROY, [AContainer](wxWindowDestroyEvent& e) {
    if (e.GetEventObject() == AContainer) Containers().erase(AContainer);
    e.Skip();
  });
}

int Clamp(int v, int lo, int hi) {
  if (hi > 0 && v > hi) v = hi;
  if (v < lo) v = lo;
  return v;
}

void ApplyConstraints(const TLayoutInfo& L, int& w, int& h) {
  w = Clamp(w, L.Constraints.MinWidth, L.Constraints.MaxWidth);
  h = Clamp(h, L.Constraints.MinHeight, L.Constraints.MaxHeight);
  if (w < 0) w = 0;
  if (h < 0) h = 0;
}

void Place(wxWindow* c, int x, int y, int w, int h) {
  const wxRect r = c->GetRect();
  if (r.x != x || r.y != y || r.width != w || r.height != h) c->SetSize(x, y, w, h, wxSIZE_ALLOW_MINUS_ONE);
}

void RecordGaps(wxWindow* AControl, TLayoutInfo& L) {
  wxWindow* p = AControl->GetParent();
  if (!p) return;
  const wxSize cs = p->GetClientSize();
  const wxRect r = AControl->GetRect();
  L.RightGap = cs.x - (r.x + r.width);
  L.BottomGap = cs.y - (r.y + r.height);
}

}  // namespace

const TLayoutInfo* GetLayout(const wxWindow* AControl) {
  auto it = Records().find(AControl);
  return it == Records().end() ? nullptr : &it->second;
}

TLayoutInfo& Layout(wxWindow* AControl) {
  auto it = Records().find(AControl);
  if (it != Records().end()) return it->second;
  TLayoutInfo& L = Records()[AControl];
  L.CreationIndex = ++CreationCounter();
  AControl->Bind(wxEVT_DESTROY, [AControl](wxWindowDestroyEvent& e) {
    if (e.GetEventObject() == AControl) Records().erase(AControl);
    e.Skip();
  });
  WatchContainer(AControl->GetParent());
  RecordGaps(AControl, L);
  return L;
}

void SetAlign(wxWindow* AControl, TAlign AAlign) {
  TLayoutInfo& L = Layout(AControl);
  if (L.Align == AAlign) return;
  L.Align = AAlign;
  // A control that joins an alignment goes after the controls already
  // aligned that way (the order of the group follows the places): beyond
  // the parent's client area and beyond every sibling, since aligned
  // controls that need more room than the parent has stand past its edge
  // (a page of stacked options taller than its window, which placed each
  // later control among the earlier ones).
  if (wxWindow* p = AControl->GetParent()) {
    const wxSize cs = p->GetClientSize();
    int lowest = std::max(cs.y, 0), rightmost = std::max(cs.x, 0), highest = 0, leftmost = 0;
    for (const wxWindow* c : p->GetChildren()) {
      if (c == AControl || c->IsTopLevel()) continue;
      const wxRect cr = c->GetRect();
      lowest = std::max(lowest, cr.GetBottom() + 1);
      rightmost = std::max(rightmost, cr.GetRight() + 1);
      highest = std::min(highest, cr.y);
      leftmost = std::min(leftmost, cr.x);
    }
    const wxRect r = AControl->GetRect();
    switch (AAlign) {
      case alTop: AControl->Move(r.x, lowest + 1); break;
      case alBottom: AControl->Move(r.x, highest - r.height - 1); break;
      case alLeft: AControl->Move(rightmost + 1, r.y); break;
      case alRight: AControl->Move(leftmost - r.width - 1, r.y); break;
      default: break;
    }
  }
  Realign(AControl->GetParent());
}

void SetAnchors(wxWindow* AControl, TAnchors AAnchors) {
  TLayoutInfo& L = Layout(AControl);
  L.Anchors = AAnchors;
  RecordGaps(AControl, L);
}

void SetBorderSpacing(wxWindow* AControl, const TBorderSpacing& ASpacing) {
  Layout(AControl).BorderSpacing = ASpacing;
  Realign(AControl->GetParent());
}

void SetDesignBorderSpacing(wxWindow* AControl, int ALeft, int ATop, int ARight, int ABottom) {
  TBorderSpacing s;
  s.Left = ScaleDesign(ALeft);
  s.Top = ScaleDesign(ATop);
  s.Right = ScaleDesign(ARight);
  s.Bottom = ScaleDesign(ABottom);
  SetBorderSpacing(AControl, s);
}

void ArrangeDialogButtons(std::initializer_list<wxWindow*> ALeft, wxWindow* ARight) {
  // Each button sizes itself to its caption (the toolkit's best size, frame
  // and padding included) and is never narrower than 75.
  auto size = [](wxWindow* b) {
    b->InvalidateBestSize();
    const wxSize best = b->GetBestSize();
    b->SetSize(std::max(ScaleDesign(75), best.x), best.y);
    TSizeConstraints c;
    c.MinWidth = ScaleDesign(75);
    SetConstraints(b, c);
  };
  bool first = true;
  for (wxWindow* b : ALeft) {
    size(b);
    SetAlign(b, alLeft);
    SetDesignBorderSpacing(b, first ? 10 : 6, 10, 6, 10);
    first = false;
  }
  if (ARight) {
    size(ARight);
    SetAlign(ARight, alRight);
    SetDesignBorderSpacing(ARight, 6, 10, 10, 10);
  }
}

void SetConstraints(wxWindow* AControl, const TSizeConstraints& AConstraints) {
  TLayoutInfo& L = Layout(AControl);
  L.Constraints = AConstraints;
  int w = AControl->GetSize().x, h = AControl->GetSize().y;
  ApplyConstraints(L, w, h);
  if (w != AControl->GetSize().x || h != AControl->GetSize().y) AControl->SetSize(w, h);
  Realign(AControl->GetParent());
}

void SetBounds(wxWindow* AControl, int ALeft, int ATop, int AWidth, int AHeight) {
  TLayoutInfo& L = Layout(AControl);
  ApplyConstraints(L, AWidth, AHeight);
  AControl->SetSize(ALeft, ATop, AWidth, AHeight, wxSIZE_ALLOW_MINUS_ONE);
  RecordGaps(AControl, L);
  Realign(AControl->GetParent());
}

void DisableAlign(wxWindow* AContainer) {
  if (!AContainer) return;
  WatchContainer(AContainer);
  ++Containers()[AContainer].DisableCount;
}

void EnableAlign(wxWindow* AContainer) {
  auto it = Containers().find(AContainer);
  if (it == Containers().end() || it->second.DisableCount == 0) return;
  if (--it->second.DisableCount == 0 && it->second.Pending) Realign(AContainer);
}

int StackedHeight(wxWindow* APanel) {
  int h = 0;
  for (wxWindow* c : APanel->GetChildren()) {
    if (!c->IsShown()) continue;
    const TLayoutInfo* L = GetLayout(c);
    const int top = L ? L->BorderSpacing.Top + L->BorderSpacing.Around : 0;
    const int bottom = L ? L->BorderSpacing.Bottom + L->BorderSpacing.Around : 0;
    h += top + c->GetSize().y + bottom;
  }
  return h;
}

void Realign(wxWindow* AContainer) {
  if (!AContainer) return;
  auto cit = Containers().find(AContainer);
  if (cit != Containers().end()) {
    if (cit->second.DisableCount > 0 || cit->second.Busy) {
      cit->second.Pending = true;
      return;
    }
    cit->second.Pending = false;
    cit->second.Busy = true;
  }
  const wxSize cs = AContainer->GetClientSize();
  int left = 0, top = 0, right = cs.x, bottom = cs.y;

  struct Item {
    wxWindow* W;
    TLayoutInfo* L;
  };
  std::vector<Item> byAlign[6];
  for (wxWindow* c : AContainer->GetChildren()) {
    if (c->IsTopLevel() || !c->IsShown()) continue;
    auto it = Records().find(c);
    if (it == Records().end()) continue;
    byAlign[it->second.Align].push_back({c, &it->second});
  }
  auto sortBy = [](std::vector<Item>& v, auto key) {
    std::stable_sort(v.begin(), v.end(), [&](const Item& a, const Item& b) {
      const int ka = key(a), kb = key(b);
      if (ka != kb) return ka < kb;
      return a.L->CreationIndex < b.L->CreationIndex;
    });
  };
  sortBy(byAlign[alTop], [](const Item& i) { return i.W->GetPosition().y; });
  sortBy(byAlign[alBottom], [](const Item& i) { return -(i.W->GetPosition().y + i.W->GetSize().y); });
  sortBy(byAlign[alLeft], [](const Item& i) { return i.W->GetPosition().x; });
  sortBy(byAlign[alRight], [](const Item& i) { return -(i.W->GetPosition().x + i.W->GetSize().x); });

  auto sp = [](const TLayoutInfo* L, int side) {
    return L->BorderSpacing.Around + side;
  };
  for (const Item& i : byAlign[alTop]) {
    const TBorderSpacing& b = i.L->BorderSpacing;
    int w = right - left - sp(i.L, b.Left) - sp(i.L, b.Right), h = i.W->GetSize().y;
    ApplyConstraints(*i.L, w, h);
    Place(i.W, left + sp(i.L, b.Left), top + sp(i.L, b.Top), w, h);
    top += h + sp(i.L, b.Top) + sp(i.L, b.Bottom);
  }
  for (const Item& i : byAlign[alBottom]) {
    const TBorderSpacing& b = i.L->BorderSpacing;
    int w = right - left - sp(i.L, b.Left) - sp(i.L, b.Right), h = i.W->GetSize().y;
    ApplyConstraints(*i.L, w, h);
    bottom -= h + sp(i.L, b.Top) + sp(i.L, b.Bottom);
    Place(i.W, left + sp(i.L, b.Left), bottom + sp(i.L, b.Top), w, h);
  }
  for (const Item& i : byAlign[alLeft]) {
    const TBorderSpacing& b = i.L->BorderSpacing;
    int w = i.W->GetSize().x, h = bottom - top - sp(i.L, b.Top) - sp(i.L, b.Bottom);
    ApplyConstraints(*i.L, w, h);
    Place(i.W, left + sp(i.L, b.Left), top + sp(i.L, b.Top), w, h);
    left += w + sp(i.L, b.Left) + sp(i.L, b.Right);
  }
  for (const Item& i : byAlign[alRight]) {
    const TBorderSpacing& b = i.L->BorderSpacing;
    int w = i.W->GetSize().x, h = bottom - top - sp(i.L, b.Top) - sp(i.L, b.Bottom);
    ApplyConstraints(*i.L, w, h);
    right -= w + sp(i.L, b.Left) + sp(i.L, b.Right);
    Place(i.W, right + sp(i.L, b.Left), top + sp(i.L, b.Top), w, h);
  }
  for (const Item& i : byAlign[alClient]) {
    const TBorderSpacing& b = i.L->BorderSpacing;
    int w = right - left - sp(i.L, b.Left) - sp(i.L, b.Right);
    int h = bottom - top - sp(i.L, b.Top) - sp(i.L, b.Bottom);
    ApplyConstraints(*i.L, w, h);
    Place(i.W, left + sp(i.L, b.Left), top + sp(i.L, b.Top), w, h);
  }
  for (const Item& i : byAlign[alNone]) {
    const TLayoutInfo& L = *i.L;
    wxRect r = i.W->GetRect();
    if (L.Anchors & akRight) {
      if (L.Anchors & akLeft)
        r.width = cs.x - L.RightGap - r.x;
      else
        r.x = cs.x - L.RightGap - r.width;
    }
    if (L.Anchors & akBottom) {
      if (L.Anchors & akTop)
        r.height = cs.y - L.BottomGap - r.y;
      else
        r.y = cs.y - L.BottomGap - r.height;
    }
    ApplyConstraints(L, r.width, r.height);
    Place(i.W, r.x, r.y, r.width, r.height);
  }
  cit = Containers().find(AContainer);
  if (cit != Containers().end()) {
    cit->second.Busy = false;
    if (cit->second.Pending) {
      cit->second.Pending = false;
      Realign(AContainer);
    }
  }
}

bool IsMirrored(const wxWindow* AControl) {
  const TLayoutInfo* L = GetLayout(AControl);
  return L && L->Mirrored;
}

void FlipChildren(wxWindow* AContainer, bool AAllLevels) {
  if (!AContainer) return;
  std::vector<wxWindow*> kids;
  for (wxWindow* c : AContainer->GetChildren())
    if (!c->IsTopLevel()) kids.push_back(c);
  if (kids.empty()) return;
  DisableAlign(AContainer);
  const int cw = AContainer->GetClientSize().x;
  for (wxWindow* c : kids) {
    TLayoutInfo& L = Layout(c);
    const wxRect r = c->GetRect();
    c->SetSize(cw - r.x - r.width, r.y, r.width, r.height);
    if (L.Align == alLeft)
      L.Align = alRight;
    else if (L.Align == alRight)
      L.Align = alLeft;
    const bool hasLeft = L.Anchors & akLeft, hasRight = L.Anchors & akRight;
    if (hasLeft != hasRight) L.Anchors = static_cast<TAnchors>(L.Anchors ^ (akLeft | akRight));
    RecordGaps(c, L);
    if (AAllLevels) FlipChildren(c, true);
  }
  TLayoutInfo& P = Layout(AContainer);
  P.Mirrored = !P.Mirrored;
  EnableAlign(AContainer);
  Realign(AContainer);
}

namespace {

int ToolkitFontPPI() {
  // The resolution GTK gives Pango for the screen's text, in the toolkit's
  // logical pixels: the desktop's font setting (Xft.dpi, the settings
  // daemon's DPI, GDK_DPI_SCALE), divided by the window scale (GDK_SCALE).
  // The screen's size in millimetres, which wxGetDisplayPPI reads, is
  // another number: 96 on a desktop set to 144 dpi by its font setting, and
  // 192 at scale 2, where the toolkit doubles every logical pixel already.
  using TScreenDefault = void* (*)();
  using TResolution = double (*)(void*);
  static const auto screenDefault = ToolkitFunction<TScreenDefault>("gdk_screen_get_default");
  static const auto resolution = ToolkitFunction<TResolution>("gdk_screen_get_resolution");
  if (!screenDefault || !resolution) return 0;
  void* screen = screenDefault();
  if (!screen) return 0;
  const double ppi = resolution(screen);  // -1 when the toolkit has none
  return ppi > 0 ? static_cast<int>(std::lround(ppi)) : 0;
}

}  // namespace

int ScreenPPI() {
  if (PPIOverride() > 0) return PPIOverride();
  // The sizes of the design are scaled by the density the toolkit draws text
  // at, so that a window keeps its proportions to its texts at every
  // setting: 144 at "Xft.dpi: 144", 96 at scale 2 with 192-dpi fonts.
  const int ppi = ToolkitFontPPI();
  return ppi > 0 ? ppi : DesignPPI;
}

void SetScreenPPIOverride(int APPI) { PPIOverride() = APPI > 0 ? APPI : 0; }

int MulDivRound(int64_t AValue, int64_t AMul, int64_t ADiv) {
  if (ADiv == 0) return 0;
  const double q = static_cast<double>(AValue) * static_cast<double>(AMul) / static_cast<double>(ADiv);
  return static_cast<int>(std::nearbyint(q));  // default rounding mode: halves to even
}

int ScaleDesign(int AValue) { return MulDivRound(AValue, ScreenPPI(), DesignPPI); }
