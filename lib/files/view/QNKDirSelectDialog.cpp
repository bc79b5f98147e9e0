#include "QNKDirSelectDialog.h"
#include "VxModalForms.h"

#include <algorithm>
#include <cmath>

#include <wx/display.h>

#include "CheckBoxML.h"
#include "ControlArranger.h"
#include "DirTreeView.h"
#include "QNKFolderListing.h"
#include "QNKScrolledStack.h"
#include "QNKBasic.h"
#include "QNKFileExtensions.h"
#include "QNKFileFilterObjects.h"
#include "RawPanel.h"
#include "VxApplication.h"
#include "VxLayout.h"
#include "VxStdCtrls.h"

// ---- helpers --------------------------------------------------------------------------

void SplitSelectedDirs(const std::string& AText, bool AMultiSelect, char ASeparator, std::string& ASelectedDir,
                       TStrArray& ASelectedDirs) {
  if (AMultiSelect && AText.find(ASeparator) != std::string::npos) {
    TStrArray pieces;
    ExplodeByChar(pieces, ASeparator, AText);
    ASelectedDirs.clear();
    for (const std::string& p : pieces)
      if (!Trim(p).empty()) ASelectedDirs.push_back(p);
    ASelectedDir = ASelectedDirs.empty() ? "" : ASelectedDirs[0];
    return;
  }
  ASelectedDir = AText;
  ASelectedDirs = {AText};
}

// ---- the dialog ---------------------------------------------------------------------------

TDirSelectDialog::TDirSelectDialog(bool AFileSearchDialog)
    : FileSearchDialog(AFileSearchDialog),
      FilterOptions(AFileSearchDialog ? dsfoCollapsible : dsfoNone),
      StrCaption(AFileSearchDialog ? "Add Files from Folder" : "Select Directory") {}

TDirSelectDialog::~TDirSelectDialog() {
  FreeModalForm(Form, mrCancel);
}

bool TDirSelectDialog::Execute() {
  if (Form) return Form->IsShown() ? false : Form->ShowModal() == mrOk;
  BuildForm();
  FormShow();
  RunShowHook(this);
  // Over the window it was opened from (the settings window, a dialog), not the
  // main window.
  const int result = ShowModalOver(*Form);
  // The form goes with its closing; the properties stay.
  TDirSelectForm* f = Form;
  Form = nullptr;
  ButtonPanel = TopPanel = MainPanel = TreePanel = FilterPanel = nullptr;
  FilterArea = nullptr;
  FilterContent = nullptr;
  PathEdit = NameEdit = ExtensionEdit = nullptr;
  SubFoldersCheckBox = MatchCaseCheckBox = RegExCheckBox = MatchAllCheckBox = nullptr;
  SubFoldersCheckBox2 = HiddenCheckBox = OnlyTextCheckBox = OnlyBinaryCheckBox = nullptr;
  TreeView = nullptr;
  OkButton = CancelButton = FilterButton = nullptr;
  FormatPanel = FileTypePanel = nullptr;
  delete f;
  return result == mrOk;
}

TLabel* TDirSelectDialog::AddHeading(const std::string& ACaption, bool AFirst) {
  auto* l = new TLabel(Form, FilterContent);
  wxFont f = l->GetFont();
  f.SetWeight(wxFONTWEIGHT_BOLD);
  l->SetFont(f);
  l->SetWordWrap(true);
  l->SetCaption(ACaption);
  l->SetSize(l->GetBestSize());
  SetAlign(l, alTop);
  SetDesignBorderSpacing(l, 10, AFirst ? 0 : 15, 10, 5);
  return l;
}

TCheckBoxML* TDirSelectDialog::AddFilterCheckBox(const std::string& ACaption, bool AChecked,
                                                 const std::string& AHint) {
  auto* b = new TCheckBoxML(Form, FilterContent);
  b->SetLabel(StrToWx(ACaption));
  b->SetValue(AChecked);
  if (!AHint.empty()) b->SetToolTip(StrToWx(AHint));
  b->SetSize(b->GetBestSize());
  SetAlign(b, alTop);
  SetDesignBorderSpacing(b, 10, 0, 10, 4);
  b->OnChange = [this](TComponent* s) { ControlChange(s); };
  return b;
}

void TDirSelectDialog::BuildForm() {
  Form = new TDirSelectForm();
  const bool rtl = BiDiMode != bdLeftToRight;
  Form->SetLayoutDirection(rtl ? wxLayout_RightToLeft : wxLayout_LeftToRight);
  Form->SetTitle(StrToWx(StrCaption));

  // Size from the 96-ppi design, kept inside the screen. The screen's work
  // area is measured, not its whole size: a dialog sized to the whole screen
  // would put its buttons under a desktop panel, out of reach.
  int h = ScaleDesign(ShowFilterFileType ? 635 : 570), w = ScaleDesign(400);
  Form->SetMinClientSize(wxSize(ScaleDesign(400), ScaleDesign(ShowFilterFileType ? 540 : 390)));
  const wxRect screen = wxDisplay(Form).GetClientArea();
  const int m = static_cast<int>(std::lround(ScreenPPI() * 1.4));
  h = std::min(h, std::max(1, screen.height - m));
  w = std::min(w, std::max(1, screen.width - m));
  Form->SetClientSize(w, h);

  // The panels start large enough for their children, so that no control is
  // squeezed below its own size before the first layout.
  ButtonPanel = new TRawPanel(Form, Form);
  ButtonPanel->SetSize(w, ScaleDesign(60));
  SetAlign(ButtonPanel, alBottom);
  TopPanel = new TRawPanel(Form, Form);
  TopPanel->SetSize(w, ScaleDesign(100));
  SetAlign(TopPanel, alTop);
  MainPanel = new TRawPanel(Form, Form);
  SetAlign(MainPanel, alClient);
  SetDesignBorderSpacing(MainPanel, 0, 10, 0, 0);
  FilterPanel = new TRawPanel(Form, MainPanel);
  FilterPanel->SetSize(ScaleDesign(ShowFilterFileType ? 300 : 200), std::max(h, ScaleDesign(700)));
  // Right of the tree; a right-to-left form is mirrored by the toolkit as a
  // whole, which puts the panel on the left there.
  SetAlign(FilterPanel, alRight);
  TSizeConstraints fc;
  fc.MinWidth = ScaleDesign(100);
  SetConstraints(FilterPanel, fc);
  // The filter controls are stacked on a panel in a scrolled area: on a
  // screen too low for them (many formats, a small screen) the panel
  // scrolls. Stacked on the filter panel itself, the last options lay below
  // the form's edge, out of reach.
  FilterContent = NewScrolledStack(Form, FilterPanel);
  FilterArea = ScrolledStackArea(FilterContent);
  TreePanel = new TRawPanel(Form, MainPanel);
  SetAlign(TreePanel, alClient);
  // Tab follows the reading order, not the order the panels are made in:
  // the path, the tree, the filter, then the buttons.
  TopPanel->MoveBeforeInTabOrder(ButtonPanel);
  MainPanel->MoveBeforeInTabOrder(ButtonPanel);
  TreePanel->MoveBeforeInTabOrder(FilterPanel);

  PathEdit = new TEdit(Form, TopPanel);
  PathEdit->SetName("PathEdit");
  PathEdit->ChangeValue(StrToWx(SelectedDir));
  PathEdit->SetSize(PathEdit->GetBestSize());
  SetAlign(PathEdit, alTop);
  SetDesignBorderSpacing(PathEdit, 10, 10, 10, 6);
  SubFoldersCheckBox = new TCheckBoxML(Form, TopPanel);
  SubFoldersCheckBox->SetName("SubFoldersCheckBox");
  SubFoldersCheckBox->SetValue(SearchSubDirs);
  SubFoldersCheckBox->SetLabel(StrToWx(StrSearchSubDirs));
  SubFoldersCheckBox->SetSize(SubFoldersCheckBox->GetBestSize());
  SetAlign(SubFoldersCheckBox, alTop);
  SetDesignBorderSpacing(SubFoldersCheckBox, 10, 0, 10, 0);
  SubFoldersCheckBox->OnChange = [this](TComponent* s) { ControlChange(s); };

  TreeView = new TDirTreeView(Form, TreePanel);
  TreeView->SetName("TreeView");
  TreeView->SetMultiSelect(MultiSelect);
  SetAlign(TreeView, alClient);
  SetDesignBorderSpacing(TreeView, 10, 0, 10, 0);

  BuildFilterPanel();

  CancelButton = new TButton(Form, ButtonPanel);
  CancelButton->SetName("bt_cancel");
  CancelButton->SetCaption(StrCancel);
  OkButton = new TButton(Form, ButtonPanel);
  OkButton->SetName("bt_ok");
  OkButton->SetCaption(StrOk);
  FilterButton = new TButton(Form, ButtonPanel);
  FilterButton->SetName("bt_filter");
  ArrangeDialogButtons({CancelButton, OkButton}, FilterButton);
  // The filter button follows its caption ("Filter (2)"), at least 75 wide.
  FilterButton->SetAutoSize(true);
  // Cancel stands 6 pixels from the edge, OK 10 beside it. (The spacings of
  // two neighbours add up here: Cancel keeps none on OK's side.)
  SetDesignBorderSpacing(CancelButton, 6, 10, 0, 10);
  SetDesignBorderSpacing(OkButton, 10, 10, 6, 10);
  CancelButton->OnClick = [this](TComponent*) { Form->EndModal(mrCancel); };
  OkButton->OnClick = [this](TComponent*) { Form->EndModal(mrOk); };
  FilterButton->OnClick = [this](TComponent*) { FilterButtonClick(); };
  FilterButton->Show(FileSearchDialog);

  // What is offered at start.
  if (!FileSearchDialog) {
    SubFoldersCheckBox->Hide();
    FilterPanel->Hide();
  } else if (FilterOptions == dsfoVisible) {
    // The filter panel is open from the start, beside the tree; the form is
    // as wide as the other variants become when the filter button opens the
    // panel. (In the 400-pixel form the panel took 376 pixels with the file
    // types and left the tree 4.) The filter button stays (a click widens
    // the form as in the other variants).
    SubFoldersCheckBox->Hide();
    FilterPanel->Show();
    WidenForFilterPanel();
  } else {
    SubFoldersCheckBox->Show();
    FilterPanel->Hide();
  }
  // The button row reads from the right for right-to-left languages; the
  // toolkit mirrors the places of every child of a right-to-left form, so
  // the row is not flipped a second time here.
}

// An options panel of the filter panel: three columns, "all" for every box,
// the select-all popup menu; values and captions go in as two lists joined
// by ";".
TOptionsPanel* TDirSelectDialog::AddOptionsPanel(const std::string& AName, const std::string& AChecked,
                                                 const TStrArray& AValues, const TStrArray& ACaptions,
                                                 int AFixedControlWidth) {
  auto* p = new TOptionsPanel(Form, FilterContent);
  p->SetName(AName);
  p->SetSize(FilterContent->GetClientSize().x, p->GetSize().y);
  p->SetColumns(3);
  p->UseValueStrAll = true;
  p->FixedControlWidth = AFixedControlWidth;
  p->SetShowPopUpMenuSelectAll(true);
  p->SetPopupMenuCaptions(StrActivateAll, StrDeactivateAll);
  p->SetOptions(AChecked, Implode(AValues, ";"), Implode(ACaptions, ";"));
  p->PlaceBoxesInItemOrder();
  SetAlign(p, alTop);
  SetDesignBorderSpacing(p, 10, 0, 10, 4);
  p->OnChange = [this](TComponent* s) { ControlChange(s); };
  // The filter panel grows to the width the three columns need (equal
  // widths: three times the widest box and two gaps of 10; shared width:
  // three times the widest box and the 1 pixel per column the rule takes).
  int widest = 1;
  for (const TOptionsPanelItem& it : p->Items())
    if (it.CheckBox) widest = std::max(widest, it.CheckBox->GetBestSize().x);
  const int columns = p->Columns();
  const int need = (AFixedControlWidth == 1 ? columns * widest + (columns - 1) * ScaleDesign(10)
                                            : columns * (widest + columns)) +
                   ScaleDesign(20);
  if (need > FilterPanel->GetSize().x) {
    FilterPanel->SetSize(need, FilterPanel->GetSize().y);
    FilterContent->SetSize(need, FilterContent->GetSize().y);
  }
  return p;
}

void TDirSelectDialog::BuildFilterPanel() {
  DisableAlign(FilterContent);
  AddHeading(StrName, true);
  NameEdit = new TEdit(Form, FilterContent);
  NameEdit->SetName("NameEdit");
  NameEdit->ChangeValue(StrToWx(FilterNameStr));
  if (!StrNameFilterDesc.empty()) NameEdit->SetToolTip(StrToWx(StrNameFilterDesc));
  NameEdit->SetSize(NameEdit->GetBestSize());
  SetAlign(NameEdit, alTop);
  SetDesignBorderSpacing(NameEdit, 10, 0, 10, 4);
  NameEdit->OnChange = [this](TComponent* s) { ControlChange(s); };
  MatchCaseCheckBox = AddFilterCheckBox(StrMatchCase, FilterNameMatchCase, "");
  RegExCheckBox = AddFilterCheckBox(StrInterpretAsRegex, FilterNameIsRegEx, "");
  MatchAllCheckBox = AddFilterCheckBox(StrMatchAll, FilterNameMatchAll, StrMatchAllDesc);

  if (FilterExtensionGeneral.empty()) {
    AddHeading(StrExtension, false);
    ExtensionEdit = new TEdit(Form, FilterContent);
    ExtensionEdit->SetName("ExtensionEdit");
    ExtensionEdit->ChangeValue(StrToWx(FilterExtensionCurrent));
    if (!StrExtensionFilterDesc.empty()) ExtensionEdit->SetToolTip(StrToWx(StrExtensionFilterDesc));
    ExtensionEdit->SetSize(ExtensionEdit->GetBestSize());
    SetAlign(ExtensionEdit, alTop);
    SetDesignBorderSpacing(ExtensionEdit, 10, 0, 10, 4);
    ExtensionEdit->OnChange = [this](TComponent* s) { ControlChange(s); };
  } else {
    AddHeading(StrFormat, false);
    TStrArray formats;
    ExplodeBySetTrimmed(formats, FilterExtensionGeneral, true, true, true, TCharSet(",;"));
    // The boxes show the formats the extension filter text allows, in
    // whichever form it comes (the checked formats, "all", or the filter's
    // own text with "/" between the formats).
    FormatPanel = AddOptionsPanel("FormatPanel", CheckedFormatsOfFilter(FilterExtensionCurrent, FilterExtensionGeneral),
                                  formats, formats, 0);
  }

  if (ShowFilterFileType) {
    AddHeading(StrFileType, false);
    // The same options, in the same order, as the file list's filter dialog.
    TStrArray keys, captions;
    FileFilterFileTypeOptions(*this, keys, captions);
    FileTypePanel = AddOptionsPanel("FileTypePanel", FilterFileType, keys, captions, 1);
  }

  AddHeading(StrOptionen, false);
  SubFoldersCheckBox2 = AddFilterCheckBox(StrSearchSubDirs, SearchSubDirs, "");
  HiddenCheckBox = AddFilterCheckBox(StrIncludeHiddenFilesAndFolders, AddHiddenFiles, "");
  OnlyTextCheckBox = AddFilterCheckBox(StrOnlyTextFiles, AddOnlyTextFiles, "");
  OnlyTextCheckBox->Show(ShowOptionOnlyTextFiles);
  OnlyBinaryCheckBox = AddFilterCheckBox(StrOnlyBinaryFiles, AddOnlyBinaryFiles, "");
  OnlyBinaryCheckBox->Show(ShowOptionOnlyBinaryFiles);
  EnableAlign(FilterContent);
}

void TDirSelectDialog::LayoutPanels() {
  // Heights of the stacked panels from their visible children.
  const int bh = OkButton->GetSize().y + ScaleDesign(20);
  ButtonPanel->SetSize(Form->GetClientSize().x, bh);
  TopPanel->SetSize(Form->GetClientSize().x, std::max(1, StackedHeight(TopPanel)));
  Realign(Form);
  Realign(MainPanel);
  Realign(TopPanel);
  Realign(ButtonPanel);
  Realign(FilterPanel);
  FitScrolledStack(FilterArea, FilterContent);
  // An open filter panel taller than the room below the path edit makes the
  // form taller, as far as the screen allows; what still does not fit
  // scrolls in the filter panel.
  if (FilterPanel->IsShown()) {
    const int missing = StackedHeight(FilterContent) - MainPanel->GetSize().y;
    if (missing > 0) {
      const wxRect screen = wxDisplay(Form).GetClientArea();
      const int m = static_cast<int>(std::lround(ScreenPPI() * 1.4));
      const wxSize s = Form->GetClientSize();
      const int h = std::min(s.y + missing, std::max(s.y, screen.height - m));
      if (h != s.y) {
        Form->SetClientSize(s.x, h);
        Realign(Form);
        Realign(MainPanel);
        Realign(FilterPanel);
      }
    }
    FitScrolledStack(FilterArea, FilterContent);
  }
  const wxTreeItemId selected = TreeView->MultiSelect() ? wxTreeItemId() : TreeView->GetSelection();
  if (selected.IsOk()) TreeView->EnsureVisible(selected);
}

void TDirSelectDialog::FormShow() {
  FQuietPathEdit = true;
  FQuietTree = true;
  TreeView->Rebuild();
  TreeView->SetPath(SelectedDir);
  PathEdit->ChangeValue(StrToWx(SelectedDir));
  FSelectedDirs = {SelectedDir};
  FQuietPathEdit = false;
  FQuietTree = false;
  PathEdit->OnChange = [this](TComponent* s) { ControlChange(s); };
  PathEdit->Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& e) {
    if (e.GetKeyCode() == WXK_RETURN || e.GetKeyCode() == WXK_NUMPAD_ENTER) {
      FInPathEditChange = true;
      SelectPathInTree(PathEdit->Text());
      FInPathEditChange = false;
      return;  // consumed
    }
    e.Skip();
  });
  TreeView->OnSelectionChanged = [this](TComponent*) { TreeSelectionChanged(); };
  // The tree scrolled to the chosen folder before the form is on the screen
  // has no scroll range yet and stays at its top: the folder is scrolled
  // into view again once the tree has its place, until it shows or the user
  // works the tree.
  FChosenFolderToShow = true;
  TreeView->Bind(wxEVT_IDLE, [this](wxIdleEvent& e) {
    e.Skip();
    ShowChosenFolder();
  });
  auto worked = [this](wxEvent& e) {
    FChosenFolderToShow = false;
    e.Skip();
  };
  TreeView->Bind(wxEVT_LEFT_DOWN, [worked](wxMouseEvent& e) { worked(e); });
  TreeView->Bind(wxEVT_RIGHT_DOWN, [worked](wxMouseEvent& e) { worked(e); });
  TreeView->Bind(wxEVT_MOUSEWHEEL, [worked](wxMouseEvent& e) { worked(e); });
  TreeView->Bind(wxEVT_KEY_DOWN, [worked](wxKeyEvent& e) { worked(e); });

  Form->SetTitle(StrToWx(StrCaption));
  SubFoldersCheckBox->SetLabel(StrToWx(StrSearchSubDirs));
  SubFoldersCheckBox2->SetLabel(StrToWx(StrSearchSubDirs));
  HiddenCheckBox->SetLabel(StrToWx(StrIncludeHiddenFilesAndFolders));
  OkButton->SetCaption(StrOk);
  CancelButton->SetCaption(StrCancel);
  FilterButton->SetCaption(NumberOfFilters == 0 ? StrFilter + "..."
                                                : StrFilter + " (" + std::to_string(NumberOfFilters) + ")");
  {
    TControlArranger arranger;
    arranger.FitButtonWidth(OkButton);
    arranger.FitButtonWidth(CancelButton);
  }
  LayoutPanels();
  Form->CentreOnScreen();
  PathEdit->SetFocus();
}

void TDirSelectDialog::ShowChosenFolder() {
  if (!FChosenFolderToShow || !TreeView || !TreeView->IsShownOnScreen()) return;
  wxArrayTreeItemIds chosen;
  if (TreeView->GetSelections(chosen) == 0) {
    FChosenFolderToShow = false;
    return;
  }
  TreeView->EnsureVisible(chosen[0]);
  wxRect r;
  if (TreeView->GetBoundingRect(chosen[0], r, true) && wxRect(wxPoint(0, 0), TreeView->GetClientSize()).Contains(r))
    FChosenFolderToShow = false;
}

void TDirSelectDialog::WidenForFilterPanel() {
  // The form grows by the filter panel's design width, and so does its
  // least width: dragging the frame narrower squeezed the tree out again.
  const int extra = ScaleDesign(ShowFilterFileType ? 300 : 200);
  const wxSize least = Form->GetMinClientSize();
  Form->SetMinClientSize(wxSize(least.x + extra, least.y));
  const wxSize s = Form->GetClientSize();
  Form->SetClientSize(s.x + extra, s.y);
}

void TDirSelectDialog::FilterButtonClick() {
  if (!Form) return;
  WidenForFilterPanel();
  SubFoldersCheckBox->Hide();
  FilterPanel->Show();
  FilterButton->Hide();
  LayoutPanels();
}

void TDirSelectDialog::SelectPathInTree(const std::string& APath) {
  if (!TreeView) return;
  TreeView->ClearSelection();
  if (MultiSelect && APath.find(MultiSelectSeparator) != std::string::npos) {
    TStrArray pieces;
    ExplodeByChar(pieces, MultiSelectSeparator, APath);
    for (const std::string& p : pieces)
      if (!Trim(p).empty()) TreeView->SetPath(p);
  } else {
    // With a trailing delimiter: an empty text names the root folder.
    TreeView->SetPath(vx_folder_listing::WithDelimiter(APath));
  }
}

void TDirSelectDialog::ControlChange(TComponent* Sender) {
  if (!Form) return;
  if (Sender == PathEdit) {
    if (FQuietPathEdit) return;
    const std::string t = PathEdit->Text();
    FInPathEditChange = true;
    if (t != TreeView->Path()) SelectPathInTree(t);
    FInPathEditChange = false;
    SplitSelectedDirs(t, MultiSelect, MultiSelectSeparator, SelectedDir, FSelectedDirs);
  } else if (Sender == NameEdit) {
    FilterNameStr = NameEdit->Text();
  } else if (Sender == ExtensionEdit) {
    FilterExtensionCurrent = ExtensionEdit->Text();
  } else if (Sender == SubFoldersCheckBox || Sender == SubFoldersCheckBox2) {
    if (FQuietCheckBoxes) return;
    auto* box = static_cast<TCheckBoxML*>(Sender);
    SearchSubDirs = box->Checked();
    TCheckBoxML* other = box == SubFoldersCheckBox ? SubFoldersCheckBox2 : SubFoldersCheckBox;
    // The twin follows without a change of its own.
    FQuietCheckBoxes = true;
    other->SetValue(SearchSubDirs);
    FQuietCheckBoxes = false;
  } else if (Sender == MatchCaseCheckBox) {
    FilterNameMatchCase = MatchCaseCheckBox->Checked();
  } else if (Sender == MatchAllCheckBox) {
    FilterNameMatchAll = MatchAllCheckBox->Checked();
  } else if (Sender == RegExCheckBox) {
    FilterNameIsRegEx = RegExCheckBox->Checked();
  } else if (Sender == HiddenCheckBox) {
    AddHiddenFiles = HiddenCheckBox->Checked();
  } else if (Sender == OnlyTextCheckBox) {
    AddOnlyTextFiles = OnlyTextCheckBox->Checked();
  } else if (Sender == OnlyBinaryCheckBox) {
    AddOnlyBinaryFiles = OnlyBinaryCheckBox->Checked();
  } else if (Sender == FormatPanel) {
    FilterExtensionCurrent = FormatPanel->GetCheckedValues(",");
  } else if (Sender == FileTypePanel) {
    FilterFileType = FileTypePanel->GetCheckedValues(",");
  } else {
    return;
  }
  if (OnChange) OnChange(this);
}

void TDirSelectDialog::TreeSelectionChanged() {
  if (!Form || FQuietTree || FInPathEditChange) return;
  const std::string p = TreeView->Path();
  std::string text = p;
  TStrArray paths;
  if (MultiSelect) {
    paths = TreeView->Paths();
    text.clear();
    for (size_t i = 0; i < paths.size(); ++i) text += (i ? std::string(1, MultiSelectSeparator) : "") + paths[i];
  }
  // The edit keeps what the user typed while the tree follows the edit (the
  // guard above). Where the focus is says nothing here: a click on a folder
  // reports the new selection before the focus leaves the edit.
  if (PathEdit->Text() == text) return;
  PathEdit->ChangeValue(StrToWx(text));  // sends no change event
  SelectedDir = p;
  if (MultiSelect)
    FSelectedDirs = paths;
  else
    FSelectedDirs = {p};
  if (OnChange) OnChange(this);
}
