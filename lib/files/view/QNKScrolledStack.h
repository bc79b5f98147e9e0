// A stack of controls that scrolls where its window is too low for it: a
// scrolled area holds a panel on which the controls are stacked from the top
// (aligned alTop); the panel is as wide as the area and as high as its
// controls need (at least the area's height), and the area scrolls over the
// rest, with the wheel, its scroll bar, or as the focus moves to a control
// out of sight. The filter panel of the folder dialog and the pages of the
// file list's filter dialog stack their options so: stacked on a fixed
// panel, the last options lay below its edge on a low screen, out of reach.
#pragma once
#include <utility>
#include <vector>

class TComponent;
class wxScrolledWindow;
class wxWindow;

// Makes the scrolled area (aligned alClient in AParent) and its panel (owned
// by AOwner); returns the panel, on which the caller stacks its controls. The
// area follows its size by itself; AAreas (optional) collects the pair for
// FitScrolledStack after a layout.
wxWindow* NewScrolledStack(TComponent* AOwner, wxWindow* AParent,
                           std::vector<std::pair<wxScrolledWindow*, wxWindow*>>* AAreas = nullptr);
// Sizes the panel to the area's width and its controls' height and gives the
// area that scroll range.
void FitScrolledStack(wxScrolledWindow* AArea, wxWindow* APanel);
// The scrolled area a stack's panel lies in (nullptr for another window).
wxScrolledWindow* ScrolledStackArea(wxWindow* APanel);
