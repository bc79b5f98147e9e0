#include "FileListView.h"

#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <set>
#include <unordered_map>

#include <wx/app.h>
#include <wx/clipbrd.h>
#include <wx/combobox.h>
#include <wx/dataobj.h>
#include <wx/imaglist.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include "QNKBasic.h"
#include "ControlArranger.h"
#include "DropDownCount.h"
#include "QNKCheckMarkImages.h"
#include "QNKDocCSV.h"
#include "QNKDocHTML.h"
#include "QNKDocINI.h"
#include "QNKDocODSMinimal.h"
#include "QNKDocXLSXMinimal.h"
#include "QNKFileFuncs.h"
#include "QNKFileFilterOptionsDialog.h"
#include "QNKFileListViewColumnsDialog.h"
#include "QNKFileListViewDialogs.h"
#include "QNKFileListViewListInfo.h"
#include "QNKProgressDialogs.h"
#include "QNKSettingsWindow.h"
#include "QNKRegExprFuncs.h"
#include "QNKSysIcons.h"
#include "QNKTextFiles.h"
#include "QNKUtf8Chars.h"
#include "VxApplication.h"
#include "VxDialogs.h"
#include "VxInput.h"
#include "VxLayout.h"
#include "VxStdCtrls.h"

namespace {

int ListFormat(TFileListViewAlignment A) {
  return A == flvAlignRight ? wxLIST_FORMAT_RIGHT : A == flvAlignCenter ? wxLIST_FORMAT_CENTRE : wxLIST_FORMAT_LEFT;
}

// The items are the model's; the control changes a few fields the model has
// no setter for (check state, name and path after a rename, custom values).
TFileListViewItem& MutableItem(TFileListViewModel& AModel, int32_t AIndex) {
  return const_cast<TFileListViewItem&>(AModel.Items()[static_cast<size_t>(AIndex)]);
}

bool PathExists(const std::string& APath) {
  struct stat st {};
  return !APath.empty() && lstat(APath.c_str(), &st) == 0;
}

std::string FileExtUpper(const std::string& AFileName) {
  const size_t slash = AFileName.find_last_of('/');
  const size_t dot = AFileName.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
  return UTF8UpperCase(AFileName.substr(dot + 1));
}

}  // namespace

// ---------------------------------------------------------------------------
// The call-after seam

TFileListWxCallAfter::TFileListWxCallAfter(std::function<void()> AAfter)
    : FAfter(std::make_shared<std::function<void()>>(std::move(AAfter))) {}

TFileListWxCallAfter::~TFileListWxCallAfter() {
  // Functions still queued find the owner gone and do nothing.
  *FAfter = nullptr;
}

void TFileListWxCallAfter::Post(std::function<void()> AFunc) {
  std::weak_ptr<std::function<void()>> after = FAfter;
  if (!wxTheApp) return;
  wxTheApp->CallAfter([after, F = std::move(AFunc)] {
    auto a = after.lock();
    if (!a || !*a) return;
    GuardedCall(F);
    (*a)();
  });
}

// ---------------------------------------------------------------------------
// Links of host menu items and buttons

// Owned by the linked control: when the control is freed, the guard goes
// with it and the list forgets the link. When the link changes, the guard
// frees itself and the earlier control keeps running the list's command until
// the host resets its OnClick. When the list goes away, the guard also clears
// the control's OnClick, so no click reaches a list that no longer exists.
// The handler a linked control runs: a type of its own, so that the list
// finds its handler on the control again.
struct TFileListView::TLinkHandler {
  TFileListView* List;
  std::weak_ptr<bool> Alive;
  TLinkKind Kind;
  void operator()(TComponent* ASender) const {
    if (Alive.lock()) List->RunLink(Kind, ASender);
  }
};

class TFileListView::TLinkGuard : public TComponent {
 public:
  TLinkGuard(TComponent* AControl, TFileListView* AList, TLinkKind AKind, TNotifyEvent* AOnClick)
      : TComponent(AControl), Control(AControl), List(AList), Kind(AKind), OnClick(AOnClick) {}
  ~TLinkGuard() override {
    if (List && List->FLinks[Kind] == this) List->FLinks[Kind] = nullptr;
  }
  // The list lets go; with AClearClick the control no longer runs the
  // list's command. A freed list used to clear the control's OnClick
  // whatever it held: a handler the host had put there after linking, or the
  // handler of another list linked to the control later, was erased and the
  // control went dead. Only a handler that is still this list's is cleared.
  void Release(bool AClearClick) {
    if (AClearClick && OnClick) {
      if (const TLinkHandler* h = OnClick->target<TLinkHandler>(); h && h->List == List) *OnClick = nullptr;
    }
    List = nullptr;
    delete this;
  }
  TComponent* Control;
  TFileListView* List;
  TLinkKind Kind;
  TNotifyEvent* OnClick;
};

TMenuItem* TFileListView::LinkedMenuItem(TLinkKind AKind) const {
  return FLinks[AKind] ? dynamic_cast<TMenuItem*>(FLinks[AKind]->Control) : nullptr;
}

TButton* TFileListView::LinkedButton(TLinkKind AKind) const {
  return FLinks[AKind] ? dynamic_cast<TButton*>(FLinks[AKind]->Control) : nullptr;
}

void TFileListView::Unlink(TLinkKind AKind, bool AClearClick) {
  if (TLinkGuard* g = FLinks[AKind]) {
    FLinks[AKind] = nullptr;
    g->Release(AClearClick);
  }
}

void TFileListView::RunLink(TLinkKind AKind, TComponent* ASender) {
  switch (AKind) {
    case lnkExport: MenuItemExportClick(ASender); break;
    case lnkImport: MenuItemImportClick(ASender); break;
    case lnkAddFiles:
    case lnkButtonAddFiles: AddFilesClick(ASender); break;
    case lnkSearchFolder:
    case lnkButtonSearchFolder: SearchFolderClick(ASender); break;
    case lnkRemoveAll:
    case lnkButtonRemoveAll: RemoveAllClick(ASender); break;
    case lnkRemoveSelected: RemoveSelectedClick(ASender); break;
    case lnkRemoveNotSelected: RemoveNotSelectedClick(ASender); break;
    case lnkButtonFilter: FilterClick(ASender); break;
    default: break;
  }
}

void TFileListView::MenuItemExportClick(TComponent*) { ShowExportDialog(); }
void TFileListView::MenuItemImportClick(TComponent*) { ShowImportDialog(); }
void TFileListView::AddFilesClick(TComponent*) { ShowAddFilesDialog(); }
void TFileListView::SearchFolderClick(TComponent*) { ShowSearchFolderDialog(true); }
void TFileListView::RemoveAllClick(TComponent*) { RemoveAll(); }
void TFileListView::RemoveSelectedClick(TComponent*) { RemoveSelected(); }
void TFileListView::RemoveNotSelectedClick(TComponent*) { RemoveNotSelected(); }
void TFileListView::FilterClick(TComponent*) { ShowFilterOptionsDialog(); }

void TFileListView::LinkMenuItem(TLinkKind AKind, TMenuItem* AItem) {
  if (LinkedMenuItem(AKind) == AItem && (AItem || !FLinks[AKind])) return;
  Unlink(AKind);
  if (!AItem) return;
  FLinks[AKind] = new TLinkGuard(AItem, this, AKind, &AItem->OnClick);
  AItem->OnClick = TLinkHandler{this, FAlive, AKind};
}

void TFileListView::LinkButton(TLinkKind AKind, TButton* AButton) {
  if (LinkedButton(AKind) == AButton && (AButton || !FLinks[AKind])) return;
  Unlink(AKind);
  if (!AButton) return;
  FLinks[AKind] = new TLinkGuard(AButton, this, AKind, &AButton->OnClick);
  AButton->OnClick = TLinkHandler{this, FAlive, AKind};
}

// ---------------------------------------------------------------------------
// Construction

namespace {
// The lists alive now: the settings window's column button hands over a
// plain pointer, which opens the columns dialog only while it names one.
std::set<TFileListView*>& LiveLists() {
  static std::set<TFileListView*> lists;
  return lists;
}

void RegisterSettingsButtonHandler() {
  static bool done = false;
  if (done) return;
  done = true;
  SetFileListButtonHandler([](void* ALinkedObject) {
    // The linked object is the list itself or its model.
    for (TFileListView* list : LiveLists())
      if (ALinkedObject && (ALinkedObject == list || ALinkedObject == &list->Model())) {
        list->ShowColumnsDialog();
        return;
      }
  });
}
}  // namespace

TFileListView::TFileListView(TComponent* AOwner, wxWindow* AParent)
    : TWinControl<wxListCtrl>(AOwner, AParent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                              wxLC_REPORT | wxLC_VIRTUAL | wxLC_SINGLE_SEL),
      FCallAfter(std::make_unique<TFileListWxCallAfter>([this] { Refresh(); })),
      FModel(std::make_unique<TFileListViewModel>(FCallAfter.get())),
      FAlive(std::make_shared<bool>(true)) {
  // The model's events are the control's: each ends in the control's event
  // of the same name (with the control as Sender), after what the window
  // itself has to do. These are the window's own hooks of the model, which a
  // host cannot replace through Model().
  FModel->OnItemCountChanged.FWindowHook = [this](int32_t ACount) { RowCountChanged(ACount); };
  // Every sort, whoever asked for it, shows its order at once (the
  // selection on the rows of its items).
  FModel->OnSortingDone.FWindowHook = [this] {
    FollowSelection();
    FollowEditItem();
    Refresh();
    FireEvent(OnSortingDone, this);
  };
  FModel->OnRearrangingDone.FWindowHook = [this] {
    FollowSelection();
    FollowEditItem();
    FireEvent(OnRearrangingDone, this);
  };
  // Before the rows change, the selection input not yet reported is taken
  // in (it names rows as they are now) and the focused item noted.
  FModel->FBeforeRowsChange = [this] {
    if (FModel->FRowsGeneration != FSelectionGeneration) return;
    FFocusKey = RowKeyOfRow(static_cast<int32_t>(FocusedRow()));
    if (FSelectionSync.Posted()) SyncSelection();
  };
  FModel->FItemsRemoving = [this](const std::function<bool(int32_t)>& ARemoved) { SelectedItemsRemoving(ARemoved); };
  // Every removal of the model (the control's commands, the file limit while
  // adding or when it is lowered) ends in the control's event.
  FModel->OnDeletionDone.FWindowHook = [this] { FireEvent(OnDeletionDone, this); };
  FModel->OnDeleteItem.FWindowHook = [this](int32_t ARow, int32_t AIndex, int32_t AID, bool& ACanDelete) {
    if (OnDeleteItem) GuardedCall([&] { OnDeleteItem(this, ARow, AIndex, AID, ACanDelete); });
  };
  FModel->OnCanAdd.FWindowHook = [this](const std::string& AFileName, int32_t AExpectedIndex, bool AIsFolder, bool& ACanAdd) {
    if (OnCanAdd) OnCanAdd(this, AFileName, AExpectedIndex, AIsFolder, ACanAdd);
  };
  FModel->OnAddingDone.FWindowHook = [this](const TIntArray& AAdded) { FireEvent(OnAddingDone, this, AAdded); };
  FModel->OnFetchCustomColumnContent.FWindowHook = [this](int32_t AIndex, const std::string& AFileName, int32_t& AID,
                                              TStrArray& AStrings, TInt64Array& AInts) {
    if (OnFetchCustomColumnContent) OnFetchCustomColumnContent(this, AIndex, AFileName, AID, AStrings, AInts);
  };
  FModel->OnFetchDynamicColumnContent.FWindowHook = [this](int32_t AIndex, int32_t AFetchID, const std::string& AFileName,
                                               int32_t& AID, std::string& AContent) {
    // Without a handler a dynamic cell shows "?".
    if (!OnFetchDynamicColumnContent) {
      AContent = "?";
      return;
    }
    OnFetchDynamicColumnContent(this, AIndex, AFetchID, AFileName, AID, AContent);
  };
  FModel->OnReadingOutStatus.FWindowHook = [this](int32_t ACurrent, int32_t ACount,
                                      const std::vector<TFileListViewReadingOutStatusInfoRec>& AStatus) {
    FireEvent(OnReadingOutStatus, this, ACurrent, ACount, AStatus);
  };
  // The model has sorted by a reader column when one is the automatic sort
  // column; the host's handler follows, then the rows repaint.
  FModel->OnReadingOutDone.FWindowHook = [this] {
    FireEvent(OnReadingOutDone, this);
    Refresh();
  };
  LiveLists().insert(this);
  RegisterSettingsButtonHandler();
  // The two steps of a search: a found entry is the last one found, an
  // entered folder the current folder; both bring the counters.
  FModel->OnSearchFoundEntry.FWindowHook = [this](const std::string& APath, int32_t AFiles, int32_t AFolders,
                                                  bool& ACancel) { SearchProgressStep(APath, false, AFiles, AFolders, ACancel); };
  FModel->OnSearchFolderEntered.FWindowHook = [this](const std::string& APath, int32_t AFiles, int32_t AFolders,
                                                     bool& ACancel) { SearchProgressStep(APath, true, AFiles, AFolders, ACancel); };
  // A folder search shows its progress window from its start; the window
  // closes when the search ends (unless several folders are searched under
  // one window, where a Cancel leaves the folders not yet searched out).
  FModel->OnSearchStart.FWindowHook = [this](const std::string& AFolder, bool& ACancel) { SearchStarts(AFolder, ACancel); };
  FModel->OnSearchDone.FWindowHook = [this] { FreeSearchProgress(); };
  FModel->OnFilterError.FWindowHook = [this](const std::string& AMessage, const std::string&) {
    FilterRanOut(AMessage);
  };
  FModel->OnNameFilterRanOut.FWindowHook = [this](const std::string& AMessage, int32_t, const std::string&) {
    NameFilterRanOut(AMessage);
  };
  FSysIcons = std::make_unique<TSysIconsImageList>();
  FCheckImages = std::make_unique<wxImageList>();
  // The category captions of the file types, singular and plural ("Website",
  // "Other"); the language layer replaces them.
  FTexts.FileTypeCaptions.clear();
  FTexts.FileTypeCaptionsPlural.clear();
  for (int32_t t = 0; t < 14; ++t) {
    FTexts.FileTypeCaptions.push_back(FileTypeToCaption(t, false));
    FTexts.FileTypeCaptionsPlural.push_back(FileTypeToCaption(t, true));
  }
  // The readers' progress records are named by the control's texts too,
  // which (but for the data medium) stay empty until a language is set.
  HandCaptionsToModel();
  ExportColumns = {{flvColName, 0}, {flvColSize, 0}, {flvColDate, 0}, {flvColPath, 0}};
  // InitialDir (the program's folder, or home for an installed program) and
  // DateFormat (the locale's short date and long time) are the model's.
  SetItemCount(0);
  SetShowFileIcons(true);
  SetColumns({flvColName, flvColDate, flvColSize, flvColPath});

  wxWindow* rows = RowsWindow();
  // Every row that gains or loses the selection is reported once. The
  // toolkit's list tells of single rows only (a range that Shift+click,
  // Shift+arrows or Ctrl+A select, and the rows a click clears, come without
  // an event), so the selection is compared with the one last reported:
  // once the toolkit has handled a click, a key or a change it reports
  // (the whole change of one input at once), and after the control's own
  // selection operations.
  for (auto type : {wxEVT_LIST_ITEM_SELECTED, wxEVT_LIST_ITEM_DESELECTED})
    Bind(type, [this](wxListEvent& e) {
      e.Skip();
      SyncSelectionLater();
    });
  Bind(wxEVT_LIST_COL_CLICK, [this](wxListEvent& e) {
    // A header click ends an open cell edit as leaving the editor does: the
    // text is stored in the edited file, then the editor closes before the
    // sort moves the rows. (It used to close without storing, and what the
    // user had typed was lost.)
    if (FEditing) {
      CommitCellEdit();
      EndCellEdit();
    }
    const int col = e.GetColumn();
    GuardedCall([&] { ColumnClicked(col); });
    e.Skip();
  });
  Bind(wxEVT_LIST_BEGIN_DRAG, [this](wxListEvent& e) {
    if (FAllowItemRearranging && GetSelectedItemCount() > 0) FDrag.Begin(*this);
    e.Skip();
  });
  Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
    e.Skip();
    if (FColumnAutoSize) CallAfter([this] { UpdateListColumns(false, true, false); });
  });
  Bind(wxEVT_CONTEXT_MENU, [this](wxContextMenuEvent& e) {
    if (!FPopupMenu) {
      e.Skip();
      return;
    }
    ShowPopupAt(e.GetPosition() == wxDefaultPosition ? wxGetMousePosition() : e.GetPosition());
  });
  if (rows) {
    for (auto type : {wxEVT_LEFT_DOWN, wxEVT_RIGHT_DOWN, wxEVT_MIDDLE_DOWN})
      rows->Bind(type, &TFileListView::MouseDown, this);
    rows->Bind(wxEVT_LEFT_UP, &TFileListView::MouseUp, this);
    rows->Bind(wxEVT_LEFT_DCLICK, &TFileListView::DoubleClick, this);
    rows->Bind(wxEVT_KEY_DOWN, &TFileListView::KeyDown, this);
    rows->Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) { EndDrag(false, wxPoint()); });
    // Scrolling or a column border drag moves the cells under an open
    // editor: it closes without storing.
    FEditor.BindClosing(*this, [this] { EndCellEdit(); });
  }
}

TFileListView::~TFileListView() {
  LiveLists().erase(this);
  *FAlive = false;
  FAlive.reset();
  // Linked controls no longer run the list's commands.
  for (int k = 0; k < lnkCount; ++k) Unlink(static_cast<TLinkKind>(k), true);
  FEditing = false;
  FDrag.Cancel(*this);
  // Readers stop before the window goes; queued results are dropped.
  auto& m = *FModel;
  m.OnItemCountChanged.FWindowHook = nullptr;
  m.OnFilterError.FWindowHook = nullptr;
  m.OnNameFilterRanOut.FWindowHook = nullptr;
  m.OnReadingOutDone.FWindowHook = nullptr;
  m.OnReadingOutStatus.FWindowHook = nullptr;
  m.OnSortingDone.FWindowHook = nullptr;
  m.OnRearrangingDone.FWindowHook = nullptr;
  m.OnDeletionDone.FWindowHook = nullptr;
  m.OnDeleteItem.FWindowHook = nullptr;
  m.OnCanAdd.FWindowHook = nullptr;
  m.OnAddingDone.FWindowHook = nullptr;
  m.OnFetchCustomColumnContent.FWindowHook = nullptr;
  m.OnFetchDynamicColumnContent.FWindowHook = nullptr;
  m.OnSearchFoundEntry.FWindowHook = nullptr;
  m.OnSearchFolderEntered.FWindowHook = nullptr;
  m.OnSearchStart.FWindowHook = nullptr;
  m.OnSearchDone.FWindowHook = nullptr;
  m.FBeforeRowsChange = nullptr;
  m.FItemsRemoving = nullptr;
  FSearchProgress.reset();
  FModel->StopReaders();
  SetImageList(nullptr, wxIMAGE_LIST_SMALL);
  DestroyChildren();
  if (FPopupMenu) {
    delete FPopupMenu;
    FPopupMenu = nullptr;
  }
  FModel.reset();
  FCallAfter.reset();
}

wxWindow* TFileListView::RowsWindow() const { return ListRowsWindow(*this); }

// ---------------------------------------------------------------------------
// Properties with effects

void TFileListView::SetShowFileIcons(bool AValue) {
  FShowFileIcons = AValue;
  ApplyRowImages();
}

void TFileListView::SetCheckboxes(bool AValue) {
  if (AValue == FCheckboxes) return;
  FCheckboxes = AValue;
  SetImageList(nullptr, wxIMAGE_LIST_SMALL);
  FCheckImages = std::make_unique<wxImageList>();
  if (AValue) FillCheckMarkImageList(*FCheckImages, this);
  ApplyRowImages();
}

void TFileListView::ApplyRowImages() {
  // The check box and the file's icon each have their own picture; with
  // both shown, each row shows the two side by side, the box first.
  SetImageList(nullptr, wxIMAGE_LIST_SMALL);
  FCheckIconImages.reset();
  FCheckIconIndexes.clear();
  wxImageList* images = nullptr;
  if (FCheckboxes && FShowFileIcons) {
    int cw = 0, ch = 0;
    FCheckImages->GetSize(0, cw, ch);
    const wxSize icon = FSysIcons->GetSize();
    FCheckIconImages = std::make_unique<wxImageList>(cw + ScaleDesign(2) + icon.x, std::max(ch, icon.y), true, 4);
    images = FCheckIconImages.get();
  } else if (FCheckboxes) {
    images = FCheckImages.get();
  } else if (FShowFileIcons) {
    images = FSysIcons.get();
  }
  SetImageList(images, wxIMAGE_LIST_SMALL);
  Refresh();
}

int TFileListView::CheckIconImage(bool AChecked, int AIconIndex) const {
  if (!FCheckIconImages) return AChecked ? 1 : 0;
  // A right-to-left list draws the picture at the rows' right edge as it
  // is: the box goes to the picture's right end there, at the edge.
  const bool rtl = GetLayoutDirection() == wxLayout_RightToLeft;
  const auto key = std::make_pair(AChecked ? 1 : 0, rtl ? -2 - AIconIndex : AIconIndex);
  if (auto found = FCheckIconIndexes.find(key); found != FCheckIconIndexes.end()) return found->second;
  const wxSize size = FCheckIconImages->GetSize();
  // A transparent picture: the box (drawn on white) at the reading side's
  // end, the icon with its own transparency beside it, both centred in the
  // height.
  wxImage picture(size.x, size.y);
  picture.SetAlpha();
  std::fill_n(picture.GetAlpha(), static_cast<size_t>(size.x) * static_cast<size_t>(size.y), 0);
  const auto paste = [&](wxImage AImage, int AX) {
    if (!AImage.IsOk()) return;
    if (!AImage.HasAlpha()) AImage.InitAlpha();
    const int y0 = (size.y - AImage.GetHeight()) / 2;
    for (int y = 0; y < AImage.GetHeight(); ++y)
      for (int x = 0; x < AImage.GetWidth(); ++x) {
        const int px = AX + x, py = y0 + y;
        if (px < 0 || py < 0 || px >= size.x || py >= size.y) continue;
        picture.SetRGB(px, py, AImage.GetRed(x, y), AImage.GetGreen(x, y), AImage.GetBlue(x, y));
        picture.SetAlpha(px, py, AImage.GetAlpha(x, y));
      }
  };
  const int box = AChecked ? 1 : 0;
  int cw = 0, ch = 0;
  FCheckImages->GetSize(0, cw, ch);
  if (box < FCheckImages->GetImageCount()) paste(FCheckImages->GetBitmap(box).ConvertToImage(), rtl ? size.x - cw : 0);
  if (AIconIndex >= 0 && AIconIndex < FSysIcons->GetImageCount())
    paste(FSysIcons->GetBitmap(AIconIndex).ConvertToImage(), rtl ? 0 : cw + ScaleDesign(2));
  const int index = FCheckIconImages->Add(wxBitmap(picture));
  FCheckIconIndexes[key] = index;
  return index;
}

void TFileListView::SetColumnAutoSize(bool AValue) {
  if (AValue == FColumnAutoSize) return;
  FColumnAutoSize = AValue;
  UpdateListColumns(false, true, false);
}

void TFileListView::SetReadOutVolumeInfo(bool AValue) {
  // Every write of True starts the volume reader, also when it was on.
  FModel->ReadOutVolumeInfo = AValue;
  if (AValue && FModel->ItemCount() > 0) FModel->StartReader(flrVolume);
}

void TFileListView::SetFileLimit(int32_t AValue) {
  if (AValue > 0 && AValue < FModel->ItemCount() && AValue != FModel->FileLimit) BeforeRemoval();
  FModel->SetFileLimit(AValue);
}

void TFileListView::SetMultiSelect(bool AValue) {
  if (AValue == MultiSelect()) return;
  SetSingleStyle(wxLC_SINGLE_SEL, !AValue);
}

void TFileListView::SetShowStandardPopUpMenu(bool AValue) {
  if (AValue == ShowStandardPopUpMenu()) return;
  if (AValue) {
    CreateStandardPopupMenu();
  } else {
    delete FPopupMenu;
    FPopupMenu = nullptr;
  }
}

namespace {
// The row filter as one text: two filters that give the same text are the same.
std::string FilterKey(const std::vector<TFileListViewFilterRec>& AFilters) {
  std::string key;
  for (const TFileListViewFilterRec& f : AFilters)
    key += std::to_string(f.ColumnType) + "\x1f" + std::to_string(f.Operator) + "\x1f" + (f.IgnoreCase ? "i" : "c") +
           "\x1f" + std::to_string(f.Kind) + "\x1f" + f.Value + "\x1e";
  return key + "on";
}
}  // namespace

void TFileListView::FilterRanOut(const std::string& AMessage) {
  const std::string key = FilterKey(FModel->Filters);
  if (key == FFilterRanOutShownFor) return;
  FFilterRanOutShownFor = key;
  // Shown once the change of rows is over: the filter runs inside sorting,
  // adding and editing. (A window destroyed first drops the call.)
  CallAfter([this, AMessage] { MessageDlg(FTexts.StrNote, AMessage, mtWarning, mbOK); });
}

void TFileListView::NameFilterRanOut(const std::string& AMessage) {
  // A search of several folders finishes an add per folder: the user is told
  // once, when the last folder is done.
  if (FKeepSearchProgress) {
    if (FNameFilterRanOutPending.empty()) FNameFilterRanOutPending = AMessage;
    return;
  }
  // Shown once the add is over: the report comes while adding finishes.
  CallAfter([this, AMessage] { MessageDlg(FTexts.StrNote, AMessage, mtWarning, mbOK); });
}

void TFileListView::RowCountChanged(int32_t ACount) {
  // A filter that tested every row, or none switched on, ends the report:
  // the same expression set again is told of again.
  if (!FModel->FilterOn() || FModel->FilterError().empty()) FFilterRanOutShownFor.clear();
  if (FModel->ItemCount() == 0) FLastSelectedIndex = -1;
  SetItemCount(ACount);
  FollowEditItem();
  Refresh();
  FollowSelection();
}

uint64_t TFileListView::RowKeyOfRow(int32_t ARow) const {
  const int32_t item = ARow < 0 ? -1 : ItemIndexOfRow(ARow);
  return item < 0 ? 0 : FModel->Items()[static_cast<size_t>(item)].RowKey;
}

void TFileListView::SelectedItemsRemoving(const std::function<bool(int32_t)>& ARemoved) {
  // The reported rows name the rows as they are until the removal moves them.
  if (FModel->FRowsGeneration != FSelectionGeneration) return;
  const auto& items = FModel->Items();
  for (size_t i = 0; i < FReportedSelection.size(); ++i) {
    const int32_t row = FReportedSelection[i];
    const int32_t item = ItemIndexOfRow(row);
    if (item < 0 || !ARemoved(item)) continue;
    const TFileListViewItem& it = items[static_cast<size_t>(item)];
    if (it.RowKey != FReportedKeys[i]) continue;
    FRemovedSelection.push_back({row, item, it.ID, it.FilePath, it.RowKey, true});
  }
}

void TFileListView::FollowSelection() {
  const uint64_t generation = FModel->FRowsGeneration;
  if (generation == FSelectionGeneration) return;
  FSelectionGeneration = generation;
  if (FReportedSelection.empty() && FRemovedSelection.empty() && FFocusKey == 0) return;
  const auto& items = FModel->Items();
  // The selected items still to be found, with the rows they had.
  std::unordered_map<uint64_t, int32_t> before;
  for (size_t i = 0; i < FReportedKeys.size(); ++i) before.emplace(FReportedKeys[i], FReportedSelection[i]);
  std::vector<TLostSelection> lost;
  lost.swap(FRemovedSelection);
  for (const TLostSelection& l : lost) before.erase(l.Key);
  TIntArray rows;
  std::vector<uint64_t> keys;
  int32_t focusRow = -1;
  const int32_t count = FModel->RowCount();
  for (int32_t r = 0; r < count && (!before.empty() || (FFocusKey != 0 && focusRow < 0)); ++r) {
    const uint64_t key = items[static_cast<size_t>(ItemIndexOfRow(r))].RowKey;
    if (key == FFocusKey) focusRow = r;
    if (before.erase(key) > 0) {
      rows.push_back(r);
      keys.push_back(key);
    }
  }
  // The items no row shows any more (the filter hides them) lose the selection.
  for (size_t i = 0; i < items.size() && !before.empty(); ++i) {
    const auto found = before.find(items[i].RowKey);
    if (found == before.end()) continue;
    lost.push_back({found->second, static_cast<int32_t>(i), items[i].ID, items[i].FilePath, items[i].RowKey});
    before.erase(found);
  }
  if (FClearSelectionOnRemoval) {
    for (size_t j = 0; j < rows.size(); ++j) {
      const int32_t item = ItemIndexOfRow(rows[j]);
      const TFileListViewItem& it = items[static_cast<size_t>(item)];
      lost.push_back({rows[j], item, it.ID, it.FilePath, keys[j]});
    }
    rows.clear();
    keys.clear();
  }
  std::stable_sort(lost.begin(), lost.end(), [](const TLostSelection& A, const TLostSelection& B) { return A.Row < B.Row; });
  // The list shows the selection on the new rows (the focus first: in a
  // list of one selected row, selecting moves the focus there too).
  FReportedSelection = rows;
  FReportedKeys = std::move(keys);
  if (focusRow >= 0 && focusRow != FocusedRow() && (MultiSelect() || rows.empty() || rows[0] == focusRow))
    SetItemState(focusRow, wxLIST_STATE_FOCUSED, wxLIST_STATE_FOCUSED);
  if (count > 0 && static_cast<int32_t>(rows.size()) == count && MultiSelect()) {
    SetItemState(-1, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
  } else {
    if (count > 0 && GetSelectedItemCount() > 0) SetItemState(-1, 0, wxLIST_STATE_SELECTED);
    for (const int32_t r : rows) SetItemState(r, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
  }
  FFocusKey = RowKeyOfRow(static_cast<int32_t>(FocusedRow()));
  ReportLostSelection(lost);
}

void TFileListView::ReportLostSelection(const std::vector<TLostSelection>& ALost) {
  // A handler may sort, add or remove files: each item is found again by
  // its key before it is reported, at its index and row as they are then
  // (one the filter hides: the row it left). A file a removal took is
  // reported with the index and row it had; one that a handler removed in
  // the meantime is not reported (the index it had names another file now,
  // as the row does).
  for (const TLostSelection& l : ALost) {
    const int32_t now = FModel->IndexOfRowKey(l.Key, l.Index);
    if (now < 0 && !l.Taken) continue;
    const int32_t index = now >= 0 ? now : l.Index;
    const int32_t shown = now >= 0 ? FModel->RowOfItemIndex(now) : -1;
    const int32_t row = shown >= 0 ? shown : l.Row;
    FLastSelectedIndex = index;
    if (!OnSelectFileListItem) continue;
    GuardedCall([&] { OnSelectFileListItem(this, row, false, index, l.ID, l.Path); });
  }
}

void TFileListView::SyncSelection() {
  // Rows that moved since the last report are followed first.
  FSelectionSync.Run(
      [this] {
        FFocusKey = RowKeyOfRow(static_cast<int32_t>(FocusedRow()));
        const long count = GetSelectedItemCount();
        // Unchanged when as many rows are selected as were reported and each of
        // those still is (no walk over a long list for a click on the same row).
        if (count == static_cast<long>(FReportedSelection.size()) &&
            std::all_of(FReportedSelection.begin(), FReportedSelection.end(), [this](int32_t ARow) {
              return ARow < RowCount() && GetItemState(ARow, wxLIST_STATE_SELECTED) != 0;
            }))
          return;
        TIntArray now;
        now.reserve(static_cast<size_t>(std::max(0L, count)));
        for (long r = GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); r != -1;
             r = GetNextItem(r, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
          now.push_back(static_cast<int32_t>(r));
        const auto changes = ListSelectionChanges(FReportedSelection, now);
        FReportedKeys.clear();
        for (const int32_t r : now) FReportedKeys.push_back(RowKeyOfRow(r));
        FReportedSelection = std::move(now);
        // The rows' items are taken before the first report: the host's
        // handler may sort, add or remove files, and a row number read after
        // it named another file (one file reported twice, another never).
        std::vector<std::pair<uint64_t, int32_t>> reported;  // (row key, item index before)
        reported.reserve(changes.size());
        for (const auto& change : changes) {
          const int32_t item = ItemIndexOfRow(change.first);
          reported.emplace_back(item < 0 ? 0 : FModel->Items()[static_cast<size_t>(item)].RowKey, item);
        }
        for (size_t n = 0; n < changes.size(); ++n) {
          const bool sel = changes[n].second;
          const int32_t item = reported[n].first == 0 ? -1 : FModel->IndexOfRowKey(reported[n].first, reported[n].second);
          FLastSelectedIndex = item;
          if (!OnSelectFileListItem || item < 0) continue;
          const TFileListViewItem& it = FModel->Items()[static_cast<size_t>(item)];
          const int32_t id = it.ID;
          const std::string path = it.FilePath;
          const int32_t r = FModel->RowOfItemIndex(item);
          GuardedCall([&] { OnSelectFileListItem(this, r, sel, item, id, path); });
        }
      },
      [this] { FollowSelection(); });
}

void TFileListView::SyncSelectionLater() { FSelectionSync.RunLater(*this, FAlive, [this] { SyncSelection(); }); }

void TFileListView::SetScrollBars(TScrollStyle AValue) {
  FScrollBars = AValue;
  // Shown always, never, or when the rows need it (the toolkit's default).
  const auto shown = [](bool AAlways, bool AAuto) {
    return AAuto ? wxSHOW_SB_DEFAULT : AAlways ? wxSHOW_SB_ALWAYS : wxSHOW_SB_NEVER;
  };
  const bool hAuto = AValue == ssAutoHorizontal || AValue == ssAutoBoth;
  const bool vAuto = AValue == ssAutoVertical || AValue == ssAutoBoth;
  const bool hAlways = AValue == ssHorizontal || AValue == ssBoth;
  const bool vAlways = AValue == ssVertical || AValue == ssBoth;
  ShowScrollbars(shown(hAlways, hAuto), shown(vAlways, vAuto));
}

// ---------------------------------------------------------------------------
// What the control asks for

std::string TFileListView::CellText(int32_t AItemIndex, int32_t AColumnRecord, bool ARowText,
                                    bool ASubItem) const {
  const auto& infos = FModel->ColumnInfos();
  if (AColumnRecord < 0 || AColumnRecord >= static_cast<int32_t>(infos.size())) return "";
  const TFileListViewColumnInfo& c = infos[static_cast<size_t>(AColumnRecord)];
  if (AItemIndex < 0 || AItemIndex >= FModel->ItemCount()) return "";
  // The status captions are the control's (they follow the language).
  if (c.ColumnType == flvColStatus) return GetStatusName(FModel->Items()[static_cast<size_t>(AItemIndex)].Status);
  // So are the file-type captions.
  if (c.ColumnType == flvColType) {
    const int32_t t = FModel->Items()[static_cast<size_t>(AItemIndex)].FileType;
    if (t >= 0 && t < static_cast<int32_t>(FTexts.FileTypeCaptions.size()) &&
        !FTexts.FileTypeCaptions[static_cast<size_t>(t)].empty())
      return FTexts.FileTypeCaptions[static_cast<size_t>(t)];
  }
  return ARowText ? FModel->GetRowCellText(AItemIndex, c.ColumnType, c.Index, ASubItem)
                  : FModel->GetCellText(AItemIndex, c.ColumnType, c.Index);
}

namespace {
// A shown column of no type (flvColNone, or the end marker flvColMax) has no
// text of its own.
bool IsTextlessColumn(TFileListViewColumnType AType) { return AType == flvColNone || AType >= flvColMax; }
}  // namespace

wxString TFileListView::OnGetItemText(long AItem, long AColumn) const {
  ++FTextRequests;
  const int32_t item = ItemIndexOfRow(static_cast<int32_t>(AItem));
  if (item < 0 || AColumn < 0 || AColumn >= static_cast<long>(FColumnIndexes.size())) return wxString();
  const auto& infos = FModel->ColumnInfos();
  auto typeAt = [&](long AListColumn) {
    const int32_t rec = FColumnIndexes[static_cast<size_t>(AListColumn)];
    return rec >= 0 && rec < static_cast<int32_t>(infos.size()) ? infos[static_cast<size_t>(rec)].ColumnType
                                                                  : flvColNone;
  };
  // A column without a type shows nothing, and every other text stays under
  // its own heading. Leaving such a column out of the row's texts would move
  // the texts after it one heading to the left, so that, for example, the
  // path stood under "Size" and the last column stayed empty.
  if (IsTextlessColumn(typeAt(AColumn))) return wxString();
  // The row's first text is the first one a column gives; every later one is
  // a further cell (a volume name there carries its trailing blank).
  bool subItem = false;
  for (long c = 0; c < AColumn && !subItem; ++c) subItem = !IsTextlessColumn(typeAt(c));
  return StrToWx(CellText(item, FColumnIndexes[static_cast<size_t>(AColumn)], true, subItem));
}

std::string TFileListView::GetStatusName(int32_t AStatus) const { return FModel->GetStatusName(AStatus); }

std::string TFileListView::GetFileTypeName(int32_t AFileType, bool APlural) const {
  const TStrArray& captions = APlural ? FTexts.FileTypeCaptionsPlural : FTexts.FileTypeCaptions;
  if (AFileType >= 0 && AFileType < static_cast<int32_t>(captions.size()) &&
      !captions[static_cast<size_t>(AFileType)].empty())
    return captions[static_cast<size_t>(AFileType)];
  return FModel->GetFileTypeName(AFileType, APlural);
}

int TFileListView::OnGetItemImage(long AItem) const {
  const int32_t item = ItemIndexOfRow(static_cast<int32_t>(AItem));
  if (item < 0) return -1;
  const auto& it = FModel->Items()[static_cast<size_t>(item)];
  if (!FShowFileIcons) return FCheckboxes ? (it.Checked ? 1 : 0) : -1;
  if (it.IconIndex < 0) {
    // Looked up when first shown; the icon list keeps one picture per kind.
    auto& m = MutableItem(*FModel, item);
    m.IconIndex = it.IsFolder ? FSysIcons->GetFolderIconIndex(it.FilePath) : FSysIcons->GetFileIconIndex(it.FilePath);
  }
  return FCheckboxes ? CheckIconImage(it.Checked, it.IconIndex) : it.IconIndex;
}

// ---------------------------------------------------------------------------
// Columns

int32_t TFileListView::AddColumn(TFileListViewColumnType AType, int32_t AIndex, const std::string& ACaption,
                                 int32_t AWidth, int32_t AColumnID, TFileListViewAlignment AAlignment,
                                 TFileListViewEditType AEditType, TFileListViewFormatType AFormatType,
                                 const TStrArray& AOptions, bool AOffered, bool AVisible) {
  return FModel->AddColumn(AType, AIndex, ACaption, AWidth, AColumnID, AAlignment, AEditType, AFormatType, AOptions,
                           AOffered, AVisible);
}

void TFileListView::SetColumns(std::initializer_list<TFileListViewColumnType> ATypes) {
  std::vector<TFileListViewColumnType> types;
  for (auto t : ATypes)
    if (t != flvColNone) types.push_back(t);
  SetColumnsFromArray(types);
}

void TFileListView::SetColumnsFromArray(const std::vector<TFileListViewColumnType>& ATypes) {
  FColumnIndexes.clear();
  for (auto t : ATypes) AddIntToArray(FColumnIndexes, FModel->GetColumnInfoIndex(t, 0, true));
  UpdateListColumns(true, true, true);
}

bool TFileListView::IsColumnVisible(TFileListViewColumnType AType) const {
  for (int32_t i : FColumnIndexes)
    if (FModel->ColumnInfos()[static_cast<size_t>(i)].ColumnType == AType) return true;
  return false;
}

bool TFileListView::GetListColumnInfo(int32_t AListColumn, TFileListViewColumnType& AType, int32_t& AIndex) const {
  AType = flvColNone;
  AIndex = 0;
  if (AListColumn < 0 || AListColumn >= static_cast<int32_t>(FColumnIndexes.size())) return false;
  const auto& c = FModel->ColumnInfos()[static_cast<size_t>(FColumnIndexes[static_cast<size_t>(AListColumn)])];
  AType = c.ColumnType;
  AIndex = c.Index;
  return true;
}

namespace {
void ColumnVisInfo(const TFileListViewColumnInfos& AInfos, bool ADefault, TFileListViewColumnVisInfoArray& AInfo) {
  AInfo.clear();
  std::vector<int32_t> order(AInfos.size(), -1);
  for (size_t i = 0; i < AInfos.size(); ++i) {
    if (!AInfos[i].Offered) continue;
    const int32_t p = ADefault ? AInfos[i].DefaultPosition : AInfos[i].Position;
    if (p >= 0 && p < static_cast<int32_t>(order.size())) order[static_cast<size_t>(p)] = static_cast<int32_t>(i);
  }
  for (int32_t i : order)
    if (i >= 0)
      AInfo.push_back({i, ADefault ? AInfos[static_cast<size_t>(i)].DefaultVisible : AInfos[static_cast<size_t>(i)].Visible});
}
}  // namespace

void TFileListView::GetDefaultColumnVisInfo(TFileListViewColumnVisInfoArray& AInfo) const {
  ColumnVisInfo(FModel->ColumnInfos(), true, AInfo);
}

void TFileListView::GetCurrentColumnVisInfo(TFileListViewColumnVisInfoArray& AInfo) const {
  ColumnVisInfo(FModel->ColumnInfos(), false, AInfo);
}

void TFileListView::ApplyColumnVisInfo(const TFileListViewColumnVisInfoArray& AInfo, bool ARefresh, bool ANotify) {
  auto& infos = FModel->ColumnInfos();
  FColumnOrder.clear();
  FColumnIndexes.clear();
  int32_t place = 0;
  for (const auto& e : AInfo) {
    if (e.Index < 0 || e.Index >= static_cast<int32_t>(infos.size())) continue;
    FColumnOrder.push_back(e.Index);
    infos[static_cast<size_t>(e.Index)].Visible = e.Visible;
    infos[static_cast<size_t>(e.Index)].Position = place++;
    if (e.Visible) FColumnIndexes.push_back(e.Index);
  }
  // The list columns are laid out first, so that a reading-done handler
  // (without threads it runs inside the starters) sees the new columns; the
  // checksums of newly shown checksum columns and the readers the new columns
  // need then start as one reading run.
  TFileListViewModel::TReadingRun run(*FModel);
  if (ARefresh) UpdateListColumns(true, true, true);
  else if (!ANotify) SyncShownColumns();
  if (ANotify) UpdateReadOutFromColumns();
}

void TFileListView::StartCheckSumReaderThread(bool AFromStart) {
  TFileListViewModel::TReadingRun run(*FModel);
  SyncShownColumns();
  FModel->StartCheckSumReaderThread(AFromStart);
}

void TFileListView::SyncShownColumns() {
  std::vector<TFileListViewColumnType> types;
  types.reserve(FColumnIndexes.size());
  for (int32_t i : FColumnIndexes) types.push_back(FModel->ColumnInfos()[static_cast<size_t>(i)].ColumnType);
  if (types != FModel->ShownColumns()) FModel->SetShownColumns(types);
}

void TFileListView::UpdateReadOutFromColumns() {
  std::vector<TFileListViewColumnType> types;
  types.reserve(FColumnIndexes.size());
  for (int32_t i : FColumnIndexes) types.push_back(FModel->ColumnInfos()[static_cast<size_t>(i)].ColumnType);
  FModel->UpdateReadOutFromColumns(types);
}

TIntArray TFileListView::AutoSizedWidths(int32_t AListWidth) const {
  TIntArray widths;
  int64_t sum = 0;
  for (int32_t i : FColumnIndexes) {
    widths.push_back(FModel->ColumnInfos()[static_cast<size_t>(i)].Width);
    sum += widths.back();
  }
  // 25 design pixels kept back (for the scroll bar), scaled like the
  // list's width.
  const int32_t room = AListWidth - ScaleDesign(25);
  // Nothing to share (no width, or no room): the record widths stay.
  if (sum <= 0 || room <= 0) return widths;
  const double factor = static_cast<double>(sum) / room;
  for (int32_t& w : widths) w = static_cast<int32_t>(std::floor(w / factor));
  return widths;
}

void TFileListView::UpdateListColumns(bool ACaptions, bool AWidths, bool AColumns) {
  SyncShownColumns();
  if (FColumnsLocked) return;
  const auto& infos = FModel->ColumnInfos();
  const int shown = static_cast<int>(FColumnIndexes.size());
  Freeze();
  if (AColumns) {
    while (GetColumnCount() > shown) DeleteColumn(GetColumnCount() - 1);
    while (GetColumnCount() < shown) {
      const auto& c = infos[static_cast<size_t>(FColumnIndexes[static_cast<size_t>(GetColumnCount())])];
      AppendColumn(StrToWx(c.Caption), static_cast<wxListColumnFormat>(ListFormat(c.Alignment)), ScaleDesign(c.Width));
    }
  }
  const TIntArray autoWidths = FColumnAutoSize ? AutoSizedWidths(GetClientSize().x) : TIntArray();
  for (int i = 0; i < std::min(shown, GetColumnCount()); ++i) {
    const auto& c = infos[static_cast<size_t>(FColumnIndexes[static_cast<size_t>(i)])];
    wxListItem col;
    col.SetMask((ACaptions ? wxLIST_MASK_TEXT : 0) | (AColumns ? wxLIST_MASK_FORMAT : 0));
    col.SetText(StrToWx(c.Caption));
    col.SetAlign(static_cast<wxListColumnFormat>(ListFormat(c.Alignment)));
    if (ACaptions || AColumns) SetColumn(i, col);
    if (AWidths)
      SetColumnWidth(i, FColumnAutoSize ? autoWidths[static_cast<size_t>(i)] : ScaleDesign(c.Width));
  }
  Thaw();
  Refresh();
}

void TFileListView::SetColumnCaptionEx(TFileListViewColumnType AType, int32_t AIndex, const std::string& ACaption) {
  const int32_t i = FModel->GetColumnInfoIndex(AType, AIndex, false);
  if (i < 0) return;
  FModel->ColumnInfos()[static_cast<size_t>(i)].Caption = ACaption;
  UpdateListColumns(true, false, false);
}

void TFileListView::StoreColumnWidths() {
  auto& infos = FModel->ColumnInfos();
  const int n = std::min(GetColumnCount(), static_cast<int>(FColumnIndexes.size()));
  for (int i = 0; i < n; ++i) {
    // Stored as design pixels, the unit the records hold.
    const int w = GetColumnWidth(i);
    const int design = static_cast<int>(std::lround(w * 96.0 / std::max(1, ScreenPPI())));
    infos[static_cast<size_t>(FColumnIndexes[static_cast<size_t>(i)])].Width = design;
  }
}

void TFileListView::NormalizeColumnPositions() {
  auto& infos = FModel->ColumnInfos();
  const int32_t n = static_cast<int32_t>(infos.size());
  // Records offered by AddColumn or created by SetColumns all start on place
  // 0: the column choice would then hold one entry. When two offered records
  // share a place (or one lies outside), the places are given anew: the shown
  // columns in their order, then the other offered records in record order.
  // Which records are offered is the host's choice and stays as it is.
  const auto clash = [&](bool ADefault) {
    std::vector<bool> used(static_cast<size_t>(n), false);
    for (const auto& c : infos) {
      if (!c.Offered) continue;
      const int32_t p = ADefault ? c.DefaultPosition : c.Position;
      if (p < 0 || p >= n || used[static_cast<size_t>(p)]) return true;
      used[static_cast<size_t>(p)] = true;
    }
    return false;
  };
  if (clash(false)) {
    int32_t place = 0;
    std::vector<bool> done(static_cast<size_t>(n), false);
    for (int32_t i : FColumnIndexes) {
      if (i < 0 || i >= n || done[static_cast<size_t>(i)]) continue;
      infos[static_cast<size_t>(i)].Position = place++;
      done[static_cast<size_t>(i)] = true;
    }
    for (int32_t i = 0; i < n; ++i)
      if (infos[static_cast<size_t>(i)].Offered && !done[static_cast<size_t>(i)])
        infos[static_cast<size_t>(i)].Position = place++;
  }
  if (clash(true)) {
    int32_t place = 0;
    for (auto& c : infos)
      if (c.Offered) c.DefaultPosition = place++;
  }
}

void TFileListView::MarkShownColumns() {
  auto& infos = FModel->ColumnInfos();
  for (auto& c : infos) c.Visible = false;
  for (int32_t i : FColumnIndexes) infos[static_cast<size_t>(i)].Visible = true;
}

// ---------------------------------------------------------------------------
// Sorting

void TFileListView::ColumnClicked(int32_t AListColumn) {
  ClearSelection();
  TFileListViewColumnType type;
  int32_t index;
  GetListColumnInfo(AListColumn, type, index);
  if (type == flvColNone || !AllowSortingColumnHeaders) return;
  const bool descending = !FSortAscendingNext;
  FSortAscendingNext = !FSortAscendingNext;
  Sort(type, index, descending);
}

// ---------------------------------------------------------------------------
// Rows, selection and removal

TIntArray TFileListView::SelectedItemIndexes() const {
  TIntArray r;
  long row = -1;
  while ((row = GetNextItem(row, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED)) != -1) {
    const int32_t item = ItemIndexOfRow(static_cast<int32_t>(row));
    if (item >= 0) r.push_back(item);
  }
  std::sort(r.begin(), r.end());
  return r;
}

void TFileListView::GetSelectedFilePaths(TStrArray& AList) const {
  AList.clear();
  for (int32_t i : SelectedItemIndexes()) AList.push_back(FModel->Items()[static_cast<size_t>(i)].FilePath);
}

bool TFileListView::GetSelectedItemInfo(std::string& AFilePath, int32_t& AID, int32_t& AIndex, int32_t& AItem) const {
  AFilePath.clear();
  AID = 0;
  AIndex = -1;
  AItem = -1;
  const long row = GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
  if (row < 0) return false;
  const int32_t item = ItemIndexOfRow(static_cast<int32_t>(row));
  if (item < 0) return false;
  const auto& it = FModel->Items()[static_cast<size_t>(item)];
  AFilePath = it.FilePath;
  AID = it.ID;
  AIndex = item;
  AItem = static_cast<int32_t>(row);
  return true;
}

void TFileListView::SelectAll() {
  if (!MultiSelect() || RowCount() == 0) return;
  SetItemState(-1, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
  SyncSelection();
}

void TFileListView::ClearSelection() {
  if (RowCount() > 0 && GetSelectedItemCount() > 0) SetItemState(-1, 0, wxLIST_STATE_SELECTED);
  SyncSelection();
}

void TFileListView::BeforeRemoval() {
  EndCellEdit();
  // The selection input not yet reported is taken in; the remaining items
  // keep their selection, and the removed ones lose it (the host is told).
  SyncSelection();
}

// The removals run in one pass in the model, which asks OnDeleteItem for each
// item and ends in one tail (row count, readers, OnDeletionDone).
void TFileListView::RemoveItems(const TIntArray& AItemIndexes) {
  BeforeRemoval();
  FModel->RemoveItems(AItemIndexes);
}

void TFileListView::RemoveAll() {
  BeforeRemoval();
  FModel->RemoveAll();
}

void TFileListView::RemoveItem(int32_t AIndex) {
  if (AIndex < 0 || AIndex >= FModel->ItemCount()) return;
  BeforeRemoval();
  FModel->RemoveItem(AIndex);
}

void TFileListView::RemoveSelected() {
  const TIntArray sel = SelectedItemIndexes();
  // Without a handler that may keep rows: nothing selected removes nothing,
  // everything selected is the removal of all.
  if (!OnDeleteItem) {
    if (sel.empty()) return;
    if (static_cast<int32_t>(sel.size()) == FModel->ItemCount()) return RemoveAll();
  }
  // The rows a handler keeps lose their selection with the removal.
  FClearSelectionOnRemoval = true;
  struct TReset {
    bool& F;
    ~TReset() { F = false; }
  } reset{FClearSelectionOnRemoval};
  RemoveItems(sel);
  ClearSelection();  // also when nothing was removed
}

void TFileListView::RemoveNotSelected() {
  const TIntArray sel = SelectedItemIndexes();
  if (!OnDeleteItem) {
    if (sel.empty()) return RemoveAll();
    if (static_cast<int32_t>(sel.size()) == FModel->ItemCount()) return;
  }
  std::vector<char> keep(static_cast<size_t>(FModel->ItemCount()), 0);
  for (int32_t i : sel) keep[static_cast<size_t>(i)] = 1;
  BeforeRemoval();
  // The kept rows lose their selection with the removal.
  FClearSelectionOnRemoval = true;
  struct TReset {
    bool& F;
    ~TReset() { F = false; }
  } reset{FClearSelectionOnRemoval};
  FModel->RemoveItemsIf([&](int32_t AIndex) { return keep[static_cast<size_t>(AIndex)] == 0; });
  ClearSelection();  // also when nothing was removed
}

void TFileListView::RemoveNonexistentFiles() {
  BeforeRemoval();
  FModel->RemoveNonexistentFiles();
}

void TFileListView::RemoveFilesByStatus(int32_t AStatus, bool AEqual) {
  BeforeRemoval();
  FModel->RemoveFilesByStatus(AStatus, AEqual);
}

void TFileListView::CopyFilePathsToClipboard() {
  TStrArray paths;
  GetSelectedFilePaths(paths);
  // Nothing selected: the clipboard text becomes empty.
  std::string text;
  for (size_t i = 0; i < paths.size(); ++i) text += (i ? "\n" : "") + paths[i];
  if (wxTheClipboard->Open()) {
    wxTheClipboard->SetData(new wxTextDataObject(StrToWx(text)));
    wxTheClipboard->Close();
  }
}

void TFileListView::CopyFilesToClipboard() {
  TStrArray paths;
  GetSelectedFilePaths(paths);
  if (!paths.empty()) PlaceFilesOnClipboard(paths, false);
}

void PlaceFilesOnClipboard(const TStrArray& AFiles, bool /*AFlag*/) {
  if (AFiles.empty()) return;
  // A file object (text/uri-list on this desktop) for file managers, and the
  // paths as plain text beside it.
  auto* files = new wxFileDataObject;
  std::string text;
  for (size_t i = 0; i < AFiles.size(); ++i) {
    files->AddFile(StrToWx(AFiles[i]));
    text += (i ? "\n" : "") + AFiles[i];
  }
  auto* both = new wxDataObjectComposite;
  both->Add(files, true);
  both->Add(new wxTextDataObject(StrToWx(text)));
  if (wxTheClipboard->Open()) {
    wxTheClipboard->SetData(both);
    wxTheClipboard->Close();
  } else {
    delete both;
  }
}

bool TFileListView::ItemIsBinary(int32_t AItemIndex) const {
  if (AItemIndex < 0 || AItemIndex >= FModel->ItemCount()) return false;
  const int32_t t = FModel->Items()[static_cast<size_t>(AItemIndex)].TextInfoIndex;
  if (t < 0 || t >= static_cast<int32_t>(FModel->TextInfos().size())) return false;
  const TFileListViewTextInfo& info = FModel->TextInfos()[static_cast<size_t>(t)];
  // The text reader marks a binary file with encoding 5.
  return info.Read && info.Encoding == 5;
}

bool TFileListView::ListHasBinaryFiles() const {
  for (int32_t i = 0; i < FModel->ItemCount(); ++i)
    if (ItemIsBinary(i)) return true;
  return false;
}

void TFileListView::RemoveBinaryFiles() {
  // Nothing at all (not even OnDeletionDone) when no file is binary.
  if (!ListHasBinaryFiles()) return;
  BeforeRemoval();
  FModel->RemoveBinaryFiles();
}

void TFileListView::OpenItem(int32_t AIndex) {
  if (AIndex < 0 || AIndex >= FModel->ItemCount()) return;
  const TFileListViewItem& it = FModel->Items()[static_cast<size_t>(AIndex)];
  if (!PathExists(it.FilePath)) return;
  // A folder goes to the desktop's opener (the model's), a file to the
  // desktop's program for its kind.
  if (it.IsFolder)
    FModel->OpenFiles({AIndex});
  else
    wxLaunchDefaultApplication(StrToWx(it.FilePath));
}

void TFileListView::OpenSelectedFiles() {
  for (int32_t i : SelectedItemIndexes()) OpenItem(i);
}

void TFileListView::OpenContainingFolders() { FModel->OpenContainingFolders(SelectedItemIndexes()); }

void TFileListView::OpenFolderOfItem(int32_t AIndex) {
  if (AIndex < 0 || AIndex >= FModel->ItemCount()) return;
  OpenFolderInFileManager(FModel->Items()[static_cast<size_t>(AIndex)].FilePath);
}

void TFileListView::OpenFoldersOfSelection() {
  for (int32_t i : SelectedItemIndexes()) OpenFolderOfItem(i);
}

void TFileListView::MoveSelectedRows(int32_t ATargetRow) {
  if (!FAllowItemRearranging) return;
  TIntArray sel = SelectedItemIndexes();
  if (sel.empty()) return;
  int32_t target = ATargetRow < 0 ? -1 : ItemIndexOfRow(ATargetRow);
  // Clearing the selection reports it to the host, whose handler may sort,
  // add or remove files: the items to move and the target are found again
  // by their keys afterwards (the indexes taken before moved other files).
  std::vector<uint64_t> keys;
  keys.reserve(sel.size());
  for (const int32_t i : sel) keys.push_back(FModel->Items()[static_cast<size_t>(i)].RowKey);
  const uint64_t targetKey = target < 0 ? 0 : FModel->Items()[static_cast<size_t>(target)].RowKey;
  ClearSelection();
  TIntArray now;
  for (size_t n = 0; n < keys.size(); ++n) {
    const int32_t i = FModel->IndexOfRowKey(keys[n], sel[n]);
    if (i >= 0) now.push_back(i);
  }
  if (now.empty()) return;
  if (target >= 0) {
    target = FModel->IndexOfRowKey(targetKey, target);
    if (target < 0) return;  // the target is gone: nothing to place the rows at
  }
  FModel->MoveItems(now, target);
  Refresh();
}

void TFileListView::SetItemChecked(int32_t AItemIndex, bool AChecked) {
  if (AItemIndex < 0 || AItemIndex >= FModel->ItemCount()) return;
  MutableItem(*FModel, AItemIndex).Checked = AChecked;
  Refresh();
}

// ---------------------------------------------------------------------------
// Mouse and keys

void TFileListView::MouseDown(wxMouseEvent& AEvent) {
  if (FEditing) {
    CommitCellEdit();
    EndCellEdit();
  }
  AEvent.Skip();
  SyncSelectionLater();
  // Any button toggles a box.
  if (!FCheckboxes) return;
  const wxPoint pt = AEvent.GetPosition();
  // The check-box zone: at most 17 pixels from the edge the boxes are drawn
  // at. The toolkit mirrors the client coordinates of a right-to-left
  // window, so x counts from the rows' right edge there, where the boxes
  // are drawn, and from their left edge otherwise.
  if (pt.x < 0 || pt.x > ScaleDesign(17)) return;
  int flags = 0;
  const long row = HitTest(pt, flags);
  if (row == wxNOT_FOUND) return;
  const int32_t clicked = ItemIndexOfRow(static_cast<int32_t>(row));
  if (clicked < 0) return;
  // The toggle follows the control's handling of the click, whose selection
  // report runs the host's handler first, which may sort, add or remove
  // files: the file clicked is found again by its row key. (By the row
  // number, a handler that added a file at the top made the click toggle
  // and report the file above the one clicked.)
  const uint64_t key = FModel->Items()[static_cast<size_t>(clicked)].RowKey;
  CallAfter([this, key, clicked] {
    const int32_t item = FModel->IndexOfRowKey(key, clicked);
    const int32_t at = FModel->RowOfItemIndex(item);
    if (item < 0 || at < 0) return;
    auto& it = MutableItem(*FModel, item);
    it.Checked = !it.Checked;
    if (OnCheckItem) GuardedCall([&] { OnCheckItem(this, at, it.Checked, item, it.ID, it.FilePath); });
    Refresh();
  });
}

void TFileListView::EndDrag(bool ADrop, const wxPoint& APoint) {
  int row = -1;
  if (FDrag.End(*this, ADrop, APoint, row)) GuardedCall([&] { MoveSelectedRows(row); });
}

void TFileListView::MouseUp(wxMouseEvent& AEvent) {
  AEvent.Skip();
  SyncSelectionLater();
  if (FDrag.Active()) EndDrag(true, AEvent.GetPosition());
}

void TFileListView::DoubleClick(wxMouseEvent& AEvent) {
  EndCellEdit();
  const TFileListViewCellInfo c = GetCellInfoAt(AEvent.GetPosition().x, AEvent.GetPosition().y);
  const bool editable = c.EditType != flvEditNone && c.ItemIndex >= 0;
  // An editable cell opens its editor (after the control's own handling of
  // the click) instead of the file; the host hears of the double click either way.
  // The editor opens on the item double-clicked, wherever the host's
  // OnDblClickItem (below) has moved it.
  if (editable) {
    const uint64_t key = FModel->Items()[static_cast<size_t>(c.ItemIndex)].RowKey;
    CallAfter([this, c, key] {
      const TFileListViewCellInfo now = CellOfRowKey(key, c.ItemIndex, c.VisibleColumn);
      if (now.ItemIndex >= 0) StartCellEdit(now);
    });
  }
  std::string path;
  int32_t id, index, item;
  if (GetSelectedItemInfo(path, id, index, item)) {
    if (!editable && OpenFileOnDoubleClick) OpenItem(index);
    if (OnDblClickItem) GuardedCall([&] { OnDblClickItem(this, item, index, id, path); });
  }
  AEvent.Skip();
}

void TFileListView::KeyDown(wxKeyEvent& AEvent) {
  const TShiftState shift = ShiftStateOf(static_cast<const wxKeyboardState&>(AEvent));
  const int key = AEvent.GetKeyCode();
  GuardedCall([&] {
    if (key == 'A' && (shift == ssCtrl || shift == ssMeta)) SelectAll();
    if (key == WXK_DELETE && AllowDelKey) {
      if (shift == ssShift)
        RemoveNotSelected();
      else if (shift == ssCtrl)
        RemoveAll();
      else
        RemoveSelected();
    }
  });
  AEvent.Skip();
  // The toolkit moves the selection with the arrow keys after this handler.
  SyncSelectionLater();
}

// ---------------------------------------------------------------------------
// Cells and editing

TFileListViewCellInfo TFileListView::CellInfoAt(int32_t ARow, int32_t AVisibleColumn) const {
  TFileListViewCellInfo c;
  const int32_t item = ItemIndexOfRow(ARow);
  if (item < 0) return c;
  c.ItemIndex = item;
  c.ListItem = ARow;
  c.ID = FModel->Items()[static_cast<size_t>(item)].ID;
  if (AVisibleColumn < 0 || AVisibleColumn >= static_cast<int32_t>(FColumnIndexes.size())) return c;
  const int32_t rec = FColumnIndexes[static_cast<size_t>(AVisibleColumn)];
  const auto& col = FModel->ColumnInfos()[static_cast<size_t>(rec)];
  c.VisibleColumn = AVisibleColumn;
  c.ColumnIndex = rec;
  c.Tag = col.ColumnID;
  c.ColumnType = col.ColumnType;
  c.EditType = col.EditType;
  c.FormatType = col.FormatType;
  c.Text = GetCellText(item, AVisibleColumn);
  return c;
}

std::string TFileListView::GetCellText(int32_t AItemIndex, int32_t AVisibleColumn) const {
  if (AVisibleColumn < 0 || AVisibleColumn >= static_cast<int32_t>(FColumnIndexes.size())) return "";
  return CellText(AItemIndex, FColumnIndexes[static_cast<size_t>(AVisibleColumn)]);
}

wxRect TFileListView::GetCellRect(int32_t ARow, int32_t AVisibleColumn) const {
  return ListCellRect(*this, ARow, AVisibleColumn);
}

TFileListViewCellInfo TFileListView::GetCellInfoAt(int X, int Y) const {
  int row = -1, column = -1;
  if (!ListCellAt(*this, wxPoint(X, Y), row, column)) return TFileListViewCellInfo();
  return CellInfoAt(static_cast<int32_t>(row), column);
}

wxWindow* TFileListView::CellEditor() const { return FEditor.Window(); }

TFileListViewCellInfo TFileListView::CellOfRowKey(uint64_t AKey, int32_t AHint, int32_t AVisibleColumn) const {
  const int32_t item = FModel->IndexOfRowKey(AKey, AHint);
  const int32_t row = item < 0 ? -1 : FModel->RowOfItemIndex(item);
  if (row < 0) return TFileListViewCellInfo();
  const TFileListViewCellInfo c = CellInfoAt(row, AVisibleColumn);
  return c.VisibleColumn < 0 ? TFileListViewCellInfo() : c;
}

void TFileListView::StartCellEdit(const TFileListViewCellInfo& ACellInfo) {
  if (ACellInfo.EditType == flvEditNone || ACellInfo.ItemIndex < 0 || ACellInfo.ListItem < 0 ||
      ACellInfo.ListItem >= RowCount() || ACellInfo.ItemIndex >= FModel->ItemCount())
    return;
  // The host's handlers may sort, add or remove files: after each, the cell
  // is found again by its item. The value chosen by OnCellChangeInit went by
  // the item index taken before the handler, into whichever file held that
  // index then, and the editor opened on the row the cell had been on.
  TFileListViewCellInfo cell = ACellInfo;
  const uint64_t key = FModel->Items()[static_cast<size_t>(cell.ItemIndex)].RowKey;
  const auto refind = [&] {
    const int32_t item = FModel->IndexOfRowKey(key, cell.ItemIndex);
    if (item < 0) return false;
    cell.ItemIndex = item;
    cell.ListItem = FModel->RowOfItemIndex(item);
    cell.ID = FModel->Items()[static_cast<size_t>(item)].ID;
    return true;
  };
  std::string value = cell.Text;
  bool canChange = true, showEdit = true;
  if (OnCellChangeInit &&
      !GuardedCall([&] { OnCellChangeInit(this, cell, cell.ItemIndex, cell.ID, value, canChange, showEdit); }))
    return;
  if (IsNotGiven(value) || !canChange || !refind()) return;
  if (!showEdit) {
    if (value != cell.Text && OnCellChange)
      GuardedCall([&] { OnCellChange(this, cell, cell.ItemIndex, cell.ID, cell.Text, value, canChange); });
    if (canChange) {
      if (refind()) SetCellValue(cell.ItemIndex, cell.VisibleColumn, value);
      Refresh();
      FireEvent(OnCellChangeDone, this);
    }
    return;
  }
  // A row the filter now hides has no cell to edit.
  if (cell.ListItem < 0 || cell.ListItem >= RowCount()) return;
  EndCellEdit();
  const auto& col = FModel->ColumnInfos()[static_cast<size_t>(cell.ColumnIndex)];
  const TListCellEditor::TKind kind = cell.EditType == flvEditText           ? TListCellEditor::ceText
                                      : cell.EditType == flvEditDropDownList ? TListCellEditor::ceDropDownList
                                                                             : TListCellEditor::ceDropDown;
  const TListCellEditor::TAlign align = col.Alignment == flvAlignRight    ? TListCellEditor::caRight
                                        : col.Alignment == flvAlignCenter ? TListCellEditor::caCenter
                                                                          : TListCellEditor::caLeft;
  // An option column shows the text of the option its number stands for.
  const std::string shown =
      IsOptionColumn(cell) ? FModel->GetOptionText(OptionNumberOf(value), cell.ColumnIndex) : value;
  wxWindow* editor = FEditor.Open(*this, cell.ListItem, cell.VisibleColumn, kind, align, shown, col.Options);
  // A drop-down editor's list shows 16 rows before it scrolls.
  if (auto* box = dynamic_cast<wxComboBox*>(editor)) ApplyDropDownCount(box, 16);
  editor->Bind(wxEVT_CHAR_HOOK, &TFileListView::EditorKey, this);
  editor->Bind(wxEVT_KILL_FOCUS, &TFileListView::EditorFocusLost, this);
  FEditCellInfo = cell;
  FEditRowKey = FModel->Items()[static_cast<size_t>(cell.ItemIndex)].RowKey;
  FEditing = true;
}

// The editor belongs to an item, not to a row: a sort (also the automatic
// sort when a reader finishes), an insertion, a removal, a move or the filter
// moves the item, and a value stored at the row the editor opened on went to
// whichever file showed there then. The item's row key follows it.
bool TFileListView::LocateEditItem() {
  if (!FEditing) return false;
  const int32_t item = FModel->IndexOfRowKey(FEditRowKey, FEditCellInfo.ItemIndex);
  const int32_t row = FModel->RowOfItemIndex(item);
  if (item < 0 || row < 0) return false;
  FEditCellInfo.ItemIndex = item;
  FEditCellInfo.ListItem = row;
  FEditCellInfo.ID = FModel->Items()[static_cast<size_t>(item)].ID;
  return true;
}

void TFileListView::FollowEditItem() {
  if (!FEditing) return;
  if (!LocateEditItem() || !FEditor.Place(*this, FEditCellInfo.ListItem, FEditCellInfo.VisibleColumn)) EndCellEdit();
}

bool TFileListView::IsOptionColumn(const TFileListViewCellInfo& ACell) const {
  return ACell.FormatType == flvFormatShowOption &&
         (ACell.ColumnType == flvColCustomInt || ACell.ColumnType == flvColCustomStr);
}

int64_t TFileListView::OptionNumberOf(const std::string& AValue) const {
  // An option column holds option numbers; any other value stands for no
  // option (-1), which the editor shows as that number.
  int64_t n = 0;
  return TryStrToInt64(Trim(AValue), n) ? n : -1;
}

void TFileListView::CommitCellEdit() {
  if (!FEditing) return;
  // Rows the control was not told of may have moved: the cell is found by
  // its item, and nothing is stored when the item is gone.
  if (!LocateEditItem()) {
    EndCellEdit();
    return;
  }
  std::string value = FEditor.Text();
  // An option column stores the position of the chosen option; a text that
  // is no option stores nothing. The position is a change when it differs
  // from the cell's text.
  if (IsOptionColumn(FEditCellInfo)) {
    const int32_t pos = FModel->FindOption(value, FEditCellInfo.ColumnIndex);
    value = pos < 0 ? NotGivenStr() : std::to_string(pos);
  }
  bool canChange = true;
  if (!IsNotGiven(value) && value != FEditCellInfo.Text) {
    const TFileListViewCellInfo cell = FEditCellInfo;
    if (OnCellChange)
      GuardedCall([&] { OnCellChange(this, cell, cell.ItemIndex, cell.ID, cell.Text, value, canChange); });
    // The handler may have sorted, added or removed files (or closed the
    // editor): the value goes to the edited item where it now is, or nowhere.
    const int32_t item = FModel->IndexOfRowKey(FEditRowKey, cell.ItemIndex);
    if (canChange && item >= 0) SetCellValue(item, cell.VisibleColumn, value);
    // Leaving the editor again commits nothing twice.
    if (FEditing && item >= 0) FEditCellInfo.Text = CellText(item, cell.ColumnIndex);
  }
  if (canChange) FireEvent(OnCellChangeDone, this);
}

void TFileListView::EndCellEdit() {
  if (!FEditing) return;
  FEditing = false;
  FEditCellInfo = TFileListViewCellInfo();
  FEditRowKey = 0;
  if (wxWindow* editor = FEditor.Window()) {
    editor->Unbind(wxEVT_CHAR_HOOK, &TFileListView::EditorKey, this);
    editor->Unbind(wxEVT_KILL_FOCUS, &TFileListView::EditorFocusLost, this);
  }
  FEditor.Close(*this);
  Refresh();
}

void TFileListView::EditorFocusLost(wxFocusEvent& AEvent) {
  // The focus left the editor: the edit is stored and ends (known at the
  // loss itself, the editor goes once the event is done with it).
  FEditor.FocusLost(AEvent, *this, [this](bool AAtOnce) {
    if (!FEditing) return;
    CommitCellEdit();
    if (AAtOnce)
      CallAfter([this] { EndCellEdit(); });
    else
      EndCellEdit();
  });
}

void TFileListView::EditorKey(wxKeyEvent& AEvent) {
  const int key = AEvent.GetKeyCode();
  if (key == WXK_ESCAPE) {
    EndCellEdit();
    return;
  }
  // The commit runs the host's OnCellChange and OnCellChangeDone, which may
  // sort, add or remove files: the next cell is the one of the item that was
  // next when the key was pressed, found again after the handlers. (Taken by
  // its row number, the next editor opened on whichever file then showed in
  // that row, with the other file's text, and stored it there.)
  if (key == WXK_RETURN || key == WXK_NUMPAD_ENTER) {
    if (!LocateEditItem()) {
      EndCellEdit();
      return;
    }
    TFileListViewCellInfo below = GetNextCellDown(FEditCellInfo);
    const uint64_t belowKey = below.ItemIndex >= 0 ? FModel->Items()[static_cast<size_t>(below.ItemIndex)].RowKey : 0;
    CommitCellEdit();
    EndCellEdit();
    if (below.ItemIndex >= 0 && below.EditType != flvEditNone) {
      below = CellOfRowKey(belowKey, below.ItemIndex, below.VisibleColumn);
      if (below.ItemIndex < 0) return;
      EnsureVisible(below.ListItem + 1 < RowCount() ? below.ListItem + 1 : below.ListItem);
      StartCellEdit(below);
    }
    return;
  }
  if (key == WXK_TAB) {
    const bool forward = !AEvent.ShiftDown();
    if (!LocateEditItem()) {
      EndCellEdit();
      return;
    }
    const uint64_t fromKey = FEditRowKey;
    const TFileListViewCellInfo edited = FEditCellInfo;
    CommitCellEdit();
    EndCellEdit();
    // The search starts from the edited item's row as it is now.
    const TFileListViewCellInfo from = CellOfRowKey(fromKey, edited.ItemIndex, edited.VisibleColumn);
    if (from.ItemIndex < 0) return;
    // The next editable cell along the row, then in the next (previous) rows.
    TFileListViewCellInfo next = forward ? GetNextCellRight(from) : GetNextCellLeft(from);
    int32_t row = from.ListItem;
    for (int32_t guard = 0; guard < RowCount() + 2; ++guard) {
      while (next.ItemIndex >= 0 && next.EditType == flvEditNone)
        next = forward ? GetNextCellRight(next) : GetNextCellLeft(next);
      if (next.ItemIndex >= 0) {
        EnsureVisible(next.ListItem);
        StartCellEdit(next);
        return;
      }
      row += forward ? 1 : -1;
      if (row < 0 || row >= RowCount()) return;
      next = forward ? GetFirstCellOfRow(row) : GetLastCellOfRow(row);
    }
    return;
  }
  AEvent.Skip();
}

TFileListViewCellInfo TFileListView::GetNextCellDown(const TFileListViewCellInfo& ACellInfo) const {
  if (ACellInfo.ListItem < 0 || ACellInfo.VisibleColumn < 0) return TFileListViewCellInfo();
  const TFileListViewCellInfo c = CellInfoAt(ACellInfo.ListItem + 1, ACellInfo.VisibleColumn);
  return c.VisibleColumn < 0 ? TFileListViewCellInfo() : c;
}

TFileListViewCellInfo TFileListView::GetNextCellLeft(const TFileListViewCellInfo& ACellInfo) const {
  if (ACellInfo.ListItem < 0 || ACellInfo.VisibleColumn <= 0) return TFileListViewCellInfo();
  return CellInfoAt(ACellInfo.ListItem, ACellInfo.VisibleColumn - 1);
}

TFileListViewCellInfo TFileListView::GetNextCellRight(const TFileListViewCellInfo& ACellInfo) const {
  if (ACellInfo.ListItem < 0 || ACellInfo.VisibleColumn < 0 ||
      ACellInfo.VisibleColumn + 1 >= static_cast<int32_t>(FColumnIndexes.size()))
    return TFileListViewCellInfo();
  return CellInfoAt(ACellInfo.ListItem, ACellInfo.VisibleColumn + 1);
}

TFileListViewCellInfo TFileListView::GetFirstCellOfRow(int32_t ARow) const {
  if (FColumnIndexes.empty()) return TFileListViewCellInfo();
  const TFileListViewCellInfo c = CellInfoAt(ARow, 0);
  return c.VisibleColumn < 0 ? TFileListViewCellInfo() : c;
}

TFileListViewCellInfo TFileListView::GetLastCellOfRow(int32_t ARow) const {
  if (FColumnIndexes.empty()) return TFileListViewCellInfo();
  const TFileListViewCellInfo c = CellInfoAt(ARow, static_cast<int32_t>(FColumnIndexes.size()) - 1);
  return c.VisibleColumn < 0 ? TFileListViewCellInfo() : c;
}

bool TFileListView::SetCellValue(int32_t AItemIndex, int32_t AVisibleColumn, const std::string& AValue) {
  if (AItemIndex < 0 || AItemIndex >= FModel->ItemCount()) return false;
  if (AVisibleColumn < 0 || AVisibleColumn >= static_cast<int32_t>(FColumnIndexes.size())) return false;
  const auto& col = FModel->ColumnInfos()[static_cast<size_t>(FColumnIndexes[static_cast<size_t>(AVisibleColumn)])];
  auto& it = MutableItem(*FModel, AItemIndex);
  bool stored = false;
  switch (col.ColumnType) {
    case flvColCustomStr:
      if (col.Index >= 0) {
        if (static_cast<int32_t>(it.CustomStrings.size()) <= col.Index) it.CustomStrings.resize(static_cast<size_t>(col.Index) + 1);
        it.CustomStrings[static_cast<size_t>(col.Index)] = AValue;
        stored = true;
      }
      break;
    case flvColCustomInt: {
      int32_t v = 0;
      if (col.Index >= 0 && TryStrToInt(Trim(AValue), v)) {
        if (static_cast<int32_t>(it.CustomInts.size()) <= col.Index) it.CustomInts.resize(static_cast<size_t>(col.Index) + 1);
        it.CustomInts[static_cast<size_t>(col.Index)] = v;
        stored = true;
      }
      break;
    }
    default: break;
  }
  if (stored) Refresh();
  return stored;
}

// ---------------------------------------------------------------------------
// Popup menu

namespace {
const int32_t kStandardTags[] = {1, 20, 14, 15, 20, 4, 5, 6, 7, 8, 9, 3, 20, 17, 16, 20, 10, 11, 2, 20, 13, 18, 19};
}

void TFileListView::CreateStandardPopupMenu() {
  delete FPopupMenu;
  FPopupMenu = new TMenuItem(nullptr);
  auto add = [this](int32_t ATag) {
    auto* m = new TMenuItem(FPopupMenu);
    m->SetTag(ATag);
    if (ATag == 20) m->Caption = "-";
    FPopupMenu->Add(m);
    if (ATag != 20 && ATag != 6 && ATag != 7)
      m->OnClick = [this, ATag](TComponent* ASender) { PopupMenuClick(ATag, ASender); };
    return m;
  };
  for (size_t n = 0; n < PopUpCustomItems.size(); ++n)
    if (PopUpCustomItems[n].Group == 0) add(100 + static_cast<int32_t>(n));
  for (int32_t tag : kStandardTags) add(tag);
  bool sep = false;
  for (size_t n = 0; n < PopUpCustomItems.size(); ++n)
    if (PopUpCustomItems[n].Group == 1) {
      if (!sep) add(20);
      sep = true;
      add(100 + static_cast<int32_t>(n));
    }
  SetPopupMenuCaptions();
  for (int i = 0; i < FPopupMenu->Count(); ++i) {
    TMenuItem* m = FPopupMenu->Items(i);
    if (m->Tag() != 6 && m->Tag() != 7) continue;
    const bool equal = m->Tag() == 6;
    const TStrArray& names = StatusNames();
    for (size_t s = 0; s < names.size(); ++s) {
      auto* sub = new TMenuItem(m);
      sub->SetTag(static_cast<intptr_t>(s));
      sub->Caption = names[s];
      sub->OnClick = [this, s, equal](TComponent*) { RemoveFilesByStatus(static_cast<int32_t>(s), equal); };
      m->Add(sub);
    }
  }
}

void TFileListView::SetPopupMenuCaptions() {
  if (!FPopupMenu) return;
  const std::string e = "...";
  for (int i = 0; i < FPopupMenu->Count(); ++i) {
    TMenuItem* m = FPopupMenu->Items(i);
    const intptr_t tag = m->Tag();
    switch (tag) {
      case 1: m->Caption = FTexts.StrOpen + e; break;
      case 2: m->Caption = FTexts.StrOpenContainingFolder; break;
      case 3: m->Caption = FTexts.StrRemoveAll; break;
      case 4: m->Caption = FTexts.StrRemoveSelected; break;
      case 5: m->Caption = FTexts.StrRemoveNotSelected; break;
      case 6: m->Caption = FTexts.StrRemoveFilesWithStatus; break;
      case 7: m->Caption = FTexts.StrRemoveFilesWithNotStatus; break;
      case 8: m->Caption = FTexts.StrRemoveBinaryFiles; break;
      case 9: m->Caption = FTexts.StrRemoveNonexistentFiles; break;
      case 10: m->Caption = FTexts.StrCopyFilesToClipboard; break;
      case 11: m->Caption = FTexts.StrCopyFilePathsToClipboard; break;
      case 12: m->Caption = FTexts.StrFileProperties + e; break;
      case 13: m->Caption = FTexts.StrListProperties + e; break;
      case 14: m->Caption = FTexts.StrAddFiles + e; break;
      case 15: m->Caption = FTexts.StrSearchFolder + e; break;
      case 16: m->Caption = FTexts.StrExportFileList + e; break;
      case 17: m->Caption = FTexts.StrImportFileList + e; break;
      case 18: m->Caption = FTexts.StrFilter + e; break;
      case 19: m->Caption = FTexts.StrColumns + e; break;
      case 20: break;
      default:
        if (tag >= 100 && tag - 100 < static_cast<intptr_t>(PopUpCustomItems.size()))
          m->Caption = PopUpCustomItems[static_cast<size_t>(tag - 100)].Caption;
        break;
    }
    if (tag == 6 || tag == 7)
      for (int s = 0; s < m->Count() && s < static_cast<int>(StatusNames().size()); ++s)
        m->Items(s)->Caption = StatusNames()[static_cast<size_t>(s)];
  }
}

void TFileListView::PopupMenuPopup() {
  if (!FPopupMenu) return;
  const int32_t selected = GetSelectedItemCount();
  const int32_t items = FModel->ItemCount();
  // A selection is partial when it holds fewer rows than the list holds
  // items (with a filter on, every shown row may be selected and still not
  // every item).
  const bool sel = selected > 0, any = items > 0, partial = sel && selected != items;
  const bool statusShown = IsColumnTypeVisible(flvColStatus);
  std::set<int32_t> statuses;
  if (any && statusShown)
    for (const auto& it : FModel->Items()) statuses.insert(it.Status);
  // The menu reads as the list does: beside a mirrored list it opens
  // towards the left, its texts at the right.
  FPopupMenu->BiDiMode = BidiMode();
  bool lastWasSeparator = true;
  std::vector<TMenuItem*> pending;
  for (int i = 0; i < FPopupMenu->Count(); ++i) {
    TMenuItem* m = FPopupMenu->Items(i);
    const intptr_t tag = m->Tag();
    if (tag == 20) {
      m->Visible = !lastWasSeparator;
      if (m->Visible) {
        lastWasSeparator = true;
        pending.push_back(m);
      }
      continue;
    }
    bool v = true;
    switch (tag) {
      case 1: v = ShowPopUpMenuOpenFile && sel; break;
      case 2: case 10: case 11: case 12: v = sel; break;
      case 3: case 9: case 13: v = any; break;
      case 4: case 5: v = partial; break;
      case 6: case 7: v = any && statusShown; break;
      case 8: v = ShowPopUpMenuRemoveBinaryFiles && ListHasBinaryFiles(); break;
      case 14: case 15: case 18: v = ShowPopUpMenuFileAddingOptions; break;
      case 16: v = AllowFileListExport && any; break;
      case 17: v = AllowFileListImport; break;
      case 19: v = AllowColumnCustomization || AllowColumnSortAlgoSettings || AllowColumnAutoSortSettings; break;
      default:
        if (tag >= 100 && tag - 100 < static_cast<intptr_t>(PopUpCustomItems.size())) {
          const auto& c = PopUpCustomItems[static_cast<size_t>(tag - 100)];
          v = c.NeedsSelection ? sel : c.NeedsItems ? any : true;
        }
        break;
    }
    m->Visible = v;
    if (v) {
      lastWasSeparator = false;
      pending.clear();
    }
    if ((tag == 6 || tag == 7) && m->Count() == static_cast<int>(StatusNames().size()))
      for (int s = 0; s < m->Count(); ++s) m->Items(s)->Visible = statuses.count(s) != 0;
  }
  if (lastWasSeparator)
    for (TMenuItem* m : pending) m->Visible = false;
}

void TFileListView::PopupMenuClick(int32_t ATag, TComponent* ASender) {
  switch (ATag) {
    case 1: OpenSelectedFiles(); break;
    case 2: OpenContainingFolders(); break;
    case 12: OpenFoldersOfSelection(); break;
    case 3: RemoveAll(); break;
    case 4: RemoveSelected(); break;
    case 5: RemoveNotSelected(); break;
    case 8: RemoveBinaryFiles(); break;
    case 9: RemoveNonexistentFiles(); break;
    case 10: CopyFilesToClipboard(); break;
    case 11: CopyFilePathsToClipboard(); break;
    case 13: ShowListProperties(); break;
    case 14: ShowAddFilesDialog(); break;
    case 15: ShowSearchFolderDialog(true); break;
    case 16: ShowExportDialog(); break;
    case 17: ShowImportDialog(); break;
    case 18: ShowFilterOptionsDialog(); break;
    case 19: ShowColumnsDialog(); break;
    default:
      if (ATag >= 100 && ATag - 100 < static_cast<int32_t>(PopUpCustomItems.size()) && OnPopUpClick) {
        std::string path;
        int32_t id, index, item;
        GetSelectedItemInfo(path, id, index, item);
        OnPopUpClick(ASender, PopUpCustomItems[static_cast<size_t>(ATag - 100)].ID, item, index, id, path);
      }
      break;
  }
}

void TFileListView::ShowPopupAt(const wxPoint&) {
  PopupMenuPopup();
  PopupMenuAt(this, FPopupMenu);
}

// ---------------------------------------------------------------------------
// Adding, folder searches and their progress window

void TFileListView::AddFolder(const std::string& AFolder) { FModel->AddFolder(AFolder); }

void TFileListView::BeginMultiFolderSearch() {
  Freeze();
  FKeepSearchProgress = true;
}

void TFileListView::EndMultiFolderSearch() {
  if (!FKeepSearchProgress) return;
  FKeepSearchProgress = false;
  FreeSearchProgress();
  if (IsFrozen()) Thaw();
  std::string ranOut;
  ranOut.swap(FNameFilterRanOutPending);
  if (!ranOut.empty()) NameFilterRanOut(ranOut);
}

void TFileListView::SearchFolders(const TStrArray& AFolders) {
  BeginMultiFolderSearch();
  // A folder whose search raises (one that cannot be listed) does not stop
  // the others: every chosen folder is searched, the window goes, then the
  // first error reaches the caller, as adding several files does. The first
  // error used to end the whole choice, the folders after it never searched.
  // (A cancellation in the progress window still skips the rest.)
  std::exception_ptr error;
  for (const std::string& f : AFolders) {
    try {
      AddFolder(f);
    } catch (...) {
      if (!error) error = std::current_exception();
    }
  }
  EndMultiFolderSearch();
  if (error) std::rethrow_exception(error);
}

void TFileListView::FreeSearchProgress() {
  if (!FKeepSearchProgress) FSearchProgress.reset();
}

void TFileListView::SearchStarts(const std::string& AFolder, bool& ACancel) {
  if (!ShowFileSearchProgressDialog) return;
  // Under the window of a search of several folders that was cancelled, the
  // folders not yet searched are left out.
  if (FSearchProgress && FSearchProgress->Canceled) {
    ACancel = true;
    return;
  }
  ShowSearchProgress();
  FSearchProgress->SetCurrentFolder(AFolder);
  FSearchProgress->RefreshGUI();
}

void SetFileListProgressTexts(TBaseProgressDialogObj& AProgress, const TFileListViewStrRes& ATexts,
                              const std::string& ACaption) {
  AProgress.StrCaption = ACaption;
  AProgress.StrStatus = ATexts.StrFound + ":";
  AProgress.StrCurrentFile = ATexts.StrLastFound + ":";
  AProgress.StrCurrentFolder = ATexts.StrCurrentFolder + ":";
  AProgress.StrSearchedFiles = ATexts.StrSearchedFiles + ":";
  AProgress.StrSearchedFolders = ATexts.StrSearchedFolders + ":";
  AProgress.StrTargetFile = ATexts.StrTargetFile + ":";
  AProgress.StrCancel = ATexts.StrCancel;
}

void TFileListView::ShowSearchProgress() {
  if (!FSearchProgress) {
    auto p = std::make_unique<TFileSearchProgressObj>(nullptr);
    SetFileListProgressTexts(*p, FTexts, FModel->OptAddFolders ? FTexts.StrSearchFolder : FTexts.StrAddFiles);
    p->AutoRefreshGUIOnValueChange = false;
    p->Show();
    FSearchProgress = std::move(p);
  }
}

void TFileListView::SearchProgressStep(const std::string& APath, bool AFolderEntered, int32_t AFiles,
                                       int32_t AFolders, bool& ACancel) {
  if (!ShowFileSearchProgressDialog) return;
  ShowSearchProgress();
  TFileSearchProgressObj& p = *FSearchProgress;
  // Each found entry counts once and is the last found; an entered folder is
  // the current folder (the one entered last) and counts nothing found.
  // Guessing the step from the counters took entered folders for found
  // entries.
  if (AFolderEntered)
    p.SetCurrentFolder(APath);
  else
    p.SetCurrentFile(APath);
  p.SetSearchedFiles(AFiles);
  p.SetSearchedFolders(AFolders);
  p.RefreshGUI();
  if (p.Canceled) ACancel = true;
}

// ---------------------------------------------------------------------------
// Filters

TFileListFilterSettings TFileListView::GetFilterSettings() const {
  TFileListFilterSettings s;
  TFileListViewModel& m = *FModel;
  const TFileNameFilterObj& nf = m.FileNameFilter();
  s.FilterNameStr = nf.FilterStr();
  s.FilterNameMatchCase = nf.FilterStrMatchCase;
  s.FilterNameMatchAll = nf.FilterStrMatchAll;
  s.FilterNameIsRegEx = nf.FilterStrIsRegex;
  const TFileExtensionFilterObj& ef = m.FileExtensionFilter();
  ef.GetGeneralExtensionsStr(s.FilterExtensionGeneral, ",");
  ef.GetFilterExtensionsStr(s.FilterExtensionCurrent, "/");
  // With offered formats the dialogs show one box per format: they get the
  // formats the filter allows ("all" for every one; an empty filter allows
  // every one), read from the filter itself, whose text form holds either
  // its own list or its exclusions. The text form ("MP3/WAV", "-OGG")
  // ticked no box, and a click then replaced the filter by the one format
  // clicked; a format both listed and excluded showed ticked.
  if (!s.FilterExtensionGeneral.empty()) s.FilterExtensionCurrent = CheckedFormatsOfFilter(ef, s.FilterExtensionGeneral);
  s.FilterFileType = ef.FilterFileType().empty() ? "all" : ef.FilterFileType();
  s.SearchSubDirectories = SearchSubDirectories;
  s.AddHiddenFiles = AddHiddenFiles;
  s.AddOnlyTextFiles = AddOnlyTextFiles;
  s.AddOnlyBinaryFiles = AddOnlyBinaryFiles;
  s.ApplyFilterForSingleFiles = ApplyFilterForSingleFiles;
  s.UpdateFileListAfterFilterChange = UpdateFileListAfterFilterChange;
  s.ShowFilterOptOnlyTextFiles = ShowFilterOptOnlyTextFiles;
  s.ShowFilterOptOnlyBinaryFiles = ShowFilterOptOnlyBinaryFiles;
  s.ShowFilterFileType = ShowFilterFileType;
  return s;
}

void TFileListView::SetFilterSettings(const TFileListFilterSettings& S, bool AFilterOptions) {
  SearchSubDirectories = S.SearchSubDirectories;
  AddHiddenFiles = S.AddHiddenFiles;
  AddOnlyTextFiles = S.AddOnlyTextFiles;
  AddOnlyBinaryFiles = S.AddOnlyBinaryFiles;
  if (AFilterOptions) {
    ApplyFilterForSingleFiles = S.ApplyFilterForSingleFiles;
    UpdateFileListAfterFilterChange = S.UpdateFileListAfterFilterChange;
  }
  FModel->FileNameFilter().SetFilter(S.FilterNameStr, S.FilterNameIsRegEx, S.FilterNameMatchCase,
                                     S.FilterNameMatchAll);
  // The format boxes give "all" when every offered format is ticked: the
  // filter then holds no list of its own (every offered format is allowed).
  const bool allFormats = !FModel->FileExtensionFilter().GeneralExtensions.empty() && S.FilterExtensionCurrent == "all";
  FModel->FileExtensionFilter().SetFilterExtensions(allFormats ? std::string() : S.FilterExtensionCurrent);
  if (ShowFilterFileType) FModel->FileExtensionFilter().SetFilterFileType(S.FilterFileType);
  NotifyFilterChange();
}

int32_t TFileListView::CountActiveFilters() const {
  int32_t n = 0;
  const TFileNameFilterObj& nf = FModel->FileNameFilter();
  const TFileExtensionFilterObj& ef = FModel->FileExtensionFilter();
  if (!nf.Terms.empty()) ++n;
  if (!ef.AllowAllExtensions && (!ef.ContainsGeneralAllowedExtensions() || !ef.CurrentEqualsGeneral())) ++n;
  if (!ef.AllowAllFileTypes()) ++n;
  if (ShowFilterOptOnlyTextFiles && AddOnlyTextFiles != AddOnlyTextFilesDefault) ++n;
  if (ShowFilterOptOnlyBinaryFiles && AddOnlyBinaryFiles != AddOnlyBinaryFilesDefault) ++n;
  return n;
}

void TFileListView::NotifyFilterChange() {
  if (OnFilterChange) {
    const int32_t n = CountActiveFilters();
    GuardedCall([&] { OnFilterChange(this, n); });
  }
}

bool TFileListView::ItemMatchesFilters(int32_t AIndex) const {
  if (AIndex < 0 || AIndex >= FModel->ItemCount()) return false;
  const TFileListViewItem& it = FModel->Items()[static_cast<size_t>(AIndex)];
  if (it.IsFolder ? !FModel->OptAddFolders : !FModel->OptAddFiles) return false;
  const TFileNameFilterObj& nf = FModel->FileNameFilter();
  if (!nf.AllowAllNames && !nf.IsFileNameAllowed(it.FilePath)) return false;
  TFileExtensionFilterObj& ef = FModel->FileExtensionFilter();
  if (!it.IsFolder && !ef.GetAllowAll() && !ef.IsExtensionAllowed(FileExtUpper(it.FilePath), false)) return false;
  if (it.Hidden && !AddHiddenFiles) return false;
  // A row that failed a check above stays failed: the text-or-binary test
  // decides only for the rows that passed them (letting it overrule them would
  // keep rows whose name or extension the filters refuse).
  // The same test as adding (a folder or special file is not binary). A row
  // whose file can no longer be read passes neither test: its content is
  // unknown (it used to pass as text), as adding refuses it with its error.
  try {
    return FModel->ContentFilterPasses(it.FilePath);
  } catch (const EStreamError&) {
    return false;
  }
}

bool TFileListView::AnyItemFailsFilters() const {
  for (int32_t i = 0; i < FModel->ItemCount(); ++i)
    if (!ItemMatchesFilters(i)) return true;
  return false;
}

void TFileListView::RemoveNonMatchingItems() {
  BeforeRemoval();
  FModel->RemoveItemsIf([this](int32_t AIndex) { return !ItemMatchesFilters(AIndex); });
}

void TFileListView::AskRemoveNonMatching() {
  if (FileListRemoveAfterFilterChange(anaOptAsk, AnyItemFailsFilters(), DialogTexts())) RemoveNonMatchingItems();
}

TFileListDialogTexts TFileListView::DialogTexts() const {
  // The dialogs show the list's texts as they are: a text the list leaves
  // empty (before a language is set, or where a language has none) stays
  // empty there too.
  TFileListDialogTexts t;
  const TFileListViewStrRes& s = FTexts;
  t.StrOk = s.StrOk; t.StrCancel = s.StrCancel; t.StrAddFilesDialogTitle = s.StrAddFilesDialogTitle;
  t.StrFolderDialogCaption = s.StrFolderDialogCaption;
  t.StrSearchFolder = s.StrSearchFolder; t.StrAddFilesFromFolder = s.StrAddFilesFromFolder;
  t.StrError = s.StrError; t.StrDirectoryNotFound = s.StrDirectoryNotFound;
  t.StrExportFileList = s.StrExportFileList; t.StrImportFileList = s.StrImportFileList;
  t.StrFileListFileName = s.StrFileListFileName; t.StrFileListFilter = s.StrFileListFilter;
  t.StrTextFileFilter = s.StrTextFileFilter; t.StrTextFiles = s.StrTextFiles;
  t.StrTablesFilter = s.StrTablesFilter; t.StrAllFilesFilter = s.StrAllFilesFilter;
  t.StrFilter = s.StrFilter; t.StrName = s.StrName; t.StrNameFilterDesc = s.StrNameFilterDesc;
  t.StrExtension = s.StrExtension; t.StrExtensionFilterDesc = s.StrExtensionFilterDesc;
  t.StrFormat = s.StrFormat; t.StrInterpretAsRegex = s.StrInterpretAsRegex; t.StrOptions = s.StrOptions;
  t.StrSearchSubDirs = s.StrSearchSubDirs;
  t.StrIncludeHiddenFilesAndFolders = s.StrIncludeHiddenFilesAndFolders;
  t.StrApplyFilterOnlyForFolderSearch = s.StrApplyFilterOnlyForFolderSearch;
  t.StrApplyFilterAlsoForSingleFiles = s.StrApplyFilterAlsoForSingleFiles;
  t.StrMatchCase = s.StrMatchCase; t.StrMatchAll = s.StrMatchAll; t.StrMatchAllDesc = s.StrMatchAllDesc;
  t.StrOnlyTextFiles = s.StrOnlyTextFiles; t.StrOnlyBinaryFiles = s.StrOnlyBinaryFiles;
  t.StrUpdateFileListAfterFilterChange = s.StrUpdateFileListAfterFilterChange;
  t.StrAlways = s.StrAlways; t.StrAsk = s.StrAsk; t.StrNever = s.StrNever;
  t.StrSettings = s.StrSettings; t.StrUpdate = s.StrUpdate; t.StrApplication = s.StrApplication;
  t.StrFileType = s.StrFileType; t.StrActivateAll = s.StrActivateAll; t.StrDeactivateAll = s.StrDeactivateAll;
  const TFileExtensionFilterObj& ef = FModel->FileExtensionFilter();
  t.StrDocuments = ef.StrDocuments; t.StrFonts = ef.StrFonts; t.StrImages = ef.StrImages;
  t.StrVideos = ef.StrVideos; t.StrAudioFiles = ef.StrAudioFiles; t.StrArchives = ef.StrArchives;
  t.StrOthers = ef.StrOthers;
  t.StrNote = s.StrNote; t.StrFilterMismatchQuestion = s.StrFilterMismatchQuestion;
  t.StrFilterMismatchQuestion2 = s.StrFilterMismatchQuestion2; t.StrYes = s.StrYes; t.StrNo = s.StrNo;
  return t;
}

TBiDiMode TFileListView::BidiMode() const {
  return GetLayoutDirection() == wxLayout_RightToLeft ? bdRightToLeft : bdLeftToRight;
}

// ---------------------------------------------------------------------------
// Dialogs

void TFileListView::ShowAddFilesDialog() {
  std::string filter;
  FModel->FileExtensionFilter().GetDialogFilter(filter);
  // The dialog's folder becomes InitialDir before the files are added: it
  // used to be taken only after adding returned, so an OnCanAdd that raised
  // left the old folder.
  ShowFileListAddFilesDialog(FModel.get(), InitialDir, DialogTexts(), filter);
}

void TFileListView::ShowSearchFolderDialog(bool AFileSearch) {
  if (Dialogs.ShowSearchFolderDialog) {
    FireEvent(Dialogs.ShowSearchFolderDialog, *this);
    return;
  }
  TFileListFilterSettings s = GetFilterSettings();
  std::string dir = InitialDir;
  // Confirmed: the folder and the options are taken over and OnFilterChange
  // comes, also when the folder turns out to be missing (the error box
  // follows). Taking them only when the folder differed from the initial one
  // lost the options changed in front of a missing initial folder.
  const TStrArray folders =
      ShowFileListSearchFolderDialog(dir, s, CountActiveFilters(), FModel->OptAddFiles, FModel->OptAddFolders,
                                     BidiMode(), DialogTexts(), AFileSearch, [&] {
                                       InitialDir = dir;
                                       SetFilterSettings(s, false);
                                     });
  // Outside file-search mode the dialog only chooses the folder and options.
  if (!folders.empty() && AFileSearch) SearchFolders(folders);
}

void TFileListView::ShowFilterOptionsDialog() {
  if (Dialogs.ShowFilterOptionsDialog) {
    FireEvent(Dialogs.ShowFilterOptionsDialog, *this);
    return;
  }
  TFileListFilterSettings s = GetFilterSettings();
  if (!ShowFileListFilterOptionsDialog(s, BidiMode(), DialogTexts())) return;
  SetFilterSettings(s, true);
  if (FileListRemoveAfterFilterChange(UpdateFileListAfterFilterChange, AnyItemFailsFilters(), DialogTexts()))
    RemoveNonMatchingItems();
}

void DefaultColumnCategoryCaption(std::string& ACaption, TFileListViewColumnType /*AType*/) {
  ACaption = "NOT IMPLEMENTED";
}

void TFileListView::GetColumnCategoryCaption(std::string& ACaption, TFileListViewColumnType AType) const {
  if (ColumnCategoryCaptionFunc) ColumnCategoryCaptionFunc(ACaption, AType);
}

TFileListViewColumnsDialog::TFileListViewColumnsDialog(TFileListView& AFileListView, bool AAllowColumnCustomization,
                                                       bool AAllowColumnSortAlgoSettings,
                                                       bool AAllowColumnAutoSortSettings)
    : TFileListViewColumnsDialog(AFileListView.Model(), AAllowColumnCustomization, AAllowColumnSortAlgoSettings,
                                 AAllowColumnAutoSortSettings) {
  // The seams keep a weak reference to the list: a caller may keep the
  // dialog after the list has gone (they captured the list itself, and
  // Reset called into freed memory).
  wxWeakRef<TFileListView> list(&AFileListView);
  BidiMode = list->BidiMode();
  // The list's texts as they are: one the list leaves empty (until its
  // language layer runs) stays empty here too.
  const auto set = [](std::string& ADst, const std::string& ASrc) { ADst = ASrc; };
  const TFileListViewStrRes& t = list->Texts();
  set(StrColumns, t.StrColumns); set(StrVisibilityAndOrder, t.StrVisibilityAndOrder);
  set(StrColumn, t.StrColumn); set(StrCategory, t.StrCategory); set(StrSorting, t.StrSorting);
  set(StrSortingAlgorithm, t.StrSortingAlgorithm); set(StrSortAlphabetical, t.StrSortAlphabetical);
  set(StrSortNatural, t.StrSortNatural); set(StrSortSystem, t.StrSortSystem);
  set(StrSortRandom, t.StrSortRandom); set(StrIgnoreCase, t.StrIgnoreCase); set(StrSortStable, t.StrSortStable);
  set(StrAutoSort, t.StrAutoSort); set(StrInactive, t.StrInactive); set(StrAscending, t.StrAscending);
  set(StrDescending, t.StrDescending); set(StrOk, t.StrOk); set(StrCancel, t.StrCancel);
  set(StrReset, t.StrReset); set(StrResetToDefault, t.StrResetToDefault);
  ColumnCategoryCaption = [list](TFileListViewColumnType A) {
    std::string caption;
    if (list) list->GetColumnCategoryCaption(caption, A);
    return caption;
  };
  ColumnTypeToKey = [](TFileListViewColumnType A, int32_t I) { return TFileListView::ColumnTypeToKey(A, I); };
  KeyToColumnType = [](const std::string& K, TFileListViewColumnType& A, int32_t& I) {
    return TFileListView::KeyToColumnType(K, A, I);
  };
  DefaultColumnVisInfo = [list] {
    TFileListViewColumnVisInfoArray a;
    if (list) list->GetDefaultColumnVisInfo(a);
    return a;
  };
}

void TFileListView::ShowColumnsDialog() {
  if (Dialogs.ShowColumnsDialog) {
    FireEvent(Dialogs.ShowColumnsDialog, *this);
    return;
  }
  TFileListViewColumnsDialog d(*this, AllowColumnCustomization, AllowColumnSortAlgoSettings,
                               AllowColumnAutoSortSettings);
  if (AllowColumnCustomization) {
    MarkShownColumns();
    NormalizeColumnPositions();
    TFileListViewColumnVisInfoArray info;
    GetCurrentColumnVisInfo(info);
    d.LoadColumns(info);
  }
  if (AllowColumnSortAlgoSettings) {
    d.SortIgnoreCase = FModel->SortIgnoreCase;
    d.SortStable = FModel->SortStable;
    d.SortType = FModel->SortType;
  }
  if (AllowColumnAutoSortSettings) {
    d.AutoSortColumn = AutoSortColumn;
    d.AutoSortIndex = AutoSortIndex;
    d.AutoSortOrder = AutoSortOrder;
  }
  if (d.Execute() != 1) return;
  if (AllowColumnCustomization) {
    StoreColumnWidths();
    TFileListViewColumnVisInfoArray info;
    d.GetColumnStates(info);
    ApplyColumnVisInfo(info, true, true);
  }
  if (AllowColumnSortAlgoSettings) {
    FModel->SortIgnoreCase = d.SortIgnoreCase;
    FModel->SortStable = d.SortStable;
    FModel->SortType = d.SortType;
  }
  if (AllowColumnAutoSortSettings) {
    AutoSortColumn = d.AutoSortColumn;
    AutoSortIndex = d.AutoSortIndex;
    AutoSortOrder = d.AutoSortOrder;
    if (AutoSortColumn != flvColNone) AutoSort();
  }
}

TFileListViewListInfoCreator::TFileListViewListInfoCreator(TFileListView& AFileListView, int32_t AGroupBy)
    : TFileListViewListInfoCreator(static_cast<const TFileListViewModel&>(AFileListView.Model()), AGroupBy) {
  // The list's texts as they are: one the list leaves empty (until its
  // language layer runs) stays empty here too.
  const auto set = [](std::string& ADst, const std::string& ASrc) { ADst = ASrc; };
  const TFileListViewStrRes& t = AFileListView.Texts();
  set(StrListProperties, t.StrListProperties); set(StrClose, t.StrClose); set(StrCopyAs, t.StrCopyAs);
  set(StrText, t.StrText); set(StrFileTypes, t.StrFileTypes); set(StrFileFormats, t.StrFileFormats);
  set(StrNumber, t.StrNumber); set(StrTotal, t.StrTotal); set(StrPercentage, t.StrPercentage);
  // The columns are captioned with the export captions of their column types.
  const auto& captions = AFileListView.FormatInfo().Captions;
  set(StrColType, captions[flvColType]); set(StrColExt, captions[flvColExt]);
  set(StrColSize, captions[flvColSize]); set(StrColDuration, captions[flvColAudioDuration]);
  set(StrColLines, captions[flvColTextLineCount]); set(StrColChars, captions[flvColTextCharCount]);
  set(StrColWords, captions[flvColTextWordCount]);
  const TStrArray plural = t.FileTypeCaptionsPlural;
  FileTypePluralName = [plural](int32_t AType) {
    return AType >= 0 && AType < static_cast<int32_t>(plural.size()) ? plural[static_cast<size_t>(AType)]
                                                                      : std::string();
  };
  // The durations in the pattern of the shown columns.
  AFileListView.SyncShownColumns();
  AFileListView.GetDurationPattern(DurationPattern);
}

void TFileListView::ShowListProperties() {
  if (Dialogs.ShowListProperties) {
    FireEvent(Dialogs.ShowListProperties, *this);
    return;
  }
  TFileListViewListInfoCreator c(*this, 0);
  c.Compute();
  c.ShowWindow();
}

void TFileListView::ShowExportDialog() {
  const std::string name = ShowFileListExportDialog(DialogTexts(), FileListExportExt);
  if (name.empty()) return;
  // A list that could not be written is said so: silence would let the user
  // believe it was saved.
  if (!ExportFileList(name)) MessageDlg(FTexts.StrError, FTexts.StrExportFailed + "\n" + name, mtError, mbOK);
}

void TFileListView::ShowImportDialog() {
  // Several list files may be chosen; nothing happens unless the first exists.
  const TStrArray files = ShowFileListImportDialog(DialogTexts(), FileListExportExt);
  if (files.empty()) return;
  ImportFileLists(files, false, true);
}

// ---------------------------------------------------------------------------
// Export and import

bool TFileListView::ExportFileList(const std::string& AFileName) { return FModel->ExportFileList(AFileName); }

void TFileListView::HandCaptionsToModel() {
  FModel->FileTypeCaptions = FTexts.FileTypeCaptions;
  FModel->FileTypeCaptionsPlural = FTexts.FileTypeCaptionsPlural;
  std::string* readers = FModel->ReaderCaptions;
  readers[flrAudio] = FTexts.StrReadingAudioFiles;
  readers[flrVideo] = FTexts.StrReadingVideos;
  readers[flrImage] = FTexts.StrReadingImages;
  readers[flrDocument] = FTexts.StrReadingDocuments;
  readers[flrText] = FTexts.StrTextFiles;
  readers[flrAttributes] = FTexts.StrReadingAttributes;
  readers[flrVolume] = FTexts.StrDataMedium;
  readers[flrCheckSums] = FTexts.StrReadingCheckSums;
}

bool TFileListView::ExportFileListAs(const std::string& AFileName) {
  // The model writes every format; the table holds the export columns the
  // list has, with the type and status cells in the list's language.
  HandCaptionsToModel();
  std::vector<std::pair<TFileListViewColumnType, int32_t>> columns;
  for (const auto& c : ExportColumns)
    if (FModel->GetColumnInfoIndex(c.ColumnType, c.Index, false) >= 0) columns.emplace_back(c.ColumnType, c.Index);
  return FModel->ExportFileListAs(AFileName, columns, FTexts.StrFileListFileName);
}

// The model reads every list format, of any size its export writes (the
// spreadsheet readers keep their own limits). A missing list is the result
// false; an error raised while a list is loaded reaches the caller (from the
// import dialog, the application's exception message).
bool TFileListView::ImportFileList(const std::string& AFileName, bool ADirect, bool AFinish) {
  return FModel->ImportFileList(AFileName, ADirect, AFinish);
}

bool TFileListView::ImportFileLists(const TStrArray& AFiles, bool ADirect, bool AFinish) {
  return FModel->ImportFileLists(AFiles, ADirect, AFinish);
}

// ---------------------------------------------------------------------------
// Settings

namespace {
const std::pair<TFileListViewColumnType, const char*> kColumnKeys[] = {
    {flvColNone, "none"}, {flvColName, "name"}, {flvColExt, "ext"}, {flvColType, "type"}, {flvColSize, "size"},
    {flvColDate, "date"}, {flvColPath, "path"}, {flvColFolder, "folder"}, {flvColNumbering, "numbering"},
    {flvColPathLength, "path_length"}, {flvColFolderLevel, "folder_level"}, {flvColStatus, "status"},
    {flvColFileCountDirect, "filecount_direct"}, {flvColFolderCountDirect, "foldercount_direct"},
    {flvColFileCountAll, "filecount_all"}, {flvColFolderCountAll, "foldercount_all"},
    {flvColFolderSizeDirect, "foldersize_direct"}, {flvColFolderDeepness, "folder_deepness"},
    {flvColVolumeName, "volume_name"}, {flvColDateModified, "date_modified"}, {flvColDateAccessed, "date_accessed"},
    {flvColDateAttrChanged, "date_attrchanged"}, {flvColAttributeHidden, "attribute_hidden"},
    {flvColAttributeLink, "attribute_link"}, {flvColTextEncoding, "text_encoding"}, {flvColTextBOM, "text_bom"},
    {flvColTextEncodingWithBOM, "text_encodingwithbom"}, {flvColTextLineBreakType, "text_linebreaktype"},
    {flvColTextLineCount, "text_linecount"}, {flvColTextCharCount, "text_charcount"},
    {flvColTextWordCount, "text_wordcount"}, {flvColTextFirstChars, "text_firstchars"},
    {flvColImageWidth, "image_width"}, {flvColImageHeight, "image_height"},
    {flvColImageAspectRatio, "image_aspectratio"}, {flvColImageColorDepth, "image_colordepth"},
    {flvColImageColorSpace, "image_colorspace"}, {flvColImageResHoriz, "image_reshoriz"},
    {flvColImageResVert, "image_resvert"}, {flvColImageImgCount, "image_imgcount"},
    {flvColAudioArtist, "audio_artist"}, {flvColAudioTitle, "audio_title"}, {flvColAudioAlbum, "audio_album"},
    {flvColAudioTrack, "audio_track"}, {flvColAudioDiscNumber, "audio_discnumber"},
    {flvColAudioDuration, "audio_duration"}, {flvColAudioYear, "audio_year"}, {flvColAudioGenre, "audio_genre"},
    {flvColAudioComment, "audio_comment"}, {flvColAudioSampleRate, "audio_samplerate"},
    {flvColAudioBitRate, "audio_bitrate"}, {flvColAudioChannels, "audio_channels"},
    {flvColVideoWidth, "video_width"}, {flvColVideoHeight, "video_height"},
    {flvColVideoAspectRatio, "video_aspectratio"}, {flvColVideoDuration, "video_duration"},
    {flvColVideoFPS, "video_fps"}, {flvColVideoBitrate, "video_bitrate"},
    {flvColDocumentAuthor, "document_author"}, {flvColDocumentTitle, "document_title"},
    {flvColDocumentPageCount, "document_pagecount"}, {flvColCheckSumMD5, "checksum_md5"},
    {flvColCheckSumCRC32, "checksum_crc32"}, {flvColCheckSumCRC32B, "checksum_crc32b"},
    {flvColCheckSumSHA1, "checksum_sha1"}, {flvColCheckSumSHA2_224, "checksum_sha224"},
    {flvColCheckSumSHA2_256, "checksum_sha256"}, {flvColCheckSumSHA2_384, "checksum_sha384"},
    {flvColCheckSumSHA2_512, "checksum_sha512"}, {flvColCombinedWidth, "combined_width"},
    {flvColCombinedHeight, "combined_height"}, {flvColCombinedAspectRatio, "combined_aspectratio"},
    {flvColCombinedDuration, "combined_duration"}};
}  // namespace

std::string TFileListView::ColumnTypeToKey(TFileListViewColumnType AType, int32_t AIndex) {
  if (AType == flvColCustomStr) return "str" + std::to_string(AIndex);
  if (AType == flvColCustomInt) return "int" + std::to_string(AIndex);
  if (AType == flvColCustomDynamicContent) return "dyn" + std::to_string(AIndex);
  for (const auto& k : kColumnKeys)
    if (k.first == AType) return k.second;
  return "unknown";
}

bool TFileListView::KeyToColumnType(const std::string& AKey, TFileListViewColumnType& AType, int32_t& AIndex) {
  AIndex = 0;
  AType = flvColNone;
  for (const auto& k : kColumnKeys)
    if (AKey == k.second) {
      AType = k.first;
      return true;
    }
  if (AKey == "format") {
    AType = flvColExt;
    return true;
  }
  if (AKey == "number") {
    AType = flvColNumbering;
    return true;
  }
  if (AKey.size() > 3) {
    int32_t n = 0;
    if (!TryStrToInt(AKey.substr(3), n)) return false;
    const std::string prefix = AKey.substr(0, 3);
    const TFileListViewColumnType t = prefix == "str"   ? flvColCustomStr
                                      : prefix == "int" ? flvColCustomInt
                                      : prefix == "dyn" ? flvColCustomDynamicContent
                                                        : flvColNone;
    if (t == flvColNone) return false;
    AType = t;
    AIndex = n;
    return true;
  }
  return false;
}

std::string TFileListView::SortTypeToKey(TFileListViewSortType AType) {
  switch (AType) {
    case flvSortTypeAlphabetical: return "alphabetical";
    case flvSortTypeSystem: return "system";
    case flvSortTypeRandom: return "random";
    default: return "natural";
  }
}

TFileListViewSortType TFileListView::KeyToSortType(const std::string& AKey) {
  if (AKey == "system") return flvSortTypeSystem;
  if (AKey == "random") return flvSortTypeRandom;
  if (AKey == "alphabetical") return flvSortTypeAlphabetical;
  return flvSortTypeNatural;
}

void TFileListView::SaveSettings(TDocINI& AIni, bool AWithColumnWidths, const std::string& S, bool AOnlyChanged) {
  const auto str = [&](const char* AKey, const std::string& AValue, bool AChanged) {
    if (!AOnlyChanged || AChanged) AIni.WriteString(S, AKey, AValue);
  };
  const auto boolean = [&](const char* AKey, bool AValue, bool AChanged) {
    if (!AOnlyChanged || AChanged) AIni.WriteBool(S, AKey, AValue);
  };
  const TFileNameFilterObj& nf = FModel->FileNameFilter();
  str("filter_name", nf.FilterStr(), !nf.FilterStr().empty());
  boolean("filter_name_matchcase", nf.FilterStrMatchCase, !nf.FilterStrMatchCase);
  boolean("filter_name_matchall", nf.FilterStrMatchAll, nf.FilterStrMatchAll);
  boolean("filter_name_regex", nf.FilterStrIsRegex, nf.FilterStrIsRegex);
  std::string ext;
  FModel->FileExtensionFilter().GetFilterExtensionsStr(ext, "/");
  str("filter_extension", ext, !ext.empty());
  if (ShowFilterFileType)
    str("filter_filetype", FModel->FileExtensionFilter().FilterFileType(), FModel->FileExtensionFilter().FilterFileType() != "all");
  if (ShowFilterOptOnlyTextFiles) boolean("onlytextfiles", AddOnlyTextFiles, AddOnlyTextFiles != AddOnlyTextFilesDefault);
  if (ShowFilterOptOnlyBinaryFiles)
    boolean("onlybinaryfiles", AddOnlyBinaryFiles, AddOnlyBinaryFiles != AddOnlyBinaryFilesDefault);
  boolean("subdirectories", SearchSubDirectories, !SearchSubDirectories);
  boolean("hiddenfiles", AddHiddenFiles, AddHiddenFiles);
  boolean("filtersinglefiles", ApplyFilterForSingleFiles, ApplyFilterForSingleFiles);
  str("initialdir_search", InitialDir, !InitialDir.empty());
  const auto& infos = FModel->ColumnInfos();
  if (AllowColumnCustomization) {
    MarkShownColumns();
    TStrArray entries;
    for (int32_t i : FColumnOrder) {
      const auto& c = infos[static_cast<size_t>(i)];
      entries.push_back(ColumnTypeToKey(c.ColumnType, c.Index) + "=" + (c.Visible ? "1" : "0"));
    }
    if (!entries.empty()) AIni.WriteString(S, "columns", Implode(entries, "|"));
  }
  if (AWithColumnWidths) {
    StoreColumnWidths();
    // The width a column has on the screen is written: a shown column's list
    // width, another column's record width at the screen's density. (The
    // records hold widths at 96 pixels per inch; writing those and scaling
    // them down again at the next start made the columns narrower at every
    // start on a denser screen.)
    std::vector<int> screenWidths(infos.size(), -1);
    const int n = std::min(GetColumnCount(), static_cast<int>(FColumnIndexes.size()));
    for (int i = 0; i < n; ++i) screenWidths[static_cast<size_t>(FColumnIndexes[static_cast<size_t>(i)])] = GetColumnWidth(i);
    TStrArray entries;
    for (size_t i = 0; i < infos.size(); ++i) {
      const auto& c = infos[i];
      if (c.Width == c.DefaultWidth) continue;
      const int w = screenWidths[i] >= 0 ? screenWidths[i] : ScaleDesign(c.Width);
      entries.push_back(ColumnTypeToKey(c.ColumnType, c.Index) + "=" + std::to_string(w));
    }
    if (!entries.empty()) AIni.WriteString(S, "columnwidths", Implode(entries, "|"));
  }
  if (AllowColumnSortAlgoSettings) {
    str("sort_algorithm", SortTypeToKey(FModel->SortType), FModel->SortType != flvSortTypeNatural);
    boolean("sort_ignorecase", FModel->SortIgnoreCase, !FModel->SortIgnoreCase);
    boolean("sort_stable", FModel->SortStable, !FModel->SortStable);
  }
  if (AllowColumnAutoSortSettings) {
    str("sort_auto_column", ColumnTypeToKey(AutoSortColumn, AutoSortIndex), AutoSortColumn != flvColNone);
    str("sort_auto_order", SortingOrderTypeToStr(AutoSortOrder), AutoSortOrder != soAscending);
  }
}

void TFileListView::LoadSettings(TDocINI& AIni, const std::string& S, bool AMissingToDefault, bool AScaleWidths) {
  TFileNameFilterObj& nf = FModel->FileNameFilter();
  const auto readStr = [&](const char* AKey, const std::string& ADefault, const std::string& ACurrent) {
    std::string v;
    if (AIni.TryReadString(S, AKey, v)) return v;
    return AMissingToDefault ? ADefault : ACurrent;
  };
  const auto readBool = [&](const char* AKey, bool ADefault, bool ACurrent) {
    bool v;
    if (AIni.TryReadBool(S, AKey, v)) return v;
    return AMissingToDefault ? ADefault : ACurrent;
  };
  const std::string name = readStr("filter_name", "", nf.FilterStr());
  const bool regex = readBool("filter_name_regex", false, nf.FilterStrIsRegex);
  const bool matchCase = readBool("filter_name_matchcase", true, nf.FilterStrMatchCase);
  const bool matchAll = readBool("filter_name_matchall", false, nf.FilterStrMatchAll);
  nf.SetFilter(name, regex, matchCase, matchAll);
  std::string ext;
  FModel->FileExtensionFilter().GetFilterExtensionsStr(ext, "/");
  FModel->FileExtensionFilter().SetFilterExtensions(readStr("filter_extension", "", ext));
  SearchSubDirectories = readBool("subdirectories", true, SearchSubDirectories);
  AddHiddenFiles = readBool("hiddenfiles", false, AddHiddenFiles);
  ApplyFilterForSingleFiles = readBool("filtersinglefiles", false, ApplyFilterForSingleFiles);
  std::string dir;
  if (AIni.TryReadString(S, "initialdir_search", dir)) {
    struct stat st {};
    if (!dir.empty() && stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) InitialDir = dir;
  } else if (AMissingToDefault) {
    InitialDir.clear();
  }
  if (ShowFilterOptOnlyTextFiles) AddOnlyTextFiles = readBool("onlytextfiles", AddOnlyTextFilesDefault, AddOnlyTextFiles);
  if (ShowFilterOptOnlyBinaryFiles)
    AddOnlyBinaryFiles = readBool("onlybinaryfiles", AddOnlyBinaryFilesDefault, AddOnlyBinaryFiles);
  if (ShowFilterFileType)
    FModel->FileExtensionFilter().SetFilterFileType(readStr("filter_filetype", "all", FModel->FileExtensionFilter().FilterFileType()));

  auto& infos = FModel->ColumnInfos();
  // One "key=number" entry that names an existing column record.
  const auto entry = [&](const std::string& AEntry, int32_t& ARecord, int32_t& ANumber) {
    const size_t eq = AEntry.find('=');
    if (eq == std::string::npos || !TryStrToInt(AEntry.substr(eq + 1), ANumber)) return false;
    TFileListViewColumnType t;
    int32_t idx;
    if (!KeyToColumnType(AEntry.substr(0, eq), t, idx)) return false;
    ARecord = FModel->GetColumnInfoIndex(t, idx, false);
    return ARecord >= 0;
  };
  bool placed = false, widthSet = false;
  std::string cols;
  if (AllowColumnCustomization && AIni.TryReadString(S, "columns", cols) && !cols.empty()) {
    TStrArray parts;
    Explode(parts, "|", cols);
    FColumnOrder.clear();
    for (const auto& p : parts) {
      int32_t rec, num;
      if (!entry(p, rec, num) || !infos[static_cast<size_t>(rec)].Offered) continue;
      // A column named twice keeps its first place.
      if (std::find(FColumnOrder.begin(), FColumnOrder.end(), rec) != FColumnOrder.end()) continue;
      FColumnOrder.push_back(rec);
      infos[static_cast<size_t>(rec)].Visible = num == 1;
      placed = true;
    }
    for (size_t i = 0; i < infos.size(); ++i)
      if (infos[i].Offered && std::find(FColumnOrder.begin(), FColumnOrder.end(), static_cast<int32_t>(i)) == FColumnOrder.end())
        FColumnOrder.push_back(static_cast<int32_t>(i));
    FColumnIndexes.clear();
    for (size_t p = 0; p < FColumnOrder.size(); ++p) {
      auto& c = infos[static_cast<size_t>(FColumnOrder[p])];
      c.Position = static_cast<int32_t>(p);
      if (c.Visible) FColumnIndexes.push_back(FColumnOrder[p]);
    }
    // A restored column that needs a reader switches its reading on.
    UpdateReadOutFromColumns();
  }
  std::string widths;
  if (AIni.TryReadString(S, "columnwidths", widths) && !widths.empty()) {
    // A width was written as the column showed on the screen. Loaded at
    // start-up it is divided by the screen's pixels per inch / 96 (the
    // record's width, which the list shows at the screen's density). Loaded
    // later it is the width the column shows now, unscaled: the records
    // hold widths at 96 pixels per inch, so the same division gives the
    // record that shows it. Taking a later load as the record itself would
    // show the column 1.5 times as wide at 144 ppi and let it grow with
    // every save and load.
    (void)AScaleWidths;
    double factor = 1;
    const int ppi = ScreenPPI();
    if (ppi != 96 && ppi > 0) factor = ppi / 96.0;
    TStrArray parts;
    Explode(parts, "|", widths);
    for (const auto& p : parts) {
      int32_t rec, num;
      if (!entry(p, rec, num)) continue;
      infos[static_cast<size_t>(rec)].Width = static_cast<int32_t>(std::nearbyint(num / factor));
      widthSet = true;
    }
  }
  if (AllowColumnSortAlgoSettings) {
    FModel->SortType = KeyToSortType(AIni.ReadString(S, "sort_algorithm", "natural"));
    FModel->SortIgnoreCase = AIni.ReadBool(S, "sort_ignorecase", FModel->SortIgnoreCase);
    FModel->SortStable = AIni.ReadBool(S, "sort_stable", FModel->SortStable);
  }
  if (AllowColumnAutoSortSettings) {
    TFileListViewColumnType t;
    int32_t idx;
    if (KeyToColumnType(AIni.ReadString(S, "sort_auto_column", "none"), t, idx)) {
      AutoSortColumn = t;
      AutoSortIndex = idx;
    }
    AutoSortOrder = StrToSortingOrderType(AIni.ReadString(S, "sort_auto_order", "asc"), soAscending);
  }
  if (placed)
    UpdateListColumns(true, true, true);
  else if (widthSet)
    UpdateListColumns(false, true, false);
}

void TFileListView::ResetSettings() {
  SearchSubDirectories = true;
  AddHiddenFiles = false;
  ApplyFilterForSingleFiles = false;
  AddOnlyTextFiles = AddOnlyTextFilesDefault;
  AddOnlyBinaryFiles = AddOnlyBinaryFilesDefault;
  SaveBaseDir = false;
  FModel->FSearchBaseDir.clear();
  FModel->FileExtensionFilter().Reset();
  FModel->FileNameFilter().Reset();
  bool widthChanged = false;
  for (auto& c : FModel->ColumnInfos())
    if (c.Width != c.DefaultWidth) {
      c.Width = c.DefaultWidth;
      widthChanged = true;
    }
  if (AllowColumnCustomization) {
    TFileListViewColumnVisInfoArray info;
    GetDefaultColumnVisInfo(info);
    // Without offered columns there is no default layout: the shown columns stay.
    if (!info.empty()) ApplyColumnVisInfo(info, false, true);
  }
  if (AllowColumnSortAlgoSettings) {
    FModel->SortType = flvSortTypeNatural;
    FModel->SortIgnoreCase = true;
    FModel->SortStable = true;
  }
  if (AllowColumnAutoSortSettings) {
    AutoSortColumn = flvColNone;
    AutoSortIndex = 0;
    AutoSortOrder = soAscending;
  }
  if (AllowColumnCustomization && !FColumnOrder.empty())
    UpdateListColumns(true, true, true);
  else if (widthChanged)
    UpdateListColumns(false, true, false);
}
