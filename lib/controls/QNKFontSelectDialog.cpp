#include "QNKFontSelectDialog.h"
#include "VxModalForms.h"

#include <algorithm>
#include <cmath>

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/display.h>
#include <wx/textctrl.h>

#include "ControlArranger.h"
#include "FontListBox.h"
#include "QNKBasic.h"
#include "RawPanel.h"
#include "VxApplication.h"
#include "VxBiDi.h"
#include "VxLayout.h"
#include "VxServices.h"
#include "VxStdCtrls.h"

namespace {

TFontSelectDialog::THook& Hook() {
  static TFontSelectDialog::THook h;
  return h;
}

// The form: a resizable modal dialog with a close box; closing it in any
// way (also with Escape) ends the modal loop with cancel unless a button
// chose otherwise.
class TFontSelectForm : public TWinControl<wxDialog> {
 public:
  TFontSelectForm()
      : TWinControl<wxDialog>(nullptr, nullptr, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
                              wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER) {
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& e) {
      if (e.GetKeyCode() == WXK_ESCAPE && IsModal()) {
        EndModal(wxID_CANCEL);
        return;
      }
      e.Skip();
    });
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& e) {
      if (IsModal()) {
        EndModal(wxID_CANCEL);
        return;
      }
      e.Skip();
    });
  }
};

TBorderSpacing Spacing(int ALeft, int ATop, int ARight, int ABottom) {
  TBorderSpacing b;
  b.Left = ScaleDesign(ALeft);
  b.Top = ScaleDesign(ATop);
  b.Right = ScaleDesign(ARight);
  b.Bottom = ScaleDesign(ABottom);
  return b;
}

// Gives a control its preferred height (the width comes from its alignment),
// at least a line of its font with a few pixels around it: an edit that is
// not shown yet may report less than its text needs.
void FitHeight(wxWindow* C) {
  C->InvalidateBestSize();
  int h = C->GetBestSize().y;
  if (dynamic_cast<wxTextCtrl*>(C) || dynamic_cast<wxButton*>(C))
    h = std::max(h, CanvasTextHeight(C->GetFont(), "Wg") + ScaleDesign(12));
  const wxSize now = C->GetSize();
  if (now.y != h) C->SetSize(now.x, h);
}

// The height an auto-sized strip needs for its aligned children: stacked
// rows add up, side-by-side controls take the tallest preferred height.
int StripHeight(wxWindow* AStrip) {
  int h = 0;
  for (wxWindow* c : AStrip->GetChildren()) {
    if (!c->IsShown()) continue;
    const TLayoutInfo* L = GetLayout(c);
    const int top = L ? L->BorderSpacing.Around + L->BorderSpacing.Top : 0;
    const int bottom = L ? L->BorderSpacing.Around + L->BorderSpacing.Bottom : 0;
    if (L && (L->Align == alTop || L->Align == alBottom))
      h += top + c->GetSize().y + bottom;
    else
      h = std::max(h, top + std::max(c->GetBestSize().y, c->GetMinSize().y) + bottom);
  }
  return h;
}

template <class T>
T* Named(wxWindow* AForm, const std::string& AName) {
  TComponent* f = ComponentOf(AForm);
  return f ? dynamic_cast<T*>(f->FindComponent(AName)) : nullptr;
}

}  // namespace

TFontSelectDialog::THook TFontSelectDialog::SetShowHook(THook AHook) {
  THook old = std::move(Hook());
  Hook() = std::move(AHook);
  return old;
}

TFontSelectDialog::TFontSelectDialog(bool AShowAdvancedButton)
    : FShowAdvancedButton(AShowAdvancedButton), FManager(std::make_unique<TFontManager>()) {
  FManager->LoadSystemFonts();
}

TFontSelectDialog::~TFontSelectDialog() {
  if (FForm) {
    delete FForm;
    FForm = nullptr;
  }
}

void TFontSelectDialog::BuildForm() {
  auto* form = new TFontSelectForm();
  FForm = form;
  form->SetName("FontSelectForm");
  // Right to left is laid out here (options on the left, the button strip
  // mirrored, the list's scroll bar on the left); the toolkit's own
  // mirroring would turn these places round once more.
  form->SetMinClientSize(wxSize(ScaleDesign(350), ScaleDesign(470)));
  form->SetClientSize(ScaleDesign(400), ScaleDesign(550));
  // A form taller or wider than the screen less a margin of 1.4 inches is
  // cut down to it (the whole screen: the margin leaves room for panels).
  {
    const wxRect screen = wxDisplay(static_cast<unsigned>(0)).GetGeometry();
    const int margin = static_cast<int>(std::lround(1.4 * ScreenPPI()));
    wxSize client = form->GetClientSize();
    if (client.y + margin > screen.height) client.y = std::max(screen.height - margin, 1);
    if (client.x + margin > screen.width) client.x = std::max(screen.width - margin, 1);
    if (client != form->GetClientSize()) form->SetClientSize(client);
  }

  auto panel = [form](wxWindow* AParent, const char* AName) {
    auto* p = new TRawPanel(form, AParent);
    p->SetName(AName);
    return p;
  };
  auto* bottom = panel(form, "pa_bottom");
  bottom->SetAlign(alBottom);
  auto* top = panel(form, "pa_top");
  top->SetAlign(alTop);
  auto* client = panel(form, "pa_client");
  SetBorderSpacing(client, Spacing(0, 7, 0, 0));
  client->SetAlign(alClient);
  auto* options = panel(client, "pa_options");
  SetConstraints(options, TSizeConstraints{ScaleDesign(150), 0, 0, 0});
  options->SetSize(ScaleDesign(200), options->GetSize().y);
  options->SetAlign(RightToLeft() ? alLeft : alRight);
  auto* listPanel = panel(client, "pa_list");
  listPanel->SetAlign(alClient);
  // Children join their panels in creation order: the layout waits until
  // all of them are there.
  for (wxWindow* p : {static_cast<wxWindow*>(top), static_cast<wxWindow*>(bottom), static_cast<wxWindow*>(options)})
    DisableAlign(p);
  // Tab follows the reading order, not the order the strips are made in
  // (the bottom strip first, the options before the list): the name, the
  // list, the options, then the buttons.
  top->MoveBeforeInTabOrder(bottom);
  client->MoveBeforeInTabOrder(bottom);
  listPanel->MoveBeforeInTabOrder(options);

  // The top strip: the font name, the result of the dialog.
  auto* name = new TEdit(form, top);
  name->SetName("ed_fontname");
  name->ChangeValue(StrToWx(InitialFont));
  FitHeight(name);
  SetBorderSpacing(name, Spacing(10, 10, 10, 3));
  name->SetAlign(alTop);

  // The list of the visible fonts, each in its own face.
  auto* list = new TFontListBox(form, listPanel);
  list->SetName("lb_fonts");
  SetBorderSpacing(list, Spacing(10, 0, 10, 0));
  list->SetAlign(alClient);
  list->SetShowFont(true);
  list->SetShowSubTitle(true);
  list->SetFontSize(16);
  list->OwnerData = true;
  list->SetRightToLeft(RightToLeft());

  // The options, top to bottom.
  bool firstHeading = true;
  auto heading = [&](const char* AName, const std::string& ACaption) {
    auto* l = new TLabel(form, options);
    l->SetName(AName);
    l->SetFont(l->GetFont().Bold());
    l->SetCaption(ACaption);
    FitHeight(l);
    SetBorderSpacing(l, Spacing(10, firstHeading ? 0 : 15, 10, 5));
    firstHeading = false;
    l->SetAlign(alTop);
    return l;
  };
  auto change = [this](TComponent* S) { OptionsChanged(S); };
  auto edit = [&](const char* AName, const std::string& AText) {
    auto* e = new TEdit(form, options);
    e->SetName(AName);
    e->ChangeValue(StrToWx(AText));
    FitHeight(e);
    SetBorderSpacing(e, Spacing(10, 0, 10, 5));
    e->SetAlign(alTop);
    e->OnChange = change;
    return e;
  };
  auto check = [&](const char* AName, const std::string& ACaption) {
    auto* c = new TCheckBox(form, options);
    c->SetName(AName);
    c->SetCaption(ACaption);
    c->SetValue(true);
    FitHeight(c);
    SetBorderSpacing(c, Spacing(10, 0, 10, 5));
    c->SetAlign(alTop);
    c->OnChange = change;
    return c;
  };
  heading("la_sample", StrExampleText);
  edit("ed_sample", "%name%");
  heading("la_filter", StrFilter);
  auto* filter = edit("ed_filter", FilterNameStr);
  if (!StrFilterDesMultiCommaSemicolon.empty()) filter->SetToolTip(StrToWx(StrFilterDesMultiCommaSemicolon));
  heading("la_type", StrType);
  check("cb_serif", StrSerif);
  check("cb_sansserif", StrSansSerif);
  check("cb_others", StrOthers);
  heading("la_characterwidth", StrCharacterWidth);
  check("cb_fixedwidth", StrFixedWidth);
  check("cb_variablewidth", StrVariableWidth);
  heading("la_lineweight", StrLineWeight);
  check("cb_thin", StrThin);
  check("cb_average", StrAverage);
  check("cb_thick", StrThick);

  list->OnData = [this, form](TComponent*, std::string& AFontName, std::string& ATextFont, std::string& ATextSubTitle,
                              TFontStyles& AFontStyles, int AIndex) {
    TFMFontRec rec;
    if (!FManager->GetVisibleFont(AIndex, rec)) return;
    AFontName = rec.FamilyName;
    AFontStyles = rec.FontStyles;
    auto* sample = Named<TEdit>(form, "ed_sample");
    ATextFont = StrReplace(sample ? sample->Text() : std::string("%name%"), "%name%", rec.FamilyName);
    ATextSubTitle = rec.FamilyName;
  };
  list->OnSelectFont = [form](TComponent*, const std::string& AFontName) {
    auto* e = Named<TEdit>(form, "ed_fontname");
    // A name the user is typing wins over a row picked meanwhile.
    if (e && !e->HasFocus()) e->SetText(AFontName);
  };
  // The list starts from what the form's controls show: the filter edit
  // shows FilterNameStr and every check box is ticked. The manager lives
  // from showing to showing and kept the filter and switches of the last
  // one, so the list showed every font below a filter of "dejavu", or the
  // fonts of the filter typed last time below the edit's "dejavu".
  FManager->SetFilter(FilterNameStr);
  FManager->SetShowOptions(true, true, true, true, true, true, true, true);
  list->SetCount(FManager->StyleFontCountVisible());

  // The bottom strip: Cancel and OK on the left, Advanced on the right.
  auto button = [&](const char* AName, int AResult) {
    auto* b = new TButton(form, bottom);
    b->SetName(AName);
    b->SetMinSize(wxSize(ScaleDesign(75), -1));
    b->SetSize(ScaleDesign(75), b->GetBestSize().y);
    FitHeight(b);
    if (AResult != 0) b->OnClick = [form, AResult](TComponent*) { form->EndModal(AResult); };
    return b;
  };
  auto* cancel = button("bt_cancel", wxID_CANCEL);
  SetBorderSpacing(cancel, Spacing(6, 10, 6, 10));
  cancel->SetAlign(alLeft);
  auto* ok = button("bt_ok", wxID_OK);
  SetBorderSpacing(ok, Spacing(10, 10, 6, 10));
  ok->SetAlign(alLeft);
  auto* advanced = button("bt_advanced", 0);
  SetBorderSpacing(advanced, Spacing(6, 10, 10, 10));
  advanced->SetAlign(alRight);
  advanced->OnClick = [this](TComponent*) { AdvancedClick(); };
  advanced->Show(FShowAdvancedButton);

  for (wxWindow* p : {static_cast<wxWindow*>(top), static_cast<wxWindow*>(bottom), static_cast<wxWindow*>(options)})
    EnableAlign(p);
  top->SetSize(top->GetSize().x, StripHeight(top));
  bottom->SetSize(bottom->GetSize().x, StripHeight(bottom));
  // The options read in the dialog's direction: in right-to-left reading
  // the headings and the captions of the check boxes stand at the right,
  // each box right of its caption, and the edits start at the right. (Only
  // this panel is handed to the toolkit's mirroring; the places of the
  // strips are mirrored above.)
  if (RightToLeft()) ::SetBiDiMode(options, bdRightToLeft);
  // The options wait behind the Advanced button.
  options->Hide();
  SetConstraints(options, TSizeConstraints{ScaleDesign(200), 0, 0, 0});
  Realign(form);
  if (RightToLeft()) FlipChildren(bottom, false);
  form->Bind(wxEVT_INIT_DIALOG, [this](wxInitDialogEvent& e) {
    FormShow();
    e.Skip();
  });
}

void TFontSelectDialog::FormShow() {
  wxDialog* form = FForm;
  if (!form) return;
  form->SetTitle(StrToWx(StrCaption));
  auto* ok = Named<TButton>(form, "bt_ok");
  auto* cancel = Named<TButton>(form, "bt_cancel");
  auto* advanced = Named<TButton>(form, "bt_advanced");
  if (ok) ok->SetCaption(StrOk);
  if (cancel) cancel->SetCaption(StrCancel);
  if (advanced) {
    advanced->SetCaption(StrAdvanced + "...");
    advanced->SetSize(std::max(ScaleDesign(75), advanced->GetBestSize().x), advanced->GetSize().y);
  }
  TControlArranger A;
  A.ButtonMinWidth = ScaleDesign(75);
  A.ButtonPadding = ScaleDesign(13);
  if (ok) A.FitButtonWidth(ok);
  if (cancel) A.FitButtonWidth(cancel);
  if (auto* bottom = Named<wxWindow>(form, "pa_bottom")) Realign(bottom);
  if (auto* name = Named<TEdit>(form, "ed_fontname")) name->SetFocus();
}

bool TFontSelectDialog::Execute() {
  if (!FForm) BuildForm();
  wxDialog* form = FForm;
  form->CentreOnScreen();
  if (Hook()) Hook()(*this, form);
  // Over the window it was opened from (the settings window), not the main window.
  const int result = ShowModalOver(*form);
  // Whatever closed the form: the font-name edit holds the choice.
  if (auto* name = Named<TEdit>(form, "ed_fontname")) InitialFont = name->Text();
  FForm = nullptr;
  delete form;
  return result == wxID_OK;
}

void TFontSelectDialog::OptionsChanged(TComponent* Sender) {
  wxDialog* form = FForm;
  if (!form || !Sender) return;
  auto* list = Named<TFontListBox>(form, "lb_fonts");
  if (!list) return;
  auto state = [form](const char* AName) {
    auto* c = Named<TCheckBox>(form, AName);
    return c ? c->Checked() : true;
  };
  if (dynamic_cast<TCheckBox*>(Sender)) {
    FManager->SetShowOptions(state("cb_serif"), state("cb_sansserif"), state("cb_others"), state("cb_thin"),
                             state("cb_average"), state("cb_thick"), state("cb_fixedwidth"),
                             state("cb_variablewidth"));
  } else if (Sender->Name() == "ed_filter") {
    FManager->SetFilter(static_cast<TEdit*>(Sender)->Text());
  } else {
    // The sample text: the rows are drawn again.
    list->Refresh();
    return;
  }
  // The rows start anew even when their number stays, so that no row keeps
  // a font the filters now hide.
  const int n = FManager->StyleFontCountVisible();
  if (list->Count() == n) list->SetCount(0);
  list->SetCount(n);
}

void TFontSelectDialog::AdvancedClick() {
  wxDialog* form = FForm;
  if (!form) return;
  auto* options = Named<wxWindow>(form, "pa_options");
  auto* advanced = Named<wxWindow>(form, "bt_advanced");
  auto* client = Named<wxWindow>(form, "pa_client");
  // The options panel is sized to what it holds: at least 200 pixels wide,
  // as wide as its widest control with its spacings, and as high as its
  // stacked controls; the form grows by the panel's width, and by the
  // height the client area lacks for it. (With a fixed 200 pixels and the
  // form's height, "Average" and "Thick" lay below the panel's edge in
  // every language and a longer caption such as the Russian one for "Fixed
  // Width" was cut.)
  int width = ScaleDesign(200), height = 0;
  if (options) {
    for (wxWindow* c : options->GetChildren()) {
      FitHeight(c);
      const TLayoutInfo* L = GetLayout(c);
      const int sides = L ? 2 * L->BorderSpacing.Around + L->BorderSpacing.Left + L->BorderSpacing.Right : 0;
      width = std::max(width, c->GetBestSize().x + sides);
    }
    height = StripHeight(options);
    SetConstraints(options, TSizeConstraints{width, 0, 0, 0});
    options->SetSize(width, std::max(options->GetSize().y, height));
  }
  const int lacking = client ? std::max(height - client->GetSize().y, 0) : 0;
  form->SetSize(form->GetSize().x + width, form->GetSize().y + lacking);
  if (options) options->Show();
  if (advanced) advanced->Hide();
  if (client) Realign(client);
  if (auto* bottom = Named<wxWindow>(form, "pa_bottom")) Realign(bottom);
}
