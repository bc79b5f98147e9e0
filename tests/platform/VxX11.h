// What GUI tests ask of the X server directly. Kept apart from the test
// headers: Xlib's macros (None, Bool, Status...) would clash with names in
// the code under test.
#pragma once
#include <string>
#include <vector>

// The X server repeats a key held down past its repeat delay, and to the
// server a simulated key is held from its press until its release. On a
// loaded machine the program may take longer than that delay to handle the
// press, and a typed "text" arrives as "texxxxxxt". GUI tests turn the
// server's key repeat off before their first key press; the setting holds
// while the test program stays connected. True when it is off.
bool VxTurnOffKeyRepeat();

// A double click of button AXButton (1 left, 2 middle, 3 right) where the
// pointer is, as a mouse sends it: both presses and releases go to the X
// server at once, which stamps them milliseconds apart. (The toolkit's own
// simulator handles the program's pending events between the two clicks; a
// loaded program can take longer there than the double-click time, and the
// two clicks then arrive as two single ones.)
void VxXDoubleClick(int AXButton);

// A character that no key of the keyboard gives, typed as a user's
// keyboard layout with that character gives it: VxXMapSpareKey puts the
// character's key symbol on a key code that has none and returns that key
// code (0 when there is none spare); VxToolkitKnowsKey tells when the
// program's toolkit has taken the new map (it reads the server's notice of
// the change in its event loop: a key pressed before would give nothing);
// VxXPressKeyCode presses and releases the key; VxXUnmapSpareKey takes the
// symbol off again once the program has read the release.
int VxXMapSpareKey(unsigned ACodePoint);
bool VxToolkitKnowsKey(int AKeyCode, unsigned ACodePoint);
void VxXPressKeyCode(int AKeyCode);
void VxXUnmapSpareKey(int AKeyCode);

// The number of key and button releases the X server has delivered to this
// program so far (counted as the toolkit reads them, before it handles
// them). Input helpers wait for their releases to arrive instead of waiting
// for a time: on a loaded machine the server may deliver them late. The
// first call starts the count.
unsigned long VxInputReleasesSeen();
// The number of key presses and releases, button presses and releases and
// pointer motions the X server has delivered to this program so far; the
// first call (of this or of VxInputReleasesSeen) starts the count.
unsigned long VxInputEventsSeen();
// The button presses the X server has delivered to this program so far
// (counted as VxInputReleasesSeen counts), and the last of them: the X
// window it went to and its point in that window (the window's own
// coordinates, which a later move of the window leaves as they were).
struct VxXButtonPress {
  unsigned long Window = 0;
  int X = 0;
  int Y = 0;
};
unsigned long VxButtonPressesSeen();
VxXButtonPress VxLastButtonPress();

// The toolkit's window scale (GDK_SCALE): the X server's pixels per
// pixel of the toolkit. The places and sizes these helpers give and take
// (window rectangles, screen points) are the toolkit's pixels, as the
// program's windows report theirs, at every scale.
int VxToolkitScale();

// The X window of a toolkit widget (a GtkWidget*), 0 while it has none.
unsigned long VxXWindowOf(void* AGtkWidget);

// The top-level X window that shows the screen point (x, y): the topmost
// viewable child of the root window containing it, in the server's stacking
// order (0 when the point shows the root window).
unsigned long VxTopLevelXWindowAt(int x, int y);

// The child of the root window that holds AWindow: the frame a window
// manager put around it, or AWindow itself where none did (0 for 0).
unsigned long VxXFrameOf(unsigned long AWindow);

// True when a window manager runs on the display: the root window names a
// live check window of the manager's (_NET_SUPPORTING_WM_CHECK, which the
// check window names again).
bool VxWindowManagerRunning();

// The children of the root window that are shown (frames of managed
// windows, and unmanaged windows), bottom first: the server's stacking order.
std::vector<unsigned long> VxXStackingOrder();
// True when AWindow is placed by the program itself, not by a window
// manager (override-redirect: popups, menus, tooltips).
bool VxXOverrideRedirect(unsigned long AWindow);
// Waits until the X server has carried out every request the toolkit sent
// it (drawing included): a screen read afterwards shows what was drawn.
void VxSyncToolkitDisplay();
// True when AWindow (the root window for 0) has the property AProperty.
bool VxXHasProperty(unsigned long AWindow, const char* AProperty);
// The window the window manager calls active (_NET_ACTIVE_WINDOW of the
// root window), 0 when it names none.
unsigned long VxXActiveWindow();
// The window AWindow stands over for the window manager (WM_TRANSIENT_FOR),
// 0 when it names none.
unsigned long VxXTransientFor(unsigned long AWindow);

// The window manager's own resize, as a drag of a frame's corner asks for
// it. VxXRequestCornerResize watches AFrame (the frame around the managed
// window AClient) for the crossing events a pointer grab makes, asks the
// manager to resize AClient from its bottom-right corner with the left
// button from the screen point (x, y) (_NET_WM_MOVERESIZE, as a program does
// for a press on its own resize grip), and waits (30 s bound) until the
// manager has grabbed the pointer for the resize: pointer moves from then on
// resize the window, and the button's release ends the resize. The request
// comes before the button goes down: a manager that already holds the
// pointer for the press on its frame takes the resize without a grab of its
// own, which nothing outside it could see. False when the manager never
// took the pointer.
bool VxXRequestCornerResize(unsigned long AClient, unsigned long AFrame, int x, int y);
// After the button came up: waits (30 s bound) until the manager has let
// the pointer go, the resize being over. False when it still holds it.
bool VxXWaitResizeEnded();

// A shown window of process APid (its _NET_WM_PID) whose title (WM_NAME)
// is ATitle, searched through the whole window tree; 0 when there is none.
unsigned long VxXFindWindowOfProcess(int APid, const char* ATitle);

// The place of AWindow's top-left corner on the screen (root coordinates)
// and its size, in the toolkit's pixels; false when the window cannot be
// asked.
bool VxXWindowRect(unsigned long AWindow, int& x, int& y, int& AWidth, int& AHeight);
// The same in the X server's own pixels (a screen picture's), at every
// toolkit scale.
bool VxXWindowServerRect(unsigned long AWindow, int& x, int& y, int& AWidth, int& AHeight);

// Toolkit widgets (GtkWidget*, a window's GetHandle()) as the screen shows
// them. The place of AGtkWidget on the screen (root coordinates) and its
// size; false while it is not shown.
bool VxWidgetScreenRect(void* AGtkWidget, int& x, int& y, int& AWidth, int& AHeight);
// The widget that shows the tab of page AIndex of a page control (its
// GtkNotebook handle), nullptr when there is none.
void* VxNotebookTabWidget(void* AGtkNotebook, int AIndex);
// The reading direction of AGtkWidget: 1 left to right, 2 right to left
// (0 when there is no widget).
int VxWidgetDirection(void* AGtkWidget);
// AGtkWidget and every widget inside it (also those a control is made of
// internally), in tree order, without the widgets in ASkip and those inside
// them.
std::vector<void*> VxWidgetTree(void* AGtkWidget, const std::vector<void*>& ASkip = {});
// The widget that holds AGtkWidget, nullptr for none.
void* VxWidgetParent(void* AGtkWidget);
// The toolkit's type name of AGtkWidget ("GtkEntry"), "" for none.
std::string VxWidgetTypeName(void* AGtkWidget);

// Complaints of the toolkit (critical messages and warnings of GTK, GDK,
// GLib and GObject: a failed assertion such as "gtk_widget_set_allocation:
// assertion ... failed") counted since the first call, which starts the
// count; each is still printed. A case takes the count before its steps and
// compares it after them.
unsigned long VxToolkitComplaints();
// The text of the last one, "" before any.
std::string VxLastToolkitComplaint();
