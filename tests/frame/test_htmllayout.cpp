// The mark-up panel's layout pass, measured with a fixed-width stand-in:
// every code point is 10 pixels wide (bold ones 12), every line 16 high.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>

#include "HTMLLayout.h"
#include "QNKBasic.h"
#include "QNKWebLinks.h"

// Readable failure messages for areas (found by argument lookup).
void PrintTo(const THTMLPanelArea& A, std::ostream* os) {
  *os << "{" << A.Text << " " << A.Left << "," << A.Top << "," << A.Right << "," << A.Bottom << "}";
}

namespace {

std::string StrRemoveBlanksForTest(const std::string& AText) {
  std::string s;
  for (char c : AText)
    if (c != ' ') s += c;
  return s;
}

class TFakeMeasurer : public THTMLMeasurer {
 public:
  int Chars(const std::string& AText) {
    int n = 0;
    for (unsigned char c : AText)
      if ((c & 0xC0) != 0x80) ++n;
    return n;
  }
  int TextWidth(const std::string& AText, THTMLFontStyle AStyle) override {
    ++Measurements;
    return Chars(AText) * ((AStyle & hfsBold) ? 12 : 10);
  }
  int TextHeight(const std::string&, THTMLFontStyle) override { return 16; }
  bool PictureSize(const std::string& AName, int& AWidth, int& AHeight) override {
    auto it = Pictures.find(AName);
    if (it == Pictures.end()) return false;
    AWidth = it->second.first;
    AHeight = it->second.second;
    return true;
  }
  std::map<std::string, std::pair<int, int>> Pictures;
  long Measurements = 0;
};

struct TFixture : ::testing::Test {
  THTMLLayoutResult Run(const std::string& AHTML) { return LayoutHTML(AHTML, Params, Measurer, Rem); }
  std::string Texts(const THTMLLayoutResult& R) {
    std::string s;
    for (const auto& i : R.Items) s += (s.empty() ? "" : "|") + i.Text;
    return s;
  }
  THTMLLayoutParams Params;
  TFakeMeasurer Measurer;
  THTMLRememberedPoint Rem;
};

using HTMLLayout = TFixture;

TEST_F(HTMLLayout, EmptyTextAndPaddingGiveContentHeight) {
  Params.Padding = 3;
  Params.PaddingTop = 4;
  Params.PaddingBottom = 5;
  Params.StartY = 7;
  const auto r = Run("");
  EXPECT_TRUE(r.Items.empty());
  EXPECT_EQ(r.ContentHeight, 3 + 4 + 7 + 16 + 3 + 5);
}

TEST_F(HTMLLayout, StylesColoursAndLineBreaks) {
  Params.ParagraphHeight = 10;
  Params.ParagraphHeight2 = 4;
  Params.LineHeight = 2;  // line advance 18
  const auto r = Run("a<b>b<b>c</b>d<col=ff0000>e<col=0a0>f<col=zz0000>g</col>h<br>i<p>j<p2>k<i><u><s>l</s></u></i>");
  ASSERT_EQ(Texts(r), "a|b|c|d|e|f|g|h|i|j|k|l");
  const auto& it = r.Items;
  EXPECT_EQ(it[1].Style, hfsBold);
  EXPECT_EQ(it[2].Style, hfsBold);  // a second <b> changes nothing
  EXPECT_EQ(it[3].Style, 0);        // a single </b> ends bold
  EXPECT_EQ(it[1].X, 10);
  EXPECT_EQ(it[3].X, 10 + 12 + 12);
  EXPECT_EQ(it[4].Color, 0xFF0000);
  EXPECT_EQ(it[5].Color, 0x00AA00);  // three digits: each written twice
  EXPECT_EQ(it[6].Color, 0x00AA00);  // not hexadecimal: unchanged
  EXPECT_EQ(it[7].Color, HTMLDefaultColor);
  EXPECT_EQ(it[8].Y, 18);
  EXPECT_EQ(it[8].X, 0);
  EXPECT_EQ(it[9].Y, 18 + 18 + 10);
  EXPECT_EQ(it[10].Y, 18 + 18 + 10 + 18 + 4);
  EXPECT_EQ(it[11].Style, hfsItalic | hfsUnderline | hfsStrikeOut);
  EXPECT_EQ(r.ContentHeight, 18 + 18 + 10 + 18 + 4 + 18);
}

TEST_F(HTMLLayout, UnknownTagsAreDrawnAsText) {
  // Capitals, unknown names, closing tags with nothing open, too short
  // targets and a colour of the wrong length are text, brackets included.
  const auto r = Run("<B>x<foo></a></hint><a=x><hint=><img=><col=1234>");
  EXPECT_EQ(Texts(r), "<B>|x|<foo>|</a>|</hint>|<a=x>|<hint=>|<img=>|<col=1234>");
  EXPECT_EQ(r.Items[1].X, 30);
  EXPECT_TRUE(r.LinkAreas.empty());
  // A tag with a two-character target is a link.
  const auto l = Run("<a=xy>go</a>");
  EXPECT_EQ(Texts(l), "go");
  EXPECT_EQ(l.Items[0].Color, 0x0000FF);
  ASSERT_EQ(l.LinkAreas.size(), 1u);
  EXPECT_EQ(l.LinkAreas[0], (THTMLPanelArea{"xy", 0, 0, 20, 16}));
}

TEST_F(HTMLLayout, WordWrapAtBlanksAndInsideLongWords) {
  Params.Width = 100;
  auto r = Run("aaa bbb ccc ddd");
  EXPECT_EQ(Texts(r), "aaa bbb|ccc ddd");
  EXPECT_EQ(r.Items[1].X, 0);
  EXPECT_EQ(r.Items[1].Y, 16);
  EXPECT_EQ(r.ContentHeight, 32);
  // A word without blanks is cut after the last character that fits.
  r = Run("abcdefghijklmnopqrstuvwxyz");
  EXPECT_EQ(Texts(r), "abcdefghi|jklmnopqr|stuvwxyz");
  // Text after a tag whose first word does not fit starts a new line.
  r = Run("<b>12345678</b> next");
  EXPECT_EQ(Texts(r), "12345678|next");
  EXPECT_EQ(r.Items[1].Y, 16);
  EXPECT_EQ(r.Items[1].X, 0);
  // Ideographs break between any two of them.
  r = Run("\xE4\xB8\x80\xE4\xB8\x80\xE4\xB8\x80\xE4\xB8\x80\xE4\xB8\x80\xE4\xB8\x80\xE4\xB8\x80\xE4\xB8\x80"
          "\xE4\xB8\x80\xE4\xB8\x80\xE4\xB8\x80\xE4\xB8\x80");
  ASSERT_EQ(r.Items.size(), 2u);
  EXPECT_EQ(Measurer.Chars(r.Items[0].Text), 8);  // break before the last fitting ideograph
  EXPECT_EQ(Measurer.Chars(r.Items[1].Text), 4);
}

// A wrapped line ends after a whole character, whatever number of bytes each
// takes: the lines, put together, give the text back, each line is whole
// UTF-8 and no wider than the panel. A no-break space is no break.
TEST_F(HTMLLayout, WrapCutsOnlyBetweenCharacters) {
  Params.Width = 100;
  const auto whole = [](const std::string& AText) {
    for (size_t i = 0; i < AText.size();) {
      const auto c = static_cast<unsigned char>(AText[i]);
      const size_t len = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 0;
      if (len == 0 || i + len > AText.size()) return false;
      for (size_t k = 1; k < len; ++k)
        if ((static_cast<unsigned char>(AText[i + k]) & 0xC0) != 0x80) return false;
      i += len;
    }
    return true;
  };
  for (const std::string c : {"\xC3\xA4", "\xE2\x82\xAC", "\xF0\x9F\x98\x80", "\xE9\x80\x89", "\xC2\xA0"}) {
    std::string text;
    for (int i = 0; i < 12; ++i) text += "x" + c + c;
    const auto r = Run(text);
    std::string back;
    for (const auto& i : r.Items) {
      EXPECT_TRUE(whole(i.Text)) << c << ": " << Texts(r);
      EXPECT_LE(Measurer.Chars(i.Text), 10) << c << ": " << Texts(r);
      back += i.Text;
    }
    EXPECT_GE(r.Items.size(), 4u) << c;
    EXPECT_EQ(back, text) << c;
  }
  // The no-break space holds its neighbours together: the line breaks
  // inside the word only where it must (after as many characters as fit).
  auto r = Run("aaaaaa\xC2\xA0" "bbbbbb");
  EXPECT_EQ(Texts(r), "aaaaaa\xC2\xA0" "bb|bbbb");
}

TEST_F(HTMLLayout, WrappedLinkGivesOneAreaPerLine) {
  Params.Width = 100;
  auto r = Run("xx <a=example.org/p>aaa bbb ccc ddd</a> <hint=tip>zz</hint>");
  ASSERT_EQ(Texts(r), "xx |aaa|bbb ccc|ddd|zz");
  ASSERT_EQ(r.LinkAreas.size(), 3u);
  EXPECT_EQ(r.LinkAreas[0], (THTMLPanelArea{"example.org/p", 30, 0, 60, 16}));
  EXPECT_EQ(r.LinkAreas[1], (THTMLPanelArea{"example.org/p", 0, 16, 70, 32}));
  EXPECT_EQ(r.LinkAreas[2], (THTMLPanelArea{"example.org/p", 0, 32, 30, 48}));
  ASSERT_EQ(r.HintAreas.size(), 1u);
  EXPECT_EQ(r.HintAreas[0], (THTMLPanelArea{"tip", 30, 32, 50, 48}));  // a blank alone is not drawn
  EXPECT_TRUE(r.ShowHint);
  // The link text has the link colour; "</a>" restores the colour before it.
  for (const auto& i : r.Items) EXPECT_EQ(i.Color, i.Text == "xx " || i.Text == "zz" ? -1 : 0x0000FF) << i.Text;
  // A link that starts right of the first piece's end: that area moves to
  // the line start of the next line.
  r = Run("xxxxxxxx<a=ab>yyyy zzzz wwww</a>");
  ASSERT_EQ(r.LinkAreas.size(), 2u);
  EXPECT_EQ(r.LinkAreas[0], (THTMLPanelArea{"ab", 0, 16, 40, 32}));
  EXPECT_EQ(r.LinkAreas[1], (THTMLPanelArea{"ab", 0, 32, 90, 48}));
  // Hit tests: links take the first area, hints the last one.
  THTMLPanelAreaArray areas = {{"one", 0, 0, 10, 10}, {"two", 5, 5, 20, 20}};
  EXPECT_EQ(FirstHTMLAreaAt(areas, 7, 7)->Text, "one");
  EXPECT_EQ(LastHTMLAreaAt(areas, 7, 7)->Text, "two");
  EXPECT_EQ(FirstHTMLAreaAt(areas, 10, 2), nullptr);  // Right is outside
}

TEST_F(HTMLLayout, PositioningTagsAndRememberedPoint) {
  Params.Width = 300;
  Params.Padding = 2;
  Params.PaddingLeft = 3;
  auto r = Run("<setx=50><sety=40>a<movex=5><movey=-4>b<setx=q>c<remx><remy><br>d<setremx><setremy>e");
  ASSERT_EQ(Texts(r), "a|b|c|d|e");
  EXPECT_EQ(r.Items[0].X, 50);
  EXPECT_EQ(r.Items[0].Y, 40);
  EXPECT_EQ(r.Items[1].X, 65);
  EXPECT_EQ(r.Items[1].Y, 36);
  EXPECT_EQ(r.Items[2].X, 75);  // a value that does not convert does nothing
  EXPECT_EQ(r.Items[3].X, 5);
  EXPECT_EQ(r.Items[4].X, 85);
  EXPECT_EQ(r.Items[4].Y, 36);
  EXPECT_EQ(Rem.X, 85);
  // The remembered point survives into the next pass.
  r = Run("<setremx>z");
  EXPECT_EQ(r.Items[0].X, 85);
  // Line start and columns: the next line returns to the new line start.
  Params.Padding = 0;
  Params.PaddingLeft = 0;
  r = Run("<setstartx=55><column=60>aaa bbb ccc</column><setendx=20>");
  ASSERT_EQ(Texts(r), "aaa|bbb|ccc");
  EXPECT_EQ(r.Items[1].X, 55);
  EXPECT_EQ(r.Items[2].Y, 32);
}

TEST_F(HTMLLayout, PicturesMoveThePoint) {
  Measurer.Pictures["icon"] = {32, 40};
  auto r = Run("a<img=icon>b<img=missing>c<br>d");
  ASSERT_EQ(Texts(r), "a|icon|b|c|d");
  EXPECT_TRUE(r.Items[1].IsPicture);
  EXPECT_EQ(r.Items[1].X, 10);
  EXPECT_EQ(r.Items[2].X, 42);
  EXPECT_EQ(r.Items[2].Y, 24);  // 40 - 16
  EXPECT_EQ(r.Items[3].X, 52);  // a missing picture moves nothing
  EXPECT_EQ(r.Items[4].Y, 40);
  EXPECT_EQ(r.ContentHeight, 56);
}

// Inputs that would never end without a bound on the pass.
TEST_F(HTMLLayout, PassAlwaysEnds) {
  // A "<" that no ">" follows: the rest is text.
  auto r = Run("ab<cd");
  EXPECT_EQ(Texts(r), "ab<cd");
  r = Run("<b>x<");
  EXPECT_EQ(Texts(r), "x<");
  // No room at all: a panel narrower than its padding, a zero column, a
  // negative wrap limit. Every character still lands somewhere, one piece per line.
  const std::string text = "word another word and more words";
  for (const char* pre : {"", "<column=0>", "<column=-50>", "<setendx=1000>", "<setstartx=500>"}) {
    Params.Width = 5;
    Params.Padding = 10;
    r = Run(std::string(pre) + text);
    std::string joined;
    for (const auto& i : r.Items) joined += i.Text;
    EXPECT_EQ(StrRemoveBlanksForTest(joined), StrRemoveBlanksForTest(text)) << pre;
    EXPECT_LE(r.Items.size(), text.size()) << pre;
  }
  // Long text without blanks in a narrow panel: bounded work.
  Params.Width = 60;
  Params.Padding = 0;
  Measurer.Measurements = 0;
  r = Run(std::string(20000, 'x'));
  EXPECT_EQ(r.Items.size(), 20000u / 5);
  EXPECT_LT(Measurer.Measurements, 200000);
}

// Random mark-up of tags, words, blanks, ideographs and broken bytes at
// random widths: every pass ends, and what it draws stays within bounds.
TEST_F(HTMLLayout, RandomMarkupEndsAndStaysBounded) {
  const char* pieces[] = {"<b>", "</b>", "<i>", "<p>", "<p2>", "<br>", "<col=f00>", "</col>", "<a=xy>", "</a>",
                          "<hint=h>", "</hint>", "<setx=-40>", "<sety=9999>", "<movex=-300>", "<movey=-20>",
                          "<column=0>", "<column=-7>", "</column>", "<remx>", "<remy>", "<setremx>", "<setremy>",
                          "<setstartx=400>", "<setstartx=-50>", "<setendx=500>", "<img=pic>", "<img=none>", "<",
                          ">", "word ", "longwordwithoutblanks", "  ", "\xE6\xBC\xA2\xE5\xAD\x97", "\xFF\xC3",
                          "<setx=2147483647>", "<movex=2147483647>", "<unknown>"};
  Measurer.Pictures["pic"] = {32, 40};
  std::mt19937 rng(12345);
  for (int round = 0; round < 300; ++round) {
    std::string html;
    const int n = static_cast<int>(rng() % 60);
    for (int i = 0; i < n; ++i) html += pieces[rng() % (sizeof(pieces) / sizeof(pieces[0]))];
    Params.Width = static_cast<int>(rng() % 400) - 50;
    Params.Padding = static_cast<int>(rng() % 30);
    Params.EndX = static_cast<int>(rng() % 60);
    const auto r = Run(html);
    EXPECT_LE(r.Items.size(), html.size() + 1) << html;
    for (const auto& a : r.LinkAreas) EXPECT_EQ(a.Text, "xy");
  }
}

TEST(HTMLPrepare, LineBreaksAndAutomaticLinks) {
  EXPECT_EQ(PrepareHTML("a\r\nb\nc", false, true), "a\r<p>b<p>c");
  EXPECT_EQ(PrepareHTML("a\nb", false, false), "a\nb");
  EXPECT_EQ(PrepareHTML("see example.org/page now", true, false),
            "see <a=example.org/page>example.org/page</a> now");
  EXPECT_EQ(PrepareHTML("see example.org/page. Next", true, false),
            "see <a=example.org/page>example.org/page</a>. Next");
  EXPECT_EQ(PrepareHTML("see example.org/page.", true, false), "see <a=example.org/page>example.org/page</a>.");
  EXPECT_EQ(PrepareHTML("at www.example.org/x-y", true, false), "at <a=www.example.org/x-y>www.example.org/x-y</a>");
  // Capitals, two slashes or no path stay text.
  for (const char* plain : {"see Example.org/page now", "see example.org/a/b now", "see example.org now"})
    EXPECT_EQ(PrepareHTML(plain, true, false), plain);
}

TEST(HTMLLinks, TargetsAreCompleted) {
  const std::string ref = "&rf=vxhlen240812";
  struct {
    const char* Target;
    THTMLLinkActionKind Kind;
    const char* URL;
  } cases[] = {
      {"www.other.net/page", hlaWeb, "http://www.other.net/page"},
      {"other.net", hlaWeb, "http://www.other.net"},
      {"https://other.net/x", hlaWeb, "https://other.net/x"},
      {"es.other.net", hlaWeb, "http://es.other.net"},
      // The maker's pages: appendix at the very end, https.
      {"www.EXAMPLE.org/page", hlaWeb, "https://www.EXAMPLE.org/page&rf=vxhlen240812"},
      // A bare host name gets the path's "/" before the appendix, as every
      // completed link does.
      {"fr.example.org", hlaWeb, "https://fr.example.org/&rf=vxhlen240812"},
      {"www.example.org", hlaWeb, "https://www.example.org/&rf=vxhlen240812"},
      {"https://www.example.org", hlaWeb, "https://www.example.org/&rf=vxhlen240812"},
      {"www.a b.net", hlaNone, ""},
  };
  for (const auto& c : cases) {
    const auto a = ResolveHTMLLink(c.Target, ref, "Example");
    EXPECT_EQ(a.Kind, c.Kind) << c.Target;
    EXPECT_EQ(a.URL, c.URL) << c.Target;
  }
  auto a = ResolveHTMLLink("link: 7 ", ref, "example");
  EXPECT_EQ(a.Kind, hlaInternal);
  EXPECT_EQ(a.LinkID, 7);
  EXPECT_EQ(ResolveHTMLLink("link:x", ref, "example").Kind, hlaNone);
  // No appendix word: nothing appended.
  EXPECT_EQ(ResolveHTMLLink("www.other.net", ref, "").URL, "http://www.other.net");
}

}  // namespace

// Characters of two, three and four bytes and a no-break space in every
// argument, tag name and text of the mark-up (links, hints, numbers of the
// positioning tags, unknown tags): the layout is the one of the same mark-up
// with an ASCII letter in their place, the characters whole in every piece.
TEST_F(HTMLLayout, ByteCutTableCharactersLayOutAsLettersDo) {
  Params.Width = 120;
  const std::vector<std::string> marks = {
      "q <a=q.org/q>qq q</a> <hint=qq>q</hint>",
      "<setx=q>q<setx=5q>q<movex=1q>q<movey=q>q<br>q",
      "<q>q</q><q=q>q<b>qq</b><i>q</i>",
      "<setstartx=q><column=6q>qqq qqq qqq</column><setendx=q>",
      "qqqq<a=qq>qqqqqqqqqqqqqqq</a>q",
      "<a=qq q>q",
      "<hint=q"};
  for (const std::string X : {"\xC3\xA4", "\xE2\x82\xAC", "\xF0\x9F\x98\x80", "\xE9\x80\x89", "\xC2\xA0"}) {
    for (const std::string& m : marks) {
      SCOPED_TRACE(X + " " + m);
      const auto q = [&](const std::string& s) { return StrReplace(s, "q", X); };
      Rem = THTMLRememberedPoint();
      const auto ascii = Run(m);
      Rem = THTMLRememberedPoint();
      const auto r = Run(q(m));
      // A line may break before any character above U+2710 (the wide
      // scripts), so a long word of those wraps at another place: the
      // pieces then still join to the same text.
      if ((X == "\xF0\x9F\x98\x80" || X == "\xE9\x80\x89") && m.find("qqqqqqqq") != std::string::npos) {
        EXPECT_EQ(StrReplace(Texts(r), "|", ""), q(StrReplace(Texts(ascii), "|", "")));
        continue;
      }
      EXPECT_EQ(Texts(r), q(Texts(ascii)));
      ASSERT_EQ(r.Items.size(), ascii.Items.size());
      for (size_t i = 0; i < r.Items.size(); ++i) {
        EXPECT_EQ(r.Items[i].X, ascii.Items[i].X) << i;
        EXPECT_EQ(r.Items[i].Y, ascii.Items[i].Y) << i;
      }
      ASSERT_EQ(r.LinkAreas.size(), ascii.LinkAreas.size());
      for (size_t i = 0; i < r.LinkAreas.size(); ++i) {
        THTMLPanelArea expected = ascii.LinkAreas[i];
        expected.Text = q(expected.Text);
        EXPECT_EQ(r.LinkAreas[i], expected);
      }
      ASSERT_EQ(r.HintAreas.size(), ascii.HintAreas.size());
      for (size_t i = 0; i < r.HintAreas.size(); ++i) EXPECT_EQ(r.HintAreas[i].Text, q(ascii.HintAreas[i].Text));
    }
  }
}
