/*
 * Provides two windows of the settings container, both shown without waiting for an answer: a memo
 * window for one long text and a window built from a list of fields. The memo window passes each
 * change on through OnTextChange while the user types, so its Discard button has to send the
 * opening text back. The field window takes its fields first and creates its controls on the first
 * Execute; later calls only show it again. Both use the same frame style, are centred over the
 * main form and take their sizes from design units.
 */
#include "SettingsContainerDialogs.h"

#include <algorithm>

#include <wx/app.h>
#include <wx/settings.h>

#include "AdvancedMemo.h"
#include "RawPanel.h"
#include "SprResGlobal.h"
#include "VxLayout.h"

// Falls back to the English text when the index is 0 or below, lies past the loaded table, or
// leads to an empty entry. With 20 entries loaded, index 31 and "Edit" give "Edit".
std::string SettingsContainerText(int32_t AIndex, const char* AEnglish) {
  if (AIndex > 0 && AIndex < SprResCount()) {
    const std::string& t = SprRes(AIndex);
    if (!t.empty()) return t;
  }
  return AEnglish;
}

namespace {

constexpr long kDialogStyle = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxSTAY_ON_TOP;

wxWindow* MainForm() { return wxTheApp ? wxTheApp->GetTopWindow() : nullptr; }

void CentreOnMainForm(wxWindow* AForm) {
  wxWindow* main = MainForm();
  // The top window can be the new form itself when the program has no other, and a form cannot be
  // centred on itself.
  if (main && main != AForm && main->IsShown())
    AForm->CentreOnParent();
  else
    AForm->Centre();
  if (main && main != AForm && main->IsShown()) {
    const wxRect r = main->GetScreenRect();
    const wxSize s = AForm->GetSize();
    // Both windows are measured in screen coordinates: a main form at x 100 and 1000 wide puts a
    // form 500 wide at 100 + (1000 - 500) / 2 = 350.
    AForm->Move(r.x + (r.width - s.x) / 2, r.y + (r.height - s.y) / 2);
  }
}

// A button at least AMinWidth wide.
void SizeButton(TButton* AButton, int AMinWidth) {
  const wxSize best = AButton->GetBestSize();
  AButton->SetSize(std::max(best.x, ScaleDesign(AMinWidth)), best.y);
}

}  // namespace

// ---------------------------------------------------------------------------
// Memo dialog.

TSettingsContainerMemoDialogSpr::TSettingsContainerMemoDialogSpr(TComponent* AOwner)
    : TWinControl<wxFrame>(AOwner, nullptr, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, kDialogStyle) {
  SetTitle(StrToWx(SettingsContainerText(31, "Edit")));
  SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
  auto* bottom = new TRawPanel(this, this);
  ::SetAlign(bottom, alBottom);
  auto* body = new TRawPanel(this, this);
  ::SetAlign(body, alClient);
  ButtonOK = new TButton(this, bottom);
  ButtonOK->SetCaption(SettingsContainerText(197, "OK"));
  ButtonDiscard = new TButton(this, bottom);
  ButtonDiscard->SetCaption(SettingsContainerText(72, "Discard Changes"));
  SizeButton(ButtonOK, 80);
  SizeButton(ButtonDiscard, 80);
  ::SetAlign(ButtonDiscard, alRight);
  ::SetBorderSpacing(ButtonDiscard, TBorderSpacing{0, 0, 0, ScaleDesign(10), ScaleDesign(10)});
  ::SetAlign(ButtonOK, alRight);
  ButtonOK->Move(0, 0);  // left of Discard Changes
  ::SetBorderSpacing(ButtonOK, TBorderSpacing{0, 0, 0, ScaleDesign(10), ScaleDesign(10)});
  const int buttonHeight = std::max(ButtonOK->GetBestSize().y, ButtonDiscard->GetBestSize().y);
  bottom->SetSize(0, 0, ScaleDesign(500), buttonHeight + ScaleDesign(10));
  Memo = new TAdvancedMemo(this, body, false);
  ::SetAlign(Memo, alClient);
  ::SetBorderSpacing(Memo, TBorderSpacing{0, ScaleDesign(10), ScaleDesign(10), ScaleDesign(10), ScaleDesign(2)});
  // OK comes first in the tab order.
  bottom->MoveBeforeInTabOrder(body);
  ButtonOK->OnClick = [this](TComponent*) { ButtonOKClick(); };
  ButtonDiscard->OnClick = [this](TComponent*) { ButtonDiscardClick(); };
  Memo->OnChange = [this](TComponent*) { TextChanged(); };
  // Client sizes, as the other windows are sized (the frame was 500 x 250,
  // which left a client of 498 x 223).
  SetMinClientSize(wxSize(ScaleDesign(400), ScaleDesign(200)));
  SetClientSize(ScaleDesign(500), ScaleDesign(250));
  Realign(this);
  // Comes last, as centring needs the final size of the frame.
  CentreOnMainForm(this);
}

void TSettingsContainerMemoDialogSpr::SetUp(int32_t AControlIndex, const std::string& ACaption,
                                            const std::string& AText, const std::string& AFontName,
                                            int32_t AFontSize) {
  if (!ACaption.empty()) SetTitle(StrToWx(ACaption));
  ControlIndex = AControlIndex;
  // Kept for ButtonDiscardClick, which hands this text back.
  OpenedText = AText;
  wxFont f = Memo->GetFont();
  // An empty name or a size of 0 or below leaves that part of the memo's font as it is.
  if (!AFontName.empty()) f.SetFaceName(StrToWx(AFontName));
  if (AFontSize > 0) f.SetPointSize(AFontSize);
  Memo->SetFont(f);
  Memo->SetText(AText);
}

void TSettingsContainerMemoDialogSpr::TextChanged() {
  if (OnTextChange) OnTextChange(this, ControlIndex, Memo->Text());
}

void TSettingsContainerMemoDialogSpr::ButtonOKClick() {
  // Sends the final text once more, then drops the handler so that nothing is reported while the
  // window closes.
  TextChanged();
  OnTextChange = nullptr;
  Close(true);
}

void TSettingsContainerMemoDialogSpr::ButtonDiscardClick() {
  // The changes have already been passed on during typing, so closing alone would keep them; the
  // opening text is sent to undo them.
  if (OnTextChange) OnTextChange(this, ControlIndex, OpenedText);
  OnTextChange = nullptr;
  Close(true);
}

TSettingsContainerMemoDialogSpr* ShowMemoDialog(int32_t AControlIndex, const std::string& ACaption,
                                                const std::string& AText, const std::string& AFontName,
                                                int32_t AFontSize, TSettingsContainerMemoDialogSprChange AOnTextChange) {
  auto* d = new TSettingsContainerMemoDialogSpr(nullptr);
  d->SetUp(AControlIndex, ACaption, AText, AFontName, AFontSize);
  // Set after SetUp, so that filling the memo is not reported as a change by the user.
  d->OnTextChange = std::move(AOnTextChange);
  d->Show();
  return d;
}

// ---------------------------------------------------------------------------
// Row dialog.

int32_t TSettingsContainerVirtualListViewDialog::AddField(int32_t AFieldType, const std::string& ACaption,
                                                         const std::string& AValue) {
  // Fields must be added before the first Execute, which reads the list only while it creates the
  // form.
  Fields.push_back(TField{AFieldType, ACaption, AValue});
  return static_cast<int32_t>(Fields.size()) - 1;
}

// Returns as soon as the window is shown, so the result says nothing about the button that gets
// pressed.
bool TSettingsContainerVirtualListViewDialog::Execute() {
  if (!Form) {
    Form = new TWinControl<wxFrame>(nullptr, nullptr, wxID_ANY, StrToWx(Caption), wxDefaultPosition,
                                    wxDefaultSize, kDialogStyle);
    Form->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
    FieldPanel = new TRawPanel(Form, Form);
    ::SetAlign(FieldPanel, alTop);
    ::SetBorderSpacing(FieldPanel, TBorderSpacing{ScaleDesign(10), 0, 0, 0, 0});
    ButtonPanel = new TRawPanel(Form, Form);
    ::SetAlign(ButtonPanel, alTop);
    ::SetBorderSpacing(ButtonPanel, TBorderSpacing{ScaleDesign(10), 0, 0, 0, 0});
    int fieldsHeight = 0;
    int order = 0;
    auto place = [&](wxWindow* w) {
      ::SetAlign(w, alTop);
      ::SetBorderSpacing(w, TBorderSpacing{0, 0, 0, 0, ScaleDesign(5)});
      // Controls aligned to the top are ordered by their position; 1000, 2000 and so on keep the
      // order of the calls. The size must be set before this, as the height is added to the total
      // here.
      w->Move(0, ++order * 1000);
      fieldsHeight += w->GetSize().y + ScaleDesign(5);
    };
    auto boldLabel = [&](const std::string& ACaption) {
      auto* l = new TLabel(Form, FieldPanel);
      l->SetCaption(ACaption);
      wxFont f = l->GetFont();
      f.MakeBold();
      l->SetFont(f);
      l->SetSize(l->GetBestSize());
      place(l);
    };
    // Stays set after the first check box, so the heading appears once even when other fields
    // stand between check boxes.
    bool optionsLabel = false;
    for (const TField& field : Fields) {
      if (field.FieldType == 0) {
        boldLabel(field.FieldCaption);
        auto* m = new TAdvancedMemo(Form, FieldPanel, false);
        m->SetText(field.FieldValue);
        m->SetSize(-1, ScaleDesign(120));
        place(m);
      } else if (field.FieldType == 1) {
        boldLabel(field.FieldCaption);
        auto* e = new TEdit(Form, FieldPanel);
        e->SetText(field.FieldValue);
        e->SetSize(-1, e->GetBestSize().y);
        place(e);
      } else if (field.FieldType == 2) {
        // The literal "Options" in every language (the heading was the
        // language's word for it).
        if (!optionsLabel) boldLabel("Options");
        optionsLabel = true;
        auto* b = new TCheckBox(Form, FieldPanel);
        b->SetCaption(field.FieldCaption);
        b->SetValue(field.FieldValue == "1");
        b->SetSize(-1, b->GetBestSize().y);
        place(b);
      }
    }
    FieldPanel->SetSize(-1, fieldsHeight);
    ButtonOK = new TButton(Form, ButtonPanel);
    ButtonOK->SetCaption("OK");
    ButtonOK->SetDefault();
    ButtonCancel = new TButton(Form, ButtonPanel);
    ButtonCancel->SetCaption(CaptionCancel);
    // Cancel, then OK at the right end, each 6 pixels left of what follows,
    // at their own height. (Aligned to the right, the buttons took the
    // panel's height, about 80 pixels, and Cancel went to the left edge.)
    for (TButton* b : {ButtonOK, ButtonCancel}) SizeButton(b, 80);
    TButton* ok = ButtonOK;
    TButton* cancel = ButtonCancel;
    TRawPanel* buttonPanel = ButtonPanel;
    // Captures the controls by value and not the dialog object: in ListButtonClick that object is
    // a local which ends while the window is still open.
    auto placeButtons = [ok, cancel, buttonPanel] {
      const int right = buttonPanel->GetClientSize().x - ScaleDesign(6);
      // At normal scale a panel 400 wide with buttons 80 wide gives a right edge of 394, OK at 314
      // and Cancel at 314 - 6 - 80 = 228.
      ok->Move(right - ok->GetSize().x, 0);
      cancel->Move(ok->GetPosition().x - ScaleDesign(6) - cancel->GetSize().x, 0);
    };
    ButtonPanel->Bind(wxEVT_SIZE, [placeButtons](wxSizeEvent& e) {
      e.Skip();
      placeButtons();
    });
    ButtonPanel->SetSize(-1, std::max(ButtonOK->GetSize().y, ButtonCancel->GetSize().y));
    wxFrame* form = Form;
    ButtonOK->OnClick = [form](TComponent*) { form->Close(true); };
    ButtonCancel->OnClick = [form](TComponent*) { form->Close(true); };
    // Keys: Tab reaches Cancel before OK, as they read; Escape is Cancel
    // (the form is no dialog of the toolkit, which gave Escape nothing).
    ButtonCancel->MoveBeforeInTabOrder(ButtonOK);
    Form->Bind(wxEVT_CHAR_HOOK, [form](wxKeyEvent& e) {
      // Only Escape without modifier keys closes the form; other keys are skipped on, or the edits
      // would not receive them.
      if (e.GetKeyCode() == WXK_ESCAPE && e.GetModifiers() == wxMOD_NONE) {
        form->Close(true);
        return;
      }
      e.Skip();
    });
    const int w = ScaleDesign(400);
    Form->SetMinClientSize(wxSize(w, ScaleDesign(100)));
    // Fields of 100 and a button of 30 give a height of 170 at normal scale; many fields stop at
    // 500.
    Form->SetClientSize(w, std::min(fieldsHeight + ButtonOK->GetSize().y + ScaleDesign(40), ScaleDesign(500)));
    Realign(Form);
    // Repeated after the alignment, when the panel has its final width.
    placeButtons();
    CentreOnMainForm(Form);
  }
  Form->Show();
  return true;
}
