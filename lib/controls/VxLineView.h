// TLineView: a read-only view of a large text that lays out and draws only
// the rows on screen, so that a text of millions of lines is shown at once
// and scrolls smoothly. The text is one UTF-8 buffer with a row index
// (TLineText); every row has the height of the font's line.
//
// Offers: selection with the mouse (Shift+click extends) and with Shift plus
// the cursor keys, Ctrl+A, Ctrl+C / Ctrl+Insert, scrolling by keys, wheel and
// scroll bars, the window's font and colours, and right-to-left drawing
// (rows aligned to the right edge). Long lines do not wrap: they scroll
// horizontally (the scroll width grows with the widest row seen).
#pragma once
#include <functional>
#include <string>

#include <wx/scrolbar.h>
#include <wx/window.h>

#include "VxInput.h"
#include "VxLineText.h"
#include "VxWinControl.h"

class TLineView : public TWinControl<wxWindow> {
 public:
  TLineView(TComponent* AOwner, wxWindow* AParent);

  // Replaces the text; the selection collapses to the start, the view goes
  // to the first row.
  void SetText(std::string AText);
  const std::string& Text() const { return FText.Text(); }
  const TLineText& Lines() const { return FText; }

  // Selection as byte offsets (anchor: where it started; caret: the moving end).
  size_t SelAnchor() const { return FAnchor; }
  size_t Caret() const { return FCaret; }
  void SetSelection(size_t AAnchor, size_t ACaret);
  void SelectAll();
  std::string SelectedText() const;
  // Copies the selection to the clipboard through OnCopy (when set).
  void CopySelection();

  // Scrolling: the first row on screen; the caret kept in view.
  size_t TopRow() const { return FTopRow; }
  void SetTopRow(size_t ARow);
  void ScrollToCaret();
  void ScrollToEnd();
  int VisibleRows() const;
  int RowHeight() const { return FRowHeight; }
  int HorizontalOffset() const { return FLeft; }

  bool RightToLeft() const { return FRightToLeft; }
  void SetRightToLeft(bool ARightToLeft);
  // When set, the view takes the direction of its top-level window whenever
  // it is drawn (a language switch mirrors the window, not each control).
  bool FollowTopLevelDirection = false;

  // The offset nearest to a point in client coordinates.
  size_t OffsetAt(wxPoint APoint);
  // The client point of the start of the character at AOffset (its row's top).
  wxPoint PointOf(size_t AOffset);

  // Hooks for the memo that hosts the view.
  // Copy: ACanCopy false cancels; a text put in AText replaces the selection's.
  std::function<void(std::string& AText, bool& ACanCopy)> OnCopy;
  // The wheel step; true when handled (then the view does not scroll).
  std::function<bool(TShiftState AShift, int AWheelDelta)> OnWheel;

  bool SetFont(const wxFont& AFont) override;
  bool SetBackgroundColour(const wxColour& AColour) override;
  bool SetForegroundColour(const wxColour& AColour) override;
  bool AcceptsFocus() const override { return true; }

 private:
  wxString RowText(size_t ARow) const;
  // X of the character at byte AOffset of row ARow, in client coordinates.
  int XOfOffset(wxDC& ADC, size_t ARow, size_t AOffset);
  size_t OffsetAtX(wxDC& ADC, size_t ARow, int AX);
  int TextAreaWidth() const;
  int TextAreaHeight() const;
  int RowLeft(int ARowWidth) const;  // the x where a row of that width starts
  void MeasureFont();
  void MeasureVisibleRows();
  void UpdateScrollBars();
  void ArrangeScrollBars();
  void Paint(wxDC& ADC);
  void KeyDown(wxKeyEvent& AEvent);
  void MoveCaret(size_t AOffset, bool AExtend);
  void SetLeft(int ALeft);

  TLineText FText;
  size_t FAnchor = 0, FCaret = 0;
  size_t FTopRow = 0;
  int FLeft = 0;           // horizontal scroll in pixels
  int FWidestRow = 0;      // widest row measured so far, pixels
  int FRowHeight = 16;
  int FMargin = 4;
  int FWantedX = -1;       // the column that up/down keep
  bool FRightToLeft = false;
  bool FSelecting = false;
  wxScrollBar* FVBar = nullptr;
  wxScrollBar* FHBar = nullptr;
};
