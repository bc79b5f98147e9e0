#include "HTMLPanel.h"

#include <array>
#include <map>
#include <optional>

#include <wx/bitmap.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/utils.h>

#include "QNKUtf8Chars.h"
#include "QNKWebLinks.h"
#include "VxApplication.h"
#include "VxLayout.h"
#include "VxServices.h"
#include "VxWxString.h"

namespace {

TOpenURLHandler& URLHandler() {
  static TOpenURLHandler h;
  return h;
}

// Measures on a device context in the panel's font with the style bits of
// the mark-up, and loads the named pictures of one pass.
class TWxHTMLMeasurer : public THTMLMeasurer {
 public:
  TWxHTMLMeasurer(wxDC& ADC, const wxFont& ABase, const wxColour& ATransparent)
      : FDC(ADC), FBase(ABase.IsOk() ? ABase : *wxNORMAL_FONT), FTransparent(ATransparent) {}

  const wxFont& FontFor(THTMLFontStyle AStyle) {
    std::optional<wxFont>& f = FFonts[AStyle & 15];
    if (!f) {
      wxFont font = FBase;
      font.SetWeight((AStyle & hfsBold) ? wxFONTWEIGHT_BOLD : wxFONTWEIGHT_NORMAL);
      font.SetStyle((AStyle & hfsItalic) ? wxFONTSTYLE_ITALIC : wxFONTSTYLE_NORMAL);
      font.SetUnderlined((AStyle & hfsUnderline) != 0);
      font.SetStrikethrough((AStyle & hfsStrikeOut) != 0);
      f = font;
    }
    return *f;
  }
  int TextWidth(const std::string& AText, THTMLFontStyle AStyle) override { return Extent(AText, AStyle).x; }
  int TextHeight(const std::string& AText, THTMLFontStyle AStyle) override { return Extent(AText, AStyle).y; }
  bool PictureSize(const std::string& AName, int& AWidth, int& AHeight) override {
    const wxBitmap* b = Picture(AName);
    if (!b) return false;
    AWidth = b->GetWidth();
    AHeight = b->GetHeight();
    return true;
  }
  // The picture of that name, names compared without regard to case (the
  // exact name first); nullptr when there is none or it does not decode.
  // A resource that is found but cannot be decoded is left out like a
  // missing one, and the pass draws the rest of the text: letting the
  // loading error reach the caller of the pass would end a paint or a
  // measuring pass half way (a panel that stops drawing, or an error thrown
  // out of a paint event) for one broken picture.
  const wxBitmap* Picture(const std::string& AName) {
    auto it = FPictures.find(AName);
    if (it == FPictures.end()) {
      wxImage img;
      std::optional<wxBitmap> bmp;
      std::string name = AName;
      bool found = LoadPictureResource(name, img);
      if (!found) {
        const std::string lower = UTF8LowerCase(AName);
        for (const std::string& n : PictureResourceNames())
          if (UTF8LowerCase(n) == lower) {
            name = n;
            found = LoadPictureResource(name, img);
            break;
          }
      }
      if (found) {
        // The transparent colour applies to bitmap resources only; PNG and
        // JPEG pictures are drawn as they are.
        if (FTransparent.IsOk() && PictureResourceIsBitmap(name) && !img.HasAlpha() && !img.HasMask())
          img.SetMaskColour(FTransparent.Red(), FTransparent.Green(), FTransparent.Blue());
        bmp = wxBitmap(img);
      }
      it = FPictures.emplace(AName, std::move(bmp)).first;
    }
    return it->second ? &*it->second : nullptr;
  }

 private:
  wxSize Extent(const std::string& AText, THTMLFontStyle AStyle) {
    FDC.SetFont(FontFor(AStyle));
    wxCoord w = 0, h = 0;
    FDC.GetTextExtent(StrToWx(AText), &w, &h);
    return {w, h};
  }
  wxDC& FDC;
  wxFont FBase;
  wxColour FTransparent;
  std::array<std::optional<wxFont>, 16> FFonts;
  std::map<std::string, std::optional<wxBitmap>> FPictures;
};

}  // namespace

bool OpenURLInBrowser(const std::string& AURL) {
  if (!IsOpenableWebURL(AURL)) return false;
  if (URLHandler()) return URLHandler()(AURL);
  return wxLaunchDefaultBrowser(StrToWx(AURL));
}

TOpenURLHandler SetOpenURLHandler(TOpenURLHandler AHandler) {
  TOpenURLHandler previous = std::move(URLHandler());
  URLHandler() = std::move(AHandler);
  return previous;
}

THTMLPanel::THTMLPanel(TComponent* AOwner, wxWindow* AParent)
    : TWinControl<TNoFocusControl<wxWindow>>(AOwner, AParent, wxID_ANY, wxDefaultPosition, wxSize(ScaleDesign(250), ScaleDesign(50)),
                            wxBORDER_NONE | wxFULL_REPAINT_ON_RESIZE) {
  FLastWidth = GetSize().x;
  Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
    wxPaintDC dc(this);
    RenderHTML(false, &dc);
  });
  Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
    e.Skip();
    if (GetSize().x != FLastWidth) {
      FLastWidth = GetSize().x;
      AdjustHeight();
    }
    Refresh();
  });
  Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& e) {
    e.Skip();
    const int x = e.GetX(), y = e.GetY();
    FireEvent(OnClick, this);
    ClickAt(x, y);
  });
  Bind(wxEVT_MOTION, [this](wxMouseEvent& e) {
    e.Skip();
    MouseMoveAt(e.GetX(), e.GetY());
  });
  Bind(wxEVT_MOUSEWHEEL, [this](wxMouseEvent& e) {
    bool handled = false;
    if (OnMouseWheel) OnMouseWheel(this, ShiftStateOf(e), e.GetWheelRotation(), e.GetPosition(), handled);
    if (!handled) e.Skip();
  });
}

void THTMLPanel::SetHTML(const std::string& AValue) {
  FHTML = (AutoCreateLinks || AutoCreateLineBreaks) ? PrepareHTML(AValue, AutoCreateLinks, AutoCreateLineBreaks)
                                                    : AValue;
  Changed();
}

void THTMLPanel::SetAutoSize(bool AValue) {
  FAutoSize = AValue;
  AdjustHeight();
}

void THTMLPanel::Changed() {
  AdjustHeight();
  Refresh();
}

THTMLLayoutParams THTMLPanel::Params() const {
  THTMLLayoutParams p;
  p.Width = GetSize().x;
  p.LineHeight = LineHeight;
  p.ParagraphHeight = ScaleDesign(ParagraphHeight);
  p.ParagraphHeight2 = ScaleDesign(ParagraphHeight2);
  p.LinkColor = LinkColor.IsOk() ? (LinkColor.Red() << 16) | (LinkColor.Green() << 8) | LinkColor.Blue() : 0x0000FF;
  p.Padding = ScaleDesign(Padding);
  p.PaddingTop = ScaleDesign(PaddingTop);
  p.PaddingRight = ScaleDesign(PaddingRight);
  p.PaddingBottom = ScaleDesign(PaddingBottom);
  p.PaddingLeft = ScaleDesign(PaddingLeft);
  p.StartX = StartX;
  p.StartY = StartY;
  p.EndX = EndX;
  return p;
}

void THTMLPanel::RenderHTML(bool AMeasureOnly, wxDC* ADC) {
  // Measuring draws nothing: a one-pixel bitmap's canvas in the panel's font.
  // It measures in the font that painting uses; measured in the canvas's
  // default font, the height taken with AutoSize would not fit the painted
  // text (lines cut off at the bottom, or gaps).
  wxBitmap bmp;
  wxMemoryDC mdc;
  wxDC* dc = ADC;
  if (AMeasureOnly || !dc) {
    bmp.Create(1, 1);
    mdc.SelectObject(bmp);
    dc = &mdc;
  }
  TWxHTMLMeasurer m(*dc, GetFont(), TransparentColorBitmapRes);
  THTMLLayoutResult r = LayoutHTML(FHTML, Params(), m, FRemembered);
  FContentHeight = r.ContentHeight;
  FLinkAreas = std::move(r.LinkAreas);
  FHintAreas = std::move(r.HintAreas);
  if (r.ShowHint) FShowHint = true;
  if (!AMeasureOnly && ADC) {
    ADC->SetBackgroundMode(wxTRANSPARENT);
    const wxColour normal = GetForegroundColour();
    for (const THTMLDrawItem& it : r.Items) {
      if (it.IsPicture) {
        if (const wxBitmap* b = m.Picture(it.Text)) ADC->DrawBitmap(*b, it.X, it.Y, true);
        continue;
      }
      ADC->SetFont(m.FontFor(it.Style));
      ADC->SetTextForeground(it.Color == HTMLDefaultColor
                                 ? normal
                                 : wxColour((it.Color >> 16) & 0xFF, (it.Color >> 8) & 0xFF, it.Color & 0xFF));
      ADC->DrawText(StrToWx(it.Text), it.X, it.Y);
    }
  }
  if (dc == &mdc) mdc.SelectObject(wxNullBitmap);
}

wxSize THTMLPanel::DoGetBestSize() const {
  auto* self = const_cast<THTMLPanel*>(this);
  self->RenderHTML(true);
  return {GetSize().x, FContentHeight > 0 ? FContentHeight : GetSize().y};
}

void THTMLPanel::AdjustHeight() {
  if (!FAutoSize || FAdjusting) return;
  RenderHTML(true);
  const wxRect r = GetRect();
  if (FContentHeight <= 0 || FContentHeight == r.height) return;
  FAdjusting = true;
  if (GetLayout(this))
    ::SetBounds(this, r.x, r.y, r.width, FContentHeight);
  else
    SetSize(r.x, r.y, r.width, FContentHeight);
  FAdjusting = false;
}

bool THTMLPanel::ClickAt(int AX, int AY) {
  const THTMLPanelArea* a = FirstHTMLAreaAt(FLinkAreas, AX, AY);
  if (!a) return false;
  const THTMLLinkAction action = ResolveHTMLLink(a->Text, URLAppendix, URLAppendixForURLPart);
  if (action.Kind == hlaInternal)
    FireEvent(OnLinkClick, this, action.LinkID);
  else if (action.Kind == hlaWeb)
    OpenURLInBrowser(action.URL);
  return true;
}

void THTMLPanel::MouseMoveAt(int AX, int AY) {
  const THTMLPanelArea* h = LastHTMLAreaAt(FHintAreas, AX, AY);
  const std::string hint = h ? h->Text : std::string();
  if (hint != FHint) {
    FHint = hint;
    if (FShowHint && !FHint.empty())
      SetToolTip(StrToWx(FHint));
    else
      UnsetToolTip();
  }
  const bool hand = FirstHTMLAreaAt(FLinkAreas, AX, AY) != nullptr;
  if (hand != FHandCursor) {
    FHandCursor = hand;
    SetCursor(hand ? wxCursor(wxCURSOR_HAND) : wxNullCursor);
  }
}

TNotifyEvent* THTMLPanel::FindNotifyEvent(const std::string& AName) {
  if (AName == "OnClick") return &OnClick;
  return TWinControl<TNoFocusControl<wxWindow>>::FindNotifyEvent(AName);
}
