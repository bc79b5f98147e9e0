// Functions that take design sizes, defined apart from their callers
// (pixels.cpp): one scales both, one hands its second on as it came.
#include <wx/window.h>

int ScaleDesign(int AValue);

void SetOtherDesignSpacing(wxWindow* w, int ALeft, int ATop) { w->SetSize(ScaleDesign(ALeft), ScaleDesign(ATop)); }

void SetOtherHalfSpacing(wxWindow* w, int ALeft, int ATop) {
  w->SetSize(ScaleDesign(ALeft), -1);
  w->SetPosition(wxPoint(0, ATop));
}
