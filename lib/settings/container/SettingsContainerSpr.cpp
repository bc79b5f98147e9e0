/*
 * Gives the settings container its translated words, its dialogs and its action-list windows. The
 * constructor points hooks of the base class at methods here, and Arrange adds caption functions
 * and the folder button once the base has arranged the controls. SetLanguage then walks tabs,
 * control records, open windows and menus, putting new words in place while keeping choices and
 * edited values. Action-list buttons and the menu open editors and dialogs through hooks that
 * return a window. Each such window holds a numbered slot in one of two lists, and its close
 * report empties that slot, so slot numbers must stay stable while a window is open.
 */
#include "SettingsContainerSpr.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include <wx/combobox.h>

#include "AdvancedLineBreakComboBox.h"
#include "AdvancedMemo.h"
#include "AlignmentComboBox.h"
#include "CSVParamComboBox.h"
#include "CheckBoxML.h"
#include "CheckPanel.h"
#include "CodePageComboBox.h"
#include "CollapsiblePanel.h"
#include "ColumnLabel.h"
#include "EditWithButton.h"
#include "ExpandablePanel.h"
#include "FileFormatComboBox.h"
#include "HTMLPanel.h"
#include "IDComboBox.h"
#include "LineBreakComboBox.h"
#include "MultiLabel.h"
#include "PaddingButton.h"
#include "QNKActionLists.h"
#include "QNKDirSelectDialogSpr.h"
#include "QNKTextFiles.h"
#include "RawPanel.h"
#include "SettingsContainerDialogs.h"
#include "SizeTypeComboBox.h"
#include "SprConsts.h"
#include "TimeShiftEdit.h"
#include "VirtualListBox.h"
#include "VirtualListView.h"
#include "VxApplication.h"
#include "VxMenus.h"
#include "QNKBasic.h"

namespace {

// AEnglish is what appears while the table lacks the entry, so each call keeps number and English
// wording side by side.
std::string T(int32_t AIndex, const char* AEnglish) { return SettingsContainerText(AIndex, AEnglish); }

// "&" doubled, so that a caption shows it instead of taking it as an
// accelerator.
std::string DoubleAmpersands(const std::string& AText) {
  // Most captions hold no ampersand and are returned as they are.
  if (AText.find('&') == std::string::npos) return AText;
  std::string r;
  // "Copy & Paste" becomes "Copy && Paste", which the toolkit draws with a single "&". The result
  // is for display: doubling it a second time would show two.
  for (char ch : AText) {
    r += ch;
    if (ch == '&') r += '&';
  }
  return r;
}

// Fills the first "<X>" of a text and leaves later ones alone; a text without the marker comes
// back unchanged. "Add Option <X>" with "-c (case)" gives "Add Option -c (case)". The inserted
// value is not searched again, so a name that itself contains "<X>" is harmless.
std::string ReplaceX(const std::string& AText, const std::string& AValue) {
  std::string r = AText;
  const size_t p = r.find("<X>");
  if (p != std::string::npos) r.replace(p, 3, AValue);
  return r;
}

// The "<X>" words of options 0 to 5 in the current language.
std::string OptionWord(int32_t AOption) {
  // Option 3 is the one that takes its word from the table, with "-w (repeat)" as the English
  // form. A number outside 0 to 4 ends in the last word, so a new option needs its own case here
  // as well as a longer loop in ApplyMenuTexts.
  switch (AOption) {
    case 0: return "-c (case)";
    case 1: return "-r (regex)";
    case 2: return "-a (match all)";
    case 3: return "-w (" + AsciiLowerCase(T(34, "Repeat")) + ")";
    case 4: return "-i (include)";
    default: return "-x (exclude)";
  }
}

// A combo whose rows were re-captioned shows the new caption of its chosen
// row (the toolkit keeps the old text in the box otherwise).
void ShowChosenCaption(wxComboBox* ACombo) {
  // Null is accepted, so a caller can pass the inner box of another control without a test of its
  // own.
  if (!ACombo) return;
  const int sel = ACombo->GetSelection();
  // Without a chosen row (the toolkit reports -1) the text in the box is left alone, and nothing
  // is touched when box and row already agree.
  if (sel < 0 || sel >= static_cast<int>(ACombo->GetCount()) || ACombo->GetValue() == ACombo->GetString(sel)) return;
  // A new text in the box drops the choice of the row: it is chosen again.
  ACombo->ChangeValue(ACombo->GetString(sel));
  // Neither ChangeValue nor SetSelection sends a change event, so new words in the box do not look
  // like a choice made by the user.
  if (ACombo->GetSelection() != sel) ACombo->SetSelection(sel);
}

}  // namespace

// The hooks hold a plain pointer to this object, so they must not be called once it is gone. A
// user of the class may put another function in their place; SetLanguage therefore goes through
// OnListItemsChanged instead of calling the method directly.
TSettingsContainerSpr::TSettingsContainerSpr(TComponent* AOwner, wxWindow* AParent)
    : TSettingsContainer(AOwner, AParent) {
  OnGetTextByIndex = [this](int32_t AIndex) { return SprTextByIndex(AIndex); };
  OnListItemsChanged = [this](int32_t AID) { SprListItemsChanged(AID); };
  OnEditMemo = [this](int32_t AID, const std::string& ACaption, const std::string& AText,
                      const std::string& AFontName, int32_t AFontSize) {
    SprEditMemo(AID, ACaption, AText, AFontName, AFontSize);
  };
  OnLoadActionList = [this](int32_t AID, int32_t AType, const std::string& AName) {
    return LoadActionList(AID, AType, AName);
  };
}

// Order matters here: the hooks go first, then both lists are emptied, and the windows are deleted
// last.
TSettingsContainerSpr::~TSettingsContainerSpr() {
  // The open editors and dialogs are registered with the container, which
  // closes them first thing; the lists only held weak references.
  OnOpenActionListEditor = nullptr;
  OnOpenNewActionDialog = nullptr;
  OnEditorLanguage = nullptr;
  // A window's close report clears its slot: the lists are emptied first.
  std::vector<TOpenEditor> editors = std::move(OpenEditors), dialogs = std::move(OpenNewActionDialogs);
  // With the members empty, a close report sent during the deletes below finds its slot out of
  // range in ClearSlot and does nothing. The loops run over the local copies, which no report can
  // change.
  OpenEditors.clear();
  OpenNewActionDialogs.clear();
  // A window that has already gone reads as null through its weak reference and is skipped, so
  // nothing is deleted twice.
  for (TOpenEditor& e : editors)
    if (e.Window) delete e.Window.get();
  for (TOpenEditor& e : dialogs)
    if (e.Window) delete e.Window.get();
}

// An index that comes from the base class has no English wording at hand here, so a missing entry
// gives an empty text.
std::string TSettingsContainerSpr::SprTextByIndex(int32_t AIndex) const { return T(AIndex, ""); }

bool TSettingsContainerSpr::LoadActionList(int32_t AControlID, int32_t AListType, const std::string& AListName) {
  return LoadActionListBuiltIn(AControlID, AListType, AListName);
}

// ---------------------------------------------------------------------------
// Building and resetting.

void TSettingsContainerSpr::Arrange() {
  // A repeated call ends here, so the caption functions and button handlers are installed once.
  if (Arranged()) return;
  TSettingsContainer::Arrange();
  for (int32_t i = 0; i < static_cast<int32_t>(Controls.size()); ++i) {
    wxWindow* w = GetControl(i);
    // GetControl may give null for a record, and records not in use need no handlers.
    if (!w || !Controls[i].Used) continue;
    switch (Controls[i].Kind) {
      case sckCodePageCombo:
        if (auto* cb = dynamic_cast<TCodePageComboBox*>(w)) {
          // The name is looked up each time the combo asks for it, not stored. After a language
          // switch SetLanguage therefore needs no new function, just another UpdateItems.
          cb->CaptionFunction = [](int32_t ACodePage, bool ALong) {
            return CodePageDisplayNameLocalized(ACodePage, ALong);
          };
          // Has to follow the assignment above: the rows filled in here take their captions from
          // that function.
          cb->UpdateItems();
        }
        break;
      case sckLineBreakCombo:
        if (auto* cb = dynamic_cast<TLineBreakComboBox*>(w)) {
          cb->CaptionFunction = [](int32_t AType, bool ALong) { return LineBreakTypeDisplayNameLocalized(AType, ALong); };
          cb->UpdateItems();
        }
        break;
      case sckAdvancedLineBreakCombo:
        if (auto* cb = dynamic_cast<TAdvancedLineBreakComboBox*>(w)) {
          cb->CaptionFunction = [](int AType, bool ALong) { return LineBreakTypeDisplayNameLocalized(AType, ALong); };
          cb->UpdateItems();
        }
        break;
      case sckCSVParamCombo:
        if (auto* cb = dynamic_cast<TCSVParamComboBox*>(w)) {
          cb->CaptionFunction = [](int AType) { return CSVParamTypeDisplayNameLocalized(AType, true); };
          cb->UpdateItems();
        }
        break;
      // The handler keeps the record's number, not a reference into Controls, and ChooseFolder
      // checks that number again when the button is clicked.
      case sckFolderEdit:
        if (auto* e = dynamic_cast<TEditWithButton*>(w)) e->OnButtonClick = [this, i](TComponent*) { ChooseFolder(i); };
        break;
      default:
        break;
    }
  }
}

void TSettingsContainerSpr::ResetToDefaults() {
  // Defaults that follow the language are fetched anew before the base copies them into the
  // values. Without this step a reset after a language switch could bring back the words of the
  // earlier language. The present default serves as the fallback.
  for (TSettingsContainerControl& c : Controls)
    if (c.DefaultTextIndex != -1) c.DefaultStr = T(c.DefaultTextIndex, c.DefaultStr.c_str());
  TSettingsContainer::ResetToDefaults();
}

// ---------------------------------------------------------------------------
// Hooks.

void TSettingsContainerSpr::SprListItemsChanged(int32_t AControlID) {
  if (!ValidControl(AControlID)) return;
  const TSettingsContainerControl& c = Controls[AControlID];
  // The hook is called with the number of a control of whatever kind; only the two id-combo kinds
  // have rows to caption here.
  if (c.Kind != sckIDCombo && c.Kind != sckIDComboLabel) return;
  auto* cb = dynamic_cast<TIDComboBox*>(GetControl(AControlID));
  // The record must point at an existing item list, since the literal captions below are read from
  // it.
  if (!cb || c.ListDataIndex < 0 || c.ListDataIndex >= static_cast<int32_t>(ListInitializationData.size())) return;
  const auto& items = ListInitializationData[c.ListDataIndex];
  for (int i = 0; i < cb->Count(); ++i) {
    // A row with a text index takes its caption from the table and keeps the present one if the
    // entry is missing. A negative index marks a literal caption.
    const int32_t ti = cb->GetItemTextIndex(i);
    if (ti >= 0) {
      cb->SetItemCaption(i, T(ti, cb->GetItemCaption(i).c_str()));
      continue;
    }
    // A literal caption: the item list's own.
    for (const auto& it : items)
      if (it.StrId == cb->GetItemStrId(i) && it.IntId == cb->GetItemIntId(i)) cb->SetItemCaption(i, it.Caption);
  }
  // Comes after the captions, so that the order is that of the new words. An even Parameter sorts:
  // 0 and 2 do, 1 and 3 keep the given order.
  cb->SetSorted(c.Parameter % 2 == 0);
  ShowChosenCaption(cb->Box());
}

void TSettingsContainerSpr::SprEditMemo(int32_t AControlID, const std::string& ACaption, const std::string& AText,
                                        const std::string& AFontName, int32_t AFontSize) {
  // The dialog is not waited for: this method returns while it is open. The text travels back
  // through the callback, together with the record number the dialog was opened with, so edits
  // reach the right memo even after the user has moved on.
  TSettingsContainerMemoDialogSpr* d =
      ShowMemoDialog(AControlID, ACaption, AText, AFontName, AFontSize,
                     [this](TComponent*, int32_t AIndex, const std::string& AText2) { SetMemoText(AIndex, AText2); });
  // Registration lets the container close the dialog before it goes away itself; the callback
  // above uses this object and must not outlive it.
  RegisterDialog(d);
}

void TSettingsContainerSpr::ChooseFolder(int32_t AControlID) {
  if (!ValidControl(AControlID)) return;
  auto* e = dynamic_cast<TEditWithButton*>(GetControl(AControlID));
  if (!e) return;
  TDirSelectDialogSpr dlg(false);
  dlg.SetLanguage();
  dlg.BiDiMode = RightToLeft() ? bdRightToLeft : bdLeftToRight;
  // The dialog starts in the folder the record holds now.
  dlg.SetInitialDir(Controls[AControlID].ValueStr);
  // Cancelling leaves both the record and the edit as they were.
  if (!dlg.Execute()) return;
  // The record is set before the edit, so whatever handles the edit's change report already finds
  // the new folder in it.
  Controls[AControlID].ValueStr = dlg.SelectedDir;
  e->SetValue(dlg.SelectedDir);  // reports the change
}

// ---------------------------------------------------------------------------
// The language.

void TSettingsContainerSpr::RecaptionListBox(int32_t AControlID) {
  auto* lb = dynamic_cast<TVirtualListBox*>(GetControl(AControlID));
  if (!lb) return;
  // The box keeps no caption setter: its items are put back in their
  // current order with the captions of the new language.
  TIntArray order;
  // The ids of the rows are control numbers, so this one array keeps both the order the user sees
  // and the way back to each child's record.
  lb->GetIntIdArray(order);
  lb->BeginUpdate();
  lb->Clear();
  for (int32_t child : order) {
    // An id that no longer names a control loses its row in the rebuild.
    if (!ValidControl(child)) continue;
    const TSettingsContainerControl& cc = Controls[child];
    // The table's word is used when the child has a text index, with the child's own caption as
    // the fallback; otherwise that caption is used directly.
    const std::string caption = cc.CaptionTextIndex >= 0 ? T(cc.CaptionTextIndex, cc.Caption.c_str()) : cc.Caption;
    lb->AddItem(caption, child, std::string(), true, cc.CaptionTextIndex);
  }
  lb->EndUpdate();
  lb->Refresh();
}

void TSettingsContainerSpr::ApplyActionListTexts(int32_t AControlID) {
  const int32_t wi = ActionListOfControl(AControlID);
  const TSettingsContainerActionListWrapper* w = GetActionListWrapper(wi);
  // A control that is not an action list has no wrapper, and there is nothing to caption. The
  // parts of a wrapper are tested one by one below because each may be null.
  if (!w) return;
  if (w->ButtonAddAction) w->ButtonAddAction->SetCaption(T(745, "New Action") + "...");
  if (w->ButtonNewList) w->ButtonNewList->SetCaption(T(731, "New Action List") + "...");
  if (w->ButtonEditList) w->ButtonEditList->SetCaption(T(31, "Edit") + "...");
  if (w->ButtonDeleteList) w->ButtonDeleteList->SetCaption(T(47, "Delete"));
  // The new captions can differ in width, so the row is laid out again after the last of them is
  // set.
  if (w->ButtonRow) Realign(w->ButtonRow);
  if (w->ComboBox) {
    // The default row is found by its id, not its position, and is skipped when the chooser has
    // none.
    const int i = w->ComboBox->IndexOfStrId("default");
    if (i >= 0) w->ComboBox->SetItemCaption(i, "Default List");
  }
  if (w->ListView) {
    std::string scope;
    // Three languages have a fixed word for this column and the others use the table. The two
    // escaped bytes are the UTF-8 form of "Á"; the escape ends there because "m" is not a
    // hexadecimal digit.
    switch (Language) {
      case 1: scope = "Bereich"; break;
      case 4: scope = "\xC3\x81mbito"; break;
      case 6: scope = "Domaine"; break;
      default: scope = T(751, "Scope"); break;
    }
    const std::string captions[5] = {T(726, "Action"), scope, T(747, "Parameter") + " 1", T(747, "Parameter") + " 2",
                                     T(27, "Options")};
    for (int32_t k = 0; k < 5; ++k) w->ListView->SetColumnCaption(vlvColCustomStr, k, captions[k]);
    // The scope cells name the scope in words of the language: the rows are
    // read again from their own text.
    if (ActionLists[wi].ViewMode == 0 && ActionTypes) {
      TActionListRowTable rows;
      ActionListRowsFromView(wi, rows);
      std::string text;
      // Rows go out as text and come back as rows: the text names the actions independently of the
      // view, and reading it fills the scope cells with the present words.
      ActionListRowsToText(text, rows, *ActionTypes, false);
      TActionListRowTable fresh;
      ActionListTextToRows(fresh, *ActionTypes, text, true);
      // The old and new rows are paired by position, which holds only while their numbers agree.
      // If the text gives back more or fewer rows, the view keeps the old ones, so no row is lost
      // for the sake of a translation.
      if (fresh.GetItemCount() == rows.GetItemCount()) {
        // The selection is carried over by hand, since the new rows were built from text.
        for (int32_t i = 0; i < rows.GetItemCount(); ++i) fresh.Items[i].Selected = rows.Items[i].Selected;
        ActionListRowsToView(wi, fresh);
      }
    }
    w->ListView->Refresh();
  }
}

void TSettingsContainerSpr::ApplyMenuTexts() {
  // A tag without a menu item is passed over, so the calls below need no tests.
  auto set = [this](int32_t ATag, const std::string& ACaption) {
    if (TMenuItem* item = ActionListMenuItem(ATag)) item->Caption = ACaption;
  };
  set(scalmAddAction, T(745, "New Action") + "...");
  set(scalmCopy, T(41, "Copy"));
  set(scalmPaste, T(42, "Paste"));
  set(scalmDeleteSelected, T(56, "Remove Selected"));
  set(scalmDeleteUnselected, T(59, "Remove not Selected"));
  set(scalmDeleteAll, T(54, "Remove all"));
  set(scalmDiscardChanges, T(72, "Discard Changes"));
  set(scalmSwapParameters, T(748, "Swap Parameters"));
  // The tags of the six options must be consecutive in both groups, in the order OptionWord uses.
  // For o = 5 the pair reads "Add Option -x (exclude)" and "Remove Option -x (exclude)".
  for (int32_t o = 0; o < 6; ++o) {
    set(scalmAddOption0 + o, ReplaceX(T(749, "Add Option <X>"), OptionWord(o)));
    set(scalmRemoveOption0 + o, ReplaceX(T(750, "Remove Option <X>"), OptionWord(o)));
  }
  set(scalmShowRows, ReplaceX(T(95, "Show as <X>"), T(271, "List")));
  set(scalmShowText, ReplaceX(T(95, "Show as <X>"), T(593, "Text")));
}

void TSettingsContainerSpr::SetLanguage(int32_t ALanguage) {
  // Stored before anything else, because ApplyActionListTexts picks the scope word by it. The
  // calls of T are not given the language: they read what the table holds at that moment, so the
  // table has to be switched before this method runs.
  Language = ALanguage;
  SetStrCaptionOptionButtons(T(27, "Options"));
  // Tabs with a literal caption have a negative index and keep it.
  for (int32_t t = 0; t < TabCount(); ++t)
    if (Tabs[t].CaptionTextIndex >= 0) SetTabCaption(t, T(Tabs[t].CaptionTextIndex, Tabs[t].Caption.c_str()));
  // The flag is remembered because a switch may happen while settings are being loaded; setting it
  // to false afterwards would end that state too early.
  const bool wasLoading = Loading;
  for (int32_t i = 0; i < static_cast<int32_t>(Controls.size()); ++i) {
    TSettingsContainerControl& c = Controls[i];
    wxWindow* w = GetControl(i);
    wxWindow* lab = GetLabelControl(i);
    const bool hasC = c.CaptionTextIndex >= 0;
    const std::string C = hasC ? T(c.CaptionTextIndex, c.Caption.c_str()) : std::string();
    // The upper bound relies on the order of the kinds in their enumeration: a kind placed after
    // sckFolderEdit never enters this step. A record enters with a caption text or a default text,
    // so either may be missing in the cases below.
    if ((c.CaptionTextIndex != -1 || c.DefaultTextIndex != -1) && c.Kind <= sckFolderEdit) {
      // Step A: captions, hints and language-dependent defaults.
      auto labelColon = [&]() {
        // Does nothing without a label or a caption text, which lets the cases call it untested.
        if (auto* l = dynamic_cast<TLabel*>(lab); l && hasC) l->SetCaption(C + ":");
      };
      switch (c.Kind) {
        case sckLabel: case sckLabel2:
          if (auto* l = dynamic_cast<TLabel*>(w); l && hasC) l->SetCaption(C);
          break;
        case sckColumnLabel:
          if (auto* l = dynamic_cast<TColumnLabel*>(w); l && hasC) l->SetCaption(C);
          break;
        case sckHTMLPanel:
          if (auto* h = dynamic_cast<THTMLPanel*>(w)) {
            // The appendices are handed over before the HTML, and also when the record has no
            // caption text of its own.
            h->URLAppendix = URLAppendix;
            h->URLAppendixForURLPart = URLAppendixForURLPart;
            if (hasC) h->SetHTML(C);
          }
          break;
        case sckCheckPanel:
          // Panels, check boxes and radio buttons get doubled ampersands, whereas the labels above
          // receive the plain text.
          if (auto* p = dynamic_cast<TCheckPanel*>(w); p && hasC) p->SetCaption(DoubleAmpersands(C));
          break;
        case sckCollapsiblePanel:
          if (auto* p = dynamic_cast<TCollapsiblePanel*>(w); p && hasC) p->SetCaption(DoubleAmpersands(C));
          break;
        case sckCheckBox:
          if (auto* b = dynamic_cast<TCheckBoxML*>(w); b && hasC) b->SetCaption(DoubleAmpersands(C));
          if (w && c.HintTextIndex >= 0) w->SetToolTip(StrToWx(T(c.HintTextIndex, "")));
          break;
        case sckRadioButton: case sckRadioGroupButton:
          if (auto* b = dynamic_cast<TRadioButtonML*>(w); b && hasC) b->SetCaption(DoubleAmpersands(C));
          break;
        case sckButton:
          if (auto* b = dynamic_cast<TPaddingButton*>(w); b && hasC) {
            // Parameter 1 marks a button whose caption ends in dots: "Edit" is then shown as
            // "Edit...".
            b->SetCaption(C + (c.Parameter == 1 ? "..." : ""));
            if (b->GetParent()) Realign(b->GetParent());
          }
          // As for the edits and memos (kinds 6 to 12): the hint, and the
          // value text of a default that follows the language.
          if (w && c.HintTextIndex >= 0) w->SetToolTip(StrToWx(T(c.HintTextIndex, "")));
          // A value the user has changed stays as it is. An untouched one is still the default and
          // moves to the new language together with it.
          if (c.DefaultTextIndex >= 0 && !c.Changed) {
            c.DefaultStr = c.ValueStr = T(c.DefaultTextIndex, c.DefaultStr.c_str());
            // The number is derived again from the new text, so that text and number of the record
            // stay in step.
            c.ValueInt = EditValueInt(c.ValueStr, c.DefaultInt);
          }
          break;
        case sckEdit: case sckEditLabel: case sckEditRightLabel: case sckEditMultiLabel:
        case sckMemo: case sckMemoLabel: {
          if (c.Kind == sckEditLabel || c.Kind == sckMemoLabel) labelColon();
          if (c.Kind == sckEditRightLabel)
            if (auto* l = dynamic_cast<TLabel*>(lab); l && hasC) l->SetCaption(C);
          if (c.Kind == sckEditMultiLabel)
            if (auto* ml = dynamic_cast<TMultiLabel*>(lab)) {
              // The first two IntValues are text indexes for the two sides of the label, and a
              // missing one counts as -1, which leaves its side alone. With IntValues {31} the
              // left side reads "Edit:" and the right side is not touched.
              const int32_t left = c.IntValues.size() > 0 ? c.IntValues[0] : -1;
              const int32_t right = c.IntValues.size() > 1 ? c.IntValues[1] : -1;
              if (left >= 0) ml->SetCaptionLeft(T(left, "") + ":");
              ml->SetCaptionCenter(std::string());
              if (right >= 0) ml->SetCaptionRight(T(right, ""));
            }
          if (c.Kind == sckMemoLabel && w)
            if (auto* p = dynamic_cast<TExpandablePanel*>(w->GetParent())) p->HintButtonPlus = T(105, "Enlarge Input Field");
          if (w && c.HintTextIndex >= 0) w->SetToolTip(StrToWx(T(c.HintTextIndex, "")));
          if (c.DefaultTextIndex >= 0 && !c.Changed) {
            c.DefaultStr = c.ValueStr = T(c.DefaultTextIndex, c.DefaultStr.c_str());
            c.ValueInt = EditValueInt(c.ValueStr, c.DefaultInt);
            // Marks the text set below as coming from the program, not from typing. The earlier
            // state is put back right after, whatever it was.
            Loading = true;
            if (auto* e = dynamic_cast<TEdit*>(w)) e->SetText(c.ValueStr);
            if (auto* m = dynamic_cast<TAdvancedMemo*>(w)) m->SetText(c.ValueStr);
            Loading = wasLoading;
          }
          break;
        }
        // These kinds share the label with its colon; the tests below then pick the one kind whose
        // rows carry words of their own.
        case sckRadioGroup: case sckIDComboLabel: case sckTextCombo: case sckNumberComboLabel:
        case sckFileFormatComboLabel: case sckSizeTypeCombo: case sckCodePageCombo: case sckLineBreakCombo:
        case sckAdvancedLineBreakCombo: case sckCSVParamCombo: case sckDateTimeEditLabel: case sckFolderEdit:
        case sckAlignmentCombo:
          labelColon();
          if (c.Kind == sckFileFormatComboLabel)
            if (auto* cb = dynamic_cast<TFileFormatComboBox*>(w)) cb->SetLanguage(ALanguage);
          if (c.Kind == sckAlignmentCombo)
            if (auto* cb = dynamic_cast<TAlignmentComboBox*>(w)) {
              cb->SetItemCaptions(T(642, "Left"), T(643, "Right"), T(651, "Center"));
              // The new row captions alone do not alter the text in the box, so the chosen one is
              // shown again.
              ShowChosenCaption(cb);
            }
          if (c.Kind == sckSizeTypeCombo)
            if (auto* cb = dynamic_cast<TSizeTypeComboBox*>(w)) {
              cb->SetStrBestUnit(T(388, "Best Unit"));
              ShowChosenCaption(cb);
            }
          // UpdateItems asks the caption function set in Arrange, which now answers in the new
          // language.
          if (c.Kind == sckCodePageCombo)
            if (auto* cb = dynamic_cast<TCodePageComboBox*>(w)) cb->UpdateItems();
          if (c.Kind == sckLineBreakCombo)
            if (auto* cb = dynamic_cast<TLineBreakComboBox*>(w)) cb->UpdateItems();
          if (c.Kind == sckAdvancedLineBreakCombo)
            if (auto* cb = dynamic_cast<TAdvancedLineBreakComboBox*>(w)) cb->UpdateItems();
          if (c.Kind == sckCSVParamCombo)
            if (auto* cb = dynamic_cast<TCSVParamComboBox*>(w)) cb->UpdateItems();
          break;
        case sckTimeShiftEditLabel:
          // The label of a time-shift edit is captioned too: otherwise it
          // kept the words of the language it was first shown in after every
          // switch.
          labelColon();
          break;
        default:
          break;
      }
    }
    // A labelled time-shift edit passes through here as well as through step A: the label there,
    // the units here.
    if (c.Kind == sckTimeShiftEdit || c.Kind == sckTimeShiftEditLabel) {
      // The unit words follow the language whether or not the record has a
      // caption of its own: a time-shift edit with a caption otherwise kept
      // the unit words of the language it was first shown in.
      if (auto* e = dynamic_cast<TTimeShiftEdit*>(w))
        e->SetUnitCaptions(T(496, "Second"), T(497, "Seconds"), T(498, "Minute"), T(499, "Minutes"), T(500, "Hour"),
                           T(501, "Hours"), T(502, "Day"), T(503, "Days"), T(504, "Week"), T(505, "Weeks"),
                           T(506, "Month"), T(507, "Months"), T(508, "Year"), T(509, "Years"));
    } else if (c.CaptionTextIndex == -1 && c.DefaultTextIndex == -1) {
      // Step B: controls whose words come from the table themselves.
      switch (c.Kind) {
        case sckListView:
          if (auto* lv = dynamic_cast<TVirtualListView*>(w)) {
            int32_t k = 0;
            for (int32_t child : c.Children) {
              if (!ValidControl(child)) continue;
              // A column without a text index keeps its caption but still counts. With three valid
              // children of which the second has none, the third is column 2; an invalid child
              // takes up no number.
              if (Controls[child].CaptionTextIndex >= 0)
                lv->SetColumnCaption(vlvColCustomStr, k, T(Controls[child].CaptionTextIndex, "Col"));
              ++k;
            }
          }
          break;
        case sckListViewButtons:
          if (w) {
            // The order matches the button tags 1 to 4, so tag 2 takes captions[1], "Edit...".
            const std::string captions[4] = {T(546, "Add") + "...", T(31, "Edit") + "...", T(56, "Remove Selected"),
                                             T(54, "Remove all")};
            for (wxWindow* child : w->GetChildren())
              if (auto* b = dynamic_cast<TPaddingButton*>(child); b && b->Tag() >= 1 && b->Tag() <= 4)
                b->SetCaption(captions[b->Tag() - 1]);
            Realign(w);
          }
          break;
        case sckListBox: case sckListBox2:
          RecaptionListBox(i);
          break;
        case sckActionList:
          ApplyActionListTexts(i);
          break;
        default:
          break;
      }
    }
    // Step C: the items of id combos.
    if ((c.Kind == sckIDCombo || c.Kind == sckIDComboLabel) && w) {
      // The update brackets hold the redrawing until the rows have been captioned and sorted.
      if (auto* cb = dynamic_cast<TIDComboBox*>(w)) {
        cb->BeginUpdate();
        if (OnListItemsChanged) OnListItemsChanged(i);
        cb->EndUpdate();
      }
    }
  }
  Loading = wasLoading;
  RefreshTabCaptions();
  // Open editors and dialogs follow.
  if (OnEditorLanguage) {
    // The hook must not close the window it is given: the close report reaches ClearSlot, which
    // can empty this list while the loop is still walking it.
    for (TOpenEditor& e : OpenEditors)
      if (e.Window) OnEditorLanguage(e.Window.get(), ALanguage);
    for (TOpenEditor& e : OpenNewActionDialogs)
      if (e.Window) OnEditorLanguage(e.Window.get(), ALanguage);
  }
  ApplyMenuTexts();
  // The tab menu's entries are found by position, so the first two must stay "Activate all" and
  // "Deactivate all".
  if (TMenuItem* m = TabsMenu()) {
    if (m->Count() > 0) m->Items(0)->Caption = T(52, "Activate all");
    if (m->Count() > 1) m->Items(1)->Caption = T(53, "Deactivate all");
  }
  // Direction and layout come last, when the captions that decide the widths are in place.
  SetRightToLeft(SprLanguageIsRightToLeft(ALanguage));
  Relayout();
}

// ---------------------------------------------------------------------------
// Action lists: buttons and editors.

void TSettingsContainerSpr::ActionListButtonClick(TComponent* Sender) {
  // The button's tag says what to do and the tag of the row it sits in says for which control, so
  // one handler serves the buttons of each action list.
  auto* b = dynamic_cast<TPaddingButton*>(Sender);
  if (!b || !b->GetParent()) return;
  TComponent* row = ComponentOf(b->GetParent());
  if (!row) return;
  ActionListButton(static_cast<int32_t>(row->Tag()), static_cast<int32_t>(b->Tag()));
}

void TSettingsContainerSpr::ActionListMenuAddAction(TComponent* /*Sender*/) {
  // The menu has no row to ask, so it uses the control the menu was opened for. The rest matches
  // button 1 of the row.
  const int32_t id = ActionListMenuTarget();
  const int32_t wi = ActionListOfControl(id);
  if (wi < 0) return;
  OpenNewActionDialog(id, ActionTypes, ActionLists[wi].ListKind);
}

void TSettingsContainerSpr::ActionListButton(int32_t AControlID, int32_t ATag) {
  const int32_t wi = ActionListOfControl(AControlID);
  if (wi < 0) return;
  TSettingsContainerActionListState& al = ActionLists[wi];
  const int32_t t = al.ListType;
  // Type and name are copied, because reloading the list or removing its chooser row below can
  // change the state that al refers to.
  const std::string n = al.ListName;
  // The editor opens on the list's file: a pending edit is written first.
  // One that cannot be written keeps the editor shut and is named with its
  // reason, as choosing another list does: the editor opened on the file
  // without the edit, the failure unsaid, and a save there reloaded the
  // list over the edit, which was lost.
  if (ATag == 3 && al.Modified && !SaveActionList(wi)) {
    MessageDlg(T(8, "Error"), UnwrittenActionListText(wi), mtError, mbOK);
    return;
  }
  switch (ATag) {
    case 1:
      OpenNewActionDialog(AControlID, ActionTypes, al.ListKind);
      break;
    case 2:
      // A new list is opened without a source, in the folder and with the extension of the present
      // list.
      OpenActionListEditor(AControlID, ActionTypes, ActionListFolder(wi), al.Extension, kActionListTypeNew,
                           std::string(), al.ListKind, EditorSetting);
      break;
    case 3:
      // The default list has no file: the editor gets its text as the source, whereas a file list
      // is handed over by its ListFile.
      OpenActionListEditor(AControlID, ActionTypes, ActionListFolder(wi), al.Extension, t,
                           t == kActionListTypeDefault ? al.DefaultText : al.ListFile, al.ListKind, EditorSetting);
      break;
    case 4: {
      const std::string question = T(743, "Do you really want to delete the Action List \"<X>\"?");
      if (t == kActionListTypeDefault) {
        // Cancel is the preselected button, and an answer other than Yes leaves the list
        // untouched.
        if (MessageDlg(T(2, "Confirmation"), ReplaceX(question, "Default"), mtConfirmation, mbYes | mbCancel,
                       mbCancel) != mrYes)
          return;
        al.DefaultText.clear();
        // The view shows the emptied list: it kept showing the deleted rows,
        // and the next edit in it wrote them back as the default list.
        if (al.ListType == kActionListTypeDefault) LoadActionListBuiltIn(AControlID, kActionListTypeDefault, n);
        if (OnCustomTabValueChange) OnCustomTabValueChange(this, AControlID, std::string(), 0, 0);
        MessageDlg(T(1, "Information"), T(187, "Deleted successfully."), mtInformation, mbOK);
      } else if (t == kActionListTypeFile) {
        const std::string suffix = "." + al.Extension;
        std::string shown = n;
        // The question shows the name without its extension: with the extension "abc", "Sort.abc"
        // is asked about as "Sort". A name that consists of nothing but ".abc" is shown whole, as
        // nothing would be left of it.
        if (shown.size() > suffix.size() && shown.compare(shown.size() - suffix.size(), suffix.size(), suffix) == 0)
          shown.resize(shown.size() - suffix.size());
        if (MessageDlg(T(2, "Confirmation"), ReplaceX(question, shown), mtConfirmation, mbYes | mbCancel, mbCancel) !=
            mrYes)
          return;
        // Only a file of the list folder is ever deleted.
        const std::string path = ActionListPath(wi, n);
        const TSettingsContainerActionListWrapper* w = GetActionListWrapper(wi);
        struct stat st {};
        // An empty path is never passed on; it counts as a missing file, like one that stat cannot
        // find.
        const bool exists = !path.empty() && ::stat(path.c_str(), &st) == 0;
        // When the file cannot be removed, the method leaves before the chooser row and the
        // pending edit are touched, so the list stays usable.
        if (exists && ::unlink(path.c_str()) != 0) {
          MessageDlg(T(8, "Error"),
                     T(180, "This file could not be deleted:") + "\n\n" + path + "\n\n" +
                         T(182, "Possibly, the file is blocked by another application."),
                     mtError, mbOK);
          return;
        }
        // Reached for a deleted file and for one that was already missing: in both cases the
        // chooser must stop offering it. Only the message at the end differs.
        if (w && w->ComboBox) w->ComboBox->DeleteItemById(n, kActionListTypeFile);
        // A pending edit of the deleted list is dropped: saving it with the
        // settings wrote the deleted file anew.
        al.Modified = false;
        al.EditedText.clear();
        if (exists)
          MessageDlg(T(1, "Information"), T(187, "Deleted successfully."), mtInformation, mbOK);
        else
          MessageDlg(T(8, "Error"),
                     T(180, "This file could not be deleted:") + "\n\n" + (path.empty() ? n : path) + "\n\n" +
                         T(165, "The File was not found. "),
                     mtError, mbOK);
      }
      break;
    }
    default:
      break;
  }
}

void TSettingsContainerSpr::ClearSlot(std::vector<TOpenEditor>& AList, int32_t ASlot) {
  // A report can arrive after the list was emptied, as in the destructor, and is then ignored.
  if (ASlot < 0 || ASlot >= static_cast<int32_t>(AList.size())) return;
  // The entry is blanked, not erased, since erasing would shift the slot numbers that other
  // windows hold. With slots 0 and 1 open, closing 0 leaves two entries and the next window gets
  // slot 2; once no window is left, the list is cleared and numbering starts at 0 again.
  AList[ASlot].Window = nullptr;
  if (std::none_of(AList.begin(), AList.end(), [](const TOpenEditor& e) { return e.Window.get() != nullptr; }))
    AList.clear();
}

int32_t TSettingsContainerSpr::FindOpenEditor(int32_t AListType, const std::string& ASource) const {
  for (int32_t i = 0; i < static_cast<int32_t>(OpenEditors.size()); ++i) {
    const TOpenEditor& e = OpenEditors[i];
    // The source counts only for file lists. A default list is matched by type alone, because its
    // source is its text, which may have changed since the editor was opened.
    if (e.Window && e.ListType == AListType && (AListType != kActionListTypeFile || e.Source == ASource)) return i;
  }
  return -1;
}

void TSettingsContainerSpr::OpenActionListEditor(int32_t AControlID, TActionListObj* AActionTypes,
                                                 const std::string& AFolder, const std::string& AExtension,
                                                 int32_t AListType, const std::string& ASource, int32_t AListKind,
                                                 int32_t AEditorSetting) {
  // One editor per list: a second request brings the open window to the front and drops the new
  // arguments. This also holds for new lists, so a second one cannot be started while the first is
  // open.
  const int32_t open = FindOpenEditor(AListType, ASource);
  if (open >= 0) {
    wxWindow* w = OpenEditors[open].Window.get();
    w->Show();
    w->Raise();
    return;
  }
  if (!OnOpenActionListEditor) return;
  // Closed slots are taken out only when all are closed, so a slot number
  // stays valid for the window that has it.
  TSettingsContainerEditorRequest r;
  // The current size is the index that the push_back further down will fill; nothing may be added
  // to the list in between.
  r.Slot = static_cast<int32_t>(OpenEditors.size());
  r.ControlID = AControlID;
  r.ActionTypes = AActionTypes;
  r.Folder = AFolder;
  r.Extension = AExtension;
  r.ListType = AListType;
  r.Source = ASource;
  r.ListKind = AListKind;
  r.EditorSetting = AEditorSetting;
  r.Language = Language;
  const int32_t slot = r.Slot;
  // The editor's last setting is kept here and goes into the request for the next editor.
  r.SettingChanged = [this](int32_t ASetting) { EditorSetting = ASetting; };
  r.ListChanged = [this, AControlID](bool AReload) {
    // The wrapper is looked up when the report arrives, as the editor may stay open for a long
    // time.
    const int32_t wi = ActionListOfControl(AControlID);
    if (AReload) {
      // A list saved under a new name: the editor has put that name into
      // the chooser and chosen it, so the chooser's change takes the new
      // list as the record's value and loads it. (Filling the chooser again
      // here chose the record's old value: a renamed list left the chooser
      // blank and its value "not given", a new one fell back to the list
      // chosen before.)
      if (const TSettingsContainerActionListWrapper* w = GetActionListWrapper(wi); w && w->ComboBox)
        ControlChange(w->ComboBox);
    } else {
      if (wi >= 0)
        LoadActionListBuiltIn(AControlID, ActionLists[wi].ListType, ActionLists[wi].ListName);
      if (OnCustomTabValueChange) OnCustomTabValueChange(this, AControlID, std::string(), 0, 0);
    }
  };
  r.DefaultListSaved = [this, AControlID](const std::string& AText) {
    const int32_t wi = ActionListOfControl(AControlID);
    if (wi >= 0) ActionLists[wi].DefaultText = AText;
  };
  // The slot is captured by value: the request is a local object and is gone by the time the
  // window closes.
  r.Closed = [this, slot]() { ClearSlot(OpenEditors, slot); };
  // The entry exists before the hook runs, so the slot number in the request is valid from the
  // start; its window follows once the hook has returned one.
  OpenEditors.push_back(TOpenEditor{nullptr, AListType, ASource});
  wxWindow* w = OnOpenActionListEditor(this, r);
  if (!w) {
    // If no other window is open, this empties the whole list and the next line has nothing to
    // cut. With an open editor in slot 0 and the failed one in slot 1, the list is cut back to one
    // entry.
    ClearSlot(OpenEditors, slot);
    if (slot < static_cast<int32_t>(OpenEditors.size())) OpenEditors.resize(slot);
    return;
  }
  // Addressed by number again, since a reference taken before the hook ran would not survive
  // growth of the list.
  OpenEditors[slot].Window = w;
  RegisterDialog(w);
}

// No search for an open window takes place here, so several of these dialogs can be open side by
// side, each with its own slot.
void TSettingsContainerSpr::OpenNewActionDialog(int32_t AControlID, TActionListObj* AActionTypes, int32_t AListKind) {
  if (!OnOpenNewActionDialog) return;
  TSettingsContainerEditorRequest r;
  r.Slot = static_cast<int32_t>(OpenNewActionDialogs.size());
  r.ControlID = AControlID;
  r.ActionTypes = AActionTypes;
  r.ListKind = AListKind;
  r.Language = Language;
  const int32_t slot = r.Slot;
  r.Closed = [this, slot]() { ClearSlot(OpenNewActionDialogs, slot); };
  // Type and source are mere fillers: FindOpenEditor looks through the editors only.
  OpenNewActionDialogs.push_back(TOpenEditor{nullptr, 0, std::string()});
  wxWindow* w = OnOpenNewActionDialog(this, r);
  if (!w) {
    // The failed entry is the last one, so cutting the list back to its number removes it and
    // leaves the open dialogs in their slots.
    if (slot < static_cast<int32_t>(OpenNewActionDialogs.size())) OpenNewActionDialogs.resize(slot);
    return;
  }
  OpenNewActionDialogs[slot].Window = w;
  RegisterDialog(w);
}
