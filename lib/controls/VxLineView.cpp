#include "VxLineView.h"

#include <algorithm>
#include <climits>

#include <wx/dcbuffer.h>
#include <wx/dcclient.h>
#include <wx/settings.h>
#include <wx/toplevel.h>

#include "VxApplication.h"
#include "VxServices.h"

namespace {
bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Characters (code points) of AText before byte APos.
size_t CharsBefore(std::string_view AText, size_t APos) {
  size_t n = 0;
  for (size_t i = 0; i < APos && i < AText.size(); ++i)
    if (!IsContinuation(AText[i])) ++n;
  return n;
}

// Byte position of character ACount of AText (its size when beyond).
size_t BytesOfChars(std::string_view AText, size_t ACount) {
  size_t n = 0;
  for (size_t i = 0; i < AText.size(); ++i) {
    if (IsContinuation(AText[i])) continue;
    if (n == ACount) return i;
    ++n;
  }
  return AText.size();
}

int ClampInt(size_t AValue) { return static_cast<int>(std::min<size_t>(AValue, INT_MAX)); }
}  // namespace

TLineView::TLineView(TComponent* AOwner, wxWindow* AParent)
    : TWinControl<wxWindow>(AOwner, AParent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                            wxWANTS_CHARS | wxBORDER_THEME) {
  // The view mirrors its rows itself; the toolkit must not mirror the DC or
  // the mouse coordinates as well.
  SetLayoutDirection(wxLayout_LeftToRight);
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  wxWindow::SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
  wxWindow::SetForegroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT));
  FVBar = new wxScrollBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSB_VERTICAL);
  FHBar = new wxScrollBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSB_HORIZONTAL);
  FHBar->Hide();
  for (wxScrollBar* bar : {FVBar, FHBar}) {
    bar->SetCanFocus(false);
    const bool vertical = bar == FVBar;
    auto scrolled = [this, vertical](int APos) {
      if (vertical)
        SetTopRow(static_cast<size_t>(std::max(APos, 0)));
      else
        SetLeft(APos);
    };
    bar->Bind(wxEVT_SCROLL_CHANGED, [scrolled, bar](wxScrollEvent&) { scrolled(bar->GetThumbPosition()); });
    for (const auto& type : {wxEVT_SCROLL_THUMBTRACK, wxEVT_SCROLL_LINEUP, wxEVT_SCROLL_LINEDOWN,
                             wxEVT_SCROLL_PAGEUP, wxEVT_SCROLL_PAGEDOWN, wxEVT_SCROLL_TOP, wxEVT_SCROLL_BOTTOM})
      bar->Bind(type, [scrolled](wxScrollEvent& e) { scrolled(e.GetPosition()); });
  }
  MeasureFont();

  Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    Paint(dc);
  });
  Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
    ArrangeScrollBars();
    UpdateScrollBars();
    Refresh();
    e.Skip();
  });
  Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& e) { Refresh(); e.Skip(); });
  Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& e) { Refresh(); e.Skip(); });
  Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& e) { GuardedCall([&] { KeyDown(e); }); });
  Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& e) {
    SetFocus();
    MoveCaret(OffsetAt(e.GetPosition()), e.ShiftDown());
    FSelecting = true;
    if (!HasCapture()) CaptureMouse();
    e.Skip();
  });
  Bind(wxEVT_LEFT_DCLICK, [this](wxMouseEvent& e) {
    // A double click selects the word (the run of non-blank characters) under the mouse.
    const size_t at = OffsetAt(e.GetPosition());
    const size_t row = FText.RowOf(at);
    const std::string& t = FText.Text();
    auto blank = [&](size_t i) { return t[i] == ' ' || t[i] == '\t'; };
    size_t from = at, to = at;
    while (from > FText.RowStart(row) && !blank(from - 1)) --from;
    while (to < FText.RowEnd(row) && !blank(to)) ++to;
    SetSelection(FText.CharStart(from), FText.CharStart(to));
    e.Skip();
  });
  Bind(wxEVT_MOTION, [this](wxMouseEvent& e) {
    if (!FSelecting || !e.LeftIsDown()) return;
    const wxPoint p = e.GetPosition();
    // Dragging past the top or bottom scrolls the view a row at a time.
    if (p.y < 0 && FTopRow > 0) SetTopRow(FTopRow - 1);
    if (p.y >= TextAreaHeight()) SetTopRow(FTopRow + 1);
    MoveCaret(OffsetAt(p), true);
  });
  auto endSelecting = [this] {
    FSelecting = false;
    if (HasCapture()) ReleaseMouse();
  };
  Bind(wxEVT_LEFT_UP, [endSelecting](wxMouseEvent& e) {
    endSelecting();
    e.Skip();
  });
  Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) { FSelecting = false; });
  Bind(wxEVT_MOUSEWHEEL, [this](wxMouseEvent& e) {
    const int rotation = e.GetWheelRotation();
    const int delta = std::max(e.GetWheelDelta(), 1);
    if (e.GetWheelAxis() == wxMOUSE_WHEEL_HORIZONTAL) {
      SetLeft(FLeft + (rotation > 0 ? 1 : -1) * 3 * FRowHeight);
      return;
    }
    if (OnWheel && OnWheel(ShiftStateOf(e), rotation)) return;
    const int steps = rotation / delta != 0 ? rotation / delta : (rotation > 0 ? 1 : -1);
    const long long target = static_cast<long long>(FTopRow) - 3LL * steps;
    SetTopRow(static_cast<size_t>(std::max<long long>(target, 0)));
  });
}

void TLineView::SetText(std::string AText) {
  FText.Assign(std::move(AText));
  FAnchor = FCaret = 0;
  FTopRow = 0;
  FLeft = 0;
  FWidestRow = 0;
  FWantedX = -1;
  MeasureVisibleRows();
  UpdateScrollBars();
  Refresh();
}

void TLineView::SetSelection(size_t AAnchor, size_t ACaret) {
  FAnchor = FText.CharStart(AAnchor);
  FCaret = FText.CharStart(ACaret);
  Refresh();
}

void TLineView::SelectAll() { SetSelection(0, FText.Size()); }

std::string TLineView::SelectedText() const {
  const size_t from = std::min(FAnchor, FCaret), to = std::max(FAnchor, FCaret);
  return FText.Text().substr(from, to - from);
}

void TLineView::CopySelection() {
  // The selection the copy was asked for is taken before the host's handler
  // runs: a handler that sets another text (the memo's host refilling its
  // result) left the view without that selection, and the copy took the
  // new text's selection, or nothing.
  const std::string selected = SelectedText();
  std::string text;
  bool canCopy = true;
  if (OnCopy) OnCopy(text, canCopy);
  if (!canCopy) return;
  if (text.empty()) text = selected;
  if (!text.empty()) ClipboardSetText(text);
}

int TLineView::TextAreaWidth() const {
  const int bar = FVBar->IsShown() ? FVBar->GetSize().x : 0;
  return std::max(GetClientSize().x - bar, 1);
}

int TLineView::TextAreaHeight() const {
  const int bar = FHBar->IsShown() ? FHBar->GetSize().y : 0;
  return std::max(GetClientSize().y - bar, 1);
}

int TLineView::VisibleRows() const { return std::max(TextAreaHeight() / std::max(FRowHeight, 1), 1); }

int TLineView::RowLeft(int ARowWidth) const {
  if (!FRightToLeft) return FMargin - FLeft;
  const int areaLeft = FVBar->IsShown() ? FVBar->GetSize().x : 0;
  return areaLeft + TextAreaWidth() - FMargin - ARowWidth + FLeft;
}

void TLineView::SetTopRow(size_t ARow) {
  const size_t rows = FText.RowCount();
  const size_t visible = static_cast<size_t>(VisibleRows());
  const size_t maxTop = rows > visible ? rows - visible : 0;
  ARow = std::min(ARow, maxTop);
  if (ARow == FTopRow) return;
  FTopRow = ARow;
  MeasureVisibleRows();
  UpdateScrollBars();
  Refresh();
}

void TLineView::SetLeft(int ALeft) {
  const int maxLeft = std::max(FWidestRow + 2 * FMargin - TextAreaWidth(), 0);
  ALeft = std::clamp(ALeft, 0, maxLeft);
  if (ALeft == FLeft) return;
  FLeft = ALeft;
  UpdateScrollBars();
  Refresh();
}

void TLineView::ScrollToEnd() {
  FCaret = FAnchor = FText.Size();
  SetTopRow(FText.RowCount());
  ScrollToCaret();
  Refresh();
}

void TLineView::ScrollToCaret() {
  const size_t row = FText.RowOf(FCaret);
  const size_t visible = static_cast<size_t>(VisibleRows());
  if (row < FTopRow)
    SetTopRow(row);
  else if (row >= FTopRow + visible)
    SetTopRow(row - visible + 1);
  wxClientDC dc(this);
  dc.SetFont(GetFont());
  const int x = XOfOffset(dc, row, FCaret);
  const int areaLeft = FRightToLeft && FVBar->IsShown() ? FVBar->GetSize().x : 0;
  const int areaRight = areaLeft + TextAreaWidth();
  // Moving the view by d moves the row by -d (left to right) or +d (right to left).
  const int sign = FRightToLeft ? 1 : -1;
  if (x < areaLeft + FMargin) SetLeft(FLeft + sign * (x - areaLeft - FMargin));
  else if (x > areaRight - FMargin) SetLeft(FLeft + sign * (x - areaRight + FMargin));
}

void TLineView::SetRightToLeft(bool ARightToLeft) {
  if (ARightToLeft == FRightToLeft) return;
  FRightToLeft = ARightToLeft;
  ArrangeScrollBars();
  Refresh();
}

bool TLineView::SetFont(const wxFont& AFont) {
  const bool r = wxWindow::SetFont(AFont);
  MeasureFont();
  FWidestRow = 0;
  MeasureVisibleRows();
  UpdateScrollBars();
  Refresh();
  return r;
}

bool TLineView::SetBackgroundColour(const wxColour& AColour) {
  const bool r = wxWindow::SetBackgroundColour(AColour.IsOk() ? AColour : wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
  Refresh();
  return r;
}

bool TLineView::SetForegroundColour(const wxColour& AColour) {
  const bool r =
      wxWindow::SetForegroundColour(AColour.IsOk() ? AColour : wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT));
  Refresh();
  return r;
}

void TLineView::MeasureFont() {
  wxClientDC dc(this);
  dc.SetFont(GetFont());
  wxCoord w = 0, h = 0, descent = 0, leading = 0;
  dc.GetTextExtent("Ag\xC3\x89", &w, &h, &descent, &leading);
  FRowHeight = std::max(h + leading, 1);
  FMargin = std::max(dc.GetCharWidth() / 2, 2);
}

wxString TLineView::RowText(size_t ARow) const { return StrToWx(FText.Row(ARow)); }

void TLineView::MeasureVisibleRows() {
  wxClientDC dc(this);
  dc.SetFont(GetFont());
  const size_t last = std::min(FText.RowCount(), FTopRow + static_cast<size_t>(VisibleRows()) + 1);
  for (size_t r = FTopRow; r < last; ++r) {
    if (FText.Row(r).empty()) continue;
    FWidestRow = std::max(FWidestRow, dc.GetTextExtent(RowText(r)).x);
  }
}

void TLineView::ArrangeScrollBars() {
  const wxSize cs = GetClientSize();
  const int vw = std::max(FVBar->GetBestSize().x, 1);
  const int hh = std::max(FHBar->GetBestSize().y, 1);
  const bool hShown = FHBar->IsShown();
  const int height = std::max(cs.y - (hShown ? hh : 0), 1);
  FVBar->SetSize(FRightToLeft ? 0 : std::max(cs.x - vw, 0), 0, vw, height);
  if (hShown) FHBar->SetSize(FRightToLeft ? vw : 0, std::max(cs.y - hh, 0), std::max(cs.x - vw, 1), hh);
}

void TLineView::UpdateScrollBars() {
  const int visible = VisibleRows();
  const int rows = ClampInt(FText.RowCount());
  FVBar->SetScrollbar(ClampInt(FTopRow), std::min(visible, rows), std::max(rows, 1), std::max(visible - 1, 1));
  const int area = TextAreaWidth();
  const int full = FWidestRow + 2 * FMargin;
  const bool needH = full > area;
  if (needH != FHBar->IsShown()) {
    FHBar->Show(needH);
    ArrangeScrollBars();
  }
  if (!needH && FLeft != 0) {
    FLeft = 0;
    Refresh();
  }
  if (needH) FHBar->SetScrollbar(FLeft, area, full, std::max(area - FRowHeight, 1));
}

int TLineView::XOfOffset(wxDC& ADC, size_t ARow, size_t AOffset) {
  const std::string_view row = FText.Row(ARow);
  const size_t start = FText.RowStart(ARow);
  const size_t inRow = AOffset > start ? std::min(AOffset - start, row.size()) : 0;
  const wxString text = StrToWx(row);
  const int width = row.empty() ? 0 : ADC.GetTextExtent(text).x;
  const int prefix = inRow == 0 ? 0 : ADC.GetTextExtent(text.Left(CharsBefore(row, inRow))).x;
  const int left = RowLeft(width);
  return FRightToLeft ? left + width - prefix : left + prefix;
}

size_t TLineView::OffsetAtX(wxDC& ADC, size_t ARow, int AX) {
  const std::string_view row = FText.Row(ARow);
  const size_t start = FText.RowStart(ARow);
  if (row.empty()) return start;
  const wxString text = StrToWx(row);
  wxArrayInt widths;
  ADC.GetPartialTextExtents(text, widths);
  const int width = widths.empty() ? 0 : widths.back();
  const int left = RowLeft(width);
  const int rel = FRightToLeft ? left + width - AX : AX - left;
  // The boundary nearest to the point: past a character's middle counts as after it.
  size_t chars = 0;
  int prev = 0;
  for (size_t i = 0; i < widths.size(); ++i) {
    if (rel < (prev + widths[i]) / 2) break;
    prev = widths[i];
    chars = i + 1;
  }
  return start + BytesOfChars(row, chars);
}

size_t TLineView::OffsetAt(wxPoint APoint) {
  const long long rowIndex = static_cast<long long>(FTopRow) + (APoint.y < 0 ? -1 : APoint.y / std::max(FRowHeight, 1));
  if (rowIndex < 0) return 0;
  if (static_cast<size_t>(rowIndex) >= FText.RowCount()) return FText.Size();
  wxClientDC dc(this);
  dc.SetFont(GetFont());
  return OffsetAtX(dc, static_cast<size_t>(rowIndex), APoint.x);
}

wxPoint TLineView::PointOf(size_t AOffset) {
  const size_t row = FText.RowOf(AOffset);
  wxClientDC dc(this);
  dc.SetFont(GetFont());
  const long long y = (static_cast<long long>(row) - static_cast<long long>(FTopRow)) * FRowHeight;
  return wxPoint(XOfOffset(dc, row, AOffset), static_cast<int>(std::clamp<long long>(y, INT_MIN / 2, INT_MAX / 2)));
}

void TLineView::MoveCaret(size_t AOffset, bool AExtend) {
  FCaret = std::min(AOffset, FText.Size());
  if (!AExtend) FAnchor = FCaret;
  ScrollToCaret();
  Refresh();
}

void TLineView::KeyDown(wxKeyEvent& AEvent) {
  const int key = AEvent.GetKeyCode();
  const bool ctrl = AEvent.ControlDown();
  const bool shift = AEvent.ShiftDown();
  if (key == WXK_TAB && !ctrl) {
    // The view shows no tabs of its own: Tab moves on as in any control.
    Navigate(AEvent.ShiftDown() ? wxNavigationKeyEvent::IsBackward : wxNavigationKeyEvent::IsForward);
    return;
  }
  if (ctrl && (key == 'A' || key == 'a')) return SelectAll();
  if ((ctrl && (key == 'C' || key == 'c')) || (ctrl && (key == WXK_INSERT || key == WXK_NUMPAD_INSERT)))
    return CopySelection();
  const size_t from = std::min(FAnchor, FCaret), to = std::max(FAnchor, FCaret);
  const size_t row = FText.RowOf(FCaret);
  const size_t page = static_cast<size_t>(std::max(VisibleRows() - 1, 1));
  auto verticalTo = [&](size_t ATargetRow) {
    wxClientDC dc(this);
    dc.SetFont(GetFont());
    if (FWantedX < 0) FWantedX = XOfOffset(dc, row, FCaret);
    const int wanted = FWantedX;
    MoveCaret(OffsetAtX(dc, ATargetRow, wanted), shift);
    FWantedX = wanted;
  };
  bool forward = key == WXK_RIGHT || key == WXK_NUMPAD_RIGHT;
  bool backward = key == WXK_LEFT || key == WXK_NUMPAD_LEFT;
  if (FRightToLeft) std::swap(forward, backward);
  if (forward || backward) {
    FWantedX = -1;
    if (!shift && from != to) return MoveCaret(forward ? to : from, false);
    return MoveCaret(forward ? FText.NextChar(FCaret) : FText.PrevChar(FCaret), shift);
  }
  switch (key) {
    case WXK_UP: case WXK_NUMPAD_UP:
      if (ctrl) return SetTopRow(FTopRow > 0 ? FTopRow - 1 : 0);
      return row > 0 ? verticalTo(row - 1) : MoveCaret(0, shift);
    case WXK_DOWN: case WXK_NUMPAD_DOWN:
      if (ctrl) return SetTopRow(FTopRow + 1);
      return row + 1 < FText.RowCount() ? verticalTo(row + 1) : MoveCaret(FText.Size(), shift);
    case WXK_PAGEUP: case WXK_NUMPAD_PAGEUP:
      SetTopRow(FTopRow > page ? FTopRow - page : 0);
      return verticalTo(row > page ? row - page : 0);
    case WXK_PAGEDOWN: case WXK_NUMPAD_PAGEDOWN:
      SetTopRow(FTopRow + page);
      return verticalTo(std::min(row + page, FText.RowCount() - 1));
    case WXK_HOME: case WXK_NUMPAD_HOME:
      FWantedX = -1;
      return MoveCaret(ctrl ? 0 : FText.RowStart(row), shift);
    case WXK_END: case WXK_NUMPAD_END:
      FWantedX = -1;
      return MoveCaret(ctrl ? FText.Size() : FText.RowEnd(row), shift);
    default:
      AEvent.Skip();
  }
}

void TLineView::Paint(wxDC& ADC) {
  if (FollowTopLevelDirection) {
    const wxWindow* top = wxGetTopLevelParent(this);
    const bool rtl = top && top->GetLayoutDirection() == wxLayout_RightToLeft;
    if (rtl != FRightToLeft) CallAfter([this, rtl] { SetRightToLeft(rtl); });
  }
  const wxSize cs = GetClientSize();
  const wxColour back = GetBackgroundColour();
  ADC.SetBrush(wxBrush(back));
  ADC.SetPen(*wxTRANSPARENT_PEN);
  ADC.DrawRectangle(0, 0, cs.x, cs.y);
  if (FVBar->IsShown() && FHBar->IsShown()) {
    // The corner between the two bars.
    ADC.SetBrush(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)));
    ADC.DrawRectangle(FRightToLeft ? 0 : TextAreaWidth(), TextAreaHeight(), FVBar->GetSize().x, FHBar->GetSize().y);
  }
  const int areaLeft = FRightToLeft && FVBar->IsShown() ? FVBar->GetSize().x : 0;
  wxDCClipper clip(ADC, wxRect(areaLeft, 0, TextAreaWidth(), TextAreaHeight()));
  ADC.SetFont(GetFont());
  ADC.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
  const wxColour fore = GetForegroundColour();
  const bool focused = HasFocus();
  const wxColour selBack = wxSystemSettings::GetColour(focused ? wxSYS_COLOUR_HIGHLIGHT : wxSYS_COLOUR_BTNSHADOW);
  const wxColour selFore = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHTTEXT);
  const size_t from = std::min(FAnchor, FCaret), to = std::max(FAnchor, FCaret);
  const size_t last = std::min(FText.RowCount(), FTopRow + static_cast<size_t>(VisibleRows()) + 1);
  bool wider = false;
  for (size_t r = FTopRow; r < last; ++r) {
    const int y = static_cast<int>(r - FTopRow) * FRowHeight;
    const std::string_view row = FText.Row(r);
    const size_t start = FText.RowStart(r), end = FText.RowEnd(r);
    const wxString text = StrToWx(row);
    const int width = row.empty() ? 0 : ADC.GetTextExtent(text).x;
    if (width > FWidestRow) {
      FWidestRow = width;
      wider = true;
    }
    const int x = RowLeft(width);
    ADC.SetTextForeground(fore);
    if (!row.empty()) ADC.DrawText(text, x, y);
    // The selected part of the row, drawn again in the selection colours; a
    // selected line break shows as a small block after the row.
    const size_t nextStart = FText.RowStart(r + 1);
    if (from < to && from <= end && to > start) {
      const size_t a = std::max(from, start), b = std::min(to, end);
      int x1 = XOfOffset(ADC, r, a), x2 = XOfOffset(ADC, r, b);
      if (to > end && nextStart > end) x2 += FRightToLeft ? -ADC.GetCharWidth() : ADC.GetCharWidth();
      if (x1 > x2) std::swap(x1, x2);
      const wxRect sel(x1, y, std::max(x2 - x1, 1), FRowHeight);
      ADC.SetBrush(wxBrush(selBack));
      ADC.DrawRectangle(sel);
      wxDCClipper selClip(ADC, sel);
      ADC.SetTextForeground(selFore);
      if (!row.empty()) ADC.DrawText(text, x, y);
    }
    if (focused && FCaret >= start && FCaret <= end && (FText.RowOf(FCaret) == r)) {
      const int cx = XOfOffset(ADC, r, FCaret);
      ADC.SetPen(wxPen(fore));
      ADC.DrawLine(cx, y, cx, y + FRowHeight);
      ADC.SetPen(*wxTRANSPARENT_PEN);
    }
  }
  if (wider) CallAfter([this] { UpdateScrollBars(); });
}
