#include "OptionsPanel.h"

#include <algorithm>

#include "QNKBasic.h"
#include "VxApplication.h"
#include "VxLayout.h"
#include "VxMenus.h"

namespace {
const TCharSet Separators(",;");
constexpr int BoxSpacing = 2;  // design pixels above and below every check box
// Lines (rows of boxes, or the boxes of a single column) held by one block
// of a panel of many lines. The toolkit does work for every sibling of a
// window that comes, is moved or goes, so a panel of R lines in one piece
// did about R * R / 2 steps while it was built.
constexpr int kLinesPerBlock = 64;
}  // namespace

std::vector<TOptionsPanelItem> ParseOptions(const std::string& AChecked, const std::string& AValues,
                                            const std::string& ACaptions, bool AUseValueStrAll) {
  TStrArray values, captions, checked;
  ExplodeBySetTrimmed(values, AValues, true, true, true, Separators);
  ExplodeBySetTrimmed(captions, ACaptions, true, true, true, Separators);
  const bool all = AUseValueStrAll && AChecked == "all";
  if (!all) ExplodeBySetTrimmed(checked, AChecked, true, true, true, Separators);
  std::vector<TOptionsPanelItem> r;
  for (size_t i = 0; i < values.size(); ++i) {
    TOptionsPanelItem it;
    it.Value = values[i];
    it.Caption = i < captions.size() ? captions[i] : values[i];
    it.Checked = all || std::find(checked.begin(), checked.end(), values[i]) != checked.end();
    r.push_back(it);
  }
  return r;
}

TOptionsPanel::TOptionsPanel(TComponent* AOwner, wxWindow* AParent)
    : TWinControl<TFocusContainer<wxWindow>>(AOwner, AParent, wxID_ANY, wxDefaultPosition, wxSize(ScaleDesign(300), ScaleDesign(50)),
                            wxBORDER_NONE | wxTAB_TRAVERSAL) {
  Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
    ApplyWidthRule();
    e.Skip();
  });
  Bind(wxEVT_CONTEXT_MENU, [this](wxContextMenuEvent& e) {
    if (!FShowPopup || !FMenu) return e.Skip();
    PreparePopup();
    PopupMenuAt(this, FMenu);
  });
}

TOptionsPanel::~TOptionsPanel() {
  FItems.clear();
  delete FMenu;
  FMenu = nullptr;
}

void TOptionsPanel::ClearCheckBoxes() {
  DisableAlign(this);
  for (TOptionsPanelItem& it : FItems)
    if (it.CheckBox) {
      it.CheckBox->Destroy();
      it.CheckBox = nullptr;
    }
  for (TRawPanel* r : FRows) r->Destroy();
  FRows.clear();
  for (TRawPanel* b : FBlocks) b->Destroy();
  FBlocks.clear();
  EnableAlign(this);
}

void TOptionsPanel::SetOptions(const std::string& AChecked, const std::string& AValues,
                               const std::string& ACaptions) {
  std::vector<TOptionsPanelItem> items = ParseOptions(AChecked, AValues, ACaptions, UseValueStrAll);
  // The boxes and rows of an earlier call go: left in place they would stay
  // on screen as options the user can tick but that no item reports any more.
  ClearCheckBoxes();
  FItems = std::move(items);
  BuildCheckBoxes();
}

void TOptionsPanel::BuildCheckBoxes() {
  DisableAlign(this);
  TRawPanel* row = nullptr;
  int column = 0;
  const int n = static_cast<int>(FItems.size());
  // The lines stacked from the top: rows of boxes, or the boxes themselves
  // in a single column (a single row has none). A panel of many lines
  // holds them in blocks, each stacked from the top itself.
  const int lines = FColumns == 0 ? 0 : FColumns == 1 || FColumns < 0 ? n : (n + FColumns - 1) / FColumns;
  TRawPanel* block = nullptr;
  int linesInBlock = 0;
  auto nextLineHolder = [&]() -> wxWindow* {
    if (lines <= kLinesPerBlock) return this;
    if (!block || linesInBlock == kLinesPerBlock) {
      block = new TRawPanel(this, this);
      DisableAlign(block);
      ::SetAlign(block, alTop);
      FBlocks.push_back(block);
      linesInBlock = 0;
    }
    ++linesInBlock;
    return block;
  };
  for (int i = 0; i < n; ++i) {
    TOptionsPanelItem& it = FItems[i];
    wxWindow* parent = this;
    TAlign align = alTop;
    if (FColumns == 0) {
      align = alLeft;
    } else if (FColumns == 1) {
      parent = nextLineHolder();
    } else {
      if (column == 0) {
        row = new TRawPanel(this, nextLineHolder());
        ::SetAlign(row, alTop);
        FRows.push_back(row);
      }
      parent = row;
      align = alLeft;
      ++column;
      if (column >= FColumns) column = 0;  // a negative count: a row per box
    }
    auto* cb = new TCheckBox(this, parent);
    // Caption first, measured, then checked. A new box starts with its
    // caption hidden; shown on a panel already on screen, the mark's margins
    // beside the caption come in through the toolkit's style transition,
    // and a box checked before it is measured is measured in the middle of
    // it: 8 pixels too narrow, which cut its caption ("Gamm") and gave the
    // toolkit a negative room for it on every paint.
    cb->SetCaption(it.Caption);
    cb->SetSize(cb->GetBestSize());
    cb->SetValue(it.Checked);
    cb->SetTag(i);
    TBorderSpacing sp;
    sp.Top = sp.Bottom = ScaleDesign(BoxSpacing);
    ::SetBorderSpacing(cb, sp);
    TSizeConstraints c;
    c.MinWidth = std::max(0, FixedControlWidth);
    ::SetConstraints(cb, c);
    ::SetAlign(cb, align);
    cb->OnChange = [this](TComponent*) { FireEvent(OnChange, this); };
    it.CheckBox = cb;
  }
  // Rows are as high as their check boxes.
  for (TRawPanel* r : FRows) {
    int h = 0;
    for (wxWindow* c : r->GetChildren()) h = std::max(h, c->GetBestSize().y + 2 * ScaleDesign(BoxSpacing));
    const wxRect b = r->GetRect();
    r->SetSize(b.x, b.y, b.width, h);
  }
  // Blocks are as high as their lines.
  for (TRawPanel* b : FBlocks) {
    EnableAlign(b);
    const wxRect r = b->GetRect();
    b->SetSize(r.x, r.y, GetClientSize().x, StackedHeight(b));
  }
  EnableAlign(this);
  Realign(this);
  ApplyWidthRule();
  AdjustSize();
}

void TOptionsPanel::PlaceBoxesInItemOrder() {
  for (TRawPanel* row : FRows) {
    int x = 0;
    for (const TOptionsPanelItem& it : FItems)
      if (it.CheckBox && it.CheckBox->GetParent() == row) {
        it.CheckBox->Move(x, it.CheckBox->GetPosition().y);
        x += it.CheckBox->GetSize().x + 1;
      }
    Realign(row);
  }
}

void TOptionsPanel::ApplyWidthRule() {
  if (FInResize || FixedControlWidth < 0) return;
  FInResize = true;
  if (FixedControlWidth == 0) {
    if (FColumns > 1) {
      const int w = GetClientSize().x / FColumns - FColumns;
      for (TOptionsPanelItem& it : FItems)
        if (it.CheckBox) {
          TLayoutInfo L = *GetLayout(it.CheckBox);
          L.Constraints.MinWidth = w;
          ::SetConstraints(it.CheckBox, L.Constraints);
        }
    }
  } else if (FixedControlWidth == 1) {
    int W = 1;
    for (const TOptionsPanelItem& it : FItems)
      if (it.CheckBox) W = std::max(W, it.CheckBox->GetSize().x);
    // A column count below 1 counts as 1 here (every box starts a column).
    const int columns = std::max(1, FColumns);
    for (size_t i = 0; i < FItems.size(); ++i) {
      TCheckBox* cb = FItems[i].CheckBox;
      if (!cb) continue;
      TLayoutInfo L = *GetLayout(cb);
      L.Constraints.MinWidth = W;
      ::SetConstraints(cb, L.Constraints);
      if (i % columns != 0) {
        L.BorderSpacing.Left = ScaleDesign(10);
        ::SetBorderSpacing(cb, L.BorderSpacing);
      }
    }
  }
  FInResize = false;
}

void TOptionsPanel::SetAutoSize(bool AValue) {
  FAutoSize = AValue;
  AdjustSize();
}

void TOptionsPanel::AdjustSize() {
  if (!FAutoSize) return;
  int h = 0;
  for (wxWindow* c : GetChildren()) {
    if (!c->IsShown()) continue;
    const TLayoutInfo* L = GetLayout(c);
    if (!L) continue;
    const int ch = c->GetSize().y + L->BorderSpacing.Top + L->BorderSpacing.Bottom;
    if (L->Align == alTop)
      h += ch;
    else
      h = std::max(h, ch);
  }
  const wxRect r = GetRect();
  if (h != r.height) ::SetBounds(this, r.x, r.y, r.width, h);
}

std::string TOptionsPanel::GetCheckedValues(const std::string& ASeparator) const {
  bool allChecked = true;
  for (const TOptionsPanelItem& it : FItems)
    if (it.CheckBox && !it.CheckBox->Checked()) allChecked = false;
  if (UseValueStrAll && allChecked) return "all";
  std::string r;
  bool first = true;
  for (const TOptionsPanelItem& it : FItems)
    if (it.CheckBox && it.CheckBox->Checked()) {
      if (!first) r += ASeparator;
      r += it.Value;
      first = false;
    }
  return r;
}

void TOptionsPanel::SetShowPopUpMenuSelectAll(bool AValue) {
  if (AValue == FShowPopup) return;
  FShowPopup = AValue;
  if (AValue && !FMenu) {
    FMenu = new TMenuItem(nullptr);
    for (int tag : {1, 2}) {
      auto* item = new TMenuItem(FMenu);
      item->Caption = tag == 1 ? "Select All" : "Deselect All";
      item->SetTag(tag);
      item->OnClick = [this](TComponent* ASender) { PopupClick(static_cast<int>(ASender->Tag())); };
      FMenu->Add(item);
    }
  }
}

void TOptionsPanel::SetPopupMenuCaptions(const std::string& ASelectAll, const std::string& ADeselectAll) {
  if (!FMenu) return;
  FMenu->Items(0)->Caption = ASelectAll;
  FMenu->Items(1)->Caption = ADeselectAll;
}

void TOptionsPanel::PreparePopup() {
  if (!FMenu) return;
  int on = 0, off = 0;
  for (const TOptionsPanelItem& it : FItems)
    if (it.CheckBox) (it.CheckBox->Checked() ? on : off)++;
  FMenu->Items(0)->Visible = off > 0;
  FMenu->Items(1)->Visible = on > 0;
}

void TOptionsPanel::PopupClick(int ATag) {
  if (ATag != 1 && ATag != 2) return;
  for (TOptionsPanelItem& it : FItems)
    if (it.CheckBox) it.CheckBox->SetChecked(ATag == 1);
}
