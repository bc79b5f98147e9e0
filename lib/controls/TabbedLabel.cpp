/*
 * Lays out, paints and hit-tests a row of text tabs. The setters for tabs and geometry change FS
 * and go through Changed, which recomputes FDrawing with TabbedLabelLayout and asks for a repaint;
 * Paint lays out once more and draws the texts and lines it finds there. Mouse presses and moves
 * are looked up in the same FDrawing. A press is reported through OnTabClick and then selects the
 * tab, unless FTabChanges shows that the handler has changed the tabs or the selection itself.
 */
#include "TabbedLabel.h"

#include <algorithm>

#include <wx/dcbuffer.h>
#include <wx/settings.h>

#include "VxApplication.h"
#include "VxInput.h"
#include "VxLayout.h"

// X walks from left to right and ends each round at the tab's right edge. With spacing 15, start
// 0, no caption and text widths 40 and 30, the first text stands at 0 and its tab ends at 55; the
// second stands at 70 and ends at 115.
TTabbedLabelDrawing TabbedLabelLayout(const TTabbedLabelSettings& S, int AWidth, int AHeight,
                                      const TTextMeasurer& ARegular, const TTextMeasurer& ABold) {
  TTabbedLabelDrawing D;
  const int H = AHeight, F = S.FixedTabWidth;
  int X = S.TabStartPosition;
  const int Y = (H - ARegular.TextHeight("Wg")) / 2;
  D.FirstTabLeft = X;
  if (!S.Caption.empty()) {
    D.Texts.push_back({X, Y, S.Caption, true});
    X += ABold.TextWidth(S.Caption) + S.TabSpacing;
    D.FirstTabLeft = X - S.TabSpacing;
  }
  if (S.DrawTabRects && X > 0) D.Lines.push_back({0, H - 1, X, H - 1});
  const int n = static_cast<int>(S.Tabs.size());
  for (int i = 0; i < n; ++i) {
    const int L = X;
    const std::string& t = S.Tabs[i];
    const int w = ARegular.TextWidth(t);
    // A fixed width puts tab i in the cell from i * F to (i + 1) * F, whatever the start position
    // and caption are. With F = 80 and a text 40 wide, the tab at index 2 has its text at 180 and
    // ends at 240.
    if (F > 0)
      X = i * F + (F - w) / 2;
    else if (i > 0 || S.TabSpacingSidewards)
      X += S.TabSpacing;
    if (i == S.TabIndex && S.TabSelectedBold) {
      // Centred on its regular width, never left of 0.
      const int bw = ABold.TextWidth(t);
      D.Texts.push_back({std::max(0, X - (bw - w) / 2), Y, t, true});
    } else {
      D.Texts.push_back({X, Y, t, false});
    }
    X = F > 0 ? (i + 1) * F : X + w + S.TabSpacing;
    // The line after the last tab is left out unless boxes are drawn, where it closes the last
    // box.
    if (S.DrawTabBorders && !(i == n - 1 && !S.DrawTabRects)) D.Lines.push_back({X, 0, X, H});
    if (S.DrawTabBorders && S.DrawTabRects && i == 0) D.Lines.push_back({L, 0, L, H});
    if (S.DrawTabRects) {
      D.Lines.push_back({L, 0, X, 0});
      // The selected tab gets no bottom line, so its box is open at the lower edge.
      if (i != S.TabIndex) D.Lines.push_back({L, H - 1, X, H - 1});
    }
    D.TabRights.push_back(X);
    D.LastTabRight = X;
  }
  if (S.DrawTabRects) D.Lines.push_back({X, H - 1, AWidth, H - 1});
  return D;
}

int TabbedLabelTabAt(const TTabbedLabelDrawing& D, int X) {
  if (X < D.FirstTabLeft) return -1;
  // An edge belongs to the tab on its right: with edges 55 and 115, X = 55 gives tab 1 and X = 115
  // gives -1.
  for (size_t i = 0; i < D.TabRights.size(); ++i)
    if (D.TabRights[i] > X) return static_cast<int>(i);
  return -1;
}

int TabbedLabelPreferredWidth(const TTabbedLabelSettings& S, const TTextMeasurer& ARegular) {
  const int n = static_cast<int>(S.Tabs.size());
  if (S.FixedTabWidth > 0) return n * S.FixedTabWidth + S.TabStartPosition;
  int w = S.TabStartPosition;
  for (const std::string& t : S.Tabs) w += ARegular.TextWidth(t);
  // Spacing counts on both sides of each text, less the one before the first text unless
  // TabSpacingSidewards is set. Widths 40 and 30 with spacing 15 give 70 + 60 - 15 = 115, the
  // right edge the layout reaches.
  w += 2 * S.TabSpacing * n;
  if (!S.TabSpacingSidewards) w -= S.TabSpacing;
  return w;
}

// ---- TTabbedLabel ---------------------------------------------------------------

TTabbedLabel::TTabbedLabel(TComponent* AOwner, wxWindow* AParent)
    : TWinControl<TNoFocusControl<wxWindow>>(AOwner, AParent, wxID_ANY, wxDefaultPosition, wxSize(ScaleDesign(250), ScaleDesign(25)),
                            wxBORDER_NONE | wxFULL_REPAINT_ON_RESIZE) {
  FBorderColor = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW);
  FDrawing.LastTabRight = ScaleDesign(250);
  // The spacing between tabs is a screen size; its default is 15 design
  // pixels.
  FS.TabSpacing = ScaleDesign(15);
  // wxAutoBufferedPaintDC needs this background style; Paint clears the area itself.
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  SetCursor(wxCursor(wxCURSOR_HAND));
  Bind(wxEVT_PAINT, [this](wxPaintEvent&) { Paint(); });
  // A press of any button picks the tab under it; a quick second press
  // arrives as a double click and is a press all the same.
  BindMousePresses(this, [this](TMouseButton, wxMouseEvent& e) {
    MouseDown(e.GetX(), e.GetY());
    e.Skip();
  });
  Bind(wxEVT_MOTION, [this](wxMouseEvent& e) {
    MouseMove(e.GetX(), e.GetY());
    e.Skip();
  });
}

void TTabbedLabel::SetCursorKind(wxStockCursor ACursor) {
  if (ACursor == FCursor) return;
  FCursor = ACursor;
  SetCursor(wxCursor(ACursor));
}

void TTabbedLabel::Relayout() {
  const wxSize s = GetClientSize();
  FDrawing = TabbedLabelLayout(FS, s.x, s.y, TFontTextMeasurer(GetFont()), TFontTextMeasurer(GetFont().Bold()));
  SetCursorKind(TabCount() < 2 ? wxCURSOR_ARROW : wxCURSOR_HAND);
}

void TTabbedLabel::Paint() {
  wxAutoBufferedPaintDC dc(this);
  dc.SetBackground(wxBrush(GetBackgroundColour()));
  dc.Clear();
  Relayout();
  const wxFont regular = GetFont(), bold = GetFont().Bold();
  dc.SetTextForeground(GetForegroundColour());
  for (const TTabbedLabelText& t : FDrawing.Texts) {
    dc.SetFont(t.Bold ? bold : regular);
    dc.DrawText(StrToWx(t.Text), t.X, t.Y);
  }
  dc.SetPen(wxPen(FBorderColor));
  for (const TTabbedLabelLine& l : FDrawing.Lines) dc.DrawLine(l.X1, l.Y1, l.X2, l.Y2);
}

void TTabbedLabel::MouseDown(int X, int) {
  const int tab = TabbedLabelTabAt(FDrawing, X);
  if (tab < 0) return;
  // The handler may change the tabs (a page removed) or choose another tab
  // (the tab panel shows its page, its host may turn back to another one):
  // what it chose stands. Otherwise the clicked tab becomes the selected one.
  const unsigned changes = FTabChanges;
  FireEvent(OnTabClick, this, tab);
  if (FTabChanges == changes && tab < TabCount()) FS.TabIndex = tab;
  Refresh();
}

void TTabbedLabel::MouseMove(int X, int) {
  SetCursorKind(X > FDrawing.FirstTabLeft && X < FDrawing.LastTabRight ? wxCURSOR_HAND : wxCURSOR_ARROW);
}

wxSize TTabbedLabel::DoGetBestSize() const {
  const TFontTextMeasurer m(GetFont());
  return {TabbedLabelPreferredWidth(FS, m), 3 * m.TextHeight("Wg") / 2};
}

void TTabbedLabel::SetAutoSize(bool AValue) {
  FAutoSize = AValue;
  AdjustSize();
}

void TTabbedLabel::AdjustSize() {
  if (!FAutoSize) return;
  InvalidateBestSize();
  const wxRect r = GetRect();
  const wxSize b = DoGetBestSize();
  ::SetBounds(this, r.x, r.y, b.x, b.y);
}

// The resize comes first because Relayout reads the client size. Laying out at once, without
// waiting for the paint, lets a mouse event that arrives in between use the new edges.
void TTabbedLabel::Changed(bool AResize) {
  if (AResize) AdjustSize();
  Relayout();
  Refresh();
}

void TTabbedLabel::SetCaption(const std::string& AValue) {
  if (AValue == FS.Caption) return;
  FS.Caption = AValue;
  Changed(false);
}

void TTabbedLabel::SetTabs(const TStrArray& AValue) {
  if (AValue == FS.Tabs) return;
  FS.Tabs = AValue;
  if (!FS.Tabs.empty()) FS.TabIndex = 0;
  // Tells MouseDown that the tabs changed under a click, so it does not select the clicked index
  // in the new list.
  ++FTabChanges;
  Changed(false);
  Update();
}

// Does not fire OnTabClick, so the tab panel can call it from its click handler without a loop. An
// index outside the tabs leaves none drawn as selected.
void TTabbedLabel::SetTabIndex(int AValue) {
  if (AValue == FS.TabIndex) return;
  FS.TabIndex = AValue;
  ++FTabChanges;
  Changed(false);
}

void TTabbedLabel::SetTabCaption(int AIndex, const std::string& ACaption) {
  if (AIndex < 0) return;
  if (AIndex >= TabCount()) FS.Tabs.resize(AIndex + 1);
  FS.Tabs[AIndex] = ACaption;
  Changed(false);
}

void TTabbedLabel::SetTabSelectedBold(bool AValue) {
  if (AValue == FS.TabSelectedBold) return;
  FS.TabSelectedBold = AValue;
  // The bold text is centred on its regular width, so the tab edges and the preferred width stay
  // as they were.
  Changed(false);
}

void TTabbedLabel::SetFixedTabWidth(int AValue) {
  if (AValue == FS.FixedTabWidth) return;
  FS.FixedTabWidth = AValue;
  // A width of 0 or less returns to tabs as wide as their texts.
  Changed(true);
}

void TTabbedLabel::SetTabSpacing(int AValue) {
  if (AValue == FS.TabSpacing) return;
  FS.TabSpacing = AValue;
  Changed(true);
}

void TTabbedLabel::SetTabSpacingSidewards(bool AValue) {
  if (AValue == FS.TabSpacingSidewards) return;
  FS.TabSpacingSidewards = AValue;
  Changed(true);
}

void TTabbedLabel::SetTabStartPosition(int AValue) {
  if (AValue == FS.TabStartPosition) return;
  FS.TabStartPosition = AValue;
  Changed(false);
}

void TTabbedLabel::SetDrawTabBorders(bool AValue) {
  if (AValue == FS.DrawTabBorders) return;
  FS.DrawTabBorders = AValue;
  Changed(false);
}

void TTabbedLabel::SetDrawTabRects(bool AValue) {
  if (AValue == FS.DrawTabRects) return;
  FS.DrawTabRects = AValue;
  Changed(false);
}

void TTabbedLabel::SetTabBorderColor(const wxColour& AValue) {
  if (AValue == FBorderColor) return;
  FBorderColor = AValue;
  Changed(false);
}

void TTabbedLabel::SetTabAlignment(wxAlignment AValue) {
  if (AValue == FAlignment) return;
  FAlignment = AValue;
  Changed(false);
}
