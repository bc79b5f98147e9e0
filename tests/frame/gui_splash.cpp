// The splash screen under Xvfb: size, place, timer, click, a second call,
// and its picture on the screen at its place.
#include <cstdlib>

#include <wx/dcmemory.h>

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
  EXPECT_TRUE(VxWaitFor(Closed, 30000));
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

TEST(Splash, ShowsItsPictureAtItsPlaceAndARealClickClosesIt) {
  // The picture fills the borderless window exactly: the screen shows it
  // pixel for pixel at the window's place, and the white window around it
  // shows nowhere (the window is as large as the picture).
  const wxImage picture = Picture(300, 160, wxColour(40, 90, 170));
  ShowSplashScreenPicture(picture, 10000, 0, 0);
  TSplashScreen* s = CurrentSplashScreen();
  ASSERT_NE(s, nullptr);
  ASSERT_TRUE(VxRaiseAndWait(s)) << "the splash did not come to the front";
  EXPECT_EQ(s->GetClientSize(), picture.GetSize());
  EXPECT_EQ(s->SplashImage->GetRect(), wxRect(wxPoint(0, 0), picture.GetSize()));
  const wxRect r = s->GetScreenRect();
  const wxRect display = wxGetClientDisplayRect();
  EXPECT_TRUE(display.Contains(r)) << "the splash lies partly off the screen";
  const wxImage screen = VxGrabScreen();
  ASSERT_TRUE(screen.IsOk());
  EXPECT_GE(VxPictureShownShare(screen, picture, s->SplashImage->GetScreenPosition()), 0.98);
  // The text of the picture is there too (white pixels on the blue).
  int white = 0;
  const wxPoint at = s->SplashImage->GetScreenPosition();
  for (int y = 0; y < picture.GetHeight(); ++y)
    for (int x = 0; x < picture.GetWidth(); ++x)
      if (screen.GetRed(at.x + x, at.y + y) > 220 && screen.GetBlue(at.x + x, at.y + y) > 220) ++white;
  EXPECT_GT(white, 100);
  // A picture for looking at, with a margin of the screen around it.
  screen.GetSubImage(wxRect(r.x - 20, r.y - 20, r.width + 40, r.height + 40).Intersect(wxRect(screen.GetSize())))
      .SaveFile(wxString::FromUTF8(VxScreenshotDir() + "/splash.png"), wxBITMAP_TYPE_PNG);
  ASSERT_TRUE(VxClickOn(s->SplashImage));
  EXPECT_TRUE(VxWaitFor(Closed));
}

}  // namespace
