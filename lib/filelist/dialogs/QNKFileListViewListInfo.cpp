/*
 * Counts the files of a list model by file type or by extension, with sizes, playing time and text
 * counts, and shows the result in a modal window with two tables. ShowWindow builds the window and
 * calls BuildTable once per page; BuildTable clears the earlier result, runs Compute and turns the
 * groups and the total into rows. Both runs share the same group and total fields, so these hold
 * the extension groups once the second table is built. The button handler copies from the finished
 * table in front and counts nothing again.
 */
#include "QNKFileListViewListInfo.h"

#include <algorithm>
#include <cfenv>
#include <cmath>

#include <wx/app.h>
#include <wx/dialog.h>

#include "QNKBasic.h"
#include "QNKFileExtensions.h"
#include "RawPanel.h"
#include "VirtualListView.h"
#include "VxApplication.h"
#include "VxLayout.h"
#include "VxModalForms.h"
#include "VxServices.h"
#include "VxStdCtrls.h"

namespace {

// Nearest integer, halves to the even neighbour.
int64_t RoundHalfEven(double AValue) {
  // nearbyint follows the thread's current rounding mode, so the mode is set for this one call and
  // then put back for the caller. 2.5 gives 2 and 3.5 gives 4. The result must fit into 64 bits.
  const int saved = std::fegetround();
  std::fesetround(FE_TONEAREST);
  const double r = std::nearbyint(AValue);
  std::fesetround(saved);
  return static_cast<int64_t>(r);
}

// The statistics window: sizeable, on top, closed by Escape or its close box.
class TListInfoForm : public TWinControl<wxDialog> {
 public:
  TListInfoForm()
      : TWinControl<wxDialog>(nullptr, wxTheApp ? wxTheApp->GetTopWindow() : nullptr, wxID_ANY, "",
                              wxDefaultPosition, wxDefaultSize,
                              wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxSTAY_ON_TOP) {
    BindModalCancel(*this);
  }
  // Its least size is one of the client area, as for every window (the
  // shared window class turns it into the frame's least size).
};

}  // namespace

int32_t FileListInfoAutoGroupBy(const TFileListViewModel& AModel) {
  const TFileListViewItems& items = AModel.Items();
  // An empty list has nothing to tell apart: like a single item.
  if (items.size() <= 1) return 1;
  // Comparing with the first item is enough: if two items differ from each other, at least one of
  // them differs from the first. File types are tested before extensions, so a list that mixes
  // both is grouped by type.
  for (const TFileListViewItem& it : items)
    if (it.FileType != items[0].FileType) return 2;
  for (const TFileListViewItem& it : items)
    if (it.Extension != items[0].Extension) return 3;
  return 1;
}

TFileListViewListInfoCreator::TFileListViewListInfoCreator(const TFileListViewModel& AModel, int32_t AGroupBy)
    : FModel(AModel) {
  // Only 0 looks at the items, and it does so once, here; a later change of the list does not
  // alter the grouping.
  FGroupBy = AGroupBy == 0 ? FileListInfoAutoGroupBy(AModel) : AGroupBy;
  Clear();
}

// Drops groups and total but keeps the grouping and the active page, so that a new Compute starts
// from zero with the same settings.
void TFileListViewListInfoCreator::Clear() {
  FGroups.clear();
  FGroupData.clear();
  FTotal = TFileListViewListInfoDataRec();
}

// The two arrays run in parallel: the returned index is valid in both, so they must only grow
// together. Growing may move the data, so a reference into FGroupData must not be held across this
// call.
int32_t TFileListViewListInfoCreator::AddGroup(int32_t AId, const std::string& AName) {
  FGroups.push_back({AId, AName});
  FGroupData.emplace_back();
  return static_cast<int32_t>(FGroups.size()) - 1;
}

// The caller's naming function wins over the built-in captions. Compute sorts by this same text,
// so the row order follows the captions shown.
std::string TFileListViewListInfoCreator::GroupCaption(int32_t AFileType) const {
  if (FileTypePluralName) return FileTypePluralName(AFileType);
  return FileTypeToCaption(AFileType, true);
}

// Adds to whatever groups exist and does not clear them, so a repeated run needs Clear first or
// the items count twice. Any grouping other than 3 counts by file type.
void TFileListViewListInfoCreator::Compute() {
  // Without its list (the model went) nothing is counted.
  const TFileListViewModel* model = FModel.Get();
  if (!model) return;
  const TFileListViewItems& items = model->Items();
  const bool byExt = FGroupBy == 3;
  if (PresetGroups) {
    if (!byExt) {
      // Distinct file types by caption, the other-files category last.
      std::vector<int32_t> types;
      for (const TFileListViewItem& it : items)
        if (std::find(types.begin(), types.end(), it.FileType) == types.end()) types.push_back(it.FileType);
      // When just one of the two is the other-files category, the result is true only if that one
      // is b, which pushes it to the end. Equal captions stay in the order in which their types
      // first appear.
      std::stable_sort(types.begin(), types.end(), [this](int32_t a, int32_t b) {
        const bool ao = a == fileTypeOther, bo = b == fileTypeOther;
        if (ao != bo) return bo;
        return GroupCaption(a) < GroupCaption(b);
      });
      for (int32_t t : types) AddGroup(t, "");
    } else {
      std::vector<std::string> exts;
      for (const TFileListViewItem& it : items) exts.push_back(it.Extension);
      // unique removes only neighbouring duplicates, so the sort has to come first. Extensions are
      // compared exactly, letter case included.
      std::sort(exts.begin(), exts.end());
      exts.erase(std::unique(exts.begin(), exts.end()), exts.end());
      for (const std::string& e : exts) AddGroup(0, e);
    }
  }
  const auto& audio = model->AudioInfos();
  const auto& video = model->VideoInfos();
  const auto& text = model->TextInfos();
  for (size_t i = 0; i < items.size(); ++i) {
    const TFileListViewItem& it = items[i];
    int32_t g = -1;
    for (size_t k = 0; k < FGroups.size(); ++k)
      if (byExt ? FGroups[k].Name == it.Extension : FGroups[k].Id == it.FileType) {
        g = static_cast<int32_t>(k);
        break;
      }
    // Without preset groups a group is created when its first item turns up, so the groups then
    // stand in list order. The reference to the group's data is taken only afterwards, since
    // adding may move the array.
    if (g < 0) g = byExt ? AddGroup(0, it.Extension) : AddGroup(it.FileType, "");
    TFileListViewListInfoDataRec& d = FGroupData[static_cast<size_t>(g)];
    ++d.Count;
    d.Size += it.Size;
    // A negative index means there is no record, and the upper bound keeps an index beyond the
    // records from being read.
    if (it.AudioInfoIndex >= 0 && static_cast<size_t>(it.AudioInfoIndex) < audio.size())
      d.Duration += audio[static_cast<size_t>(it.AudioInfoIndex)].DurationExact;
    if (it.VideoInfoIndex >= 0 && static_cast<size_t>(it.VideoInfoIndex) < video.size())
      d.Duration += video[static_cast<size_t>(it.VideoInfoIndex)].DurationExact;
    int64_t lines = 0, chars = 0, words = 0;
    // When set, the callback replaces the model's text records entirely. On false the three counts
    // are reset, since the call may already have written some of them.
    if (GetTextCounts) {
      if (!GetTextCounts(static_cast<int32_t>(i), lines, chars, words)) lines = chars = words = 0;
    } else if (it.TextInfoIndex >= 0 && static_cast<size_t>(it.TextInfoIndex) < text.size()) {
      const TFileListViewTextInfo& ti = text[static_cast<size_t>(it.TextInfoIndex)];
      lines = ti.Lines;
      chars = ti.Chars;
      words = ti.Words;
    }
    d.Lines += lines;
    d.Chars += chars;
    d.Words += words;
  }
  FTotal = TFileListViewListInfoDataRec();
  // Summing the groups gives the list's total because an item is counted in exactly one group.
  for (const TFileListViewListInfoDataRec& d : FGroupData) {
    FTotal.Count += d.Count;
    FTotal.Size += d.Size;
    FTotal.Duration += d.Duration;
    FTotal.Lines += d.Lines;
    FTotal.Chars += d.Chars;
    FTotal.Words += d.Words;
  }
}

// Form must be set before this call, since it is passed to the table as its owner argument.
// AFormWidth receives the unscaled width that the chosen columns need.
TVirtualListView* TFileListViewListInfoCreator::BuildTable(wxWindow* APage, int32_t AGroupBy, int& AFormWidth) {
  Clear();
  auto* t = new TVirtualListView(dynamic_cast<TComponent*>(Form), APage);
  SetAlign(t, alClient);
  SetDesignBorderSpacing(t, 8, 8, 8, 8);
  t->FixedRowsBottom = 1;  // the total row stays last when sorted
  t->AllowDelKey = false;
  if (const TFileListViewModel* model = FModel.Get()) {
    t->FileSizeType = model->FileSizeType;
    t->FileSizeDecimalPlaces = model->FileSizeDecimalPlaces;
    t->FileSizeIncludeUnit = model->FileSizeIncludeUnit;
  }
  t->TimeFormat = DurationPattern;
  t->BeginUpdate();
  t->AddColumn(vlvColCustomStr, 0, AGroupBy == 2 ? StrColType : StrColExt, 150, 1);
  // The grouping must be in place before Compute, and Compute must run before the remaining
  // columns are added, because the totals decide which of them appear.
  FGroupBy = AGroupBy;
  Compute();
  // cell is the position in a row's integer array and id the column's number; the caption column
  // has its own string cell and id 1. Ids follow the columns present: Percentage gets 4 with
  // neither duration nor text, and 8 with both.
  int cell = 0, id = 2;
  t->AddColumn(vlvColCustomInt, cell++, StrNumber, 75, id++, vlvAlignRight);
  t->AddColumn(vlvColCustomInt, cell++, StrColSize, 100, id++, vlvAlignRight, vlvEditNone,
               vlvFormatFileSize);
  const bool withDuration = FTotal.Duration > 0;
  const bool withText = FTotal.Chars > 0;
  if (withDuration)
    t->AddColumn(vlvColCustomInt, cell++, StrColDuration, 100, id++, vlvAlignRight, vlvEditNone,
                 vlvFormatMsToTime);
  if (withText) {
    t->AddColumn(vlvColCustomInt, cell++, StrColLines, 80, id++, vlvAlignRight);
    t->AddColumn(vlvColCustomInt, cell++, StrColChars, 80, id++, vlvAlignRight);
    t->AddColumn(vlvColCustomInt, cell++, StrColWords, 80, id++, vlvAlignRight);
  }
  t->AddColumn(vlvColCustomInt, cell++, StrPercentage, 80, id++, vlvAlignRight, vlvEditNone,
               vlvFormat100To1Percent);
  // 480 for the fixed columns, 100 for duration and 240 for the three text columns of 80, so at
  // most 820.
  AFormWidth = 480 + (withDuration ? 100 : 0) + (withText ? 240 : 0);

  // The values must be pushed in the order and under the conditions used for the columns above, or
  // they land under the wrong heading. Duration turns from seconds into milliseconds: 1.5 becomes
  // 1500.
  auto row = [&](const TFileListViewListInfoDataRec& d, int64_t APercent) {
    TInt64Array cells = {d.Count, d.Size};
    if (withDuration) cells.push_back(RoundHalfEven(d.Duration * 1000.0));
    if (withText) {
      cells.push_back(d.Lines);
      cells.push_back(d.Chars);
      cells.push_back(d.Words);
    }
    cells.push_back(APercent);
    return cells;
  };
  for (size_t g = 0; g < FGroups.size(); ++g) {
    const TFileListViewListInfoDataRec& d = FGroupData[g];
    // Shares are in hundredths of a percent: 1 file of 3 gives 3333, shown as 33.33%. Three such
    // groups add up to 9999, so the total row gets a fixed 10000 instead of a sum. The cast avoids
    // an integer division.
    const int64_t pct =
        FTotal.Count > 0 ? RoundHalfEven(static_cast<double>(d.Count) / FTotal.Count * 10000.0) : 0;
    const std::string caption = AGroupBy == 2 ? GroupCaption(FGroups[g].Id) : FGroups[g].Name;
    t->AddItemInt64(static_cast<int32_t>(g) + 1, row(d, pct), {caption});
  }
  // Has to be added last, since the table keeps its one bottom row fixed as the total.
  t->AddItemInt64(static_cast<int32_t>(FGroups.size()) + 1, row(FTotal, 10000), {StrTotal});
  t->EndUpdate();
  FActivePage = 2;
  return t;
}

void TFileListViewListInfoCreator::ShowWindow() {
  // A creator kept after its list went has nothing to show.
  if (!FModel.Get()) return;
  auto* form = new TListInfoForm();
  // Set before the pages are built, because BuildTable reads it.
  Form = form;
  form->SetTitle(StrToWx(StrListProperties));
  form->SetMinClientSize(wxSize(ScaleDesign(400), ScaleDesign(200)));
  form->SetClientSize(ScaleDesign(420), ScaleDesign(400));

  auto* buttons = new TRawPanel(form, form);
  SetAlign(buttons, alBottom);
  PageControl = new TPageControl(form, form);
  PageControl->SetName("pc");
  SetAlign(PageControl, alClient);
  SetDesignBorderSpacing(PageControl, 8, 8, 8, 0);

  // Left from the edge: copy as text (4), CSV (3), TSV (2); close (1) right.
  std::string copyAs[3] = {StrReplace(StrCopyAs, "<X>", StrText), StrReplace(StrCopyAs, "<X>", "CSV"),
                           StrReplace(StrCopyAs, "<X>", "TSV")};
  const int tags[3] = {4, 3, 2};
  int bh = 0;
  // The width the button row needs to show every caption whole: the copy
  // buttons with their spacings (8, 5, 5), a gap of 8 before Close, Close
  // and its 8 to the right edge.
  int buttonRowWidth = ScaleDesign(8 + 5 + 5 + 8 + 8);
  for (int i = 0; i < 3; ++i) {
    auto* b = new TButton(form, buttons);
    b->SetName("bt_copy" + std::to_string(tags[i]));
    b->SetCaption(copyAs[i]);
    b->SetTag(tags[i]);
    // The height before aligning: an aligned button takes the panel's.
    bh = b->GetBestSize().y;
    b->SetSize(b->GetBestSize());
    buttonRowWidth += b->GetSize().x;
    SetAlign(b, alLeft);
    SetDesignBorderSpacing(b, i == 0 ? 8 : 5, 4, 0, 8);
    b->OnClick = [this](TComponent* S) { ButtonClick(static_cast<int>(S->Tag())); };
  }
  auto* close = new TButton(form, buttons);
  close->SetName("bt_close");
  close->SetCaption(StrClose);
  close->SetTag(1);
  close->SetSize(close->GetBestSize());
  buttonRowWidth += close->GetSize().x;
  SetAlign(close, alRight);
  SetDesignBorderSpacing(close, 0, 4, 8, 8);
  close->OnClick = [this](TComponent* S) { ButtonClick(static_cast<int>(S->Tag())); };
  // Close is the row's first stop for Tab, the copy buttons follow it from
  // the left edge on.
  if (wxWindow* firstCopy = form->FindWindow("bt_copy4")) close->MoveBeforeInTabOrder(firstCopy);
  // The 12 are the buttons' spacings of 4 above and 8 below, added to their natural height.
  buttons->SetSize(form->GetClientSize().x, bh + ScaleDesign(12));
  Realign(form);

  auto* typesPage = new TTabSheet(form, PageControl);
  typesPage->SetCaption(StrFileTypes);
  auto* formatsPage = new TTabSheet(form, PageControl);
  formatsPage->SetCaption(StrFileFormats);
  int width = 480;
  // Both calls write the same width variable; the columns depend on totals over the same items, so
  // the second result equals the first.
  ListByType = BuildTable(typesPage, 2, width);
  ListByType->SetName("ListByType");
  ListByFormat = BuildTable(formatsPage, 3, width);
  ListByFormat->SetName("ListByFormat");
  FActivePage = 2;
  PageControl->SetActivePageIndex(0);
  // Page index 1 is the formats table; the button handler uses this value to choose what it
  // copies.
  PageControl->OnChange = [this](TComponent*) { FActivePage = PageControl->ActivePageIndex() == 1 ? 3 : 2; };
  // Where the captions (in a longer language) need more than the window's
  // width, or than its minimum width, the window is that much wider, so that
  // no button covers another.
  form->SetMinClientSize(wxSize(std::max(ScaleDesign(400), buttonRowWidth), ScaleDesign(200)));
  form->SetClientSize(std::max(ScaleDesign(width), buttonRowWidth), ScaleDesign(400));
  Realign(form);
  Realign(typesPage);
  Realign(formatsPage);
  form->CentreOnParent();

  // The hook runs with both tables filled and the window laid out, but before the modal loop
  // starts.
  RunShowHook(this);
  // Over the window it was opened from, not always the main window.
  ShowModalOver(*form);
  // The public pointers are cleared before the window is freed, so a later ButtonClick finds no
  // form and no table and does nothing.
  Form = nullptr;
  PageControl = nullptr;
  ListByType = ListByFormat = nullptr;
  delete form;
}

// Close ends the dialog only while it runs modally, as the handler can also be called from the
// show hook. An unknown tag returns before the clipboard is touched.
void TFileListViewListInfoCreator::ButtonClick(int ATag) {
  if (ATag == 1) {
    if (Form && Form->IsModal()) Form->EndModal(mrCancel);
    return;
  }
  TVirtualListView* t = FActivePage == 2 ? ListByType : FActivePage == 3 ? ListByFormat : nullptr;
  if (!t) return;
  std::string text;
  if (ATag == 2)
    t->GetContentAsTSV(text, true, true);
  else if (ATag == 3)
    t->GetContentAsCSV(text, true, true);
  else if (ATag == 4)
    t->GetContentAsAlignedText(text, true, true);
  else
    return;
  ClipboardSetText(text);
}
