// TCollapsiblePanel: a section with a header bar (bold caption and an
// open/closed marker) and a content area that opens and closes by a click on
// the header. A linked menu item mirrors the open state and toggles it.
//
// The header bar arrangement (caption at the leading edge, marker at the
// trailing edge, both centred vertically within their spacings) is shared
// with the check panel and the collapsible splitter panel. In a right-to-left
// window the toolkit mirrors it, so the marker comes to the left.
#pragma once
#include <functional>
#include <string>

#include "ImageCheckBox.h"
#include "RawPanel.h"
#include "VxClickLink.h"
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

// The header bar of a section that opens and closes: a raw panel aligned at
// the top of APanel (owned by AOwner) holding the open/closed marker (checked while open). The
// caller adds the caption control and binds the bar with BindSectionHeader.
struct TSectionHeader {
  TRawPanel* Bar = nullptr;
  TImageCheckBox* Marker = nullptr;
};
TSectionHeader CreateSectionHeader(TComponent* AOwner, wxWindow* APanel);
// A click on the bar's free area calls AToggle, a change of the marker
// ASetOpen with its new state, a new size of the bar AArrange.
void BindSectionHeader(const TSectionHeader& AHeader, std::function<void()> AToggle,
                       std::function<void(bool)> ASetOpen, std::function<void()> AArrange);
// A bold label on the bar as its caption; a click on it calls AToggle.
TLabel* CreateHeaderLabel(TComponent* AOwner, TRawPanel* ABar, const std::string& ACaption,
                          std::function<void()> AToggle);
// A header label in bold or in the normal weight.
void SetHeaderLabelBold(TLabel* ALabel, bool ABold);

// The part of a section panel's content area that does not depend on the
// kind of panel (see TSectionTab).
class TSectionTabBase : public TWinControl<TFocusContainer<wxWindow>> {
 public:
  TSectionTabBase(TComponent* AOwner, wxWindow* AParent);
  bool CreatedByPanel = false;
  TNotifyEvent OnResize;
};

template <class TPanel>
class TSectionTab;

// What the collapsible panel and the check panel share: the panel with its
// header bar and one content area below it, which the panel creates, shows
// while open and frees with itself unless the content came from elsewhere.
// OnClick reports a press of any mouse button on the panel's own surface,
// once per click; OnResize its new sizes.
class TSectionPanel : public TWinControl<TFocusContainer<wxWindow>> {
 public:
  ~TSectionPanel() override;
  TNotifyEvent OnClick;
  TNotifyEvent OnResize;
  TRawPanel* Header() const { return FHeader.Bar; }
  TImageCheckBox* Marker() const { return FHeader.Marker; }

 protected:
  TSectionPanel(TComponent* AOwner, wxWindow* AParent);
  // Frees the content area the panel created (from the destructor of the
  // derived panel, while its handlers can still run).
  void FreeContent();
  // Creates the panel's own content area, unless it has one.
  template <class TTab>
  void CreateContent() {
    if (FDestroying || FContentArea) return;
    auto* c = new TTab(Owner(), this);
    c->CreatedByPanel = true;
  }
  TSectionHeader FHeader;
  TSectionTabBase* FContentArea = nullptr;  // a TSectionTab of the panel's own kind
  bool FOpen = true;

 private:
  template <class TPanel>
  friend class TSectionTab;
  bool FDestroying = false;
};

// The content area of a section panel of kind TPanel: fills the panel below
// the header, shown while the panel is open. The first one placed on such a
// panel becomes its content; moved to another panel it becomes that one's.
template <class TPanel>
class TSectionTab : public TSectionTabBase {
 public:
  TSectionTab(TComponent* AOwner, wxWindow* AParent) : TSectionTabBase(AOwner, AParent) {
    if (auto* p = dynamic_cast<TPanel*>(AParent))
      if (!p->FContentArea) {
        p->FContentArea = this;
        Show(p->FOpen);
      }
  }
  ~TSectionTab() override {
    if (auto* p = dynamic_cast<TPanel*>(GetParent()))
      if (p->FContentArea == this) p->FContentArea = nullptr;
  }
  bool Reparent(wxWindowBase* ANewParent) override {
    wxWindow* old = GetParent();
    if (ANewParent == old) return false;
    auto* oldPanel = dynamic_cast<TPanel*>(old);
    if (oldPanel && oldPanel->FContentArea == this) oldPanel->FContentArea = nullptr;
    const bool r = TSectionTabBase::Reparent(ANewParent);
    if (oldPanel && oldPanel->FDestroying) return r;
    if (auto* p = dynamic_cast<TPanel*>(static_cast<wxWindow*>(ANewParent)))
      if (!p->FContentArea) p->FContentArea = this;
    return r;
  }
};

// The caption properties of a header bar with a bold label, shared by the
// collapsible panel and the sides of the collapsible splitter panel: the
// caption, its weight, its border spacings and the linked menu item (whose
// click toggles the open state). A change lays the header out again through
// HeaderChanged. The top and bottom spacings are written by the owner, which
// decides what they change beyond the header.
class TLabelHeaderProperties {
 public:
  explicit TLabelHeaderProperties(std::string ACaption) : FCaption(std::move(ACaption)) {}
  // Takes the linked menu item's click handler back (see SetMenuItem).
  virtual ~TLabelHeaderProperties();

  const std::string& Caption() const { return FCaption; }
  void SetCaption(const std::string& AValue);
  bool CaptionBold() const { return FCaptionBold; }
  void SetCaptionBold(bool AValue);
  int CaptionBorderSpacingLeft() const { return FSpacingLeft; }
  void SetCaptionBorderSpacingLeft(int AValue);
  int CaptionBorderSpacingRight() const { return FSpacingRight; }
  void SetCaptionBorderSpacingRight(int AValue);
  int CaptionBorderSpacingTop() const { return FSpacingTop; }
  int CaptionBorderSpacingBottom() const { return FSpacingBottom; }
  TMenuItem* MenuItem() const;
  // Links AItem (nullptr: none): its OnClick toggles the open state, its
  // check mark follows the open state. The link holds only while both
  // exist: unlinking the item (or linking another one) and freeing the
  // panel take the toggle handler back from the item, unless the item's
  // owner has given it another handler since; a freed item is forgotten.
  void SetMenuItem(TMenuItem* AItem);
  TLabel* CaptionLabel() const { return FLabel; }

 protected:
  virtual void HeaderChanged() = 0;
  virtual void ToggleOpen() = 0;
  TLabel* FLabel = nullptr;

 private:
  TClickLink FMenuItemLink;

 protected:
  std::string FCaption;
  bool FCaptionBold = true;
  int FSpacingLeft = 0, FSpacingRight = 0, FSpacingTop = 0, FSpacingBottom = 0;
};

class TCollapsiblePanelTab;

class TCollapsiblePanel : public TSectionPanel, public TLabelHeaderProperties {
 public:
  TCollapsiblePanel(TComponent* AOwner, wxWindow* AParent);
  ~TCollapsiblePanel() override;

  TCollapsiblePanelTab* GetContent() const;
  bool IsOpen() const { return FOpen; }
  void SetOpenAsInt(int AValue) { SetOpen(AValue == 1); }

  bool Open() const { return FOpen; }
  void SetOpen(bool AValue);
  void SetCaptionBorderSpacingTop(int AValue);
  void SetCaptionBorderSpacingBottom(int AValue);
  TCollapsiblePanelCollapseBehaviorCaptionBorderSpacing CollapseBehaviorCaptionBorderSpacing() const {
    return FCollapseBehavior;
  }
  void SetCollapseBehaviorCaptionBorderSpacing(TCollapsiblePanelCollapseBehaviorCaptionBorderSpacing AValue) {
    FCollapseBehavior = AValue;
  }

  TNotifyEvent OnChange;

  // The space under the header's caption and marker now.
  int CurrentBottomSpacing() const { return FCurrentBottom; }

 protected:
  void HeaderChanged() override { Arrange(); }
  void ToggleOpen() override { SetOpen(!FOpen); }

 private:
  void Arrange();
  int FCurrentBottom = 0;
  TCollapsiblePanelCollapseBehaviorCaptionBorderSpacing FCollapseBehavior = cbcbsNoChange;
};

// The content area of a collapsible panel: fills the panel below the header.
class TCollapsiblePanelTab : public TSectionTab<TCollapsiblePanel> {
 public:
  using TSectionTab::TSectionTab;
};

inline TCollapsiblePanelTab* TCollapsiblePanel::GetContent() const {
  return static_cast<TCollapsiblePanelTab*>(FContentArea);
}
