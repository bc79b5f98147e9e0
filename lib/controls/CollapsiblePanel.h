// TCollapsiblePanel: a section with a header bar (bold caption and an
// open/closed marker) and a content area that opens and closes by a click on
// the header. A linked menu item mirrors the open state and toggles it.
//
// The header bar arrangement (caption at the leading edge, marker at the
// trailing edge, both centred vertically within their spacings) is shared
// with the check panel and the collapsible splitter panel. In a right-to-left
// window the toolkit mirrors it, so the marker comes to the left.
#pragma once
#include <string>

#include "ImageCheckBox.h"
#include "RawPanel.h"
#include "VxStdCtrls.h"
#include "VxWinControl.h"

class TMenuItem;

enum TCollapsiblePanelCollapseBehaviorCaptionBorderSpacing { cbcbsNoChange, cbcbsShrink };

// Spacings of a header's caption and marker: Left/Right are the caption's
// space on both of its sides (CaptionLeftRight) and the marker's
// (MarkerLeftRight); Top/Bottom apply to caption and marker alike.
struct THeaderSpacing {
  int CaptionLeftRight = 0;
  int MarkerLeftRight = 0;
  int Top = 0;
  int Bottom = 0;
};

// Sizes the header to its caption and marker and places them. With
// ACaptionFills the caption takes the width left by the marker.
void ArrangeHeaderBar(TRawPanel* AHeader, wxWindow* ACaption, bool ACaptionFills, TImageCheckBox* AMarker,
                      const THeaderSpacing& ASpacing);

class TCollapsiblePanelTab;

class TCollapsiblePanel : public TWinControl<wxWindow> {
 public:
  TCollapsiblePanel(TComponent* AOwner, wxWindow* AParent);
  ~TCollapsiblePanel() override;

  TCollapsiblePanelTab* GetContent() const { return FContent; }
  bool IsOpen() const { return FOpen; }
  void SetOpenAsInt(int AValue) { SetOpen(AValue == 1); }

  bool Open() const { return FOpen; }
  void SetOpen(bool AValue);
  const std::string& Caption() const { return FCaption; }
  void SetCaption(const std::string& AValue);
  bool CaptionBold() const { return FCaptionBold; }
  void SetCaptionBold(bool AValue);
  int CaptionBorderSpacingLeft() const { return FSpacingLeft; }
  void SetCaptionBorderSpacingLeft(int AValue);
  int CaptionBorderSpacingRight() const { return FSpacingRight; }
  void SetCaptionBorderSpacingRight(int AValue);
  int CaptionBorderSpacingTop() const { return FSpacingTop; }
  void SetCaptionBorderSpacingTop(int AValue);
  int CaptionBorderSpacingBottom() const { return FSpacingBottom; }
  void SetCaptionBorderSpacingBottom(int AValue);
  TCollapsiblePanelCollapseBehaviorCaptionBorderSpacing CollapseBehaviorCaptionBorderSpacing() const {
    return FCollapseBehavior;
  }
  void SetCollapseBehaviorCaptionBorderSpacing(TCollapsiblePanelCollapseBehaviorCaptionBorderSpacing AValue) {
    FCollapseBehavior = AValue;
  }
  TMenuItem* MenuItem() const { return FMenuItem; }
  void SetMenuItem(TMenuItem* AItem);

  TNotifyEvent OnChange;
  TNotifyEvent OnClick;
  TNotifyEvent OnResize;

  TRawPanel* Header() const { return FHeader; }
  TLabel* CaptionLabel() const { return FLabel; }
  TImageCheckBox* Marker() const { return FMarker; }
  // The space under the header's caption and marker now.
  int CurrentBottomSpacing() const { return FCurrentBottom; }

 private:
  friend class TCollapsiblePanelTab;
  void CreateContent();
  void Arrange();
  TRawPanel* FHeader = nullptr;
  TLabel* FLabel = nullptr;
  TImageCheckBox* FMarker = nullptr;
  TCollapsiblePanelTab* FContent = nullptr;
  TMenuItem* FMenuItem = nullptr;
  std::string FCaption = "CollapsiblePanel";
  bool FCaptionBold = true;
  bool FOpen = true;
  bool FDestroying = false;
  int FSpacingLeft = 0, FSpacingRight = 0, FSpacingTop = 0, FSpacingBottom = 0;
  int FCurrentBottom = 0;
  TCollapsiblePanelCollapseBehaviorCaptionBorderSpacing FCollapseBehavior = cbcbsNoChange;
};

// The content area of a collapsible panel: fills the panel below the header.
class TCollapsiblePanelTab : public TWinControl<wxWindow> {
 public:
  TCollapsiblePanelTab(TComponent* AOwner, wxWindow* AParent);
  ~TCollapsiblePanelTab() override;
  bool Reparent(wxWindowBase* ANewParent) override;
  bool CreatedByPanel = false;
  TNotifyEvent OnResize;
};
