// TTabPanel: a light page control: a TTabbedLabel as tab strip at the top or
// bottom and a set of pages (TTabPanelTab) of which only the selected one is
// shown, filling the rest of the panel.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include <wx/window.h>

#include "TabbedLabel.h"
#include "VxWinControl.h"

enum TTabPosition { tpTop, tpBottom, tpLeft, tpRight };

using TTabPanelChangeNotification = std::function<void(TComponent* Sender, int ANewOpenTabIndex)>;

class TTabPanelTab;

class TTabPanel : public TWinControl<TFocusContainer<wxWindow>> {
 public:
  TTabPanel(TComponent* AOwner, wxWindow* AParent);
  ~TTabPanel() override;

  // A new page with the panel's owner as owner; an empty caption becomes
  // "Tab" and the page's number. The first page becomes the shown one.
  TTabPanelTab* AddTab(const std::string& ACaption);
  // The page at AIndex, nullptr outside 0 .. TabCount - 1.
  TTabPanelTab* GetTab(int AIndex) const;
  int TabCount() const { return static_cast<int>(FPages.size()); }
  int TabIndex() const { return FTabIndex; }
  // Shows a page; -1 hides the shown one. Other values outside the pages,
  // and the current value, are ignored.
  void SetTabIndex(int AValue);
  // Shows AControl when it is one of the pages.
  void ShowControl(wxWindow* AControl);

  const std::string& Caption() const { return FCaption; }
  void SetCaption(const std::string& AValue);
  TTabPosition TabsPosition() const { return FTabsPosition; }
  void SetTabsPosition(TTabPosition AValue);
  wxAlignment TabsAlignment() const { return FStrip->TabAlignment(); }
  void SetTabsAlignment(wxAlignment AValue);
  wxColour TabsBorderColor() const { return FStrip->TabBorderColor(); }
  void SetTabsBorderColor(const wxColour& AValue);
  bool TabsDrawBorders() const { return FStrip->DrawTabBorders(); }
  void SetTabsDrawBorders(bool AValue);
  bool TabsDrawRects() const { return FStrip->DrawTabRects(); }
  void SetTabsDrawRects(bool AValue);
  int TabsSpacing() const { return FStrip->TabSpacing(); }
  void SetTabsSpacing(int AValue);
  bool TabsSpacingSidewards() const { return FStrip->TabSpacingSidewards(); }
  void SetTabsSpacingSidewards(bool AValue);
  int TabsStartPosition() const { return FStrip->TabStartPosition(); }
  void SetTabsStartPosition(int AValue);

  TTabPanelChangeNotification OnTabChange;
  TNotifyEvent OnResize;

  TTabbedLabel* Strip() const { return FStrip; }

 private:
  friend class TTabPanelTab;
  void RegisterPage(TTabPanelTab* APage);
  TTabbedLabel* FStrip = nullptr;
  std::vector<TTabPanelTab*> FPages;
  int FTabIndex = -1;
  std::string FCaption;
  TTabPosition FTabsPosition = tpTop;
  bool FDestroying = false;
};

// One page of a tab panel. Created with a tab panel as parent, or moved onto
// one later, it joins the panel's pages with its caption as its tab text. A
// page that moves away keeps its place and tab in the panel it leaves.
class TTabPanelTab : public TWinControl<TFocusContainer<wxWindow>> {
 public:
  TTabPanelTab(TComponent* AOwner, wxWindow* AParent, const std::string& ACaption = "");
  ~TTabPanelTab() override;
  bool Reparent(wxWindowBase* ANewParent) override;
  const std::string& Caption() const { return FCaption; }
  void SetCaption(const std::string& AValue);
  std::string StrID;
  // The page's position in its panel, -1 when not on a tab panel.
  int Index() const;

 private:
  friend class TTabPanel;
  std::string FCaption;
  // The tab panel the page is on (nullptr elsewhere) and every panel whose
  // pages hold it, so that a freed page leaves all of them.
  TTabPanel* FPanel = nullptr;
  std::vector<TTabPanel*> FHeldBy;
};
