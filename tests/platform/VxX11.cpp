#include "VxX11.h"

#include <chrono>
#include <cmath>
#include <string>
#include <thread>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

// The two toolkit functions asked for a widget's X window. The toolkit is
// loaded with wx; its development headers are not needed for two calls
// whose arguments are opaque pointers.
extern "C" {
struct _GtkWidget;
struct _GdkWindow;
_GdkWindow* gtk_widget_get_window(_GtkWidget* widget);
unsigned long gdk_x11_window_get_xid(_GdkWindow* window);
// The window scale of the screen.
_GdkWindow* gdk_get_default_root_window();
int gdk_window_get_scale_factor(_GdkWindow* window);
// For the places, tabs and reading directions of widgets.
_GtkWidget* gtk_widget_get_toplevel(_GtkWidget* widget);
int gtk_widget_translate_coordinates(_GtkWidget* src, _GtkWidget* dest, int src_x, int src_y, int* dest_x,
                                     int* dest_y);
int gdk_window_get_origin(_GdkWindow* window, int* x, int* y);
int gtk_widget_get_allocated_width(_GtkWidget* widget);
int gtk_widget_get_allocated_height(_GtkWidget* widget);
int gtk_widget_get_mapped(_GtkWidget* widget);
_GtkWidget* gtk_notebook_get_nth_page(_GtkWidget* notebook, int page_num);
_GtkWidget* gtk_notebook_get_tab_label(_GtkWidget* notebook, _GtkWidget* child);
int gtk_widget_get_direction(_GtkWidget* widget);
unsigned long gtk_container_get_type();
int g_type_check_instance_is_a(void* instance, unsigned long type);
void gtk_container_forall(_GtkWidget* container, void (*callback)(_GtkWidget* widget, void* data), void* data);
const char* g_type_name_from_instance(void* instance);
_GtkWidget* gtk_widget_get_parent(_GtkWidget* widget);
// The toolkit's messages (GLogLevelFlags is an enumeration of bits: 8 a
// critical message, 16 a warning).
typedef void (*VxGLogFunc)(const char* domain, int level, const char* message, void* data);
unsigned g_log_set_handler(const char* domain, int levels, VxGLogFunc func, void* data);
void g_log_default_handler(const char* domain, int level, const char* message, void* data);
// A filter that sees every X event the toolkit reads (GdkFilterReturn is an
// enumeration whose first value, 0, lets the event go on).
typedef int (*VxGdkFilterFunc)(void* xevent, void* event, void* data);
void gdk_window_add_filter(_GdkWindow* window, VxGdkFilterFunc function, void* data);
// To wait until the X server has carried out what the toolkit sent it.
struct _GdkDisplay;
_GdkDisplay* gdk_display_get_default();
void gdk_display_sync(_GdkDisplay* display);
// The X test extension's fake button press (libXtst is loaded with wx).
int XTestFakeButtonEvent(Display* display, unsigned int button, int is_press, unsigned long delay);
int XTestFakeKeyEvent(Display* display, unsigned int keycode, int is_press, unsigned long delay);
// The toolkit's keyboard map, asked which keys give a key symbol.
struct _GdkKeymap;
struct VxGdkKeymapKey {
  unsigned int keycode;
  int group;
  int level;
};
_GdkKeymap* gdk_keymap_get_for_display(_GdkDisplay* display);
int gdk_keymap_get_entries_for_keyval(_GdkKeymap* keymap, unsigned int keyval, VxGdkKeymapKey** keys, int* n_keys);
void g_free(void* mem);
}

namespace {
// One connection for the test program's life (opening and closing one per
// question would be slow; the toolkit's own connection is not ours to use
// from here).
Display* Connection() {
  static Display* d = XOpenDisplay(nullptr);
  return d;
}
}  // namespace

void VxXDoubleClick(int AXButton) {
  Display* d = Connection();
  if (!d) return;
  for (int i = 0; i < 2; ++i) {
    XTestFakeButtonEvent(d, static_cast<unsigned int>(AXButton), True, 0);
    XTestFakeButtonEvent(d, static_cast<unsigned int>(AXButton), False, 0);
  }
  XSync(d, False);
}

namespace {
unsigned long gReleases = 0;
unsigned long gInputEvents = 0;
unsigned long gPresses = 0;
VxXButtonPress gLastPress;
int gInputOpcode = -1;  // the input extension's major opcode

// The leading members of the input extension's device event (XI 2's
// XIDeviceEvent, whose header is not installed): the window the event went
// to and the pointer's place, on the screen and in that window.
struct TXIDeviceEventStart {
  int type;
  unsigned long serial;
  Bool send_event;
  Display* display;
  int extension;
  int evtype;
  Time time;
  int deviceid;
  int sourceid;
  int detail;
  Window root;
  Window event;
  Window child;
  double root_x;
  double root_y;
  double event_x;
  double event_y;
};

int CountInput(void* AXEvent, void*, void*) {
  const auto* e = static_cast<const XEvent*>(AXEvent);
  if (e->type == KeyRelease || e->type == ButtonRelease) {
    ++gReleases;
    ++gInputEvents;
  } else if (e->type == KeyPress || e->type == ButtonPress || e->type == MotionNotify) {
    ++gInputEvents;
    if (e->type == ButtonPress) {
      ++gPresses;
      gLastPress = {e->xbutton.window, e->xbutton.x, e->xbutton.y};
    }
  } else if (e->type == GenericEvent && e->xcookie.extension == gInputOpcode) {
    // The toolkit takes its input through the input extension (XI 2):
    // XI_KeyPress is 2, XI_KeyRelease 3, XI_ButtonPress 4, XI_ButtonRelease
    // 5, XI_Motion 6.
    const int type = e->xcookie.evtype;
    if (type == 3 || type == 5) ++gReleases;
    if (type >= 2 && type <= 6) ++gInputEvents;
    if (type == 4) {
      ++gPresses;
      // The toolkit has read the event's data before the filters see it.
      if (const auto* d = static_cast<const TXIDeviceEventStart*>(e->xcookie.data))
        gLastPress = {d->event, static_cast<int>(std::floor(d->event_x)), static_cast<int>(std::floor(d->event_y))};
    }
  }
  return 0;
}

void InstallInputCount() {
  static const bool installed = [] {
    int event = 0, error = 0;
    if (Display* d = Connection()) XQueryExtension(d, "XInputExtension", &gInputOpcode, &event, &error);
    gdk_window_add_filter(nullptr, CountInput, nullptr);
    return true;
  }();
  (void)installed;
}
}  // namespace

unsigned long VxInputReleasesSeen() {
  InstallInputCount();
  return gReleases;
}

unsigned long VxInputEventsSeen() {
  InstallInputCount();
  return gInputEvents;
}

unsigned long VxButtonPressesSeen() {
  InstallInputCount();
  return gPresses;
}

VxXButtonPress VxLastButtonPress() {
  InstallInputCount();
  return gLastPress;
}

bool VxTurnOffKeyRepeat() {
  Display* d = Connection();
  if (!d) return false;
  XAutoRepeatOff(d);
  XKeyboardState state;
  XGetKeyboardControl(d, &state);
  return state.global_auto_repeat == AutoRepeatModeOff;
}

unsigned long VxXWindowOf(void* AGtkWidget) {
  if (!AGtkWidget) return 0;
  // GUI tests run with GDK_BACKEND=x11, so every window is an X window.
  _GdkWindow* w = gtk_widget_get_window(static_cast<_GtkWidget*>(AGtkWidget));
  return w ? gdk_x11_window_get_xid(w) : 0;
}

namespace {
// Questions about windows that may be gone meanwhile: the server's error
// (BadWindow) is ignored for the question's time instead of ending the
// program, and the handler that was in place comes back.
class TIgnoreXErrors {
 public:
  explicit TIgnoreXErrors(Display* d) : FDisplay(d) {
    XSync(d, False);
    FPrevious = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
  }
  ~TIgnoreXErrors() {
    XSync(FDisplay, False);
    XSetErrorHandler(FPrevious);
  }

 private:
  Display* FDisplay;
  XErrorHandler FPrevious;
};

// The window named by AWindow's property AProperty (of type WINDOW), 0 when
// there is none.
Window WindowProperty(Display* d, Window AWindow, const char* AProperty) {
  const Atom property = XInternAtom(d, AProperty, False);
  Atom type = 0;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  Window found = 0;
  if (XGetWindowProperty(d, AWindow, property, 0, 1, False, XA_WINDOW, &type, &format, &items, &after, &data) ==
          Success &&
      data && type == XA_WINDOW && format == 32 && items == 1)
    found = *reinterpret_cast<Window*>(data);
  if (data) XFree(data);
  return found;
}

// The window named by the root's (or AWindow's) _NET_SUPPORTING_WM_CHECK, 0
// when there is none.
Window CheckWindowOf(Display* d, Window AWindow) { return WindowProperty(d, AWindow, "_NET_SUPPORTING_WM_CHECK"); }
}  // namespace

unsigned long VxXFrameOf(unsigned long AWindow) {
  Display* d = Connection();
  if (!d || !AWindow) return 0;
  TIgnoreXErrors ignore(d);
  Window w = AWindow;
  for (int depth = 0; depth < 64; ++depth) {
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(d, w, &root, &parent, &children, &count)) return AWindow;
    if (children) XFree(children);
    if (parent == 0 || parent == root) return w;
    w = parent;
  }
  return w;
}

bool VxWindowManagerRunning() {
  Display* d = Connection();
  if (!d) return false;
  TIgnoreXErrors ignore(d);
  const Window w = CheckWindowOf(d, DefaultRootWindow(d));
  return w != 0 && CheckWindowOf(d, w) == w;
}

std::vector<unsigned long> VxXStackingOrder() {
  std::vector<unsigned long> order;
  Display* d = Connection();
  if (!d) return order;
  TIgnoreXErrors ignore(d);
  Window root = 0, parent = 0, *children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &count)) return order;
  for (unsigned int i = 0; i < count; ++i) {
    XWindowAttributes a;
    if (XGetWindowAttributes(d, children[i], &a) && a.map_state == IsViewable) order.push_back(children[i]);
  }
  if (children) XFree(children);
  return order;
}

bool VxXOverrideRedirect(unsigned long AWindow) {
  Display* d = Connection();
  if (!d || !AWindow) return false;
  TIgnoreXErrors ignore(d);
  XWindowAttributes a;
  return XGetWindowAttributes(d, AWindow, &a) && a.override_redirect;
}

void VxSyncToolkitDisplay() {
  if (_GdkDisplay* d = gdk_display_get_default()) gdk_display_sync(d);
}

bool VxXHasProperty(unsigned long AWindow, const char* AProperty) {
  Display* d = Connection();
  if (!d) return false;
  TIgnoreXErrors ignore(d);
  const Atom property = XInternAtom(d, AProperty, True);
  if (property == 0) return false;  // (None: no window has it)
  Atom type = 0;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  const int got = XGetWindowProperty(d, AWindow ? AWindow : DefaultRootWindow(d), property, 0, 1, False,
                                     AnyPropertyType, &type, &format, &items, &after, &data);
  if (data) XFree(data);
  return got == Success && type != 0;
}

unsigned long VxXActiveWindow() {
  Display* d = Connection();
  if (!d) return 0;
  TIgnoreXErrors ignore(d);
  return WindowProperty(d, DefaultRootWindow(d), "_NET_ACTIVE_WINDOW");
}

unsigned long VxXTransientFor(unsigned long AWindow) {
  Display* d = Connection();
  if (!d || !AWindow) return 0;
  TIgnoreXErrors ignore(d);
  Window owner = 0;
  if (!XGetTransientForHint(d, AWindow, &owner)) return 0;
  return owner;
}

namespace {
unsigned long FindWindowOfProcess(Display* d, Window AWindow, int APid, const char* ATitle, int ADepth) {
  XWindowAttributes a;
  if (XGetWindowAttributes(d, AWindow, &a) && a.map_state == IsViewable) {
    const Atom pidAtom = XInternAtom(d, "_NET_WM_PID", False);
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    bool ours = false;
    if (XGetWindowProperty(d, AWindow, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &items, &after, &data) ==
            Success &&
        data && format == 32 && items == 1)
      ours = static_cast<int>(*reinterpret_cast<unsigned long*>(data)) == APid;
    if (data) XFree(data);
    char* name = nullptr;
    if (ours && XFetchName(d, AWindow, &name) && name) {
      const bool same = std::string(name) == ATitle;
      XFree(name);
      if (same) return AWindow;
    }
  }
  if (ADepth > 8) return 0;
  Window root = 0, parent = 0, *children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(d, AWindow, &root, &parent, &children, &count)) return 0;
  unsigned long found = 0;
  for (unsigned int i = 0; i < count && !found; ++i) found = FindWindowOfProcess(d, children[i], APid, ATitle, ADepth + 1);
  if (children) XFree(children);
  return found;
}
}  // namespace

unsigned long VxXFindWindowOfProcess(int APid, const char* ATitle) {
  Display* d = Connection();
  if (!d) return 0;
  TIgnoreXErrors ignore(d);
  return FindWindowOfProcess(d, DefaultRootWindow(d), APid, ATitle, 0);
}

int VxToolkitScale() {
  _GdkWindow* root = gdk_get_default_root_window();
  const int scale = root ? gdk_window_get_scale_factor(root) : 1;
  return scale > 0 ? scale : 1;
}

bool VxXWindowServerRect(unsigned long AWindow, int& x, int& y, int& AWidth, int& AHeight) {
  Display* d = Connection();
  if (!d || !AWindow) return false;
  TIgnoreXErrors ignore(d);
  XWindowAttributes a;
  if (!XGetWindowAttributes(d, AWindow, &a)) return false;
  Window child = 0;
  if (!XTranslateCoordinates(d, AWindow, DefaultRootWindow(d), 0, 0, &x, &y, &child)) return false;
  AWidth = a.width;
  AHeight = a.height;
  return true;
}

bool VxXWindowRect(unsigned long AWindow, int& x, int& y, int& AWidth, int& AHeight) {
  int w = 0, h = 0;
  if (!VxXWindowServerRect(AWindow, x, y, w, h)) return false;
  // In the toolkit's pixels (a frame's decorations, which the window
  // manager draws in the server's, may end on half a toolkit pixel).
  const int s = VxToolkitScale();
  x /= s;
  y /= s;
  AWidth = w / s;
  AHeight = h / s;
  return true;
}

unsigned long VxTopLevelXWindowAt(int x, int y) {
  Display* d = Connection();
  if (!d) return 0;
  x *= VxToolkitScale();
  y *= VxToolkitScale();
  Window root = DefaultRootWindow(d), parent = 0, *children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(d, root, &root, &parent, &children, &count)) return 0;
  unsigned long found = 0;
  // Children come bottom to top: the last one that shows the point is on top.
  for (unsigned int i = count; i-- > 0 && !found;) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(d, children[i], &a) || a.map_state != IsViewable) continue;
    if (x >= a.x && y >= a.y && x < a.x + a.width + 2 * a.border_width && y < a.y + a.height + 2 * a.border_width)
      found = children[i];
  }
  if (children) XFree(children);
  return found;
}

bool VxWidgetScreenRect(void* AGtkWidget, int& x, int& y, int& AWidth, int& AHeight) {
  auto* w = static_cast<_GtkWidget*>(AGtkWidget);
  if (!w || !gtk_widget_get_mapped(w)) return false;
  _GtkWidget* top = gtk_widget_get_toplevel(w);
  _GdkWindow* topWindow = top ? gtk_widget_get_window(top) : nullptr;
  int tx = 0, ty = 0, ox = 0, oy = 0;
  if (!topWindow || !gtk_widget_translate_coordinates(w, top, 0, 0, &tx, &ty)) return false;
  gdk_window_get_origin(topWindow, &ox, &oy);
  x = ox + tx;
  y = oy + ty;
  AWidth = gtk_widget_get_allocated_width(w);
  AHeight = gtk_widget_get_allocated_height(w);
  return true;
}

void* VxNotebookTabWidget(void* AGtkNotebook, int AIndex) {
  auto* nb = static_cast<_GtkWidget*>(AGtkNotebook);
  _GtkWidget* page = nb ? gtk_notebook_get_nth_page(nb, AIndex) : nullptr;
  return page ? gtk_notebook_get_tab_label(nb, page) : nullptr;
}

int VxWidgetDirection(void* AGtkWidget) {
  return AGtkWidget ? gtk_widget_get_direction(static_cast<_GtkWidget*>(AGtkWidget)) : 0;
}

namespace {
struct TWidgetCollection {
  std::vector<void*> Widgets;
  const std::vector<void*>* Skip = nullptr;
};

void CollectWidgets(_GtkWidget* AWidget, void* ACollection) {
  auto* c = static_cast<TWidgetCollection*>(ACollection);
  for (void* s : *c->Skip)
    if (s == AWidget) return;
  c->Widgets.push_back(AWidget);
  if (g_type_check_instance_is_a(AWidget, gtk_container_get_type())) gtk_container_forall(AWidget, CollectWidgets, c);
}
}  // namespace

std::vector<void*> VxWidgetTree(void* AGtkWidget, const std::vector<void*>& ASkip) {
  TWidgetCollection c;
  c.Skip = &ASkip;
  if (AGtkWidget) CollectWidgets(static_cast<_GtkWidget*>(AGtkWidget), &c);
  return c.Widgets;
}

void* VxWidgetParent(void* AGtkWidget) {
  return AGtkWidget ? gtk_widget_get_parent(static_cast<_GtkWidget*>(AGtkWidget)) : nullptr;
}

std::string VxWidgetTypeName(void* AGtkWidget) {
  const char* n = AGtkWidget ? g_type_name_from_instance(AGtkWidget) : nullptr;
  return n ? n : "";
}

namespace {
// A connection of its own that sees the crossing events of the frame being
// resized, so that no other question's replies are mixed with them.
Display* GrabWatch() {
  static Display* d = XOpenDisplay(nullptr);
  return d;
}

// Waits (AMs, 30 s unless given) for a crossing event on the watched frame or the root window made by a
// grab (AMode NotifyGrab) or by its end (NotifyUngrab).
bool WaitForCrossing(int AMode, int AMs = 30000) {
  Display* d = GrabWatch();
  if (!d) return false;
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(AMs);
  while (std::chrono::steady_clock::now() < end) {
    while (XPending(d) > 0) {
      XEvent e;
      XNextEvent(d, &e);
      if ((e.type == EnterNotify || e.type == LeaveNotify) && e.xcrossing.mode == AMode) return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return false;
}
}  // namespace

bool VxXRequestCornerResize(unsigned long AClient, unsigned long AFrame, int x, int y) {
  Display* d = GrabWatch();
  if (!d || !AClient || !AFrame) return false;
  {
    TIgnoreXErrors ignore(d);
    // Crossing events reach the frame whatever window the manager grabs on
    // while the pointer is on the frame: the frame lies between the pointer's
    // window and the grab window, or the pointer leaves it for the grab. A
    // manager that grabs on the root window (openbox does) makes the root
    // window see them wherever the pointer is: a window the program placed
    // again after it was measured (centred once more at its final height)
    // no longer lies under the pointer, and the manager's grab must still be
    // seen.
    XSelectInput(d, AFrame, EnterWindowMask | LeaveWindowMask);
    XSelectInput(d, DefaultRootWindow(d), EnterWindowMask | LeaveWindowMask);
  }
  XSync(d, True);  // the selection is in place; earlier events are dropped
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = AClient;
  e.xclient.message_type = XInternAtom(d, "_NET_WM_MOVERESIZE", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = x * VxToolkitScale();
  e.xclient.data.l[1] = y * VxToolkitScale();
  e.xclient.data.l[2] = 4;  // _NET_WM_MOVERESIZE_SIZE_BOTTOMRIGHT
  e.xclient.data.l[3] = 1;  // the left button
  e.xclient.data.l[4] = 1;  // asked by a program for its user
  // The request is made again each second until the manager takes the
  // pointer (30 s in all): a manager that has not yet finished taking the
  // window in hand lets a request go by; once it resizes, it ignores the
  // ones that follow.
  for (int i = 0; i < 30; ++i) {
    XSendEvent(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    XFlush(d);
    if (WaitForCrossing(NotifyGrab, 1000)) return true;
  }
  return false;
}

bool VxXWaitResizeEnded() { return WaitForCrossing(NotifyUngrab); }

namespace {
// The key symbol of a Unicode character: Latin-1 characters have their own
// code as key symbol, every other character 0x01000000 plus its code.
KeySym SymbolOf(unsigned ACodePoint) {
  return (ACodePoint >= 0x20 && ACodePoint < 0x7F) || (ACodePoint >= 0xA0 && ACodePoint <= 0xFF)
             ? ACodePoint
             : 0x01000000u + ACodePoint;
}
}  // namespace

int VxXMapSpareKey(unsigned ACodePoint) {
  Display* d = Connection();
  if (!d) return 0;
  // A key code without symbols, the same one every time.
  static const int spare = [d] {
    int low = 0, high = 0, perCode = 0;
    XDisplayKeycodes(d, &low, &high);
    KeySym* map = XGetKeyboardMapping(d, static_cast<KeyCode>(low), high - low + 1, &perCode);
    int found = 0;
    for (int code = high; code >= low && map && !found; --code) {
      bool empty = true;
      for (int i = 0; i < perCode; ++i) empty = empty && map[(code - low) * perCode + i] == NoSymbol;
      if (empty) found = code;
    }
    if (map) XFree(map);
    return found;
  }();
  if (!spare) return 0;
  KeySym symbols[2] = {SymbolOf(ACodePoint), SymbolOf(ACodePoint)};
  XChangeKeyboardMapping(d, spare, 2, symbols, 1);
  XSync(d, False);
  return spare;
}

bool VxToolkitKnowsKey(int AKeyCode, unsigned ACodePoint) {
  _GdkDisplay* display = gdk_display_get_default();
  _GdkKeymap* keymap = display ? gdk_keymap_get_for_display(display) : nullptr;
  if (!keymap) return false;
  VxGdkKeymapKey* keys = nullptr;
  int count = 0;
  bool known = false;
  if (gdk_keymap_get_entries_for_keyval(keymap, static_cast<unsigned int>(SymbolOf(ACodePoint)), &keys, &count)) {
    for (int i = 0; i < count; ++i)
      known = known || (static_cast<int>(keys[i].keycode) == AKeyCode && keys[i].group == 0 && keys[i].level == 0);
    g_free(keys);
  }
  return known;
}

void VxXPressKeyCode(int AKeyCode) {
  Display* d = Connection();
  if (!d) return;
  XTestFakeKeyEvent(d, static_cast<unsigned int>(AKeyCode), True, 0);
  XTestFakeKeyEvent(d, static_cast<unsigned int>(AKeyCode), False, 0);
  XSync(d, False);
}

void VxXUnmapSpareKey(int AKeyCode) {
  Display* d = Connection();
  if (!d || !AKeyCode) return;
  KeySym none[2] = {NoSymbol, NoSymbol};
  XChangeKeyboardMapping(d, AKeyCode, 2, none, 1);
  XSync(d, False);
}

namespace {
unsigned long gToolkitComplaints = 0;
std::string gLastToolkitComplaint;

void CountToolkitComplaint(const char* ADomain, int ALevel, const char* AMessage, void* AData) {
  ++gToolkitComplaints;
  gLastToolkitComplaint = std::string(ADomain ? ADomain : "") + ": " + (AMessage ? AMessage : "");
  g_log_default_handler(ADomain, ALevel, AMessage, AData);
}
}  // namespace

unsigned long VxToolkitComplaints() {
  static const bool installed = [] {
    constexpr int kCritical = 1 << 3, kWarning = 1 << 4;
    for (const char* domain : {"Gtk", "Gdk", "GLib", "GLib-GObject", "GLib-GIO"})
      g_log_set_handler(domain, kCritical | kWarning, CountToolkitComplaint, nullptr);
    return true;
  }();
  (void)installed;
  return gToolkitComplaints;
}

std::string VxLastToolkitComplaint() { return gLastToolkitComplaint; }
