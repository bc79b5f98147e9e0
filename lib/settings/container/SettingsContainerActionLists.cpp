// The list views (kinds 35 and 37) and the action lists (kind 41) of the
// settings container: their views, the shared action-list menu, loading and
// converting lists between the row view and the text view.
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "AdvancedMemo.h"
#include "ExpandablePanel.h"
#include "IDComboBox.h"
#include "PaddingButton.h"
#include "QNKActionLists.h"
#include "QNKControlHelpers.h"
#include "QNKFileFuncs.h"
#include "RawPanel.h"
#include "SettingsContainer.h"
#include "SettingsContainerDialogs.h"
#include "VirtualListView.h"
#include "VxLayout.h"
#include "VxMenus.h"
#include "VxServices.h"

namespace {

// Drops bytes up to and including the space, so control characters go too, from both ends: "\t a
// b\n" gives "a b", and text of blanks gives an empty string, which ActionListCopy tests for. The
// unsigned casts keep UTF-8 bytes above 127 from comparing as negative and being cut.
std::string TrimmedText(const std::string& AText) {
  size_t b = 0, e = AText.size();
  while (b < e && static_cast<unsigned char>(AText[b]) <= ' ') ++b;
  while (e > b && static_cast<unsigned char>(AText[e - 1]) <= ' ') --e;
  return AText.substr(b, e - b);
}

// The option words of the add/remove option items, in option order.
const char* const kOptionWords[6] = {"-c (case)", "-r (regex)", "-a (match all)", "-w (repeat)", "-i (include)",
                                     "-x (exclude)"};

}  // namespace

// ---------------------------------------------------------------------------
// List views (kind 35) and their button rows (kind 37).

wxWindow* TSettingsContainer::BuildListView(int32_t AID, wxWindow* AParent) {
  const TSettingsContainerControl& c = Controls[AID];
  auto* lv = new TVirtualListView(this, AParent);
  lv->SetMultiSelect(true);
  // Columns and cells are counted over the valid children only: with children valid, invalid,
  // valid the two columns get cells 0 and 1, without a gap.
  int32_t cell = 0;
  for (int32_t child : c.Children) {
    if (!ValidControl(child)) continue;
    lv->AddColumn(vlvColCustomStr, cell, "Col", 100, cell);
    ++cell;
  }
  lv->SetSize(-1, ScaleDesign(120));
  return lv;
}

wxWindow* TSettingsContainer::BuildListViewButtons(int32_t AID, wxWindow* AParent) {
  auto* row = new TRawPanel(this, AParent);
  int h = 0;
  for (int32_t tag = 1; tag <= 4; ++tag) {
    auto* b = new TPaddingButton(this, row);
    b->SetCaption("Button" + std::to_string(tag));
    b->SetAutoSize(true);
    b->SetTag(tag);
    ::SetAlign(b, alLeft);
    SetDesignBorderSpacing(b, 0, 0, 4, 5);
    b->Move(tag * 1000, 0);  // left to right in tag order
    // The click passes the record of the button row; ListButtonClick finds the list view from it
    // at the time of the click.
    b->OnClick = [this, AID, tag](TComponent*) { ListButtonClick(AID, tag); };
    HookWheel(b);
    h = std::max(h, b->GetBestSize().y + ScaleDesign(5));
  }
  row->SetSize(-1, h);
  return row;
}

// Acts on the list whose control ID the button row keeps in ValueInt. A record of 0 or below, or
// one of another kind, does nothing.
void TSettingsContainer::ListButtonClick(int32_t AButtonsRecord, int32_t AButtonTag) {
  if (AButtonsRecord <= 0 || !ValidControl(AButtonsRecord) || Controls[AButtonsRecord].Kind != sckListViewButtons)
    return;
  const int32_t listID = Controls[AButtonsRecord].ValueInt;
  // The cast gives null for a missing window as well as for one of another class, so
  // Controls[listID] below is read only when a list view stands behind the ID.
  auto* lv = dynamic_cast<TVirtualListView*>(GetControl(listID));
  if (!lv) return;
  switch (AButtonTag) {
    case 1: {
      TSettingsContainerVirtualListViewDialog dlg;
      for (int32_t child : Controls[listID].Children) {
        if (!ValidControl(child)) continue;
        const int32_t p = Controls[child].Parameter;
        // The child's Parameter is an index into ColumnDefinitions. A child without a definition
        // still gets a field, with an empty caption and field type 0, so the fields keep the order
        // of the children.
        const bool hasDef = p >= 0 && p < static_cast<int32_t>(ColumnDefinitions.size());
        std::string caption;
        if (hasDef && OnGetTextByIndex && ColumnDefinitions[p].TextIndex >= 0)
          caption = OnGetTextByIndex(ColumnDefinitions[p].TextIndex);
        const int32_t ft = hasDef ? ColumnDefinitions[p].FieldType : 0;
        // Column type 0 becomes dialog type 1, a one-line edit; type 2 stays 2, a check box;
        // anything else becomes 0, a memo. The value "1" is plain text in the edit and the memo
        // and a tick in the check box.
        dlg.AddField(ft == 0 ? 1 : ft == 2 ? 2 : 0, caption, "1");
      }
      dlg.Execute();
      // Form is created inside Execute, which returns while the window is still open, so the
      // registration has to follow it.
      RegisterDialog(dlg.Form);
      break;
    }
    case 3:
      lv->DeleteSelectedItems();
      break;
    case 4:
      lv->Clear();
      break;
    default:
      break;
  }
}

// ---------------------------------------------------------------------------
// Action lists: the views.

wxWindow* TSettingsContainer::BuildActionList(int32_t AID, wxWindow* AParent) {
  const int32_t wi = ActionListOfControl(AID);
  if (wi < 0) return nullptr;
  // The views run parallel to ActionLists and share its index. The resize comes before the
  // reference w is taken, since growing the vector can move its elements. For the same reason the
  // handlers below capture the index or the control ID and look the wrapper up again.
  if (static_cast<int32_t>(FActionListViews.size()) < static_cast<int32_t>(ActionLists.size()))
    FActionListViews.resize(ActionLists.size());
  TSettingsContainerActionListState& al = ActionLists[wi];
  TSettingsContainerActionListWrapper& w = FActionListViews[wi];
  w.ControlIndex = AID;
  // Without an action-type table no row can be read: the text view shows
  // the list then.
  if (!ActionTypes) al.ViewMode = 1;

  w.ComboBox = new TIDComboBox(this, AParent);
  w.ComboBox->SetDropDownCount(20);
  w.ComboBox->SetAllowEditing(false);
  w.ComboBox->OnChange = [this](TComponent* s) { ControlChange(s); };
  Place(w.ComboBox, AID, false, false);
  ::Layout(w.ComboBox).BorderSpacing.Top = ScaleDesign(9);

  w.Panel = new TExpandablePanel(this, AParent);
  // Height was stored by OnResize below in real pixels and is used as it is; only the default is a
  // design size that needs scaling.
  w.Panel->SetSize(-1, al.Height > 0 ? al.Height : ScaleDesign(kActionListDefaultHeight));
  ::SetConstraints(w.Panel, TSizeConstraints{0, ScaleDesign(75), 0, 0});
  w.Panel->ResizeAreaBottom = ScaleDesign(7);
  Place(w.Panel, AID, false, false);
  {
    TLayoutInfo& li = ::Layout(w.Panel);
    li.BorderSpacing.Top = ScaleDesign(8);
    li.BorderSpacing.Bottom = 0;
  }
  // The new height goes into the list's state, so a later build starts with it. Until the
  // container is arranged, the height is only stored and no new layout is started.
  w.Panel->OnResize = [this, wi](TComponent*) {
    if (wi < static_cast<int32_t>(FActionListViews.size()) && FActionListViews[wi].Panel)
      ActionLists[wi].Height = FActionListViews[wi].Panel->GetSize().y;
    if (FArranged) Relayout();
  };

  w.ListView = new TVirtualListView(this, w.Panel);
  w.ListView->SetTag(AID);
  w.ListView->SetMultiSelect(true);
  w.ListView->SetColumnAutoSize(true);
  w.ListView->AllowDublicates = true;
  ::SetAlign(w.ListView, alClient);
  SetDesignBorderSpacing(w.ListView, 0, 0, 0, 7);
  const char* columns[5] = {"Action", "Scope", "Parameter 1", "Parameter 2", "Options"};
  const int widths[5] = {130, 140, 165, 165, 100};
  // The first column has no editor. The others offer text input, which ActionListCellEditable then
  // allows or refuses for the row at hand.
  for (int32_t k = 0; k < 5; ++k)
    w.ListView->AddColumn(vlvColCustomStr, k, columns[k], widths[k], k, vlvAlignLeft,
                          k == 0 ? vlvEditNone : vlvEditText);
  w.ListView->OnCellChangeInit = [this](TVirtualListViewRows* s, const TVirtualListViewCellInfo& ci, int32_t idx,
                                        int32_t id, std::string& v, bool& can, bool& show) {
    ActionListCellEditable(s, ci, idx, id, v, can, show);
  };
  w.ListView->OnCopy = [this, AID](TVirtualListViewRows*) { ActionListCopy(AID); };
  w.ListView->OnPaste = [this, AID](TVirtualListViewRows*) { ActionListPaste(AID); };
  w.ListView->OnChange = [this, AID](TVirtualListViewRows*) { ActionListRowsChanged(AID); };
  // Both views exist all the time inside the same panel, and ViewMode decides which one is shown:
  // 0 the rows, 1 the text. A conversion reads one view and fills the other, so the hidden one
  // must not be destroyed.
  w.ListView->Show(al.ViewMode == 0);

  w.Memo = new TAdvancedMemo(this, w.Panel, false);
  w.Memo->SetTag(AID);
  ::SetAlign(w.Memo, alClient);
  SetDesignBorderSpacing(w.Memo, 0, 0, 0, 7);
  ApplyMonospace(w.Memo);
  w.Memo->OnChange = [this, AID](TComponent*) { ActionListTextChanged(AID); };
  w.Memo->Show(al.ViewMode == 1);

  for (wxWindow* view : {static_cast<wxWindow*>(w.ListView), static_cast<wxWindow*>(w.Memo)}) {
    // The list view draws its rows in a window of their own, so the menu is bound there and to the
    // list view itself. The memo is its own target, and the test below keeps it from being bound
    // twice.
    wxWindow* target = view == w.ListView ? w.ListView->RowsWindow() : view;
    auto show = [this, AID, view](wxContextMenuEvent&) { ShowActionListMenu(AID, view); };
    target->Bind(wxEVT_CONTEXT_MENU, show);
    if (target != view) view->Bind(wxEVT_CONTEXT_MENU, show);
  }

  w.ButtonRow = new TRawPanel(this, AParent);
  const char* captions[4] = {"New Action...", "New Action List...", "Edit...", "Delete"};
  // The addresses let the loop store each button in its own wrapper field: tag 1 goes to
  // ButtonAddAction, tag 4 to ButtonDeleteList. The order must match that of the captions.
  TPaddingButton** buttons[4] = {&w.ButtonAddAction, &w.ButtonNewList, &w.ButtonEditList, &w.ButtonDeleteList};
  int h = 0;
  for (int32_t tag = 1; tag <= 4; ++tag) {
    auto* b = new TPaddingButton(this, w.ButtonRow);
    *buttons[tag - 1] = b;
    b->SetCaption(captions[tag - 1]);
    b->SetAutoSize(true);
    b->SetTag(tag);
    ::SetAlign(b, alLeft);
    SetDesignBorderSpacing(b, 0, 3, 4, 2);
    b->Move(tag * 1000, 0);
    b->OnClick = [this](TComponent* s) { ActionListButtonClick(s); };
    HookWheel(b);
    h = std::max(h, b->GetBestSize().y + ScaleDesign(5));
  }
  w.ButtonRow->SetSize(-1, h);
  Place(w.ButtonRow, AID, false, false);
  // Creates the shared menu now, because ActionListMenuItem returns null as long as there is none.
  ActionListMenu();
  return w.ComboBox;
}

// Gives null for a negative index, so the result of ActionListOfControl can be passed in
// unchecked, and for a list whose views have not been built. The pointer leads into the vector and
// holds only until that is resized.
const TSettingsContainerActionListWrapper* TSettingsContainer::GetActionListWrapper(int32_t AWrapperIndex) const {
  return AWrapperIndex >= 0 && AWrapperIndex < static_cast<int32_t>(FActionListViews.size())
             ? &FActionListViews[AWrapperIndex]
             : nullptr;
}

// The wrapper is tested before ActionLists is indexed; this is what keeps a negative index away
// from it.
wxWindow* TSettingsContainer::GetActionListControl(int32_t AControlID) const {
  const int32_t wi = ActionListOfControl(AControlID);
  const TSettingsContainerActionListWrapper* w = GetActionListWrapper(wi);
  if (!w) return nullptr;
  if (ActionLists[wi].ViewMode == 0) return w->ListView;
  if (ActionLists[wi].ViewMode == 1) return w->Memo;
  return nullptr;
}

void TSettingsContainer::LoadActionListNames() {
  namespace fs = std::filesystem;
  for (int32_t wi = 0; wi < static_cast<int32_t>(FActionListViews.size()); ++wi) {
    TSettingsContainerActionListWrapper& w = FActionListViews[wi];
    if (w.ControlIndex < 0 || !w.ComboBox) continue;
    const TSettingsContainerActionListState& al = ActionLists[wi];
    const std::string folder = ActionListFolder(wi);
    const std::string suffix = "." + al.Extension;
    std::vector<std::string> names;
    std::error_code ec;
    // The folder and its subfolders: a list in a subfolder is named relative
    // to the folder ("sub/x"). Folders that cannot be read are left out, and
    // so are hidden lists and hidden folders, as the file finder leaves them.
    // Only a list that can be read is offered: a file without read
    // permission, a pipe, a folder named like a list, or a link leading out
    // of the folder used to be offered, and choosing one loaded nothing.
    const auto options = fs::directory_options::skip_permission_denied;
    // An error such as a missing folder ends the walk but not the refill: the names found so far
    // are kept, and the default list is offered in either case. The second error code is separate
    // so that a failed test of one entry does not end the walk.
    for (fs::recursive_directory_iterator it(folder, options, ec), end; !ec && it != end; it.increment(ec)) {
      std::error_code ec2;
      // Searching backwards from position 0 tests for a leading dot only. A hidden folder must
      // also be barred from recursion, as skipping its entry alone would still walk its contents.
      if (it->path().filename().string().rfind('.', 0) == 0) {
        if (it->is_directory(ec2)) it.disable_recursion_pending();
        continue;
      }
      if (!it->is_regular_file(ec2)) continue;
      const std::string full = it->path().string();
      if (full.compare(0, folder.size(), folder) != 0) continue;
      // With the folder "/l/" and the extension "txt", the file "/l/sub/x.txt" gives the name
      // "sub/x.txt". The chooser shows "sub/x" and keeps the full name as the ID by which the list
      // is selected.
      const std::string name = full.substr(folder.size());
      // The length is tested first, so that the subtraction cannot wrap around for a name shorter
      // than the suffix.
      if (name.size() <= suffix.size() || name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
        continue;
      if (!ActionListNameIsPlain(name) || ActionListPath(wi, name).empty()) continue;
      // This holds only for the moment of the refill; LoadActionListBuiltIn therefore still
      // catches a read error when the list is chosen.
      if (::access(full.c_str(), R_OK) != 0) continue;
      names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    // The earlier value is put back afterwards, so a refill in the middle of a load does not end
    // the guard of that load.
    const bool wasLoading = Loading;
    Loading = true;
    w.ComboBox->BeginUpdate();
    w.ComboBox->Clear();
    w.ComboBox->AddItem("Default List", "default", kActionListTypeDefault);
    for (const std::string& n : names)
      w.ComboBox->AddItem(n.substr(0, n.size() - suffix.size()), n, kActionListTypeFile);
    w.ComboBox->EndUpdate();
    w.ComboBox->SetSorted(true);
    // Clearing the chooser loses its selection, so it is taken again from the control's settings
    // value once the items are in.
    if (ValidControl(w.ControlIndex)) w.ComboBox->SetSelectedStrId(Controls[w.ControlIndex].ValueStr);
    Loading = wasLoading;
  }
}

// ---------------------------------------------------------------------------
// Rows between the view and the plain table of the row operations.

void TSettingsContainer::ActionListRowsFromView(int32_t AWrapperIndex, TActionListRowTable& ARows) const {
  // Cleared before the view is looked up, so that a list without a view gives an empty table and
  // not the caller's old rows.
  ARows.Clear();
  const TSettingsContainerActionListWrapper* w = GetActionListWrapper(AWrapperIndex);
  if (!w || !w->ListView) return;
  const TVirtualListView* lv = w->ListView;
  for (int32_t i = 0; i < lv->GetItemCount(); ++i) {
    const TVirtualListViewItem& item = lv->ItemRecords[static_cast<size_t>(i)];
    TActionListRow row;
    row.ID = item.ID;
    row.Tag = item.Tag;
    row.Cells = item.StrCells;
    // Pads or cuts the row, so that each one in the table has exactly ActionListCellCount cells.
    row.Cells.resize(ActionListCellCount);
    // The item index is the place in the records, the row is the place in the display. An item
    // without a row counts as not selected.
    const int32_t r = lv->RowOfItemIndex(i);
    row.Selected = r >= 0 && lv->IsRowSelected(r);
    ARows.Items.push_back(std::move(row));
  }
}

// Replaces the rows of the view without this counting as an edit: ActionListRowsChanged returns at
// once while ActionListUpdating is set. A caller whose change is an edit must report it
// afterwards, as ActionListPaste and ActionListMenuClick do. The flag returns to its earlier
// value, not to false, because LoadActionListBuiltIn calls this with the flag already set.
void TSettingsContainer::ActionListRowsToView(int32_t AWrapperIndex, const TActionListRowTable& ARows) {
  const TSettingsContainerActionListWrapper* w = GetActionListWrapper(AWrapperIndex);
  if (!w || !w->ListView) return;
  TVirtualListView* lv = w->ListView;
  const bool was = ActionListUpdating;
  ActionListUpdating = true;
  lv->BeginUpdate();
  lv->ClearSilent();
  for (const TActionListRow& row : ARows.Items) lv->AddItemWithTag(row.ID, row.Tag, row.Cells, {});
  lv->EndUpdate();
  // The selection is set after the rows are in place, because each item index must first be
  // translated to its row in the display.
  lv->ClearSelection();
  for (int32_t i = 0; i < static_cast<int32_t>(ARows.Items.size()); ++i)
    if (ARows.Items[i].Selected) {
      const int32_t r = lv->RowOfItemIndex(i);
      if (r >= 0) lv->SetRowSelected(r, true);
    }
  lv->Refresh();
  ActionListUpdating = was;
}

// ---------------------------------------------------------------------------
// Loading and converting.

std::string TSettingsContainer::UnwrittenActionListText(int32_t AWrapperIndex) const {
  const std::string file = ValidActionList(AWrapperIndex) ? ActionLists[AWrapperIndex].ListFile : std::string();
  return "The changed list could not be written: " + file +
         (LastFileSaveError() != 0 ? ": " + SystemErrorText(LastFileSaveError()) : std::string());
}

// Gets a text first and then fills the view that ViewMode names. The two named types load a list
// and make it the current one. The two conversion types carry the content of one view to the other
// and leave the list name, Modified and EditedText alone. ViewMode must therefore be set before a
// conversion is asked for. On false the views keep their content.
bool TSettingsContainer::LoadActionListBuiltIn(int32_t AControlID, int32_t AListType, const std::string& AListName) {
  const int32_t wi = ActionListOfControl(AControlID);
  if (wi < 0) return false;
  TSettingsContainerActionListState& al = ActionLists[wi];
  const bool named = AListType == kActionListTypeDefault || AListType == kActionListTypeFile;
  // The pending edit is written before another list replaces it; when it
  // cannot be written the other list is not loaded (the chooser goes back
  // and says why), as loading it would drop the edit.
  if (named && al.Modified && (AListName != al.ListName || AListType != al.ListType) && !SaveActionList(wi)) {
    FActionListLoadError = UnwrittenActionListText(wi);
    return false;
  }
  std::string path, text;
  TActionListRowTable rows;
  switch (AListType) {
    case kActionListTypeDefault:
      // The path stays empty here, so ListFile is empty for as long as the default list is the
      // current one.
      text = al.DefaultText;
      break;
    case kActionListTypeFile:
      // A list named by a settings value must be a file of the list folder.
      FActionListLoadError.clear();
      path = ActionListPath(wi, AListName);
      if (path.empty()) {
        FActionListLoadError = "The list lies outside its folder: " + AListName;
        return false;
      }
      // A list that cannot be read (no permission, a pipe, a folder) loads
      // nothing and changes nothing: its read error went up through the
      // chooser's change handler.
      try {
        text = LoadActionListFile(path);
      } catch (const EStreamError& e) {
        FActionListLoadError = e.what();
        return false;
      }
      break;
    case kActionListTextToRows: {
      const TSettingsContainerActionListWrapper* w = GetActionListWrapper(wi);
      text = w && w->Memo ? w->Memo->Text() : std::string();
      break;
    }
    case kActionListRowsToText:
      if (ActionTypes) {
        ActionListRowsFromView(wi, rows);
        ActionListRowsToText(text, rows, *ActionTypes, false);
      }
      break;
    default:
      return false;
  }
  if (const TSettingsContainerActionListWrapper* w = GetActionListWrapper(wi)) {
    const bool was = ActionListUpdating;
    ActionListUpdating = true;
    // The target follows from the view mode, not from AListType. The flag around it keeps the
    // filling from being taken for an edit by the change handlers.
    if (al.ViewMode == 0 && ActionTypes && w->ListView) {
      rows.Clear();
      ActionListTextToRows(rows, *ActionTypes, text, true);
      ActionListRowsToView(wi, rows);
    } else if (w->Memo) {
      w->Memo->SetText(text);
    }
    ActionListUpdating = was;
  }
  // A failed load has returned before this point, so the state still names the old list. A
  // conversion skips the block, and a pending edit stays pending when the view is switched.
  if (named) {
    al.ListName = AListName;
    al.ListType = AListType;
    al.ListFile = path;
    al.Modified = false;
  }
  return true;
}

// ---------------------------------------------------------------------------
// Handlers of the views.

void TSettingsContainer::ActionListCopy(int32_t AControlID) {
  const int32_t wi = ActionListOfControl(AControlID);
  if (wi < 0 || !ActionTypes) return;
  TActionListRowTable rows;
  ActionListRowsFromView(wi, rows);
  std::string text;
  ActionListRowsToText(text, rows, *ActionTypes, true);
  // A blank result leaves the clipboard as it was.
  if (!TrimmedText(text).empty()) ClipboardSetText(text);
}

void TSettingsContainer::ActionListPaste(int32_t AControlID) {
  const int32_t wi = ActionListOfControl(AControlID);
  if (wi < 0 || !ActionTypes) return;
  TActionListRowTable rows;
  ActionListRowsFromView(wi, rows);
  // The count before and after tells whether the clipboard held any rows. If it did not, the view
  // is not rebuilt and the list is not marked as changed.
  const int32_t before = rows.GetItemCount();
  ActionListTextToRows(rows, *ActionTypes, ClipboardGetText(), false);
  if (rows.GetItemCount() == before) return;
  // This call suppresses the change handler of the view, hence the explicit report after it.
  ActionListRowsToView(wi, rows);
  // The pasted rows are an edit like any other: kept as the edited text,
  // so that saving writes them.
  ActionListRowsChanged(AControlID);
}

// Turns the whole list into text after each change of the rows, so EditedText has the same form
// whichever view was edited. Changes made by the container itself, while it updates or loads, are
// ignored.
void TSettingsContainer::ActionListRowsChanged(int32_t AControlID) {
  if (ActionListUpdating || Loading) return;
  const int32_t wi = ActionListOfControl(AControlID);
  if (wi < 0 || !ActionTypes) return;
  TActionListRowTable rows;
  ActionListRowsFromView(wi, rows);
  std::string text;
  ActionListRowsToText(text, rows, *ActionTypes, false);
  ActionLists[wi].EditedText = text;
  ActionLists[wi].Modified = true;
  if (OnCustomTabValueChange) OnCustomTabValueChange(this, AControlID, std::string(), 0, 0);
}

// Works without an action-type table, unlike ActionListRowsChanged, because the memo already holds
// the text. A negative index gives no wrapper and returns before ActionLists is indexed.
void TSettingsContainer::ActionListTextChanged(int32_t AControlID) {
  if (ActionListUpdating || Loading) return;
  const int32_t wi = ActionListOfControl(AControlID);
  const TSettingsContainerActionListWrapper* w = GetActionListWrapper(wi);
  if (!w || !w->Memo) return;
  ActionLists[wi].EditedText = w->Memo->Text();
  ActionLists[wi].Modified = true;
  if (OnCustomTabValueChange) OnCustomTabValueChange(this, AControlID, std::string(), 0, 0);
}

void TSettingsContainer::ActionListCellEditable(TVirtualListViewRows* Sender, const TVirtualListViewCellInfo& ACellInfo,
                                                int32_t AIndex, int32_t /*AID*/, std::string& /*AValue*/,
                                                bool& ACanChange, bool& /*AShowEditInput*/) {
  // Without a table or a valid item the answer of the view, as passed in ACanChange, stands.
  if (!Sender || !ActionTypes || AIndex < 0 || AIndex >= Sender->GetItemCount()) return;
  // The tag of an item is the index of its action type. A row whose tag is no valid index cannot
  // be edited at all.
  const int32_t type = Sender->ItemRecords[static_cast<size_t>(AIndex)].Tag;
  if (!ActionTypes->IsTypeIndex(type)) {
    ACanChange = false;
    return;
  }
  // The cell comes from the column's own record, as the position of a column need not equal its
  // cell; the position is used only when there is no record.
  int32_t cell = ACellInfo.ColumnIndex;
  if (ACellInfo.ColumnInfoIndex >= 0 && ACellInfo.ColumnInfoIndex < static_cast<int32_t>(Sender->ColumnInfos().size()))
    cell = Sender->ColumnInfos()[static_cast<size_t>(ACellInfo.ColumnInfoIndex)].CellIndex;
  // The leading colons call the free function; without them the name would find this method.
  ACanChange = ::ActionListCellEditable(ActionTypes->ActionTypes[static_cast<size_t>(type)], cell, ACanChange);
}

// ---------------------------------------------------------------------------
// The action-list menu.

TMenuItem* TSettingsContainer::ActionListMenu() {
  // One menu, built on the first call, serves all action lists. It belongs to none of them, so
  // ActionListMenuPopup records which list it is opened for.
  if (FActionListMenu) return FActionListMenu;
  FActionListMenu = new TMenuItem(nullptr);
  auto add = [this](int32_t ATag, const std::string& ACaption) {
    auto* item = new TMenuItem(FActionListMenu);
    item->Caption = ACaption;
    item->SetTag(ATag);
    // Separators have tag 0 and get no handler.
    if (ATag == scalmAddAction)
      item->OnClick = [this](TComponent* s) { ActionListMenuAddAction(s); };
    else if (ATag > 0)
      item->OnClick = [this](TComponent* s) { ActionListMenuClick(s); };
    FActionListMenu->Add(item);
  };
  add(scalmAddAction, "New Action...");
  add(0, "-");
  add(scalmCopy, "Copy");
  add(scalmPaste, "Paste");
  add(0, "-");
  add(scalmSwapParameters, "Swap Parameters");
  // The offset from the first tag is the option number, which also indexes kOptionWords and is the
  // bit tested in ActionListMenuPopup. Offset 2, for example, is "-a (match all)". The three must
  // keep the same order.
  for (int32_t o = 0; o < 6; ++o) add(scalmAddOption0 + o, std::string("Add Option ") + kOptionWords[o]);
  for (int32_t o = 0; o < 6; ++o) add(scalmRemoveOption0 + o, std::string("Remove Option ") + kOptionWords[o]);
  add(0, "-");
  add(scalmDeleteSelected, "Remove Selected");
  add(scalmDeleteUnselected, "Remove not Selected");
  add(scalmDeleteAll, "Remove all");
  add(0, "-");
  add(scalmShowRows, "Show as List");
  add(scalmShowText, "Show as Text");
  add(0, "-");
  add(scalmDiscardChanges, "Discard Changes");
  return FActionListMenu;
}

TMenuItem* TSettingsContainer::ActionListMenuItem(int32_t ATag) const {
  // All separators share tag 0, so that tag cannot name a single item.
  if (!FActionListMenu || ATag <= 0) return nullptr;
  for (int i = 0; i < FActionListMenu->Count(); ++i)
    if (FActionListMenu->Items(i)->Tag() == ATag) return FActionListMenu->Items(i);
  return nullptr;
}

// Fits the shared menu to one list and records that list as the target of the next click. It has
// to run before each opening, since the items still show the state of the last list.
void TSettingsContainer::ActionListMenuPopup(int32_t AControlID) {
  TMenuItem* menu = ActionListMenu();
  const int32_t wi = ActionListOfControl(AControlID);
  if (wi < 0) return;
  FActionListMenuTarget = AControlID;
  const TSettingsContainerActionListState& al = ActionLists[wi];
  const bool v = al.ViewMode == 0;
  TActionListRowTable rows;
  // The rows are read in text mode too, when the hidden list view can lag behind the text. The
  // items that work on rows therefore also test v.
  ActionListRowsFromView(wi, rows);
  const int32_t n = rows.GetItemCount();
  int32_t s = 0;
  for (const TActionListRow& r : rows.Items) s += r.Selected ? 1 : 0;
  int32_t canAdd = 0, present = 0;
  if (v && ActionTypes) ActionListGetOptionStates(rows, *ActionTypes, true, canAdd, present);
  for (int i = 0; i < menu->Count(); ++i) {
    TMenuItem* item = menu->Items(i);
    const intptr_t tag = item->Tag();
    // Separators are all shown at first; which of them are needed can be decided only after the
    // loop, when the visibility of the other items is known.
    if (item->IsSeparator()) {
      item->Visible = true;
      continue;
    }
    bool show = false;
    switch (tag) {
      case scalmAddAction: show = true; break;
      case scalmCopy: show = v && s > 0; break;
      case scalmPaste: show = v && !ClipboardGetText().empty(); break;
      case scalmSwapParameters: show = v && ActionTypes && ActionListCanSwapParameters(rows, *ActionTypes); break;
      case scalmDeleteSelected:
      // With 2 of 5 rows selected both items show. With 0 or 5 selected both are hidden, and
      // Remove all covers the full list.
      case scalmDeleteUnselected: show = v && s > 0 && s != n; break;
      case scalmDeleteAll: show = v && n > 0; break;
      case scalmDiscardChanges: show = al.Modified; break;
      case scalmShowRows: show = !v && ActionTypes; break;
      case scalmShowText: show = v; break;
      default:
        // Each option is one bit of the mask: canAdd = 5, binary 101, shows the add items of
        // options 0 and 2 and hides the other four.
        if (tag >= scalmAddOption0 && tag < scalmAddOption0 + 6)
          show = v && ((canAdd >> (tag - scalmAddOption0)) & 1);
        else if (tag >= scalmRemoveOption0 && tag < scalmRemoveOption0 + 6)
          show = v && ((present >> (tag - scalmRemoveOption0)) & 1);
        break;
    }
    item->Visible = show;
  }
  TidyMenuSeparators(menu);
}

void TSettingsContainer::ShowActionListMenu(int32_t AControlID, wxWindow* AWindow) {
  ActionListMenuPopup(AControlID);
  PopupMenuAt(AWindow, ActionListMenu());
}

void TSettingsContainer::ActionListMenuClick(TComponent* Sender) {
  auto* item = dynamic_cast<TMenuItem*>(Sender);
  // Accepts only direct items of the shared menu, as the tags have a meaning only there.
  if (!item || !FActionListMenu || item->Parent() != FActionListMenu) return;
  // The item does not know its list; it is the one for which the menu was last prepared.
  const int32_t id = FActionListMenuTarget;
  const int32_t wi = ActionListOfControl(id);
  if (wi < 0 || wi >= static_cast<int32_t>(FActionListViews.size())) return;
  TSettingsContainerActionListState& al = ActionLists[wi];
  TSettingsContainerActionListWrapper& w = FActionListViews[wi];
  if (!w.ListView || !w.Memo) return;
  // A handler in OnLoadActionList takes the place of the built-in loading completely; it is not
  // called in addition.
  auto load = [this, id](int32_t AType, const std::string& AName) {
    if (OnLoadActionList)
      OnLoadActionList(id, AType, AName);
    else
      LoadActionListBuiltIn(id, AType, AName);
  };
  const intptr_t tag = item->Tag();
  bool rowsChanged = false;
  TActionListRowTable rows;
  switch (tag) {
    case scalmDeleteSelected:
      w.ListView->DeleteSelectedItems();
      break;
    case scalmDeleteUnselected:
      w.ListView->DeleteUnselectedItems();
      break;
    case scalmDeleteAll:
      w.ListView->Clear();
      break;
    case scalmShowRows:
      if (!ActionTypes) break;
      w.Memo->Hide();
      w.ListView->Show();
      // Set before the load, which picks the view to fill by this mode. The text is still read
      // from the memo, which is hidden but keeps its content.
      al.ViewMode = 0;
      load(kActionListTextToRows, al.ListName);
      w.Panel->Layout();
      Realign(w.Panel);
      break;
    case scalmShowText:
      w.ListView->Hide();
      w.Memo->Show();
      al.ViewMode = 1;
      load(kActionListRowsToText, al.ListName);
      Realign(w.Panel);
      break;
    case scalmCopy:
      // Goes through the handler that BuildActionList installed.
      if (w.ListView->OnCopy) w.ListView->OnCopy(w.ListView);
      break;
    case scalmPaste:
      if (w.ListView->OnPaste) w.ListView->OnPaste(w.ListView);
      break;
    case scalmSwapParameters:
      if (!ActionTypes) break;
      ActionListRowsFromView(wi, rows);
      ActionListSwapParameters(rows, *ActionTypes);
      ActionListRowsToView(wi, rows);
      rowsChanged = true;
      break;
    case scalmDiscardChanges:
      // The edit is dropped before the list is loaded again, so nothing is left that could be
      // saved in place of the stored text.
      al.Modified = false;
      al.EditedText.clear();
      load(al.ListType, al.ListName);
      if (OnCustomTabValueChange) OnCustomTabValueChange(this, id, std::string(), 0, 0);
      break;
    default:
      if (!ActionTypes) break;
      if (tag >= scalmAddOption0 && tag < scalmAddOption0 + 6) {
        ActionListRowsFromView(wi, rows);
        ActionListAddOption(rows, *ActionTypes, static_cast<int32_t>(tag - scalmAddOption0));
      } else if (tag >= scalmRemoveOption0 && tag < scalmRemoveOption0 + 6) {
        ActionListRowsFromView(wi, rows);
        ActionListRemoveOption(rows, *ActionTypes, static_cast<int32_t>(tag - scalmRemoveOption0));
      } else {
        break;
      }
      // The option branches meet here: the table was read from the view and changed, and now goes
      // back with its selection.
      ActionListRowsToView(wi, rows);
      rowsChanged = true;
      break;
  }
  // Writing the rows back was silent, so the change is reported here once; this leads to
  // ActionListRowsChanged, which stores the edited text.
  if (rowsChanged && w.ListView->OnChange) w.ListView->OnChange(w.ListView);
}
