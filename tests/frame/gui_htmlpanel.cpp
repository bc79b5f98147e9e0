// THTMLPanel under Xvfb: automatic height, links (web and internal), hints,
// named pictures, and a screenshot of a filled panel.
#include <cstdlib>
#include <string>
#include <vector>

#include <wx/dcmemory.h>
#include <wx/mstream.h>

#include "HTMLPanel.h"
#include "VxEmbedded.h"
#include "../platform/VxGuiTestMain.h"
#include "VxServices.h"
#include "VxStdCtrls.h"
#include "VxLayout.h"

namespace {

struct THost {
  THost() {
    form = new TForm(nullptr, "THost");
    form->SetClientSize(400, 300);
    form->Show();
    panel = new THTMLPanel(form, form);
    panel->SetSize(0, 0, 300, 50);
    panel->SetAutoSize(true);
  }
  ~THost() {
    form->Destroy();
    VxRunPendingEvents();
  }
  TForm* form;
  THTMLPanel* panel;
};

// Registers a plain picture of the given size under AName (kept alive).
void RegisterTestPicture(const std::string& AName, int AWidth, int AHeight, const wxColour& AColour,
                         wxBitmapType AType = wxBITMAP_TYPE_PNG) {
  static std::vector<std::vector<unsigned char>> data;
  static std::vector<std::string> names;
  static std::vector<VxEmbeddedFile> files;
  data.reserve(16);
  names.reserve(16);
  files.reserve(16);
  wxImage img(AWidth, AHeight);
  img.SetRGB(wxRect(0, 0, AWidth, AHeight), AColour.Red(), AColour.Green(), AColour.Blue());
  wxMemoryOutputStream out;
  ASSERT_TRUE(img.SaveFile(out, AType));
  std::vector<unsigned char> bytes(out.GetSize() + 1, 0);
  out.CopyTo(bytes.data(), out.GetSize());
  data.push_back(std::move(bytes));
  names.push_back(AName + (AType == wxBITMAP_TYPE_BMP ? ".bmp" : ".png"));
  files.push_back(VxEmbeddedFile{names.back().c_str(), data.back().data(), data.back().size() - 1});
  RegisterPictureResources(&files.back(), 1);
}

// Saves what the panel draws (on white) as PNG when VX_SCREENSHOT_DIR is set.
void SavePanelShot(THTMLPanel* APanel, const std::string& AFile) {
  const char* dir = std::getenv("VX_SCREENSHOT_DIR");
  if (!dir || !*dir) return;
  wxBitmap bmp(APanel->GetSize().x, APanel->GetSize().y, 24);
  wxMemoryDC dc(bmp);
  dc.SetBackground(*wxWHITE_BRUSH);
  dc.Clear();
  APanel->RenderHTML(false, &dc);
  dc.SelectObject(wxNullBitmap);
  bmp.ConvertToImage().SaveFile(wxString::FromUTF8(std::string(dir) + "/" + AFile), wxBITMAP_TYPE_PNG);
}

TEST(HTMLPanel, HeightFollowsContentAndWidth) {
  THost h;
  h.panel->SetHTML("");
  const int empty = h.panel->GetSize().y;
  EXPECT_GT(empty, 0);
  EXPECT_EQ(empty, h.panel->ContentHeight());
  std::string text;
  for (int i = 0; i < 40; ++i) text += "word" + std::to_string(i) + " ";
  h.panel->SetHTML(text);
  const int wide = h.panel->GetSize().y;
  EXPECT_GT(wide, 2 * empty);
  h.panel->SetSize(150, -1);
  // The panel takes its new height when the toolkit hands it the new width.
  VxWaitFor([&] { return h.panel->GetSize().y > wide && h.panel->GetSize().y == h.panel->ContentHeight(); }, 30000);
  EXPECT_GT(h.panel->GetSize().y, wide);  // narrower: more lines
  EXPECT_EQ(h.panel->GetSize().y, h.panel->ContentHeight());
  // Line feeds become paragraphs when asked for.
  h.panel->AutoCreateLineBreaks = true;
  h.panel->SetHTML("a\nb");
  EXPECT_EQ(h.panel->HTML(), "a<p>b");
}

// The room a paragraph leaves below itself is given in design pixels and
// scaled to the screen once: a paragraph is as much taller than a line
// break at 144 pixels per inch as 1.5 times that at 96.
TEST(HTMLPanel, ParagraphSpacingsAreDesignSizes) {
  for (const int ppi : {96, 144}) {
    SetScreenPPIOverride(ppi);
    SCOPED_TRACE(std::to_string(ppi) + " ppi");
    THost h;
    h.panel->ParagraphHeight = 12;
    h.panel->ParagraphHeight2 = 6;
    h.panel->SetHTML("a<br>b");
    const int lineBreak = h.panel->ContentHeight();
    h.panel->SetHTML("a<p>b");
    EXPECT_EQ(h.panel->ContentHeight() - lineBreak, ScaleDesign(12));
    h.panel->SetHTML("a<p2>b");
    EXPECT_EQ(h.panel->ContentHeight() - lineBreak, ScaleDesign(6));
  }
  SetScreenPPIOverride(0);
}

// The paddings are design pixels too, each scaled to the screen once: the
// first link stands the padding and the left (top) one in from the corner,
// the content is taller by the padding twice and the top and bottom ones, and
// a word wraps the padding and the right one before the panel's right edge.
TEST(HTMLPanel, PaddingsAreDesignSizes) {
  for (const int ppi : {96, 144}) {
    SetScreenPPIOverride(ppi);
    SCOPED_TRACE(std::to_string(ppi) + " ppi");
    THost h;
    h.panel->SetHTML("<a=link:1>one</a> <a=link:2>two</a>");
    const int unpadded = h.panel->ContentHeight();
    h.panel->Padding = 2;
    h.panel->PaddingLeft = 5;
    h.panel->PaddingTop = 3;
    h.panel->PaddingBottom = 7;
    h.panel->PaddingRight = 11;
    h.panel->Changed();
    ASSERT_EQ(h.panel->LinkAreas().size(), 2u);
    EXPECT_EQ(h.panel->LinkAreas()[0].Left, ScaleDesign(2) + ScaleDesign(5));
    EXPECT_EQ(h.panel->LinkAreas()[0].Top, ScaleDesign(2) + ScaleDesign(3));
    EXPECT_EQ(h.panel->ContentHeight() - unpadded, 2 * ScaleDesign(2) + ScaleDesign(3) + ScaleDesign(7));
    // "two" stays on the first line while it ends left of the padded edge;
    // at the edge its end goes to a second line.
    const int oneLine = h.panel->ContentHeight();
    const int end = h.panel->LinkAreas()[1].Right;
    const int edge = end + ScaleDesign(2) + ScaleDesign(11);
    for (const auto& [width, wraps] : {std::pair{edge + 1, false}, std::pair{edge, true}}) {
      h.panel->SetSize(width, -1);
      h.panel->Changed();
      EXPECT_EQ(h.panel->ContentHeight() > oneLine, wraps) << "width " << width;
    }
  }
  SetScreenPPIOverride(0);
}

TEST(HTMLPanel, LinksOpenOrFireAndHintsShow) {
  THost h;
  std::vector<std::string> opened;
  TOpenURLHandler previous = SetOpenURLHandler([&](const std::string& u) {
    opened.push_back(u);
    return true;
  });
  std::vector<int> internal;
  h.panel->OnLinkClick = [&](TComponent* s, int32_t id) {
    EXPECT_EQ(s, h.panel);
    internal.push_back(id);
  };
  int clicks = 0;
  h.panel->OnClick = [&](TComponent*) { ++clicks; };
  h.panel->URLAppendix = "&rf=vxhlen240812";
  h.panel->URLAppendixForURLPart = "example.org";
  h.panel->SetHTML("<a=www.example.org/p>maker</a> <a=other.net>other</a> <a=link: 7 >seven</a> "
                   "<hint=the hint>hover</hint>");
  ASSERT_EQ(h.panel->LinkAreas().size(), 3u);
  auto centre = [](const THTMLPanelArea& a) { return wxPoint((a.Left + a.Right) / 2, (a.Top + a.Bottom) / 2); };
  for (const THTMLPanelArea& a : h.panel->LinkAreas()) h.panel->ClickAt(centre(a).x, centre(a).y);
  EXPECT_EQ(opened, (std::vector<std::string>{"https://www.example.org/p&rf=vxhlen240812", "http://www.other.net"}));
  EXPECT_EQ(internal, std::vector<int>{7});
  EXPECT_FALSE(h.panel->ClickAt(299, 40));
  // A click by the mouse fires OnClick first, then the link test.
  wxMouseEvent up(wxEVT_LEFT_UP);
  const wxPoint p = centre(h.panel->LinkAreas()[2]);
  up.SetPosition(p);
  h.panel->GetEventHandler()->ProcessEvent(up);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(internal.size(), 2u);
  // Hints and the hand cursor follow the pointer.
  ASSERT_EQ(h.panel->HintAreas().size(), 1u);
  EXPECT_TRUE(h.panel->ShowHint());
  const wxPoint hp = centre(h.panel->HintAreas()[0]);
  h.panel->MouseMoveAt(hp.x, hp.y);
  EXPECT_EQ(h.panel->Hint(), "the hint");
  EXPECT_FALSE(h.panel->HandCursor());
  h.panel->MouseMoveAt(p.x, p.y);
  EXPECT_EQ(h.panel->Hint(), "");
  EXPECT_TRUE(h.panel->HandCursor());
  SetOpenURLHandler(previous);
}

TEST(HTMLPanel, NamedPicturesMoveTheText) {
  THost h;
  RegisterTestPicture("testpic40", 30, 40, *wxRED);
  h.panel->SetHTML("<img=testpic40><a=ab>x</a><img=nosuchpicture>");
  ASSERT_EQ(h.panel->LinkAreas().size(), 1u);
  const THTMLPanelArea& a = h.panel->LinkAreas()[0];
  const int advance = a.Bottom - a.Top;
  EXPECT_EQ(a.Left, 30);
  EXPECT_EQ(a.Top, 40 - advance);
  EXPECT_EQ(h.panel->ContentHeight(), 40);
  // Resource names compare without regard to case, both ways round.
  RegisterTestPicture("MixedPic20", 20, 40, *wxRED);
  const struct {
    const char* Name;
    int Left;
  } kCases[] = {{"TESTPIC40", 30}, {"TestPic40", 30}, {"MixedPic20", 20}, {"mixedpic20", 20}, {"MIXEDPIC20", 20}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.Name);
    h.panel->SetHTML(std::string("<img=") + c.Name + "><a=ab>x</a>");
    ASSERT_EQ(h.panel->LinkAreas().size(), 1u);
    EXPECT_EQ(h.panel->LinkAreas()[0].Left, c.Left);
  }
}

// The transparent colour is masked out of bitmap resources only: a PNG
// picture of the same colour is drawn as it is.
TEST(HTMLPanel, TransparentColourMasksBitmapResourcesOnly) {
  THost h;
  const wxColour magenta(255, 0, 255);
  RegisterTestPicture("trbmp", 12, 12, magenta, wxBITMAP_TYPE_BMP);
  RegisterTestPicture("trpng", 12, 12, magenta, wxBITMAP_TYPE_PNG);
  ASSERT_TRUE(PictureResourceIsBitmap("trbmp"));
  ASSERT_FALSE(PictureResourceIsBitmap("trpng"));
  h.panel->TransparentColorBitmapRes = magenta;
  h.panel->SetHTML("<img=trbmp><img=trpng>");
  wxBitmap bmp(60, 20, 24);
  wxMemoryDC dc(bmp);
  dc.SetBackground(*wxWHITE_BRUSH);
  dc.Clear();
  h.panel->RenderHTML(false, &dc);
  dc.SelectObject(wxNullBitmap);
  const wxImage img = bmp.ConvertToImage();
  // (The pictures' upper rows are in the drawn line.)
  EXPECT_EQ(wxColour(img.GetRed(6, 2), img.GetGreen(6, 2), img.GetBlue(6, 2)), *wxWHITE);
  EXPECT_EQ(wxColour(img.GetRed(18, 2), img.GetGreen(18, 2), img.GetBlue(18, 2)), magenta);
}

TEST(HTMLPanel, Screenshot) {
  THost h;
  h.panel->SetSize(380, -1);
  h.panel->Padding = 8;
  h.panel->LinkColor = wxColour(0x31, 0x62, 0xFF);
  RegisterTestPicture("shotpic", 24, 24, wxColour(40, 160, 90));
  h.panel->SetHTML(
      "<b>Mark-up panel</b><p2>Plain text wraps at blanks inside the panel's width; <i>italic</i>, <u>underlined</u>, "
      "<s>struck</s> and <col=c03030>coloured</col> <col=3a3>words</col> mix on one line.<p>"
      "A <a=www.example.org/help>link to the maker's help page</a> and a <hint=a hint>word with a hint</hint>."
      "<p><setstartx=0><remy><img=shotpic><setremy><setstartx=40><b>Picture row</b><br>Text in a column beside a "
      "picture, wrapping at the column's own line start.<p><setstartx=0>"
      "\xE6\xBC\xA2\xE5\xAD\x97\xE3\x81\xAF\xE3\x81\xA9\xE3\x81\x93\xE3\x81\xA7\xE3\x82\x82\xE6\x94\xB9\xE8\xA1\x8C"
      "\xE3\x81\xA7\xE3\x81\x8D\xE3\x82\x8B\xE3\x80\x82");
  EXPECT_GT(h.panel->ContentHeight(), 100);
  SavePanelShot(h.panel, "htmlpanel.png");
}

}  // namespace
