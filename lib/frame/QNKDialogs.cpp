#include "QNKDialogs.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include <wx/app.h>
#include <wx/artprov.h>
#include <wx/combobox.h>
#include <wx/dialog.h>
#include <wx/display.h>
#include <wx/statbmp.h>
#include <wx/textctrl.h>

#include "AdvancedMemo.h"
#include "QNKBasic.h"
#include "TextFitting.h"
#include "VxApplication.h"
#include "VxDropDownList.h"
#include "VxLayout.h"
#include "VxModalForms.h"
#include "VxServices.h"
#include "VxStdCtrls.h"
#include "VxWinControl.h"

namespace {

TRunTimeDialogHook& RunTimeDialogHook() {
  static TRunTimeDialogHook h;
  return h;
}

// Layout in design pixels (96 ppi), scaled to the screen.
int Margin() { return ScaleDesign(14); }
int Gap() { return ScaleDesign(8); }
int ButtonHeight() { return ScaleDesign(27); }
int ButtonExtra() { return ScaleDesign(40); }

// The form of every dialog here: a modal dialog with a caption bar and no
// border icons that stays above other windows. Escape answers with
// EscapeResult; closing the window in any other way answers with cancel.
class TRunTimeDialog : public TWinControl<wxDialog> {
 public:
  TRunTimeDialog(const std::string& ACaption, bool ASizable)
      : TWinControl<wxDialog>(nullptr, nullptr, wxID_ANY, StrToWx(ACaption), wxDefaultPosition, wxDefaultSize,
                              wxCAPTION | wxSTAY_ON_TOP | (ASizable ? wxRESIZE_BORDER : 0)) {
    BindModalCancel(*this, &EscapeResult);
  }
  int EscapeResult = mrCancel;

  // Shows the form modally (after the hook has seen it) and returns the
  // modal result of the button that closed it.
  int Run() {
    if (RunTimeDialogHook()) RunTimeDialogHook()(this);
    const int r = ShowModalOver(*this);
    switch (r) {
      case mrOk: case mrCancel: case mrYes: case mrNo: return r;
      default: return mrCancel;
    }
  }
};

using TDialogPtr = std::unique_ptr<TRunTimeDialog>;

// ---- button pictures -------------------------------------------------------------

double SegmentDistance(double px, double py, double ax, double ay, double bx, double by) {
  const double dx = bx - ax, dy = by - ay;
  const double len2 = dx * dx + dy * dy;
  double t = len2 > 0 ? ((px - ax) * dx + (py - ay) * dy) / len2 : 0;
  t = std::clamp(t, 0.0, 1.0);
  const double qx = ax + t * dx - px, qy = ay + t * dy - py;
  return std::sqrt(qx * qx + qy * qy);
}

// A small confirm (tick) or cancel (cross) symbol, drawn when the program
// registered no picture of that name.
wxBitmap DrawnSymbol(bool AConfirm) {
  const int s = ScaleDesign(16);
  wxImage img(s, s);
  img.InitAlpha();
  struct Seg {
    double ax, ay, bx, by;
  };
  const Seg tick[] = {{0.16, 0.55, 0.40, 0.80}, {0.40, 0.80, 0.86, 0.22}};
  const Seg cross[] = {{0.22, 0.22, 0.78, 0.78}, {0.78, 0.22, 0.22, 0.78}};
  const Seg* segs = AConfirm ? tick : cross;
  const unsigned char r = AConfirm ? 0x2E : 0xC8, g = AConfirm ? 0x8B : 0x28, b = AConfirm ? 0x2E : 0x28;
  const double half = s * 0.09;
  for (int y = 0; y < s; ++y)
    for (int x = 0; x < s; ++x) {
      double d = 1e9;
      for (int i = 0; i < 2; ++i)
        d = std::min(d, SegmentDistance(x + 0.5, y + 0.5, segs[i].ax * s, segs[i].ay * s, segs[i].bx * s,
                                         segs[i].by * s));
      const double a = std::clamp(half + 0.5 - d, 0.0, 1.0);
      img.SetRGB(x, y, r, g, b);
      img.SetAlpha(x, y, static_cast<unsigned char>(std::lround(a * 255)));
    }
  return wxBitmap(img);
}

wxBitmap ButtonPicture(bool AConfirm) {
  wxImage img;
  if (LoadPictureResource(AConfirm ? "icon_ok_small" : "icon_cancel_small", img) && img.IsOk()) return wxBitmap(img);
  return DrawnSymbol(AConfirm);
}

// ---- building blocks ---------------------------------------------------------------

struct TLines {
  TStrArray Lines;
  int MaxWidth = 0;
  int Height = 0;  // the tallest line
};

TLines MeasureLines(const TStrArray& ALines, const TTextMeasurer& AMeasurer) {
  TLines r;
  r.Lines = ALines;
  for (const std::string& l : ALines) {
    r.MaxWidth = std::max(r.MaxWidth, AMeasurer.TextWidth(l));
    // An empty line is as high as any other line of the font.
    r.Height = std::max(r.Height, AMeasurer.TextHeight(l.empty() ? "Wg" : l));
  }
  return r;
}

TLabel* MakeLabel(TRunTimeDialog* F, const std::string& AName, const std::string& AText, int ALeft, int ATop,
                  int AWidth, int AHeight) {
  auto* l = new TLabel(F, F);
  l->SetName(AName);
  l->SetLabelText(StrToWx(AText));  // shown as given: "&" is no mnemonic
  SetBounds(l, ALeft, ATop, std::max(AWidth, 1), std::max(AHeight, 1));
  return l;
}

TButton* MakeButton(TRunTimeDialog* F, const std::string& AName, const std::string& ACaption, int AResult,
                    bool APicture, bool AConfirm, int ALeft, int ATop, int AWidth) {
  auto* b = new TButton(F, F);
  b->SetName(AName);
  if (APicture) {
    // The toolkit puts the picture in place of the text of a button without
    // text only when the button had one: give it its picture first.
    b->SetCaption(" ");
    b->SetBitmap(ButtonPicture(AConfirm));
  }
  b->SetCaption(ACaption);
  SetBounds(b, ALeft, ATop, AWidth, ButtonHeight());
  b->OnClick = [F, AResult](TComponent*) {
    if (F->IsModal()) F->EndModal(AResult);
  };
  return b;
}

int Bottom(wxWindow* C) { return C->GetRect().GetBottom() + 1; }

void CentreOn(wxDialog* D, bool AOnMainWindow) {
  if (AOnMainWindow)
    CentreOnMainWindow(*D);
  else
    D->CentreOnScreen();
}

TStrArray SplitLines(const std::string& AText) {
  TStrArray lines;
  ExplodeLines(lines, AText);
  if (lines.empty()) lines.emplace_back();
  return lines;
}

}  // namespace

TRunTimeDialogHook SetRunTimeDialogHook(TRunTimeDialogHook AHook) {
  TRunTimeDialogHook old = std::move(RunTimeDialogHook());
  RunTimeDialogHook() = std::move(AHook);
  return old;
}

// ---- input dialog ------------------------------------------------------------------------

void InputDialog(std::string& AResult, const std::string& ACaption, const std::string& ALabel,
                 const std::string& AOKText, const std::string& ACancelText, const std::string& ADefault,
                 const TStrArray& AItems, int AMode, bool APassword, const TStrArray& ADescriptions) {
  AResult = NotGivenStr();
  TDialogPtr F(new TRunTimeDialog(ACaption, AMode == idmMemo));
  const TFontTextMeasurer m(F->GetFont());
  const int margin = Margin(), gap = Gap();

  const TLines label = MeasureLines(SplitLines(Trim(ALabel)), m);
  int W = std::max(ScaleDesign(300), label.MaxWidth + ScaleDesign(50));
  if (AMode == idmComboList || AMode == idmComboEdit)
    for (const std::string& it : AItems) W = std::max(W, m.TextWidth(it) + ScaleDesign(80));
  const int B = std::max(std::max(m.TextWidth(AOKText), m.TextWidth(ACancelText)) + ButtonExtra(), ScaleDesign(85));
  const bool withCancel = !ACancelText.empty();
  // The buttons always fit inside the form.
  W = std::max(W, 2 * margin + B + (withCancel ? B + ScaleDesign(10) : 0));
  F->SetClientSize(W, ScaleDesign(200));
  const int inner = W - 2 * margin;
  const int lines = static_cast<int>(label.Lines.size());

  MakeLabel(F.get(), "lb_message", ALabel, margin, margin, inner, lines * label.Height);
  const int inputTop = margin + gap + lines * label.Height;
  int buttonsTop = inputTop;
  wxTextCtrl* edit = nullptr;
  wxComboBox* combo = nullptr;
  TAdvancedMemo* memo = nullptr;
  std::vector<std::pair<TRadioButton*, std::string>> radios;

  switch (AMode) {
    case idmEdit: {
      auto* e = new TWinControl<wxTextCtrl>(F.get(), F.get(), wxID_ANY, StrToWx(ADefault), wxDefaultPosition,
                                           wxDefaultSize, APassword ? wxTE_PASSWORD : 0);
      e->SetName("ed_input");
      // At least a line of text and its frame, also when fonts are scaled.
      const int h = std::max(e->GetBestSize().y, m.TextHeight("Wg") + ScaleDesign(10));
      SetBounds(e, margin, inputTop, inner, h);
      edit = e;
      buttonsTop = Bottom(e) + margin;
      break;
    }
    case idmComboList:
    case idmComboEdit: {
      wxArrayString items;
      for (const std::string& it : AItems) items.Add(StrToWx(it));
      // A fixed list is a drop-down list without a text field; an editable
      // one the combo box with its text field.
      wxComboBox* c = nullptr;
      if (AMode == idmComboList) {
        auto* list = new TWinControl<TDropDownList>(F.get(), F.get(), wxID_ANY, wxString(), wxDefaultPosition,
                                                    wxDefaultSize, items);
        list->SetName("cb_input");
        c = list;
      } else {
        auto* box = new TWinControl<TComboRowsHeldOnFill<wxComboBox>>(F.get(), F.get(), wxID_ANY, wxString(),
                                                                      wxDefaultPosition, wxDefaultSize, items, 0);
        box->SetName("cb_input");
        c = box;
      }
      if (!items.empty()) c->SetSelection(0);
      SetBounds(c, margin, inputTop, inner, c->GetBestSize().y);
      combo = c;
      buttonsTop = Bottom(c) + margin;
      break;
    }
    case idmMemo: {
      memo = new TAdvancedMemo(F.get(), F.get());
      memo->SetName("m_input");
      memo->SetText(ADefault);
      SetBounds(memo, margin, inputTop, inner, ScaleDesign(140));
      buttonsTop = Bottom(memo) + ScaleDesign(10);
      break;
    }
    case idmRadioButtons: {
      int y = ALabel.empty() ? margin : inputTop;
      // The toolkit always selects one button of a group: a hidden first
      // one stands for "none selected" until the user chooses.
      auto* none = new TRadioButton(F.get(), F.get());
      none->SetName("rb_none");
      none->Hide();
      none->SetValue(true);
      std::string group;
      bool haveGroup = false;
      int groupIndex = -1;
      for (size_t i = 0; i < AItems.size(); ++i) {
        const std::string& item = AItems[i];
        std::string caption = item;
        const size_t sep = item.find("||");
        if (sep != std::string::npos) {
          const std::string g = Trim(item.substr(0, sep));
          caption = Trim(item.substr(sep + 2));
          if (!haveGroup || g != group) {
            if (haveGroup) y += gap;
            haveGroup = true;
            group = g;
            ++groupIndex;
            TLabel* gl = MakeLabel(F.get(), "lb_group" + std::to_string(groupIndex), g, margin, y, inner, 1);
            gl->SetFont(gl->GetFont().Bold());
            SetBounds(gl, margin, y, inner, gl->GetBestSize().y);
            y = Bottom(gl) + ScaleDesign(2);
            if (groupIndex < static_cast<int>(ADescriptions.size())) {
              const std::string& d = ADescriptions[groupIndex];
              const TLines dl = MeasureLines(SplitLines(d), m);
              const int dh = static_cast<int>(dl.Lines.size()) * dl.Height;
              MakeLabel(F.get(), "lb_description" + std::to_string(groupIndex), d, margin, y, inner, dh);
              const int lfs = static_cast<int>(std::count(d.begin(), d.end(), '\n'));
              // Never less than the description's own height.
              y += std::max((dl.Height + ScaleDesign(2)) * lfs, dh + ScaleDesign(2)) + ScaleDesign(10);
            }
          }
        }
        auto* rb = new TRadioButton(F.get(), F.get());
        rb->SetName("rb" + std::to_string(i));
        rb->SetLabelText(StrToWx(caption));
        SetBounds(rb, margin, y, inner, rb->GetBestSize().y);
        y = Bottom(rb) + ScaleDesign(2);
        radios.emplace_back(rb, item);
      }
      for (auto& [rb, item] : radios)
        if (item == ADefault) rb->SetValue(true);
      buttonsTop = y + ScaleDesign(10);
      break;
    }
    default:
      break;
  }

  TButton* ok = MakeButton(F.get(), "bt_ok", AOKText, mrOk, true, true,
                           withCancel ? W - margin - 2 * B - ScaleDesign(10) : W - margin - B, buttonsTop, B);
  ok->SetDefault();
  TButton* cancel = nullptr;
  if (withCancel) cancel = MakeButton(F.get(), "bt_cancel", ACancelText, mrCancel, true, false, W - margin - B,
                                      buttonsTop, B);
  F->SetClientSize(W, Bottom(ok) + ScaleDesign(12));
  if (memo) {
    // The memo grows with the form; the buttons keep to the bottom right.
    SetAnchors(memo, akLeft | akTop | akRight | akBottom);
    SetAnchors(ok, akRight | akBottom);
    if (cancel) SetAnchors(cancel, akRight | akBottom);
    F->SetMinClientSize(wxSize(W, buttonsTop));
  }
  CentreOn(F.get(), true);
  if (edit) edit->SetFocus();
  if (combo) combo->SetFocus();
  if (memo) memo->SetFocus();

  if (F->Run() != mrOk) return;
  if (edit) AResult = WxToStr(edit->GetValue());
  else if (combo) AResult = WxToStr(combo->GetValue());
  else if (memo) AResult = memo->Text();
  else
    for (auto& [rb, item] : radios)
      if (rb->GetValue()) AResult = item;
}

void InputEditDialog(std::string& AResult, const std::string& ACaption, const std::string& ALabel,
                     const std::string& AOKText, const std::string& ACancelText, const std::string& ADefault,
                     bool APassword) {
  InputDialog(AResult, ACaption, ALabel, AOKText, ACancelText, ADefault, {}, idmEdit, APassword, {});
}

void InputComboDialog(std::string& AResult, const std::string& ACaption, const std::string& ALabel,
                      const std::string& AOKText, const std::string& ACancelText, const std::string& ADefault,
                      const TStrArray& AItems) {
  InputDialog(AResult, ACaption, ALabel, AOKText, ACancelText, ADefault, AItems, idmComboList, false, {});
}

void InputMemoDialog(std::string& AResult, const std::string& ACaption, const std::string& ALabel,
                     const std::string& AOKText, const std::string& ACancelText, const std::string& AText) {
  InputDialog(AResult, ACaption, ALabel, AOKText, ACancelText, AText, {}, idmMemo, false, {});
}

// ---- questions -----------------------------------------------------------------------------

int QuestionFormDialog(const std::string& ACaption, const std::string& AMessage, const std::string& AYesText,
                       const std::string& ANoText, const std::string& ACancelText, const std::string& ACheckBoxText,
                       bool AWithIcons) {
  TDialogPtr F(new TRunTimeDialog(ACaption, false));
  const TFontTextMeasurer m(F->GetFont());
  const int margin = Margin(), gap = Gap();
  TStrArray wrapped;
  WordWrapLines(wrapped, SplitLines(AMessage), 80, TCharSet(" "));
  if (wrapped.empty()) wrapped.emplace_back();
  const TLines text = MeasureLines(wrapped, m);
  const bool withCancel = !IsNotGiven(ACancelText);
  // The cancel text counts too: a wider one would be cut off on its button.
  int B = std::max(m.TextWidth(AYesText), m.TextWidth(ANoText));
  if (withCancel) B = std::max(B, m.TextWidth(ACancelText));
  B += ButtonExtra();
  const int space = ScaleDesign(10);
  int W = std::max(ScaleDesign(350), text.MaxWidth + ScaleDesign(50));
  W = std::max(W, 2 * margin + (withCancel ? 3 * B + 2 * space : 2 * B + space));
  F->SetClientSize(W, ScaleDesign(150));
  const int lines = static_cast<int>(wrapped.size());
  std::string joined;
  for (size_t i = 0; i < wrapped.size(); ++i) joined += (i ? "\n" : "") + wrapped[i];
  MakeLabel(F.get(), "lb_message", joined, margin, margin, W - 2 * margin, lines * text.Height);
  int y = margin + gap + lines * text.Height;
  TCheckBox* check = nullptr;
  if (!IsNotGiven(ACheckBoxText)) {
    check = new TCheckBox(F.get(), F.get());
    check->SetName("chk_question");
    check->SetLabelText(StrToWx(ACheckBoxText));
    SetBounds(check, margin, y, W - 2 * margin, check->GetBestSize().y);
    y = Bottom(check) + gap;
  }
  y += gap;
  const int shift = withCancel ? B + space : 0;
  TButton* yes = MakeButton(F.get(), "bt_yes", AYesText, mrYes, AWithIcons, true, W - margin - 2 * B - space - shift,
                            y, B);
  yes->SetDefault();
  MakeButton(F.get(), "bt_no", ANoText, mrNo, AWithIcons, false, W - margin - B - shift, y, B);
  if (withCancel) MakeButton(F.get(), "bt_cancel", ACancelText, mrCancel, AWithIcons, false, W - margin - B, y, B);
  F->EscapeResult = withCancel ? mrCancel : mrNo;
  F->SetClientSize(W, Bottom(yes) + margin);
  CentreOn(F.get(), true);
  yes->SetFocus();

  int r = F->Run();
  if (r != mrCancel && check && check->GetValue()) {
    if (r == mrYes) r = mrYesToAll;
    else if (r == mrNo) r = mrNoToAll;
  }
  return r;
}

int QuestionDialog(const std::string& ACaption, const std::string& AMessage, const std::string& AYesText,
                   const std::string& ANoText, const std::string& ACancelText) {
  // The question box: a question symbol, the message, and the buttons with
  // the caller's texts, right-aligned.
  TDialogPtr F(new TRunTimeDialog(ACaption, false));
  const TFontTextMeasurer m(F->GetFont());
  const int margin = Margin(), space = ScaleDesign(10);
  const wxBitmap icon = wxArtProvider::GetBitmap(wxART_QUESTION, wxART_MESSAGE_BOX);
  const int iconSize = icon.IsOk() ? icon.GetWidth() : 0;
  const TLines text = MeasureLines(SplitLines(AMessage), m);
  const bool withCancel = !IsNotGiven(ACancelText);
  int B = std::max(m.TextWidth(AYesText), m.TextWidth(ANoText));
  if (withCancel) B = std::max(B, m.TextWidth(ACancelText));
  B = std::max(B + ButtonExtra(), ScaleDesign(75));
  const int count = withCancel ? 3 : 2;
  const int textLeft = margin + (iconSize ? iconSize + margin : 0);
  const int W = std::max(textLeft + text.MaxWidth + margin, 2 * margin + count * B + (count - 1) * space);
  F->SetClientSize(W, ScaleDesign(150));
  if (icon.IsOk()) {
    auto* pic = new wxStaticBitmap(F.get(), wxID_ANY, icon);
    SetBounds(pic, margin, margin, iconSize, icon.GetHeight());
  }
  const int textHeight = static_cast<int>(text.Lines.size()) * text.Height;
  MakeLabel(F.get(), "lb_message", AMessage, textLeft, margin, W - textLeft - margin, textHeight);
  const int y = margin + std::max(textHeight, icon.IsOk() ? icon.GetHeight() : 0) + margin;
  int x = W - margin - count * B - (count - 1) * space;
  TButton* yes = MakeButton(F.get(), "bt_yes", AYesText, mrYes, false, true, x, y, B);
  x += B + space;
  MakeButton(F.get(), "bt_no", ANoText, mrNo, false, false, x, y, B);
  x += B + space;
  if (withCancel) MakeButton(F.get(), "bt_cancel", ACancelText, mrCancel, false, false, x, y, B);
  yes->SetDefault();
  F->EscapeResult = mrCancel;
  F->SetClientSize(W, Bottom(yes) + margin);
  CentreOn(F.get(), true);
  yes->SetFocus();
  return F->Run();
}

bool AskYesNo(const std::string& ACaption, const std::string& AMessage, const std::string& AYesText,
              const std::string& ANoText, bool AOwnForm) {
  const int r = AOwnForm ? QuestionFormDialog(ACaption, AMessage, AYesText, ANoText, NotGivenStr(), NotGivenStr(), true)
                         : QuestionDialog(ACaption, AMessage, AYesText, ANoText, NotGivenStr());
  return r == mrYes;
}

int AskQuestion(const std::string& ACaption, const std::string& AMessage, const std::string& AYesText,
                const std::string& ANoText, const std::string& ACancelText, bool AOwnForm) {
  return AOwnForm ? QuestionFormDialog(ACaption, AMessage, AYesText, ANoText, ACancelText, NotGivenStr(), true)
                  : QuestionDialog(ACaption, AMessage, AYesText, ANoText, ACancelText);
}

// ---- message -------------------------------------------------------------------------------

void MessageDialog(const std::string& ACaption, const std::string& AText, const std::string& AButtonText) {
  TDialogPtr F(new TRunTimeDialog(ACaption, false));
  const TFontTextMeasurer m(F->GetFont());
  const int margin = Margin();
  const TLines text = MeasureLines(SplitLines(AText), m);
  const int B = m.TextWidth(AButtonText) + ButtonExtra();
  const int W = std::max({ScaleDesign(330), text.MaxWidth + ScaleDesign(50), 2 * margin + B});
  F->SetClientSize(W, ScaleDesign(150));
  const int lines = static_cast<int>(text.Lines.size());
  MakeLabel(F.get(), "lb_message", AText, margin, margin, W - 2 * margin, lines * text.Height);
  TButton* ok = MakeButton(F.get(), "bt_ok", AButtonText, mrOk, true, true, W - margin - B,
                           margin + Gap() + lines * text.Height, B);
  ok->SetDefault();
  F->EscapeResult = mrOk;
  F->SetClientSize(W, Bottom(ok) + margin);
  CentreOn(F.get(), false);
  ok->SetFocus();
  F->Run();
}

void ShowTextDialog(const std::string& ACaption, const std::string& AText, int AMaxLength) {
  if (static_cast<long long>(AText.size()) < AMaxLength) {
    MessageDialog(ACaption, "\"" + AText + "\"", "OK");
    return;
  }
  std::string ignored;
  InputMemoDialog(ignored, ACaption, "", "", "", AText);
}

void ShowStringDialog(const std::string& AText) { ShowTextDialog("String", AText, 400); }
