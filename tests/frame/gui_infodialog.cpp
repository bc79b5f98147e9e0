// The information dialog under Xvfb: every page opens, pages switch on an
// open window, language and header picture, closing frees the window, page
// composition, the client-size arithmetic, and a screenshot.
#include <cstdlib>

#include <wx/dcmemory.h>
#include <wx/dcscreen.h>

#include "HTMLPanel.h"
#include "QNKInfoDialogObj.h"
#include "SprResGlobal.h"
#include "SprResProg.h"
#include "StretchImage.h"
#include "VxStdCtrls.h"
#include "../platform/VxGuiTestMain.h"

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
  // The mouse wheel over a panel scrolls its box.
  VxRunPendingEvents(50);
  auto* sb = dynamic_cast<TScrollBox*>(w->FindComponent("sb5002"));
  ASSERT_NE(sb, nullptr);
  bool handled = false;
  d.PanelMouseWheel(Panel(5002), 0, -120, wxPoint(), handled);
  EXPECT_GT(sb->VertPosition(), 0);
  EXPECT_FALSE(handled);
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

TEST_F(TInfo, Screenshot) {
  const std::string shotDir = VxScreenshotDir();
  const char* dir = shotDir.c_str();
  d.HelpTexts = {1085, 1086, 1087, 1088, 1089};
  d.OnFetchHeaderImage = [](SprLanguageId, wxImage& AImage) {
    wxBitmap bmp(730, 70, 24);
    wxMemoryDC dc(bmp);
    dc.SetBackground(wxBrush(wxColour(40, 90, 170)));
    dc.Clear();
    dc.SetTextForeground(*wxWHITE);
    dc.SetFont(wxFont(wxFontInfo(22).Bold()));
    dc.DrawText("Vorlix", 20, 18);
    dc.SelectObject(wxNullBitmap);
    AImage = bmp.ConvertToImage();
  };
  // The screen is read once per program run (later reads of the toolkit's
  // screen canvas repeat the first picture), so one page per run.
  const char* pageText = std::getenv("VX_INFO_SHOT_PAGE");
  const int page = pageText ? std::atoi(pageText) : InfoPageSoftware;
  d.ShowDialog(page);
  d.Window()->Raise();
  VxRunPendingEvents(400);
  const wxRect r = d.Window()->GetScreenRect();
  wxScreenDC screen;
  wxBitmap shot(r.width, r.height, 24);
  wxMemoryDC dc(shot);
  dc.Blit(0, 0, r.width, r.height, &screen, r.x, r.y);
  dc.SelectObject(wxNullBitmap);
  shot.ConvertToImage().SaveFile(
      wxString::FromUTF8(std::string(dir) + "/infodialog_" + std::to_string(page) + ".png"), wxBITMAP_TYPE_PNG);
}

}  // namespace
