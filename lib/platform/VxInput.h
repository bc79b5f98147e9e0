// Mouse buttons and the modifier-key state handed to mouse and key events.
#pragma once
#include <cstdint>
#include <functional>

class wxMouseEvent;
class wxKeyboardState;
class wxWindow;

enum TMouseButton { mbLeft, mbRight, mbMiddle, mbExtra1, mbExtra2 };

enum TShiftStateBit : uint32_t {
  ssShift = 1 << 0,
  ssAlt = 1 << 1,
  ssCtrl = 1 << 2,
  ssLeft = 1 << 3,
  ssRight = 1 << 4,
  ssMiddle = 1 << 5,
  ssMeta = 1 << 6,
};
using TShiftState = uint32_t;  // a set of TShiftStateBit bits

TShiftState ShiftStateOf(const wxMouseEvent& AEvent);
TShiftState ShiftStateOf(const wxKeyboardState& AState);

// Calls AHandler for every press of a mouse button on AWindow (left, right,
// middle and the two extra buttons). The toolkit reports a quick second press
// as a double click instead of a press; it is bound too, so that no press is
// lost. The handler decides whether the event goes on (Skip).
void BindMousePresses(wxWindow* AWindow, std::function<void(TMouseButton AButton, wxMouseEvent& AEvent)> AHandler);
