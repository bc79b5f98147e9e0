// TTabbedLabel: a light tab strip drawn as text: an optional bold caption,
// then a row of tab captions with the selected one in bold, separated by
// lines or framed by box outlines. A click on a tab reports its index.
//
// The drawing is computed by TabbedLabelLayout against a text measurer, so
// the strip's geometry can be checked without a screen.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include <wx/window.h>

#include "QNKTypes.h"
#include "TextFitting.h"
#include "VxWinControl.h"

using TTabClickNotification = std::function<void(TComponent* Sender, int ATab)>;

struct TTabbedLabelSettings {
  std::string Caption;
  TStrArray Tabs;
  int TabIndex = -1;
  bool TabSelectedBold = true;
  int FixedTabWidth = 0;
  int TabSpacing = 15;
  bool TabSpacingSidewards = false;
  int TabStartPosition = 0;
  bool DrawTabBorders = true;
  bool DrawTabRects = false;
};

struct TTabbedLabelText {
  int X = 0;
  int Y = 0;
  std::string Text;
  bool Bold = false;
};
struct TTabbedLabelLine {
  int X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
  bool operator==(const TTabbedLabelLine&) const = default;
};
struct TTabbedLabelDrawing {
  std::vector<TTabbedLabelText> Texts;  // the caption first when there is one
  std::vector<TTabbedLabelLine> Lines;  // in the border colour
  int FirstTabLeft = 0;                 // hit-test edges
  int LastTabRight = 0;
  TIntArray TabRights;
};

// What a strip of AWidth x AHeight draws; ARegular measures in the regular
// font, ABold in the bold one.
TTabbedLabelDrawing TabbedLabelLayout(const TTabbedLabelSettings& S, int AWidth, int AHeight,
                                      const TTextMeasurer& ARegular, const TTextMeasurer& ABold);
// The tab at X: -1 left of the first tab or past the last edge.
int TabbedLabelTabAt(const TTabbedLabelDrawing& D, int X);
// The width the strip asks for (the caption is not counted).
int TabbedLabelPreferredWidth(const TTabbedLabelSettings& S, const TTextMeasurer& ARegular);

class TTabbedLabel : public TWinControl<TNoFocusControl<wxWindow>> {
 public:
  TTabbedLabel(TComponent* AOwner, wxWindow* AParent);

  const std::string& Caption() const { return FS.Caption; }
  void SetCaption(const std::string& AValue);
  const TStrArray& Tabs() const { return FS.Tabs; }
  // Copies the captions; a non-empty list selects the first tab.
  void SetTabs(const TStrArray& AValue);
  int TabCount() const { return static_cast<int>(FS.Tabs.size()); }
  int TabIndex() const { return FS.TabIndex; }
  void SetTabIndex(int AValue);
  // Replaces a tab's caption; an index beyond the list pads it with empty
  // captions first; a negative index does nothing.
  void SetTabCaption(int AIndex, const std::string& ACaption);
  bool TabSelectedBold() const { return FS.TabSelectedBold; }
  void SetTabSelectedBold(bool AValue);
  int FixedTabWidth() const { return FS.FixedTabWidth; }
  void SetFixedTabWidth(int AValue);
  int TabSpacing() const { return FS.TabSpacing; }
  void SetTabSpacing(int AValue);
  bool TabSpacingSidewards() const { return FS.TabSpacingSidewards; }
  void SetTabSpacingSidewards(bool AValue);
  int TabStartPosition() const { return FS.TabStartPosition; }
  void SetTabStartPosition(int AValue);
  bool DrawTabBorders() const { return FS.DrawTabBorders; }
  void SetDrawTabBorders(bool AValue);
  bool DrawTabRects() const { return FS.DrawTabRects; }
  void SetDrawTabRects(bool AValue);
  wxColour TabBorderColor() const { return FBorderColor; }
  void SetTabBorderColor(const wxColour& AValue);
  wxAlignment TabAlignment() const { return FAlignment; }
  void SetTabAlignment(wxAlignment AValue);
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool AValue);
  void AdjustSize();

  TTabClickNotification OnTabClick;

  // The layout of the last paint (hit tests use it).
  const TTabbedLabelDrawing& Drawing() const { return FDrawing; }
  // What the mouse does (the toolkit's mouse events call these).
  void MouseDown(int X, int Y);
  void MouseMove(int X, int Y);
  wxStockCursor CurrentCursor() const { return FCursor; }
  // Lays out as a paint does, without painting.
  void Relayout();

 protected:
  wxSize DoGetBestSize() const override;

 private:
  void Paint();
  void SetCursorKind(wxStockCursor ACursor);
  void Changed(bool AResize);
  TTabbedLabelSettings FS;
  TTabbedLabelDrawing FDrawing;
  wxColour FBorderColor;
  wxAlignment FAlignment = wxALIGN_LEFT;
  bool FAutoSize = false;
  wxStockCursor FCursor = wxCURSOR_HAND;
  // Counts the changes of the tabs and of the selected tab, so that a click
  // can tell whether the click handler chose for itself.
  unsigned FTabChanges = 0;
};
