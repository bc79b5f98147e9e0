#include "FontNameEditSpr.h"

#include <algorithm>

#include "CompositeControl.h"
#include "QNKFontSelectDialogSpr.h"
#include "VxApplication.h"
#include "VxLayout.h"
#include "VxServices.h"

namespace {

constexpr int kSpacing = 3;


TFontNameEditSpr::TFontAsker& Asker() {
  static TFontNameEditSpr::TFontAsker a;
  return a;
}

}  // namespace

TFontNameEditSpr::TFontAsker TFontNameEditSpr::SetFontAsker(TFontAsker AAsker) {
  TFontAsker old = std::move(Asker());
  Asker() = std::move(AAsker);
  return old;
}

TFontNameEditSpr::TFontNameEditSpr(TComponent* AOwner, wxWindow* AParent)
    : TWinControl<TFocusContainer<wxPanel>>(AOwner, AParent, wxID_ANY) {
  // The children belong to this control (not to AOwner), so the owner's
  // names stay free for its own controls.
  FButton = new TButton(this, this);
  MakeSpeedButton(FButton);  // clicked only: the edit is the Tab stop
  FButton->SetCaption("...");
  FEdit = new TEdit(this, this);
  FEdit->OnChange = [this](TComponent*) {
    FFontName = FEdit->Text();
    FEdit->SetToolTip(StrToWx(FFontName));
    FireEvent(OnChange, this);
  };
  FButton->OnClick = [this](TComponent*) { ButtonClick(); };
  // A name longer than the edit shows its start: the toolkit selects the
  // whole text when the edit takes the focus, with the caret (and the view)
  // at the end, and kept the view there after the focus left, so a window
  // that opened with the focus here showed "ion Mono". The whole text stays
  // selected, with the caret at its start; leaving puts the caret there.
  FEdit->Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& e) {
    e.Skip();
    FEdit->CallAfter([this] {
      long from = 0, to = 0;
      FEdit->GetSelection(&from, &to);
      if (FEdit->HasFocus() && from == 0 && to == FEdit->GetLastPosition() && to > 0) FEdit->SetSelection(-1, -1);
    });
  });
  FEdit->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& e) {
    e.Skip();
    FEdit->SetInsertionPoint(0);
  });
  Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
    ArrangeChildren();
    e.Skip();
  });
  SetSize(ScaleDesign(100), PreferredSize().y);
  ArrangeChildren();
}

TNotifyEvent* TFontNameEditSpr::FindNotifyEvent(const std::string& AName) {
  return AName == "OnChange" ? &OnChange : nullptr;
}

void TFontNameEditSpr::SetFontName(const std::string& AValue) {
  if (AValue == FFontName) return;
  FFontName = AValue;
  FEdit->SetToolTip(StrToWx(AValue));
  FEdit->SetText(AValue);  // raises OnChange through the edit
  if (!FEdit->HasFocus()) FEdit->SetInsertionPoint(0);
}

void TFontNameEditSpr::ButtonClick() {
  if (Asker()) {
    const std::string chosen = Asker()(this, FFontName);
    if (!chosen.empty()) SetFontName(chosen);
    return;
  }
  TFontSelectDialogSpr dlg(true);
  dlg.InitialFont = FFontName;
  dlg.BiDiMode = FBiDiMode != bdLeftToRight                        ? FBiDiMode
                 : GetLayoutDirection() == wxLayout_RightToLeft ? bdRightToLeft
                                                                : bdLeftToRight;
  if (dlg.Execute()) SetFontName(dlg.InitialFont);
}

void TFontNameEditSpr::SetFocus() { FEdit->SetFocus(); }

bool TFontNameEditSpr::Focused() const { return FEdit->HasFocus(); }

wxSize TFontNameEditSpr::PreferredSize() const {
  const wxSize e = FEdit ? FEdit->GetBestSize() : wxSize(ScaleDesign(80), ScaleDesign(25));
  // An edit that is not shown yet may report less than a line of its font.
  const int line = FEdit ? CanvasTextHeight(FEdit->GetFont(), "Wg") + ScaleDesign(12) : 0;
  return wxSize(0, std::max(e.y, line));
}

void TFontNameEditSpr::SetRightToLeft(bool ARightToLeft) {
  FRightToLeft = ARightToLeft;
  ArrangeChildren();
  Refresh();
}

void TFontNameEditSpr::SetBiDiMode(TBiDiMode AValue) {
  FBiDiMode = AValue;
  SetRightToLeft(AValue != bdLeftToRight);
}

void TFontNameEditSpr::SetAutoSize(bool AValue) {
  FAutoSize = AValue;
  if (AValue) SetSize(GetSize().x, PreferredSize().y);
}

wxSize TFontNameEditSpr::DoGetBestSize() const {
  if (!FAutoSize) return GetSize();
  // The toolkit asks for a best size when it sizes by itself; the current
  // width stays (see PreferredSize).
  return wxSize(std::max(GetSize().x, 1), PreferredSize().y);
}

void TFontNameEditSpr::DoSetSize(int AX, int AY, int AWidth, int AHeight, int ASizeFlags) {
  if (FAutoSize && FEdit) AHeight = PreferredSize().y;
  TWinControl<TFocusContainer<wxPanel>>::DoSetSize(AX, AY, AWidth, AHeight, ASizeFlags);
}

void TFontNameEditSpr::ArrangeChildren() {
  if (!FEdit || !FButton) return;
  ArrangeEditAndDotsButton(FEdit, FButton, GetClientSize(), ScaleDesign(kSpacing), FRightToLeft);
}
