#include "VxStdCtrls.h"

// The one GTK 3 call used here (its headers are not part of the build; the
// toolkit links the library).
extern "C" {
struct _GtkRadioButton;
void gtk_radio_button_join_group(_GtkRadioButton* radio_button, _GtkRadioButton* group_source);
}

#include <algorithm>

#include <wx/menu.h>
#include <wx/weakref.h>

#include "QNKBasic.h"
#include "VxApplication.h"
#include "VxForms.h"
#include "VxLayout.h"
#include "VxServices.h"

// ---- TForm --------------------------------------------------------------------------

TForm::TForm(TComponent* AOwner, const std::string& AFormClass)
    : TWinControl<wxFrame>(AOwner, nullptr, wxID_ANY, wxString()), FFormClass(AFormClass) {
  Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& e) {
    bool can = true;
    FireEvent(OnCloseQuery, this, can);
    if (!can && e.CanVeto()) {
      e.Veto();
      return;
    }
    Destroy();
  });
  Bind(wxEVT_SHOW, [this](wxShowEvent& e) {
    if (e.IsShown()) FireEvent(OnShow, this);
    e.Skip();
  });
  Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
    FireEvent(OnResize, this);
    e.Skip();
  });
}

// OnDestroy is not fired from the destructor: a form class's handlers would
// run after its own part of the object is gone.
TForm::~TForm() = default;

void TForm::FireDestroyOnce() {
  if (FDestroyFired) return;
  FDestroyFired = true;
  GuardedCall([this] { FireEvent(OnDestroy, this); });
}

bool TForm::Destroy() {
  FireDestroyOnce();
  return TWinControl<wxFrame>::Destroy();
}

void TForm::SetAllowDropFiles(bool AAllow) {
  if (!AAllow) {
    AcceptDroppedFiles(this, this, nullptr);
    return;
  }
  AcceptDroppedFiles(this, this, [this](TComponent* s, const TStrArray& names) { FireEvent(OnDropFiles, s, names); });
}

void TForm::RestoreDesignClientSize() {
  const wxSize now = GetClientSize();
  const wxSize want(FDesignClientSize.x >= 0 ? FDesignClientSize.x : now.x,
                    FDesignClientSize.y >= 0 ? FDesignClientSize.y : now.y);
  if (want != now) SetClientSize(want);
  if (FMinClientSize != wxSize(0, 0)) SetMinSize(GetMinSize());  // the menu bar's height counts now
}

int MenuBarHeightOf(const wxMenuBar* ABar) {
  int height = 0;
  using TPreferredHeight = void (*)(void* AWidget, int* AMinimum, int* ANatural);
  static const auto preferredHeight = ToolkitFunction<TPreferredHeight>("gtk_widget_get_preferred_height");
  if (ABar && ABar->IsShown() && ABar->GetHandle() && preferredHeight)
    preferredHeight(ABar->GetHandle(), nullptr, &height);
  return height;
}

void TForm::DeclareHandler(const std::string& AName, TNotifyEvent AHandler) { FHandlers[AName] = std::move(AHandler); }

const TNotifyEvent* TForm::FindHandler(const std::string& AName) const {
  auto it = FHandlers.find(AName);
  return it == FHandlers.end() ? nullptr : &it->second;
}

TNotifyEvent* TForm::FindNotifyEvent(const std::string& AName) {
  if (AName == "OnCreate") return &OnCreate;
  if (AName == "OnDestroy") return &OnDestroy;
  if (AName == "OnShow") return &OnShow;
  if (AName == "OnResize") return &OnResize;
  return nullptr;
}

bool TForm::SetProperty(const std::string& AName, const std::string& AValue) {
  int v = 0;
  if (AName == "ClientWidth" && ParseFormInt(AValue, v)) {
    FDesignClientSize.x = ScaleDesign(v);
    SetClientSize(FDesignClientSize.x, GetClientSize().y);
    return true;
  }
  if (AName == "ClientHeight" && ParseFormInt(AValue, v)) {
    FDesignClientSize.y = ScaleDesign(v);
    SetClientSize(GetClientSize().x, FDesignClientSize.y);
    return true;
  }
  // The form's constraints hold its client area (the area below the menu).
  if ((AName == "Constraints.MinWidth" || AName == "Constraints.MinHeight") && ParseFormInt(AValue, v)) {
    wxSize m = FMinClientSize;
    (AName == "Constraints.MinWidth" ? m.x : m.y) = ScaleDesign(v);
    SetMinClientSize(m);
    return true;
  }
  bool b = false;
  if (AName == "AllowDropFiles" && ParseFormBool(AValue, b)) {
    SetAllowDropFiles(b);
    return true;
  }
  if (AName == "Position" && AValue == "poScreenCenter") {
    Centre(wxBOTH);
    return true;
  }
  return false;
}

// ---- TLabel, TButton -----------------------------------------------------------------

TLabel::TLabel(TComponent* AOwner, wxWindow* AParent) : TWinControl<wxStaticText>(AOwner, AParent, wxID_ANY, "") {
  Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& e) {
    FireEvent(OnClick, this);
    e.Skip();
  });
  Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
    if (FWordWrap && GetSize().x != FFittedWidth) FitCaption();
    e.Skip();
  });
}

TNotifyEvent* TLabel::FindNotifyEvent(const std::string& AName) { return AName == "OnClick" ? &OnClick : nullptr; }

void TLabel::SetCaption(const std::string& A) {
  FCaption = A;
  SetLabel(StrToWx(A));
  FFittedWidth = -1;
  // The toolkit sized the label to its new caption: an aligned label goes
  // back to the place its alignment gives it.
  const TLayoutInfo* L = GetLayout(this);
  if (L && L->Align != alNone && GetParent()) Realign(GetParent());
  FitCaption();
}

void TLabel::SetWordWrap(bool AValue) {
  if (AValue == FWordWrap) return;
  if (AValue) FCaption = WxToStr(GetLabel());
  FWordWrap = AValue;
  // The label keeps the size it is given; its height is set below.
  if (AValue) SetWindowStyleFlag(GetWindowStyleFlag() | wxST_NO_AUTORESIZE);
  FFittedWidth = -1;
  if (!AValue) SetLabel(StrToWx(FCaption));
  FitCaption();
}

bool TLabel::SetProperty(const std::string& AName, const std::string& AValue) {
  bool b = false;
  if (AName == "Caption") {
    SetCaption(AValue);
    return true;
  }
  if (AName == "WordWrap" && ParseFormBool(AValue, b)) {
    SetWordWrap(b);
    return true;
  }
  return false;
}

namespace {
// AText broken at blanks into lines no wider than AWidth in AWindow's font
// (a word wider than that stands alone on its line); line breaks of the text
// stay.
wxString WrapToWidth(wxWindow* AWindow, const std::string& AText, int AWidth) {
  const auto width = [AWindow](const std::string& ALine) { return AWindow->GetTextExtent(StrToWx(ALine)).x; };
  std::string result;
  TStrArray paragraphs;
  ExplodeByChar(paragraphs, '\n', AText);
  for (size_t i = 0; i < paragraphs.size(); ++i) {
    if (i > 0) result += "\n";
    result += Implode(BreakTextAtBlanks(paragraphs[i], AWidth, width), "\n");
  }
  return StrToWx(result);
}
}  // namespace

void TLabel::FitCaption() {
  if (!FWordWrap || FFitting) return;
  FFitting = true;
  const wxSize size = GetSize();
  FFittedWidth = size.x;
  const wxString shown = WrapToWidth(this, FCaption, size.x);
  if (shown != GetLabel()) SetLabel(shown);
  const int lines = static_cast<int>(shown.Freq('\n')) + 1;
  const int height = lines * GetTextExtent("Ag").y;
  if (height != size.y) {
    SetSize(size.x, height);
    if (GetParent()) Realign(GetParent());
  }
  FFitting = false;
}

TButton::TButton(TComponent* AOwner, wxWindow* AParent) : TWinControl<wxButton>(AOwner, AParent, wxID_ANY, "") {
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { FireEvent(OnClick, this); });
}

void TButton::SetCaption(const std::string& A) {
  SetLabel(StrToWx(A));
  FitCaption();
}

void TButton::SetAutoSize(bool AValue) {
  FAutoSize = AValue;
  FitCaption();
}

bool TButton::SetProperty(const std::string& AName, const std::string& AValue) {
  bool b = false;
  if (AName == "Caption") {
    SetCaption(AValue);
    return true;
  }
  if (AName == "AutoSize" && ParseFormBool(AValue, b)) {
    SetAutoSize(b);
    return true;
  }
  return false;
}

void TButton::FitCaption() {
  if (!FAutoSize) return;
  InvalidateBestSize();
  const TLayoutInfo* L = GetLayout(this);
  const int least = L ? L->Constraints.MinWidth : 0;
  const int width = std::max(least, GetBestSize().x);
  if (width == GetSize().x) return;
  SetSize(width, GetSize().y);
  if (GetParent()) Realign(GetParent());
}

void TButton::Click() {
  wxCommandEvent e(wxEVT_BUTTON, GetId());
  e.SetEventObject(this);
  ProcessWindowEvent(e);
}

TNotifyEvent* TButton::FindNotifyEvent(const std::string& AName) { return AName == "OnClick" ? &OnClick : nullptr; }

// ---- TEdit, TComboBox -----------------------------------------------------------------

TEdit::TEdit(TComponent* AOwner, wxWindow* AParent) : TWinControl<wxTextCtrl>(AOwner, AParent, wxID_ANY, "") {
  Bind(wxEVT_TEXT, [this](wxCommandEvent&) { FireEvent(OnChange, this); });
}

void TEdit::SetText(const std::string& A) {
  const wxString w = StrToWx(A);
  if (w != GetValue()) SetValue(w);  // SetValue sends the text event
}

TNotifyEvent* TEdit::FindNotifyEvent(const std::string& AName) { return AName == "OnChange" ? &OnChange : nullptr; }

TComboBox::TComboBox(TComponent* AOwner, wxWindow* AParent)
    : TWinControl<TComboRowsHeldOnFill<wxComboBox>>(AOwner, AParent, wxID_ANY, "") {
  Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
    if (FQuiet == 0) FireEvent(OnChange, this);
  });
  Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) {
    if (FQuiet == 0) FireEvent(OnChange, this);
  });
}

void TComboBox::SetText(const std::string& A) {
  const wxString w = StrToWx(A);
  if (w == GetValue()) return;
  ++FQuiet;
  SetValue(w);
  --FQuiet;
  FireEvent(OnChange, this);
}

void TComboBox::SetItemIndex(int AIndex) {
  if (AIndex < -1 || AIndex >= static_cast<int>(GetCount())) return;
  ++FQuiet;
  SetSelection(AIndex);
  --FQuiet;
}

void TComboBox::SetItems(const TStrArray& AItems) {
  ++FQuiet;
  const wxString keep = GetValue();
  Clear();
  // One insertion of every row: a box that lays its list out anew for each
  // insertion does that once.
  wxArrayString rows;
  rows.reserve(AItems.size());
  for (const std::string& s : AItems) rows.Add(StrToWx(s));
  Append(rows);
  ChangeValue(keep);
  --FQuiet;
}

TStrArray TComboBox::Items() const {
  TStrArray r;
  for (unsigned i = 0; i < GetCount(); ++i) r.push_back(WxToStr(GetString(i)));
  return r;
}

TNotifyEvent* TComboBox::FindNotifyEvent(const std::string& AName) { return AName == "OnChange" ? &OnChange : nullptr; }

bool TComboBox::SetProperty(const std::string& AName, const std::string& AValue) {
  if (AName == "Items") {
    SetItems(SplitFormLines(AValue));
    return true;
  }
  if (AName == "ItemIndex") {
    int v = 0;
    if (!ParseFormInt(AValue, v)) return false;
    SetItemIndex(v);
    return true;
  }
  return false;
}

// ---- TCheckBox, TRadioButton ------------------------------------------------------------

namespace {

// Fires OnChange, then OnClick while the control still stands: a host's
// handler of OnChange may free the control (a panel of options that builds
// its boxes anew from the change), and OnClick was then read from the freed
// control.
template <class TControl>
void FireChangeThenClick(TControl* AControl) {
  const wxWeakRef<wxWindow> alive(AControl);
  FireEvent(AControl->OnChange, AControl);
  if (alive) FireEvent(AControl->OnClick, AControl);
}

}  // namespace

// Made with a blank caption, so that the toolkit makes the box with its label
// shown and sizes it so; the caption is then emptied with the label kept.
TCheckBox::TCheckBox(TComponent* AOwner, wxWindow* AParent) : TWinControl<wxCheckBox>(AOwner, AParent, wxID_ANY, " ") {
  SetLabel(wxString());
  Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { FireChangeThenClick(this); });
}

void TCheckBox::SetLabel(const wxString& ALabel) {
  TWinControl<wxCheckBox>::SetLabel(ALabel);
  KeepLabelShown();
}

// The toolkit hides the label of a check box whose caption is empty and shows
// it again with the next caption. The margins the shown label takes beside
// the check mark are applied only at the toolkit's next layout; a box checked
// while its label was hidden and measured right after it got a caption came
// out 8 pixels narrower than the toolkit's minimum, and every layout of it at
// that width was reported as a critical ("gtk_box_gadget_distribute:
// assertion 'size >= 0' failed in GtkCheckButton"). A label that is never
// hidden keeps the box's measure true.
void TCheckBox::KeepLabelShown() {
  using TWidgetFn = void* (*)(void*);
  using TShow = void (*)(void*);
  static const auto child = ToolkitFunction<TWidgetFn>("gtk_bin_get_child");
  static const auto show = ToolkitFunction<TShow>("gtk_widget_show");
  void* label = child && GetHandle() ? child(GetHandle()) : nullptr;
  if (label && show) show(label);
}

void TCheckBox::SetChecked(bool A) {
  if (A == GetValue()) return;
  SetValue(A);  // sends no event by itself
  FireChangeThenClick(this);
}

TNotifyEvent* TCheckBox::FindNotifyEvent(const std::string& AName) {
  if (AName == "OnClick") return &OnClick;
  if (AName == "OnChange") return &OnChange;
  return nullptr;
}

bool TCheckBox::SetProperty(const std::string& AName, const std::string& AValue) {
  bool b = false;
  if (AName == "Checked" && ParseFormBool(AValue, b)) {
    SetValue(b);
    return true;
  }
  return false;
}

TRadioButton::TRadioButton(TComponent* AOwner, wxWindow* AParent, long AStyle)
    : TWinControl<wxRadioButton>(AOwner, AParent, wxID_ANY, "", wxDefaultPosition, wxDefaultSize, AStyle) {
  Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { FireChangeThenClick(this); });
}

TRadioButton::~TRadioButton() {
  if (FNone && !FNone->IsBeingDeleted()) FNone->Destroy();
}

void TRadioButton::SetChecked(bool A) {
  if (A == GetValue()) return;
  if (A)
    SetValue(true);
  else
    Uncheck();
  FireChangeThenClick(this);
}

void TRadioButton::Uncheck() {
  // The toolkit ignores SetValue(false) on a radio button (GTK keeps one
  // button of a group checked): a hidden button joins this button's group
  // and is checked in its place. It takes no input and is never shown.
  if (!FNone) {
    FNone = new wxRadioButton(GetParent(), wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, wxRB_SINGLE);
    FNone->Hide();
    FNone->Disable();
    gtk_radio_button_join_group(reinterpret_cast<_GtkRadioButton*>(FNone->GetHandle()),
                                reinterpret_cast<_GtkRadioButton*>(GetHandle()));
  }
  FNone->SetValue(true);
}

TNotifyEvent* TRadioButton::FindNotifyEvent(const std::string& AName) {
  if (AName == "OnClick") return &OnClick;
  if (AName == "OnChange") return &OnChange;
  return nullptr;
}

bool TRadioButton::SetProperty(const std::string& AName, const std::string& AValue) {
  bool b = false;
  if (AName == "Checked" && ParseFormBool(AValue, b)) {
    SetValue(b);
    return true;
  }
  return false;
}

// ---- TPageControl, TTabSheet --------------------------------------------------------------

// A page control starts 200 by 200 (design pixels), as the component
// library's does, until it is placed or aligned: made at the toolkit's size
// for a page control without pages, one that got pages and nothing else was
// narrower than its tabs, which the toolkit reported at every layout
// ("gtk_box_gadget_distribute: assertion 'size >= 0' failed in GtkNotebook").
TPageControl::TPageControl(TComponent* AOwner, wxWindow* AParent)
    : TWinControl<wxNotebook>(AOwner, AParent, wxID_ANY, wxDefaultPosition, wxSize(ScaleDesign(200), ScaleDesign(200))) {
  Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, [this](wxBookCtrlEvent& e) {
    if (e.GetEventObject() == this && FQuiet == 0) FireEvent(OnChange, this);
    e.Skip();
  });
}

// The notebook's own destructor removes the pages and reports each change of
// the selection; by then this object is gone. Remove them while it is whole,
// quietly.
TPageControl::~TPageControl() {
  ++FQuiet;
  DeleteAllPages();
}

void TPageControl::SetActivePageIndex(int AIndex) {
  if (AIndex < 0 || AIndex >= static_cast<int>(GetPageCount())) return;
  ++FQuiet;
  ChangeSelection(static_cast<size_t>(AIndex));
  --FQuiet;
}

TNotifyEvent* TPageControl::FindNotifyEvent(const std::string& AName) { return AName == "OnChange" ? &OnChange : nullptr; }

TTabSheet::TTabSheet(TComponent* AOwner, wxWindow* AParent) : TWinControl<TFocusContainer<wxPanel>>(AOwner, AParent, wxID_ANY) {
  if (auto* nb = dynamic_cast<wxNotebook*>(AParent)) nb->AddPage(this, wxString(), false);
}

std::string TTabSheet::Caption() const {
  auto* nb = dynamic_cast<wxNotebook*>(GetParent());
  if (!nb) return {};
  const int i = nb->FindPage(this);
  return i == wxNOT_FOUND ? std::string() : WxToStr(nb->GetPageText(static_cast<size_t>(i)));
}

void TTabSheet::SetCaption(const std::string& A) {
  auto* nb = dynamic_cast<wxNotebook*>(GetParent());
  if (!nb) return;
  const int i = nb->FindPage(this);
  if (i != wxNOT_FOUND) nb->SetPageText(static_cast<size_t>(i), StrToWx(A));
}

bool TTabSheet::SetProperty(const std::string& AName, const std::string& AValue) {
  if (AName == "Caption") {
    SetCaption(AValue);
    return true;
  }
  return false;
}
