// Reading order of windows, handed down as the component library hands it
// down: every window has a BiDiMode, and one whose ParentBiDiMode is on (the
// default) takes its parent's mode, at once and whenever the parent's mode
// changes later. Setting a window's own mode turns its ParentBiDiMode off.
//
// A window's mode reaches the toolkit as its layout direction, on every
// widget the window is made of (the edit inside a combo box, the text view
// inside a memo, the labels of a page control's tabs): text reads and aligns
// in that direction (every line of an edit or a memo starts at the window's
// reading side, whatever the script of its first letter, where GTK would
// place each line by its own first letter), a page control lists its tabs
// from that side, and a
// container in right-to-left reading shows its children mirrored (places
// stay in left-to-right coordinates for the program; the toolkit mirrors
// them on the screen and mirrors the mouse coordinates back).
//
// Windows of this layer call these functions from SetLayoutDirection, so a
// program may also say win->SetLayoutDirection(wxLayout_RightToLeft): that
// sets the window's own mode; wxLayout_Default turns ParentBiDiMode on.
#pragma once
#include "VxLayout.h"

class wxMenu;
class wxWindow;

// Sets AControl's own mode (ParentBiDiMode off) and hands it down.
void SetBiDiMode(wxWindow* AControl, TBiDiMode AMode);
TBiDiMode BiDiMode(const wxWindow* AControl);
// On: AControl takes its parent's mode now and later. Off: it keeps the
// mode it has.
void SetParentBiDiMode(wxWindow* AControl, bool AValue);
bool ParentBiDiMode(const wxWindow* AControl);

// The reading direction of a menu that is about to be shown: its rows, and
// those of its submenus, read in AMode (text at the reading side, a
// submenu's arrow at the other end), and a popup menu of a right-to-left
// mode hangs to the left of the mouse.
void SetMenuBiDiMode(wxMenu* AMenu, TBiDiMode AMode);

// Every line of the text box AControl (a memo, or an edit) starts at the
// box's reading side from now on, also while it reads left to right: GTK
// places each line by its first strong letter, so in a left-to-right box a
// line that begins with a Hebrew or Arabic word stood at the right edge. The
// text itself is left as it is (no direction marks are put into it).
void SetLinesAtReadingSide(wxWindow* AControl);

// True while this layer sets a layout direction itself (a window class that
// overrides SetLayoutDirection only passes the call on then).
bool BiDiModeApplying();
