#include "QNKFileFilterOptionsDialog.h"

#include "CheckBoxML.h"
#include "OptionsPanel.h"
#include "QNKBasic.h"
#include "QNKFileExtensions.h"
#include "QNKFileFilterObjects.h"
#include "QNKFileListDialogForm.h"
#include "QNKScrolledStack.h"
#include "RawPanel.h"
#include "VxApplication.h"
#include "VxLayout.h"
#include "VxStdCtrls.h"

#include <algorithm>
#include <cmath>

#include <wx/display.h>
#include <wx/scrolwin.h>

namespace {

// Stacks controls from the top of a page in the order they are added.
class TPageStacker {
 public:
  TPageStacker(TComponent* AOwner, wxWindow* APage) : FOwner(AOwner), FPage(APage) {}

  // A bold heading that wraps onto more lines where the page is too narrow.
  TLabel* Heading(const std::string& ACaption) {
    auto* l = new TLabel(FOwner, FPage);
    l->SetCaption(ACaption);
    wxFont f = l->GetFont();
    f.SetWeight(wxFONTWEIGHT_BOLD);
    l->SetFont(f);
    l->SetWordWrap(true);
    Place(l, FFirst ? 10 : 15, 5, 10);
    return l;
  }
  // A plain label; it wraps as the headings do, so that a long sentence
  // ("Actualiser la liste de fichiers après une modification du filtre")
  // is not cut at the page's edge.
  TLabel* Label(const std::string& ACaption) {
    auto* l = new TLabel(FOwner, FPage);
    l->SetCaption(ACaption);
    l->SetWordWrap(true);
    Place(l, 0, 5, 10);
    return l;
  }
  TCheckBoxML* CheckBox(const std::string& ACaption, bool AChecked, const std::string& AHint) {
    auto* b = new TCheckBoxML(FOwner, FPage);
    b->SetLabel(StrToWx(ACaption));
    b->SetValue(AChecked);
    if (!AHint.empty()) b->SetToolTip(StrToWx(AHint));
    Place(b, 0, 4, 10);
    return b;
  }
  // A radio button whose caption wraps to the width it is given.
  TRadioButtonML* Radio(wxWindow* AParent, const std::string& ACaption, bool AChecked, bool AGroupStart) {
    auto* r = new TRadioButtonML(FOwner, AParent);
    if (AGroupStart) r->SetWindowStyleFlag(r->GetWindowStyleFlag() | wxRB_GROUP);
    r->SetCaption(ACaption);
    r->SetValue(AChecked);
    if (AParent == FPage)
      Place(r, 0, 4, 10);
    else {
      r->SetSize(r->GetBestSize());
      SetAlign(r, alTop);
      SetDesignBorderSpacing(r, 0, 0, 0, 4);
    }
    return r;
  }
  TEdit* Edit(const std::string& AText, const std::string& AHint) {
    auto* e = new TEdit(FOwner, FPage);
    e->ChangeValue(StrToWx(AText));
    if (!AHint.empty()) e->SetToolTip(StrToWx(AHint));
    Place(e, 0, 4, 10);
    return e;
  }
  TOptionsPanel* Options(int AColumns, const std::string& AChecked, const std::string& AValues,
                         const std::string& ACaptions, const std::string& AAll, const std::string& ANone) {
    auto* p = new TOptionsPanel(FOwner, FPage);
    p->SetSize(FPage->GetClientSize().x, p->GetSize().y);
    p->SetColumns(AColumns);
    p->UseValueStrAll = true;
    p->SetShowPopUpMenuSelectAll(true);
    p->SetPopupMenuCaptions(AAll, ANone);
    p->SetOptions(AChecked, AValues, ACaptions);
    p->PlaceBoxesInItemOrder();
    SetAlign(p, alTop);
    SetDesignBorderSpacing(p, 10, 0, 0, 4);
    FFirst = false;
    return p;
  }
  // A plain panel for a group of its own.
  TRawPanel* Group() {
    auto* p = new TRawPanel(FOwner, FPage);
    SetAlign(p, alTop);
    SetDesignBorderSpacing(p, 10, 0, 10, 4);
    FFirst = false;
    return p;
  }

 private:
  void Place(wxWindow* AControl, int ATop, int ABottom, int ASide) {
    AControl->SetSize(AControl->GetBestSize());
    SetAlign(AControl, alTop);
    SetDesignBorderSpacing(AControl, ASide, ATop, ASide, ABottom);
    FFirst = false;
  }
  TComponent* FOwner;
  wxWindow* FPage;
  bool FFirst = true;
};

// The group panel as high as its buttons stacked, also when a new width
// wraps their captions onto more or fewer lines.
void FollowStackedHeight(wxWindow* AGroup) {
  auto fit = [AGroup] {
    const int h = StackedHeight(AGroup);
    const wxRect r = AGroup->GetRect();
    if (r.height != h) ::SetBounds(AGroup, r.x, r.y, r.width, h);
  };
  for (wxWindow* c : AGroup->GetChildren())
    c->Bind(wxEVT_SIZE, [fit](wxSizeEvent& e) {
      e.Skip();
      fit();
    });
  fit();
}

}  // namespace

TFileFilterOptionsDialog::TFileFilterOptionsDialog() = default;

TFileFilterOptionsDialog::~TFileFilterOptionsDialog() {
  FreeModalForm(Form, mrCancel);
}

int TFileFilterOptionsDialog::Execute() {
  if (Form && Form->IsShown()) return mrCancel;
  if (!Form) BuildForm();
  LayoutPages();
  const int result = ShowFileListTabbedForm(Form, OkButton, [this] { RunShowHook(this); });
  ReadBack();
  return result;
}

void TFileFilterOptionsDialog::BuildForm() {
  // A form built anew (the last one went with the top window) has areas of
  // its own.
  PageAreas.clear();
  // The 96-ppi design scaled to the screen and kept inside it.
  TRawPanel* buttons = BuildFileListTabbedForm(
      Form, PageControl, BidiMode, StrCaption, ScaleDesign(400), ScaleDesign(ShowFilterFileType ? 635 : 570),
      ScaleDesign(250), ScaleDesign(ShowFilterFileType ? 565 : 390), true);

  // First page: name, extension or format, file type, options.
  TTabSheet* page1 = AddFileListDialogPage(Form, PageControl, StrCaption);
  {
    TPageStacker s(Form, NewScrolledStack(Form, page1, &PageAreas));
    s.Heading(StrName);
    NameEdit = s.Edit(FilterNameStr, StrNameFilterDesc);
    NameEdit->SetName("NameEdit");
    MatchCaseCheckBox = s.CheckBox(StrMatchCase, FilterNameMatchCase, "");
    RegExCheckBox = s.CheckBox(StrInterpretAsRegex, FilterNameIsRegEx, "");
    MatchAllCheckBox = s.CheckBox(StrMatchAll, FilterNameMatchAll, StrMatchAllDesc);
    if (!FilterExtensionGeneral.empty()) {
      s.Heading(StrFormat);
      // The boxes show the formats the extension filter text allows, in
      // whichever form it comes (the checked formats, "all", or the
      // filter's own text with "/" between the formats).
      FormatPanel = s.Options(4, CheckedFormatsOfFilter(FilterExtensionCurrent, FilterExtensionGeneral),
                              FilterExtensionGeneral, FilterExtensionGeneral,
                              StrActivateAll, StrDeactivateAll);
      FormatPanel->SetName("FormatPanel");
    } else {
      s.Heading(StrExtension);
      ExtensionEdit = s.Edit(FilterExtensionCurrent, StrExtensionFilterDesc);
      ExtensionEdit->SetName("ExtensionEdit");
    }
    if (ShowFilterFileType) {
      s.Heading(StrFileType);
      TStrArray keys, captions;
      FileFilterFileTypeOptions(*this, keys, captions);
      FileTypePanel = s.Options(3, FilterFileType, Implode(keys, ";"), Implode(captions, ";"),
                                StrActivateAll, StrDeactivateAll);
      FileTypePanel->SetName("FileTypePanel");
    }
    s.Heading(StrOptionen);
    SubDirsCheckBox = s.CheckBox(StrSearchSubDirs, SearchSubDirs, "");
    HiddenCheckBox = s.CheckBox(StrIncludeHiddenFilesAndFolders, AddHiddenFiles, "");
    OnlyTextCheckBox = s.CheckBox(StrOnlyTextFiles, AddOnlyTextFiles, "");
    OnlyTextCheckBox->Show(ShowOptionOnlyTextFiles);
    OnlyBinaryCheckBox = s.CheckBox(StrOnlyBinaryFiles, AddOnlyBinaryFiles, "");
    OnlyBinaryCheckBox->Show(ShowOptionOnlyBinaryFiles);
  }

  // Second page: where the filter applies, and updating the list.
  TTabSheet* page2 = AddFileListDialogPage(Form, PageControl, StrSettings);
  {
    wxWindow* content2 = NewScrolledStack(Form, page2, &PageAreas);
    TPageStacker s(Form, content2);
    s.Heading(StrApplicationApply);
    FolderSearchOnlyRadio = s.Radio(content2, StrApplyFilterOnlyForFolderSearch, !ApplyFilterForSingleFiles, true);
    SingleFilesRadio = s.Radio(content2, StrApplyFilterAlsoForSingleFiles, ApplyFilterForSingleFiles, false);
    s.Heading(StrUpdateN);
    s.Label(StrUpdateFileListAfterFilterChange);
    // A group of its own, apart from the two buttons above.
    TRawPanel* group = s.Group();
    AlwaysRadio = s.Radio(group, StrAlways, UpdateFileListAfterFilterChange == anaOptAlways, true);
    NeverRadio = s.Radio(group, StrNever, UpdateFileListAfterFilterChange == anaOptNever, false);
    AskRadio = s.Radio(group, StrAsk, UpdateFileListAfterFilterChange == anaOptAsk, false);
    FollowStackedHeight(group);
  }
  FolderSearchOnlyRadio->SetName("FolderSearchOnlyRadio");
  SingleFilesRadio->SetName("SingleFilesRadio");
  AlwaysRadio->SetName("AlwaysRadio");
  NeverRadio->SetName("NeverRadio");
  AskRadio->SetName("AskRadio");

  // The controls take their final heights only once the form is shown: the
  // pages' scrolled areas are fitted again then. The form keeps its designed
  // size (400 x 570, 635 with the file types); a page whose controls need
  // more room scrolls. (The form used to grow with the page, 789 high with
  // 60 formats, past the designed size.)
  Form->Bind(wxEVT_SHOW, [this](wxShowEvent& e) {
    e.Skip();
    if (e.IsShown()) Form->CallAfter([this] {
        if (Form && Form->IsShown()) LayoutPages();
      });
  });

  AddFileListDialogButtons(Form, buttons, StrOk, StrCancel, OkButton, CancelButton);
  Form->SetAffirmativeId(wxID_NONE);
  Form->SetEscapeId(wxID_NONE);
}

void TFileFilterOptionsDialog::LayoutPages() {
  Realign(Form);
  for (size_t i = 0; i < PageControl->GetPageCount(); ++i) {
    wxWindow* page = PageControl->GetPage(i);
    page->SetSize(PageControl->GetPage(0)->GetSize());
    Realign(page);
  }
  for (const auto& [area, panel] : PageAreas) FitScrolledStack(area, panel);
}

void TFileFilterOptionsDialog::ReadBack() {
  if (!Form) return;
  if (!FilterExtensionGeneral.empty() && FormatPanel)
    FilterExtensionCurrent = FormatPanel->GetCheckedValues(",");
  else if (ExtensionEdit) {
    // Leading and trailing control characters and blanks go; inner ones stay.
    std::string t = ExtensionEdit->Text();
    size_t b = 0, e = t.size();
    while (b < e && static_cast<unsigned char>(t[b]) < 33) ++b;
    while (e > b && static_cast<unsigned char>(t[e - 1]) < 33) --e;
    FilterExtensionCurrent = t.substr(b, e - b);
  }
  if (ShowFilterFileType && FileTypePanel) FilterFileType = FileTypePanel->GetCheckedValues(",");
  SearchSubDirs = SubDirsCheckBox->Checked();
  AddHiddenFiles = HiddenCheckBox->Checked();
  AddOnlyTextFiles = OnlyTextCheckBox->Checked();
  AddOnlyBinaryFiles = OnlyBinaryCheckBox->Checked();
  ApplyFilterForSingleFiles = SingleFilesRadio->Checked();
  FilterNameStr = NameEdit->Text();
  FilterNameMatchCase = MatchCaseCheckBox->Checked();
  FilterNameMatchAll = MatchAllCheckBox->Checked();
  FilterNameIsRegEx = RegExCheckBox->Checked();
  if (AlwaysRadio->Checked())
    UpdateFileListAfterFilterChange = anaOptAlways;
  else if (NeverRadio->Checked())
    UpdateFileListAfterFilterChange = anaOptNever;
  else if (AskRadio->Checked())
    UpdateFileListAfterFilterChange = anaOptAsk;
}
