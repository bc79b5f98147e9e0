// TMultiLabel: a one-line label with three captions in one row: one at the
// leading edge, one at the trailing edge and one centred. A caption that
// does not fit can be cut with "...", shortened as a file path, or can hide
// the other captions. In a right-to-left window the right caption stands at
// the left edge and the left caption at the right edge.
#pragma once
#include <string>

#include <wx/window.h>

#include "TextFitting.h"
#include "VxWinControl.h"

enum TMultiLabelWordWrapType { mwtNone, mwtDotsRight, mwtMinimizeFileName, mwtDotsRightAndHideOthers };

struct TMultiLabelText {
  std::string Text;  // empty: not drawn
  int X = 0;         // from the left edge as the user sees it
};
struct TMultiLabelDrawing {
  TMultiLabelText First;   // at the left edge
  TMultiLabelText Second;  // at the right edge
  TMultiLabelText Center;  // drawn last, over the others
};

// What a label of AWidth pixels shows.
TMultiLabelDrawing MultiLabelLayout(int AWidth, const std::string& ALeft, const std::string& ACenter,
                                    const std::string& ARight, TMultiLabelWordWrapType AWrapLeft,
                                    TMultiLabelWordWrapType AWrapRight, bool ARightToLeft,
                                    const TTextMeasurer& ACanvas);

class TMultiLabel : public TWinControl<wxWindow> {
 public:
  TMultiLabel(TComponent* AOwner, wxWindow* AParent);

  const std::string& CaptionLeft() const { return FLeft; }
  void SetCaptionLeft(const std::string& AValue);
  const std::string& CaptionCenter() const { return FCenter; }
  void SetCaptionCenter(const std::string& AValue);
  const std::string& CaptionRight() const { return FRight; }
  void SetCaptionRight(const std::string& AValue);
  TMultiLabelWordWrapType WordWrapLeft() const { return FWrapLeft; }
  void SetWordWrapLeft(TMultiLabelWordWrapType AValue);
  TMultiLabelWordWrapType WordWrapCenter() const { return FWrapCenter; }
  void SetWordWrapCenter(TMultiLabelWordWrapType AValue);
  TMultiLabelWordWrapType WordWrapRight() const { return FWrapRight; }
  void SetWordWrapRight(TMultiLabelWordWrapType AValue);
  // With AutoSize the label is one text line high; its width is left alone.
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool AValue);
  void AdjustSize();
  // A new font repaints the label and, with AutoSize, gives it the height
  // of a line in that font.
  bool SetFont(const wxFont& AFont) override;

  // What the label shows at its current width.
  TMultiLabelDrawing Drawing() const;
  // How often the label asked to be repainted.
  int Invalidations() const { return FInvalidations; }
  TNotifyEvent OnResize;

 protected:
  wxSize DoGetBestSize() const override;

 private:
  void Changed();
  void Paint();
  std::string FLeft = "Left", FCenter = "Center", FRight = "Right";
  TMultiLabelWordWrapType FWrapLeft = mwtNone, FWrapCenter = mwtNone, FWrapRight = mwtNone;
  bool FAutoSize = true;
  int FInvalidations = 0;
};
