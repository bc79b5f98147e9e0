// TLineView: the memo's view of a text of any size, editable as the memo is.
// It lays out and draws only the rows on screen, so that a text of millions
// of lines is shown at once, scrolls smoothly and takes a keystroke in the
// same time at any size. The text is a TLineText (a gap buffer with a lazily
// shifted index of its lines); every row has the height of the font's line.
//
// Offers: typing (also the text an input method commits), Return, Backspace,
// Delete (Ctrl: a word), cut, copy and paste (Ctrl+X/C/V, Shift+Delete,
// Ctrl+Insert, Shift+Insert), Ctrl+Z and Ctrl+Shift+Z / Ctrl+Y, selection
// with the mouse (Shift+click extends, a double click takes a word) and with
// Shift plus the cursor keys, Ctrl+A, scrolling by keys, wheel and scroll
// bars, the window's font and colours.
//
// Rows are laid out by Pango, each with its own reading order: a row takes
// the direction of its first strong letter (a row of Hebrew reads right to
// left in a left-to-right view), and stands at its own start side, or at
// the view's reading side while the view reads right to left or
// LinesAtReadingSide is set. A view of table rows (TableRows) lays each row
// out in the view's direction, the cells (apart by two or more blanks) each
// in its own: the columns stand in the view's order whatever script a cell
// holds. Nothing of this is put into the text.
//
// A line does not wrap: it is one row that scrolls sideways as a whole. A
// row longer than LongRowBytes is laid out in pieces cut between words (in
// a word longer than a piece, at a character), so that a line of some
// hundred thousand characters costs no more to draw or to edit than the
// pieces on screen; the pieces of such a row follow each other in the row's
// direction.
#pragma once
#include <functional>
#include <list>
#include <string>
#include <unordered_map>
#include <vector>

#include <wx/scrolbar.h>
#include <wx/window.h>

#include "VxInput.h"
#include "VxLineText.h"
#include "VxWinControl.h"

class TLineView : public TWinControl<wxWindow> {
 public:
  TLineView(TComponent* AOwner, wxWindow* AParent);
  ~TLineView() override;

  // Replaces the text (not undoable); the selection collapses to the start,
  // the view goes to the first row.
  void SetText(std::string_view AText);
  std::string Text() const { return FText.Text(); }
  const TLineText& Lines() const { return FText; }

  // Selection as byte offsets (anchor: where it started; caret: the moving end).
  size_t SelAnchor() const { return FAnchor; }
  size_t Caret() const { return FCaret; }
  void SetSelection(size_t AAnchor, size_t ACaret);
  void SelectAll();
  std::string SelectedText() const;
  // Copies the selection to the clipboard through OnCopy (when set).
  void CopySelection();

  // Editing as the user edits (each fires OnChange, each can be undone).
  // Replaces the selection by AText, the caret after it.
  void ReplaceSelection(const std::string& AText);
  void Cut();
  void Paste();
  void Undo();
  void Redo();
  bool CanUndo() const { return FUndo.CanUndo(); }
  bool CanRedo() const { return FUndo.CanRedo(); }
  bool ReadOnly = false;

  // Scrolling: the first row on screen; the caret kept in view.
  size_t TopRow() const { return FTopRow; }
  void SetTopRow(size_t ARow);
  void ScrollToCaret();
  void ScrollToEnd();
  int VisibleRows() const;
  int RowHeight() const { return FRowHeight; }
  int HorizontalOffset() const { return FLeft; }
  void SetHorizontalOffset(int ALeft);

  bool RightToLeft() const { return FRightToLeft; }
  void SetRightToLeft(bool ARightToLeft);
  // When set, the view takes the direction of its top-level window whenever
  // it is drawn (a language switch mirrors the window, not each control).
  bool FollowTopLevelDirection = false;
  // Every row stands at the view's reading side, also while it reads left
  // to right (a row of Hebrew then starts at the left).
  void SetLinesAtReadingSide(bool AValue);
  bool LinesAtReadingSide() const { return FLinesAtReadingSide; }
  // Rows of a padded table: see above.
  void SetTableRows(bool AValue);
  bool TableRows() const { return FTableRows; }

  // A row longer than this is laid out in pieces of about PieceBytes.
  static constexpr size_t LongRowBytes = 4096;
  static constexpr size_t PieceBytes = 1024;
  // The most bytes one layout of the view has held since the text was set
  // (a row, or a piece of a long row).
  size_t LongestLayoutBytes() const { return FLongestLayout; }

  // The offset nearest to a point in client coordinates.
  size_t OffsetAt(wxPoint APoint);
  // The client point of the caret place before the character at AOffset
  // (its row's top).
  wxPoint PointOf(size_t AOffset);
  // The x extent (client coordinates) the characters [AFrom, ATo) of one
  // row cover on screen (their visual runs may be apart; this is the span).
  bool SpanOf(size_t AFrom, size_t ATo, int& ALeft, int& ARight);

  // Hooks for the memo that hosts the view.
  // Copy and cut: ACanCopy false cancels; a text put in AText goes to the
  // clipboard instead of the selection's.
  std::function<void(std::string& AText, bool& ACanCopy)> OnCopy;
  // The wheel step; true when handled (then the view does not scroll).
  std::function<bool(TShiftState AShift, int AWheelDelta)> OnWheel;
  // The user changed the text.
  std::function<void()> OnChange;

  bool SetFont(const wxFont& AFont) override;
  bool SetBackgroundColour(const wxColour& AColour) override;
  bool SetForegroundColour(const wxColour& AColour) override;
  bool AcceptsFocus() const override { return true; }

  // The client area the rows are drawn in (without the scroll bars).
  wxRect TextArea() const { return wxRect(TextAreaLeft(), 0, TextAreaWidth(), TextAreaHeight()); }
  int Margin() const { return FMargin; }

  // A row laid out: its pieces in logical order, each with its place
  // (counted from the row's start side) and width.
  struct TPiece {
    size_t From = 0, To = 0;  // bytes of the text
    int X = 0, Width = 0;
    uint64_t Key = 0;         // the piece's bytes and direction, for the width cache
  };
  struct TRow {
    size_t Start = 0, End = 0;
    bool Rtl = false;         // the row's base direction
    bool AlignRight = false;  // the row stands at the right edge
    bool Cells = false;       // a table row: each piece one cell with the blanks before it
    int Width = 0;
    std::vector<TPiece> Pieces;
  };

  // Row ARow laid out (valid until the text, the font or the direction changes).
  const TRow& RowLayout(size_t ARow);

 private:
  struct TLayout;  // a laid-out piece (Pango), cached while the text stays
  TLayout* PieceLayout(const TRow& ARowLayout, size_t APiece);
  int RowLeft(const TRow& ARow) const;  // the x where the row's left edge stands
  int PieceLeft(const TRow& ARow, const TPiece& APiece) const;
  int XOfOffset(size_t ARow, size_t AOffset);
  size_t OffsetAtX(size_t ARow, int AX);
  int TextAreaWidth() const;
  int TextAreaHeight() const;
  int TextAreaLeft() const;
  void ForgetLayouts();
  void MakeContexts();
  void MeasureFont();
  void MeasureVisibleRows();
  void UpdateScrollBars();
  void ArrangeScrollBars();
  void Paint(wxDC& ADC);
  void KeyDown(wxKeyEvent& AEvent);
  void CharTyped(wxKeyEvent& AEvent);
  void MoveCaret(size_t AOffset, bool AExtend);
  size_t VisualStep(size_t AOffset, bool ARight);
  size_t WordStep(size_t AOffset, bool AForward) const;
  void SetLeft(int ALeft);
  int HorizontalMax() const;
  // Replaces [AFrom, ATo) by AText as one user edit; the caret ends after it.
  void Edit(size_t AFrom, size_t ATo, const std::string& AText, TLineUndo::TKind AKind);
  void Changed();
  void TellInputMethodWhereTheCaretIs();

  TLineText FText;
  TLineUndo FUndo;
  size_t FAnchor = 0, FCaret = 0;
  size_t FTopRow = 0;
  int FLeft = 0;           // horizontal scroll in pixels
  int FWidestRow = 0;      // widest row measured so far, pixels
  int FRowHeight = 16;
  int FMargin = 4;
  int FCharWidth = 8;      // the width of a digit: a table's column is counted in it
  int FBlankWidth = 8;
  int FWantedX = -1;       // the column that up/down keep
  bool FRightToLeft = false;
  bool FLinesAtReadingSide = false;
  bool FTableRows = false;
  bool FSelecting = false;
  size_t FLongestLayout = 0;
  wxScrollBar* FVBar = nullptr;
  wxScrollBar* FHBar = nullptr;
  // Pango contexts for rows read left to right and right to left.
  void* FContextLtr = nullptr;
  void* FContextRtl = nullptr;
  // Rows laid out for the current text (by row start), and the layouts of
  // their pieces, the oldest dropped first.
  uint64_t FLayoutVersion = 0;
  std::unordered_map<size_t, TRow> FRows;
  std::list<TLayout> FLayoutAge;  // the newest first
  std::unordered_map<size_t, std::list<TLayout>::iterator> FLayouts;  // by the piece's first byte
  // Widths of pieces of long rows, by their bytes and direction, kept across
  // edits (an edit changes the pieces near it only).
  std::unordered_map<uint64_t, int> FPieceWidths;
};
