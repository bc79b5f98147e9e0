// A small demonstration window streamed from its stored form description:
// a footer, a left panel with a memo, a dotted splitter and a right panel
// with a banner picture and a memo. The test checks the layout, drives the
// splitter and tears the window down. With VX_SCREENSHOT=<file.png> set it
// stays up briefly so that the screen can be captured into that file.
#include <cstdlib>

#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/mstream.h>

#include "../app/vx_waits.h"
#include "../platform/VxGuiTestMain.h"
#include "AdvancedMemo.h"
#include "RawPanel.h"
#include "StretchImage.h"
#include "StyleSplitter.h"
#include "VxControlClasses.h"
#include "VxEmbedded.h"
#include "VxForms.h"
#include "VxServices.h"

namespace {

class TVxDemoForm : public TForm {
 public:
  explicit TVxDemoForm(TComponent* AOwner) : TForm(AOwner, "TVxDemoForm") {
    DeclareHandler("FormCreate", [this](TComponent*) {
      FindMemo("m_left")->SetText("0570 L\n0300 A\n0250 Ä\n0100 ka\n0080 \xFF invalid byte");
      FindMemo("m_right")->SetText("Kalama\nLäsobe\nTiranu");
    });
    DeclareHandler("splitterMoved", [this](TComponent*) { ++Moves; });
    DeclareHandler("bt_closeClick", [this](TComponent*) { Close(); });
  }
  TAdvancedMemo* FindMemo(const char* n) { return dynamic_cast<TAdvancedMemo*>(FindComponent(n)); }
  int Moves = 0;
};

void RegisterDemo() {
  // A 12 x 4 banner made here: a colour ramp, lighter in its bottom row.
  wxImage banner(12, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 12; ++x)
      banner.SetRGB(x, y, static_cast<unsigned char>(20 * x), static_cast<unsigned char>(60 + 30 * y),
                    static_cast<unsigned char>(200 - 10 * x));
  wxMemoryOutputStream out;
  banner.SaveFile(out, wxBITMAP_TYPE_PNG);
  static std::vector<unsigned char> png(out.GetSize());
  out.CopyTo(png.data(), png.size());
  static const VxEmbeddedFile files[] = {{"banner.png", png.data(), png.size()}};
  RegisterPictureResources(files, 1);

  RegisterControlClasses();
  RegisterFormDescription(
      "TVxDemoForm",
      {{0, "TForm", "demo", {{"ClientWidth", "515"}, {"ClientHeight", "360"}, {"Caption", "Vorlix demo"}, {"OnCreate", "FormCreate"}}},
       {1, "TRawPanel", "pa_footer", {{"Align", "alBottom"}, {"Height", "40"}}},
       {2, "TButton", "bt_close", {{"Left", "415"}, {"Top", "6"}, {"Width", "90"}, {"Height", "28"}, {"Anchors", "akTop,akRight"}, {"Caption", "Close"}, {"OnClick", "bt_closeClick"}}},
       {2, "TLabel", "la_note", {{"Left", "8"}, {"Top", "12"}, {"Caption", "Ctrl + wheel zooms the memos"}}},
       {1, "TRawPanel", "pa_left", {{"Align", "alLeft"}, {"Width", "160"}, {"BorderSpacing.Left", "8"}, {"BorderSpacing.Top", "8"}, {"Constraints.MinWidth", "150"}}},
       {2, "TLabel", "la_silben", {{"Align", "alTop"}, {"Height", "20"}, {"Caption", "Syllable list"}}},
       {2, "TAdvancedMemo", "m_left", {{"Align", "alClient"}, {"WordWrap", "False"}}},
       {1, "TStyleSplitter", "splitter", {{"Width", "10"}, {"Style", "ssStyleDots"}, {"OnMoved", "splitterMoved"}}},
       {1, "TRawPanel", "pa_right", {{"Align", "alClient"}, {"BorderSpacing.Right", "8"}, {"BorderSpacing.Top", "8"}}},
       {2, "TStretchImage", "headerimg", {{"Align", "alTop"}, {"Height", "5"}, {"Picture", "banner"}, {"DrawBorderBottom", "True"}}},
       {2, "TAdvancedMemo", "m_right", {{"Align", "alClient"}, {"BorderSpacing.Top", "4"}}}});
}

}  // namespace

TEST(DemoForm, LaysOutPanelsAndSplitterAndTearsDown) {
  RegisterDemo();
  SetScreenPPIOverride(96);
  std::string err;
  TVxDemoForm* f = CreateForm<TVxDemoForm>(nullptr, "TVxDemoForm", err);
  ASSERT_NE(f, nullptr) << err;
  f->Show();
  ASSERT_TRUE(VxWaitFor([&] { return VxXShown(f); })) << "the form was not shown";
  ASSERT_EQ(f->GetClientSize(), wxSize(515, 360));

  auto rect = [&](const char* n) { return dynamic_cast<wxWindow*>(f->FindComponent(n))->GetRect(); };
  EXPECT_EQ(rect("pa_footer"), wxRect(0, 320, 515, 40));
  EXPECT_EQ(rect("bt_close"), wxRect(415, 6, 90, 28));
  EXPECT_EQ(rect("pa_left"), wxRect(8, 8, 160, 312));
  EXPECT_EQ(rect("splitter"), wxRect(168, 0, 10, 320));
  EXPECT_EQ(rect("pa_right"), wxRect(178, 8, 329, 312));
  EXPECT_EQ(rect("m_left"), wxRect(0, rect("la_silben").GetBottom() + 1, 160, 312 - rect("la_silben").height));
  EXPECT_EQ(rect("headerimg"), wxRect(0, 0, 329, 5));
  EXPECT_EQ(f->FindMemo("m_left")->Text(), "0570 L\n0300 A\n0250 Ä\n0100 ka\n0080 \xFF invalid byte");

  // The splitter widens the left panel; the constraint keeps it at 150 at least.
  auto* sp = dynamic_cast<TStyleSplitter*>(f->FindComponent("splitter"));
  sp->MoveSplitter(40);
  EXPECT_EQ(rect("pa_left").width, 200);
  EXPECT_EQ(rect("pa_right").x, 218);
  sp->MoveSplitter(-100);
  EXPECT_EQ(rect("pa_left").width, 150);
  EXPECT_EQ(f->Moves, 2);
  sp->SetSplitterPosition(188);  // the panel's spacing of 8 lies before it
  EXPECT_EQ(rect("pa_left").width, 180);

  // A wider window: the button keeps its distance to the right edge.
  f->SetClientSize(715, 360);
  VxWaitFor([&] { return rect("bt_close") == wxRect(615, 6, 90, 28); });
  EXPECT_EQ(rect("bt_close"), wxRect(615, 6, 90, 28));
  EXPECT_EQ(rect("pa_right").GetRight(), 715 - 8 - 1);

  if (const char* shot = std::getenv("VX_SCREENSHOT")) {
    f->Move(20, 20);
    f->Raise();
    VxRunPendingEvents(800);
    const std::string cmd = std::string("import -window root ") + shot;
    EXPECT_EQ(std::system(cmd.c_str()), 0);
  }

  // Closing through the button destroys the window and everything it owns.
  dynamic_cast<TButton*>(f->FindComponent("bt_close"))->Click();
  VxWaitFor([] { return wxTopLevelWindows.IsEmpty(); });
  EXPECT_TRUE(wxTopLevelWindows.IsEmpty());
  SetScreenPPIOverride(0);
}
