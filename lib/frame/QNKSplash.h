// The splash screen: a borderless picture window that stays above the
// others for a few seconds while the program starts. It closes itself after
// five ticks of its timer (ADuration div 5 ms each) or when the picture is
// clicked. At most one splash window exists at a time.
//
// The splash window is never the parent of another window: it is marked as
// transient, so the toolkit does not choose it as the parent of a dialog
// opened while it is up (a message box of a failing start). A window that
// was given it as parent all the same is not destroyed with it: once closed,
// the splash hides and is destroyed when its last such window is gone.
#pragma once
#include <cstdint>

#include <wx/frame.h>
#include <wx/image.h>

#include "VxServices.h"
#include "VxWinControl.h"

// The picture of the splash window; a click on it closes the window.
class TSplashImage : public TWinControl<wxWindow> {
 public:
  TSplashImage(TComponent* AOwner, wxWindow* AParent, const wxImage& APicture);
  const wxImage& Picture() const { return FPicture; }
  TNotifyEvent OnClick;

 private:
  wxImage FPicture;
};

class TSplashScreen : public TWinControl<wxFrame> {
 public:
  // Creates the window (not shown) with a copy of APicture; see
  // ShowSplashScreenPicture for the place.
  TSplashScreen(const wxImage& APicture, int32_t ADuration, int32_t ACenterY, int32_t ACenterX);
  ~TSplashScreen() override;

  TTimer* SplashTimer = nullptr;
  TSplashImage* SplashImage = nullptr;
  int32_t TickCount() const { return FTicks; }

  // The timer's tick: the fifth one closes the window.
  void TimerTick();
  // A click on the picture: closes the window at once.
  void ImageClick();

  void RemoveChild(wxWindowBase* AChild) override;

 private:
  // Destroys the closed window once no top-level window has it as parent.
  void DestroyWhenAlone();
  int32_t FTicks = 0;
  bool FClosed = false;
};

// Shows the splash window with a copy of APicture for about ADuration
// milliseconds, centred on (ACenterX, ACenterY) in screen pixels, or on the
// screen when both are 0. When a splash window is open already it is only
// brought to the front (its timer and picture stay). An empty picture shows
// nothing. A duration below 5 gives a timer that never runs: the window then
// stays until it is clicked.
void ShowSplashScreenPicture(const wxImage& APicture, int32_t ADuration, int32_t ACenterY, int32_t ACenterX);
// The open splash window, nullptr when there is none.
TSplashScreen* CurrentSplashScreen();
