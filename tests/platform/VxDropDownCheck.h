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

#include <wx/combobox.h>
#include <wx/image.h>

#include "../app/vx_waits.h"
#include "DropDownCount.h"
#include "VxInputDriver.h"

namespace vx_dropdown_detail {

inline int Luminance(const wxImage& AImage, int x, int y) {
  return (AImage.GetRed(x, y) * 3 + AImage.GetGreen(x, y) * 6 + AImage.GetBlue(x, y)) / 10;
}

// The share of the pixels of columns [AFrom, ATo) (counted from the box's
// reading start when AMirror) that two boxes of the same height show alike.
inline double SameShare(const wxImage& AScreen, const wxRect& A, const wxRect& B, int AFrom, int ATo, bool AMirror) {
  int same = 0, all = 0;
  for (int y = 0; y < std::min(A.height, B.height); ++y)
    for (int x = AFrom; x < ATo; ++x) {
      const int ax = AMirror ? A.GetRight() - x : A.x + x, bx = AMirror ? B.GetRight() - x : B.x + x;
      if (ax < 0 || bx < 0 || ax >= AScreen.GetWidth() || bx >= AScreen.GetWidth() || A.y + y >= AScreen.GetHeight() ||
          B.y + y >= AScreen.GetHeight())
        continue;
      ++all;
      same += std::abs(AScreen.GetRed(ax, A.y + y) - AScreen.GetRed(bx, B.y + y)) <= 40 &&
                      std::abs(AScreen.GetGreen(ax, A.y + y) - AScreen.GetGreen(bx, B.y + y)) <= 40 &&
                      std::abs(AScreen.GetBlue(ax, A.y + y) - AScreen.GetBlue(bx, B.y + y)) <= 40
                  ? 1
                  : 0;
    }
  return all ? static_cast<double>(same) / all : 0;
}

}  // namespace vx_dropdown_detail

// Compares what ANarrow shows with what its twin AWide (the same kind with
// the same row chosen, wide enough for the row) shows on AScreen: from the
// box's reading start, the frame, the padding and the row's first letter
// must look alike (the narrow box shows the start of its row, inside its
// frame), and so must the arrow and the frame at the far end.
inline std::string VxClosedBoxTextProblem(const wxImage& AScreen, wxComboBox* ANarrow, wxComboBox* AWide) {
  using namespace vx_dropdown_detail;
  if (!AScreen.IsOk() || !ANarrow || !AWide) return "no screen picture or no box";
  const wxRect n = ANarrow->GetScreenRect(), w = AWide->GetScreenRect();
  if (n.height != w.height)
    return "the boxes are " + std::to_string(n.height) + " and " + std::to_string(w.height) + " px high";
  const bool mirror = ANarrow->GetLayoutDirection() == wxLayout_RightToLeft;
  // Where the wide box's text starts: its first dark column.
  int start = -1;
  for (int x = 2; x < w.width - 40 && start < 0; ++x)
    for (int y = w.height / 4; y < w.height * 3 / 4 && start < 0; ++y) {
      const int sx = mirror ? w.GetRight() - x : w.x + x;
      if (Luminance(AScreen, sx, w.y + y) < 100) start = x;
    }
  if (start < 0) return "the wide box shows no text";
  const wxString text = ANarrow->GetValue();
  int first = 0, firstH = 0;
  ANarrow->GetTextExtent(text.Left(1), &first, &firstH);
  const int upTo = start + std::max(first, 4);
  if (upTo > n.width - 24)
    return "the narrow box (" + std::to_string(n.width) + " px) has no room for the row's first letter";
  const double head = SameShare(AScreen, n, w, 0, upTo, mirror);
  if (head < 0.95)
    return "the closed box \"" + text.utf8_string() + "\" does not show the start of its row with its frame (" +
           std::to_string(static_cast<int>(head * 100)) + "% of the first " + std::to_string(upTo) +
           " columns as in a wide box)";
  // The far end: the arrow and the frame, counted back from the box's end.
  const wxRect nEnd(n.x + n.width - 20, n.y, 20, n.height), wEnd(w.x + w.width - 20, w.y, 20, w.height);
  const double tail = SameShare(AScreen, mirror ? wxRect(n.x, n.y, 20, n.height) : nEnd,
                                mirror ? wxRect(w.x, w.y, 20, w.height) : wEnd, 0, 20, false);
  if (tail < 0.95)
    return "the closed box \"" + text.utf8_string() + "\" does not end with its arrow and frame (" +
           std::to_string(static_cast<int>(tail * 100)) + "% as in a wide box)";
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
