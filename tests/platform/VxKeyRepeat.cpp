// Kept apart from the test headers: Xlib's macros (None, Bool, Status...)
// would clash with names in the code under test.
#include <X11/Xlib.h>

#include "VxKeyRepeat.h"

bool VxTurnOffKeyRepeat() {
  Display* d = XOpenDisplay(nullptr);
  if (!d) return false;
  XAutoRepeatOff(d);
  XKeyboardState state;
  XGetKeyboardControl(d, &state);
  XCloseDisplay(d);
  return state.global_auto_repeat == AutoRepeatModeOff;
}
