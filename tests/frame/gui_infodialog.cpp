// The information dialog under Xvfb: every page opens, pages switch on an
// open window, language and header picture, closing frees the window, page
// composition, the client-size arithmetic, and a screenshot.
#include <algorithm>
#include <cstdlib>
#include <functional>

#include <wx/dcmemory.h>

#include "HTMLPanel.h"
#include "QNKInfoDialogObj.h"
#include "SprResGlobal.h"
#include "SprResProg.h"
#include "StretchImage.h"
#include "VxStdCtrls.h"
#include "../platform/VxGuiTestMain.h"
#include "../app/vx_waits.h"

namespace {

struct TInfo : ::testing::Test {
  void SetUp() override {
    ProgTextsInstallHook();
    SprSetLanguage(0);
    d.ProgID = "VX";
    d.ProgName = "Vorlix";
    d.ProgYear = "2002";
    d.ProgCompilationYear = "2024";
    d.ProgVersion = "24.8.12";
    d.ProgWebsite = "www.example.org/en/software/vorlix";
    d.ProgURLRef = "&rf=vxhlen240812";
    d.ColorLinks = 0xFF6231;
    d.SetInfoThanks({"Anna Beispiel [Deutsch]", "Juan Ejemplo [Español]"});
  }
  void TearDown() override {
    if (d.Window()) d.Window()->Close();
    VxRunPendingEvents();
  }
  TPageControl* PC() { return dynamic_cast<TPageControl*>(d.Window()->FindComponent("pc")); }
  int ActivePage() {
    TPageControl* pc = PC();
    auto* tab = dynamic_cast<TTabSheet*>(pc->GetPage(pc->GetSelection()));
    return std::stoi(tab->Name().substr(3));
  }
  THTMLPanel* Panel(int APage) {
    return dynamic_cast<THTMLPanel*>(d.Window()->FindComponent("hp" + std::to_string(APage)));
  }
  TInfoDialogObj d;
};

TEST_F(TInfo, OpensOnEveryPageAndSwitchesPages) {
  for (int page = InfoPageIntroduction; page <= InfoPageAbout; ++page) {
    d.ShowDialog(page);
    ASSERT_NE(d.Window(), nullptr);
    EXPECT_EQ(ActivePage(), page);
    EXPECT_EQ(d.Window()->GetTitle(), "Help and Introduction");
    d.Window()->Close();
    VxRunPendingEvents();
    EXPECT_EQ(d.Window(), nullptr);  // closing forgets and frees the window
  }
  d.ShowDialog(InfoPageIntroduction);
  TInfoDialogForm* w = d.Window();
  const char* captions[] = {"Introduction", "Bugs/Improvements", "Software", "Individual", "Why Donate?",
                            "Licence/About"};
  for (int i = 0; i < 6; ++i) {
    auto* tab = dynamic_cast<TTabSheet*>(w->FindComponent("tab" + std::to_string(5000 + i)));
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(tab->Caption(), captions[i]);
    THTMLPanel* hp = Panel(5000 + i);
    ASSERT_NE(hp, nullptr);
    EXPECT_EQ(hp->HTML(), d.GetPageHTML(5000 + i));
    EXPECT_EQ(hp->URLAppendix, "&rf=vxhlen240812");
    EXPECT_EQ(hp->LinkColor, wxColour(0x31, 0x62, 0xFF));
  }
  // An open window only comes to the front with the new page.
  d.ShowDialog(InfoPageIndividual);
  EXPECT_EQ(d.Window(), w);
  EXPECT_EQ(ActivePage(), InfoPageIndividual);
  d.ShowDialog(4711);  // no such page: the page stays
  EXPECT_EQ(ActivePage(), InfoPageIndividual);
  // The mouse wheel over a panel scrolls its box (once the window has its
  // size and the box holds more than it shows).
  auto* sb = dynamic_cast<TScrollBox*>(w->FindComponent("sb5002"));
  ASSERT_NE(sb, nullptr);
  ASSERT_TRUE(VxWaitFor(
      [&] { return VxWindowSettled(w) && sb->GetVirtualSize().y > sb->GetClientSize().y; }, 30000))
      << "the box has nothing to scroll";
  VxRunPendingEvents();
  bool handled = false;
  d.PanelMouseWheel(Panel(5002), 0, -120, wxPoint(), handled);
  EXPECT_GT(sb->VertPosition(), 0);
  EXPECT_FALSE(handled);
}

// A page longer than the window is read with the keys: Tab from the page's
// tab reaches the page, and Page Down, Page Up, the arrows, Home and End
// scroll it. (No key scrolled it: the page was no Tab stop.) Every page is
// tried; a page that fits is no stop; the Software page is longer than the
// window.
TEST_F(TInfo, LongPagesScrollWithTheKeys) {
  int scrolled = 0;
  for (int page = InfoPageIntroduction; page <= InfoPageAbout; ++page) {
    d.ShowDialog(page);
    TInfoDialogForm* w = d.Window();
    ASSERT_NE(w, nullptr);
    auto* sb = dynamic_cast<TScrollBox*>(w->FindComponent("sb" + std::to_string(page)));
    ASSERT_NE(sb, nullptr);
    ASSERT_TRUE(VxWaitWindowSettled(w));
    if (page == InfoPageSoftware) {
      ASSERT_TRUE(VxWaitFor([&] { return sb->GetVirtualSize().y > sb->GetClientSize().y; }))
          << "the Software page is not longer than the window";
    }
    VxRunPendingEvents(100);
    if (!sb->CanScroll()) {
      EXPECT_FALSE(sb->AcceptsFocusFromKeyboard()) << page << ": a page that fits is a Tab stop";
      w->Close();
      VxRunPendingEvents();
      continue;
    }
    ++scrolled;
    ASSERT_TRUE(VxClickTab(PC(), PC()->GetSelection()));
    ASSERT_TRUE(VxExpectFocusIn(PC()));
    VxPressKey(WXK_TAB);
    ASSERT_TRUE(VxExpectFocusIn(sb)) << page << ": Tab from the tab strip does not reach the page";
    const int range = sb->VertRange();
    struct TStep {
      int Key;
      const char* Name;
      std::function<bool(int, int)> Moved;  // (before, after)
    };
    const TStep steps[] = {
        {WXK_DOWN, "Down", [](int b, int a) { return a > b; }},
        {WXK_DOWN, "Down", [](int b, int a) { return a > b; }},
        {WXK_UP, "Up", [](int b, int a) { return a < b; }},
        {WXK_PAGEDOWN, "Page Down", [](int b, int a) { return a > b; }},
        {WXK_END, "End", [range](int, int a) { return a == range; }},
        {WXK_DOWN, "Down at the end", [](int b, int a) { return a == b; }},
        {WXK_PAGEUP, "Page Up", [](int b, int a) { return a < b; }},
        {WXK_HOME, "Home", [](int, int a) { return a == 0; }},
    };
    for (const TStep& step : steps) {
      const int before = sb->VertPosition();
      VxPressKey(step.Key, wxMOD_NONE, sb);
      const int after = sb->VertPosition();
      EXPECT_TRUE(step.Moved(before, after)) << page << ", " << step.Name << ": " << before << " -> " << after;
      EXPECT_TRUE(VxExpectFocusIn(sb)) << page << ", " << step.Name;
    }
    // Shift+Tab goes back to the tab strip.
    VxPressKey(WXK_TAB, wxMOD_SHIFT, sb);
    EXPECT_TRUE(VxExpectFocusIn(PC())) << page << ": Shift+Tab from the page";
    w->Close();
    VxRunPendingEvents();
  }
  EXPECT_GE(scrolled, 1);
}

TEST_F(TInfo, LanguageAndHeaderPicture) {
  d.ShowDialog(InfoPageSoftware);
  auto* header = dynamic_cast<TStretchImage*>(d.Window()->FindComponent("headerimg"));
  ASSERT_NE(header, nullptr);
  EXPECT_FALSE(header->IsShown());  // no handler: no header
  SprLanguageId asked = -1;
  d.OnFetchHeaderImage = [&](SprLanguageId ALanguage, wxImage& AImage) {
    asked = ALanguage;
    AImage = wxImage(300, 60);
  };
  const std::string english = Panel(InfoPageSoftware)->HTML();
  d.SetLanguage(1);  // refills the open window at once
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(header->IsShown());
  EXPECT_EQ(header->GetSize().y, 61);
  EXPECT_NE(Panel(InfoPageSoftware)->HTML(), english);
  EXPECT_NE(Panel(InfoPageSoftware)->HTML().find("Werkzeuge"), std::string::npos);
  // A handler that gives nothing hides the header again.
  d.OnFetchHeaderImage = [](SprLanguageId, wxImage&) {};
  d.SetLanguage(0);
  EXPECT_FALSE(header->IsShown());
  // Without a window the language is only stored.
  d.Window()->Close();
  VxRunPendingEvents();
  d.SetLanguage(6);
  EXPECT_EQ(d.Language(), 6);
  EXPECT_EQ(d.Window(), nullptr);
  EXPECT_EQ(d.GetPageHTML(InfoPageSoftware).rfind("<b>Logiciels</b><p2>", 0), 0u);
}

TEST_F(TInfo, PageComposition) {
  EXPECT_EQ(d.GetPageHTML(4999), "");
  EXPECT_EQ(d.GetPageHTML(5006), "");
  // Introduction: help texts, then (with batch version) script control, then concerns.
  std::string intro = d.GetPageHTML(InfoPageIntroduction);
  EXPECT_EQ(intro.rfind("<b>" + SprRes(876) + "</b><p2>", 0), 0u);
  d.HelpTexts = {1085, 1086};
  d.HasBatchVersion = true;
  intro = d.GetPageHTML(InfoPageIntroduction);
  EXPECT_EQ(intro.rfind("<b>Introduction</b><p2>" + SprRes(1085) + "<p>" + SprRes(1086) + "<p><b>Script Control</b>", 0),
            0u);
  EXPECT_NE(intro.find("<a=www.example.org/en/software/vorlix-script-control>"), std::string::npos);
  EXPECT_EQ(intro.find("<X>"), std::string::npos);
  d.SetLanguage(1);
  EXPECT_NE(d.GetPageHTML(InfoPageIntroduction).find("vorlix-skriptsteuerung"), std::string::npos);
  d.SetLanguage(0);
  // Software: never the program itself; every other entry has its icon and link.
  const std::string soft = d.GetPageHTML(InfoPageSoftware);
  EXPECT_EQ(soft.find("<img=ico_VX>"), std::string::npos);
  EXPECT_NE(soft.find("<img=ico_TR>"), std::string::npos);
  d.ProgID = "tr";
  EXPECT_EQ(d.GetPageHTML(InfoPageSoftware).find("<img=ico_TR>"), std::string::npos);
  EXPECT_NE(d.GetPageHTML(InfoPageSoftware).find("<img=ico_VX>"), std::string::npos);
  // Donation picture by language.
  EXPECT_NE(d.GetPageHTML(InfoPageDonate).find("<img=donen>"), std::string::npos);
  d.SetLanguage(4);
  EXPECT_NE(d.GetPageHTML(InfoPageDonate).find("<img=dones>"), std::string::npos);
  d.SetLanguage(0);
  // About: one year or two, credits only with credit lines.
  std::string about = d.GetPageHTML(InfoPageAbout);
  EXPECT_NE(about.find("2002-2024 Quendral"), std::string::npos);
  EXPECT_NE(about.find("Version 24.8.12"), std::string::npos);
  EXPECT_NE(about.find("Anna Beispiel [Deutsch]<br>Juan Ejemplo"), std::string::npos);
  d.ProgYear = "2024";
  d.SetInfoThanks({});
  about = d.GetPageHTML(InfoPageAbout);
  EXPECT_NE(about.find("\xC2\xA9 2024 Quendral"), std::string::npos);
  EXPECT_EQ(about.find("Thanks"), std::string::npos);
}

TEST(InfoDialogSize, ClientSizeArithmetic) {
  int w = 0, h = 0;
  InfoDialogClientSize(5, 96, 1920, 1080, w, h);
  EXPECT_EQ(w, 730);
  EXPECT_EQ(h, 600);
  InfoDialogClientSize(6, 96, 1920, 1080, w, h);
  EXPECT_EQ(h, 650);
  InfoDialogClientSize(5, 96, 1920, 700, w, h);
  EXPECT_EQ(h, 566);  // 700 - 134.4, rounded
  InfoDialogClientSize(5, 192, 1600, 1200, w, h);
  EXPECT_EQ(h, static_cast<int>(std::lround(1200 / 2.0 - 1.4 * 192)));
}

// The least size stays 660 x 500 wherever the framed window fits the work
// area (a 1024x600 screen: the fitted client is 466 high, the least 500);
// only a work area too small for it lowers it to what fits.
TEST(InfoDialogSize, LeastSizeKeptWhereItFits) {
  struct Case {
    int PPI, WorkW, WorkH, DecorW, DecorH, MinW, MinH;
  };
  const Case cases[] = {
      {96, 1920, 1080, 2, 27, 660, 500}, {96, 1024, 600, 2, 27, 660, 500}, {96, 1024, 520, 2, 27, 660, 493},
      {96, 640, 480, 2, 27, 638, 453},   {192, 1600, 1200, 4, 54, 1320, 1000}, {192, 1600, 1000, 4, 54, 1320, 946},
  };
  for (const Case& c : cases) {
    int w = 0, h = 0;
    InfoDialogMinClientSize(c.PPI, c.WorkW, c.WorkH, c.DecorW, c.DecorH, w, h);
    EXPECT_EQ(wxSize(w, h), wxSize(c.MinW, c.MinH)) << c.PPI << " ppi, work area " << c.WorkW << "x" << c.WorkH;
  }
}

TEST_F(TInfo, Screenshot) {
  // The header picture is drawn at the top of the window across its width,
  // the page control lies below it, and no control of the window lies
  // outside it. The picture is written for looking at.
  d.HelpTexts = {1085, 1086, 1087, 1088, 1089};
  wxImage header;
  {
    wxBitmap bmp(730, 70, 24);
    wxMemoryDC dc(bmp);
    dc.SetBackground(wxBrush(wxColour(40, 90, 170)));
    dc.Clear();
    dc.SetTextForeground(*wxWHITE);
    dc.SetFont(wxFont(wxFontInfo(22).Bold()));
    dc.DrawText("Vorlix", 20, 18);
    dc.SelectObject(wxNullBitmap);
    header = bmp.ConvertToImage();
  }
  d.OnFetchHeaderImage = [&header](SprLanguageId, wxImage& AImage) { AImage = header; };
  const char* pageText = std::getenv("VX_INFO_SHOT_PAGE");
  const int page = pageText ? std::atoi(pageText) : InfoPageSoftware;
  d.ShowDialog(page);
  TInfoDialogForm* w = d.Window();
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(VxRaiseAndWait(w)) << "the window did not come to the front";

  auto* img = dynamic_cast<TStretchImage*>(w->FindComponent("headerimg"));
  ASSERT_NE(img, nullptr);
  ASSERT_TRUE(img->IsShown());
  const wxRect client(wxPoint(0, 0), w->GetClientSize());
  EXPECT_EQ(img->GetRect().GetTopLeft(), client.GetTopLeft());
  EXPECT_EQ(img->GetSize(), wxSize(client.width, header.GetHeight() + 1));
  TPageControl* pc = PC();
  ASSERT_NE(pc, nullptr);
  EXPECT_GE(pc->GetRect().GetTop(), img->GetRect().GetBottom());
  // Every control of the window lies inside its client area, and every
  // tab's scroll box inside the page control.
  for (wxWindow* child : w->GetChildren()) {
    if (child->IsShown()) {
      EXPECT_TRUE(client.Contains(child->GetRect())) << child->GetName() << " lies outside the window";
    }
  }
  for (int p = InfoPageIntroduction; p <= InfoPageAbout; ++p) {
    auto* sb = dynamic_cast<wxWindow*>(w->FindComponent("sb" + std::to_string(p)));
    ASSERT_NE(sb, nullptr);
    if (sb->IsShownOnScreen()) {
      EXPECT_TRUE(pc->GetScreenRect().Contains(sb->GetScreenRect())) << "page " << p;
    }
  }

  // On the screen: the picture at the header's place (its left part, at
  // its own size when the window is as wide as the picture).
  const wxImage screen = VxGrabScreen();
  ASSERT_TRUE(screen.IsOk());
  const int shownWidth = std::min(header.GetWidth(), img->GetSize().x);
  const wxImage left = header.GetSubImage(wxRect(0, 0, shownWidth, header.GetHeight()));
  EXPECT_GE(VxPictureShownShare(screen, left, img->GetScreenPosition()), 0.95);
  const wxRect r = w->GetScreenRect().Intersect(wxRect(screen.GetSize()));
  screen.GetSubImage(r).SaveFile(
      wxString::FromUTF8(VxScreenshotDir() + "/infodialog_" + std::to_string(page) + ".png"), wxBITMAP_TYPE_PNG);
}

}  // namespace
