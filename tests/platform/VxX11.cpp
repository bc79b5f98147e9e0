#include "VxX11.h"

#include <X11/Xlib.h>

// The two toolkit functions asked for a widget's X window. The toolkit is
// loaded with wx; its development headers are not needed for two calls
// whose arguments are opaque pointers.
extern "C" {
struct _GtkWidget;
struct _GdkWindow;
_GdkWindow* gtk_widget_get_window(_GtkWidget* widget);
unsigned long gdk_x11_window_get_xid(_GdkWindow* window);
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

unsigned long VxTopLevelXWindowAt(int x, int y) {
  Display* d = Connection();
  if (!d) return 0;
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
