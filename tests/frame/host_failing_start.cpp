// A program whose start fails while its splash screen is up, for the test
// of that start (gui_splash_boxes): RunApplication with a creation that shows
// the splash for argv[1] milliseconds and gives up with an error text. When
// the splash window is destroyed, "splash gone" is appended to the file
// argv[2]. The process ends with RunApplication's exit code.
#include <cstdlib>
#include <fstream>
#include <string>

#include <wx/image.h>

#include "QNKSplash.h"
#include "VxApplication.h"

int main(int argc, char** argv) {
  const int duration = argc > 1 ? std::atoi(argv[1]) : 1000;
  const std::string report = argc > 2 ? argv[2] : "";
  return RunApplication(1, argv, [&](std::string& AError) {
    wxImage picture(240, 140);
    picture.SetRGB(wxRect(0, 0, 240, 140), 30, 60, 200);
    ShowSplashScreenPicture(picture, duration, 0, 0);
    if (TSplashScreen* splash = CurrentSplashScreen())
      splash->Bind(wxEVT_DESTROY, [splash, report](wxWindowDestroyEvent& e) {
        if (e.GetEventObject() == splash && !report.empty()) std::ofstream(report, std::ios::app) << "splash gone\n";
        e.Skip();
      });
    AError = "The program could not start: its settings folder cannot be written.";
    return false;
  });
}
