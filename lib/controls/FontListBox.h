// TFontListBox: an owner-drawn, owner-data list of fonts. Each row shows a
// sample text drawn in the row's own font and, below it, a subtitle
// (normally the font's name) in a fixed font. The owner supplies every row
// through OnData when the row is drawn, so the list keeps nothing of a font
// but a per-row cache (selected, height as last drawn, name). Rows have
// variable heights; the list scrolls row by row with its own vertical scroll
// bar, and the chosen font is reported through OnSelectFont.
//
// Only the rows on screen (and, for the page estimate, the rows of the last
// page that have no name yet) are asked for and drawn, so the list shows
// thousands of fonts without measuring them all.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include <wx/scrolbar.h>
#include <wx/window.h>

#include "QNKDocBaseDocument.h"
#include "QNKFontManager.h"
#include "VxInput.h"
#include "VxWinControl.h"

using TFontListBoxOnDataProc =
    std::function<void(TComponent* Sender, std::string& AFontName, std::string& ATextFont,
                       std::string& ATextSubTitle, TFontStyles& AFontStyles, int AIndex)>;
using TFontListBoxSelectItemProc = std::function<void(TComponent* Sender, const std::string& AFontName)>;
using TFontListBoxWheelProc = std::function<void(TComponent* Sender, TShiftState AShift, int AWheelDelta)>;

struct TFontListBoxItemInfoRec {
  bool RowSelected = false;
  int RowHeight = 0;  // as last drawn or estimated; 0 = not measured yet
  std::string RowFontName;
};
using TFontListBoxItemInfoRecArr = std::vector<TFontListBoxItemInfoRec>;

class TFontListBox : public TWinControl<wxWindow> {
 public:
  TFontListBox(TComponent* AOwner, wxWindow* AParent);
  ~TFontListBox() override;

  // The name of the current row's font (set when a row becomes current).
  std::string InitialFontName;
  bool OwnerData = false;
  bool MultiSelect = false;
  bool AllowDelKey = false;  // kept only

  bool ShowFont() const { return FShowFont; }
  void SetShowFont(bool AValue);
  bool ShowSubTitle() const { return FShowSubTitle; }
  void SetShowSubTitle(bool AValue);
  const std::string& SubTitleFont() const { return FSubTitleFont; }
  void SetSubTitleFont(const std::string& AValue);
  TColor SubTitleFontColor() const { return FSubTitleFontColor; }
  void SetSubTitleFontColor(TColor AValue);
  int SubTitleFontSize() const { return FSubTitleFontSize; }
  void SetSubTitleFontSize(int AValue);
  TColor FontColor() const { return FFontColor; }
  void SetFontColor(TColor AValue);
  // Points; 0 is the control's own font size.
  int FontSize() const { return FFontSize; }
  void SetFontSize(int AValue);
  int Count() const { return FCount; }
  // With OwnerData the count becomes AValue; in any case (when AValue
  // differs) the row cache is rebuilt empty and the selection is lost.
  void SetCount(int AValue);
  TColor BackgroundColor() const { return FBackgroundColor; }
  void SetBackgroundColor(TColor AValue);
  TColor HighlightColor() const { return FHighlightColor; }
  void SetHighlightColor(TColor AValue);
  // The colour selected rows are filled with: HighlightColor on a white
  // background, else the background shifted.
  TColor EffectiveHighlightColor() const { return FEffectiveHighlight; }
  int SpacingBetweenItems() const { return FSpacingBetweenItems; }
  void SetSpacingBetweenItems(int AValue);
  int SpacingInItems() const { return FSpacingInItems; }
  void SetSpacingInItems(int AValue);
  int ItemIndex() const { return FItemIndex; }
  int TopIndex() const { return FTopIndex; }
  int ItemsPerPage() const { return FItemsPerPage; }
  int SubTitleHeight() const { return FSubTitleHeight; }
  const TFontListBoxItemInfoRecArr& Rows() const { return FRows; }
  wxScrollBar* ScrollBar() const { return FScrollBar; }
  int LargeChange() const { return FLargeChange; }

  TFontListBoxOnDataProc OnData;
  TFontListBoxSelectItemProc OnSelectFont;
  // Bound to the list's own wheel handler; an owner may put its own in place.
  TFontListBoxWheelProc OnMouseWheel;

  void ClearSelection();
  void SelectAll();
  void MoveSelection(bool AClear, bool AUp);
  void SelectIndex(int AIndex, bool AClear);
  void ScrollIntoView(int AIndex);
  // The row whose band holds AY (from the top row, by cached heights); -1
  // below the last row.
  int ItemAtY(int AY) const;
  void NotifySelection();

  // What a key press, a mouse press and a wheel turn do (also for tests).
  // KeyDown tells whether the list used the key.
  bool KeyDown(int AKeyCode, TShiftState AShift);
  void MouseDown(TMouseButton AButton, TShiftState AShift, int X, int Y);
  void MouseWheel(TShiftState AShift, int AWheelDelta);

  // Mirrors the scroll bar and the texts for right-to-left reading.
  void SetRightToLeft(bool ARightToLeft);
  bool RightToLeft() const { return FRightToLeft; }

  // Draws the list into ADC (the paint handler's work); ADC is AWidth x
  // AHeight large.
  void PaintTo(wxDC& ADC, int AWidth, int AHeight);

 private:
  void ForgetRowHeights();
  std::string RowName(int AIndex);
  // Asks the owner for row AIndex (OnData); false when the handler set a
  // new count, so that the row asked for is no longer there as it was.
  bool AskRow(int AIndex, std::string& AName, std::string& AText, std::string& ASubTitle, TFontStyles& AStyles);
  void UpdateScrollRange();
  void ScrollBarChanged();
  void DoWheel(TShiftState AShift, int AWheelDelta);
  void ArrangeScrollBar();
  wxFont RowFont(const std::string& AName, int ASize, TFontStyles AStyles) const;
  int DrawingWidth() const;

  wxScrollBar* FScrollBar = nullptr;
  TFontListBoxItemInfoRecArr FRows;
  bool FShowFont = true;
  bool FShowSubTitle = false;
  std::string FSubTitleFont;
  TColor FSubTitleFontColor = 0x808080;
  int FSubTitleFontSize = 0;
  TColor FFontColor = 0;
  int FFontSize = 0;
  int FCount = 0;
  unsigned FCountChanges = 0;  // each new count rebuilds the row cache
  TColor FBackgroundColor = 0xFFFFFF;
  TColor FHighlightColor = 0xFFEBD7;
  TColor FEffectiveHighlight = 0xFFEBD7;
  int FSpacingBetweenItems = 8;
  int FSpacingInItems = 4;
  int FItemIndex = -1;
  int FTopIndex = 0;
  int FItemsPerPage = 0;
  int FSubTitleHeight = 0;
  int FLargeChange = 3;
  int FScrollPage = 0;  // the page size last given to the scroll bar
  bool FRightToLeft = false;
};
