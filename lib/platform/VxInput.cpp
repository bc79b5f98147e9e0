#include "VxInput.h"

#include <wx/event.h>
#include <wx/window.h>

TShiftState ShiftStateOf(const wxKeyboardState& AState) {
  TShiftState s = 0;
  if (AState.ShiftDown()) s |= ssShift;
  if (AState.AltDown()) s |= ssAlt;
  if (AState.RawControlDown()) s |= ssCtrl;
  if (AState.MetaDown()) s |= ssMeta;
  return s;
}

TShiftState ShiftStateOf(const wxMouseEvent& AEvent) {
  TShiftState s = ShiftStateOf(static_cast<const wxKeyboardState&>(AEvent));
  if (AEvent.LeftIsDown()) s |= ssLeft;
  if (AEvent.RightIsDown()) s |= ssRight;
  if (AEvent.MiddleIsDown()) s |= ssMiddle;
  return s;
}

void BindMousePresses(wxWindow* AWindow, std::function<void(TMouseButton AButton, wxMouseEvent& AEvent)> AHandler) {
  struct Pair {
    wxEventTypeTag<wxMouseEvent> Down, Double;
    TMouseButton Button;
  };
  const Pair pairs[] = {{wxEVT_LEFT_DOWN, wxEVT_LEFT_DCLICK, mbLeft},
                        {wxEVT_RIGHT_DOWN, wxEVT_RIGHT_DCLICK, mbRight},
                        {wxEVT_MIDDLE_DOWN, wxEVT_MIDDLE_DCLICK, mbMiddle},
                        {wxEVT_AUX1_DOWN, wxEVT_AUX1_DCLICK, mbExtra1},
                        {wxEVT_AUX2_DOWN, wxEVT_AUX2_DCLICK, mbExtra2}};
  for (const Pair& p : pairs) {
    auto h = [AHandler, b = p.Button](wxMouseEvent& e) { AHandler(b, e); };
    AWindow->Bind(p.Down, h);
    AWindow->Bind(p.Double, h);
  }
}
