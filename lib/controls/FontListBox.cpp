#include "FontListBox.h"

#include <algorithm>

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/settings.h>

#include "QNKBasic.h"
#include "VxApplication.h"
#include "VxLayout.h"

namespace {

wxColour ToWx(TColor C) { return wxColour(C & 0xFF, (C >> 8) & 0xFF, (C >> 16) & 0xFF); }

// The lines of a row text: split at line breaks when it holds a line feed,
// else the text as one line.
TStrArray LinesOf(const std::string& AText) {
  TStrArray lines;
  if (AText.find('\n') != std::string::npos) ExplodeLines(lines, AText);
  if (lines.empty()) lines.push_back(AText);
  return lines;
}

constexpr int kTextIndent = 8;

}  // namespace

TFontListBox::TFontListBox(TComponent* AOwner, wxWindow* AParent)
    : TWinControl<wxWindow>(AOwner, AParent, wxID_ANY, wxDefaultPosition, wxSize(ScaleDesign(100), ScaleDesign(100)),
                            wxBORDER_THEME | wxWANTS_CHARS) {
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  FScrollBar = new wxScrollBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSB_VERTICAL);
  FScrollBar->SetScrollbar(0, 1, 1, FLargeChange);
  FScrollPage = FLargeChange;
  FEffectiveHighlight = FHighlightColor;
  // The spacings are screen sizes; their defaults are design pixels.
  FSpacingBetweenItems = ScaleDesign(8);
  FSpacingInItems = ScaleDesign(4);
  OnMouseWheel = [this](TComponent*, TShiftState AShift, int ADelta) { DoWheel(AShift, ADelta); };

  auto scrolled = [this](wxScrollEvent& e) {
    ScrollBarChanged();
    e.Skip();
  };
  FScrollBar->Bind(wxEVT_SCROLL_CHANGED, scrolled);
  FScrollBar->Bind(wxEVT_SCROLL_THUMBTRACK, scrolled);
  FScrollBar->Bind(wxEVT_SCROLL_LINEUP, scrolled);
  FScrollBar->Bind(wxEVT_SCROLL_LINEDOWN, scrolled);
  FScrollBar->Bind(wxEVT_SCROLL_PAGEUP, scrolled);
  FScrollBar->Bind(wxEVT_SCROLL_PAGEDOWN, scrolled);
  FScrollBar->Bind(wxEVT_SCROLL_TOP, scrolled);
  FScrollBar->Bind(wxEVT_SCROLL_BOTTOM, scrolled);

  Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
    wxPaintDC dc(this);
    const wxSize cs = GetClientSize();
    if (cs.x <= 0 || cs.y <= 0) return;
    // Drawn off screen first, then copied in one go.
    wxBitmap bmp(cs.x, cs.y);
    wxMemoryDC mdc(bmp);
    PaintTo(mdc, cs.x, cs.y);
    dc.Blit(0, 0, cs.x, cs.y, &mdc, 0, 0);
    mdc.SelectObject(wxNullBitmap);
  });
  Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
    ArrangeScrollBar();
    FItemsPerPage = 0;
    Refresh();
    e.Skip();
  });
  // A key the list moves its selection with ends here: passed on, the
  // toolkit took an arrow for its own navigation and the focus left the
  // list for the next control one row after it had moved.
  Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& e) {
    if (!KeyDown(e.GetKeyCode(), ShiftStateOf(e))) e.Skip();
  });
  // The focus mark around the current row comes and goes with the focus.
  Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& e) {
    Refresh();
    e.Skip();
  });
  Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& e) {
    Refresh();
    e.Skip();
  });
  auto press = [this](TMouseButton b) {
    return [this, b](wxMouseEvent& e) {
      MouseDown(b, ShiftStateOf(e), e.GetX(), e.GetY());
      e.Skip();
    };
  };
  Bind(wxEVT_LEFT_DOWN, press(mbLeft));
  Bind(wxEVT_RIGHT_DOWN, press(mbRight));
  Bind(wxEVT_MIDDLE_DOWN, press(mbMiddle));
  Bind(wxEVT_MOUSEWHEEL, [this](wxMouseEvent& e) {
    if (e.GetWheelAxis() != wxMOUSE_WHEEL_VERTICAL) return;
    FireEvent(OnMouseWheel, this, ShiftStateOf(e), e.GetWheelRotation());
  });
  ArrangeScrollBar();
}

TFontListBox::~TFontListBox() { FRows.clear(); }

// ---- properties -----------------------------------------------------------------

void TFontListBox::ForgetRowHeights() {
  for (auto& r : FRows) r.RowHeight = 0;
  FSubTitleHeight = 0;
  FItemsPerPage = 0;
}

void TFontListBox::SetShowFont(bool AValue) {
  if (AValue == FShowFont) return;
  FShowFont = AValue;
  ForgetRowHeights();
  Refresh();
}

void TFontListBox::SetShowSubTitle(bool AValue) {
  if (AValue == FShowSubTitle) return;
  FShowSubTitle = AValue;
  ForgetRowHeights();
  Refresh();
}

void TFontListBox::SetSubTitleFont(const std::string& AValue) {
  if (AValue == FSubTitleFont) return;
  FSubTitleFont = AValue;
  Refresh();
}

void TFontListBox::SetSubTitleFontColor(TColor AValue) {
  if (AValue == FSubTitleFontColor) return;
  FSubTitleFontColor = AValue;
  Refresh();
}

void TFontListBox::SetSubTitleFontSize(int AValue) {
  if (AValue == FSubTitleFontSize) return;
  FSubTitleFontSize = AValue;
  ForgetRowHeights();
  Refresh();
}

void TFontListBox::SetFontColor(TColor AValue) {
  if (AValue == FFontColor) return;
  FFontColor = AValue;
  Refresh();
}

void TFontListBox::SetFontSize(int AValue) {
  if (AValue == FFontSize) return;
  FFontSize = AValue;
  ForgetRowHeights();
  Refresh();
}

void TFontListBox::SetCount(int AValue) {
  if (AValue == FCount) return;
  if (OwnerData) FCount = std::max(AValue, 0);
  FRows.assign(static_cast<size_t>(FCount), TFontListBoxItemInfoRec{});
  ++FCountChanges;
  FItemIndex = -1;
  FItemsPerPage = 0;
  FSubTitleHeight = 0;
  if (FTopIndex >= FCount) FTopIndex = 0;
  UpdateScrollRange();
  Refresh();
}

void TFontListBox::SetBackgroundColor(TColor AValue) {
  if (AValue == FBackgroundColor) return;
  FBackgroundColor = AValue;
  SetHighlightColor(FHighlightColor);
}

void TFontListBox::SetHighlightColor(TColor AValue) {
  FHighlightColor = AValue;
  FEffectiveHighlight = FBackgroundColor == 0xFFFFFF ? AValue : GetShiftedColor(FBackgroundColor);
  Refresh();
}

void TFontListBox::SetSpacingBetweenItems(int AValue) {
  if (AValue == FSpacingBetweenItems) return;
  FSpacingBetweenItems = AValue;
  ForgetRowHeights();
  Refresh();
}

void TFontListBox::SetSpacingInItems(int AValue) {
  if (AValue == FSpacingInItems) return;
  FSpacingInItems = AValue;
  ForgetRowHeights();
  Refresh();
}

void TFontListBox::SetRightToLeft(bool ARightToLeft) {
  if (ARightToLeft == FRightToLeft) return;
  FRightToLeft = ARightToLeft;
  ArrangeScrollBar();
  Refresh();
}

// ---- scrolling --------------------------------------------------------------------

void TFontListBox::ArrangeScrollBar() {
  if (!FScrollBar) return;
  const wxSize cs = GetClientSize();
  const int w = std::max(FScrollBar->GetBestSize().x, 1);
  FScrollBar->SetSize(FRightToLeft ? 0 : std::max(cs.x - w, 0), 0, w, std::max(cs.y, 1));
}

int TFontListBox::DrawingWidth() const {
  const int sb = FScrollBar && FScrollBar->IsShown() ? FScrollBar->GetSize().x : 0;
  return std::max(GetClientSize().x - sb, 0);
}

void TFontListBox::UpdateScrollRange() {
  const int max = std::max(FCount - FItemsPerPage, 0);
  int pos = FScrollBar->GetThumbPosition();
  if (FCount < pos) pos = 0;
  pos = std::clamp(pos, 0, max);
  const int page = std::max(FLargeChange, 1);
  // The scroll bar is set only when something of it changes: each setting
  // makes the toolkit lay the bar out and paint the list again, and the
  // paint comes back here, so an unconditional setting kept the list
  // painting itself (and asking OnData for every row on screen) about 60
  // times a second while nothing changed.
  if (pos == FScrollBar->GetThumbPosition() && max + 1 == FScrollBar->GetRange() && page == FScrollPage) return;
  FScrollPage = page;
  FScrollBar->SetScrollbar(pos, 1, max + 1, page);
}

void TFontListBox::ScrollBarChanged() {
  const int pos = FScrollBar->GetThumbPosition();
  if (pos < FCount) FTopIndex = pos;
  Refresh();
}

// ---- selection --------------------------------------------------------------------

void TFontListBox::ClearSelection() {
  for (auto& r : FRows) r.RowSelected = false;
  Refresh();
}

void TFontListBox::SelectAll() {
  for (auto& r : FRows) r.RowSelected = true;
  Refresh();
}

void TFontListBox::MoveSelection(bool AClear, bool AUp) {
  if (AClear) ClearSelection();
  if (FCount <= 0) return;
  SelectIndex(AUp ? FItemIndex - 1 : FItemIndex + 1, false);
}

void TFontListBox::SelectIndex(int AIndex, bool AClear) {
  if (AClear) ClearSelection();
  if (FCount <= 0) return;
  const int i = std::clamp(AIndex, 0, FCount - 1);
  FRows[static_cast<size_t>(i)].RowSelected = true;
  FItemIndex = i;
  ScrollIntoView(i);
  Refresh();
}

void TFontListBox::ScrollIntoView(int AIndex) {
  const int before = FTopIndex;
  if (AIndex < FTopIndex) {
    FTopIndex = std::max(AIndex, 0);
  } else {
    const int height = GetClientSize().y;
    int sum = 0;
    int last = FCount - 1;
    for (int i = FTopIndex; i < FCount; ++i) {
      const int h = FRows[static_cast<size_t>(i)].RowHeight;
      // A row not drawn yet has no height: it counts as not shown (as 0
      // pixels every row below the screen counted as shown, and Page Down
      // and End selected rows the list never scrolled to).
      sum += h;
      if (h <= 0 || sum > height) {
        last = i - 1;
        break;
      }
    }
    if (AIndex > last) FTopIndex = AIndex;
  }
  if (FTopIndex != before) {
    FScrollBar->SetThumbPosition(FTopIndex);
    Refresh();
  }
}

int TFontListBox::ItemAtY(int AY) const {
  int y = 0;
  for (int i = FTopIndex; i < FCount; ++i) {
    const int h = FRows[static_cast<size_t>(i)].RowHeight;
    if (h <= 0) return -1;
    if (AY >= y && AY < y + h) return i;
    y += h;
  }
  return -1;
}

bool TFontListBox::AskRow(int AIndex, std::string& AName, std::string& AText, std::string& ASubTitle,
                          TFontStyles& AStyles) {
  const unsigned counts = FCountChanges;
  if (OwnerData && OnData) OnData(this, AName, AText, ASubTitle, AStyles, AIndex);
  // The handler may set a new count, which rebuilds the row cache: a row
  // (or a reference into the cache) taken before it is no longer this row.
  return FCountChanges == counts && AIndex < FCount;
}

std::string TFontListBox::RowName(int AIndex) {
  // A row learns its name when it is drawn; a row reached by the keys
  // before it was drawn (Page Down, End) asks for it now.
  if (OwnerData && OnData) {
    std::string n, t, s;
    TFontStyles st = 0;
    if (!AskRow(AIndex, n, t, s, st)) return n;
    FRows[static_cast<size_t>(AIndex)].RowFontName = n;
  }
  return FRows[static_cast<size_t>(AIndex)].RowFontName;
}

void TFontListBox::NotifySelection() {
  if (FItemIndex < 0 || FItemIndex >= FCount) return;
  const unsigned counts = FCountChanges;
  const std::string name = RowName(FItemIndex);
  if (FCountChanges != counts) return;  // the rows were replaced: the selection went with them
  if (name == InitialFontName) return;
  InitialFontName = name;
  FireEvent(OnSelectFont, this, InitialFontName);
}

// ---- keys, mouse, wheel ---------------------------------------------------------------

bool TFontListBox::KeyDown(int AKeyCode, TShiftState AShift) {
  const int lc = std::max(FLargeChange, 1);
  switch (AKeyCode) {
    case WXK_UP:
    case WXK_DOWN:
      MoveSelection((AShift & ssCtrl) == 0, AKeyCode == WXK_UP);
      NotifySelection();
      break;
    case WXK_HOME:
    case WXK_END:
      if (FCount > 0) {
        SelectIndex(AKeyCode == WXK_HOME ? 0 : FCount - 1, true);
        NotifySelection();
      }
      break;
    case WXK_PAGEUP:
      if (FCount > 0) {
        SelectIndex(std::max(FItemIndex - lc, 0), true);
        NotifySelection();
      }
      break;
    case WXK_PAGEDOWN:
      if (FCount > 0) {
        const int t = std::max(std::min(FItemIndex + lc, FCount - 1), 0);
        SelectIndex(t, true);
        ScrollIntoView(std::clamp(t - lc + 1, 0, FCount - 1));
        NotifySelection();
      }
      break;
    case 'A':
      if (AShift != ssCtrl && AShift != ssMeta) return false;
      SelectAll();
      break;
    default:
      return false;
  }
  return true;
}

void TFontListBox::MouseDown(TMouseButton AButton, TShiftState AShift, int, int Y) {
  SetFocus();
  if (AButton == mbRight) return;
  if (!(MultiSelect && (AShift & ssCtrl))) ClearSelection();
  const int row = ItemAtY(Y);
  if (MultiSelect && (AShift & ssShift) && FItemIndex >= 0 && FItemIndex < FCount && row >= 0) {
    for (int i = std::min(FItemIndex, row); i <= std::max(FItemIndex, row); ++i)
      FRows[static_cast<size_t>(i)].RowSelected = true;
  }
  FItemIndex = row;
  if (row >= 0) FRows[static_cast<size_t>(row)].RowSelected = true;
  NotifySelection();
  Refresh();
}

void TFontListBox::MouseWheel(TShiftState AShift, int AWheelDelta) {
  FireEvent(OnMouseWheel, this, AShift, AWheelDelta);
}

void TFontListBox::DoWheel(TShiftState AShift, int AWheelDelta) {
  if (AShift & ssCtrl) {
    if (AWheelDelta > 0) ++FFontSize;
    else if (FFontSize > 1) --FFontSize;
    Refresh();
    return;
  }
  // From the row shown at the top, not from the scroll bar: after End the
  // top row lies past the bar's range, and a downward turn taken from the
  // bar's clamped position scrolled the list up. A turn moves the rows its
  // own way or not at all.
  if (FCount <= 0) return;
  const int max = std::max(FCount - std::max(FItemsPerPage, 1), 0);
  int top = FTopIndex;
  if (AWheelDelta > 0)
    top = std::max(FTopIndex - 3, 0);
  else if (FTopIndex < max)
    top = std::min(FTopIndex + 3, max);
  if (top == FTopIndex) return;
  FTopIndex = top;
  FScrollBar->SetThumbPosition(std::min(top, FScrollBar->GetRange() - 1));
  Refresh();
}

// ---- painting -------------------------------------------------------------------------

wxFont TFontListBox::RowFont(const std::string& AName, int ASize, TFontStyles AStyles) const {
  int size = ASize;
  if (size <= 0) size = GetFont().GetPointSize();
  if (size <= 0) size = 10;
  wxFontInfo info(size);
  info.FaceName(StrToWx(AName));
  if (AStyles & fsBold) info.Bold();
  if (AStyles & fsItalic) info.Italic();
  if (AStyles & fsUnderline) info.Underlined();
  if (AStyles & fsStrikeOut) info.Strikethrough();
  return wxFont(info);
}

void TFontListBox::PaintTo(wxDC& ADC, int AWidth, int AHeight) {
  if (FShowSubTitle && FSubTitleFont.empty()) FSubTitleFont = WxToStr(GetFont().GetFaceName());
  std::string name, sample, subtitle;
  // 2. The rows per page, estimated from the last row upward once a
  // subtitle height is known.
  if (FItemsPerPage == 0 && FSubTitleHeight > 0 && FCount > 0) {
    int sum = 0;
    for (int i = FCount - 1; i >= 0; --i) {
      if (FRows[static_cast<size_t>(i)].RowHeight == 0) {
        std::string n, t, s;
        TFontStyles st = 0;
        if (!AskRow(i, n, t, s, st)) return;  // new rows: they are painted afresh
        TFontListBoxItemInfoRec& r = FRows[static_cast<size_t>(i)];
        if (r.RowFontName.empty()) r.RowFontName = n;
        ADC.SetFont(RowFont(r.RowFontName, FFontSize, 0));
        const int lh = ADC.GetTextExtent("Wg").y;
        r.RowHeight = 3 * FSpacingBetweenItems + FSubTitleHeight + static_cast<int>(LinesOf(t).size()) * lh;
      }
      sum += FRows[static_cast<size_t>(i)].RowHeight;
      if (sum > AHeight) break;
      ++FItemsPerPage;
    }
    UpdateScrollRange();
  }
  // 3. The background; texts are drawn without a background of their own.
  ADC.SetBackground(wxBrush(ToWx(FBackgroundColor)));
  ADC.Clear();
  ADC.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
  ADC.SetPen(*wxTRANSPARENT_PEN);
  const int drawRight = FRightToLeft ? AWidth : DrawingWidth();
  const int drawLeft = FRightToLeft ? AWidth - DrawingWidth() : 0;
  auto writeLines = [&](const TStrArray& ALines, int AY, int ALineHeight) {
    for (size_t j = 0; j < ALines.size(); ++j) {
      const wxString line = StrToWx(ALines[j]);
      int x = drawLeft + ScaleDesign(kTextIndent);
      if (FRightToLeft) x = drawRight - ScaleDesign(kTextIndent) - ADC.GetTextExtent(line).x;
      ADC.DrawText(line, x, AY + static_cast<int>(j) * ALineHeight);
    }
  };
  // 4. The rows from the top row down, until the control is full.
  int y = 0;
  wxRect currentBand;  // where the current row is drawn, empty when not
  for (int i = FTopIndex; i < FCount; ++i) {
    const int top = y;
    // Read before OnData runs below (a new count there rebuilds the rows).
    const int rowHeight = FRows[static_cast<size_t>(i)].RowHeight;
    const int h = rowHeight > 0 ? rowHeight : AHeight - y;
    if (FRows[static_cast<size_t>(i)].RowSelected) {
      ADC.SetBrush(wxBrush(ToWx(FEffectiveHighlight)));
      ADC.DrawRectangle(0, y, AWidth, std::max(h - 1, 0));
    } else {
      ADC.SetBrush(wxBrush(ToWx(FBackgroundColor)));
      ADC.DrawRectangle(0, y, AWidth, h);
    }
    y += FSpacingBetweenItems;
    TFontStyles styles = 0;
    if (OwnerData && !AskRow(i, name, sample, subtitle, styles)) {
      Refresh();  // new rows: they are painted afresh
      return;
    }
    TFontListBoxItemInfoRec& r = FRows[static_cast<size_t>(i)];
    if (OwnerData) r.RowFontName = name;
    if (FShowFont) {
      ADC.SetFont(RowFont(r.RowFontName, FFontSize, styles));
      ADC.SetTextForeground(ToWx(FFontColor));
      const int lh = ADC.GetTextExtent("Wg").y;
      const TStrArray lines = LinesOf(sample);
      writeLines(lines, y, lh);
      y += static_cast<int>(lines.size()) * lh;
    }
    if (FShowFont && FShowSubTitle) y += FSpacingInItems;
    if (FShowSubTitle) {
      ADC.SetFont(RowFont(FSubTitleFont, FSubTitleFontSize, 0));
      ADC.SetTextForeground(ToWx(FSubTitleFontColor));
      const int lh = ADC.GetTextExtent("Wg").y;
      const TStrArray lines = LinesOf(subtitle);
      writeLines(lines, y, lh);
      FSubTitleHeight = static_cast<int>(lines.size()) * lh;
      y += FSubTitleHeight;
    }
    y += FSpacingBetweenItems;
    r.RowHeight = y - top;
    if (i == FItemIndex) currentBand = wxRect(drawLeft, top, drawRight - drawLeft, r.RowHeight);
    if (y > AHeight) {
      // The rows shown whole are what Page Up and Page Down move by. At
      // least 1: when the first or second row already fills the list the
      // count is 0 or below, and the page keys would then not move at all
      // (or move backwards) and the scroll bar would get an invalid page.
      const int largeChange = std::max(i - FTopIndex - 1, 1);
      if (largeChange != FLargeChange) {
        FLargeChange = largeChange;
        UpdateScrollRange();
      }
      break;
    }
  }
  // The focus mark: a dotted frame around the current row, or around the
  // whole list while no row is current or the current one is scrolled away.
  if (HasFocus()) {
    wxRect mark = currentBand.IsEmpty() ? wxRect(drawLeft, 0, drawRight - drawLeft, AHeight) : currentBand;
    // On the band's outermost pixels, clear of the texts and their margins.
    mark.Intersect(wxRect(0, 0, AWidth, AHeight));
    if (mark.width > 0 && mark.height > 0) {
      ADC.SetBrush(*wxTRANSPARENT_BRUSH);
      ADC.SetPen(wxPen(ToWx(FFontColor), 1, wxPENSTYLE_DOT));
      ADC.DrawRectangle(mark);
      ADC.SetPen(*wxTRANSPARENT_PEN);
    }
  }
}
