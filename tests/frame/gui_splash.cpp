// The splash screen under Xvfb: size, place, timer, click, a second call,
// and a screenshot.
#include <cstdlib>

#include <wx/dcmemory.h>
#include <wx/dcscreen.h>

#include "QNKSplash.h"
#include "../platform/VxGuiTestMain.h"

namespace {

wxImage Picture(int AWidth, int AHeight, const wxColour& AColour) {
  wxBitmap bmp(AWidth, AHeight, 24);
  wxMemoryDC dc(bmp);
  dc.SetBackground(wxBrush(AColour));
  dc.Clear();
  dc.SetTextForeground(*wxWHITE);
  dc.SetFont(wxFont(wxFontInfo(20).Bold()));
  dc.DrawText("Vorlix", 20, AHeight / 2 - 16);
  dc.SelectObject(wxNullBitmap);
  return bmp.ConvertToImage();
}

bool Closed() {
  VxRunPendingEvents();
  return CurrentSplashScreen() == nullptr;
}

TEST(Splash, ClosesAfterFiveTicks) {
  ShowSplashScreenPicture(Picture(120, 80, *wxBLUE), 100, 0, 0);
  TSplashScreen* s = CurrentSplashScreen();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->GetClientSize(), wxSize(120, 80));
  EXPECT_EQ(s->SplashTimer->Interval(), 20);
  EXPECT_TRUE(s->IsShown());
  // A second call only brings it to the front: same picture, timer untouched.
  const int ticks = s->TickCount();
  ShowSplashScreenPicture(Picture(50, 50, *wxRED), 5000, 0, 0);
  EXPECT_EQ(CurrentSplashScreen(), s);
  EXPECT_EQ(s->SplashImage->Picture().GetWidth(), 120);
  EXPECT_EQ(s->SplashTimer->Interval(), 20);
  EXPECT_GE(s->TickCount(), ticks);
  EXPECT_TRUE(VxWaitFor(Closed, 3000));
}

TEST(Splash, PlacedByCentreOrScreen) {
  ShowSplashScreenPicture(Picture(121, 81, *wxBLUE), 10000, 300, 0);
  TSplashScreen* s = CurrentSplashScreen();
  ASSERT_NE(s, nullptr);
  // Only (0, 0) centres on the screen; (0, 300) places by the point.
  EXPECT_EQ(s->GetPosition(), wxPoint(0 - 121 / 2, 300 - 81 / 2));
  s->ImageClick();
  EXPECT_TRUE(VxWaitFor(Closed));
  ShowSplashScreenPicture(Picture(120, 80, *wxBLUE), 10000, 0, 0);
  s = CurrentSplashScreen();
  ASSERT_NE(s, nullptr);
  const wxRect screen = wxGetClientDisplayRect();
  EXPECT_NEAR(s->GetPosition().x + 60, screen.x + screen.width / 2, 2);
  s->ImageClick();
  EXPECT_TRUE(VxWaitFor(Closed));
}

TEST(Splash, ShortDurationNeverTicksClickCloses) {
  ShowSplashScreenPicture(Picture(60, 40, *wxBLUE), 4, 0, 0);
  TSplashScreen* s = CurrentSplashScreen();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->SplashTimer->Interval(), 0);
  EXPECT_FALSE(s->SplashTimer->Running());
  VxRunPendingEvents(50);
  EXPECT_EQ(CurrentSplashScreen(), s);
  // A click on the picture closes it at once, before any tick.
  wxMouseEvent down(wxEVT_LEFT_DOWN);
  s->SplashImage->GetEventHandler()->ProcessEvent(down);
  EXPECT_EQ(s->TickCount(), 0);
  EXPECT_TRUE(VxWaitFor(Closed));
  // No picture, no window.
  ShowSplashScreenPicture(wxImage(), 2500, 0, 0);
  EXPECT_EQ(CurrentSplashScreen(), nullptr);
}

TEST(Splash, Screenshot) {
  const std::string shotDir = VxScreenshotDir();
  const char* dir = shotDir.c_str();
  ShowSplashScreenPicture(Picture(300, 160, wxColour(40, 90, 170)), 10000, 0, 0);
  TSplashScreen* s = CurrentSplashScreen();
  ASSERT_NE(s, nullptr);
  s->Raise();
  VxRunPendingEvents(300);
  const wxRect r = s->GetScreenRect();
  wxScreenDC screen;
  wxBitmap shot(r.width + 40, r.height + 40, 24);
  wxMemoryDC dc(shot);
  dc.Blit(0, 0, r.width + 40, r.height + 40, &screen, r.x - 20, r.y - 20);
  dc.SelectObject(wxNullBitmap);
  shot.ConvertToImage().SaveFile(wxString::FromUTF8(std::string(dir) + "/splash.png"), wxBITMAP_TYPE_PNG);
  s->ImageClick();
  EXPECT_TRUE(VxWaitFor(Closed));
}

}  // namespace
