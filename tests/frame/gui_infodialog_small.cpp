// The information dialog on a 1024x600 screen beside a window manager (the
// entry gui_frame_infodialog_small_600): the client fitted to the work area
// would be 466 pixels high, but the least size of 660 x 500 fits the screen
// with the window's frame and holds, also when the user drags the window
// smaller; the framed window stays on the screen.
#include <gtest/gtest.h>
#include <wx/display.h>

#include "QNKInfoDialogObj.h"
#include "SprResGlobal.h"
#include "SprResProg.h"
#include "../platform/VxGuiTestMain.h"
#include "../platform/VxWindowManager.h"

TEST(InfoDialogSmallScreen, LeastSizeHoldsWhereItFits) {
  ASSERT_EQ(wxDisplay(static_cast<unsigned>(0)).GetGeometry().GetSize(), wxSize(1024, 600))
      << "this case runs on a 1024x600 screen";
  ProgTextsInstallHook();
  SprSetLanguage(0);
  TInfoDialogObj d;
  d.ProgID = "VX";
  d.ProgName = "Vorlix";
  d.ShowDialog(InfoPageIntroduction);
  TInfoDialogForm* w = d.Window();
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(VxWaitWindowSettled(w)) << "the window did not come on the screen";
  EXPECT_EQ(w->GetMinClientSize(), wxSize(660, 500));
  ASSERT_TRUE(VxWaitFor([&] { return w->GetClientSize() == wxSize(730, 500); }, 30000))
      << w->GetClientSize().x << "x" << w->GetClientSize().y;
  const wxRect area = wxDisplay(static_cast<unsigned>(0)).GetClientArea();
  EXPECT_TRUE(area.Contains(w->GetScreenRect())) << "the window stands past the work area";
  VxPaintAndSync();
  EXPECT_EQ(std::system(("import -window root " + VxScreenshotDir() + "/infodialog_600.png").c_str()), 0)
      << "ImageMagick's import is needed for the screenshot";
  // Dragged smaller by its frame's corner, the window keeps a client area of
  // 660 x 500, both sides read as the client's (the width came out 658, the
  // least size having been made before the window manager framed it).
  int fx = 0, fy = 0, fw = 0, fh = 0;
  ASSERT_TRUE(VxXWindowRect(VxXFrameOf(VxXWindowOf(w->GetHandle())), fx, fy, fw, fh));
  ASSERT_TRUE(VxDragFrameCorner(w, wxPoint(fx + 60, fy + 60)));
  EXPECT_TRUE(VxWaitFor([&] { return w->GetClientSize() == wxSize(660, 500); }, 30000))
      << "client area " << w->GetClientSize().x << "x" << w->GetClientSize().y;
  EXPECT_EQ(w->GetMinClientSize(), wxSize(660, 500));
  w->Close();
  VxRunPendingEvents();
}
