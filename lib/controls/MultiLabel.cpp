/*
 * Lays out and paints up to three captions in one row. MultiLabelLayout is a plain function of
 * width, texts, modes and a text measurer: it first settles which captions are hidden, then
 * shortens the edge captions, then sets positions. The control stores only the inputs and works
 * the layout out afresh for each paint, so nothing derived can go stale. Setters and font changes
 * meet in Changed, which asks for the repaint.
 */
#include "MultiLabel.h"

#include <wx/dcbuffer.h>

#include "ControlArranger.h"
#include "VxApplication.h"
#include "VxLayout.h"

namespace {

// True for an empty text too. The bytes are read as unsigned, since a UTF-8 byte above 127 could
// otherwise be negative and count as blank.
bool BlankOnly(const std::string& AText) {
  for (unsigned char c : AText)
    if (c > 32) return false;
  return true;
}

std::string Fit(const std::string& ACaption, TMultiLabelWordWrapType AType, int AWidth, const std::string& ACenter,
                const std::string& AOther, const TTextMeasurer& M) {
  // A gap of 10 design pixels to the other captions.
  const int gap = ScaleDesign(10);
  // With a centre caption the room ends a gap before its left side: width 200, centre 40, gap 10
  // gives 100 - 20 - 10 = 70. Without one, it ends a gap before the other edge's caption.
  const int room = !BlankOnly(ACenter) ? AWidth / 2 - M.TextWidth(ACenter) / 2 - gap : AWidth - M.TextWidth(AOther) - gap;
  // In so little room even a caption that would fit becomes "...".
  if (room <= gap) return "...";
  if (AType == mwtDotsRight) {
    if (M.TextWidth(ACaption) > room) return ShortenTextToWidth(ACaption, room, M, "...");
    return ACaption;
  }
  std::string r = MinimizeFileName(ACaption, M, room);
  // The minimized path can still be wider than the room, so it is then cut in the middle.
  if (M.TextWidth(r) > room) r = ShortenTextInMiddle(r, room, M, "...");
  return r;
}

}  // namespace

TMultiLabelDrawing MultiLabelLayout(int AWidth, const std::string& ALeft, const std::string& ACenter,
                                    const std::string& ARight, TMultiLabelWordWrapType AWrapLeft,
                                    TMultiLabelWordWrapType AWrapRight, bool ARightToLeft,
                                    const TTextMeasurer& M) {
  // From here on, first means the left edge as seen, and each mode travels with its caption.
  std::string first = ARightToLeft ? ARight : ALeft, second = ARightToLeft ? ALeft : ARight, center = ACenter;
  TMultiLabelWordWrapType t1 = ARightToLeft ? AWrapRight : AWrapLeft, t2 = ARightToLeft ? AWrapLeft : AWrapRight;
  if (t1 == mwtDotsRightAndHideOthers) {
    if (M.TextWidth(first) + ScaleDesign(10) > AWidth - M.TextWidth(second)) {
      second.clear();
      center.clear();
    }
    // The caption may be too wide even alone, so it still goes through Fit.
    t1 = mwtDotsRight;
  }
  if (t2 == mwtDotsRightAndHideOthers) {
    if (M.TextWidth(second) + ScaleDesign(10) > AWidth - M.TextWidth(first)) {
      first.clear();
      center.clear();
    }
    t2 = mwtDotsRight;
  }
  TMultiLabelDrawing D;
  if (!first.empty()) {
    if (t1 == mwtDotsRight || t1 == mwtMinimizeFileName) first = Fit(first, t1, AWidth, center, second, M);
    D.First = {first, 0};
  }
  if (!second.empty()) {
    // Measured against the first caption as already shortened, so the order matters: at width 200,
    // gap 10 and no centre, a first cut to 90 leaves the second 100.
    if (t2 == mwtDotsRight || t2 == mwtMinimizeFileName) second = Fit(second, t2, AWidth, center, D.First.Text, M);
    D.Second = {second, AWidth - M.TextWidth(second)};
  }
  if (!center.empty()) D.Center = {center, (AWidth - M.TextWidth(center)) / 2};
  return D;
}

TMultiLabel::TMultiLabel(TComponent* AOwner, wxWindow* AParent)
    : TWinControl<wxWindow>(AOwner, AParent, wxID_ANY, wxDefaultPosition, wxSize(ScaleDesign(200), ScaleDesign(25)),
                            wxBORDER_NONE | wxFULL_REPAINT_ON_RESIZE) {
  // wxAutoBufferedPaintDC needs this style.
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  Bind(wxEVT_PAINT, [this](wxPaintEvent&) { Paint(); });
  Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
    FireEvent(OnResize, this);
    // Lets the toolkit's own size handling go on.
    e.Skip();
  });
  AdjustSize();
}

TMultiLabelDrawing TMultiLabel::Drawing() const {
  return MultiLabelLayout(GetClientSize().x, FLeft, FCenter, FRight, FWrapLeft, FWrapRight,
                          GetLayoutDirection() == wxLayout_RightToLeft, TFontTextMeasurer(GetFont()));
}

void TMultiLabel::Paint() {
  wxAutoBufferedPaintDC dc(this);
  // The texts stand on the background of the window the label lies on: the
  // label paints none of its own (it drew a darker band of the toolkit's
  // default window colour across a page of another colour), unless one was
  // given to it. The toolkit draws the parent first, into the same surface.
  if (UseBgCol()) {
    dc.SetBackground(wxBrush(GetBackgroundColour()));
    dc.Clear();
  }
  dc.SetFont(GetFont());
  dc.SetTextForeground(GetForegroundColour());
  const TFontTextMeasurer m(GetFont());
  const TMultiLabelDrawing d = Drawing();
  // In a right-to-left window the toolkit mirrors the canvas: a text that
  // the user sees at X is drawn at Width - X - its width.
  const bool mirrored = dc.GetLayoutDirection() == wxLayout_RightToLeft;
  const int W = GetClientSize().x;
  for (const TMultiLabelText* t : {&d.First, &d.Second, &d.Center}) {
    if (t->Text.empty()) continue;
    // At W = 200, a 40-pixel text for X = 0 is drawn at 160.
    const int x = mirrored ? W - t->X - m.TextWidth(t->Text) : t->X;
    dc.DrawText(StrToWx(t->Text), x, 0);
  }
}

wxSize TMultiLabel::DoGetBestSize() const { return {0, TFontTextMeasurer(GetFont()).TextHeight("Wg")}; }

void TMultiLabel::SetAutoSize(bool AValue) {
  FAutoSize = AValue;
  AdjustSize();
}

void TMultiLabel::AdjustSize() {
  if (!FAutoSize) return;
  InvalidateBestSize();
  const wxRect r = GetRect();
  const int h = DoGetBestSize().y;
  // Left alone at equal height, which spares a needless resize.
  if (h != r.height) ::SetBounds(this, r.x, r.y, r.width, h);
}

bool TMultiLabel::SetFont(const wxFont& AFont) {
  const bool changed = TWinControl<wxWindow>::SetFont(AFont);
  if (changed) {
    // The height is settled before the repaint is asked for.
    AdjustSize();
    Changed();
  }
  return changed;
}

void TMultiLabel::Changed() {
  ++FInvalidations;
  Refresh();
}

// An equal text returns early, so it neither repaints nor raises the count.
void TMultiLabel::SetCaptionLeft(const std::string& AValue) {
  if (AValue == FLeft) return;
  FLeft = AValue;
  Changed();
}
void TMultiLabel::SetCaptionCenter(const std::string& AValue) {
  if (AValue == FCenter) return;
  FCenter = AValue;
  Changed();
}
void TMultiLabel::SetCaptionRight(const std::string& AValue) {
  if (AValue == FRight) return;
  FRight = AValue;
  Changed();
}
void TMultiLabel::SetWordWrapLeft(TMultiLabelWordWrapType AValue) {
  if (AValue == FWrapLeft) return;
  FWrapLeft = AValue;
  Changed();
}
void TMultiLabel::SetWordWrapCenter(TMultiLabelWordWrapType AValue) {
  if (AValue == FWrapCenter) return;
  FWrapCenter = AValue;
  Changed();
}
// The mode belongs to the caption, not the edge: right to left, it governs the text at the left
// edge.
void TMultiLabel::SetWordWrapRight(TMultiLabelWordWrapType AValue) {
  if (AValue == FWrapRight) return;
  FWrapRight = AValue;
  Changed();
}
