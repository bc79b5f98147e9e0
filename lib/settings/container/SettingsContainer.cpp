/*
 * Builds and runs the window side of the settings container: panels for the tabs, one control for
 * each record that has a visible form, and the traffic of values between the two. Arrange makes
 * all windows once from Tabs and Controls, so the description must stand before it runs;
 * UpdateControls then puts the record values into the controls. In the other direction a control's
 * change event reaches ControlChange, which finds the record by the control's tag, stores the
 * value and reports it to the host. The Loading flag keeps values set by the program from coming
 * back as user changes. Changes of tab state go into Tabs first and are then copied to the windows
 * by SyncTabWindows. Relayout fits widths first and heights after them.
 */
#include "SettingsContainer.h"

#include <algorithm>

#include <wx/ctrlsub.h>
#include <wx/dcclient.h>
#include <wx/toplevel.h>

#include "AdvancedComboBox.h"
#include "AdvancedLineBreakComboBox.h"
#include "AdvancedMemo.h"
#include "AlignmentComboBox.h"
#include "CSVParamComboBox.h"
#include "CheckBoxML.h"
#include "CheckPanel.h"
#include "CodePageComboBox.h"
#include "CollapsiblePanel.h"
#include "ColumnLabel.h"
#include "DateTimeEdit.h"
#include "EditWithButton.h"
#include "ExpandablePanel.h"
#include "FileFormatComboBox.h"
#include "HTMLPanel.h"
#include "IDComboBox.h"
#include "ImageCheckBox.h"
#include "LineBreakComboBox.h"
#include "MultiLabel.h"
#include "NumberComboBox.h"
#include "PaddingButton.h"
#include "QNKSettingsWindow.h"
#include "QNKTextFiles.h"
#include "RawPanel.h"
#include "SizeTypeComboBox.h"
#include "TimeShiftEdit.h"
#include "VirtualListBox.h"
#include "VirtualListView.h"
#include "VxLayout.h"
#include "VxMenus.h"
#include "VxServices.h"
#include "SettingsContainerDialogs.h"

namespace {

// A combo box of the container is as high as its box needs with its lines.
// The box takes the height the container gives it, and the container keeps
// the one the box had when it was made, empty: a drop-down list measures
// lower while it holds no line (38 against 42 pixels with fonts at 144 dpi),
// and its text was cut.
// True when it grew.
bool FitComboHeight(wxWindow* AControl) {
  // A null window is allowed, since the cast then yields null; Arrange relies on this when it
  // passes every entry of FControls, with or without a window.
  auto* cb = dynamic_cast<TSwitchableComboBox*>(AControl);
  if (!cb || !cb->Box()) return false;
  // Both the box and the frame around it drop their remembered best size first; otherwise the
  // measurement could still be the one taken while the list was empty.
  cb->Box()->InvalidateBestSize();
  cb->InvalidateBestSize();
  const int need = cb->GetBestSize().y;
  // The height only grows and the width is kept, so a box that is already high enough costs no new
  // layout.
  if (cb->GetSize().y >= need) return false;
  cb->SetSize(cb->GetSize().x, need);
  return true;
}

// The "no value" mark of a change: the one-character string #0.
const std::string kNoValue(1, '\0');

// Red lies in the lowest byte: 0x00FF8000 gives red 0x00, green 0x80 and blue 0xFF.
wxColour ColourOf(uint32_t ABGR) { return wxColour(ABGR & 0xFF, (ABGR >> 8) & 0xFF, (ABGR >> 16) & 0xFF); }

// Kinds for which BuildControl puts a plain caption label above the control. The multi-label edit
// and a radio group with a caption text are added there, and the edit with its label at the right
// makes its own.
bool IsLabelledKind(int32_t AKind) {
  switch (AKind) {
    case sckEditLabel: case sckMemoLabel: case sckIDComboLabel: case sckTextCombo: case sckNumberComboLabel:
    case sckFileFormatComboLabel: case sckAlignmentCombo: case sckSizeTypeCombo: case sckCodePageCombo:
    case sckLineBreakCombo: case sckAdvancedLineBreakCombo: case sckCSVParamCombo: case sckDateTimeEditLabel:
    case sckTimeShiftEditLabel: case sckFolderEdit:
      return true;
    default:
      return false;
  }
}

// Kinds whose control itself takes the larger top spacing of SpaceBefore.
bool ControlTakesSpaceBefore(int32_t AKind) {
  // The numbers are TSettingsContainerKind values. A kind left out, such as 7 (sckEditLabel), gets
  // the larger gap on its caption label only, because BuildControl passes the record's SpaceBefore
  // to the label directly.
  return (AKind >= 0 && AKind <= 6) || AKind == 8 || AKind == 10 || AKind == 11 || AKind == 13 || AKind == 14 ||
         AKind == 16 || AKind == 18 || AKind == 31 || AKind == 33 || AKind == 35 || AKind == 38 || AKind == 39;
}

// Kinds whose Indent flag BuildControl honours: plain edit, ID combos, number combos and the date,
// time and time shift edits (30 to 33). For other kinds the flag adds no margin when the control
// is placed.
bool KindIndents(int32_t AKind) {
  return AKind == 6 || AKind == 17 || AKind == 18 || AKind == 20 || AKind == 21 || (AKind >= 30 && AKind <= 33);
}

// IntValues carries parameters whose meaning depends on the kind. A missing one reads as 0, so
// short arrays are allowed: a number combo with {1, 10} gets minimum 1, maximum 10 and, through
// the max in BuildControl, interval 1.
int32_t IntParam(const TSettingsContainerControl& C, size_t I) {
  return I < C.IntValues.size() ? C.IntValues[I] : 0;
}

// Code-page combos store the key of their code page; they learn keys and
// names from the text library once per program (the same vocabulary the
// settings window hands them), else every choice would be stored as UTF-8.
void EnsureCodePageVocabulary() {
  static bool done = false;
  if (done) return;
  done = true;
  InstallCodePageVocabulary();
}

}  // namespace

// Makes only the empty frame, a scrolled area with one inner panel. Tabs and controls follow in
// Arrange, after the host has described them.
TSettingsContainer::TSettingsContainer(TComponent* AOwner, wxWindow* AParent)
    : TWinControl<TFocusContainer<wxWindow>>(AOwner, AParent, wxID_ANY, wxDefaultPosition, wxSize(ScaleDesign(150), ScaleDesign(300)), wxBORDER_NONE) {
  EnsureCodePageVocabulary();
  // The data class starts with 96; the real resolution has to be known before stored heights,
  // which are kept for 96 pixels per inch, are converted.
  ScreenPixelsPerInch = ScreenPPI();
  FScrollBox = new TScrolledArea(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxVSCROLL | wxBORDER_NONE);
  // One vertical scroll unit is one pixel and there is no horizontal scrolling. HookWheel and
  // Relayout count in pixels because of this.
  FScrollBox->SetScrollRate(0, 1);
  FScrollBox->ShowScrollbars(wxSHOW_SB_NEVER, wxSHOW_SB_DEFAULT);
  ::SetAlign(FScrollBox, alClient);
  FInner = new TRawPanel(this, FScrollBox);
  // FStacks lists the panels whose height follows from their children. FitHeight descends only
  // into windows found here, so each new stacking panel has to be added when it is made.
  FStacks.push_back(FInner);
  // A new width changes the place of everything inside. Until Arrange has run, Relayout returns at
  // once, so early size events do no harm.
  FScrollBox->Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
    e.Skip();
    Relayout();
  });
}

// The order of the steps matters: first whatever can call into the container is removed or
// silenced, then the child windows go, and only then the lists of pointers to them and the menus.
TSettingsContainer::~TSettingsContainer() {
  // Dialogs opened for the container go first: they hold pointers into it.
  for (wxWeakRef<wxWindow>& d : FDialogs)
    if (d) delete d.get();
  FDialogs.clear();
  // The hooks may hold captures of the owner; nothing may call them while
  // the child windows are destroyed.
  OnCustomTabValueChange = nullptr;
  OnStandardTabValueChange = nullptr;
  OnTabActivationChange = nullptr;
  OnButtonClick = nullptr;
  OnSaveActionList = nullptr;
  OnLoadActionList = nullptr;
  OnEditMemo = nullptr;
  // The outside menu item may live longer than the container, and its click handler captures this
  // object; unlinking takes the handler away.
  FMenuItemLink.Unlink();
  // Both flags stay set to the end, so that an event sent by a dying child is dropped by the
  // handlers that test them instead of being stored or reported.
  Loading = true;
  ActionListUpdating = true;
  // The records live in a base that goes before the window base: the child
  // windows (whose events read the records) go now, while the records exist.
  DestroyChildren();
  // These lists hold bare pointers to windows that DestroyChildren has just deleted.
  FControls.clear();
  FLabels.clear();
  FTabWindows.clear();
  FActionListViews.clear();
  delete FActionListMenu;
  FActionListMenu = nullptr;
  // CreateTabsMenu makes this menu without an owner, so the container has to delete it; deleting
  // null is harmless if it was never asked for.
  delete FTabsMenu;
  FTabsMenu = nullptr;
}

// The text is also kept for tabs that are built later, as BuildTab reads it from the field.
void TSettingsContainer::SetStrCaptionOptionButtons(const std::string& AValue) {
  if (AValue == FStrCaptionOptionButtons) return;
  FStrCaptionOptionButtons = AValue;
  for (TSettingsContainerTabWindows& w : FTabWindows)
    if (w.OptionsButton) {
      w.OptionsButton->SetCaption(AValue);
      // A longer caption needs a wider button, and the header then has to be aligned again so that
      // its text gives up the room.
      w.OptionsButton->AdjustSize();
      Realign(w.Header);
    }
}

// The container kept a bare pointer to the item: an item freed before the
// container was written to when the container went (and when a tab opened),
// and the container cleared the item's click handler whatever it held by then
// (the host's own, or that of another container linked to the item later).
TMenuItem* TSettingsContainer::MenuItem() const { return dynamic_cast<TMenuItem*>(FMenuItemLink.Control()); }

// Links an outside item as the switch for all tabs. Setting the same item again changes nothing,
// null only gives up the present link, and another item is linked with its OnClick handler
// pointing to MenuItemClick.
void TSettingsContainer::SetMenuItem(TMenuItem* AItem) {
  if (AItem && AItem == MenuItem()) return;
  if (!AItem) {
    FMenuItemLink.Unlink();
    return;
  }
  FMenuItemLink.Link(AItem, &AItem->OnClick, [this](TComponent*) { MenuItemClick(); });
}

// A single open tab is enough to make the click close them: with one of five open, CloseAllTabs
// runs. OpenAllTabs runs only when none is open.
void TSettingsContainer::MenuItemClick() {
  bool anyOpen = false;
  for (const TSettingsContainerTabData& t : Tabs) anyOpen = anyOpen || t.Open;
  if (!anyOpen) {
    OpenAllTabs();
    if (TMenuItem* item = MenuItem()) item->Checked = true;
  } else {
    CloseAllTabs();
    if (TMenuItem* item = MenuItem()) item->Checked = false;
  }
}

// The menu is made at the first call and the same object is returned afterwards. It stays the
// property of the container, whose address its handlers capture, so a caller must neither delete
// it nor use it after the container is gone.
TMenuItem* TSettingsContainer::CreateTabsMenu() {
  if (FTabsMenu) return FTabsMenu;
  FTabsMenu = new TMenuItem(nullptr);
  const char* captions[] = {"Activate all", "Deactivate all"};
  for (int i = 0; i < 2; ++i) {
    auto* item = new TMenuItem(FTabsMenu);
    item->Caption = captions[i];
    item->SetTag(i + 1);
    // Each turn of the loop has its own constant, which the handler copies: the first item
    // switches on, the second off.
    const bool on = i == 0;
    item->OnClick = [this, on](TComponent*) { SetAllTabsActive(on); };
    FTabsMenu->Add(item);
  }
  return FTabsMenu;
}

// Goes only through check-box tabs whose state differs. With three such tabs, one of them already
// active, "Activate all" changes two and calls the hook twice.
void TSettingsContainer::SetAllTabsActive(bool AActive) {
  for (int32_t t = 0; t < TabCount(); ++t) {
    if (Tabs[t].TabType != scTabTypeCheckBox || Tabs[t].Active == AActive) continue;
    SetTabActive(t, AActive);
    // SetTabActive does not report by itself, because the check box is set under Loading; the hook
    // is therefore called here, after the new state is in place.
    if (OnTabActivationChange) OnTabActivationChange(this, t, AActive);
  }
}

// An empty font name or a size of 0 or less leaves that property of the memo's font as it is.
// BuildControl calls this while it makes a memo, so the font settings should be set before
// Arrange.
void TSettingsContainer::ApplyMonospace(TAdvancedMemo* AMemo) {
  if (!AMemo || !FontMemoMonospace) return;
  wxFont f = AMemo->GetFont();
  if (!FontMonospaceName.empty()) f.SetFaceName(StrToWx(FontMonospaceName));
  if (FontMonospaceSize > 0) f.SetPointSize(FontMonospaceSize);
  AMemo->SetFont(f);
}

// Before Arrange there is nothing to turn round. The flag is kept and Arrange applies the
// direction when the windows exist.
void TSettingsContainer::SetRightToLeft(bool AValue) {
  if (AValue == FRightToLeft) return;
  FRightToLeft = AValue;
  ApplyReadingDirection();
}

void TSettingsContainer::ApplyReadingDirection() {
  // Each header takes the reading direction: its text goes to the right and
  // its opener to the left (and back).
  const wxLayoutDirection dir = FRightToLeft ? wxLayout_RightToLeft : wxLayout_LeftToRight;
  for (TSettingsContainerTabWindows& w : FTabWindows) {
    if (!w.Header) continue;
    // The header is flipped only when its present state differs from the wanted one, so calling
    // this twice does not turn it back.
    if (IsMirrored(w.Header) != FRightToLeft) FlipChildren(w.Header, true);
    // The header's text itself reads from the right (the check box stands
    // right of its caption).
    if (w.HeaderCheckBox) w.HeaderCheckBox->SetLayoutDirection(dir);
    if (w.HeaderLabel) {
      w.HeaderLabel->SetLayoutDirection(dir);
      // Both alignment bits are cleared before one is set; otherwise a second change of direction
      // would leave left and right set together.
      w.HeaderLabel->SetWindowStyleFlag((w.HeaderLabel->GetWindowStyleFlag() & ~(wxALIGN_RIGHT | wxALIGN_LEFT)) |
                                        (FRightToLeft ? wxALIGN_RIGHT : wxALIGN_LEFT));
    }
    Realign(w.Header);
  }
  // Indented controls keep their extra margin on the reading side.
  for (int32_t i = 0; i < static_cast<int32_t>(Controls.size()) && i < static_cast<int32_t>(FControls.size());
       ++i) {
    wxWindow* ctrl = FControls[i];
    if (!ctrl || !Controls[i].Indent) continue;
    TLayoutInfo& li = ::Layout(ctrl);
    // The margins are swapped only while the larger one stands on the wrong side, which makes
    // repeated calls harmless. With a margin of 20 and no scaling, an indented control has 40 at
    // the left and 8 at the right; reading from the right it gets 8 and 40.
    if (FRightToLeft && li.BorderSpacing.Left > li.BorderSpacing.Right) std::swap(li.BorderSpacing.Left, li.BorderSpacing.Right);
    if (!FRightToLeft && li.BorderSpacing.Right > li.BorderSpacing.Left) std::swap(li.BorderSpacing.Left, li.BorderSpacing.Right);
  }
  Relayout();
  Refresh();
}

// Only weak references are kept: a dialog that is destroyed earlier turns its entry into null, and
// the destructor deletes those that still exist.
void TSettingsContainer::RegisterDialog(wxWindow* ADialog) {
  if (ADialog) FDialogs.emplace_back(ADialog);
}

void TSettingsContainer::SetShowNumberOfCheckedTabs(bool AValue) {
  if (AValue == FShowNumberOfCheckedTabs) return;
  FShowNumberOfCheckedTabs = AValue;
  RefreshTabCaptions();
}

// Null is an ordinary answer: for an index out of range, before Arrange, for unused records and
// for kinds without a window such as sckValue. Callers have to test it.
wxWindow* TSettingsContainer::GetControl(int32_t AControlID) const {
  return AControlID >= 0 && AControlID < static_cast<int32_t>(FControls.size()) ? FControls[AControlID] : nullptr;
}

// Null also for a record that has no caption label of its own.
wxWindow* TSettingsContainer::GetLabelControl(int32_t AControlID) const {
  return AControlID >= 0 && AControlID < static_cast<int32_t>(FLabels.size()) ? FLabels[AControlID] : nullptr;
}

// The pointer leads into a vector that BuildTab extends, so it should be used at once and not be
// kept while tabs are still being built.
const TSettingsContainerTabWindows* TSettingsContainer::GetTabWindows(int32_t ATabID) const {
  return ATabID >= 0 && ATabID < static_cast<int32_t>(FTabWindows.size()) ? &FTabWindows[ATabID] : nullptr;
}

// ---------------------------------------------------------------------------
// Building.

void TSettingsContainer::Place(wxWindow* AControl, int32_t AID, bool ASpaceBefore, bool AIndent) {
  // The tag is the record's index, by which ControlChange finds the record again. A wrong tag
  // would store the value in another record.
  if (auto* comp = ComponentOf(AControl)) comp->SetTag(AID);
  // Spacings are design pixels scaled to the screen; the margin is measured
  // in the container's font and so already in screen pixels.
  TBorderSpacing bs;
  // Unscaled, the gap above is 11 pixels with SpaceBefore and 3 without; the gap below is 3.
  bs.Top = ScaleDesign(ASpaceBefore ? 11 : 3);
  bs.Bottom = ScaleDesign(3);
  bs.Left = FMargin;
  bs.Right = ScaleDesign(8);
  if (AIndent) {
    // An indented control gets the margin a second time on its reading side. With FMargin 20 and
    // reading from the left, the left spacing is 40 instead of 20.
    if (FRightToLeft)
      bs.Right += FMargin;
    else
      bs.Left += FMargin;
  }
  ::SetBorderSpacing(AControl, bs);
  ::SetAlign(AControl, alTop);
  // Top-aligned controls stand in the order of their places: put each new
  // one below everything placed so far, so that the record order holds.
  AControl->Move(0, 1000000 + (++FPlaceCounter));
  // The huge position set above only fixes the order; aligning at once moves the control up to its
  // real place below the earlier ones.
  Realign(AControl->GetParent());
  HookWheel(AControl);
}

// The event is not skipped, so turning the wheel over a hooked control scrolls the page instead of
// changing, for example, the row of a combo box.
void TSettingsContainer::HookWheel(wxWindow* AControl) {
  AControl->Bind(wxEVT_MOUSEWHEEL, [this](wxMouseEvent& e) {
    int x = 0, y = 0;
    FScrollBox->GetViewStart(&x, &y);
    // One usual wheel step of 120 moves the page by 12 pixels, up for a positive and down for a
    // negative rotation. The result is kept from going below 0, and -1 leaves the horizontal
    // position alone.
    FScrollBox->Scroll(-1, std::max(0, y - e.GetWheelRotation() / 10));
  });
}

// Each tab is a panel that holds a header and, below it, a content panel for the records. Tabs
// have to be built in index order, since the windows are appended to FTabWindows and found there
// by tab index. The handlers capture that index and not a reference, because the vector can move
// its elements as it grows.
void TSettingsContainer::BuildTab(int32_t ATabID) {
  TSettingsContainerTabData& tab = Tabs[ATabID];
  TSettingsContainerTabWindows w;
  w.Panel = new TRawPanel(this, FInner);
  ::SetAlign(w.Panel, alTop);
  w.Panel->Move(0, 1000000 + (++FPlaceCounter));  // tabs stand in their order
  Realign(FInner);
  SetDesignBorderSpacing(w.Panel, 0, 0, 0, 1);
  FStacks.push_back(w.Panel);
  w.Header = new TRawPanel(this, w.Panel);
  ::SetAlign(w.Header, alTop);
  w.Header->SetBackgroundColour(tab.Level == 1 ? wxColour(0xD8, 0xDC, 0xE4) : wxColour(0xE8, 0xEA, 0xEE));
  // The opener: check-box tabs show an options button (the check box
  // switches the feature, the button shows its settings); the others, and
  // every tab without option buttons, an open/close marker.
  if (tab.TabType == scTabTypeCheckBox && ShowOptionButtons) {
    w.OptionsButton = new TPaddingButton(this, w.Header);
    w.OptionsButton->SetCaption(FStrCaptionOptionButtons);
    w.OptionsButton->SetAutoSize(true);
    ::SetAlign(w.OptionsButton, alRight);
    SetDesignBorderSpacing(w.OptionsButton, 4, 2, 8, 2);
    w.OptionsButton->OnClick = [this, ATabID](TComponent*) { SetTabOpen(ATabID, !Tabs[ATabID].Open); };
  } else {
    w.Marker = new TImageCheckBox(this, w.Header);
    w.Marker->SetIconSize(ScaleDesign(10));
    w.Marker->SetAutoSize(true);
    ::SetAlign(w.Marker, alRight);
    SetDesignBorderSpacing(w.Marker, 4, 4, 8, 4);
    // The state is set before the handler is attached: the handler reads FTabWindows[ATabID],
    // which does not exist until the end of this method.
    w.Marker->SetChecked(tab.Open);
    w.Marker->OnChange = [this, ATabID](TComponent*) {
      // SyncTabWindows sets the marker too, under Loading. Without the test its change would call
      // SetTabOpen again from within SetTabOpen.
      if (!Loading) SetTabOpen(ATabID, FTabWindows[ATabID].Marker->Checked());
    };
  }
  wxWindow* headerText = nullptr;
  if (tab.TabType == scTabTypeCheckBox) {
    w.HeaderCheckBox = new TCheckBox(this, w.Header);
    w.HeaderCheckBox->SetCaption(tab.Caption);
    w.HeaderCheckBox->SetValue(tab.Active);
    // The box already shows the new state, so only the record is written here. The host's hook
    // comes last and finds the tab opened and the captions counted anew.
    w.HeaderCheckBox->OnChange = [this, ATabID](TComponent*) {
      if (Loading) return;
      const bool on = FTabWindows[ATabID].HeaderCheckBox->Checked();
      Tabs[ATabID].Active = on;
      // Only switching on opens the tab; switching it off leaves the settings as open or closed as
      // they were.
      if (on && OpenWithCheckBox) SetTabOpen(ATabID, true);
      RefreshTabCaptions();
      if (OnTabActivationChange) OnTabActivationChange(this, ATabID, on);
    };
    headerText = w.HeaderCheckBox;
  } else {
    w.HeaderLabel = new TLabel(this, w.Header);
    w.HeaderLabel->SetCaption(tab.Caption);
    if (tab.TabType == scTabTypeHeader || tab.Level == 1) {
      wxFont f = w.HeaderLabel->GetFont();
      f.MakeBold();
      w.HeaderLabel->SetFont(f);
    }
    // The label fills most of the header, and a mouse press on it is not passed on to the parent
    // window, so it needs a handler of its own beside the header's OnClick.
    w.HeaderLabel->Bind(wxEVT_LEFT_DOWN, [this, ATabID](wxMouseEvent&) { SetTabOpen(ATabID, !Tabs[ATabID].Open); });
    headerText = w.HeaderLabel;
  }
  ::SetAlign(headerText, alClient);
  SetDesignBorderSpacing(headerText, 8, 5, 4, 5);
  w.Header->OnClick = [this, ATabID](TComponent*) { SetTabOpen(ATabID, !Tabs[ATabID].Open); };
  // The 10 are the 5 above and 5 below the text set just before, and the 4 are the 2 and 2 around
  // the options button. The higher of the two decides.
  int headerHeight = headerText->GetBestSize().y + ScaleDesign(10);
  if (w.OptionsButton) headerHeight = std::max(headerHeight, w.OptionsButton->GetBestSize().y + ScaleDesign(4));
  w.Header->SetSize(-1, headerHeight);
  w.Content = new TRawPanel(this, w.Panel);
  ::SetAlign(w.Content, alTop);
  w.Content->SetBackgroundColour(ColourOf(ColorTabContentBackground));
  SetDesignBorderSpacing(w.Content, 0, 0, 0, 0);
  // A closed tab keeps its content panel, only hidden; FitHeight passes over hidden windows, so it
  // takes up no room.
  w.Content->Show(tab.Open);
  FStacks.push_back(w.Content);
  HookWheel(w.Header);
  // From here on the handlers above can find the tab's windows by its index.
  FTabWindows.push_back(w);
}

// Makes the window of one record, enters it in FControls and, where the kind has one, places its
// caption label above it. Returns what was placed in the stack, which is a row or panel around the
// control for some kinds, or null when nothing was left to place. ALastRow goes in and out: it
// carries the row of the preceding button so that the next button can join it.
wxWindow* TSettingsContainer::BuildControl(int32_t AID, wxWindow* AParent, wxWindow*& ALastRow) {
  TSettingsContainerControl& c = Controls[AID];
  const bool sb = c.SpaceBefore && ControlTakesSpaceBefore(c.Kind);
  const bool indent = c.Indent && KindIndents(c.Kind);
  // Shared by the kinds that have a value. The sender's tag is what tells them apart, so the same
  // handler serves them all.
  auto change = [this](TComponent* s) { ControlChange(s); };
  wxWindow* ctrl = nullptr;
  wxWindow* placed = nullptr;  // what takes the layout (a row or panel around ctrl)
  switch (c.Kind) {
    case sckLabel:
    case sckLabel2: {
      auto* l = new TLabel(this, AParent);
      l->SetCaption(c.Caption);
      ctrl = l;
      break;
    }
    case sckColumnLabel: {
      auto* l = new TColumnLabel(this, AParent);
      l->SetCaption(c.Caption);
      ctrl = l;
      break;
    }
    case sckHTMLPanel: {
      auto* h = new THTMLPanel(this, AParent);
      h->AutoCreateLineBreaks = true;
      h->AutoCreateLinks = true;
      h->LinkColor = ColourOf(ColorLinks);
      h->URLAppendix = URLAppendix;
      h->URLAppendixForURLPart = URLAppendixForURLPart;
      h->SetAutoSize(true);
      h->SetHTML(c.Caption);
      // A link in the text is reported like a button; the host gets the link's number where a
      // button gives its record index.
      h->OnLinkClick = [this](TComponent*, int32_t ALinkID) {
        if (OnButtonClick) OnButtonClick(this, ALinkID);
      };
      ctrl = h;
      break;
    }
    case sckCheckPanel: {
      auto* p = new TCheckPanel(this, AParent);
      p->SetCaption(c.Caption);
      p->SetOpen(false);
      p->OnChange = change;
      // The panel and its inner content are both stacks: FitHeight first sums up the content and
      // then uses that result for the height of the panel.
      FStacks.push_back(p);
      if (p->GetContent()) {
        FStacks.push_back(p->GetContent());
        SetDesignBorderSpacing(p->GetContent(), 0, 3, 0, 0);
      }
      ctrl = p;
      break;
    }
    case sckCollapsiblePanel: {
      auto* p = new TCollapsiblePanel(this, AParent);
      p->SetCaption(c.Caption);
      p->SetCaptionBold(false);
      p->SetOpen(false);
      // This panel stores no value, so opening or closing it only calls for a new layout and
      // reports nothing.
      p->OnChange = [this](TComponent*) { Relayout(); };
      FStacks.push_back(p);
      if (p->GetContent()) {
        FStacks.push_back(p->GetContent());
        SetDesignBorderSpacing(p->GetContent(), 0, 3, 0, 0);
      }
      ctrl = p;
      break;
    }
    case sckEdit:
    case sckEditLabel:
    case sckEditMultiLabel: {
      auto* e = new TEdit(this, AParent);
      e->OnChange = change;
      ctrl = e;
      break;
    }
    case sckEditRightLabel: {
      // The edit and the label at its right share a row panel, and the row is what takes part in
      // the stack of the tab.
      auto* row = new TRawPanel(this, AParent);
      auto* e = new TEdit(this, row);
      e->SetTag(AID);
      ::SetAlign(e, alLeft);
      e->SetSize(ScaleDesign(50), -1);
      SetDesignBorderSpacing(e, 0, c.SpaceBefore ? 11 : 3, 8, 3);
      e->OnChange = change;
      auto* l = new TLabel(this, row);
      l->SetCaption(c.Caption);
      ::SetAlign(l, alClient);
      SetDesignBorderSpacing(l, 0, c.SpaceBefore ? 11 : 3, 8, 3);
      // The height covers the edit and its spacing: 11 + 3 = 14 with SpaceBefore, 3 + 3 = 6
      // without.
      row->SetSize(-1, e->GetBestSize().y + ScaleDesign(c.SpaceBefore ? 14 : 6));
      // The label is entered here because this kind is not among those that get a label at the end
      // of the method.
      FLabels[AID] = l;
      HookWheel(e);
      ctrl = e;
      placed = row;
      break;
    }
    case sckButton: {
      // Button records that stand directly one after another share a row. A record of another kind
      // that is built in between resets ALastRow, and Arrange starts every tab with none, so a new
      // row begins then.
      const bool follows = AID > 0 && Controls[AID - 1].Kind == sckButton && ALastRow;
      TRawPanel* row = follows ? static_cast<TRawPanel*>(ALastRow) : new TRawPanel(this, AParent);
      auto* b = new TPaddingButton(this, row);
      b->SetCaption(c.Caption);
      b->SetTag(AID);
      ::SetAlign(b, alLeft);
      SetDesignBorderSpacing(b, follows ? 4 : 0, 0, 0, 2);
      // The button already counts as a child of the row, so the second one starts at 2000 and the
      // third at 3000. Left alignment goes by these positions and keeps the buttons in record
      // order.
      b->SetLeft(follows ? static_cast<int>(row->GetChildren().size()) * 1000 : 0);
      b->OnClick = [this, AID](TComponent*) {
        if (OnButtonClick) OnButtonClick(this, AID);
      };
      HookWheel(b);
      row->SetSize(-1, b->GetBestSize().y + ScaleDesign(2));
      ctrl = b;
      if (follows) {
        TLayoutInfo& li = ::Layout(row);
        // A row shared by several buttons gets 4 above it in place of the spacing Place gave it
        // for the first button.
        li.BorderSpacing.Top = ScaleDesign(4);
        Realign(row);
        FControls[AID] = ctrl;
        return nullptr;  // placed already
      }
      placed = row;
      ALastRow = row;
      break;
    }
    case sckMemo:
    case sckMemoLabel: {
      auto* p = new TExpandablePanel(this, AParent);
      // The first parameter is the memo's height, at least 35; the constraint is half of it, again
      // at least 35. A parameter of 100 gives 100 and 50, one of 40 gives 40 and 35.
      const int32_t h = std::max(IntParam(c, 0), 35);
      p->SetSize(-1, h);
      ::SetConstraints(p, TSizeConstraints{0, std::max(IntParam(c, 0) / 2, 35), 0, 0});
      p->SetShowButtonPlus(true);
      p->ResizeAreaBottom = ScaleDesign(11);
      p->SetTag(AID);
      p->OnButtonPlusClick = [this, AID](TComponent*) { MemoPanelExpand(AID); };
      p->OnResize = [this](TComponent*) {
        if (FArranged) Relayout();
      };
      auto* m = new TAdvancedMemo(this, p, false);
      ::SetAlign(m, alClient);
      // The 11 below the memo match the panel's resize area, which the memo would otherwise cover.
      SetDesignBorderSpacing(m, 0, 0, 0, 11);
      ApplyMonospace(m);
      m->SetTag(AID);
      m->OnChange = change;
      HookWheel(m);
      ctrl = m;
      placed = p;
      break;
    }
    case sckCheckBox: {
      auto* b = new TCheckBoxML(this, AParent);
      b->SetCaption(c.Caption);
      b->OnChange = change;
      ctrl = b;
      break;
    }
    case sckRadioButton:
    case sckRadioGroupButton: {
      // The first button of a group carries wxRB_GROUP, which separates it from the radio buttons
      // before it; without it, buttons of two groups would switch each other off. A single radio
      // button, or one whose group is not valid, starts a group of its own.
      const bool first = c.Kind == sckRadioButton || !ValidControl(c.LinkIndex) ||
                         Controls[c.LinkIndex].Children.empty() || Controls[c.LinkIndex].Children[0] == AID;
      auto* b = new TRadioButtonML(this, AParent);
      if (first) b->SetWindowStyleFlag(b->GetWindowStyleFlag() | wxRB_GROUP);
      b->SetCaption(c.Caption);
      b->OnChange = change;
      ctrl = b;
      break;
    }
    // These records have no window. A radio group is shown by its button records, at most with a
    // caption label above them, and FControls keeps null for it.
    case sckRadioGroup:
    case sckValue:
    case sckValue2:
      break;
    case sckIDCombo:
    case sckIDComboLabel: {
      auto* cb = new TIDComboBox(this, AParent);
      cb->SetAllowEditing(c.AllowEditing);
      cb->SetDropDownCount(26);
      cb->OnChange = change;
      ctrl = cb;
      break;
    }
    case sckTextCombo: {
      auto* cb = new TAdvancedComboBox(this, AParent);
      cb->SetDropDownCount(15);
      cb->OnChange = change;
      ctrl = cb;
      break;
    }
    case sckNumberCombo:
    case sckNumberComboLabel: {
      auto* cb = new TNumberComboBox(this, AParent);
      // The parameters are minimum, maximum and interval in this order. An interval that is
      // missing or below 1 becomes 1.
      cb->SetValueMin(IntParam(c, 0));
      cb->SetValueMax(IntParam(c, 1));
      cb->SetValueInterval(std::max(1, IntParam(c, 2)));
      cb->SetAllowEditing(c.AllowEditing);
      cb->OnChange = change;
      ctrl = cb;
      break;
    }
    case sckFileFormatCombo:
    case sckFileFormatComboLabel: {
      auto* cb = new TFileFormatComboBox(this, AParent);
      cb->SetProfileAsInt(c.Parameter);
      cb->OnChange = change;
      ctrl = cb;
      break;
    }
    case sckAlignmentCombo: {
      auto* cb = new TAlignmentComboBox(this, AParent);
      cb->OnChange = change;
      ctrl = cb;
      break;
    }
    case sckSizeTypeCombo: {
      auto* cb = new TSizeTypeComboBox(this, AParent);
      cb->OnChange = change;
      ctrl = cb;
      break;
    }
    case sckCodePageCombo: {
      auto* cb = new TCodePageComboBox(this, AParent);
      cb->SetShowItems(IntParam(c, 0) == 1, IntParam(c, 1) == 1);
      // The default is shown before OnChange is attached, so building the box reports nothing. The
      // record's current value follows in UpdateControls.
      cb->SetCodePage(c.DefaultInt);
      cb->OnChange = change;
      ctrl = cb;
      break;
    }
    case sckLineBreakCombo: {
      auto* cb = new TLineBreakComboBox(this, AParent);
      cb->SetShowItems(IntParam(c, 0) == 1, IntParam(c, 1) == 1, IntParam(c, 2) == 1, IntParam(c, 3) == 1);
      cb->SetLineBreak(c.DefaultInt);
      cb->OnChange = change;
      ctrl = cb;
      break;
    }
    case sckAdvancedLineBreakCombo: {
      auto* cb = new TAdvancedLineBreakComboBox(this, AParent);
      // The twelve parameters switch groups of rows on, and only a 1 counts as on. With fewer than
      // twelve the box keeps its own choice of rows.
      if (c.IntValues.size() >= 12) {
        cb->SetShowItemAutoDetect(c.IntValues[0] == 1);
        cb->SetShowItemKeep(c.IntValues[1] == 1);
        cb->SetShowItemSystem(c.IntValues[2] == 1);
        cb->SetShowItemsStandard(c.IntValues[3] == 1);
        cb->SetShowItemsExtended(c.IntValues[4] == 1);
        cb->SetShowItemTab(c.IntValues[5] == 1);
        cb->SetShowItemCustomStr(c.IntValues[6] == 1);
        cb->SetShowItemCustomStrs(c.IntValues[7] == 1);
        cb->SetShowItemCustomCP(c.IntValues[8] == 1);
        cb->SetShowItemCustomCPs(c.IntValues[9] == 1);
        cb->SetShowItemFixedLineLength(c.IntValues[10] == 1);
        cb->SetShowItemNoChar(c.IntValues[11] == 1);
      }
      cb->SetSelectedStrId(c.DefaultStr);
      cb->OnChange = change;
      ctrl = cb;
      break;
    }
    case sckCSVParamCombo: {
      auto* cb = new TCSVParamComboBox(this, AParent);
      // Here eleven switches are expected, in an order of their own that differs from the line
      // break box above; a shorter array is ignored as a whole.
      if (c.IntValues.size() >= 11) {
        cb->SetShowItemAutoDetect(c.IntValues[0] == 1);
        cb->SetShowItemKeep(c.IntValues[1] == 1);
        cb->SetShowItemFieldSeparatorSystem(c.IntValues[2] == 1);
        cb->SetShowItemsFieldSeparators(c.IntValues[3] == 1);
        cb->SetShowItemsQuotes(c.IntValues[4] == 1);
        cb->SetShowItemCustomStr(c.IntValues[5] == 1);
        cb->SetShowItemCustomStrs(c.IntValues[6] == 1);
        cb->SetShowItemCustomCP(c.IntValues[7] == 1);
        cb->SetShowItemCustomCPs(c.IntValues[8] == 1);
        cb->SetShowItemFixedLength(c.IntValues[9] == 1);
        cb->SetShowItemNoChar(c.IntValues[10] == 1);
      }
      cb->SetSelectedStrId(c.DefaultStr);
      cb->OnChange = change;
      ctrl = cb;
      break;
    }
    case sckDateTimeEdit:
    case sckDateTimeEditLabel: {
      auto* e = new TDateTimeEdit(this, AParent);
      e->OnChange = change;
      ctrl = e;
      break;
    }
    case sckTimeShiftEdit:
    case sckTimeShiftEditLabel: {
      auto* e = new TTimeShiftEdit(this, AParent);
      e->SetBiDiModeReverseFlip(true);
      e->OnChange = change;
      ctrl = e;
      break;
    }
    case sckFolderEdit: {
      auto* e = new TEditWithButton(this, AParent);
      e->SetBiDiModeReverseFlip(true);
      e->OnChange = change;
      ctrl = e;
      break;
    }
    case sckListView:
      // A builder supplied from outside replaces the built-in list view completely. Its result is
      // placed like any other control.
      ctrl = ListViewBuilder ? ListViewBuilder(this, AID, AParent) : BuildListView(AID, AParent);
      break;
    case sckListViewButtons:
      ctrl = BuildListViewButtons(AID, AParent);
      break;
    case sckListBox:
    case sckListBox2: {
      auto* lb = new TVirtualListBox(this, AParent);
      // Each item is given the index of its child record as its number. The order that
      // ListBoxChange reads back therefore consists of record indexes.
      for (int32_t child : c.Children)
        if (ValidControl(child))
          lb->AddItem(Controls[child].Caption, child, std::string(), true, Controls[child].CaptionTextIndex);
      // The box is as high as its lines, at least one. Three items with a character height of 16
      // and no scaling give 3 * (16 + 8) + 4 = 76.
      lb->SetSize(-1, std::max<int>(1, static_cast<int>(c.Children.size())) * (GetCharHeight() + ScaleDesign(8)) +
                          ScaleDesign(4));
      lb->OnRearrangingDone = [this, AID](TComponent*) { ListBoxChange(AID); };
      ctrl = lb;
      break;
    }
    case sckActionList:
      if (ActionListBuilder) {
        ctrl = ActionListBuilder(this, AID, AParent);
      } else {
        ctrl = BuildActionList(AID, AParent);
        // This path leaves before the common end of the method, so it has to enter the control and
        // end the row of buttons itself.
        FControls[AID] = ctrl;
        ALastRow = nullptr;
        return nullptr;  // the views are placed already
      }
      break;
    default:
      break;
  }
  FControls[AID] = ctrl;
  // For most kinds the control itself is placed; only those with a row or panel around it have set
  // something else.
  if (!placed) placed = ctrl;
  if (c.Kind != sckButton) ALastRow = nullptr;
  // The caption label goes above its control: it takes its alignment first,
  // and among top-aligned controls the earlier one stands higher.
  const bool wantsLabel = IsLabelledKind(c.Kind) || c.Kind == sckEditMultiLabel ||
                          (c.Kind == sckRadioGroup && c.CaptionTextIndex > -1);
  if (wantsLabel) {
    wxWindow* lab = nullptr;
    if (c.Kind == sckEditMultiLabel) {
      auto* ml = new TMultiLabel(this, AParent);
      ml->SetCaptionLeft(c.Caption);
      // The label's own placeholders ("Center", "Right") are not captions:
      // the record gives the caption at the right, if any, through the
      // language layer.
      ml->SetCaptionCenter(std::string());
      ml->SetCaptionRight(std::string());
      ml->SetWordWrapLeft(mwtDotsRightAndHideOthers);
      lab = ml;
    } else {
      auto* l = new TLabel(this, AParent);
      l->SetCaption(c.Caption);
      lab = l;
    }
    Place(lab, AID, c.SpaceBefore, false);
    // GetLabelControl finds the label here, also for a radio group, which has a label but no
    // control.
    FLabels[AID] = lab;
  }
  if (placed) {
    Place(placed, AID, sb, indent);
    // A memo's panel ends in its own resize area: no spacing below it.
    if (c.Kind == sckMemo || c.Kind == sckMemoLabel) ::Layout(placed).BorderSpacing.Bottom = 0;
    // Place tagged only the outer row or panel. The control inside sends the change events, so it
    // needs the record's index as well.
    if (placed != ctrl && ctrl)
      if (auto* comp = ComponentOf(ctrl)) comp->SetTag(AID);
  }
  return placed;
}

// Turns the description into windows, once; a second call does nothing. Records and tabs added
// afterwards get no windows, because the arrays take their size here.
void TSettingsContainer::Arrange() {
  if (FArranged) return;
  {
    wxClientDC dc(this);
    // The margin is the width of "ww" less 2, at least 4: a text 22 pixels wide gives 20.
    FMargin = std::max(4, dc.GetTextExtent("ww").x - 2);
  }
  // BuildControl writes into both arrays by record index, so they need their full size before the
  // first control is made.
  FControls.assign(Controls.size(), nullptr);
  FLabels.assign(Controls.size(), nullptr);
  // All tabs are made before any control. Their panels thereby stand in FStacks and FTabWindows in
  // tab order, whatever the order of the records.
  for (int32_t t = 0; t < TabCount(); ++t) BuildTab(t);
  for (int32_t t = 0; t < TabCount(); ++t) {
    wxWindow* parent = FTabWindows[t].Content;
    wxWindow* lastRow = nullptr;
    wxWindow* lastPlaced = nullptr;
    int32_t lastKind = -1;
    int32_t prevMode = 0;
    // Every tab goes through the whole record list and takes its own, so records of different tabs
    // may be mixed; within a tab the record order is the order on the screen.
    for (int32_t i = 0; i < static_cast<int32_t>(Controls.size()); ++i) {
      TSettingsContainerControl& c = Controls[i];
      if (c.TabIndex != t || !c.Used) continue;
      // The parent changes only when ParentMode does. After a check panel, two edits with mode 1
      // both go into its content, and the next record with mode 0 goes back to the tab. Modes 1
      // and 2 look at the record directly before, so the first record inside must follow its panel
      // without a gap.
      if (c.ParentMode != prevMode) {
        if (c.ParentMode == 0) {
          parent = FTabWindows[t].Content;
        } else if (i > 0 && c.ParentMode == 1 && Controls[i - 1].Kind == sckCheckPanel && FControls[i - 1]) {
          parent = static_cast<TCheckPanel*>(FControls[i - 1])->GetContent();
        } else if (i > 0 && c.ParentMode == 2 && Controls[i - 1].Kind == sckCollapsiblePanel && FControls[i - 1]) {
          parent = static_cast<TCollapsiblePanel*>(FControls[i - 1])->GetContent();
        }
        prevMode = c.ParentMode;
      }
      wxWindow* p = BuildControl(i, parent, lastRow);
      // An action list places its chooser, views and buttons itself; its
      // button row is the last of them.
      if (!p && c.Kind == sckActionList)
        if (const TSettingsContainerActionListWrapper* w = GetActionListWrapper(ActionListOfControl(i)))
          p = w->ButtonRow;
      if (p) {
        lastPlaced = p;
        lastKind = c.Kind;
      }
      // The items are put in while FArranged is still false, so FillListItems leaves out its
      // fitting and sorting here.
      if (c.Kind == sckIDCombo || c.Kind == sckIDComboLabel || c.Kind == sckTextCombo) FillListItems(i);
    }
    // The last control of a tab keeps some room above the next tab's
    // header (a memo's panel less, its resize area already gives some);
    // the last tab's last control keeps its ordinary spacing.
    if (lastPlaced && t + 1 < TabCount())
      ::Layout(lastPlaced).BorderSpacing.Bottom = ScaleDesign((lastKind == sckMemo || lastKind == sckMemoLabel) ? 4 : 6);
  }
  // This has to be set before the calls below: UpdateControls and Relayout return at once without
  // it.
  FArranged = true;
  // The choosers need their names before UpdateControls selects the list named in the record.
  if (!FActionListViews.empty()) LoadActionListNames();
  UpdateControls();
  // Measured only now, when the boxes hold their rows and values; before that they would be
  // measured empty.
  for (wxWindow* w : FControls) FitComboHeight(w);
  if (FRightToLeft) ApplyReadingDirection();
  Relayout();
}

// Replaces the rows of a combo by the item list its record names. A record without a valid list
// index keeps the rows the box has. Nothing is selected here; the row is chosen from the record's
// value in UpdateControls.
void TSettingsContainer::FillListItems(int32_t AID) {
  if (!ValidControl(AID)) return;
  TSettingsContainerControl& c = Controls[AID];
  if (c.ListDataIndex < 0 || c.ListDataIndex >= static_cast<int32_t>(ListInitializationData.size())) return;
  const auto& items = ListInitializationData[c.ListDataIndex];
  if (auto* cb = dynamic_cast<TIDComboBox*>(GetControl(AID))) {
    cb->Freeze();
    cb->Clear();
    for (const auto& it : items) {
      // An item with a text index gets its caption through that index; the others show the caption
      // written in the item.
      if (it.TextIndex >= 0)
        cb->AddItemByTextIndex(it.TextIndex, it.StrId, it.IntId);
      else
        cb->AddItem(it.Caption, it.StrId, it.IntId);
    }
    cb->Thaw();
    // Only for a refill after Arrange. The host's hook, when set, takes over what follows;
    // otherwise the parameter decides on sorting: an even one such as 0 or 2 sorts the rows, an
    // odd one keeps the order of the list.
    if (FArranged) {
      if (FitComboHeight(cb)) Relayout();
      if (OnListItemsChanged)
        OnListItemsChanged(AID);
      else
        cb->SetSorted(c.Parameter % 2 == 0);
    }
  } else if (auto* tc = dynamic_cast<TAdvancedComboBox*>(GetControl(AID))) {
    tc->Clear();
    for (const auto& it : items) tc->Append(StrToWx(it.Caption));
  }
}

// ---------------------------------------------------------------------------
// Values both ways.

void TSettingsContainer::UpdateControls() {
  if (!FArranged) return;
  // The old state is put back at the end and not simply cleared, since this can run inside a load
  // that set the flag itself and still needs it.
  const bool wasLoading = Loading;
  Loading = true;
  for (int32_t i = 0; i < static_cast<int32_t>(Controls.size()); ++i) {
    TSettingsContainerControl& c = Controls[i];
    if (!c.Used) continue;
    wxWindow* w = GetControl(i);
    switch (c.Kind) {
      case sckCheckPanel:
        if (auto* p = dynamic_cast<TCheckPanel*>(w)) p->SetChecked(c.ValueInt == 1);
        break;
      case sckEdit: case sckEditLabel: case sckEditRightLabel: case sckEditMultiLabel:
        if (auto* e = dynamic_cast<TEdit*>(w)) e->SetText(c.ValueStr);
        break;
      case sckMemo: case sckMemoLabel:
        if (auto* m = dynamic_cast<TAdvancedMemo*>(w)) m->SetText(c.ValueStr);
        break;
      case sckCheckBox:
        if (auto* b = dynamic_cast<TCheckBoxML*>(w)) b->SetChecked(c.ValueInt == 1);
        break;
      case sckRadioButton:
        if (auto* b = dynamic_cast<TRadioButtonML*>(w)) b->SetChecked(c.ValueInt == 1);
        break;
      case sckRadioGroup:
        // A group shows its value through the button whose RadioValue equals it. If no button has
        // that value, none is switched here.
        for (int32_t child : c.Children)
          if (ValidControl(child) && Controls[child].RadioValue == c.ValueInt)
            if (auto* b = dynamic_cast<TRadioButtonML*>(GetControl(child))) b->SetChecked(true);
        break;
      case sckIDCombo: case sckIDComboLabel:
        if (auto* cb = dynamic_cast<TIDComboBox*>(w)) {
          cb->SetSelectedStrId(c.ValueStr);
          // The number follows the text only when the box really has such a row. For an unknown
          // text the record keeps its number, so showing it does not alter the value.
          if (cb->IndexOfStrId(c.ValueStr) >= 0) c.ValueInt = cb->SelectedIntId();
        }
        break;
      case sckTextCombo:
        if (auto* cb = dynamic_cast<TAdvancedComboBox*>(w)) cb->SetText(c.ValueStr);
        break;
      case sckNumberCombo: case sckNumberComboLabel:
        if (auto* cb = dynamic_cast<TNumberComboBox*>(w)) cb->SetValue(c.ValueInt);
        break;
      case sckFileFormatCombo: case sckFileFormatComboLabel:
        if (auto* cb = dynamic_cast<TFileFormatComboBox*>(w)) cb->SetExtension(c.ValueStr);
        break;
      case sckAlignmentCombo:
        if (auto* cb = dynamic_cast<TAlignmentComboBox*>(w)) cb->SetAlignmentAsText(c.ValueStr);
        break;
      case sckSizeTypeCombo:
        if (auto* cb = dynamic_cast<TSizeTypeComboBox*>(w)) cb->SetSizeTypeAsString(c.ValueStr);
        break;
      case sckCodePageCombo:
        if (auto* cb = dynamic_cast<TCodePageComboBox*>(w)) cb->SetCodePage(c.ValueInt);
        break;
      case sckLineBreakCombo:
        if (auto* cb = dynamic_cast<TLineBreakComboBox*>(w)) cb->SetLineBreak(c.ValueInt);
        break;
      case sckAdvancedLineBreakCombo:
        if (auto* cb = dynamic_cast<TAdvancedLineBreakComboBox*>(w)) cb->SetSelectedStrId(c.ValueStr);
        break;
      case sckCSVParamCombo:
        if (auto* cb = dynamic_cast<TCSVParamComboBox*>(w)) cb->SetSelectedStrId(c.ValueStr);
        break;
      case sckDateTimeEdit: case sckDateTimeEditLabel:
        if (auto* e = dynamic_cast<TDateTimeEdit*>(w)) e->SetDateTimeAsYYYYMMDDHHIISSStringWithoutSeparator(c.ValueStr);
        break;
      case sckTimeShiftEdit: case sckTimeShiftEditLabel:
        if (auto* e = dynamic_cast<TTimeShiftEdit*>(w)) e->SetValue(c.ValueStr);
        break;
      case sckFolderEdit:
        if (auto* e = dynamic_cast<TEditWithButton*>(w)) e->SetValue(c.ValueStr);
        break;
      case sckListBox: case sckListBox2:
        if (auto* lb = dynamic_cast<TVirtualListBox*>(w)) {
          TIntArray ids = c.IntValues;
          lb->SetOrderByIntIds(ids);
        }
        break;
      case sckActionList: {
        if (auto* cb = dynamic_cast<TIDComboBox*>(w)) {
          cb->SetSelectedStrId(c.ValueStr);
          if (cb->IndexOfStrId(c.ValueStr) >= 0) c.ValueInt = cb->SelectedIntId();
        }
        // The views of an action list are filled by the host's hook when there is one, else by the
        // built-in loading. The result is not looked at here, unlike in ControlChange.
        if (OnLoadActionList)
          OnLoadActionList(i, c.ValueInt, c.ValueStr);
        else
          LoadActionListBuiltIn(i, c.ValueInt, c.ValueStr);
        if (c.LinkIndex >= 0 && c.LinkIndex < static_cast<int32_t>(ActionLists.size())) {
          TSettingsContainerActionListState& al = ActionLists[c.LinkIndex];
          // A height waiting from earlier is applied once and then cleared, so that later updates
          // do not undo a height changed since.
          if (al.PendingHeight > 0) {
            al.Height = al.PendingHeight;
            wxWindow* panel = c.LinkIndex < static_cast<int32_t>(FActionListViews.size())
                                  ? FActionListViews[c.LinkIndex].Panel
                                  : w;
            if (panel) panel->SetSize(-1, al.Height);
            al.PendingHeight = 0;
          }
        }
        break;
      }
      default:
        break;
    }
    // Runs after the value was put in, because it compares what the box made of the value with
    // what the record holds.
    ShowNoRowForForeignValue(i);
  }
  for (int32_t t = 0; t < TabCount(); ++t) SyncTabWindows(t);
  // The flag has to be back before the captions are refreshed, since RefreshTabCaptions does
  // nothing while Loading is true.
  Loading = wasLoading;
  RefreshTabCaptions();
  Relayout();
}

void TSettingsContainer::ShowNoRowForForeignValue(int32_t AID) {
  // A box given a value none of its rows stands for (a loaded "justify", a
  // default no row has) shows no row, and the record keeps the value, so
  // that a save writes it as it was read. The record used to take the row
  // the box went on showing, and the next save rewrote a value nobody had
  // touched ("four" became "two", "justify" became "left").
  const TSettingsContainerControl& c = Controls[AID];
  wxWindow* w = GetControl(AID);
  bool foreign = false;
  switch (c.Kind) {
    case sckIDCombo: case sckIDComboLabel:
      if (auto* cb = dynamic_cast<TIDComboBox*>(w); cb && cb->IndexOfStrId(c.ValueStr) < 0)
        foreign = true;
      break;
    case sckNumberCombo: case sckNumberComboLabel:
      // Number and text must both agree: a text like "four" can leave the record with a number
      // that the box does show.
      if (auto* cb = dynamic_cast<TNumberComboBox*>(w); cb && (cb->Value() != c.ValueInt || cb->ValueAsString() != c.ValueStr))
        foreign = true;
      break;
    case sckFileFormatCombo: case sckFileFormatComboLabel:
      // Compared without regard to case and to blanks around the record's text, so " txt" and
      // "TXT" count as the same extension.
      if (auto* cb = dynamic_cast<TFileFormatComboBox*>(w);
          cb && AsciiUpperCase(cb->Extension()) != AsciiUpperCase(Trim(c.ValueStr)))
        foreign = true;
      break;
    case sckAlignmentCombo:
      // An empty text (a record declared without one) names the box's first
      // row, as for the size unit below.
      if (auto* cb = dynamic_cast<TAlignmentComboBox*>(w); cb && !c.ValueStr.empty() && cb->AlignmentAsText() != c.ValueStr)
        foreign = true;
      break;
    case sckSizeTypeCombo:
      if (auto* cb = dynamic_cast<TSizeTypeComboBox*>(w); cb && !c.ValueStr.empty() && cb->SizeTypeAsString() != c.ValueStr)
        foreign = true;
      break;
    case sckCodePageCombo:
      // The text may name the code page in any of its forms; an empty text
      // (a record declared with its number only) names none.
      if (auto* cb = dynamic_cast<TCodePageComboBox*>(w);
          cb && (cb->CodePage() != c.ValueInt ||
                 (!c.ValueStr.empty() && c.ValueStr != cb->CodePageAsStrId() && AsciiLowerCase(c.ValueStr) != AsciiLowerCase(cb->CodePageAsIsoString()) &&
                  c.ValueStr != cb->CodePageAsString() && c.ValueStr != std::to_string(cb->CodePage()))))
        foreign = true;
      break;
    case sckLineBreakCombo:
      if (auto* cb = dynamic_cast<TLineBreakComboBox*>(w); cb && cb->LineBreak() != c.ValueInt)
        foreign = true;
      break;
    case sckAdvancedLineBreakCombo:
      if (auto* cb = dynamic_cast<TAdvancedLineBreakComboBox*>(w); cb && cb->IndexOfStrId(c.ValueStr) < 0)
        foreign = true;
      break;
    case sckCSVParamCombo:
      if (auto* cb = dynamic_cast<TCSVParamComboBox*>(w); cb && cb->IndexOfStrId(c.ValueStr) < 0)
        foreign = true;
      break;
    case sckTimeShiftEdit: case sckTimeShiftEditLabel:
      if (auto* e = dynamic_cast<TTimeShiftEdit*>(w); e && e->Value() != c.ValueStr)
        foreign = true;
      break;
    default:
      break;
  }
  if (!foreign) return;
  // The box of the control (a frame may hold it) shows no row.
  std::function<wxItemContainerImmutable*(wxWindow*)> box = [&](wxWindow* AWin) -> wxItemContainerImmutable* {
    // Searches the window itself and then its children in depth and takes the first item
    // container, because some combos are frames around the real box.
    if (auto* ic = dynamic_cast<wxItemContainerImmutable*>(AWin)) return ic;
    for (wxWindow* child : AWin->GetChildren())
      if (auto* ic = box(child)) return ic;
    return nullptr;
  };
  // Setting a selection by code sends no event in wxWidgets, so the record is not overwritten. A
  // kind without such a box is left as it is.
  if (wxItemContainerImmutable* ic = w ? box(w) : nullptr) ic->SetSelection(wxNOT_FOUND);
}

// Receives the changes of the controls made with the shared handler. It reads the new value as
// text and number in the way of the record's kind, stores both and passes them to Report. Changes
// made under Loading come from the program and are dropped.
void TSettingsContainer::ControlChange(TComponent* Sender) {
  if (!Sender || Loading) return;
  const intptr_t tag = Sender->Tag();
  if (tag < 0 || tag >= static_cast<intptr_t>(Controls.size())) return;
  int32_t id = static_cast<int32_t>(tag);
  TSettingsContainerControl& c = Controls[id];
  // Remembered so that an action list that fails to load can restore the flag.
  const bool changedBefore = c.Changed;
  c.Changed = true;
  // The mark stays in place when the control gives no value, for instance a radio button that was
  // switched off; nothing is then stored or reported. An empty text is a real value and differs
  // from it.
  std::string s = kNoValue;
  int32_t n = 0;
  double f = 0;
  wxWindow* w = dynamic_cast<wxWindow*>(Sender);
  switch (c.Kind) {
    case sckCheckPanel:
      if (auto* p = dynamic_cast<TCheckPanel*>(w)) {
        n = p->Checked() ? 1 : 0;
        s = n ? "1" : "0";
      }
      Relayout();
      break;
    case sckEdit: case sckEditLabel: case sckEditRightLabel: case sckEditMultiLabel:
      if (auto* e = dynamic_cast<TEdit*>(w)) s = e->Text();
      // The number beside the text: "12" gives 12, while "abc" gives the record's default number.
      if (s != kNoValue) n = EditValueInt(s, c.DefaultInt);
      break;
    case sckMemo: case sckMemoLabel:
      if (auto* m = dynamic_cast<TAdvancedMemo*>(w)) s = m->Text();
      if (s != kNoValue) n = EditValueInt(s, c.DefaultInt);
      break;
    case sckCheckBox:
      if (auto* b = dynamic_cast<TCheckBoxML*>(w)) {
        n = b->Checked() ? 1 : 0;
        s = n ? "1" : "0";
      }
      break;
    case sckRadioButton:
      if (auto* b = dynamic_cast<TRadioButtonML*>(w); b && b->Checked()) {
        n = 1;
        s = "1";
      }
      break;
    case sckRadioGroupButton:
      // Of the two buttons that change when another is chosen, only the one now switched on gives
      // a value. The check of LinkIndex here is what allows the group to be used as an index
      // further down.
      if (auto* b = dynamic_cast<TRadioButtonML*>(w); b && b->Checked() && ValidControl(c.LinkIndex)) {
        s = c.StrId;
        n = c.RadioValue;
      }
      break;
    case sckIDCombo: case sckIDComboLabel:
      if (auto* cb = dynamic_cast<TIDComboBox*>(w)) {
        n = cb->SelectedIntId();
        s = cb->SelectedStrId();
      }
      break;
    case sckTextCombo:
      if (auto* cb = dynamic_cast<TAdvancedComboBox*>(w)) s = cb->Text();
      break;
    case sckNumberCombo: case sckNumberComboLabel:
      if (auto* cb = dynamic_cast<TNumberComboBox*>(w)) {
        n = cb->Value();
        s = cb->ValueAsString();
      }
      break;
    case sckFileFormatCombo: case sckFileFormatComboLabel:
      if (auto* cb = dynamic_cast<TFileFormatComboBox*>(w)) s = cb->Extension();
      break;
    case sckAlignmentCombo:
      if (auto* cb = dynamic_cast<TAlignmentComboBox*>(w)) {
        const std::string t = cb->AlignmentAsText();
        // The number is 1 for "right", 2 for "center" and 0 for everything else.
        n = t == "right" ? 1 : t == "center" ? 2 : 0;
        s = t;
      }
      break;
    case sckSizeTypeCombo:
      if (auto* cb = dynamic_cast<TSizeTypeComboBox*>(w)) {
        n = static_cast<int32_t>(cb->SizeType());
        s = cb->SizeTypeAsString();
      }
      break;
    case sckCodePageCombo:
      if (auto* cb = dynamic_cast<TCodePageComboBox*>(w)) {
        n = cb->CodePage();
        s = cb->CodePageAsStrId();
      }
      break;
    case sckLineBreakCombo:
      if (auto* cb = dynamic_cast<TLineBreakComboBox*>(w)) {
        n = cb->LineBreak();
        s = cb->LineBreakAsIsoString();
      }
      break;
    case sckAdvancedLineBreakCombo:
      if (auto* cb = dynamic_cast<TAdvancedLineBreakComboBox*>(w)) s = cb->SelectedStrId();
      break;
    case sckCSVParamCombo:
      if (auto* cb = dynamic_cast<TCSVParamComboBox*>(w)) s = cb->SelectedStrId();
      break;
    case sckDateTimeEdit: case sckDateTimeEditLabel:
      if (auto* e = dynamic_cast<TDateTimeEdit*>(w)) {
        s = e->DateTimeAsYYYYMMDDHHIISSStringWithoutSeparator();
        // The date also goes out as a floating-point number; for the other kinds that argument
        // stays 0.
        f = static_cast<double>(e->DateTime());
      }
      break;
    case sckTimeShiftEdit: case sckTimeShiftEditLabel:
      if (auto* e = dynamic_cast<TTimeShiftEdit*>(w)) s = e->Value();
      break;
    case sckFolderEdit:
      if (auto* e = dynamic_cast<TEditWithButton*>(w)) s = e->Value();
      break;
    case sckActionList:
      // A chooser with no list chosen gives no value: the record keeps its
      // list (its value never becomes the "not given" marker, which a save
      // would write into the settings file).
      if (auto* cb = dynamic_cast<TIDComboBox*>(w); cb && cb->SelectedStrId() != kNoValue) {
        // The choice is read before the load, so that what is stored afterwards is what was
        // loaded, even if loading touches the chooser.
        const int32_t chosenInt = cb->SelectedIntId();
        const std::string chosen = cb->SelectedStrId();
        const bool loaded =
            OnLoadActionList ? OnLoadActionList(id, chosenInt, chosen) : LoadActionListBuiltIn(id, chosenInt, chosen);
        if (!loaded) {
          // A list that does not load changes nothing: the chooser goes back
          // to the list the views show and says why. The record used to
          // take the chosen list while the views kept the old one, so that
          // the next save wrote their rows into the old list's file.
          const std::string reason = FActionListLoadError;
          const bool was = Loading;
          // Setting the chooser back must not arrive here as a new choice and start another load.
          Loading = true;
          cb->SetSelectedStrId(c.ValueStr);
          // The list in the record may itself have no row in the chooser; then no row is shown
          // instead of the one that failed.
          if (cb->IndexOfStrId(c.ValueStr) < 0) cb->Box()->SetSelection(wxNOT_FOUND);
          Loading = was;
          // A failed choice leaves the record as it was, including its changed mark.
          c.Changed = changedBefore;
          // The message comes after everything has been put back, so events handled while it is
          // open meet a consistent state.
          MessageDlg(SettingsContainerText(8, "Error"),
                     reason.empty() ? SettingsContainerText(164, "File not found.") + "\n\n" + chosen : reason,
                     mtError, mbOK);
          return;
        }
        n = chosenInt;
        s = chosen;
        c.ValueInt = n;
        c.ValueStr = s;
      }
      break;
    default:
      break;
  }
  if (s == kNoValue) return;
  if (c.Kind == sckRadioGroupButton) {
    // The value of a radio button belongs to its group: from here on the group's record is the one
    // that is stored and reported.
    id = c.LinkIndex;
    Controls[id].Changed = true;
  }
  // Stored before the report, so that a hook that reads the record already finds the new value.
  Controls[id].ValueStr = s;
  Controls[id].ValueInt = n;
  Report(id, s, n, f);
}

// Decides who hears of a change. Records on ordinary tabs, or on no valid tab, go to the custom
// hook with their values; those on a standard tab only tell the host which tab changed and of what
// type it is, and the host reads the values itself.
void TSettingsContainer::Report(int32_t AID, const std::string& AText, int32_t AInt, double AFloat) {
  const int32_t tab = Controls[AID].TabIndex;
  // With ExecuteValueChangeOnlyIfTabActive set, the tab's state takes part in this decision; the
  // value itself has been stored in any case.
  if (!ShouldReport(tab, ExecuteValueChangeOnlyIfTabActive)) return;
  const bool custom = !ValidTab(tab) || Tabs[tab].StandardTabType == scStandardTabNone;
  if (custom) {
    if (OnCustomTabValueChange) OnCustomTabValueChange(this, AID, AText, AInt, AFloat);
  } else if (OnStandardTabValueChange) {
    OnStandardTabValueChange(this, tab, Tabs[tab].StandardTabType);
  }
}

// Follows a rearranged list box. Its value is an order, kept in IntValues, so the hook gets an
// empty text and 0 and the receiver reads the record. The hook is called directly and not through
// Report.
void TSettingsContainer::ListBoxChange(int32_t AID) {
  if (!ValidControl(AID) || Loading) return;
  if (auto* lb = dynamic_cast<TVirtualListBox*>(GetControl(AID))) lb->GetIntIdArray(Controls[AID].IntValues);
  Controls[AID].Changed = true;
  if (OnCustomTabValueChange) OnCustomTabValueChange(this, AID, std::string(), 0, 0);
}

// Hands a memo to the host for editing in a larger place. Without the hook the plus button has no
// effect.
void TSettingsContainer::MemoPanelExpand(int32_t AID) {
  if (!OnEditMemo || !ValidControl(AID)) return;
  const TSettingsContainerControl& c = Controls[AID];
  std::string caption;
  if (OnGetTextByIndex) {
    // The memo's own caption is preferred. A memo without one that stands directly after a check
    // panel, and inside it, takes the caption of that panel.
    if (c.CaptionTextIndex >= 0)
      caption = OnGetTextByIndex(c.CaptionTextIndex);
    else if (c.ParentMode == 1 && AID > 0 && Controls[AID - 1].Kind == sckCheckPanel &&
             Controls[AID - 1].CaptionTextIndex >= 0)
      caption = OnGetTextByIndex(Controls[AID - 1].CaptionTextIndex);
    if (ValidTab(c.TabIndex) && Tabs[c.TabIndex].CaptionTextIndex >= 0) {
      const std::string tabText = OnGetTextByIndex(Tabs[c.TabIndex].CaptionTextIndex);
      // The tab's text goes in front: "Header" and "Text" become "Header - Text". If the memo has
      // no caption of its own, the tab's text stands alone.
      caption = caption.empty() ? tabText : tabText + " - " + caption;
    }
  } else {
    caption = c.Caption;
  }
  // The font goes along so that the host can show the text in the same way; without a memo window
  // it stays empty with size 0.
  std::string font;
  int32_t size = 0;
  if (auto* m = dynamic_cast<TAdvancedMemo*>(GetControl(AID))) {
    font = WxToStr(m->GetFont().GetFaceName());
    size = m->GetFont().GetPointSize();
  }
  // The text comes from the record, which ControlChange keeps in step with what is typed.
  OnEditMemo(AID, caption, c.ValueStr, font, size);
}

// Puts a text into the record and, if the memo exists already, into its window. Before Arrange
// only the record changes and UpdateControls shows the text later.
void TSettingsContainer::SetMemoText(int32_t AControlID, const std::string& AText) {
  if (!ValidControl(AControlID)) return;
  Controls[AControlID].ValueStr = AText;
  // Loading is not set here, so a change signalled by the memo goes through ControlChange like one
  // typed by the user.
  if (auto* m = dynamic_cast<TAdvancedMemo*>(GetControl(AControlID))) m->SetText(AText);
}

// ---------------------------------------------------------------------------
// Tabs.

void TSettingsContainer::SyncTabWindows(int32_t ATabID) {
  // Before Arrange there are no tab windows and nothing to copy. The method only shows what Tabs
  // says and does no layout, so that loops over many tabs can finish with a single Relayout.
  if (ATabID < 0 || ATabID >= static_cast<int32_t>(FTabWindows.size())) return;
  const TSettingsContainerTabData& t = Tabs[ATabID];
  TSettingsContainerTabWindows& w = FTabWindows[ATabID];
  const bool wasLoading = Loading;
  // Keeps the handlers of the check box and the marker, which test this flag, from treating the
  // copied state as a click.
  Loading = true;
  if (w.HeaderCheckBox && w.HeaderCheckBox->Checked() != t.Active) w.HeaderCheckBox->SetChecked(t.Active);
  if (w.Marker && w.Marker->Checked() != t.Open) w.Marker->SetChecked(t.Open);
  w.Content->Show(t.Open);
  Loading = wasLoading;
  // The outside menu item that opens or closes all tabs shows whether any
  // tab is open.
  if (TMenuItem* item = MenuItem()) {
    bool anyOpen = false;
    for (const TSettingsContainerTabData& d : Tabs) anyOpen = anyOpen || d.Open;
    item->Checked = anyOpen;
  }
}

void TSettingsContainer::TabStateChangedByStorage(int32_t ATabID) { SyncTabWindows(ATabID); }

// The state is kept even when the tab has no windows yet; BuildTab shows the content according to
// it.
void TSettingsContainer::SetTabOpen(int32_t ATabID, bool AOpen) {
  if (!ValidTab(ATabID)) return;
  Tabs[ATabID].Open = AOpen;
  SyncTabWindows(ATabID);
  Relayout();
}

// Does not call OnTabActivationChange, so a host that sets the state itself gets no echo. Callers
// that act for the user, such as SetAllTabsActive, report on their own.
void TSettingsContainer::SetTabActive(int32_t ATabID, bool AActive) {
  if (!ValidTab(ATabID)) return;
  Tabs[ATabID].Active = AActive;
  SyncTabWindows(ATabID);
  RefreshTabCaptions();
}

void TSettingsContainer::SetTabCaption(int32_t ATabID, const std::string& ACaption) {
  if (!ValidTab(ATabID)) return;
  Tabs[ATabID].Caption = ACaption;
  // A tab has either a check box or a label as its header text, and before Arrange neither; then
  // the caption waits in Tabs.
  if (ATabID < static_cast<int32_t>(FTabWindows.size())) {
    if (FTabWindows[ATabID].HeaderCheckBox) FTabWindows[ATabID].HeaderCheckBox->SetCaption(ACaption);
    if (FTabWindows[ATabID].HeaderLabel) FTabWindows[ATabID].HeaderLabel->SetCaption(ACaption);
  }
}

// Opens group tabs (Level 1) only, and of these only the ones with at least one active check-box
// tab behind them. With groups 0 and 4, where only tab 2 of group 0 is active, tab 0 opens and tab
// 4 stays as it is.
void TSettingsContainer::OpenAllTabs() {
  for (int32_t g = 0; g < TabCount(); ++g) {
    if (Tabs[g].Level != 1) continue;
    for (int32_t i = 0; i < TabCount(); ++i)
      if (i != g && Tabs[i].GroupIndex == g && Tabs[i].Active && Tabs[i].TabType == scTabTypeCheckBox) {
        Tabs[g].Open = true;
        SyncTabWindows(g);
        // One active tab is enough to open the group, so the search ends here.
        break;
      }
  }
  Relayout();
}

// Unlike the opening, this takes in every tab, not just the groups.
void TSettingsContainer::CloseAllTabs() {
  for (int32_t t = 0; t < TabCount(); ++t) {
    Tabs[t].Open = false;
    SyncTabWindows(t);
  }
  Relayout();
}

void TSettingsContainer::RefreshTabCaptions() {
  // While values are being loaded, the counts would be redone at each step; UpdateControls calls
  // this again once it has put the flag back.
  if (!FArranged || Loading) return;
  for (int32_t t : UpdateTabCaptions(FShowNumberOfCheckedTabs)) SetTabCaption(t, Tabs[t].Caption);
}

// ---------------------------------------------------------------------------
// Layout: widths come from the alignment, heights are the sums of the
// children of every stacking panel, from the innermost outwards.

int TSettingsContainer::FitHeight(wxWindow* AWindow) {
  // Works from the inside out: the height of a panel is the sum of its stacked children, and
  // children that are stacks themselves are fitted first. Two controls of 20 and 30 with 3 above
  // and below each give 26 + 36 = 62.
  int h = 0;
  for (wxWindow* c : AWindow->GetChildren()) {
    // Hidden children take no room; this is how a closed tab shrinks to its header.
    if (!c->IsShown() || c->IsTopLevel()) continue;
    const TLayoutInfo* li = GetLayout(c);
    if (!li || li->Align == alLeft || li->Align == alRight || li->Align == alNone) {
      // Controls aligned left or right stand side by side, so only the highest counts: buttons of
      // 30 and 34 need 34. A child with alignment alNone adds nothing.
      if (!li || li->Align != alNone) h = std::max(h, c->GetSize().y + (li ? li->BorderSpacing.Top + li->BorderSpacing.Bottom : 0));
      continue;
    }
    // A child that fills the rest has a size that came from this panel. Its best size is taken
    // instead, as the panel could otherwise not become lower again.
    int ch = li->Align == alClient ? c->GetBestSize().y : c->GetSize().y;
    // For a panel in FStacks the present height is of no use; it is computed anew from its own
    // children.
    if (std::find(FStacks.begin(), FStacks.end(), c) != FStacks.end()) ch = FitHeight(c);
    h += ch + li->BorderSpacing.Top + li->BorderSpacing.Bottom + 2 * li->BorderSpacing.Around;
  }
  // A row of aligned-left controls is as high as its highest control.
  AWindow->SetSize(-1, -1, AWindow->GetSize().x, h, wxSIZE_USE_EXISTING);
  // The children are aligned again, since the panel has just received its new height.
  Realign(AWindow);
  return h;
}

// Lays out everything after a change of width, content or visibility. Widths have to be settled
// before heights, because the height of a control can depend on the width it is given.
void TSettingsContainer::Relayout() {
  if (!FInner || !FArranged) return;
  const int w = FScrollBox->GetClientSize().x;
  // The inner panel takes the visible width first and keeps its old height until the new one has
  // been added up.
  FInner->SetSize(0, 0, w, FInner->GetSize().y);
  Realign(FInner);
  // Every panel was added to FStacks before the panels inside it, so going through the list in
  // order passes the new width from the outside inwards.
  for (wxWindow* s : FStacks) Realign(s);
  const int h = FitHeight(FInner);
  FInner->SetSize(w, h);
  Realign(FInner);
  // The fitted height becomes the scroll range; with one pixel per unit no conversion is needed.
  FScrollBox->SetVirtualSize(w, h);
  Refresh();
}
