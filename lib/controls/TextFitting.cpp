#include "TextFitting.h"

#include <wx/bitmap.h>
#include <wx/dc.h>
#include <wx/dcmemory.h>
#include <wx/font.h>

#include "VxServices.h"
#include "VxWxString.h"

// ---- measurers --------------------------------------------------------------------

int TDCTextMeasurer::TextWidth(const std::string& AText) const { return FDC.GetTextExtent(StrToWx(AText)).x; }
int TDCTextMeasurer::TextHeight(const std::string& AText) const { return FDC.GetTextExtent(StrToWx(AText)).y; }

struct TFontTextMeasurer::TCanvas {
  wxBitmap Bitmap{1, 1};
  wxMemoryDC DC{Bitmap};
  ~TCanvas() { DC.SelectObject(wxNullBitmap); }
};

TFontTextMeasurer::TFontTextMeasurer(const wxFont& AFont) : FCanvas(std::make_unique<TCanvas>()) {
  if (AFont.IsOk()) FCanvas->DC.SetFont(AFont);
}
TFontTextMeasurer::TFontTextMeasurer() : FCanvas(std::make_unique<TCanvas>()) {}
TFontTextMeasurer::~TFontTextMeasurer() = default;

int TFontTextMeasurer::TextWidth(const std::string& AText) const {
  return FCanvas->DC.GetTextExtent(StrToWx(AText)).x;
}
int TFontTextMeasurer::TextHeight(const std::string& AText) const {
  return FCanvas->DC.GetTextExtent(StrToWx(AText)).y;
}

int GetTextWidthForFont(const wxFont& AFont, const std::string& AText) { return CanvasTextWidth(AFont, AText); }

// ---- code points --------------------------------------------------------------------

namespace {

// Length in bytes of the character at APos: a lead byte with its complete
// continuation bytes, or one byte for anything that begins no sequence.
size_t CharLen(const std::string& S, size_t APos) {
  const auto b = static_cast<unsigned char>(S[APos]);
  size_t n = 1;
  if (b >= 0xC2 && b <= 0xDF) n = 2;
  else if (b >= 0xE0 && b <= 0xEF) n = 3;
  else if (b >= 0xF0 && b <= 0xF4) n = 4;
  if (APos + n > S.size()) return 1;
  for (size_t i = 1; i < n; ++i)
    if ((static_cast<unsigned char>(S[APos + i]) & 0xC0) != 0x80) return 1;
  return n;
}

// Byte offsets of the start of every character, plus the end.
std::vector<size_t> CharStarts(const std::string& S) {
  std::vector<size_t> r;
  size_t i = 0;
  while (i < S.size()) {
    r.push_back(i);
    i += CharLen(S, i);
  }
  r.push_back(S.size());
  return r;
}

std::string TrimLow(const std::string& S) {
  size_t b = 0, e = S.size();
  while (b < e && static_cast<unsigned char>(S[b]) < 33) ++b;
  while (e > b && static_cast<unsigned char>(S[e - 1]) < 33) --e;
  return S.substr(b, e - b);
}

}  // namespace

// ---- fitting --------------------------------------------------------------------------

std::string ShortenTextToWidth(const std::string& AText, int AMaxWidth, const TTextMeasurer& ACanvas,
                               const std::string& ASuffix) {
  const std::vector<size_t> starts = CharStarts(AText);
  const size_t len = starts.size() - 1;
  if (len <= 1 || ACanvas.TextWidth(AText) < AMaxWidth) return AText;
  std::string candidate;
  for (size_t n = len - 1; n >= 1; --n) {
    candidate = TrimLow(AText.substr(0, starts[n])) + ASuffix;
    if (ACanvas.TextWidth(candidate) <= AMaxWidth) return candidate;
  }
  return candidate;  // the one for n = 1
}

std::string ShortenTextInMiddle(const std::string& AText, int AMaxWidth, const TTextMeasurer& ACanvas,
                                const std::string& AMiddle) {
  const std::vector<size_t> starts = CharStarts(AText);
  const size_t len = starts.size() - 1;
  if (len / 2 < 2 || ACanvas.TextWidth(AText) < AMaxWidth) return AText;
  std::string candidate;
  for (size_t n = len / 2 - 1; n >= 1; --n) {
    candidate = TrimLow(AText.substr(0, starts[n])) + AMiddle + TrimLow(AText.substr(starts[len - n]));
    if (ACanvas.TextWidth(candidate) <= AMaxWidth) return candidate;
  }
  return candidate;
}

TStrArray WrapTextToWidth(const std::string& AText, int AMaxWidth, const TTextMeasurer& ACanvas) {
  if (AText.empty()) return {};
  TStrArray result =
      BreakTextAtBlanks(AText, AMaxWidth, [&ACanvas](const std::string& ALine) { return ACanvas.TextWidth(ALine); });
  if (result.back().empty()) result.pop_back();
  return result;
}

std::string ShortenTextToWidth(const std::string& AText, int AMaxWidth, wxDC& ACanvas, const std::string& ASuffix) {
  return ShortenTextToWidth(AText, AMaxWidth, TDCTextMeasurer(ACanvas), ASuffix);
}
std::string ShortenTextInMiddle(const std::string& AText, int AMaxWidth, wxDC& ACanvas, const std::string& AMiddle) {
  return ShortenTextInMiddle(AText, AMaxWidth, TDCTextMeasurer(ACanvas), AMiddle);
}
TStrArray WrapTextToWidth(const std::string& AText, int AMaxWidth, wxDC& ACanvas) {
  return WrapTextToWidth(AText, AMaxWidth, TDCTextMeasurer(ACanvas));
}
