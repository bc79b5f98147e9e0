// TCheckPanel: a section whose header is a check box: checking it opens the
// content, unchecking closes it. The header also holds the open/closed
// marker, which (like a click on the header's free area) toggles the open
// state without changing the check box.
#pragma once
#include <string>

#include "CheckBoxML.h"
#include "CollapsiblePanel.h"

class TCheckPanelTab;

class TCheckPanel : public TSectionPanel {
 public:
  TCheckPanel(TComponent* AOwner, wxWindow* AParent);
  ~TCheckPanel() override;

  TCheckPanelTab* GetContent() const;

  bool Open() const { return FOpen; }
  void SetOpen(bool AValue);
  bool Checked() const { return FChecked; }
  void SetChecked(bool AValue);
  const std::string& Caption() const { return FCaption; }
  void SetCaption(const std::string& AValue);
  int CaptionBorderSpacingLeft() const { return FSpacing.CaptionLeftRight; }
  void SetCaptionBorderSpacingLeft(int AValue);
  int CaptionBorderSpacingRight() const { return FSpacing.MarkerLeftRight; }
  void SetCaptionBorderSpacingRight(int AValue);
  int CaptionBorderSpacingTop() const { return FSpacing.Top; }
  void SetCaptionBorderSpacingTop(int AValue);
  int CaptionBorderSpacingBottom() const { return FSpacing.Bottom; }
  void SetCaptionBorderSpacingBottom(int AValue);

  TNotifyEvent OnChange;

  TCheckBoxML* CheckBox() const { return FCheckBox; }

 private:
  void Arrange();
  void CheckBoxChanged();
  TCheckBoxML* FCheckBox = nullptr;
  std::string FCaption = "CheckPanel";
  bool FChecked = false;
  THeaderSpacing FSpacing;
};

// The content area of a check panel: fills the panel below the header.
class TCheckPanelTab : public TSectionTab<TCheckPanel> {
 public:
  using TSectionTab::TSectionTab;
};

inline TCheckPanelTab* TCheckPanel::GetContent() const { return static_cast<TCheckPanelTab*>(FContentArea); }
