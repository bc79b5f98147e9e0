// What the screen shows of a list-only drop-down box, closed and open.
//
//   EXPECT_EQ(VxClosedBoxTextProblem(VxGrabScreen(), narrowBox, wideTwin), "");
//   EXPECT_EQ(VxDropDownRowsProblem(box), "");
//
// Each answer is empty when the box is right, else says what a person sees.
// Needs the controls library (DropDownCount.h) and the input driver.
#pragma once
#include <algorithm>
#include <string>

#include <wx/bitmap.h>
#include <wx/combobox.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include "../app/vx_waits.h"
#include "DropDownCount.h"
#include "VxInputDriver.h"

namespace vx_dropdown_detail {

inline int Luminance(const wxImage& AImage, int x, int y) {
  return (AImage.GetRed(x, y) * 3 + AImage.GetGreen(x, y) * 6 + AImage.GetBlue(x, y)) / 10;
}

// A box as the screen picture shows it: its place, and the side its
// columns are counted from (the right one for a box that reads right to
// left: its reading start, or its far end).
struct TBoxSide {
  wxRect Place;
  bool FromRight = false;
  // The picture's column of the box's column AColumn counted from the side.
  int X(int AColumn) const { return FromRight ? Place.GetRight() - AColumn : Place.x + AColumn; }
};

inline bool Inside(const wxImage& AScreen, const wxRect& APlace) {
  return APlace.width > 0 && APlace.height > 0 && APlace.x >= 0 && APlace.y >= 0 &&
         APlace.GetRight() < AScreen.GetWidth() && APlace.GetBottom() < AScreen.GetHeight();
}

// True when column AColumn of the box shows a dark pixel in the middle half
// of its height (a letter or the arrow, not the frame or the padding).
inline bool DarkColumn(const wxImage& AScreen, const TBoxSide& ABox, int AColumn) {
  const wxRect& r = ABox.Place;
  for (int y = r.height / 4; y < r.height * 3 / 4; ++y)
    if (Luminance(AScreen, ABox.X(AColumn), r.y + y) < 100) return true;
  return false;
}

// The share of the pixels of ACount columns, from column AFrom of A and
// column BFrom of B (each counted from its side), that two boxes of the
// same height show alike; with ARise, B's pixels are taken that many rows
// lower, and only the rows between the frames are compared. Pixels outside
// either box are not read.
inline double SameShare(const wxImage& AScreen, const TBoxSide& A, int AFrom, const TBoxSide& B, int BFrom,
                        int ACount, int ARise = 0) {
  int same = 0, all = 0;
  const int height = std::min(A.Place.height, B.Place.height);
  const int margin = ARise == 0 ? 0 : 3 + std::abs(ARise);
  for (int i = 0; i < ACount; ++i) {
    const int ac = AFrom + i, bc = BFrom + i;
    if (ac < 0 || bc < 0 || ac >= A.Place.width || bc >= B.Place.width) continue;
    const int ax = A.X(ac), bx = B.X(bc);
    for (int y = margin; y < height - margin; ++y) {
      const int ay = A.Place.y + y, by = B.Place.y + y + ARise;
      ++all;
      same += std::abs(AScreen.GetRed(ax, ay) - AScreen.GetRed(bx, by)) <= 40 &&
                      std::abs(AScreen.GetGreen(ax, ay) - AScreen.GetGreen(bx, by)) <= 40 &&
                      std::abs(AScreen.GetBlue(ax, ay) - AScreen.GetBlue(bx, by)) <= 40
                  ? 1
                  : 0;
    }
  }
  return all ? static_cast<double>(same) / all : 0;
}

// True when AText reads right to left by its first strong letter; text
// without one (a number) reads in the box's direction, as the toolkit lays
// it out.
inline bool RowReadsRightToLeft(const wxString& AText, bool ABoxRightToLeft) {
  using TFindBaseDir = int (*)(const char* AText, int ALength);
  static const auto find = ToolkitFunction<TFindBaseDir>("pango_find_base_dir");
  constexpr int PangoDirLtr = 0, PangoDirRtl = 1;
  const std::string utf8 = AText.utf8_string();
  const int d = find ? find(utf8.c_str(), static_cast<int>(utf8.size())) : -1;
  return d == PangoDirRtl || (d != PangoDirLtr && ABoxRightToLeft);
}

// The best share of SameShare with the letters up to 2 px lower or higher
// and 1 px to either side: a row in a script of its own, cut, takes its
// ellipsis from the interface font, whose taller line sets the letters up
// to 2 px lower than in the uncut row, and the cut row is placed to the
// nearest pixel anew.
inline double SameLetters(const wxImage& AScreen, const TBoxSide& A, int AFrom, const TBoxSide& B, int BFrom,
                          int ACount) {
  double best = 0;
  for (int across = -1; across <= 1; ++across)
    for (int rise = -2; rise <= 2; ++rise)
      best = std::max(best, SameShare(AScreen, A, AFrom, B, BFrom + across, ACount, rise));
  return best;
}

// The columns of the first letter of AText from its first dark one: its
// width as the row shapes it (a letter that joins the next one, in Arabic,
// is narrower joined than alone), less the last pixel, where the next
// letter may begin (a cut row shows no next letter there).
inline int FirstLetterWidth(wxWindow* ABox, const wxString& AText) {
  int width = 0, height = 0;
  ABox->GetTextExtent(AText.Left(1) + wxString(wxUniChar(0x200D)), &width, &height);
  return std::max(width - 1, 4);
}

// The first run of inked columns of ASide's box in AImage, counted from
// its side from column AFrom, and read between AMargin rows above and
// below: its first and last columns, {-1, -1} when it shows none. A column
// is inked where a pixel reaches a quarter of the way from ABackground's
// luminance to AInk's (antialiased edges included); a gap of 8 columns ends
// the run.
inline std::pair<int, int> FirstInkRun(const wxImage& AImage, const TBoxSide& ASide, int AFrom, int AMargin,
                                       int ABackground, int AInk) {
  const wxRect& r = ASide.Place;
  const int threshold = ABackground - (ABackground - AInk) / 4;
  auto inked = [&](int c) {
    for (int y = r.y + AMargin; y <= r.GetBottom() - AMargin; ++y)
      if (Luminance(AImage, ASide.X(c), y) < threshold) return true;
    return false;
  };
  int first = -1, last = -1;
  for (int c = AFrom, gap = 0; c < r.width - AFrom && gap < 8; ++c) {
    if (inked(c)) {
      if (first < 0) first = c;
      last = c;
      gap = 0;
    } else if (first >= 0) {
      ++gap;
    }
  }
  return {first, last};
}

// How many columns AText's ink covers drawn alone, dark on light, in
// ABox's font: letters whose shape reaches before their start or past
// their end (the hook of a "J") included.
inline int DrawnInkWidth(wxWindow* ABox, const wxString& AText) {
  int width = 0, height = 0;
  ABox->GetTextExtent(AText, &width, &height);
  wxBitmap bitmap(width + 40, height + 20, 24);
  {
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    dc.SetFont(ABox->GetFont());
    dc.SetTextForeground(*wxBLACK);
    dc.DrawText(AText, 20, 10);
  }
  const wxImage image = bitmap.ConvertToImage();
  const TBoxSide drawn{wxRect(0, 0, image.GetWidth(), image.GetHeight())};
  const auto [first, last] = FirstInkRun(image, drawn, 0, 0, 255, 0);
  return first < 0 ? 0 : last - first + 1;
}

inline std::string PlaceText(const wxRect& R) {
  return std::to_string(R.width) + "x" + std::to_string(R.height) + " at " + std::to_string(R.x) + "," +
         std::to_string(R.y);
}

}  // namespace vx_dropdown_detail

// Compares what ANarrow shows with what its twin AWide (the same kind with
// the same row chosen, wide enough for the row) shows on AScreen. Both
// boxes are read where the screen shows them; a box that reads right to
// left is mirrored, its reading start at the right and its arrow at the
// left. From the box's reading start, the frame and the padding must look
// alike, and so must the row's first letter: a row that reads in the box's
// direction starts at the reading start, one that reads the other way (a
// Latin row in a mirrored box) starts next to the arrow. The arrow and the
// frame at the far end must look alike too.
inline std::string VxClosedBoxTextProblem(const wxImage& AScreen, wxComboBox* ANarrow, wxComboBox* AWide) {
  using namespace vx_dropdown_detail;
  if (!AScreen.IsOk() || !ANarrow || !AWide) return "no screen picture or no box";
  const wxRect n = VxScreenRectOf(ANarrow), w = VxScreenRectOf(AWide);
  if (!Inside(AScreen, n) || !Inside(AScreen, w))
    return "a box lies outside the screen picture (" + PlaceText(n) + ", " + PlaceText(w) + ")";
  if (n.height != w.height)
    return "the boxes are " + std::to_string(n.height) + " and " + std::to_string(w.height) + " px high";
  const bool mirror = ANarrow->GetLayoutDirection() == wxLayout_RightToLeft;
  if (mirror != (AWide->GetLayoutDirection() == wxLayout_RightToLeft)) return "the boxes read in other directions";
  // Counted from the reading start, and from the far end.
  const TBoxSide nRead{n, mirror}, wRead{w, mirror}, nFar{n, !mirror}, wFar{w, !mirror};
  // Where the wide box's text begins, seen from its reading start: its
  // first dark column.
  int start = -1;
  for (int x = 2; x < w.width - 40 && start < 0; ++x)
    if (DarkColumn(AScreen, wRead, x)) start = x;
  if (start < 0) return "the wide box shows no text";
  // The far end: the arrow and the frame.
  const double tail = SameShare(AScreen, nFar, 0, wFar, 0, 20);
  const wxString text = ANarrow->GetValue();
  if (tail < 0.95)
    return "the closed box \"" + text.utf8_string() + "\" does not end with its arrow and frame (" +
           std::to_string(static_cast<int>(tail * 100)) + "% as in a wide box)";
  const int letter = FirstLetterWidth(ANarrow, text);
  if (RowReadsRightToLeft(text, mirror) == mirror) {
    // The row starts at the reading start: the frame, the padding and the
    // first letter are the same columns in both boxes.
    const int upTo = start + letter;
    if (upTo > n.width - 24)
      return "the narrow box (" + std::to_string(n.width) + " px) has no room for the row's first letter";
    const double head = std::min(SameShare(AScreen, nRead, 0, wRead, 0, start),
                                 SameLetters(AScreen, nRead, start, wRead, start, letter));
    if (head < 0.95)
      return "the closed box \"" + text.utf8_string() + "\" does not show the start of its row with its frame (" +
             std::to_string(static_cast<int>(head * 100)) + "% of the first " + std::to_string(upTo) +
             " columns as in a wide box)";
    return "";
  }
  // The row starts at its end nearer the arrow. The frame and the padding
  // at the reading start show no letter in either box.
  const double frame = SameShare(AScreen, nRead, 0, wRead, 0, start);
  if (frame < 0.95)
    return "the closed box \"" + text.utf8_string() + "\" does not show its frame at its reading start (" +
           std::to_string(static_cast<int>(frame * 100)) + "% of the first " + std::to_string(start) +
           " columns as in a wide box)";
  // The wide box's text ends, towards the arrow, where a wide gap follows.
  int textEnd = start;
  for (int x = start, gap = 0; x < w.width && gap < 12; ++x) {
    if (DarkColumn(AScreen, wRead, x)) {
      textEnd = x;
      gap = 0;
    } else {
      ++gap;
    }
  }
  const int wRowStart = w.width - 1 - textEnd;  // counted from the far end
  // The arrow: the dark columns from the far end up to that gap; the
  // narrow box's arrow lies at the same columns.
  int arrowEnd = -1;
  for (int x = 0; x < wRowStart - 12; ++x)
    if (DarkColumn(AScreen, wFar, x)) arrowEnd = x;
  int nRowStart = -1;
  for (int x = arrowEnd + 1; x < n.width - start && nRowStart < 0; ++x)
    if (DarkColumn(AScreen, nFar, x)) nRowStart = x;
  if (nRowStart < 0) return "the closed box \"" + text.utf8_string() + "\" shows no text";
  const double head = SameLetters(AScreen, nFar, nRowStart, wFar, wRowStart, letter);
  if (head < 0.95)
    return "the closed box \"" + text.utf8_string() + "\" does not show the start of its row next to its arrow (" +
           std::to_string(static_cast<int>(head * 100)) + "% of its first " + std::to_string(letter) +
           " columns as in a wide box)";
  return "";
}

// Checks that ABox, wide enough for its chosen row, shows the row's whole
// ink on AScreen: from its reading start, the first run of inked columns
// (the row; the arrow stands apart at the far end) is as wide as the row
// drawn alone in the box's font, to a pixel. A letter whose shape reaches
// before its start, cut at the box's padding, makes it narrower.
inline std::string VxWholeRowProblem(const wxImage& AScreen, wxComboBox* ABox) {
  using namespace vx_dropdown_detail;
  if (!AScreen.IsOk() || !ABox) return "no screen picture or no box";
  const wxRect r = VxScreenRectOf(ABox);
  if (!Inside(AScreen, r)) return "the box lies outside the screen picture (" + PlaceText(r) + ")";
  const TBoxSide side{r, ABox->GetLayoutDirection() == wxLayout_RightToLeft};
  // Inside the frame: the rows and columns the frame's lines and corners
  // leave.
  constexpr int kFrame = 3;
  int background = 0, ink = 255;
  for (int c = kFrame; c < r.width - kFrame; ++c)
    for (int y = r.y + kFrame; y < r.GetBottom() - kFrame + 1; ++y) {
      const int l = Luminance(AScreen, side.X(c), y);
      background = std::max(background, l);
      ink = std::min(ink, l);
    }
  const auto [first, last] = FirstInkRun(AScreen, side, kFrame, kFrame, background, ink);
  const wxString text = ABox->GetValue();
  if (first < 0) return "the box \"" + text.utf8_string() + "\" shows no text";
  const int shown = last - first + 1, drawn = DrawnInkWidth(ABox, text);
  if (shown < drawn)
    return "the box \"" + text.utf8_string() + "\" shows " + std::to_string(shown) + " columns of its row's ink, " +
           std::to_string(drawn) + " when drawn alone: the row is cut";
  return "";
}

// Opens ABox's list with a real click on the box, checks that it shows its
// DropDownCount rows whole (every row when it has fewer, or when it has no
// count) and closes it with Escape.
inline std::string VxDropDownRowsProblem(wxComboBox* ABox) {
  if (!ABox) return "no box";
  const int rows = static_cast<int>(ABox->GetCount());
  const int count = AppliedDropDownCount(ABox);
  const int expected = count > 0 ? std::min(count, rows) : rows;
  const wxSize s = ABox->GetClientSize();
  if (!VxClickAt(ABox, wxPoint(std::min(12, s.x / 4), s.y / 2))) return "the click did not reach the box";
  if (!VxWaitFor([&] { return DropDownListHeight(ABox) > 0; }, 30000)) return "the list did not open";
  int whole = -1;
  const bool ok = VxWaitFor(
      [&] {
        whole = DropDownWholeRows(ABox);
        return whole == expected;
      },
      30000);
  const int height = DropDownListHeight(ABox);
  VxPressKey(WXK_ESCAPE);
  VxWaitFor([&] { return DropDownListHeight(ABox) == 0; }, 30000);
  if (ok) return "";
  return "the list of " + std::to_string(rows) + " rows with count " + std::to_string(count) + " shows " +
         std::to_string(whole) + " rows whole, not " + std::to_string(expected) + " (list " +
         std::to_string(height) + " px high)";
}
