// TCollapsibleSplitterPanel: a splitter panel whose two sides collapse to
// their header bars. Each side has a top bar with a caption and an
// open/closed marker and a content area for the owner's controls. Closing a
// side docks it at its edge, shrunk to its top bar, and lets the other side
// take the room; a side-by-side panel turns into a stack while one side is
// closed. The splitter position survives the collapse and returns when both
// sides are open again.
//
// The open state is exchanged as an integer: 0 both sides closed, 1 both
// open, 2 only side A open, 3 only side B open, -1 a side missing.
#pragma once
#include <functional>
#include <string>

#include "CollapsiblePanel.h"
#include "SplitterPanel.h"

enum TCollapsibleSplitterPanelCollapseBehaviorHorizontal { cbhVertical, cbhHorizontal };
enum TCollapsibleSplitterPanelSideSelector { cspSideA, cspSideB, cspNoSide };
using TCollapsibleSplitterPanelOrientation = TSplitterPanelOrientation;
using TCollapsibleSplitterPanelResizeBehavior = TSplitterPanelResizeBehavior;
using TCollapsibleSplitterPanelCollapseBehaviorCaptionBorderSpacing =
    TCollapsiblePanelCollapseBehaviorCaptionBorderSpacing;

using TCollapsibleSplitterPanelCanCollapseProc =
    std::function<void(TComponent* Sender, int ASideIndex, bool AOpen, bool& ACanCollapse)>;

class TCollapsibleSplitterPanelSide;
class TCollapsibleSplitterPanelSideTab;

class TCollapsibleSplitterPanel : public TSplitterPanelCore {
 public:
  TCollapsibleSplitterPanel(TComponent* AOwner, wxWindow* AParent);
  ~TCollapsibleSplitterPanel() override;

  TCollapsibleSplitterPanelSide* GetSide(int AIndex) const;
  void SetSideOpen(int AIndex, bool AOpen);
  int GetOpenState() const;
  void SetOpenState(int AState);

  TCollapsibleSplitterPanelCollapseBehaviorHorizontal CollapseBehaviorHorizontal = cbhHorizontal;
  TCollapsibleSplitterPanelCollapseBehaviorCaptionBorderSpacing CollapseBehaviorCaptionBorderSpacing = cbcbsNoChange;
  bool OpenSideOnCollapsingOtherSide = true;
  TCollapsibleSplitterPanelSideSelector AutoSizeSide() const { return FAutoSizeSide; }
  void SetAutoSizeSide(TCollapsibleSplitterPanelSideSelector AValue);

  TNotifyEvent OnChange;
  TCollapsibleSplitterPanelCanCollapseProc OnCanCollapse;

  int GetSplitterPositionPerTenThousand() override;
  bool SetSplitterPositionRelative(double AValue) override;
  bool SidesReversed() const { return FSidesReversed; }
  bool BothCollapsedSideBySide() const { return FBothCollapsedSideBySide; }

 protected:
  bool ApplySplitterPosition(int& APos, bool AUpdateRelative, bool AUpdateFixed) override;
  bool CanApplyResizeBehavior() const override { return !FBusy && !FChangingAutoSizeSide; }
  void DoResize() override;
  wxSize DoGetBestSize() const override;

 private:
  friend class TCollapsibleSplitterPanelSide;
  void CreateSides();
  void ApplyOpenVisuals(TCollapsibleSplitterPanelSide* ASide, bool AOpen, bool AOtherOpen);
  void AlignSides(bool AReversed);
  void SwitchOrientation(TSplitterPanelOrientation AValue);
  // The side of an outer collapsible splitter panel whose content area holds
  // this panel, nullptr when none.
  TCollapsibleSplitterPanelSide* OuterSide() const;
  double FRememberedPosition = -1.0;
  bool FBusy = false;
  bool FChangingAutoSizeSide = false;
  bool FOrientationSwitched = false;
  bool FSidesReversed = false;
  bool FOuterSideAutoSized = false;
  bool FBothCollapsedSideBySide = false;
  TCollapsibleSplitterPanelSideSelector FAutoSizeSide = cspNoSide;
};

class TCollapsibleSplitterPanelSide : public TWinControl<TFocusContainer<wxWindow>>, public TLabelHeaderProperties {
 public:
  TCollapsibleSplitterPanelSide(TComponent* AOwner, wxWindow* AParent);
  ~TCollapsibleSplitterPanelSide() override;

  TCollapsibleSplitterPanelSideTab* GetContent() const { return FContent; }
  // 0 side A, 1 side B, -1 until placed.
  int SideIndex() const { return FIndex; }

  bool Open() const { return FOpen; }
  // Asks the side's panel; a side on no collapsible splitter panel keeps
  // its value.
  void SetOpen(bool AValue);
  void SetCaptionBorderSpacingTop(int AValue);
  void SetCaptionBorderSpacingBottom(int AValue);
  bool ShowTopBar() const { return FShowTopBar; }
  void SetShowTopBar(bool AValue);
  void SetColor(const wxColour& AColour);
  // Sized by its content: the top bar plus the shown content.
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool AValue);
  void AdjustSize();
  void UpdateSideConstraints();
  int TopBarHeight() const;

  TNotifyEvent OnChange;
  TNotifyEvent OnResize;
  TRawPanel* TopBar() const { return FTopBar; }
  TImageCheckBox* Marker() const { return FMarker; }
  // The spacing above and below the caption and marker now.
  int CurrentTopSpacing() const { return FCurTop; }
  int CurrentBottomSpacing() const { return FCurBottom; }
  bool CreatedByPanel = false;

 protected:
  void HeaderChanged() override { Arrange(); }
  void ToggleOpen() override { SetOpen(!FOpen); }

 private:
  friend class TCollapsibleSplitterPanel;
  friend class TCollapsibleSplitterPanelSideTab;
  void Arrange();
  TCollapsibleSplitterPanel* Panel() const;
  TRawPanel* FTopBar = nullptr;
  TImageCheckBox* FMarker = nullptr;
  TCollapsibleSplitterPanelSideTab* FContent = nullptr;
  int FIndex = -1;
  int FParkedMinHeight = -1;
  bool FOpen = true;
  bool FShowTopBar = true;
  bool FAutoSize = false;
  bool FDestroying = false;
  int FCurTop = 0, FCurBottom = 0;
};

class TCollapsibleSplitterPanelSideTab : public TWinControl<TFocusContainer<wxWindow>> {
 public:
  TCollapsibleSplitterPanelSideTab(TComponent* AOwner, wxWindow* AParent);
  ~TCollapsibleSplitterPanelSideTab() override;
  // The height its children ask for.
  int PreferredHeight() const;
  bool CreatedBySide = false;
  TNotifyEvent OnResize;
};
