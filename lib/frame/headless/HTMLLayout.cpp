#include "HTMLLayout.h"

#include <algorithm>
#include <cstdint>

#include "QNKBasic.h"
#include "QNKRegExprFuncs.h"
#include "QNKUtf8Chars.h"
#include "QNKWebLinks.h"

namespace {

// Coordinates are kept within this range, so that no tag value or picture
// size can make the arithmetic overflow.
constexpr int64_t kCoordLimit = int64_t(1) << 28;
int Clamp(int64_t AValue) { return static_cast<int>(std::clamp(AValue, -kCoordLimit, kCoordLimit)); }

// A whole number in decimal notation with an optional sign, in 32-bit range.
bool ParseDecimal(const std::string& AText, int& AValue) {
  size_t i = 0;
  bool neg = false;
  if (i < AText.size() && (AText[i] == '+' || AText[i] == '-')) {
    neg = AText[i] == '-';
    ++i;
  }
  if (i >= AText.size()) return false;
  int64_t v = 0;
  for (; i < AText.size(); ++i) {
    const char c = AText[i];
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
    if (v > 2147483648LL) return false;
  }
  if (neg) v = -v;
  if (v < INT32_MIN || v > INT32_MAX) return false;
  AValue = static_cast<int>(v);
  return true;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Strips the leading bytes below 33.
std::string StripLeading(const std::string& AText) {
  size_t i = 0;
  while (i < AText.size() && static_cast<unsigned char>(AText[i]) < 33) ++i;
  return AText.substr(i);
}

bool HasVisible(const std::string& AText) {
  for (char c : AText)
    if (static_cast<unsigned char>(c) >= 33) return true;
  return false;
}

// Length in bytes and code point of the UTF-8 character at APos; a byte that
// begins no well-formed sequence stands for itself.
size_t CharAt(const std::string& S, size_t APos, uint32_t& ACode) {
  const auto b = [&](size_t i) { return static_cast<unsigned char>(S[i]); };
  const unsigned char c = b(APos);
  const size_t rest = S.size() - APos;
  auto cont = [&](size_t i) { return (b(APos + i) & 0xC0) == 0x80; };
  if (c < 0x80) {
    ACode = c;
    return 1;
  }
  if (c >= 0xC2 && c <= 0xDF && rest >= 2 && cont(1)) {
    ACode = ((c & 0x1Fu) << 6) | (b(APos + 1) & 0x3Fu);
    return 2;
  }
  if (c >= 0xE0 && c <= 0xEF && rest >= 3 && cont(1) && cont(2)) {
    const uint32_t v = ((c & 0x0Fu) << 12) | ((b(APos + 1) & 0x3Fu) << 6) | (b(APos + 2) & 0x3Fu);
    if (v >= 0x800 && (v < 0xD800 || v > 0xDFFF)) {
      ACode = v;
      return 3;
    }
  }
  if (c >= 0xF0 && c <= 0xF4 && rest >= 4 && cont(1) && cont(2) && cont(3)) {
    const uint32_t v = ((c & 0x07u) << 18) | ((b(APos + 1) & 0x3Fu) << 12) | ((b(APos + 2) & 0x3Fu) << 6) |
                       (b(APos + 3) & 0x3Fu);
    if (v >= 0x10000 && v <= 0x10FFFF) {
      ACode = v;
      return 4;
    }
  }
  ACode = c;
  return 1;
}

class TPass {
 public:
  TPass(const THTMLLayoutParams& AParams, THTMLMeasurer& AMeasurer, THTMLRememberedPoint& ARem)
      : P(AParams), M(AMeasurer), Rem(ARem) {}

  THTMLLayoutResult Run(const std::string& S) {
    Advance = Clamp(int64_t(M.TextHeight("Wg", Style)) + P.LineHeight);
    LineStart = Clamp(int64_t(P.Padding) + P.PaddingLeft + P.StartX);
    X = LineStart;
    Y = Clamp(int64_t(P.Padding) + P.PaddingTop + P.StartY);
    LargestY = Y;
    WrapLimit = Clamp(int64_t(RightEdge()) - P.EndX);
    size_t pos = 0;
    while (pos <= S.size()) {
      const size_t lt = S.find('<', pos);
      if (lt == std::string::npos) {
        DrawText(S.substr(pos));
        break;
      }
      const size_t gt = S.find('>', lt);
      if (gt == std::string::npos) {
        // No tag can follow: the rest, "<" included, is plain text.
        DrawText(S.substr(pos));
        break;
      }
      DrawText(S.substr(pos, lt - pos));
      const std::string tag = S.substr(lt, gt - lt + 1);
      if (!Tag(tag)) DrawRaw(tag);
      LargestY = std::max(LargestY, Y);
      pos = gt + 1;
    }
    Y = std::max(Y, LargestY);
    R.ContentHeight = Clamp(int64_t(Y) + Advance + P.Padding + P.PaddingBottom);
    R.LineAdvance = Advance;
    return std::move(R);
  }

 private:
  int RightEdge() const { return Clamp(int64_t(P.Width) - P.Padding - P.PaddingRight); }
  int Width(const std::string& AText) { return Clamp(M.TextWidth(AText, Style)); }
  // x + AWidth stays left of the wrap limit.
  bool Fits(int AX, int AWidth) const { return int64_t(AX) + AWidth < WrapLimit; }

  void Emit(const std::string& AText, int AX, int AY) {
    THTMLDrawItem item;
    item.Text = AText;
    item.X = AX;
    item.Y = AY;
    item.Style = Style;
    item.Color = Color;
    R.Items.push_back(std::move(item));
  }

  void NewLine() {
    X = LineStart;
    Y = Clamp(int64_t(Y) + Advance);
  }

  // A tag that is none, drawn as it stands without wrapping.
  void DrawRaw(const std::string& AText) {
    Emit(AText, X, Y);
    X = Clamp(int64_t(X) + Width(AText));
  }

  // The area of an open link or hint from its start point to the end of a
  // piece drawn before a line break.
  void AddSegment(THTMLPanelAreaArray& AList, const std::string& AText, int& ASX, int& ASY, int APieceRight) {
    THTMLPanelArea a{AText, ASX, ASY, APieceRight, Clamp(int64_t(Y) + Advance)};
    if (a.Left > a.Right) {
      a.Left = LineStart;
      a.Top = Clamp(int64_t(a.Top) + Advance);
    }
    AList.push_back(std::move(a));
    ASX = LineStart;
    ASY = Clamp(int64_t(Y) + Advance);
  }

  void DrawText(std::string AText) {
    if (AText.empty()) return;
    if (X > LineStart) {
      const std::string lead = StripLeading(AText);
      if (!lead.empty()) {
        const size_t blank = lead.find(' ');
        const std::string word = blank == std::string::npos ? lead : lead.substr(0, blank + 1);
        if (!Fits(X, Width(word))) {
          NewLine();
          AText = lead;
        }
      }
    }
    if (!HasVisible(AText)) return;
    const int w = Width(AText);
    if (Fits(X, w)) {
      Emit(AText, X, Y);
      X = Clamp(int64_t(X) + w);
      return;
    }
    Wrap(std::move(AText));
  }

  void Wrap(std::string ARest) {
    // Each round draws at least one character, so the loop ends.
    while (!ARest.empty()) {
      size_t pos = 0;
      size_t fitted = 0;    // bytes that fit
      size_t breakAt = 0;   // last break mark (byte position), 0 for none
      std::string trial;
      while (pos < ARest.size()) {
        uint32_t code = 0;
        const size_t len = CharAt(ARest, pos, code);
        trial.append(ARest, pos, len);
        if (!Fits(X, Width(trial))) break;
        if (code == ' ' || code > 10000) breakAt = pos;
        pos += len;
        fitted = pos;
      }
      std::string piece;
      if (breakAt > 0)
        piece = ARest.substr(0, breakAt);
      else if (fitted > 0)
        piece = ARest.substr(0, fitted);
      else
        piece = ARest;  // not even one character fits: it overflows the line
      const int pieceRight = Clamp(int64_t(X) + Width(piece));
      if (LinkOpen) AddSegment(R.LinkAreas, LinkTarget, LinkX, LinkY, pieceRight);
      if (HintOpen) AddSegment(R.HintAreas, HintText, HintX, HintY, pieceRight);
      Emit(piece, X, Y);
      NewLine();
      ARest = StripLeading(ARest.substr(piece.size()));
      if (!ARest.empty()) {
        const int w = Width(ARest);
        if (Fits(X, w)) {
          Emit(ARest, X, Y);
          X = Clamp(int64_t(X) + w);
          return;
        }
      }
    }
  }

  bool NumberArg(const std::string& ATag, const char* APrefix, int& AValue, bool& AHasTag) {
    if (!ATag.starts_with(APrefix)) return false;
    AHasTag = true;
    const size_t n = std::char_traits<char>::length(APrefix);
    return ParseDecimal(ATag.substr(n, ATag.size() - n - 1), AValue);
  }

  void SetColour(const std::string& AHex, bool AShort) {
    int32_t v = 0;
    for (char c : AHex) {
      const int d = HexDigit(c);
      if (d < 0) return;
      v = v * 16 + d;
      if (AShort) v = v * 16 + d;
    }
    Color = v;
  }

  // Lets a tag act; false when it is no tag and is to be drawn as text.
  bool Tag(const std::string& T) {
    static const struct {
      const char* Tag;
      THTMLFontStyle Bit;
      bool On;
    } kStyles[] = {{"<b>", hfsBold, true},       {"</b>", hfsBold, false},     {"<i>", hfsItalic, true},
                   {"</i>", hfsItalic, false},   {"<u>", hfsUnderline, true},  {"</u>", hfsUnderline, false},
                   {"<s>", hfsStrikeOut, true},  {"</s>", hfsStrikeOut, false}};
    for (const auto& s : kStyles) {
      if (T == s.Tag) {
        Style = s.On ? static_cast<THTMLFontStyle>(Style | s.Bit) : static_cast<THTMLFontStyle>(Style & ~s.Bit);
        return true;
      }
    }
    if (T == "<p>" || T == "<p2>") {
      X = LineStart;
      Y = Clamp(int64_t(Y) + Advance + (T == "<p>" ? P.ParagraphHeight : P.ParagraphHeight2));
      return true;
    }
    if (T == "<br>") {
      NewLine();
      return true;
    }
    if (T.starts_with("<col=")) {
      if (T.size() == 12) {
        SetColour(T.substr(5, 6), false);
        return true;
      }
      if (T.size() == 9) {
        SetColour(T.substr(5, 3), true);
        return true;
      }
      return false;
    }
    if (T == "</col>") {
      Color = HTMLDefaultColor;
      return true;
    }
    if (T.starts_with("<a=") && T.size() >= 6) {
      SavedColor = Color;
      Color = P.LinkColor;
      LinkOpen = true;
      LinkTarget = T.substr(3, T.size() - 4);
      LinkX = X;
      LinkY = Y;
      return true;
    }
    if (T == "</a>") {
      if (!LinkOpen) return false;
      Color = SavedColor;
      R.LinkAreas.push_back(CloseArea(LinkTarget, LinkX, LinkY));
      LinkOpen = false;
      return true;
    }
    if (T.starts_with("<hint=") && T.size() >= 8) {
      HintOpen = true;
      HintText = T.substr(6, T.size() - 7);
      HintX = X;
      HintY = Y;
      return true;
    }
    if (T == "</hint>") {
      if (!HintOpen) return false;
      R.HintAreas.push_back(CloseArea(HintText, HintX, HintY));
      R.ShowHint = true;
      HintOpen = false;
      return true;
    }
    int n = 0;
    bool isTag = false;
    if (NumberArg(T, "<setx=", n, isTag)) X = Clamp(n);
    if (NumberArg(T, "<sety=", n, isTag)) Y = Clamp(n);
    if (NumberArg(T, "<movex=", n, isTag)) X = Clamp(int64_t(X) + n);
    if (NumberArg(T, "<movey=", n, isTag)) Y = Clamp(int64_t(Y) + n);
    if (NumberArg(T, "<column=", n, isTag)) WrapLimit = Clamp(int64_t(LineStart) + n);
    if (NumberArg(T, "<setendx=", n, isTag)) WrapLimit = Clamp(int64_t(RightEdge()) - n);
    if (T.starts_with("<setstartx=")) {
      if (NumberArg(T, "<setstartx=", n, isTag)) LineStart = Clamp(int64_t(P.Padding) + P.PaddingLeft + n);
      X = LineStart;
      isTag = true;
    }
    if (isTag) return true;
    if (T == "</column>") {
      WrapLimit = RightEdge();
      return true;
    }
    if (T == "<remx>") {
      Rem.X = X;
      return true;
    }
    if (T == "<remy>") {
      Rem.Y = Y;
      return true;
    }
    if (T == "<setremx>") {
      X = Rem.X;
      return true;
    }
    if (T == "<setremy>") {
      Y = Rem.Y;
      return true;
    }
    if (T.starts_with("<img=") && T.size() >= 7) {
      const std::string name = T.substr(5, T.size() - 6);
      int w = 0, h = 0;
      if (M.PictureSize(name, w, h)) {
        THTMLDrawItem item;
        item.IsPicture = true;
        item.Text = name;
        item.X = X;
        item.Y = Y;
        R.Items.push_back(std::move(item));
        Y = Clamp(int64_t(Y) + h - Advance);
        X = Clamp(int64_t(X) + w);
      }
      return true;
    }
    return false;
  }

  THTMLPanelArea CloseArea(const std::string& AText, int ASX, int ASY) {
    THTMLPanelArea a{AText, ASX, ASY, X, Clamp(int64_t(Y) + Advance)};
    if (X < ASX) a.Left = LineStart;
    return a;
  }

  const THTMLLayoutParams& P;
  THTMLMeasurer& M;
  THTMLRememberedPoint& Rem;
  THTMLLayoutResult R;
  int Advance = 0;
  int LineStart = 0;
  int WrapLimit = 0;
  int X = 0;
  int Y = 0;
  int LargestY = 0;
  // Every pass starts in the plain style. A style left on by a tag that is
  // never closed would otherwise carry into the next paint, so that text
  // is drawn wider than it was measured and runs past the wrap limit.
  THTMLFontStyle Style = 0;
  int32_t Color = HTMLDefaultColor;
  int32_t SavedColor = HTMLDefaultColor;
  bool LinkOpen = false;
  std::string LinkTarget;
  int LinkX = 0;
  int LinkY = 0;
  bool HintOpen = false;
  std::string HintText;
  int HintX = 0;
  int HintY = 0;
};

}  // namespace

THTMLLayoutResult LayoutHTML(const std::string& AHTML, const THTMLLayoutParams& AParams, THTMLMeasurer& AMeasurer,
                             THTMLRememberedPoint& ARemembered) {
  TPass pass(AParams, AMeasurer, ARemembered);
  return pass.Run(AHTML);
}

std::string PrepareHTML(const std::string& AText, bool AAutoCreateLinks, bool AAutoCreateLineBreaks) {
  std::string s = AText;
  if (AAutoCreateLineBreaks) s = StrReplace(s, "\n", "<p>");
  if (AAutoCreateLinks) {
    static const char* const kRules[][2] = {
        {" ([a-z0-9.-]+\\.[a-z]{2,4}/[a-z0-9.-]+)\\. ", " <a=$1>$1</a>\\. "},
        {" ([a-z0-9.-]+\\.[a-z]{2,4}/[a-z0-9.-]+)\\.$", " <a=$1>$1</a>\\."},
        {" ([a-z0-9.-]+\\.[a-z]{2,4}/[a-z0-9.-]+) ", " <a=$1>$1</a> "},
        {" ([a-z0-9.-]+\\.[a-z]{2,4}/[a-z0-9.-]+)$", " <a=$1>$1</a>"},
    };
    for (const auto& rule : kRules) s = RegExReplace(s, rule[0], rule[1]);
  }
  return s;
}

THTMLLinkAction ResolveHTMLLink(const std::string& ATarget, const std::string& AURLAppendix,
                                const std::string& AURLAppendixForURLPart) {
  THTMLLinkAction action;
  std::string url = ATarget;
  if (url.starts_with("link:") || url.starts_with("http://") || url.starts_with("https://")) {
    // unchanged
  } else if (url.starts_with("es.") || url.starts_with("fr.") || url.starts_with("www.")) {
    url = "http://" + url;
  } else {
    url = "http://www." + url;
  }
  if (url.starts_with("link:")) {
    int id = 0;
    if (ParseDecimal(Trim(url.substr(5)), id)) {
      action.Kind = hlaInternal;
      action.LinkID = id;
    }
    return action;
  }
  const std::string lower = UTF8LowerCase(url);
  // The appendix went right behind a bare host name ("www.example.org&rf=..."),
  // which names no site: it is appended as every other link completes it.
  if (!AURLAppendixForURLPart.empty() && lower.find(UTF8LowerCase(AURLAppendixForURLPart)) != std::string::npos)
    url = AppendURLRef(url, AURLAppendix);
  // The maker's pages open over https, not the plain http put in front
  // above: a page reached over plain http can be altered on the way.
  if (lower.find(MakerDomainName) != std::string::npos && url.starts_with("http://"))
    url = "https://" + url.substr(7);
  // Only a web address goes to the browser: a target with blanks or control
  // characters, or without a host, would hand the desktop's opener something
  // else than a page to show.
  if (!IsOpenableWebURL(url)) return action;
  action.Kind = hlaWeb;
  action.URL = url;
  return action;
}

const THTMLPanelArea* FirstHTMLAreaAt(const THTMLPanelAreaArray& AAreas, int AX, int AY) {
  for (const THTMLPanelArea& a : AAreas)
    if (a.Contains(AX, AY)) return &a;
  return nullptr;
}

const THTMLPanelArea* LastHTMLAreaAt(const THTMLPanelAreaArray& AAreas, int AX, int AY) {
  for (auto it = AAreas.rbegin(); it != AAreas.rend(); ++it)
    if (it->Contains(AX, AY)) return &*it;
  return nullptr;
}
