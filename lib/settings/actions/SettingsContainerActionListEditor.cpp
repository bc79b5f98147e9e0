/*
 * Builds the window in which an action list is edited as rows or as text, and the small dialog
 * that adds one action to a list held elsewhere. In both, a type chooser drives an action panel,
 * and the finished action goes into a list view or a memo. The editor fills just the view of its
 * current mode and converts through a row table when the mode changes. FUpdating marks changes
 * made by code, so the handlers leave Modified alone. Menus and buttons carry number tags that
 * lead to one command switch. The host must be set before saving or adding, and closing detaches
 * it before the window is destroyed.
 */
#include "SettingsContainerActionListEditor.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include <wx/display.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>

#include "AdvancedEdit.h"
#include "AdvancedMemo.h"
#include "CollapsiblePanel.h"
#include "IDComboBox.h"
#include "QNKBasic.h"
#include "QNKControlHelpers.h"
#include "QNKUtf8Chars.h"
#include "QNKDialogs.h"
#include "QNKFileFuncs.h"
#include "RawPanel.h"
#include "SettingsContainerActionListControls.h"
#include "SplitterPanel.h"
#include "SprResGlobal.h"
#include "TabPanel.h"
#include "VirtualListView.h"
#include "VxApplication.h"
#include "VxMenus.h"
#include "VxServices.h"
#include "VxStdCtrls.h"

namespace {

// The fallback is used just for an index outside the resource table; an entry that exists is
// returned as it is, even when its text is empty.
std::string Txt(int32_t AIndex, const std::string& AFallback = std::string()) {
  if (AIndex < 0 || AIndex >= SprResCount()) return AFallback;
  return SprRes(AIndex);
}

namespace fs = std::filesystem;

// The file name of a path without folder and without any extension.
std::string ListNameOf(const std::string& APath) {
  // Cuts at the first dot of the file name, not the last: "a/b.c.d" gives "b". Without a slash the
  // whole path is taken as the name.
  const size_t slash = APath.rfind('/');
  const std::string name = slash == std::string::npos ? APath : APath.substr(slash + 1);
  return name.substr(0, name.find('.'));
}

bool PathExists(const std::string& APath) {
  // The error_code form of exists does not throw: a path that cannot be examined counts as not
  // existing. The empty path is ruled out before the file system is asked.
  std::error_code ec;
  return !APath.empty() && fs::exists(fs::u8path(APath), ec);
}

// A list name typed by the user names a file inside the list folder, "x" or
// "sub/x" in a subfolder: each part holds none of the characters file names
// may not hold and no control character, and no part is empty, "." or "..",
// so no name leaves the folder.
bool IsPlainListName(const std::string& AName) {
  // Walks the name part by part: "sub/x" is checked as "sub" and then "x". A leading, doubled or
  // trailing slash produces an empty part and so fails, which also rules out absolute paths.
  if (AName.empty()) return false;
  size_t start = 0;
  while (true) {
    const size_t slash = AName.find('/', start);
    const std::string part = AName.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    if (part.empty() || part == "." || part == ".." || !IsValidFileName(part)) return false;
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  // The cast matters where char is signed: the bytes of a UTF-8 letter would be negative there and
  // count as below 32, so every name with an accent would be refused.
  return std::none_of(AName.begin(), AName.end(), [](char c) { return static_cast<unsigned char>(c) < 32; });
}

// Buttons: top spacing 7, bottom spacing 10, at least 100 pixels wide.
TButton* NewButton(TComponent* AOwner, wxWindow* AParent, int32_t ATag) {
  // The tag is the command number that CommandClick reads when the button is pressed, so it has to
  // match a case there.
  auto* b = new TButton(AOwner, AParent);
  b->SetTag(ATag);
  b->SetMinSize(wxSize(ScaleDesign(100), -1));
  return b;
}

// Lays out a row of buttons in APanel as every button of the editor and the
// new-action dialog stands: 7 pixels below the panel's top and 10 above its
// bottom. Each button keeps its own side spacing (left spacing for a row from
// the left, right spacing for one from the right); a hidden button takes no
// room. The Save and Discard row had been given these spacings alone, while
// the editor's Add button kept 5 and 5 and the dialog's buttons 7 and 7.
void ArrangeButtonRow(wxWindow* APanel, const std::vector<std::pair<TButton*, int>>& AButtons, bool AFromRight) {
  // The buttons are given from left to right in both directions. With AFromRight the stretch
  // spacer takes the spare width, so {Save, 5}, {Discard, 10} puts Discard 10 pixels from the
  // right edge and Save 5 pixels to the left of Discard.
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  if (AFromRight) row->AddStretchSpacer();
  for (const auto& [button, spacing] : AButtons)
    row->Add(button, 0, AFromRight ? wxRIGHT : wxLEFT, ScaleDesign(spacing));
  auto* s = new wxBoxSizer(wxVERTICAL);
  s->AddSpacer(ScaleDesign(7));
  s->Add(row, 0, wxEXPAND);
  s->AddSpacer(ScaleDesign(10));
  APanel->SetSizer(s);
}

// At least 100 pixels wide, wider where the caption needs it.
void FitButton(TButton* AButton) {
  // The old minimum and the cached best size are dropped first, because wxWidgets never reports a
  // best size below the minimum. Otherwise a button widened for a long caption would stay wide
  // after a change to a language with a shorter one.
  AButton->SetMinSize(wxDefaultSize);
  AButton->InvalidateBestSize();
  AButton->SetMinSize(wxSize(std::max(ScaleDesign(100), AButton->GetBestSize().x), -1));
}

// Without a parent the item is created but not put into a menu. Tag 0 is for entries that carry no
// command; ExecuteCommand does nothing for it.
TMenuItem* NewItem(TComponent* AOwner, TMenuItem* AParent, int32_t ATag, const std::string& AShortCut = {}) {
  auto* m = new TMenuItem(AOwner);
  m->SetTag(ATag);
  m->ShortCut = AShortCut;
  if (AParent) AParent->Add(m);
  return m;
}

TMenuItem* NewSeparator(TComponent* AOwner, TMenuItem* AParent) {
  TMenuItem* m = NewItem(AOwner, AParent, 0);
  m->Caption = "-";
  return m;
}

// Indexed by option number, in the order OptionBox of the action panel uses. Entry 3 is null
// because its text depends on the language; OptionName builds it and must be used instead of
// reading the table directly.
const char* const kOptionNames[6] = {"-c (case)", "-r (regex)", "-a (match all)", nullptr, "-i (include)",
                                     "-x (exclude)"};

// AOption has to be 0 to 5; there is no range check. Option 3 is answered before the table is
// read, since making a string from its null entry would be undefined.
std::string OptionName(int AOption) {
  if (AOption == 3) return "-w (" + UTF8LowerCase(Txt(34, "Repeat")) + ")";
  return kOptionNames[AOption];
}

}  // namespace

// ---------------------------------------------------------------------------
// Editor
// ---------------------------------------------------------------------------

TSettingsContainerActionListEditorSpr::TSettingsContainerActionListEditorSpr(TComponent* AOwner, wxWindow* AParent)
    : TWinControl<wxFrame>(AOwner, AParent, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
                           wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxSTAY_ON_TOP |
                               (AParent ? wxFRAME_FLOAT_ON_PARENT : 0)) {
  // The float-on-parent style is requested only when there is a parent, as wxWidgets needs one for
  // it. Build makes the controls but shows nothing; content and list type come with ShowEditor.
  Build();
}

TSettingsContainerActionListEditorSpr::~TSettingsContainerActionListEditorSpr() {
  // The children go first (they may fire their events while going): nothing
  // may reach the container from here on.
  DetachContainer();
  if (ListView) SetPopupMenu(ListView, nullptr);
  // The children's handlers reach this form's members: the children go now,
  // while the members exist, with the handlers that relayout silenced.
  FUpdating = true;
  if (TypeChooser) TypeChooser->OnContentSizeChange = nullptr;
  if (ActionPanel) ActionPanel->OnContentSizeChange = nullptr;
  DestroyChildren();
}

// Drops the host and all callbacks into the container, so that an event fired while the window
// goes away finds nobody to call. Both the close handler and the destructor use it, and running it
// twice does no harm.
void TSettingsContainerActionListEditorSpr::DetachContainer() {
  FHost = TActionListEditorHost();
  OnActionListChange = nullptr;
  OnSettingsChange = nullptr;
  OnUnregister = nullptr;
  OnDefaultActionListChange = nullptr;
}

// Creates every control once and wires its events. The order counts: SetLanguage near the end
// writes to nearly all of these controls, and the button strip can be measured only after its
// captions are set.
void TSettingsContainerActionListEditorSpr::Build() {
  // 1. Form size, limits and the screen fit.
  SetMinClientSize(wxSize(ScaleDesign(550), ScaleDesign(350)));
  wxSize client(ScaleDesign(1100), ScaleDesign(670));
  {
    // Keeps the window 1.4 inches smaller than the usable area of the display that holds the
    // parent. With ppi and DesignPPI both 96, a height of 670 on a 768 pixel area gives 670 +
    // 134.4 = 804.4, which is too much, so it becomes 768 - 134.4, rounded to 634.
    const int ppi = ScreenPPI();
    const double s = double(ppi) / DesignPPI;
    const int d = wxDisplay::GetFromWindow(GetParent() ? GetParent() : this);
    // A window that lies on no display falls back to display 0.
    const wxRect screen = wxDisplay(d == wxNOT_FOUND ? 0u : static_cast<unsigned>(d)).GetClientArea();
    if (client.y * s + 1.4 * ppi >= screen.height)
      client.y = static_cast<int>(std::lround(screen.height / s - 1.4 * ppi));
    if (client.x * s + 1.4 * ppi >= screen.width)
      client.x = static_cast<int>(std::lround(screen.width / s - 1.4 * ppi));
  }

  // 3. Main menu.
  MainMenu = new TMainMenu(this);
  FileMenu = NewItem(this, MainMenu, 0);
  SaveItem = NewItem(this, FileMenu, 10, "Ctrl+S");
  SaveAsNewItem = NewItem(this, FileMenu, 11);
  // Stays hidden except for the default list, where ShowEditor turns it on; NewList hides it
  // again.
  SaveAsNewItem->Visible = false;
  NewSeparator(this, FileMenu);
  CloseItem = NewItem(this, FileMenu, 14, "Esc");
  ViewMenu = NewItem(this, MainMenu, 0);
  ListItem = NewItem(this, ViewMenu, 30, "Ctrl+Alt+L");
  TextItem = NewItem(this, ViewMenu, 31, "Ctrl+Alt+T");
  for (TMenuItem* m : {SaveItem, SaveAsNewItem, CloseItem, ListItem, TextItem})
    m->OnClick = [this](TComponent* Sender) { CommandClick(Sender); };

  // 4. Splitter.
  SplitterPanel = new TSplitterPanel(this, this);
  SplitterPanel->SetAlign(alClient);
  wxWindow* side0 = SplitterPanel->GetSide(0);
  wxWindow* side1 = SplitterPanel->GetSide(1);
  ::SetConstraints(side0, {ScaleDesign(200), 0, 0, 0});
  ::SetConstraints(side1, {ScaleDesign(300), 0, 0, 0});

  // 5. Side 1: the buttons below, the tabs with rows and text above.
  BottomPanel = new TRawPanel(this, side1);
  BottomPanel->SetMinSize(wxDefaultSize);
  BottomPanel->SetAlign(alBottom);
  // Shares tag 10 with the Save menu entry, so button, menu and shortcut run the same command.
  SaveButton = NewButton(this, BottomPanel, 10);
  DiscardButton = NewButton(this, BottomPanel, 12);
  ArrangeButtonRow(BottomPanel, {{SaveButton, 5}, {DiscardButton, 10}}, true);
  TabPanel = new TTabPanel(this, side1);
  TabPanel->SetAlign(alClient);
  // Tab reaches the list before the Save and Discard buttons below it (the
  // button strip is made first).
  TabPanel->MoveBeforeInTabOrder(BottomPanel);
  ::SetBorderSpacing(TabPanel, {0, ScaleDesign(8), ScaleDesign(5), 0, 0});
  TabPanel->SetTabsStartPosition(0);
  TabPanel->SetTabsDrawBorders(false);
  TabPanel->SetTabsSpacing(ScaleDesign(7));
  TabPanel->SetTabsSpacingSidewards(true);
  ListTab = TabPanel->AddTab("List");
  TextTab = TabPanel->AddTab("Text");
  TabPanel->SetTabIndex(0);
  // Set after the first SetTabIndex, so building fires nothing. The FUpdating check keeps tab
  // changes made by code from being taken for a click of the user.
  TabPanel->OnTabChange = [this](TComponent*, int AIndex) {
    if (!FUpdating) SetDialogMode(AIndex);
  };

  // 8. Rows.
  ListView = new TVirtualListView(this, ListTab);
  ListView->SetAlign(alClient);
  ::SetBorderSpacing(ListView, {0, 0, 0, ScaleDesign(10), 0});
  ListView->SetMultiSelect(true);
  ListView->AllowDublicates = true;
  ListView->SetColumnAutoSize(true);
  // The captions are placeholders that SetLanguage replaces at the end of Build. The Action column
  // gets no edit kind, since its text identifies the type of the row; for the other four columns
  // CellEditable decides row by row.
  ListView->AddColumn(vlvColCustomStr, ActionListCellAction, "Action", 130, 0);
  ListView->AddColumn(vlvColCustomStr, ActionListCellScope, "Scope", 140, 1, vlvAlignLeft, vlvEditText);
  ListView->AddColumn(vlvColCustomStr, ActionListCellParam1, "Parameter 1", 175, 2, vlvAlignLeft, vlvEditText);
  ListView->AddColumn(vlvColCustomStr, ActionListCellParam2, "Parameter 2", 175, 3, vlvAlignLeft, vlvEditText);
  ListView->AddColumn(vlvColCustomStr, ActionListCellOptions, "Options", 80, 4, vlvAlignLeft, vlvEditText);
  // Rows written back by code can bring their selection with them. Without the FUpdating check
  // this would load the action panel and overwrite what the user is entering there.
  ListView->OnSelectVirtualListItem = [this](TVirtualListViewRows*, int32_t, bool ASelected, int32_t AIndex,
                                             int32_t AID) {
    if (ASelected && !FUpdating) RowChosen(AIndex, AID);
  };
  ListView->OnChange = [this](TVirtualListViewRows*) {
    if (!FUpdating) Modified = true;
  };
  ListView->OnCopy = [this](TVirtualListViewRows*) { CopyRows(); };
  ListView->OnPaste = [this](TVirtualListViewRows*) { PasteRows(); };
  ListView->OnCellChangeInit = [this](TVirtualListViewRows*, const TVirtualListViewCellInfo& AInfo, int32_t,
                                      int32_t, std::string&, bool& ACanChange,
                                      bool&) { CellEditable(AInfo, ACanChange); };

  // 9. The rows' popup menu.
  PopupMenu = new TMenuItem(this);
  CopyItem = NewItem(this, PopupMenu, 40);
  PasteItem = NewItem(this, PopupMenu, 41);
  NewSeparator(this, PopupMenu);
  SwapItem = NewItem(this, PopupMenu, 60);
  // The option number is added to the base tag, and ExecuteCommand subtracts it again: 74 adds
  // option 4 (include) and 84 removes it.
  for (int i = 0; i < 6; ++i) AddOptionItems[i] = NewItem(this, PopupMenu, 70 + i);
  for (int i = 0; i < 6; ++i) RemoveOptionItems[i] = NewItem(this, PopupMenu, 80 + i);
  NewSeparator(this, PopupMenu);
  RemoveSelectedItem = NewItem(this, PopupMenu, 50);
  RemoveUnselectedItem = NewItem(this, PopupMenu, 51);
  RemoveAllItem = NewItem(this, PopupMenu, 52);
  for (int i = 0; i < PopupMenu->Count(); ++i)
    if (!PopupMenu->Items(i)->IsSeparator())
      PopupMenu->Items(i)->OnClick = [this](TComponent* Sender) { CommandClick(Sender); };
  ListView->Bind(wxEVT_CONTEXT_MENU, [this](wxContextMenuEvent&) {
    GuardedCall([this] {
      // The entries are matched to the selection and the clipboard each time the menu is asked
      // for. If none applies, no menu opens.
      if (UpdatePopupMenu()) PopupMenuAt(ListView, PopupMenu);
    });
  });

  // 10. Text.
  Memo = new TAdvancedMemo(this, TextTab, false);
  Memo->SetAlign(alClient);
  ::SetBorderSpacing(Memo, {0, 0, 0, ScaleDesign(10), 0});
  ::SetConstraints(Memo, {0, ScaleDesign(80), 0, 0});
  Memo->OnChange = [this](TComponent*) {
    if (!FUpdating) Modified = true;
  };

  // 6. Side 0: the list's name above, the new action below.
  NamePanel = new TCollapsiblePanel(this, side0);
  NamePanel->SetAlign(alTop);
  ::SetBorderSpacing(NamePanel, {0, ScaleDesign(10), ScaleDesign(10), ScaleDesign(8), ScaleDesign(5)});
  NameEdit = new TAdvancedEdit(this, NamePanel->GetContent());
  NameEdit->SetAlign(alTop);
  ::SetBorderSpacing(NameEdit, {0, ScaleDesign(5), ScaleDesign(5), 0, 0});
  NameEdit->OnChange = [this](TComponent*) {
    if (!FUpdating) Modified = true;
  };
  NamePanel->OnChange = [this](TComponent*) { FitNamePanel(); };

  NewActionPanel = new TCollapsiblePanel(this, side0);
  NewActionPanel->SetAlign(alClient);
  ::SetBorderSpacing(NewActionPanel, {0, ScaleDesign(10), ScaleDesign(10), ScaleDesign(8), ScaleDesign(5)});
  ScrollBox = new TScrolledArea(NewActionPanel->GetContent(), wxID_ANY);
  ::SetAlign(ScrollBox, alClient);
  ::SetBorderSpacing(ScrollBox, {0, 0, ScaleDesign(5), 0, 0});
  // A horizontal rate of 0 leaves only vertical scrolling, so the content takes the width of the
  // area. One vertical step is 10 design pixels.
  ScrollBox->SetScrollRate(0, ScaleDesign(50) / 5);
  auto* scrollSizer = new wxBoxSizer(wxVERTICAL);
  ScrollBox->SetSizer(scrollSizer);
  // The callback reaches ActionPanel, which is created just below. That works because the chooser
  // is still empty here; ShowEditor fills it once both exist.
  TypeChooser = new TSettingsContainerActionListDialogActionTypeContainer(
      this, ScrollBox, 0, ScaleDesign(5), 0, [this](TComponent*, int32_t AType) { TypeChosen(AType); });
  ActionPanel = new TSettingsContainerActionListDialogActionConfigContainer(this, ScrollBox, 1, ScaleDesign(5), 0);
  ButtonPanel = new TRawPanel(this, ScrollBox);
  ButtonPanel->SetMinSize(wxDefaultSize);
  AddButton = NewButton(this, ButtonPanel, 20);
  UpdateButton = NewButton(this, ButtonPanel, 21);
  // Appears only while the action panel shows a row of the list; RowChosen shows it, TypeChosen
  // and the change to text mode hide it.
  UpdateButton->Hide();
  ArrangeButtonRow(ButtonPanel, {{AddButton, 5}, {UpdateButton, 5}}, false);
  scrollSizer->Add(TypeChooser, 0, wxEXPAND);
  scrollSizer->Add(ActionPanel, 0, wxEXPAND);
  scrollSizer->Add(ButtonPanel, 0, wxEXPAND);
  TypeChooser->OnContentSizeChange = [this](TComponent*) { FitScrollBox(); };
  ApplyMonospaceFont(ActionPanel->Param1Label, Memo, nullptr, nullptr, nullptr, nullptr);
  ActionPanel->OnContentSizeChange = [this](TComponent*) { FitScrollBox(); };

  for (TButton* b : {SaveButton, DiscardButton, AddButton, UpdateButton})
    b->OnClick = [this](TComponent* Sender) { CommandClick(Sender); };

  // Needs all controls made above. It also sets the button captions and with them the button
  // sizes, so it comes before BottomPanel is measured below.
  SetLanguage(SprCurrentLanguage());
  MainMenu->Apply(this);
  SetClientSize(client);
  BottomPanel->SetSize(-1, BottomPanel->GetBestSize().y);
  Realign(side1);
  FitNamePanel();
  if (GetParent())
    CentreOnParent();
  else
    Centre();

  // The splitter is placed at the first showing and then left alone, so a later Show does not undo
  // the position the user gave it.
  Bind(wxEVT_SHOW, [this](wxShowEvent& e) {
    e.Skip();
    if (e.IsShown() && !FSplitterSet) {
      FSplitterSet = true;
      SplitterPanel->SetSplitterPosition(ScaleDesign(375));
    }
  });
  Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& e) { CloseWindow(e); });
}

// The panel is aligned to the top, so its height has to be set by hand: the header alone when
// folded, header plus edit plus 10 when open. With a 24 pixel header and a 28 pixel edit that is
// 24 or 62 at scale 1. Realigning the side then hands the rest to the new-action panel below.
void TSettingsContainerActionListEditorSpr::FitNamePanel() {
  int h = NamePanel->Header()->GetSize().y;
  if (NamePanel->IsOpen()) h += NameEdit->GetBestSize().y + ScaleDesign(10);
  NamePanel->SetSize(-1, h);
  Realign(NamePanel->GetParent());
}

// To be called whenever the chooser, the action panel or the button row may have changed height.
// FitInside takes the scrollable size from the sizer, so without it the scroll range would still
// be that of the former content.
void TSettingsContainerActionListEditorSpr::FitScrollBox() {
  ScrollBox->GetSizer()->Layout();
  ScrollBox->FitInside();
  ScrollBox->Layout();
}

// A folder that does not start with a slash is taken relative to the program folder: "lists/"
// under "/opt/app" gives "/opt/app/lists", and an empty one gives the program folder itself.
// Trailing slashes go, because callers add their own, but a lone "/" is kept.
std::string TSettingsContainerActionListEditorSpr::ListFolder() const {
  std::string f = Folder;
  if (f.empty() || f[0] != '/') {
    std::string base = GetProgramFolder();
    if (!base.empty() && base.back() != '/') base += '/';
    f = base + f;
  }
  while (f.size() > 1 && f.back() == '/') f.pop_back();
  return f;
}

// The list's name as the list box names it: relative to the list folder
// ("sub/x" for a list in a subfolder), without the extension. The editor
// showed the bare file name, and a list of a subfolder was saved into the
// list folder itself.
std::string TSettingsContainerActionListEditorSpr::ListNameInFolder(const std::string& APath) const {
  std::string name = RelativeName(APath);
  const std::string suffix = "." + Extension;
  // With the folder "/lists" and the extension "txt", "/lists/sub/x.txt" becomes "sub/x". The
  // strict comparison keeps a file called just ".txt" from ending up with no name. The bare file
  // name is used only for a path outside the folder that has another extension.
  if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
    name.resize(name.size() - suffix.size());
  else if (APath == name)
    name = ListNameOf(APath);
  return name;
}

std::string TSettingsContainerActionListEditorSpr::RelativeName(const std::string& APath) const {
  // The slash belongs to the prefix, so "/lists2/x" is not taken for a file in "/lists". A path
  // outside the folder comes back unchanged, which ListNameInFolder uses to recognise it.
  const std::string prefix = ListFolder() + "/";
  if (APath.compare(0, prefix.size(), prefix) == 0) return APath.substr(prefix.size());
  return APath;
}

void TSettingsContainerActionListEditorSpr::ShowEditor(int32_t AEditorID, int32_t AControlIndex,
                                                       TActionListObj* AActionList, const std::string& AFolder,
                                                       const std::string& AExtension, int32_t AListType,
                                                       const std::string& AText, int32_t AGroup,
                                                       int32_t ADialogMode, int32_t ALanguage) {
  // Empty AFolder and AExtension keep the values the form already has. The view mode is settled
  // before any text is loaded, because SetText fills only the view of the current mode.
  EditorID = AEditorID;
  ControlIndex = AControlIndex;
  ActionList = AActionList;
  if (!AFolder.empty()) Folder = AFolder;
  if (!AExtension.empty()) Extension = AExtension;
  Group = AGroup;
  FActionListType = AListType;
  FActionListFile.clear();
  FUpdating = true;
  // A mode other than 0 and 1 falls back to the row view.
  FDialogMode = ADialogMode > 1 || ADialogMode < 0 ? 0 : ADialogMode;
  TabPanel->SetTabIndex(FDialogMode);
  FUpdating = false;
  SetLanguage(ALanguage);
  FUpdating = true;
  switch (AListType) {
    case alListTypeNew:
      IsNew = true;
      NameEdit->SetText(Txt(731));
      break;
    case alListTypeDefault:
      IsNew = false;
      NameEdit->SetText(ActionListDefaultName);
      FUpdating = false;
      SetText(AText);
      // SetText clears FUpdating when it ends, so the flag is raised again for the remaining
      // steps.
      FUpdating = true;
      // The default list has a fixed name, so there is nothing to type. Realigning gives the freed
      // height to the new-action panel.
      NamePanel->Hide();
      Realign(NamePanel->GetParent());
      SaveAsNewItem->Visible = true;
      MainMenu->Rebuild();
      break;
    case alListTypeFile:
      IsNew = false;
      FActionListFile = AText;
      NameEdit->SetText(ListNameInFolder(AText));
      FUpdating = false;
      // LoadFile returns false in two cases that need different handling. A file that does not
      // exist yet keeps its name, so that saving creates it. One that exists but could not be read
      // loses it, so that Save asks before writing over it.
      if (!LoadFile(AText) && PathExists(AText)) FActionListFile.clear();
      FUpdating = true;
      break;
    default:
      break;
  }
  FUpdating = false;
  // Comes after all loading, so that an editor just opened can be closed without a question.
  Modified = false;
  UpdateCaption();
  // The chooser has to be filled first, since the panel builds its inputs for the type selected
  // there.
  TypeChooser->FillActionTypes(ActionList, Group);
  ActionPanel->SetData(ActionList, Group, TypeChooser->SelectedAction());
  FitScrollBox();
  Show();
  Raise();
  // The columns share the width the list has once the form is laid out.
  CallAfter([this] { ListView->UpdateColumns(false, true); });
}

bool TSettingsContainerActionListEditorSpr::LoadFile(const std::string& AFileName) {
  // The list is read first: one that cannot be read (no permission, a pipe,
  // a folder) leaves the editor as it was, names no file to save into (a
  // save would have written over what could not be read) and says why. Its
  // read error went up through the button that opened the editor.
  std::string text;
  if (PathExists(AFileName)) {
    try {
      text = LoadActionListFile(AFileName);
    } catch (const EStreamError& e) {
      MessageDlg(Txt(8, "Error"), e.what(), mtError, mbOK);
      return false;
    }
  }
  FUpdating = true;
  Memo->SetText("");
  ListView->Clear();
  FUpdating = false;
  // The name is kept even when the file does not exist. The result is then false with an empty
  // editor, and a later Save writes to this name.
  FActionListFile = AFileName;
  if (!PathExists(AFileName)) return false;
  SetText(text);
  return true;
}

// Fills one view only; SetDialogMode converts the content when the user moves to the other. The
// row view needs the action-list object to parse the text and is left as it is without one. Loaded
// text counts as unmodified.
void TSettingsContainerActionListEditorSpr::SetText(const std::string& AText) {
  FUpdating = true;
  if (FDialogMode == 0) {
    if (ActionList) {
      TActionListRowTable rows;
      ActionListTextToRows(rows, *ActionList, AText, true);
      ActionListRowsToView(rows, *ListView);
    }
  } else {
    Memo->SetText(AText);
  }
  FUpdating = false;
  Modified = false;
}

// The view of the current mode is the valid one; the other may hold an older state. In row mode
// without an action-list object the result is empty.
std::string TSettingsContainerActionListEditorSpr::CurrentText() const {
  if (FDialogMode == 1) return Memo->Text();
  std::string text;
  if (ActionList) {
    TActionListRowTable rows;
    ActionListViewToRows(*ListView, rows);
    ActionListRowsToText(text, rows, *ActionList, false);
  }
  return text;
}

void TSettingsContainerActionListEditorSpr::UpdateCaption() {
  std::string c;
  if (IsNew)
    c = Txt(731);
  else if (!FActionListFile.empty())
    c = Txt(733) + ": " + ListNameInFolder(FActionListFile);
  else
    c = Txt(729);
  SetTitle(StrToWx(c));
}

// Carries the content over to the other view by way of a row table. Modified is saved and
// restored, because changing the view is not an edit. Asking for the mode already shown returns at
// once, so the tab index set below cannot start a second conversion.
void TSettingsContainerActionListEditorSpr::SetDialogMode(int32_t AMode) {
  if (AMode == FDialogMode || AMode < 0 || AMode > 1) return;
  const bool modified = Modified;
  FUpdating = true;
  if (AMode == 0 && ActionList) {
    TActionListRowTable rows;
    ActionListTextToRows(rows, *ActionList, Memo->Text(), true);
    ActionListRowsToView(rows, *ListView);
  } else if (AMode == 1) {
    std::string text;
    if (ActionList) {
      TActionListRowTable rows;
      ActionListViewToRows(*ListView, rows);
      ActionListRowsToText(text, rows, *ActionList, false);
    }
    Memo->SetText(text);
    // Text mode has no row that could be replaced, so only adding is offered.
    ShowUpdateButton(false);
  }
  FDialogMode = AMode;
  TabPanel->SetTabIndex(AMode);
  FUpdating = false;
  Modified = modified;
  FireEvent(OnSettingsChange, this, ControlIndex);
}

void TSettingsContainerActionListEditorSpr::ShowUpdateButton(bool AShow) {
  UpdateButton->Show(AShow);
  // The hidden button takes no room in the sizer, so the row has to be laid out again after each
  // change.
  ButtonPanel->Layout();
}

// In row mode AID names the row to write to: -1 comes from the Add button, the ID of the chosen
// row from the Update button. In text mode the ID is ignored and the action is added to the memo.
// A false result leaves Modified as it was.
bool TSettingsContainerActionListEditorSpr::ApplyAction(int32_t AID) {
  if (!ActionList) return false;
  const bool ok = FDialogMode == 0 ? ActionPanel->PutActionIntoList(ListView, AID) : ActionPanel->AddActionToMemo(Memo);
  if (ok) Modified = true;
  return ok;
}

void TSettingsContainerActionListEditorSpr::RowChosen(int32_t AIndex, int32_t AID) {
  if (!ActionList || AIndex < 0 || AIndex >= ListView->GetItemCount()) return;
  // The ID is kept rather than the index, since an index may mean another row once rows are
  // deleted or moved.
  EditedRowID = AID;
  const TStrArray cells = ListView->ItemRecords[static_cast<size_t>(AIndex)].StrCells;
  // A row may have fewer cells than there are columns; a missing one is read as empty text.
  auto cell = [&](int i) { return static_cast<size_t>(i) < cells.size() ? cells[static_cast<size_t>(i)] : std::string(); };
  const int32_t t = ActionList->IndexOfActionType(cell(ActionListCellAction));
  if (t == -1) return;
  // This selects without firing the change event. Otherwise TypeChosen would run, forget the row
  // just chosen and hide the Update button again.
  TypeChooser->SetSelectedAction(t);
  ActionPanel->SetAction(t, cell(ActionListCellScope), cell(ActionListCellParam1), cell(ActionListCellParam2),
                         cell(ActionListCellOptions));
  ShowUpdateButton(true);
}

// Runs when the user picks a type. That starts a new action, so the link to the row chosen before
// is cut and Update disappears; Add is then the way to store it.
void TSettingsContainerActionListEditorSpr::TypeChosen(int32_t AType) {
  ActionPanel->SetActionType(AType);
  EditedRowID = -1;
  ShowUpdateButton(false);
}

void TSettingsContainerActionListEditorSpr::CopyRows() {
  if (!ActionList) return;
  TActionListRowTable rows;
  ActionListViewToRows(*ListView, rows);
  std::string text;
  ActionListRowsToText(text, rows, *ActionList, true);
  // Blank text is not copied, so the former content of the clipboard survives when there is
  // nothing to copy.
  if (!Trim(text).empty()) ClipboardSetText(text);
}

void TSettingsContainerActionListEditorSpr::PasteRows() {
  if (!ActionList) return;
  const std::string text = ClipboardGetText();
  TActionListRowTable rows;
  ActionListViewToRows(*ListView, rows);
  const int32_t before = rows.GetItemCount();
  ActionListTextToRows(rows, *ActionList, text, false);
  // An unchanged row count means that no action was found in the clipboard text. The view is then
  // not rewritten and Modified stays as it was.
  if (rows.GetItemCount() == before) return;
  FUpdating = true;
  ActionListRowsToView(rows, *ListView);
  FUpdating = false;
  // Has to be set by hand, because FUpdating kept the change handler quiet.
  Modified = true;
}

// The tag of a row is the index of its action type. The default answer stays for a row whose tag
// is no valid type or a column without a cell; otherwise the type decides, starting from that
// default. The column index is translated first, because types define their rules per cell and not
// per column position.
void TSettingsContainerActionListEditorSpr::CellEditable(const TVirtualListViewCellInfo& ACellInfo,
                                                         bool& ACanChange) {
  if (!ActionList || !ActionList->IsTypeIndex(ACellInfo.Tag)) return;
  TVirtualListViewColumnType type = vlvColNone;
  int32_t cell = -1;
  if (!ListView->GetColumnCell(ACellInfo.ColumnIndex, type, cell)) return;
  ACanChange = ActionListCellEditable(ActionList->ActionTypes[static_cast<size_t>(ACellInfo.Tag)], cell, ACanChange);
}

// Reads the rows into a table, lets the operation change it and writes it back, silencing the
// view's handlers meanwhile. The operation runs only when there is an action-list object, so the
// callers' lambdas may dereference ActionList without checking. The list counts as modified
// afterwards even if the operation changed nothing.
void TSettingsContainerActionListEditorSpr::RowOperation(
    const std::function<void(TActionListRowTable&)>& AOperation) {
  if (!ActionList) return;
  TActionListRowTable rows;
  ActionListViewToRows(*ListView, rows);
  AOperation(rows);
  FUpdating = true;
  ActionListRowsToView(rows, *ListView);
  FUpdating = false;
  Modified = true;
}

bool TSettingsContainerActionListEditorSpr::UpdatePopupMenu() {
  const int32_t n = ListView->GetItemCount();
  int32_t s = 0;
  for (int32_t r = 0; r < ListView->RowCount(); ++r)
    if (ListView->IsRowSelected(r)) ++s;
  const std::string c = ClipboardGetText();
  // With no rows and an empty clipboard there is nothing to offer, so the row table is not even
  // built.
  if (n == 0 && s == 0 && c.empty()) return false;
  TActionListRowTable rows;
  if (ActionList) ActionListViewToRows(*ListView, rows);
  CopyItem->Visible = s > 0;
  PasteItem->Visible = !c.empty();
  SwapItem->Visible = ActionList && ActionListCanSwapParameters(rows, *ActionList);
  int32_t canAdd = 0, present = 0;
  if (ActionList) ActionListGetOptionStates(rows, *ActionList, true, canAdd, present);
  // Both masks hold one bit per option. A canAdd of 17 has bits 0 and 4 set, so the entries for
  // adding case and include are shown.
  for (int i = 0; i < 6; ++i) {
    AddOptionItems[i]->Visible = (canAdd >> i) & 1;
    RemoveOptionItems[i]->Visible = (present >> i) & 1;
  }
  // Both entries need a real part of the rows: with 2 of 5 selected they appear, with 5 of 5 they
  // do not, because removing all has its own entry.
  RemoveSelectedItem->Visible = s > 0 && s < n;
  RemoveUnselectedItem->Visible = s > 0 && s < n;
  RemoveAllItem->Visible = n > 0;
  // Runs after every entry has its visibility, since which separators are needed depends on it.
  TidyMenuSeparators(PopupMenu);
  for (int i = 0; i < PopupMenu->Count(); ++i)
    if (PopupMenu->Items(i)->Visible && !PopupMenu->Items(i)->IsSeparator()) return true;
  return false;
}

void TSettingsContainerActionListEditorSpr::CommandClick(TComponent* Sender) {
  if (Sender) ExecuteCommand(static_cast<int32_t>(Sender->Tag()));
}

void TSettingsContainerActionListEditorSpr::ExecuteCommand(int32_t ATag) {
  switch (ATag) {
    case 10:
      Save();
      break;
    case 11:
      NewList();
      break;
    case 12:
      // Cleared first, so that CloseWindow finds nothing to ask about and the changes are dropped.
      Modified = false;
      Close();
      break;
    case 14:
      Close();
      break;
    case 20:
      ApplyAction(-1);
      break;
    case 21:
      ApplyAction(EditedRowID);
      break;
    case 30:
      SetDialogMode(0);
      break;
    case 31:
      SetDialogMode(1);
      break;
    case 40:
      CopyRows();
      break;
    case 41:
      PasteRows();
      break;
    case 50:
      ListView->DeleteSelectedItems();
      break;
    case 51:
      ListView->DeleteUnselectedItems();
      break;
    case 52:
      ListView->Clear();
      break;
    case 60:
      RowOperation([this](TActionListRowTable& R) { ActionListSwapParameters(R, *ActionList); });
      break;
    default:
      // The range checks keep the option number between 0 and 5. Other tags, such as the 0 of the
      // menu headings, pass through without effect.
      if (ATag >= 70 && ATag <= 75)
        RowOperation([this, ATag](TActionListRowTable& R) { ActionListAddOption(R, *ActionList, ATag - 70); });
      else if (ATag >= 80 && ATag <= 85)
        RowOperation([this, ATag](TActionListRowTable& R) { ActionListRemoveOption(R, *ActionList, ATag - 80); });
      break;
  }
}

void TSettingsContainerActionListEditorSpr::NewList() {
  // Turns the list being edited into a new one without touching its rows or text. The name field
  // was hidden for the default list and is needed now.
  NamePanel->Show();
  Realign(NamePanel->GetParent());
  FitNamePanel();
  FUpdating = true;
  NameEdit->SetText("");
  FUpdating = false;
  FActionListType = alListTypeFile;
  // Without a former file Save neither asks about renaming nor removes anything. Modified is set
  // below, so closing asks even if the content was never changed.
  FActionListFile.clear();
  IsNew = true;
  SetTitle(StrToWx(Txt(731)));
  Modified = true;
  SaveAsNewItem->Visible = false;
  MainMenu->Rebuild();
}

// Returns true only once the list has been stored or handed over; CloseWindow relies on this to
// keep the window open after a refusal, a cancelled question or a write error. Up to the writing
// of the file nothing is changed, so each early return leaves list and files as they were.
bool TSettingsContainerActionListEditorSpr::Save() {
  if (!FHost.Attached()) return false;
  std::string name = ActionListDefaultName, file;
  bool rename = false;
  // The default list has no file, so name checks and questions are skipped; its text goes to the
  // container by event further down.
  if (FActionListType != alListTypeDefault) {
    name = NameEdit->Text();
    file = ListFolder() + "/" + name + "." + Extension;
    if (name.empty()) {
      MessageDlg(Txt(5, "Note"), Txt(736), mtInformation, mbOK);
      return false;
    }
    if (!IsPlainListName(name)) {
      MessageDlg(Txt(5, "Note"), Txt(158) + "\n" + InvalidFileNameCharsStr(" "), mtInformation, mbOK);
      return false;
    }
    // The name differs from that of the loaded file. Yes renames, so the old file and its entry
    // go; No writes a second list and keeps the old one; any other answer cancels the save.
    if (!FActionListFile.empty() && file != FActionListFile) {
      const int r = QuestionDialog(Txt(2), Txt(737) + "\n\n" + Txt(738), Txt(585), Txt(732), Txt(205));
      if (r != mrYes && r != mrNo) return false;
      rename = r == mrYes;
    }
    // Asks only when a file other than the one being edited would be replaced, so saving again
    // under the same name raises no question.
    if (file != FActionListFile && PathExists(file)) {
      const int r = QuestionDialog(Txt(2), Txt(739) + "\n\n" + Txt(740), Txt(198), Txt(205), NotGivenStr());
      if (r != mrYes) return false;
    }
  }
  const std::string text = CurrentText();
  bool nameChanged = false;
  std::string listName = ActionListDefaultName;
  if (FActionListType == alListTypeNew || FActionListType == alListTypeFile) {
    // A name such as "sub/x" may need its subfolder created. An error here is not reported by
    // itself; it shows when the file cannot be written next.
    std::error_code ec;
    fs::create_directories(fs::u8path(file).parent_path(), ec);
    if (!SaveActionListFile(file, text)) {
      MessageDlg(Txt(8, "Error"),
                 Txt(175) + "\n\n" + file + "\n\n" + (PathExists(file) ? Txt(182) : Txt(177)), mtError, mbOK);
      return false;
    }
    // Taken before FActionListFile is replaced below, as the box entry to delete and the
    // nameChanged result both need the old name. It is empty at the first save of a new list, so
    // that counts as a change of name.
    const std::string oldRel = FActionListFile.empty() ? std::string() : RelativeName(FActionListFile);
    const std::string newRel = RelativeName(file);
    // The old file goes only after the new one has been written, so a failed save cannot lose the
    // list.
    if (rename && !FActionListFile.empty() && FActionListFile != file) fs::remove(fs::u8path(FActionListFile), ec);
    if (TIDComboBox* combo = FHost.GetListComboBox ? FHost.GetListComboBox(ControlIndex) : nullptr) {
      // The handlers are moved out while entries are deleted, added and selected, so the container
      // does not react to states in between. They have to be put back before the block ends.
      TIDComboBoxChangeNotification keep = std::move(combo->OnSelectionChange);
      TNotifyEvent keepChange = std::move(combo->OnChange);
      combo->OnSelectionChange = nullptr;
      combo->OnChange = nullptr;
      if (rename) combo->DeleteItemById(oldRel, alListTypeFile);
      // The IDs of the entries are paths relative to the list folder with the extension, while the
      // shown name has none. The lookup avoids a second entry when an existing list was
      // overwritten.
      if (rename || file != FActionListFile) {
        if (combo->IndexOfIds(alListTypeFile, newRel) < 0) combo->AddItem(name, newRel, alListTypeFile);
        combo->SortItems();
      }
      combo->SetSelectedStrId(newRel);
      combo->OnSelectionChange = std::move(keep);
      combo->OnChange = std::move(keepChange);
    }
    nameChanged = oldRel != newRel;
    listName = newRel;
    // From now on the list belongs to this file, so the next save under the same name goes there
    // without questions.
    FActionListFile = file;
    FActionListType = alListTypeFile;
  } else {
    FireEvent(OnDefaultActionListChange, this, ControlIndex, text);
  }
  Modified = false;
  UpdateCaption();
  // The container loads the list only after the file is written or the default text handed over,
  // so it gets the new content.
  if (FHost.LoadActionList) FHost.LoadActionList(ControlIndex, FActionListType, listName);
  FireEvent(OnActionListChange, this, ControlIndex, nameChanged);
  return true;
}

void TSettingsContainerActionListEditorSpr::CloseWindow(wxCloseEvent& AEvent) {
  // Keeps a second close event from unregistering again while the window is already on its way
  // out.
  if (FClosing) return;
  if (Modified && AEvent.CanVeto()) {
    // Starts as false, so cancelling the question or a Save that fails keeps the window open. A
    // close that cannot be vetoed skips the question altogether.
    bool canClose = false;
    GuardedCall([&] {
      const int r = QuestionDialog(Txt(2), IsNew ? Txt(742) : Txt(741), Txt(70), Txt(72), NotGivenStr());
      if (r == mrYes)
        canClose = Save();
      else if (r == mrNo)
        canClose = true;
    });
    if (!canClose) {
      AEvent.Veto();
      return;
    }
  }
  FClosing = true;
  // Copied because DetachContainer clears the member. The container is told last, when the form
  // can no longer call back into it.
  const auto unregister = OnUnregister;
  DetachContainer();
  if (unregister) GuardedCall([&] { unregister(this, EditorID); });
  Destroy();
}

// Rewrites every caption from the resource table, then measures again whatever depends on caption
// widths. It can run before a list is loaded, as Build does, and again on an open editor.
void TSettingsContainerActionListEditorSpr::SetLanguage(int32_t ALanguage) {
  FLanguage = ALanguage;
  UpdateCaption();
  FileMenu->Caption = Txt(10, "File");
  ViewMenu->Caption = Txt(132, "View");
  SaveItem->Caption = Txt(209);
  SaveAsNewItem->Caption = Txt(732);
  CloseItem->Caption = Txt(235);
  ListItem->Caption = Txt(271);
  TextItem->Caption = Txt(593);
  CopyItem->Caption = Txt(41);
  PasteItem->Caption = Txt(42);
  RemoveSelectedItem->Caption = Txt(56);
  RemoveUnselectedItem->Caption = Txt(59);
  RemoveAllItem->Caption = Txt(54);
  SwapItem->Caption = Txt(748);
  for (int i = 0; i < 6; ++i) {
    // The resource text holds the placeholder <X>, which is replaced by the switch and its name,
    // for example "-c (case)" for option 0.
    AddOptionItems[i]->Caption = StrReplace(Txt(749), "<X>", OptionName(i));
    RemoveOptionItems[i]->Caption = StrReplace(Txt(750), "<X>", OptionName(i));
  }
  MainMenu->Rebuild();
  SaveButton->SetCaption(Txt(209));
  DiscardButton->SetCaption(Txt(72));
  AddButton->SetCaption(Txt(546));
  UpdateButton->SetCaption(Txt(36));
  for (TButton* b : {SaveButton, DiscardButton, AddButton, UpdateButton}) FitButton(b);
  TabPanel->SetCaption(Txt(728));
  ListTab->SetCaption(Txt(271));
  TextTab->SetCaption(Txt(593));
  NamePanel->SetCaption(Txt(735));
  NewActionPanel->SetCaption(Txt(745));
  ListView->SetColumnCaption(vlvColCustomStr, ActionListCellAction, Txt(726));
  ListView->SetColumnCaption(vlvColCustomStr, ActionListCellScope, Txt(751));
  ListView->SetColumnCaption(vlvColCustomStr, ActionListCellParam1, Txt(747) + " 1");
  ListView->SetColumnCaption(vlvColCustomStr, ActionListCellParam2, Txt(747) + " 2");
  ListView->SetColumnCaption(vlvColCustomStr, ActionListCellOptions, Txt(27));
  ListView->UpdateColumns(true, false);
  if (FDialogMode == 0 && ActionList) {
    // Rows without a scope of their own show the caption of their kind.
    for (TVirtualListViewItem& it : ListView->ItemRecords) {
      // Rows whose tag is no valid type keep their text, and rows too short to have a scope cell
      // are passed over.
      if (!ActionList->IsTypeIndex(it.Tag) || it.StrCells.size() <= ActionListCellScope) continue;
      const TActionListActionTypeRecord& t = ActionList->ActionTypes[static_cast<size_t>(it.Tag)];
      if (t.ScopeKind == alScopeNone)
        it.StrCells[ActionListCellScope] = Txt(t.Scope1AllCaptionText, "All");
      else if (t.ScopeKind == alScopeComment)
        it.StrCells[ActionListCellScope] = Txt(ActionListCommentCaptionText, "Comment");
    }
  }
  ListView->Refresh();
  BottomPanel->Layout();
  BottomPanel->SetSize(-1, BottomPanel->GetBestSize().y);
  if (BottomPanel->GetParent()) Realign(BottomPanel->GetParent());
  ButtonPanel->Layout();
  TypeChooser->SetLanguage(ALanguage);
  ActionPanel->SetLanguage(ALanguage);
}

// ---------------------------------------------------------------------------
// New-action dialog
// ---------------------------------------------------------------------------

TSettingsContainerActionListNewActionDialogSpr::TSettingsContainerActionListNewActionDialogSpr(TComponent* AOwner,
                                                                                               wxWindow* AParent)
    : TWinControl<wxFrame>(AOwner, AParent, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
                           wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxSTAY_ON_TOP |
                               (AParent ? wxFRAME_FLOAT_ON_PARENT : 0)) {
  // The frame has no resize border because FitToContent sets its size whenever the content
  // changes.
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  SetSizer(sizer);
  TopPanel = new TRawPanel(this, this);
  TopPanel->SetMinSize(wxDefaultSize);
  auto* top = new wxBoxSizer(wxVERTICAL);
  TopPanel->SetSizer(top);
  TypeLabel = new TLabel(this, TopPanel);
  TypeLabel->SetCaption("Type");
  wxFont bold = TypeLabel->GetFont();
  bold.SetWeight(wxFONTWEIGHT_BOLD);
  TypeLabel->SetFont(bold);
  top->Add(TypeLabel, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, ScaleDesign(10));
  top->AddSpacer(ScaleDesign(3));
  // The callback uses ActionPanel, which is created a few lines below; the chooser stays empty
  // until ShowDialog, when both exist.
  TypeChooser = new TSettingsContainerActionListDialogActionTypeContainer(
      this, TopPanel, 1, ScaleDesign(10), ScaleDesign(10), [this](TComponent*, int32_t AType) {
        ActionPanel->SetActionType(AType);
      });
  top->Add(TypeChooser, 0, wxEXPAND);
  ActionPanel =
      new TSettingsContainerActionListDialogActionConfigContainer(this, this, 1, ScaleDesign(10), ScaleDesign(10));
  ButtonPanel = new TRawPanel(this, this);
  ButtonPanel->SetMinSize(wxDefaultSize);
  AddButton = NewButton(this, ButtonPanel, 20);
  CancelButton = NewButton(this, ButtonPanel, 13);
  ArrangeButtonRow(ButtonPanel, {{AddButton, 5}, {CancelButton, 10}}, true);
  sizer->Add(TopPanel, 0, wxEXPAND);
  sizer->Add(ActionPanel, 0, wxEXPAND);
  sizer->Add(ButtonPanel, 0, wxEXPAND);
  for (TButton* b : {AddButton, CancelButton}) b->OnClick = [this](TComponent* Sender) { CommandClick(Sender); };
  TypeChooser->OnContentSizeChange = [this](TComponent*) { FitToContent(); };
  ActionPanel->OnContentSizeChange = [this](TComponent*) { FitToContent(); };
  // Escape is the Cancel button (a frame has no Escape of its own).
  Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& e) {
    // Only Escape without modifiers is taken. Every other key has to be skipped, or it would never
    // reach the input fields.
    if (e.GetKeyCode() == WXK_ESCAPE && e.GetModifiers() == wxMOD_NONE)
      CommandClick(CancelButton);
    else
      e.Skip();
  });
  // Closes without a question: what was entered but not added is dropped. The callback is copied
  // first, because DetachContainer clears it.
  Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) {
    const auto unregister = OnUnregister;
    DetachContainer();
    if (unregister) GuardedCall([&] { unregister(this, DialogID); });
    Destroy();
  });
  SetLanguage(SprCurrentLanguage());
}

TSettingsContainerActionListNewActionDialogSpr::~TSettingsContainerActionListNewActionDialogSpr() {
  DetachContainer();
  // Destroying the children may change the content size; without this, FitToContent would lay out
  // a window that is being taken apart.
  TypeChooser->OnContentSizeChange = nullptr;
  ActionPanel->OnContentSizeChange = nullptr;
  DestroyChildren();
}

void TSettingsContainerActionListNewActionDialogSpr::DetachContainer() {
  FHost = TActionListEditorHost();
  OnUnregister = nullptr;
}

void TSettingsContainerActionListNewActionDialogSpr::FitToContent() {
  // The dialog takes the height its content needs, at least 450 pixels wide.
  if (!GetSizer()) return;
  GetSizer()->Layout();
  const wxSize min = GetSizer()->GetMinSize();
  // The minimum size of the sizer decides the height. Content of 380 by 290 pixels gives a client
  // area of 450 by 290 at scale 1.
  SetClientSize(std::max(min.x, ScaleDesign(450)), min.y);
  Layout();
}

void TSettingsContainerActionListNewActionDialogSpr::ShowDialog(int32_t ADialogID, int32_t AControlIndex,
                                                                TActionListObj* AActionList, int32_t AGroup,
                                                                int32_t ALanguage) {
  DialogID = ADialogID;
  ControlIndex = AControlIndex;
  ActionList = AActionList;
  Group = AGroup;
  // Captions and types come before fitting, because both change the size, and centring comes last,
  // because it depends on that size.
  SetLanguage(ALanguage);
  TypeChooser->FillActionTypes(AActionList, AGroup);
  ActionPanel->SetData(AActionList, AGroup, TypeChooser->SelectedAction());
  FitToContent();
  if (GetParent())
    CentreOnParent();
  else
    Centre();
  Show();
  Raise();
}

void TSettingsContainerActionListNewActionDialogSpr::SetLanguage(int32_t ALanguage) {
  SetTitle(StrToWx(Txt(745)));
  TypeLabel->SetCaption(Txt(726));
  AddButton->SetCaption(Txt(744));
  CancelButton->SetCaption(Txt(205));
  FitButton(AddButton);
  FitButton(CancelButton);
  TypeChooser->SetLanguage(ALanguage);
  ActionPanel->SetLanguage(ALanguage);
}

void TSettingsContainerActionListNewActionDialogSpr::CommandClick(TComponent* Sender) {
  if (!Sender) return;
  if (Sender->Tag() == 13) Close();
  // Adding does not close the dialog, so several actions can be added one after the other.
  if (Sender->Tag() == 20) AddAction();
}

bool TSettingsContainerActionListNewActionDialogSpr::AddAction() {
  if (!FHost.GetActionListControl) return false;
  // The target is asked for at each click, so the action goes to whichever control the container
  // names at that moment. Neither cast matches a null pointer or another kind of control, and the
  // result is then false.
  wxWindow* control = FHost.GetActionListControl(ControlIndex);
  if (auto* list = dynamic_cast<TVirtualListView*>(control)) return ActionPanel->AddActionToList(list);
  if (auto* memo = dynamic_cast<TAdvancedMemo*>(control)) return ActionPanel->AddActionToMemo(memo);
  return false;
}

// ---------------------------------------------------------------------------
// Entry points
// ---------------------------------------------------------------------------

TSettingsContainerActionListEditorSpr* OpenActionListEditor(wxWindow* AParent, const TActionListEditorHost& AHost,
                                                            int32_t AEditorID, int32_t AControlIndex,
                                                            TActionListObj* AActionList, const std::string& AFolder,
                                                            const std::string& AExtension, int32_t AListType,
                                                            const std::string& AText, int32_t AListKind,
                                                            int32_t ADialogMode, int32_t ALanguage) {
  // The form has no owner and ends itself with Destroy when it is closed, so the caller must not
  // delete it and should drop the pointer when OnUnregister fires. The host is set before
  // ShowEditor, while the events can be set only on the returned form. AListKind is passed on as
  // the group of action types.
  auto* e = new TSettingsContainerActionListEditorSpr(nullptr, AParent);
  e->SetContainer(AHost);
  e->ShowEditor(AEditorID, AControlIndex, AActionList, AFolder, AExtension, AListType, AText, AListKind, ADialogMode,
                ALanguage);
  return e;
}

TSettingsContainerActionListNewActionDialogSpr* OpenNewActionDialog(wxWindow* AParent,
                                                                     const TActionListEditorHost& AHost,
                                                                     int32_t ADialogID, int32_t AControlIndex,
                                                                     TActionListObj* AActionList, int32_t AGroup,
                                                                     int32_t ALanguage) {
  // The same ownership holds here: the dialog destroys itself on closing and reports its ID
  // through OnUnregister just before that.
  auto* d = new TSettingsContainerActionListNewActionDialogSpr(nullptr, AParent);
  d->SetContainer(AHost);
  d->ShowDialog(ADialogID, AControlIndex, AActionList, AGroup, ALanguage);
  return d;
}
