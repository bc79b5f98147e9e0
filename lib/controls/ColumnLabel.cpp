#include "ColumnLabel.h"

#include <algorithm>

#include <wx/dcclient.h>

#include "TextFitting.h"
#include "VxLayout.h"

namespace {

// Splits at every occurrence of ASep; empty pieces stay.
TStrArray SplitKeepEmpty(const std::string& AText, char ASep) {
  TStrArray r;
  size_t start = 0;
  for (;;) {
    const size_t p = AText.find(ASep, start);
    r.push_back(AText.substr(start, p == std::string::npos ? std::string::npos : p - start));
    if (p == std::string::npos) break;
    start = p + 1;
  }
  return r;
}

bool IsHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// Six hexadecimal digits RRGGBB; black when they are not.
uint32_t HexColor(const std::string& AHex) {
  if (AHex.size() != 6 || !std::all_of(AHex.begin(), AHex.end(), IsHex)) return 0;
  return static_cast<uint32_t>(std::stoul(AHex, nullptr, 16));
}

}  // namespace

std::vector<TColumnLabelCell> LayoutColumnLabel(const TStrArray2D& ACells, const TBooleanArray2D& ASkip,
                                                int AFixedColumnWidth, bool AFormatting,
                                                const TTextMeasurer& AMeasurer) {
  std::vector<TColumnLabelCell> out;
  const int h = AMeasurer.TextHeight("Wg");
  std::vector<int> starts;
  if (AFixedColumnWidth <= 0) {
    std::vector<int> widths;
    for (size_t i = 0; i < ACells.size(); ++i)
      for (size_t j = 0; j < ACells[i].size(); ++j) {
        if (widths.size() <= j) widths.resize(j + 1, 0);
        const bool skip = i < ASkip.size() && j < ASkip[i].size() && ASkip[i][j];
        if (!skip) widths[j] = std::max(widths[j], AMeasurer.TextWidth(ACells[i][j]) + ScaleDesign(20));
      }
    starts.resize(widths.size(), 0);
    for (size_t j = 1; j < widths.size(); ++j) starts[j] = starts[j - 1] + widths[j - 1];
  }
  for (size_t i = 0; i < ACells.size(); ++i)
    for (size_t j = 0; j < ACells[i].size(); ++j) {
      TColumnLabelCell c;
      c.Text = ACells[i][j];
      c.Y = static_cast<int>(i) * h;
      c.X = j == 0 ? 0 : AFixedColumnWidth > 0 ? static_cast<int>(j) * AFixedColumnWidth : starts[j];
      if (AFormatting && !c.Text.empty() && c.Text[0] == '\\') {
        const size_t blank = c.Text.find(' ');
        if (blank != std::string::npos) {
          for (const std::string& code : SplitKeepEmpty(c.Text.substr(0, blank), '\\')) {
            if (code == "b") c.Bold = true;
            else if (code.size() == 7 && code[0] == 'c') c.Color = HexColor(code.substr(1));
          }
          c.Text = c.Text.substr(blank + 1);
        }
      }
      out.push_back(std::move(c));
    }
  return out;
}

TColumnLabel::TColumnLabel(TComponent* AOwner, wxWindow* AParent)
    : TWinControl<wxWindow>(AOwner, AParent, wxID_ANY, wxDefaultPosition, wxSize(ScaleDesign(100), ScaleDesign(21)), wxBORDER_NONE) {
  Bind(wxEVT_PAINT, [this](wxPaintEvent&) { Paint(); });
  SetCaption("");
}

void TColumnLabel::SetCaption(const std::string& ACaption) {
  FCaption = ACaption;
  FCells.clear();
  FSkip.clear();
  if (!ACaption.empty())
    for (const std::string& row : SplitKeepEmpty(ACaption, '\n')) {
      TStrArray cells = SplitKeepEmpty(row, '\t');
      TBooleanArray skip(cells.size(), 0);
      for (size_t j = 0; j < cells.size(); ++j)
        if (cells[j].compare(0, 5, "#CLS#") == 0) {
          skip[j] = 1;
          cells[j].erase(0, 5);
        }
      FCells.push_back(std::move(cells));
      FSkip.push_back(std::move(skip));
    }
  AdjustSize();
  Refresh();
}

void TColumnLabel::SetFormattingEnabled(bool AValue) {
  if (AValue == FFormattingEnabled) return;
  FFormattingEnabled = AValue;
  Refresh();
}

void TColumnLabel::SetFixedColumnWidth(int AValue) {
  AValue = std::max(AValue, 0);
  if (AValue == FFixedColumnWidth) return;
  FFixedColumnWidth = AValue;
  Refresh();
}

void TColumnLabel::SetAutoSize(bool AValue) {
  FAutoSize = AValue;
  AdjustSize();
}

int TColumnLabel::PreferredHeight() const {
  if (FCells.empty()) return ScaleDesign(21);
  return static_cast<int>(FCells.size()) * TFontTextMeasurer(GetFont()).TextHeight("Wg");
}

wxSize TColumnLabel::DoGetBestSize() const { return {GetSize().x, PreferredHeight()}; }

void TColumnLabel::AdjustSize() {
  if (!FAutoSize) return;
  const wxRect r = GetRect();
  const int h = PreferredHeight();
  if (h != r.height) ::SetBounds(this, r.x, r.y, r.width, h);
}

bool TColumnLabel::SetFont(const wxFont& AFont) {
  const bool r = TWinControl<wxWindow>::SetFont(AFont);
  AdjustSize();
  Refresh();
  return r;
}

std::vector<TColumnLabelCell> TColumnLabel::PaintLayout() const {
  return LayoutColumnLabel(FCells, FSkip, FFixedColumnWidth, FFormattingEnabled, TFontTextMeasurer(GetFont()));
}

void TColumnLabel::Paint() {
  wxPaintDC dc(this);
  dc.SetBackgroundMode(wxTRANSPARENT);
  const wxFont regular = GetFont();
  const wxFont bold = regular.Bold();
  const wxColour normalText = GetForegroundColour();
  for (const TColumnLabelCell& c : PaintLayout()) {
    if (FFormattingEnabled) {
      dc.SetFont(c.Bold ? bold : regular);
      dc.SetTextForeground(wxColour((c.Color >> 16) & 0xFF, (c.Color >> 8) & 0xFF, c.Color & 0xFF));
    } else {
      dc.SetFont(regular);
      dc.SetTextForeground(normalText);
    }
    dc.DrawText(StrToWx(c.Text), c.X, c.Y);
  }
}
