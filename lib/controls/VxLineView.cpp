/*
 * Shows and edits a text of many rows in a wxWidgets window, with Pango laying out the rows and
 * Cairo drawing them. Painting, mouse hits and caret moves ask RowLayout for a row, which is cut
 * into pieces, and PieceLayout for the Pango layout of one piece. Both keep caches keyed by byte
 * offset in the text, so a new text version empties them. Typing, pasting and deleting go through
 * Edit, which records the step for Undo and Redo; all three end in Changed, which measures,
 * scrolls and repaints. Where the Pango functions are not found, the text can still be held and
 * edited, but only the background is painted.
 */
#include "VxLineView.h"

#include <algorithm>
#include <climits>

#include <wx/dcbuffer.h>
#include <wx/dcclient.h>
#include <wx/graphics.h>
#include <wx/settings.h>
#include <wx/toplevel.h>

#include "VxApplication.h"
#include "VxServices.h"

namespace {

// In UTF-8 the second and later bytes of a character have the top bits 10: 0xA9 & 0xC0 is 0x80,
// while 'A' (0x41) gives 0x40.
bool IsTrailByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }
bool IsBlankByte(char c) { return c == ' ' || c == '\t'; }
// Capped at half of INT_MAX, so that the sum of two such values still fits an int.
int ClampInt(size_t AValue) { return static_cast<int>(std::min<size_t>(AValue, INT_MAX / 2)); }

// ---- Pango, Cairo and GTK, looked up at run time (no development files) ----------

using P = void*;
// Pango writes into this through a pointer, so the fields must keep the order and the type of
// PangoRectangle.
struct TPangoRect {
  int X, Y, Width, Height;
};
// Pango counts positions in units of 1/1024 pixel: a cursor at 5120 stands at pixel 5.
constexpr int kPangoScale = 1024;
// The values of PangoDirection for the two directions. pango_find_base_dir can return others, such
// as neutral, which RowLayout takes as "no direction of its own".
constexpr int kPangoDirLtr = 0;
constexpr int kPangoDirRtl = 1;

// Each pointer must have the signature of the C function named beside it, as no header checks it;
// enums and gboolean are passed as int. Code that needs the whole set tests Ok first, while
// cleanup code tests just the pointer it calls.
struct TPango {
  P (*WidgetContext)(P) = nullptr;                           // gtk_widget_create_pango_context
  void (*SetBaseDir)(P, int) = nullptr;                      // pango_context_set_base_dir
  P (*FontFromString)(const char*) = nullptr;                // pango_font_description_from_string
  void (*FreeFont)(P) = nullptr;                             // pango_font_description_free
  void (*ContextSetFont)(P, P) = nullptr;                    // pango_context_set_font_description
  P (*LayoutNew)(P) = nullptr;                               // pango_layout_new
  void (*SetText)(P, const char*, int) = nullptr;            // pango_layout_set_text
  void (*SetAutoDir)(P, int) = nullptr;                      // pango_layout_set_auto_dir
  void (*PixelExtents)(P, TPangoRect*, TPangoRect*) = nullptr;  // pango_layout_get_pixel_extents
  int (*XyToIndex)(P, int, int, int*, int*) = nullptr;       // pango_layout_xy_to_index
  void (*CursorPos)(P, int, TPangoRect*, TPangoRect*) = nullptr;  // pango_layout_get_cursor_pos
  void (*MoveVisually)(P, int, int, int, int, int*, int*) = nullptr;  // pango_layout_move_cursor_visually
  P (*LineReadonly)(P, int) = nullptr;                       // pango_layout_get_line_readonly
  void (*XRanges)(P, int, int, int**, int*) = nullptr;       // pango_layout_line_get_x_ranges
  void (*ShowLayout)(P, P) = nullptr;                        // pango_cairo_show_layout
  int (*FindBaseDir)(const char*, int) = nullptr;            // pango_find_base_dir
  int (*Utf8Validate)(const char*, long, const char**) = nullptr;  // g_utf8_validate
  void (*Unref)(P) = nullptr;                                // g_object_unref
  void (*Free)(P) = nullptr;                                 // g_free
  void (*CairoSave)(P) = nullptr;
  void (*CairoRestore)(P) = nullptr;
  void (*CairoMoveTo)(P, double, double) = nullptr;
  void (*CairoSetRgb)(P, double, double, double) = nullptr;
  // Not counted in Ok: text is shown without it, so its caller tests it by itself.
  void (*ImSetCursorLocation)(P, const int*) = nullptr;      // gtk_im_context_set_cursor_location
  bool Ok = false;
};

// The functions are looked up once, at the first call; later calls return the same table.
const TPango& Pango() {
  static const TPango p = [] {
    TPango t;
    // AField is a reference to the member, so decay_t strips it to the plain pointer type, and the
    // address found gets exactly the signature declared in TPango.
    auto get = [](auto& AField, const char* AName) { AField = ToolkitFunction<std::decay_t<decltype(AField)>>(AName); };
    get(t.WidgetContext, "gtk_widget_create_pango_context");
    get(t.SetBaseDir, "pango_context_set_base_dir");
    get(t.FontFromString, "pango_font_description_from_string");
    get(t.FreeFont, "pango_font_description_free");
    get(t.ContextSetFont, "pango_context_set_font_description");
    get(t.LayoutNew, "pango_layout_new");
    get(t.SetText, "pango_layout_set_text");
    get(t.SetAutoDir, "pango_layout_set_auto_dir");
    get(t.PixelExtents, "pango_layout_get_pixel_extents");
    get(t.XyToIndex, "pango_layout_xy_to_index");
    get(t.CursorPos, "pango_layout_get_cursor_pos");
    get(t.MoveVisually, "pango_layout_move_cursor_visually");
    get(t.LineReadonly, "pango_layout_get_line_readonly");
    get(t.XRanges, "pango_layout_line_get_x_ranges");
    get(t.ShowLayout, "pango_cairo_show_layout");
    get(t.FindBaseDir, "pango_find_base_dir");
    get(t.Utf8Validate, "g_utf8_validate");
    get(t.Unref, "g_object_unref");
    get(t.Free, "g_free");
    get(t.CairoSave, "cairo_save");
    get(t.CairoRestore, "cairo_restore");
    get(t.CairoMoveTo, "cairo_move_to");
    get(t.CairoSetRgb, "cairo_set_source_rgb");
    get(t.ImSetCursorLocation, "gtk_im_context_set_cursor_location");
    t.Ok = t.WidgetContext && t.SetBaseDir && t.FontFromString && t.FreeFont && t.ContextSetFont && t.LayoutNew &&
           t.SetText && t.SetAutoDir && t.PixelExtents && t.XyToIndex && t.CursorPos && t.MoveVisually &&
           t.LineReadonly && t.XRanges && t.ShowLayout && t.FindBaseDir && t.Utf8Validate && t.Unref && t.Free &&
           t.CairoSave && t.CairoRestore && t.CairoMoveTo && t.CairoSetRgb;
    return t;
  }();
  return p;
}

// ---- pieces of long rows ------------------------------------------------------------

uint64_t Fnv(std::string_view ABytes, uint64_t ASeed) {
  // The seed goes into the start value, so the same bytes laid out under other conditions get
  // another key.
  uint64_t h = 1469598103934665603ull ^ ASeed;
  for (const char c : ABytes) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  return h;
}

// A table of random numbers for the rolling ("gear") hash that chooses where
// a long row is cut: the hash depends on the last 32 bytes only, so the cuts
// after an edit fall where they fell before, a few pieces on.
const uint32_t* Gear() {
  // One number for each byte value. The generator starts from a fixed value, so the table, and
  // with it the cuts, are the same in every run.
  static const auto table = [] {
    std::vector<uint32_t> t(256);
    uint64_t x = 0x9E3779B97F4A7C15ull;
    for (uint32_t& v : t) {
      x += 0x9E3779B97F4A7C15ull;
      uint64_t z = x;
      z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
      z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
      v = static_cast<uint32_t>(z ^ (z >> 31));
    }
    return t;
  }();
  return table.data();
}

// The cuts of a long row [0, size): after a blank whose rolling hash says so,
// no piece shorter than a quarter of APiece bytes or longer than twice
// APiece bytes; a run without a blank that long is cut at a character start.
std::vector<size_t> CutLongRow(std::string_view ARow, size_t APiece) {
  std::vector<size_t> ends;
  const uint32_t* gear = Gear();
  // With APiece = 1000 a cut comes after 250 bytes at the earliest and after 2000 at the latest;
  // only the row's last piece may be shorter.
  const size_t least = APiece / 4, most = APiece * 2;
  size_t start = 0, lastBlank = 0;
  // Never set back at a cut: the hash must depend on the bytes alone and not on where the piece
  // began, or an edit would move all the cuts after it.
  uint32_t h = 0;
  for (size_t i = 0; i < ARow.size(); ++i) {
    // Each step shifts the older bytes up by one bit, so a byte has left the 32 bits after 32 more
    // steps.
    h = (h << 1) + gear[static_cast<unsigned char>(ARow[i])];
    const size_t length = i + 1 - start;
    if (IsBlankByte(ARow[i]) && length >= least) {
      // Kept even when the hash does not cut here, as the fallback for a piece that grows to the
      // limit. It stays at or below start until a new piece has a blank far enough in.
      lastBlank = i + 1;
      // The low 7 bits are zero for about one blank in 128, and they depend on the last 7 bytes
      // only.
      if ((h & 0x7F) == 0) {
        ends.push_back(i + 1);
        start = i + 1;
        continue;
      }
    }
    if (length >= most) {
      // At the limit the last blank is preferred. The bytes between it and i then already belong
      // to the next piece, which is why start becomes cut and not i + 1.
      size_t cut = lastBlank > start ? lastBlank : i + 1;
      while (cut > start + 1 && cut < ARow.size() && IsTrailByte(ARow[cut])) --cut;
      // The step back to a character start stops at start + 1, so a run of stray trail bytes still
      // gives a piece of at least one byte and the loop moves on.
      ends.push_back(cut);
      start = cut;
    }
  }
  // What is left forms the last piece. An empty row gets one end, 0, so the result is never empty
  // and its last entry is the row's size.
  if (start < ARow.size() || ends.empty()) ends.push_back(ARow.size());
  return ends;
}

// The cells of a table row: the runs of text between runs of two or more
// blanks (a single blank belongs to its cell).
std::vector<std::pair<size_t, size_t>> TableCells(std::string_view ARow) {
  // For "ab c  d " the cells are [0, 4) and [6, 7): the single blank at 2 stays inside its cell,
  // the pair at 4 ends it, and so does the lone blank at the row's end. A tab does not separate
  // cells.
  std::vector<std::pair<size_t, size_t>> cells;
  const size_t n = ARow.size();
  auto ends = [&](size_t i) { return ARow[i] == ' ' && (i + 1 == n || ARow[i + 1] == ' '); };
  for (size_t i = 0; i < n;) {
    while (i < n && ARow[i] == ' ') ++i;
    // Blanks at the end of the row give no cell; the caller has to account for them.
    if (i >= n) break;
    const size_t from = i;
    while (i < n && !ends(i)) ++i;
    cells.emplace_back(from, i);
  }
  return cells;
}

// Each mark is three bytes long in UTF-8, and TLayout's conversions count on that 3.
const char* const kIsolateStart = "\xE2\x81\xA8";  // U+2068 FIRST STRONG ISOLATE
const char* const kIsolateEnd = "\xE2\x81\xA9";    // U+2069 POP DIRECTIONAL ISOLATE

}  // namespace

// A piece laid out by Pango. The string it was given is the piece's bytes,
// with invalid UTF-8 shown as "?" and, in a table row, each cell put between
// the marks that isolate its direction; Marks maps the two.
struct TLineView::TLayout {
  // An owned reference without a destructor behind it: whoever removes the entry from FLayoutAge
  // must unref it first.
  P Layout = nullptr;
  // Where the piece begins in the text; also its key in FLayouts.
  size_t From = 0;
  // Length of the piece in the text, without the marks.
  size_t Bytes = 0;
  std::vector<std::pair<uint32_t, bool>> Marks;  // (offset in the piece, isolate start)
  int Width = 0, Height = 0;

  // From an offset in the text to an index in Pango's string. For the piece "  ab" the marks are
  // (2, start) and (4, end): offset 2 gives 5, just behind the start mark, and offset 4 gives 7,
  // just before the end mark, so both stay inside the isolated cell.
  int ToIndex(size_t AOffset) const {
    // An offset before the piece counts as its start.
    size_t rel = AOffset > From ? AOffset - From : 0;
    size_t add = 0;
    for (const auto& [at, start] : Marks)
      if (at < rel || (start && at == rel)) add += 3;
    return static_cast<int>(rel + add);
  }
  // The way back: in "  ab" the indexes 2 to 4 lie in the start mark and give offset 2, index 5
  // gives 2 as well, and 10, past the end mark, gives 4. It needs Marks in ascending order.
  size_t ToOffset(int AIndex) const {
    size_t index = static_cast<size_t>(std::max(AIndex, 0));
    size_t seen = 0;
    for (const auto& [at, start] : Marks) {
      (void)start;
      // The mark's place in Pango's string: each mark before it has moved it on by three bytes.
      const size_t shown = at + 3 * seen;
      if (index < shown) break;
      if (index < shown + 3) return From + at;
      ++seen;
    }
    return From + std::min(index - 3 * seen, Bytes);
  }
};

TLineView::TLineView(TComponent* AOwner, wxWindow* AParent)
    : TWinControl<wxWindow>(AOwner, AParent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                            wxWANTS_CHARS | wxBORDER_THEME) {
  // The view places its rows itself; the toolkit must not mirror the DC or
  // the mouse coordinates as well.
  SetLayoutDirection(wxLayout_LeftToRight);
  // Needed for wxAutoBufferedPaintDC, and it leaves the background to Paint, which fills the whole
  // client area.
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  wxWindow::SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
  wxWindow::SetForegroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT));
  FVBar = new wxScrollBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSB_VERTICAL);
  FHBar = new wxScrollBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSB_HORIZONTAL);
  // UpdateScrollBars shows it once a row is wider than the text area.
  FHBar->Hide();
  for (wxScrollBar* bar : {FVBar, FHBar}) {
    // A click on a bar leaves the keyboard focus where it is, so typing goes on in the view.
    bar->SetCanFocus(false);
    const bool vertical = bar == FVBar;
    // The handlers below keep copies of this lambda, as it is gone when the loop ends.
    auto scrolled = [this, vertical](int APos) {
      if (vertical)
        SetTopRow(static_cast<size_t>(std::max(APos, 0)));
      else  // the bar is not mirrored: in a right-to-left view its right end shows the rows' start
        SetLeft(FRightToLeft ? HorizontalMax() - APos : APos);
    };
    // At the end of a scroll the position is read from the bar itself; the other events carry it.
    // Both may report the same place, which SetTopRow and SetLeft then ignore.
    bar->Bind(wxEVT_SCROLL_CHANGED, [scrolled, bar](wxScrollEvent&) { scrolled(bar->GetThumbPosition()); });
    for (const auto& type : {wxEVT_SCROLL_THUMBTRACK, wxEVT_SCROLL_LINEUP, wxEVT_SCROLL_LINEDOWN,
                             wxEVT_SCROLL_PAGEUP, wxEVT_SCROLL_PAGEDOWN, wxEVT_SCROLL_TOP, wxEVT_SCROLL_BOTTOM})
      bar->Bind(type, [scrolled](wxScrollEvent& e) { scrolled(e.GetPosition()); });
  }
  // In this order: MeasureFont lays out its samples in the context that MakeContexts makes.
  MakeContexts();
  MeasureFont();

  Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    Paint(dc);
  });
  Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
    // Placed first for the new size; UpdateScrollBars may then show or hide a bar and place them
    // again.
    ArrangeScrollBars();
    UpdateScrollBars();
    Refresh();
    e.Skip();
  });
  Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& e) {
    Refresh();
    e.Skip();
  });
  Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& e) {
    FUndo.Break();
    Refresh();
    e.Skip();
  });
  Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& e) { GuardedCall([&] { KeyDown(e); }); });
  // Typed characters, and the text an input method commits (the toolkit
  // hands it over as characters).
  Bind(wxEVT_CHAR, [this](wxKeyEvent& e) { GuardedCall([&] { CharTyped(e); }); });
  Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& e) {
    SetFocus();
    // With Shift the anchor stays, so the click extends the selection.
    MoveCaret(OffsetAt(e.GetPosition()), e.ShiftDown());
    FSelecting = true;
    // With the mouse captured, motion and the release reach the view even outside its window,
    // which dragging past an edge relies on.
    if (!HasCapture()) CaptureMouse();
    e.Skip();
  });
  Bind(wxEVT_LEFT_DCLICK, [this](wxMouseEvent& e) {
    // A double click selects the word (the run of non-blank characters) under the mouse.
    const size_t at = OffsetAt(e.GetPosition());
    const size_t row = FText.RowOf(at);
    const size_t rowStart = FText.RowStart(row), rowEnd = FText.RowEnd(row);
    // Both ends stay within the row. In "ab cd" a hit at 2, right behind the first word, selects
    // [0, 2); between two blanks the selection is empty. FSelecting is not set, so moving the
    // mouse now does not change the word selected.
    size_t from = at, to = at;
    while (from > rowStart && !IsBlankByte(FText.At(from - 1))) --from;
    while (to < rowEnd && !IsBlankByte(FText.At(to))) ++to;
    SetSelection(FText.CharStart(from), FText.CharStart(to));
    e.Skip();
  });
  Bind(wxEVT_MOTION, [this](wxMouseEvent& e) {
    if (!FSelecting || !e.LeftIsDown()) return;
    const wxPoint p = e.GetPosition();
    // Dragging past the top or bottom scrolls the view a row at a time.
    if (p.y < 0 && FTopRow > 0) SetTopRow(FTopRow - 1);
    // No test for the last page is needed, as SetTopRow clamps; upwards the test keeps the
    // unsigned FTopRow from wrapping.
    if (p.y >= TextAreaHeight()) SetTopRow(FTopRow + 1);
    // Asked after the scroll, so the offset belongs to the row now under the mouse.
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
  // The capture is already gone here, so it must not be released again.
  Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) { FSelecting = false; });
  Bind(wxEVT_MOUSEWHEEL, [this](wxMouseEvent& e) {
    const int rotation = e.GetWheelRotation();
    // Keeps the division below from dividing by zero.
    const int delta = std::max(e.GetWheelDelta(), 1);
    if (e.GetWheelAxis() == wxMOUSE_WHEEL_HORIZONTAL) {
      // Measured in pixels: three row heights for each event, whatever its rotation.
      SetLeft(FLeft + (rotation > 0 ? 1 : -1) * 3 * FRowHeight);
      return;
    }
    // A host that returns true has used the wheel itself, and the view does not scroll.
    if (OnWheel && OnWheel(ShiftStateOf(e), rotation)) return;
    // With a delta of 120, a rotation of 240 is two steps, that is six rows; one of 30 would
    // divide to 0 and counts as a single step.
    const int steps = rotation / delta != 0 ? rotation / delta : (rotation > 0 ? 1 : -1);
    // Signed, because FTopRow is not: from row 1 one step up gives -2, which becomes 0 below
    // instead of a huge row number.
    const long long target = static_cast<long long>(FTopRow) - 3LL * steps;
    SetTopRow(static_cast<size_t>(std::max<long long>(target, 0)));
  });
}

TLineView::~TLineView() {
  // The layouts and the two contexts are bare GObject references, so they have to be dropped by
  // hand.
  ForgetLayouts();
  const TPango& pg = Pango();
  if (FContextLtr && pg.Unref) pg.Unref(FContextLtr);
  if (FContextRtl && pg.Unref) pg.Unref(FContextRtl);
}

// ---- layout ---------------------------------------------------------------------------

void TLineView::MakeContexts() {
  const TPango& pg = Pango();
  if (FContextLtr && pg.Unref) pg.Unref(FContextLtr);
  if (FContextRtl && pg.Unref) pg.Unref(FContextRtl);
  // Set to null at once: the early return below would otherwise leave pointers to freed contexts
  // for the next call and the destructor.
  FContextLtr = FContextRtl = nullptr;
  if (!pg.Ok || !GetHandle()) return;
  P desc = pg.FontFromString(WxToStr(GetFont().GetNativeFontInfoDesc()).c_str());
  // One context for each direction, because a layout takes its base direction from its context and
  // rows of both kinds stand in one view.
  FContextLtr = pg.WidgetContext(GetHandle());
  FContextRtl = pg.WidgetContext(GetHandle());
  if (FContextLtr) pg.SetBaseDir(FContextLtr, kPangoDirLtr);
  if (FContextRtl) pg.SetBaseDir(FContextRtl, kPangoDirRtl);
  for (P c : {FContextLtr, FContextRtl})
    if (c && desc) pg.ContextSetFont(c, desc);
  // Pango has copied the description into the contexts, so ours can go.
  if (desc) pg.FreeFont(desc);
}

// FLayouts holds iterators into FLayoutAge, so the two are emptied together, after the references
// are dropped. FPieceWidths stays: its keys come from the content of the pieces, so after an edit
// the unchanged ones need no new measuring. A change of font must clear it separately.
void TLineView::ForgetLayouts() {
  const TPango& pg = Pango();
  for (TLayout& l : FLayoutAge)
    if (l.Layout && pg.Unref) pg.Unref(l.Layout);
  FLayoutAge.clear();
  FLayouts.clear();
  FRows.clear();
  // Marks the caches as fitting the present text, so RowLayout does not empty them again.
  FLayoutVersion = FText.Version();
}

// The reference returned points into FRows. It must not be kept over a change of the text, a call
// of ForgetLayouts, or the layout of further rows, which may empty the cache.
const TLineView::TRow& TLineView::RowLayout(size_t ARow) {
  if (FLayoutVersion != FText.Version()) ForgetLayouts();
  // The key is the row's byte offset and not its number.
  const size_t start = FText.RowStart(ARow);
  auto found = FRows.find(start);
  if (found != FRows.end()) return found->second;
  // Rows of rows already drawn: the cache holds what a few screens show.
  if (FRows.size() > 4096) FRows.clear();
  TRow row;
  row.Start = start;
  row.End = std::max(start, FText.RowEnd(ARow));
  const std::string bytes = FText.Substr(row.Start, row.End);
  const TPango& pg = Pango();
  // -1 means that the row has no strong direction, as with digits alone; it then reads as the view
  // does. Table rows are not asked, so their columns all run the same way.
  int dir = -1;
  if (!FTableRows && pg.FindBaseDir && !bytes.empty()) {
    const int strong = pg.FindBaseDir(bytes.data(), static_cast<int>(std::min<size_t>(bytes.size(), INT_MAX)));
    if (strong == kPangoDirLtr || strong == kPangoDirRtl) dir = strong;
  }
  row.Rtl = dir < 0 ? FRightToLeft : dir == kPangoDirRtl;
  // In a left-to-right view a Hebrew row stands at the right edge, unless FLinesAtReadingSide is
  // set or the rows form a table; in a right-to-left view all rows stand at the right.
  row.AlignRight = FRightToLeft || (!FLinesAtReadingSide && !FTableRows && row.Rtl);
  // Direction and table mode can change the width of the same bytes, so they are part of the key
  // under which a width is remembered.
  const uint64_t seed = (row.Rtl ? 1u : 0u) | (FTableRows ? 2u : 0u);
  // A table row over LongRowBytes does not get cells: it is cut like any other long row.
  if (FTableRows && bytes.size() <= LongRowBytes) {
    // Each cell with the blanks before it is a piece of its own; the blanks
    // after the last cell are one more.
    row.Cells = true;
    size_t from = 0;
    // The pieces cover the row without gaps: "ab  cd " has the cells [0, 2) and [4, 6) and gives
    // the pieces [0, 2), [2, 6) and [6, 7).
    for (const auto& cell : TableCells(bytes)) {
      row.Pieces.push_back(TPiece{row.Start + from, row.Start + cell.second, 0, 0, 0});
      from = cell.second;
    }
    // An empty row gets one empty piece, so Pieces always has an entry.
    if (from < bytes.size() || row.Pieces.empty()) row.Pieces.push_back(TPiece{row.Start + from, row.End, 0, 0, 0});
  } else if (bytes.size() <= LongRowBytes) {
    row.Pieces.push_back(TPiece{row.Start, row.End, 0, 0, 0});
  } else {
    size_t from = 0;
    for (const size_t end : CutLongRow(bytes, PieceBytes)) {
      const std::string_view piece = std::string_view(bytes).substr(from, end - from);
      // The key is made from the piece's content and not its place, so a piece that an edit has
      // only moved keeps its known width.
      row.Pieces.push_back(TPiece{row.Start + from, row.Start + end, 0, 0, Fnv(piece, seed)});
      from = end;
    }
  }
  // Stored before it is measured; the loop fills in the places and widths of the stored row.
  // Nothing in it touches FRows, so the reference holds.
  auto& stored = FRows.emplace(start, std::move(row)).first->second;
  int x = 0, width = 0;
  // Characters in the pieces before this one, blanks included: the column count of the padded row.
  size_t chars = 0;
  for (size_t i = 0; i < stored.Pieces.size(); ++i) {
    TPiece& piece = stored.Pieces[i];
    if (stored.Cells) {
      // A cell stands at its column, counted in characters of the padded row
      // as the table was made: a cell in another script (whose letters are
      // wider or narrower than the font's) moves none of the next columns;
      // never onto the cell before, though (a proportional font). The blanks
      // before the cell stand before that place.
      size_t lead = 0;
      while (piece.From + lead < piece.To && bytes[piece.From + lead - stored.Start] == ' ') ++lead;
      const int blanks = ClampInt(lead) * FBlankWidth;
      const int column = ClampInt(chars + lead) * FCharWidth;
      // With characters and blanks 10 wide, "ab   cd" puts its second cell at column 5, x = 50. If
      // the first cell is 60 wide, the least place is 70, and the cell moves there. X is then 30
      // less, 20 or 40, as the piece starts with its three blanks.
      const int least = i == 0 ? 0 : x + (lead > 0 ? FBlankWidth : 0);
      piece.X = std::max(column, least) - blanks;
      for (size_t k = piece.From; k < piece.To; ++k)
        if (!IsTrailByte(bytes[k - stored.Start])) ++chars;
    } else {
      piece.X = x;
    }
    // These pieces are laid out at once for their widths. The pieces of a long row ask the
    // remembered widths first, so that after an edit only the changed ones need a layout.
    if (stored.Pieces.size() == 1 || stored.Cells) {
      const TLayout* l = PieceLayout(stored, i);
      piece.Width = l ? l->Width : 0;
    } else {
      auto known = FPieceWidths.find(piece.Key);
      if (known != FPieceWidths.end()) {
        piece.Width = known->second;
      } else {
        const TLayout* l = PieceLayout(stored, i);
        piece.Width = l ? l->Width : 0;
        // A plain limit on memory: the widths are measured again when needed.
        if (FPieceWidths.size() > 1000000) FPieceWidths.clear();
        FPieceWidths[piece.Key] = piece.Width;
      }
    }
    x = piece.X + piece.Width;
    width = std::max(width, x);
  }
  // The furthest end of a piece, counted from the side where the row starts reading.
  stored.Width = width;
  return stored;
}

// Returns the layout of one piece, made on first use, or null without Pango or a context.
// FLayoutAge owns the layouts, the latest used in front, and FLayouts finds them by offset. Use
// the pointer at once: laying out many other pieces or a change of the text frees it.
TLineView::TLayout* TLineView::PieceLayout(const TRow& ARow, size_t APiece) {
  const TPango& pg = Pango();
  if (!pg.Ok || APiece >= ARow.Pieces.size()) return nullptr;
  const TPiece& piece = ARow.Pieces[APiece];
  auto found = FLayouts.find(piece.From);
  if (found != FLayouts.end()) {
    // splice moves the entry to the front without copying it, so the iterators in FLayouts and
    // pointers to the layout stay good.
    FLayoutAge.splice(FLayoutAge.begin(), FLayoutAge, found->second);
    return &*found->second;
  }
  P context = ARow.Rtl ? FContextRtl : FContextLtr;
  if (!context) return nullptr;
  FLayoutAge.emplace_front();
  TLayout* l = &FLayoutAge.front();
  l->From = piece.From;
  std::string bytes = FText.Substr(piece.From, piece.To);
  l->Bytes = bytes.size();
  // Bytes that are no UTF-8 are shown as "?" (Pango takes none), one for one.
  for (size_t at = 0; at < bytes.size();) {
    const char* end = nullptr;
    if (pg.Utf8Validate(bytes.data() + at, static_cast<long>(bytes.size() - at), &end)) break;
    // The check stops at the first bad byte and begins again behind it: "a", 0xFF, "b" becomes
    // "a?b". The length must stay the same, or the offsets in the text and the indexes in the
    // layout would drift apart.
    const size_t bad = static_cast<size_t>(end - bytes.data());
    bytes[bad] = '?';
    at = bad + 1;
  }
  for (char& c : bytes)
    if (c == '\0') c = '?';
  std::string shown;
  if (ARow.Cells) {
    // The piece reads in the view's direction, its cell in its own: the
    // cell stands between marks that isolate its direction (only in what
    // Pango is given), so that numbers after a Hebrew or Arabic word do not
    // join its run and the blanks stay on the cell's reading side.
    size_t a = 0;
    while (a < bytes.size() && bytes[a] == ' ') ++a;
    // A piece of blanks alone, as at the end of a row, has no cell to isolate.
    if (a < bytes.size()) {
      shown = bytes.substr(0, a) + kIsolateStart + bytes.substr(a) + kIsolateEnd;
      // Added in ascending order, as ToOffset needs them.
      l->Marks.emplace_back(static_cast<uint32_t>(a), true);
      l->Marks.emplace_back(static_cast<uint32_t>(bytes.size()), false);
    } else {
      shown = std::move(bytes);
    }
  } else {
    shown = std::move(bytes);
  }
  l->Layout = pg.LayoutNew(context);
  // Otherwise Pango would choose a direction from each piece's own text, and a piece of a
  // right-to-left row that holds only Latin words would ignore the row's direction.
  pg.SetAutoDir(l->Layout, 0);
  pg.SetText(l->Layout, shown.data(), static_cast<int>(std::min<size_t>(shown.size(), INT_MAX)));
  TPangoRect ink{}, logical{};
  pg.PixelExtents(l->Layout, &ink, &logical);
  l->Width = std::max(logical.Width, 0);
  l->Height = logical.Height;
  FLongestLayout = std::max(FLongestLayout, l->Bytes);
  FLayouts[piece.From] = FLayoutAge.begin();
  // The new layout is in front, so it is never the one dropped. The entry in FLayouts goes first,
  // while the old offset can still be read.
  while (FLayoutAge.size() > 512) {
    TLayout& old = FLayoutAge.back();
    FLayouts.erase(old.From);
    if (old.Layout) pg.Unref(old.Layout);
    FLayoutAge.pop_back();
  }
  return l;
}

// In a right-to-left view the vertical bar stands at the left, and the text begins after it.
int TLineView::TextAreaLeft() const { return FRightToLeft && FVBar->IsShown() ? FVBar->GetSize().x : 0; }

int TLineView::TextAreaWidth() const {
  const int bar = FVBar->IsShown() ? FVBar->GetSize().x : 0;
  // At least 1, so that a window not yet sized or too small gives no zero or negative width.
  return std::max(GetClientSize().x - bar, 1);
}

int TLineView::TextAreaHeight() const {
  const int bar = FHBar->IsShown() ? FHBar->GetSize().y : 0;
  return std::max(GetClientSize().y - bar, 1);
}

// Rows that fit as a whole, at least 1: a height of 105 with rows of 20 gives 5. Painting and
// measuring take one row more for the part still seen below.
int TLineView::VisibleRows() const { return std::max(TextAreaHeight() / std::max(FRowHeight, 1), 1); }

int TLineView::RowLeft(const TRow& ARow) const {
  // The rows lie on one sheet as wide as the widest row seen (at least the
  // text area): a row stands at the sheet's left or right edge, and the
  // sheet scrolls. A view that reads right to left starts at the sheet's
  // right edge.
  const int sheet = std::max(TextAreaWidth() - 2 * FMargin, FWidestRow);
  // With an area of 400 from x = 0, a margin of 4 and a widest row of 1000, the sheet starts at 4
  // from left to right, and an FLeft of 100 moves it to -96. From right to left it starts at -604,
  // so that its right edge is at 396, and the same FLeft moves that edge to 496.
  const int sheetLeft = FRightToLeft ? TextAreaLeft() + TextAreaWidth() - FMargin + FLeft - sheet
                                     : TextAreaLeft() + FMargin - FLeft;
  return ARow.AlignRight ? sheetLeft + sheet - ARow.Width : sheetLeft;
}

int TLineView::PieceLeft(const TRow& ARow, const TPiece& APiece) const {
  const int left = RowLeft(ARow);
  // X counts from the side where the row starts reading. In a right-to-left row of width 300, a
  // first piece of width 100 therefore stands 200 from the row's left edge.
  return ARow.Rtl ? left + ARow.Width - APiece.X - APiece.Width : left + APiece.X;
}

namespace {
// An offset between two pieces belongs to the later one, and the row's end to the last: with [0,
// 10) and [10, 20) both 10 and 20 give piece 1.
size_t PieceOf(const TLineView::TRow& ARow, size_t AOffset) {
  for (size_t i = 0; i < ARow.Pieces.size(); ++i)
    if (AOffset < ARow.Pieces[i].To) return i;
  return ARow.Pieces.empty() ? 0 : ARow.Pieces.size() - 1;
}
}  // namespace

int TLineView::XOfOffset(size_t ARow, size_t AOffset) {
  const TRow& row = RowLayout(ARow);
  // An offset within the line break is shown at the row's end.
  const size_t at = std::clamp(AOffset, row.Start, row.End);
  const size_t i = PieceOf(row, at);
  TLayout* l = PieceLayout(row, i);
  if (!l) return RowLeft(row);
  const TPango& pg = Pango();
  TPangoRect strong{}, weak{};
  pg.CursorPos(l->Layout, l->ToIndex(at), &strong, &weak);
  // The strong position, where text of the base direction would go in; the weak one is not used.
  return PieceLeft(row, row.Pieces[i]) + strong.X / kPangoScale;
}

size_t TLineView::OffsetAtX(size_t ARow, int AX) {
  const TRow& row = RowLayout(ARow);
  if (row.Pieces.empty() || row.Start == row.End) return row.Start;
  // The piece under the point (the first or the last one beside the row).
  size_t i = 0;
  int best = INT_MAX;
  for (size_t k = 0; k < row.Pieces.size(); ++k) {
    const int left = PieceLeft(row, row.Pieces[k]);
    // 0 inside the piece, else the pixels to its nearest one: a piece at 10 of width 20 covers 10
    // to 29, so 9 and 30 are both 1 away.
    const int distance = AX < left ? left - AX : AX >= left + row.Pieces[k].Width ? AX - left - row.Pieces[k].Width + 1 : 0;
    if (distance < best) {
      best = distance;
      i = k;
    }
    if (distance == 0) break;
  }
  TLayout* l = PieceLayout(row, i);
  if (!l) return row.Start;
  const TPango& pg = Pango();
  int index = 0, trailing = 0;
  // A point beside the layout gives its nearest end. trailing is 0 on the leading half of a
  // character; else it is the number of characters to step over, more than one where several form
  // one sign.
  pg.XyToIndex(l->Layout, (AX - PieceLeft(row, row.Pieces[i])) * kPangoScale, 0, &index, &trailing);
  size_t offset = std::min(l->ToOffset(index), row.End);
  // Stepped in the text and not in Pango's string, which may hold marks that the text has not.
  for (int t = 0; t < trailing && offset < row.End; ++t) offset = FText.NextChar(offset);
  return std::min(offset, row.End);
}

size_t TLineView::OffsetAt(wxPoint APoint) {
  // Division rounds towards zero, so -5 / 20 would hit the top row; a point above the area is
  // therefore set to the row before it.
  const long long rowIndex = static_cast<long long>(FTopRow) + (APoint.y < 0 ? -1 : APoint.y / std::max(FRowHeight, 1));
  if (rowIndex < 0) return 0;
  if (static_cast<size_t>(rowIndex) >= FText.RowCount()) return FText.Size();
  return OffsetAtX(static_cast<size_t>(rowIndex), APoint.x);
}

wxPoint TLineView::PointOf(size_t AOffset) {
  const size_t row = FText.RowOf(AOffset);
  // Negative for an offset above the view; signed arithmetic keeps the difference of the two
  // unsigned rows from wrapping.
  const long long y = (static_cast<long long>(row) - static_cast<long long>(FTopRow)) * FRowHeight;
  return wxPoint(XOfOffset(row, AOffset), static_cast<int>(std::clamp<long long>(y, INT_MIN / 2, INT_MAX / 2)));
}

bool TLineView::SpanOf(size_t AFrom, size_t ATo, int& ALeft, int& ARight) {
  const size_t r = FText.RowOf(AFrom);
  // Just the row of AFrom counts: a range that goes on into later rows is cut at this row's end.
  const TRow& row = RowLayout(r);
  AFrom = std::clamp(AFrom, row.Start, row.End);
  ATo = std::clamp(ATo, AFrom, row.End);
  if (AFrom == ATo) return false;
  const TPango& pg = Pango();
  // Start values the wrong way round, so that the first range replaces both. If no piece gives a
  // range they stay so, and the result is false.
  ALeft = INT_MAX;
  ARight = INT_MIN;
  for (size_t i = 0; i < row.Pieces.size(); ++i) {
    const TPiece& piece = row.Pieces[i];
    if (piece.To <= AFrom || piece.From >= ATo) continue;
    TLayout* l = PieceLayout(row, i);
    if (!l) continue;
    int* ranges = nullptr;
    int n = 0;
    // Pango returns n pairs of left and right edges, several where directions mix. The span runs
    // from the leftmost to the rightmost edge, with the gaps between them included.
    pg.XRanges(pg.LineReadonly(l->Layout, 0), l->ToIndex(std::max(AFrom, piece.From)),
               l->ToIndex(std::min(ATo, piece.To)), &ranges, &n);
    const int left = PieceLeft(row, piece);
    for (int k = 0; k < n; ++k) {
      ALeft = std::min(ALeft, left + ranges[2 * k] / kPangoScale);
      ARight = std::max(ARight, left + ranges[2 * k + 1] / kPangoScale);
    }
    // The array belongs to the caller and is released with g_free.
    pg.Free(ranges);
  }
  return ALeft <= ARight;
}

void TLineView::MeasureFont() {
  const TPango& pg = Pango();
  // Values to go on with when Pango cannot measure.
  FRowHeight = 16;
  FMargin = 4;
  if (!pg.Ok || !FContextLtr) return;
  // The height of a line that holds letters of the scripts the program shows
  // (their fonts may be taller than the chosen one).
  P l = pg.LayoutNew(FContextLtr);
  const std::string sample = "Ag\xC3\x89\xD7\xA9\xD8\xB9\xE6\x97\xA5";
  pg.SetText(l, sample.data(), static_cast<int>(sample.size()));
  TPangoRect ink{}, logical{};
  pg.PixelExtents(l, &ink, &logical);
  FRowHeight = std::max(logical.Height, 1);
  pg.SetText(l, "0", 1);
  pg.PixelExtents(l, &ink, &logical);
  FCharWidth = std::max(logical.Width, 1);
  pg.SetText(l, " ", 1);
  pg.PixelExtents(l, &ink, &logical);
  FBlankWidth = std::max(logical.Width, 1);
  // Measured a second time because the blank has overwritten the extents. The margin is half a
  // digit: 4 for a digit 9 wide, and never under 2.
  pg.SetText(l, "0", 1);
  pg.PixelExtents(l, &ink, &logical);
  FMargin = std::max(logical.Width / 2, 2);
  pg.Unref(l);
}

void TLineView::MeasureVisibleRows() {
  const size_t last = std::min(FText.RowCount(), FTopRow + static_cast<size_t>(VisibleRows()) + 1);
  // Grows only, as scrolling brings wider rows into view; a new text, an edit or another font sets
  // it back to 0.
  for (size_t r = FTopRow; r < last; ++r) FWidestRow = std::max(FWidestRow, RowLayout(r).Width);
}

// ---- text and selection ----------------------------------------------------------------

void TLineView::SetText(std::string_view AText) {
  // The text comes first, as ForgetLayouts notes its version; the rows are measured after FTopRow
  // is back at 0, and the scroll bars need that width. OnChange is not called for a text set this
  // way.
  FText.Assign(AText);
  FUndo.Clear();
  ForgetLayouts();
  FLongestLayout = 0;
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
  // An offset inside a character goes back to its start, so that no edit cuts a character in two.
  // The view does not scroll to the caret here, unlike in MoveCaret.
  FAnchor = FText.CharStart(AAnchor);
  FCaret = FText.CharStart(ACaret);
  FUndo.Break();
  Refresh();
}

void TLineView::SelectAll() { SetSelection(0, FText.Size()); }

std::string TLineView::SelectedText() const {
  // The caret may stand before the anchor, so the two are put in order here, as in each place that
  // needs the range.
  const size_t from = std::min(FAnchor, FCaret), to = std::max(FAnchor, FCaret);
  return FText.Substr(from, to);
}

void TLineView::CopySelection() {
  // The selection the copy was asked for is taken before the host's handler
  // runs: a handler that sets another text (the memo's host refilling its
  // result) left the view without that selection, and the copy took the
  // new text's selection, or nothing.
  const std::string selected = SelectedText();
  std::string text;
  bool canCopy = true;
  // The handler may supply a text of its own to be copied in place of the selection, or forbid the
  // copy.
  if (OnCopy) OnCopy(text, canCopy);
  if (!canCopy) return;
  if (text.empty()) text = selected;
  if (!text.empty()) ClipboardSetText(text);
}

void TLineView::Cut() {
  std::string text;
  bool canCopy = true;
  if (OnCopy) OnCopy(text, canCopy);
  if (!canCopy) return;
  // Read after the handler has run, so that the range fits the text as the handler leaves it.
  const size_t from = std::min(FAnchor, FCaret), to = std::max(FAnchor, FCaret);
  if (text.empty()) text = FText.Substr(from, to);
  if (!text.empty()) ClipboardSetText(text);
  // Edit refuses when the view is read-only, so Cut then only copies.
  if (from != to) Edit(from, to, std::string(), TLineUndo::ukOther);
}

void TLineView::Paste() {
  if (ReadOnly) return;
  std::string text = ClipboardGetText();
  text.erase(std::remove(text.begin(), text.end(), '\0'), text.end());
  // A clipboard without text leaves the selection as it is.
  if (!text.empty()) ReplaceSelection(text);
}

void TLineView::ReplaceSelection(const std::string& AText) {
  const size_t from = std::min(FAnchor, FCaret), to = std::max(FAnchor, FCaret);
  Edit(from, to, AText, TLineUndo::ukOther);
}

void TLineView::Edit(size_t AFrom, size_t ATo, const std::string& AText, TLineUndo::TKind AKind) {
  // Replacing nothing with nothing is no edit: it leaves no undo step and no call of OnChange.
  if (ReadOnly || (AFrom == ATo && AText.empty())) return;
  TLineEdit e;
  e.At = AFrom;
  // Taken before Replace, together with the anchor and caret below, as they are what Undo has to
  // bring back.
  e.Removed = FText.Substr(AFrom, ATo);
  e.Inserted = AText;
  e.AnchorBefore = FAnchor;
  e.CaretBefore = FCaret;
  // A replacement that fails is not recorded and moves nothing.
  if (!FText.Replace(AFrom, ATo, AText)) return;
  FUndo.Record(std::move(e), AKind);
  FAnchor = FCaret = AFrom + AText.size();
  Changed();
}

void TLineView::Undo() {
  if (ReadOnly) return;
  const std::vector<TLineEdit> group = FUndo.TakeUndo();
  if (group.empty()) return;
  // Backwards, as each edit's offset holds for the text right after that edit: "a" typed at 5 and
  // "b" at 6 are removed as [6, 7) and then [5, 6).
  for (auto it = group.rbegin(); it != group.rend(); ++it) FText.Replace(it->At, it->At + it->Inserted.size(), it->Removed);
  // The first edit of the group knows the selection from before the whole group.
  FAnchor = std::min(group.front().AnchorBefore, FText.Size());
  FCaret = std::min(group.front().CaretBefore, FText.Size());
  Changed();
}

void TLineView::Redo() {
  if (ReadOnly) return;
  const std::vector<TLineEdit> group = FUndo.TakeRedo();
  if (group.empty()) return;
  // Forwards, in the order of the edits, so that each meets the text it was made in. The caret
  // ends behind the last insertion.
  for (const TLineEdit& e : group) FText.Replace(e.At, e.At + e.Removed.size(), e.Inserted);
  FAnchor = FCaret = group.back().At + group.back().Inserted.size();
  Changed();
}

void TLineView::Changed() {
  FWantedX = -1;
  ForgetLayouts();
  // The widest row may have become narrower: measured again from what is shown.
  FWidestRow = 0;
  // After a large removal FTopRow may lie past the last row; nothing is measured then, and
  // ScrollToCaret brings it back.
  MeasureVisibleRows();
  UpdateScrollBars();
  ScrollToCaret();
  Refresh();
  // Last, when offsets, widths and scroll bars fit the new text, as the handler may use the view.
  if (OnChange) OnChange();
}

// ---- scrolling ----------------------------------------------------------------------------

void TLineView::SetTopRow(size_t ARow) {
  const size_t rows = FText.RowCount();
  const size_t visible = static_cast<size_t>(VisibleRows());
  // The last page stays full: 100 rows with 20 visible give 80. Callers may thus pass too large a
  // row, as ScrollToEnd does.
  const size_t maxTop = rows > visible ? rows - visible : 0;
  ARow = std::min(ARow, maxTop);
  if (ARow == FTopRow) return;
  FTopRow = ARow;
  MeasureVisibleRows();
  UpdateScrollBars();
  Refresh();
}

int TLineView::HorizontalMax() const {
  const int sheet = std::max(TextAreaWidth() - 2 * FMargin, FWidestRow);
  // The part of the sheet that does not fit: a widest row of 1000 with margins of 4 in an area of
  // 400 gives 608.
  return std::max(sheet + 2 * FMargin - TextAreaWidth(), 0);
}

void TLineView::SetLeft(int ALeft) {
  ALeft = std::clamp(ALeft, 0, HorizontalMax());
  if (ALeft == FLeft) return;
  FLeft = ALeft;
  UpdateScrollBars();
  Refresh();
}

void TLineView::SetHorizontalOffset(int ALeft) { SetLeft(ALeft); }

void TLineView::ScrollToEnd() {
  FCaret = FAnchor = FText.Size();
  SetTopRow(FText.RowCount());
  ScrollToCaret();
  Refresh();
}

void TLineView::ScrollToCaret() {
  const size_t row = FText.RowOf(FCaret);
  // The view moves no further than it must: the caret's row becomes the top row, or the bottom
  // one; with 10 rows visible, row 25 gives the top row 16.
  const size_t visible = static_cast<size_t>(VisibleRows());
  if (row < FTopRow)
    SetTopRow(row);
  else if (row >= FTopRow + visible)
    SetTopRow(row - visible + 1);
  // Before the x is asked for: the width of the sheet decides where rows stand and how far SetLeft
  // may go, and the caret's row may be the widest so far.
  FWidestRow = std::max(FWidestRow, RowLayout(row).Width);
  const int x = XOfOffset(row, FCaret);
  const int areaLeft = TextAreaLeft();
  const int areaRight = areaLeft + TextAreaWidth();
  // A larger offset moves the rows to the left (left to right) or to the
  // right (right to left). (The signs were the other way round: the caret
  // at the end of a long row stayed out of sight.)
  const int sign = FRightToLeft ? -1 : 1;
  if (x < areaLeft + FMargin)
    SetLeft(FLeft + sign * (x - areaLeft - FMargin));
  else if (x > areaRight - FMargin)
    SetLeft(FLeft + sign * (x - areaRight + FMargin));
}

void TLineView::SetRightToLeft(bool ARightToLeft) {
  if (ARightToLeft == FRightToLeft) return;
  FRightToLeft = ARightToLeft;
  // The offset counts from the edge where reading starts, which has just changed sides.
  FLeft = 0;
  // The cached rows hold their direction and alignment. The remembered widths may stay, as the
  // direction is part of their keys.
  ForgetLayouts();
  ArrangeScrollBars();
  Refresh();
}

void TLineView::SetLinesAtReadingSide(bool AValue) {
  if (AValue == FLinesAtReadingSide) return;
  FLinesAtReadingSide = AValue;
  ForgetLayouts();
  Refresh();
}

void TLineView::SetTableRows(bool AValue) {
  if (AValue == FTableRows) return;
  FTableRows = AValue;
  ForgetLayouts();
  FPieceWidths.clear();
  Refresh();
}

bool TLineView::SetFont(const wxFont& AFont) {
  // Set first, because MakeContexts reads the font back from the window; MeasureFont then needs
  // the contexts, and MeasureVisibleRows the new row height.
  const bool r = wxWindow::SetFont(AFont);
  ForgetLayouts();
  // The keys say nothing of the font, so the old widths would be taken for the new font's.
  FPieceWidths.clear();
  MakeContexts();
  MeasureFont();
  FWidestRow = 0;
  MeasureVisibleRows();
  UpdateScrollBars();
  Refresh();
  return r;
}

bool TLineView::SetBackgroundColour(const wxColour& AColour) {
  // An invalid colour stands for the system's default.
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

void TLineView::ArrangeScrollBars() {
  const wxSize cs = GetClientSize();
  const int vw = std::max(FVBar->GetBestSize().x, 1);
  const int hh = std::max(FHBar->GetBestSize().y, 1);
  const bool hShown = FHBar->IsShown();
  const int height = std::max(cs.y - (hShown ? hh : 0), 1);
  FVBar->SetSize(FRightToLeft ? 0 : std::max(cs.x - vw, 0), 0, vw, height);
  // Leaves the width of the vertical bar free even while that bar is hidden.
  if (hShown) FHBar->SetSize(FRightToLeft ? vw : 0, std::max(cs.y - hh, 0), std::max(cs.x - vw, 1), hh);
}

void TLineView::UpdateScrollBars() {
  // The vertical bar only while the rows do not fit, as in the memo.
  const bool needV = FText.RowCount() > static_cast<size_t>(VisibleRows());
  // Decided first: the vertical bar takes width from the text area, on which the need for the
  // horizontal bar depends.
  if (needV != FVBar->IsShown()) {
    FVBar->Show(needV);
    ArrangeScrollBars();
  }
  const int visible = VisibleRows();
  const int rows = ClampInt(FText.RowCount());
  // Position, thumb, range and page are in rows here and in pixels for the horizontal bar.
  FVBar->SetScrollbar(ClampInt(FTopRow), std::min(visible, rows), std::max(rows, 1), std::max(visible - 1, 1));
  const int area = TextAreaWidth();
  const int full = std::max(area - 2 * FMargin, FWidestRow) + 2 * FMargin;
  const bool needH = full > area;
  if (needH != FHBar->IsShown()) {
    FHBar->Show(needH);
    ArrangeScrollBars();
  }
  // A view where everything fits must not stay shifted, as there is no bar left to shift it back.
  if (!needH && FLeft != 0) {
    FLeft = 0;
    Refresh();
  }
  if (needH)
    FHBar->SetScrollbar(FRightToLeft ? HorizontalMax() - FLeft : FLeft, area, full, std::max(area - FRowHeight, 1));
}

// ---- keys ---------------------------------------------------------------------------------

void TLineView::MoveCaret(size_t AOffset, bool AExtend) {
  FCaret = std::min(AOffset, FText.Size());
  if (!AExtend) FAnchor = FCaret;
  FUndo.Break();
  ScrollToCaret();
  Refresh();
}

size_t TLineView::VisualStep(size_t AOffset, bool ARight) {
  const size_t r = FText.RowOf(AOffset);
  const TRow& row = RowLayout(r);
  const TPango& pg = Pango();
  auto nextRow = [&](bool AForward) -> size_t {
    // At the first or last row there is nowhere to go, and the offset stays.
    if (AForward) return r + 1 < FText.RowCount() ? FText.RowStart(r + 1) : AOffset;
    return r > 0 ? FText.RowEnd(r - 1) : AOffset;
  };
  // Pango steps within one layout only, so a row of several pieces is stepped through in the order
  // of its text.
  if (row.Pieces.size() != 1 || !pg.Ok) {
    // A long row: one character on, in the row's direction.
    const bool forward = ARight != row.Rtl;
    if (forward) return AOffset >= row.End ? nextRow(true) : FText.NextChar(AOffset);
    return AOffset <= row.Start ? nextRow(false) : FText.PrevChar(AOffset);
  }
  TLayout* l = PieceLayout(row, 0);
  if (!l) return AOffset;
  // Pango steps in the order the characters stand on screen; a mark that
  // isolates a table cell is a step of its own, taken over at once.
  size_t at = AOffset;
  int index = l->ToIndex(at);
  for (int guard = 0; guard < 4; ++guard) {
    int next = 0, trailing = 0;
    pg.MoveVisually(l->Layout, 1, index, 0, ARight ? 1 : -1, &next, &trailing);
    // Pango reports -1 for a step off the start of the layout and INT_MAX for one off its end.
    if (next < 0) return nextRow(false);
    if (next == INT_MAX) return nextRow(true);
    size_t offset = l->ToOffset(next);
    for (int t = 0; t < trailing && offset < row.End; ++t) offset = FText.NextChar(offset);
    offset = std::min(offset, row.End);
    // The same offset again means that only a mark was passed, so the loop steps on from there.
    if (offset != at) return offset;
    index = next + trailing;
  }
  return at;
}

size_t TLineView::WordStep(size_t AOffset, bool AForward) const {
  // Line breaks count as blanks, so a word step goes on into the next or previous row.
  auto blank = [this](size_t i) {
    const char c = FText.At(i);
    return IsBlankByte(c) || c == '\n' || c == '\r';
  };
  size_t i = AOffset;
  const size_t n = FText.Size();
  // Forward ends behind a word, backward at its first character: in "ab  cd" 2 goes forward to 6,
  // while 6 goes back to 4 and 4 to 0.
  if (AForward) {
    while (i < n && blank(i)) ++i;
    while (i < n && !blank(i)) ++i;
    return FText.CharStart(i);
  }
  while (i > 0 && blank(i - 1)) --i;
  while (i > 0 && !blank(i - 1)) --i;
  return FText.CharStart(i);
}

void TLineView::KeyDown(wxKeyEvent& AEvent) {
  const int key = AEvent.GetKeyCode();
  const bool ctrl = AEvent.ControlDown();
  const bool shift = AEvent.ShiftDown();
  const bool alt = AEvent.AltDown();
  if (key == WXK_TAB && !ctrl) {
    // The view takes no tabs: Tab moves on as in the memo.
    Navigate(shift ? wxNavigationKeyEvent::IsBackward : wxNavigationKeyEvent::IsForward);
    return;
  }
  const size_t from = std::min(FAnchor, FCaret), to = std::max(FAnchor, FCaret);
  if (ctrl && !alt && !shift) {
    switch (key) {
      case 'A': case 'a': return SelectAll();
      case 'C': case 'c': case WXK_INSERT: case WXK_NUMPAD_INSERT: return CopySelection();
      case 'X': case 'x': return Cut();
      case 'V': case 'v': return Paste();
      case 'Z': case 'z': return Undo();
      case 'Y': case 'y': return Redo();
      // Ctrl with other keys goes on to the second switch, which handles the arrows, Home, End and
      // the deletions by word.
      default: break;
    }
  }
  if (ctrl && !alt && shift && (key == 'Z' || key == 'z')) return Redo();
  if (shift && !ctrl && (key == WXK_DELETE || key == WXK_NUMPAD_DELETE)) return Cut();
  if (shift && !ctrl && (key == WXK_INSERT || key == WXK_NUMPAD_INSERT)) return Paste();
  const size_t row = FText.RowOf(FCaret);
  // One row less than visible, so that a row of the old page stays in sight.
  const size_t page = static_cast<size_t>(std::max(VisibleRows() - 1, 1));
  auto verticalTo = [&](size_t ATargetRow) {
    // FWantedX keeps the x where the vertical moves began, so a short row on the way does not pull
    // the caret aside for good. -1 means none is kept; Left, Right, Home, End and a change of the
    // text set it so.
    if (FWantedX < 0) FWantedX = XOfOffset(row, FCaret);
    const int wanted = FWantedX;
    MoveCaret(OffsetAtX(ATargetRow, wanted), shift);
    FWantedX = wanted;
  };
  switch (key) {
    case WXK_LEFT: case WXK_NUMPAD_LEFT:
    case WXK_RIGHT: case WXK_NUMPAD_RIGHT: {
      const bool right = key == WXK_RIGHT || key == WXK_NUMPAD_RIGHT;
      FWantedX = -1;
      // An arrow alone first drops the selection and moves the caret to one of its ends, without a
      // step.
      if (!shift && from != to && !ctrl) {
        // The selection's end that stands on that side.
        const bool rtl = RowLayout(row).Rtl;
        return MoveCaret(right != rtl ? to : from, false);
      }
      if (ctrl) return MoveCaret(WordStep(FCaret, right != RowLayout(row).Rtl), shift);
      return MoveCaret(VisualStep(FCaret, right), shift);
    }
    case WXK_UP: case WXK_NUMPAD_UP:
      // Ctrl scrolls the view and leaves the caret where it is.
      if (ctrl) return SetTopRow(FTopRow > 0 ? FTopRow - 1 : 0);
      // On the first row Up goes to the start of the text, as Down on the last row goes to its
      // end.
      return row > 0 ? verticalTo(row - 1) : MoveCaret(0, shift);
    case WXK_DOWN: case WXK_NUMPAD_DOWN:
      if (ctrl) return SetTopRow(FTopRow + 1);
      return row + 1 < FText.RowCount() ? verticalTo(row + 1) : MoveCaret(FText.Size(), shift);
    case WXK_PAGEUP: case WXK_NUMPAD_PAGEUP:
      // The view is scrolled by the same page as the caret, so the caret keeps its place on screen
      // where there is room.
      SetTopRow(FTopRow > page ? FTopRow - page : 0);
      return verticalTo(row > page ? row - page : 0);
    case WXK_PAGEDOWN: case WXK_NUMPAD_PAGEDOWN:
      SetTopRow(FTopRow + page);
      // Counts on FText having at least one row, even when it is empty.
      return verticalTo(std::min(row + page, FText.RowCount() - 1));
    case WXK_HOME: case WXK_NUMPAD_HOME:
      FWantedX = -1;
      return MoveCaret(ctrl ? 0 : FText.RowStart(row), shift);
    case WXK_END: case WXK_NUMPAD_END:
      FWantedX = -1;
      return MoveCaret(ctrl ? FText.Size() : FText.RowEnd(row), shift);
    case WXK_BACK:
      if (ReadOnly) return;
      if (from != to) return Edit(from, to, std::string(), TLineUndo::ukOther);
      if (FCaret == 0) return;
      // Single characters are recorded as ukRemoval and whole words as ukOther, so the undo record
      // can tell them apart.
      return Edit(ctrl ? WordStep(FCaret, false) : FText.PrevChar(FCaret), FCaret, std::string(),
                  ctrl ? TLineUndo::ukOther : TLineUndo::ukRemoval);
    case WXK_DELETE: case WXK_NUMPAD_DELETE:
      if (ReadOnly) return;
      if (from != to) return Edit(from, to, std::string(), TLineUndo::ukOther);
      if (FCaret >= FText.Size()) return;
      return Edit(FCaret, ctrl ? WordStep(FCaret, true) : FText.NextChar(FCaret), std::string(),
                  ctrl ? TLineUndo::ukOther : TLineUndo::ukRemoval);
    case WXK_RETURN: case WXK_NUMPAD_ENTER:
      if (ReadOnly || ctrl || alt) return AEvent.Skip();
      return Edit(from, to, "\n", TLineUndo::ukOther);
    default:
      // Skipped so that wxWidgets goes on to send the character event; without it CharTyped would
      // get no text.
      AEvent.Skip();
  }
}

void TLineView::CharTyped(wxKeyEvent& AEvent) {
  const wxChar c = AEvent.GetUnicodeKey();
  // Control characters (Escape, ...) and a key with Ctrl or Alt alone are no
  // text, as in the memo; a key with both is (AltGr where it sends both).
  if (ReadOnly || c == WXK_NONE || c < 32 || c == 127 || AEvent.ControlDown() != AEvent.AltDown()) {
    AEvent.Skip();
    return;
  }
  const std::string text = WxToStr(wxString(c));
  const size_t from = std::min(FAnchor, FCaret), to = std::max(FAnchor, FCaret);
  // Typing over a selection also removes text, so it is not recorded as plain typing.
  Edit(from, to, text, from == to ? TLineUndo::ukTyping : TLineUndo::ukOther);
}

void TLineView::TellInputMethodWhereTheCaretIs() {
#ifdef __WXGTK__
  const TPango& pg = Pango();
  if (!m_imContext || !pg.ImSetCursorLocation) return;
  const wxPoint p = PointOf(FCaret);
  // x, y, width and height, as in GdkRectangle. The input method uses it to place its window by
  // the caret.
  const int rect[4] = {p.x, p.y, 1, FRowHeight};
  pg.ImSetCursorLocation(m_imContext, rect);
#endif
}

// ---- painting -----------------------------------------------------------------------------

void TLineView::Paint(wxDC& ADC) {
  if (FollowTopLevelDirection) {
    const wxWindow* top = wxGetTopLevelParent(this);
    const bool rtl = top && top->GetLayoutDirection() == wxLayout_RightToLeft;
    // Put off until painting is over, as it empties the caches and moves the scroll bars; this
    // pass still paints in the old direction.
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
  const TPango& pg = Pango();
  wxGraphicsContext* gc = ADC.GetGraphicsContext();
  P cr = gc ? gc->GetNativeContext() : nullptr;
  // Without a Cairo context the rows cannot be drawn, and the background stays empty.
  if (!pg.Ok || !cr) return;
  const int areaLeft = TextAreaLeft(), areaRight = areaLeft + TextAreaWidth();
  // Keeps the partly visible last row and wide rows from running over the scroll bars.
  wxDCClipper clip(ADC, wxRect(areaLeft, 0, TextAreaWidth(), TextAreaHeight()));
  const wxColour fore = GetForegroundColour();
  const bool focused = HasFocus();
  const wxColour selBack = wxSystemSettings::GetColour(focused ? wxSYS_COLOUR_HIGHLIGHT : wxSYS_COLOUR_BTNSHADOW);
  const wxColour selFore = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHTTEXT);
  auto drawLayout = [&](P ALayout, int AX, int AY, const wxColour& AColour) {
    // Saved and restored, so that the colour and position set here do not reach what wxWidgets
    // draws next in the same context.
    pg.CairoSave(cr);
    pg.CairoSetRgb(cr, AColour.Red() / 255.0, AColour.Green() / 255.0, AColour.Blue() / 255.0);
    pg.CairoMoveTo(cr, AX, AY);
    pg.ShowLayout(cr, ALayout);
    pg.CairoRestore(cr);
  };
  const size_t from = std::min(FAnchor, FCaret), to = std::max(FAnchor, FCaret);
  const size_t last = std::min(FText.RowCount(), FTopRow + static_cast<size_t>(VisibleRows()) + 1);
  bool wider = false;
  for (size_t r = FTopRow; r < last; ++r) {
    const int y = static_cast<int>(r - FTopRow) * FRowHeight;
    const TRow& row = RowLayout(r);
    if (row.Width > FWidestRow) {
      FWidestRow = row.Width;
      wider = true;
    }
    for (size_t i = 0; i < row.Pieces.size(); ++i) {
      const TPiece& piece = row.Pieces[i];
      const int x = PieceLeft(row, piece);
      // Tested before PieceLayout is asked, so of a long row only the pieces in sight are laid
      // out.
      if (x + piece.Width < areaLeft || x > areaRight || piece.From == piece.To) continue;
      TLayout* l = PieceLayout(row, i);
      if (!l) continue;
      // Centred in the row: a layout 16 high in a row of 20 starts 2 lower. One taller than the
      // row starts at its top.
      const int ty = y + std::max(0, (FRowHeight - l->Height) / 2);
      drawLayout(l->Layout, x, ty, fore);
      // The selected part, drawn again in the selection's colours.
      if (from < to && from < piece.To && to > piece.From) {
        int* ranges = nullptr;
        int n = 0;
        pg.XRanges(pg.LineReadonly(l->Layout, 0), l->ToIndex(std::max(from, piece.From)),
                   l->ToIndex(std::min(to, piece.To)), &ranges, &n);
        for (int k = 0; k < n; ++k) {
          const int x1 = x + ranges[2 * k] / kPangoScale, x2 = x + ranges[2 * k + 1] / kPangoScale;
          const wxRect sel(std::min(x1, x2), y, std::max(std::abs(x2 - x1), 1), FRowHeight);
          ADC.SetBrush(wxBrush(selBack));
          ADC.DrawRectangle(sel);
          // The whole piece is drawn once more, but only the part inside this rectangle shows; the
          // clip ends with each pass.
          wxDCClipper selClip(ADC, sel);
          drawLayout(l->Layout, x, ty, selFore);
        }
        pg.Free(ranges);
      }
    }
    // A selected line break shows as a small block after the row's end.
    if (from < to && from <= row.End && to > row.End && r + 1 < FText.RowCount()) {
      const int w = std::max(FMargin, 2);
      // At the end where reading stops: left of a right-to-left row, right of the others.
      const int x = row.Rtl ? RowLeft(row) - w : RowLeft(row) + row.Width;
      ADC.SetBrush(wxBrush(selBack));
      ADC.DrawRectangle(x, y, w, FRowHeight);
    }
    // RowOf settles which row an offset belongs to, so the caret is drawn in one row only.
    if (focused && FCaret >= row.Start && FCaret <= row.End && FText.RowOf(FCaret) == r) {
      const int cx = XOfOffset(r, FCaret);
      ADC.SetPen(wxPen(fore));
      ADC.DrawLine(cx, y, cx, y + FRowHeight);
      // Back to no pen, or the selection rectangles of the next rows would get an outline.
      ADC.SetPen(*wxTRANSPARENT_PEN);
    }
  }
  if (focused) TellInputMethodWhereTheCaretIs();
  // Showing or moving a scroll bar changes the text area, so it waits until this painting is done.
  if (wider) CallAfter([this] { UpdateScrollBars(); });
}
