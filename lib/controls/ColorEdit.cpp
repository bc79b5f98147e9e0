#include "ColorEdit.h"

#include <algorithm>

#include <wx/colordlg.h>
#include <wx/settings.h>

#include "CompositeControl.h"
#include "QNKBasic.h"
#include "VxApplication.h"
#include "VxLayout.h"
#include "VxServices.h"

namespace {

constexpr int kSpacing = 1;

// A colour value on the screen. A system colour (high byte 0x80, the theme
// colour's index in the low byte, numbered as the toolkit numbers its system
// colours) shows the theme's colour.
wxColour ToWx(TColor C) {
  const uint32_t u = static_cast<uint32_t>(C);
  if ((u & 0xFF000000u) == 0x80000000u && (u & 0xFFFFFFu) < wxSYS_COLOUR_MAX)
    return wxSystemSettings::GetColour(static_cast<wxSystemColour>(u & 0xFFFFFFu));
  return wxColour(u & 0xFF, (u >> 8) & 0xFF, (u >> 16) & 0xFF);
}
TColor FromWx(const wxColour& C) {
  return static_cast<TColor>(C.Red()) | (static_cast<TColor>(C.Green()) << 8) | (static_cast<TColor>(C.Blue()) << 16);
}

bool AskWithColourDialog(wxWindow* AParent, TColor& AColor) {
  wxColourData data;
  data.SetColour(ToWx(AColor));
  wxColourDialog dlg(AParent, &data);
  if (dlg.ShowModal() != wxID_OK) return false;
  AColor = FromWx(dlg.GetColourData().GetColour());
  return true;
}

TColorEdit::TColorAsker& Asker() {
  static TColorEdit::TColorAsker a;
  return a;
}

}  // namespace

TColorEdit::TColorAsker TColorEdit::SetColorAsker(TColorAsker AAsker) {
  TColorAsker old = std::move(Asker());
  Asker() = std::move(AAsker);
  return old;
}

TColorEdit::TColorEdit(TComponent* AOwner, wxWindow* AParent)
    : TWinControl<TFocusContainer<wxPanel>>(AOwner, AParent, wxID_ANY) {
  // The children belong to this control, so the owner's names stay free.
  FButton = new TButton(this, this);
  MakeSpeedButton(FButton);  // clicked only: the edit is the Tab stop
  FButton->SetCaption("...");
  FEdit = new TEdit(this, this);
  FButton->OnClick = [this](TComponent*) { ButtonClick(); };
  FEdit->OnChange = [this](TComponent*) { EditChanged(); };
  FEdit->Bind(wxEVT_CHAR, [](wxKeyEvent& e) {
    // A character key reports its character; keys that type nothing report
    // only a key code (from 300 on, where the characters from U+012C lie:
    // the two must not be taken for each other, or every such character
    // passed as if it were an arrow key).
    const int ch = static_cast<int>(e.GetUnicodeKey());
    if (ch == WXK_NONE || KeyAllowed(ch, e.ControlDown() || e.RawControlDown())) e.Skip();
  });
  Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
    ArrangeChildren();
    e.Skip();
  });
  SetSize(ScaleDesign(100), PreferredSize().y);
  ArrangeChildren();
  SetColorAsTColor(0xFFFFFF);
}

TNotifyEvent* TColorEdit::FindNotifyEvent(const std::string& AName) {
  return AName == "OnChange" ? &OnChange : nullptr;
}

bool TColorEdit::KeyAllowed(int AChar, bool ACtrl) {
  if (ACtrl) return true;
  if (AChar == WXK_BACK) return true;
  if ((AChar >= '0' && AChar <= '9') || (AChar >= 'A' && AChar <= 'F') || (AChar >= 'a' && AChar <= 'f')) return true;
  // Tab, Return, Escape and Delete type nothing here: dropped, Return and
  // Escape would no longer reach a dialog's default and cancel buttons.
  // Every other character is dropped.
  return (AChar >= 0 && AChar < 32) || AChar == WXK_DELETE;
}

void TColorEdit::SetColorAsTColor(TColor AColor) {
  FColor = AColor;  // all four bytes: a system colour reads back as written
  FEdit->SetBackgroundColour(ToWx(FColor));
  FEdit->SetForegroundColour(ToWx(GetContrastColor(FColor)));
  FEdit->Refresh();
  const bool parse = FParseText;
  FParseText = false;
  FEdit->SetText("#" + ColorToHexColor(FColor));
  FParseText = parse;
}

std::string TColorEdit::ColorAsHexColor() const { return ColorToHexColor(FColor); }

void TColorEdit::SetColorAsHexColor(const std::string& AText) {
  const std::string t = Trim(AText);
  if (IsValidHexColor(t)) SetColorAsTColor(HexColorToColorDef(t, FColor));
}

void TColorEdit::EditChanged() {
  if (!FParseText) {
    // The control's own write: announced when it shows a colour.
    if (IsValidHexColor(FEdit->Text())) FireEvent(OnChange, this);
    return;
  }
  // Typed or pasted: a complete colour is taken over and shown in the
  // normal form (that write announces itself as above); then the text as it
  // reads now is announced when it is a colour. A typed colour that the
  // normal form rewrites is so announced twice; an incomplete text neither
  // changes the colour nor is announced.
  const wxString typed = FEdit->GetValue();
  const long caret = FEdit->GetInsertionPoint();
  SetColorAsHexColor(WxToStr(typed));
  if (FEdit->GetValue() != typed) {
    // The text was written anew in the normal form, which puts the caret at
    // its start: a seventh digit typed after six gave "7#123456". The caret
    // goes back behind the digit it stood behind: the normal form keeps the
    // digits in their order behind its "#".
    long digits = 0;
    for (long i = 0; i < caret && i < static_cast<long>(typed.length()); ++i)
      if (wxIsxdigit(typed[static_cast<size_t>(i)])) ++digits;
    FEdit->SetInsertionPoint(std::min(digits + 1, FEdit->GetLastPosition()));
  }
  if (IsValidHexColor(FEdit->Text())) FireEvent(OnChange, this);
}

void TColorEdit::ButtonClick() {
  TColor c = FColor;
  const bool ok = Asker() ? Asker()(this, c) : AskWithColourDialog(this, c);
  if (ok) SetColorAsTColor(c);
}

void TColorEdit::SetFocus() { FEdit->SetFocus(); }

bool TColorEdit::Focused() const { return FEdit->HasFocus(); }

void TColorEdit::SetRightToLeft(bool ARightToLeft) {
  if (ARightToLeft == FRightToLeft) return;
  FRightToLeft = ARightToLeft;
  ArrangeChildren();
  Refresh();
}

wxSize TColorEdit::PreferredSize() const {
  const wxSize e = FEdit ? FEdit->GetBestSize() : wxSize(ScaleDesign(80), ScaleDesign(25));
  // An edit that is not shown yet may report less than a line of its font.
  const int line = FEdit ? CanvasTextHeight(FEdit->GetFont(), "Wg") + ScaleDesign(12) : 0;
  return wxSize(0, std::max(e.y, line));
}

void TColorEdit::SetBiDiMode(TBiDiMode AValue) {
  FBiDiMode = AValue;
  SetRightToLeft(AValue != bdLeftToRight);
}

void TColorEdit::SetAutoSize(bool AValue) {
  FAutoSize = AValue;
  if (AValue) SetSize(GetSize().x, PreferredSize().y);
}

wxSize TColorEdit::DoGetBestSize() const {
  if (!FAutoSize) return GetSize();
  // The toolkit asks for a best size when it sizes by itself; the current
  // width stays (see PreferredSize).
  return wxSize(std::max(GetSize().x, 1), PreferredSize().y);
}

void TColorEdit::DoSetSize(int AX, int AY, int AWidth, int AHeight, int ASizeFlags) {
  // AutoSize keeps the preferred height: a height given by the owner
  // (SetBounds(..., 220, 60)) or a layout stayed, and the edit stood 60
  // pixels high beside the font name edit's 31.
  if (FAutoSize && FEdit) AHeight = PreferredSize().y;
  TWinControl<TFocusContainer<wxPanel>>::DoSetSize(AX, AY, AWidth, AHeight, ASizeFlags);
}

void TColorEdit::ArrangeChildren() {
  if (!FEdit || !FButton) return;
  ArrangeEditAndDotsButton(FEdit, FButton, GetClientSize(), kSpacing, FRightToLeft);
}
