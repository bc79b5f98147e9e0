/*
 * Builds the panels in which a user picks an action type and fills in its scope, parameters and
 * options, and copies action rows between a list view and a plain row table. The chooser reports a
 * picked type through OnChange, while the action panel takes a type index through SetData,
 * SetAction or SetActionType and rearranges itself from that type's record in the shared
 * TActionListObj. Input travels back through GetAction, which collects and checks the fields, and
 * then on as cells for a list or as one line for a memo. The list object must be set before a type
 * can be chosen, and the type before fields can be filled. Both panels end a change of content by
 * laying themselves out again and firing OnContentSizeChange.
 */
#include "SettingsContainerActionListControls.h"

#include <algorithm>

#include <wx/sizer.h>

#include "AdvancedEdit.h"
#include "AdvancedMemo.h"
#include "IDComboBox.h"
#include "QNKBasic.h"
#include "QNKControlHelpers.h"
#include "SprResGlobal.h"
#include "VxApplication.h"

namespace {

// Adds AChild to the vertical sizer AInto, stretched across it, with ALeft
// pixels of space at its left and ARight at its right; returns the row that
// holds it.
wxSizer* AddWithSides(wxSizer* AInto, wxWindow* AChild, int ALeft, int ARight) {
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  row->AddSpacer(ALeft);
  // Proportion 1 hands the child the width left between the spacers: in a row of 200 pixels with
  // sides of 10 and 20 it gets 170.
  row->Add(AChild, 1, wxEXPAND);
  row->AddSpacer(ARight);
  AInto->Add(row, 0, wxEXPAND);
  return row;
}

// Entry AIndex of the UI text table; AFallback when the index is negative or
// beyond the table.
std::string TextOr(int32_t AIndex, const std::string& AFallback = std::string()) {
  if (AIndex < 0 || AIndex >= SprResCount()) return AFallback;
  return SprRes(AIndex);
}

// The low six bits, (1 << 6) - 1 = 63. A type with none of them set in AllowedOptions gets no
// options section, and GetActionLine drops its options text.
constexpr TActionListOptionSet kOptionMask0To5 = (1u << 6) - 1;

// A check box whose caption wraps to the width the box sizer gives it (the
// panel wraps its boxes whenever its width or their captions change). It
// asks for no width of its own: an unwrapped long caption would otherwise
// widen the panel past its scroll box. Named after its first caption.
TCheckBoxML* NewBox(TComponent* AOwner, wxWindow* AParent, const std::string& ACaption) {
  auto* b = new TCheckBoxML(AOwner, AParent);
  b->SetName(ACaption);
  b->SetCaption(ACaption);
  b->SetMinSize(wxSize(1, -1));
  return b;
}

// Writes only on a difference, so a box that already has the wanted state is left untouched.
void SetCheckedSilently(TCheckBox* ABox, bool AChecked) {
  if (ABox->GetValue() != AChecked) ABox->SetValue(AChecked);
}

}  // namespace

// ---------------------------------------------------------------------------
// Row table <-> list view
// ---------------------------------------------------------------------------

void ActionListViewToRows(TVirtualListViewRows& AView, TActionListRowTable& ARows) {
  // Replaces the table's former content, keeping the view's item order, so that entry i of the
  // table is item i of the view.
  ARows.Clear();
  for (int32_t i = 0; i < AView.GetItemCount(); ++i) {
    const TVirtualListViewItem& it = AView.ItemRecords[static_cast<size_t>(i)];
    TActionListRow r;
    r.ID = it.ID;
    r.Tag = it.Tag;
    r.Cells = it.StrCells;
    // Brings the row to the fixed cell count: missing cells become empty strings and surplus ones
    // are cut off.
    r.Cells.resize(ActionListCellCount);
    // Item index and display row are different numbers. A negative row means the item has no row
    // at present, and such an item counts as not selected.
    const int32_t row = AView.RowOfItemIndex(i);
    r.Selected = row >= 0 && AView.IsRowSelected(row);
    ARows.Items.push_back(std::move(r));
  }
}

// Rebuilds the view from the table. The view is emptied first, so item i of the view is again
// entry i of the table, and the selection loop relies on that when it maps i to a row. Selection
// is restored only after EndUpdate, once all items are in.
void ActionListRowsToView(const TActionListRowTable& ARows, TVirtualListViewRows& AView) {
  AView.BeginUpdate();
  AView.ClearSilent();
  for (const TActionListRow& r : ARows.Items) AView.AddItemWithTag(r.ID, r.Tag, r.Cells, {});
  AView.EndUpdate();
  AView.ClearSelection();
  for (int32_t i = 0; i < ARows.GetItemCount(); ++i)
    if (ARows.Items[static_cast<size_t>(i)].Selected) {
      const int32_t row = AView.RowOfItemIndex(i);
      if (row >= 0) AView.SetRowSelected(row, true);
    }
}

// ---------------------------------------------------------------------------
// Action-type chooser
// ---------------------------------------------------------------------------

TSettingsContainerActionListDialogActionTypeContainer::TSettingsContainerActionListDialogActionTypeContainer(
    TComponent* AOwner, wxWindow* AParent, int ATop, int ASpacingLeft, int ASpacingRight,
    TSettingsContainerActionListDialogsSprIntChangeNotification AOnChange)
    : TRawPanel(AOwner, AParent), SpacingLeft(ASpacingLeft), SpacingRight(ASpacingRight), OnChange(std::move(AOnChange)) {
  (void)ATop;  // the holder's sizer orders its children
  SetMinSize(wxDefaultSize);  // the content decides the size, not the initial one
  FSizer = new wxBoxSizer(wxVERTICAL);
  SetSizer(FSizer);
}

// Gives "caption (name)", or an empty string for a null list or an unknown type. When types of all
// groups are listed together (Group is 0), the type's group caption goes in front: a type "copy"
// captioned "Copy" in a group captioned "Files" reads "Files - Copy (copy)".
std::string TSettingsContainerActionListDialogActionTypeContainer::GetActionTypeCaption(int32_t AActionType) const {
  if (!ActionList || !ActionList->IsTypeIndex(AActionType)) return std::string();
  const TActionListActionTypeRecord& t = ActionList->ActionTypes[static_cast<size_t>(AActionType)];
  std::string s;
  if (Group == 0 && t.Group != 0 && t.Group > 0 && t.Group < static_cast<int32_t>(ActionList->Groups.size()))
    s = TextOr(ActionList->Groups[static_cast<size_t>(t.Group)].CaptionText) + " - ";
  return s + TextOr(t.CaptionText) + " (" + t.Name + ")";
}

void TSettingsContainerActionListDialogActionTypeContainer::FillActionTypes(TActionListObj* AActionList,
                                                                             int32_t AGroup) {
  // List and group are stored before anything is built because GetActionTypeCaption reads both of
  // them.
  ActionList = AActionList;
  Group = AGroup;
  if (!ActionList) return;
  // -1 stands for nothing selected yet; the first type that passes the filter below sees it and
  // becomes the selection.
  FSelectedAction = -1;
  // Filling again replaces what an earlier fill built.
  for (TRadioButtonML* r : FRadios) r->Destroy();
  // The pointers must go together with the controls, since SetLanguage and SetSelectedAction walk
  // this vector.
  FRadios.clear();
  if (TypeCombo) {
    TypeCombo->Destroy();
    TypeCombo = nullptr;
  }
  // The controls are already being destroyed above, so this drops the row sizers and spacers they
  // sat in; false keeps the sizer from destroying windows itself.
  FSizer->Clear(false);
  bool radios = false;
  // Group 0 gets a combo box, and so does a known group whose Style is 1. Other groups get radio
  // buttons, including a nonzero index outside the group table.
  if (AGroup != 0) {
    const bool known = AGroup > 0 && AGroup < static_cast<int32_t>(ActionList->Groups.size());
    radios = !(known && ActionList->Groups[static_cast<size_t>(AGroup)].Style == 1);
  }
  Mode = radios ? 2 : 1;
  if (Mode == 1) {
    TypeCombo = new TIDComboBox(this, this);
    TypeCombo->SetAllowEditing(false);
    TypeCombo->SetDropDownCount(20);
    // The integer ID of an item is its type index, so it can go straight to Choose.
    TypeCombo->OnSelectionChange = [this](TComponent*, const std::string&, int32_t AIntID) { Choose(AIntID); };
    AddWithSides(FSizer, TypeCombo, SpacingLeft, SpacingRight);
    FSizer->AddSpacer(ScaleDesign(3));
  }
  // The radio handlers ignore clicks while this is set, so preselecting the first radio button
  // below is not reported as a user's choice.
  FSilent = true;
  for (int32_t t = 0; t < ActionList->GetActionTypeCount(); ++t) {
    const int32_t g = ActionList->ActionTypes[static_cast<size_t>(t)].Group;
    // Types of group 0 belong in every listing, and an AGroup below 1 takes all types. With AGroup
    // = 2, types of groups 0 and 2 pass and one of group 3 is skipped.
    if (!(g == 0 || AGroup < 1 || g == AGroup)) continue;
    if (Mode == 1) {
      TypeCombo->AddItem(GetActionTypeCaption(t), ActionList->ActionTypes[static_cast<size_t>(t)].Name, t);
      if (FSelectedAction < 0) {
        TypeCombo->SetSelectedIntId(t);
        FSelectedAction = t;
      }
    } else {
      auto* r = new TRadioButtonML(this, this);
      r->SetAutoSize(false);
      r->SetWordWrap(false);
      // The tag carries the type index; the click handler, SetSelectedAction and SetLanguage find
      // the type through it rather than through the button's position, which differs once types
      // are filtered out.
      r->SetTag(t);
      r->SetCaption(GetActionTypeCaption(t));
      r->OnClick = [this, r](TComponent*) {
        if (!FSilent && r->GetValue()) Choose(static_cast<int32_t>(r->Tag()));
      };
      AddWithSides(FSizer, r, SpacingLeft, SpacingRight);
      FRadios.push_back(r);
      if (FSelectedAction < 0) {
        r->SetValue(true);
        FSelectedAction = t;
      }
    }
  }
  FSilent = false;
  ContentChanged();
}

// Path of a user's choice. The selection is stored before the event fires, so a handler that reads
// it back gets the new type.
void TSettingsContainerActionListDialogActionTypeContainer::Choose(int32_t AActionType) {
  FSelectedAction = AActionType;
  FireEvent(OnChange, this, AActionType);
}

// Path of a choice made by code: it does not call Choose, and FSilent holds the radio handlers
// back meanwhile. A type that has no radio button is still stored as the selection, but no button
// is then checked for it.
void TSettingsContainerActionListDialogActionTypeContainer::SetSelectedAction(int32_t AValue) {
  if (AValue == FSelectedAction) return;
  FSelectedAction = AValue;
  FSilent = true;
  if (Mode == 1 && TypeCombo) {
    TypeCombo->SetSelectedIntId(AValue);
  } else if (Mode == 2) {
    for (TRadioButtonML* r : FRadios)
      if (r->Tag() == AValue) r->SetValue(true);
  }
  FSilent = false;
}

// Rewrites the captions in place, so the controls and the selection survive. The number is only
// stored; the captions come from the text table as it stands now, so that table has to be switched
// before this call.
void TSettingsContainerActionListDialogActionTypeContainer::SetLanguage(int32_t ALanguage) {
  CurrentLanguage = ALanguage;
  if (TypeCombo)
    for (int i = 0; i < TypeCombo->Count(); ++i)
      TypeCombo->SetItemCaption(i, GetActionTypeCaption(TypeCombo->GetItemIntId(i)));
  for (TRadioButtonML* r : FRadios) r->SetCaption(GetActionTypeCaption(static_cast<int32_t>(r->Tag())));
  ContentChanged();
}

// The cached best size has to be dropped before the layout, or a listener that asks for the size
// in the event could still get the old one.
void TSettingsContainerActionListDialogActionTypeContainer::ContentChanged() {
  InvalidateBestSize();
  Layout();
  FireEvent(OnContentSizeChange, this);
}

// ---------------------------------------------------------------------------
// Action panel
// ---------------------------------------------------------------------------

TSettingsContainerActionListDialogActionConfigContainer::TSettingsContainerActionListDialogActionConfigContainer(
    TComponent* AOwner, wxWindow* AParent, int ATop, int ASpacingLeft, int ASpacingRight)
    : TRawPanel(AOwner, AParent), SpacingLeft(ASpacingLeft), SpacingRight(ASpacingRight) {
  (void)ATop;
  SetMinSize(wxDefaultSize);
  FSizer = new wxBoxSizer(wxVERTICAL);
  SetSizer(FSizer);

  auto newPanel = [this](wxWindow* AParentWindow) {
    auto* p = new TRawPanel(this, AParentWindow);
    p->SetMinSize(wxDefaultSize);
    p->SetSizer(new wxBoxSizer(wxVERTICAL));
    return p;
  };
  // Each parameter and each scope has a panel of its own inside its section, so hiding that one
  // panel takes the label and all inputs out of the layout together.
  ParamsPanel = newPanel(this);
  Param1Panel = newPanel(ParamsPanel);
  Param2Panel = newPanel(ParamsPanel);
  ParamsPanel->GetSizer()->Add(Param1Panel, 0, wxEXPAND);
  ParamsPanel->GetSizer()->Add(Param2Panel, 0, wxEXPAND);
  OptionsPanel = newPanel(this);
  ScopesPanel = newPanel(this);
  Scope1Panel = newPanel(ScopesPanel);
  Scope2Panel = newPanel(ScopesPanel);
  ScopesPanel->GetSizer()->Add(Scope1Panel, 0, wxEXPAND);
  ScopesPanel->GetSizer()->Add(Scope2Panel, 0, wxEXPAND);
  // The rows are remembered by section because OrderSections later moves whole rows, which keeps
  // the side spacers with their section.
  for (wxWindow* section : {static_cast<wxWindow*>(ParamsPanel), static_cast<wxWindow*>(OptionsPanel),
                            static_cast<wxWindow*>(ScopesPanel)})
    FRows[section] = AddWithSides(FSizer, section, SpacingLeft, SpacingRight);

  // Parameters: a label, then a memo, an edit and a choice list of which the
  // type's parameter kind shows one.
  auto buildParam = [this](TRawPanel* APanel, int ANumber, TLabel*& ALabel, TAdvancedMemo*& AMemo,
                           TAdvancedEdit*& AEdit, TIDComboBox*& AChoice) {
    wxSizer* s = APanel->GetSizer();
    ALabel = new TLabel(this, APanel);
    // A starting caption only. SetLanguage replaces it once a type supplies a caption index of 0
    // or more.
    ALabel->SetCaption("Param " + std::to_string(ANumber));
    s->Add(ALabel, 0, wxEXPAND | wxTOP, ScaleDesign(10));
    s->AddSpacer(ScaleDesign(3));
    AMemo = new TAdvancedMemo(this, APanel, false);
    AMemo->SetMinSize(wxSize(-1, ScaleDesign(80)));
    s->Add(AMemo, 0, wxEXPAND);
    AEdit = new TAdvancedEdit(this, APanel);
    s->Add(AEdit, 0, wxEXPAND);
    AChoice = new TIDComboBox(this, APanel);
    AChoice->SetAllowEditing(false);
    AChoice->SetDropDownCount(20);
    // The handler captures the parameter's number, as both combo boxes share ApplyChoice and it
    // has to know which one to read.
    AChoice->OnSelectionChange = [this, ANumber](TComponent*, const std::string&, int32_t) { ApplyChoice(ANumber); };
    s->Add(AChoice, 0, wxEXPAND);
  };
  buildParam(Param1Panel, 1, Param1Label, Param1Memo, Param1Edit, Param1Choice);
  buildParam(Param2Panel, 2, Param2Label, Param2Memo, Param2Edit, Param2Choice);

  // Options, in the order case, regex, match all, repeat, include, exclude.
  {
    wxSizer* s = OptionsPanel->GetSizer();
    OptionsLabel = new TLabel(this, OptionsPanel);
    s->Add(OptionsLabel, 0, wxEXPAND | wxTOP, ScaleDesign(10));
    s->AddSpacer(ScaleDesign(3));
    // These texts serve as control names and as first captions; SetLanguage puts the readable
    // captions over them when a type is set, while the names stay.
    CaseBox = NewBox(this, OptionsPanel, "cb_case");
    RegexBox = NewBox(this, OptionsPanel, "cb_regex");
    MatchAllBox = NewBox(this, OptionsPanel, "cb_matchall");
    RepeatBox = NewBox(this, OptionsPanel, "cb_repeat");
    IncludeBox = NewBox(this, OptionsPanel, "cb_include");
    ExcludeBox = NewBox(this, OptionsPanel, "cb_exclude");
    for (TCheckBoxML* b : {CaseBox, RegexBox, MatchAllBox, RepeatBox, IncludeBox, ExcludeBox})
      s->Add(b, 0, wxEXPAND | wxTOP, ScaleDesign(2));
  }

  // Scopes: a label, the edit, then the "all" box above the "selected" box.
  auto buildScope = [this](TRawPanel* APanel, int ANumber, TLabel*& ALabel, TAdvancedEdit*& AEdit,
                           TCheckBoxML*& AAll, TCheckBoxML*& ASelected) {
    wxSizer* s = APanel->GetSizer();
    const std::string n = std::to_string(ANumber);
    ALabel = new TLabel(this, APanel);
    ALabel->SetCaption("Scope " + n);
    s->Add(ALabel, 0, wxEXPAND | wxTOP, ScaleDesign(10));
    s->AddSpacer(ScaleDesign(3));
    AEdit = new TAdvancedEdit(this, APanel);
    s->Add(AEdit, 0, wxEXPAND);
    AAll = NewBox(this, APanel, "cb_scope_all" + n);
    ASelected = NewBox(this, APanel, "cb_scope_selected" + n);
    s->Add(AAll, 0, wxEXPAND | wxTOP, ScaleDesign(4));
    s->Add(ASelected, 0, wxEXPAND | wxTOP, ScaleDesign(2));
    // Both boxes of a scope share one handler, which tells them apart by Sender and clears the
    // partner of the box just checked.
    AAll->OnClick = [this](TComponent* Sender) { ScopeBoxClick(Sender); };
    ASelected->OnClick = [this](TComponent* Sender) { ScopeBoxClick(Sender); };
  };
  buildScope(Scope1Panel, 1, Scope1Label, Scope1Edit, Scope1AllBox, Scope1SelectedBox);
  buildScope(Scope2Panel, 2, Scope2Label, Scope2Edit, Scope2AllBox, Scope2SelectedBox);

  ApplyMonospaceFont(Param1Label, Param1Memo, Param2Memo, nullptr, nullptr, nullptr);
  // A new width wraps the boxes' captions anew (after the sizer that gave
  // the width has finished).
  Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
    // Skip lets the normal size handling, with its sizer layout, run as well. WrapBoxes records
    // the width it worked with, so a later size event with the same width schedules nothing;
    // without that comparison each layout could trigger the next.
    e.Skip();
    if (GetClientSize().x != FWrapWidth) CallAfter([this] { ContentChanged(); });
  });
  // Nothing shows before a type is chosen.
  for (wxWindow* w : {static_cast<wxWindow*>(ParamsPanel), static_cast<wxWindow*>(OptionsPanel),
                      static_cast<wxWindow*>(ScopesPanel)})
    w->Hide();
}

// Null until a list and a valid type are set. The pointer leads into the list's own table, so
// fetch it again rather than keep it across changes to that table.
const TActionListActionTypeRecord* TSettingsContainerActionListDialogActionConfigContainer::Type() const {
  if (!ActionList || !ActionList->IsTypeIndex(FActionType)) return nullptr;
  return &ActionList->ActionTypes[static_cast<size_t>(FActionType)];
}

// The loops from alOptTypeCase to alOptTypeExclude use the result without a null check, so each
// value in that range needs a case here.
TCheckBoxML* TSettingsContainerActionListDialogActionConfigContainer::OptionBox(int32_t AOption) const {
  switch (AOption) {
    case alOptTypeCase: return CaseBox;
    case alOptTypeRegex: return RegexBox;
    case alOptTypeMatchAll: return MatchAllBox;
    case alOptTypeRepeat: return RepeatBox;
    case alOptTypeInclude: return IncludeBox;
    case alOptTypeExclude: return ExcludeBox;
    default: return nullptr;
  }
}

void TSettingsContainerActionListDialogActionConfigContainer::SetData(TActionListObj* AActionList, int32_t AGroup,
                                                                       int32_t AActionType) {
  // The list goes in first: SetActionType checks the type against it and returns without effect
  // while it is null.
  ActionList = AActionList;
  Group = AGroup;
  SetActionType(AActionType);
}

// Shows the one input that fits AKind and hides the other two. It reads the choices through
// Type(), so FActionType must already hold the new type.
void TSettingsContainerActionListDialogActionConfigContainer::ShowParam(int AParam, int32_t AKind) {
  TRawPanel* panel = AParam == 1 ? Param1Panel : Param2Panel;
  TAdvancedMemo* memo = AParam == 1 ? Param1Memo : Param2Memo;
  TAdvancedEdit* edit = AParam == 1 ? Param1Edit : Param2Edit;
  TIDComboBox* choice = AParam == 1 ? Param1Choice : Param2Choice;
  // Hiding the panel takes the label along with the inputs. SetActionType looks at the panel's
  // shown state afterwards to decide whether the section is needed.
  if (AKind == alParamNone) {
    panel->Hide();
    return;
  }
  panel->Show();
  memo->Hide();
  edit->Hide();
  choice->Hide();
  switch (AKind) {
    // Integer lists and floats need separators as well as digits, so they use the same
    // unrestricted edit as a plain line. The flag is set in both edit cases because the edit is
    // reused from type to type.
    case alParamLine:
    case alParamIntList:
    case alParamFloat:
      edit->SetNumbersOnly(false);
      edit->Show();
      break;
    case alParamLines:
      memo->Show();
      break;
    case alParamInt:
      edit->SetNumbersOnly(true);
      edit->Show();
      break;
    case alParamChoice: {
      choice->Clear();
      const TActionListActionTypeRecord* t = Type();
      for (size_t i = 0; t && i < t->Choices.size(); ++i) {
        const TActionListChoiceRecord& c = t->Choices[i];
        // The choices of both parameters lie in one table, and ParamNumber tells them apart. The
        // integer ID is the index in that whole table: if entries 0 to 2 belong to parameter 1,
        // the first item of parameter 2 gets ID 3.
        if (c.ParamNumber != AParam) continue;
        // A negative text index means the choice brings its own literal caption; otherwise the
        // caption is the table text followed by the choice's name in brackets.
        const std::string caption = c.CaptionText < 0 ? c.Caption : TextOr(c.CaptionText) + " (" + c.Name + ")";
        choice->AddItem(caption, c.Name, static_cast<int32_t>(i));
      }
      choice->SelectFirstItem();
      choice->Show();
      break;
    }
    default:
      break;
  }
}

void TSettingsContainerActionListDialogActionConfigContainer::SetActionType(int32_t AValue) {
  // Setting the current type again keeps what has been entered, and an index outside the list
  // leaves the former type in place. SetAction compares FActionType afterwards to notice the
  // second case.
  if (AValue == FActionType || !ActionList || AValue < 0 || AValue >= ActionList->GetActionTypeCount()) return;
  // Must precede the steps below, since Type(), ShowParam, SetLanguage and ApplyChoice all work
  // from FActionType.
  FActionType = AValue;
  const TActionListActionTypeRecord& t = *Type();
  const auto allows = [&](int32_t o) { return ActionList->TypeAllows(AValue, o); };

  // 1. Empty inputs; the option boxes keep their state.
  for (TAdvancedMemo* m : {Param1Memo, Param2Memo}) m->SetText("");
  for (TAdvancedEdit* e : {Scope1Edit, Scope2Edit, Param1Edit, Param2Edit}) e->SetText("");
  for (TIDComboBox* c : {Param1Choice, Param2Choice}) c->SelectFirstItem();
  for (TCheckBoxML* b : {Scope1AllBox, Scope2AllBox, Scope1SelectedBox, Scope2SelectedBox}) SetCheckedSilently(b, false);

  // 2. Scopes.
  Scope1Panel->Hide();
  Scope2Panel->Hide();
  // Kinds 1 and 2 use one scope, kinds 3 and 4 use two, and other kinds show no scope input.
  // SetAction and GetAction split the kinds the same way, so a new kind has to be added in all
  // three.
  if (t.ScopeKind == 1 || t.ScopeKind == 2) {
    Scope1Panel->Show();
    Scope1AllBox->Show(allows(alOptTypeScopeAll1));
    Scope1SelectedBox->Show(allows(alOptTypeScopeSelected1));
  } else if (t.ScopeKind == 3 || t.ScopeKind == 4) {
    Scope1Panel->Show();
    Scope2Panel->Show();
    Scope1AllBox->Show(allows(alOptTypeScopeAll1));
    Scope2AllBox->Show(allows(alOptTypeScopeAll2));
    Scope1SelectedBox->Show(allows(alOptTypeScopeSelected1));
    Scope2SelectedBox->Show(allows(alOptTypeScopeSelected2));
  }
  // IsShown reports a window's own flag, not whether its parent is visible, so this works even
  // while ScopesPanel is still hidden from the previous type. The parameters section below depends
  // on the same thing.
  ScopesPanel->Show(Scope1Panel->IsShown() || Scope2Panel->IsShown());

  // 3. Parameters.
  ShowParam(1, t.Param1Kind);
  ShowParam(2, t.Param2Kind);
  ParamsPanel->Show(Param1Panel->IsShown() || Param2Panel->IsShown());

  // 4. Options.
  if (t.AllowedOptions & kOptionMask0To5) {
    OptionsPanel->Show();
    for (int32_t o = alOptTypeCase; o <= alOptTypeExclude; ++o) OptionBox(o)->Show(allows(o));
  } else {
    OptionsPanel->Hide();
  }

  // 5. The panel shows when a section does.
  Show(ParamsPanel->IsShown() || OptionsPanel->IsShown() || ScopesPanel->IsShown());

  // 6. Section order.
  OrderSections(t.SectionOrder);

  // 7. Captions, then the chosen choices.
  SetLanguage(CurrentLanguage);
  // Comes last because the selected choice may hide the second parameter and the options which
  // steps 3 and 4 have just shown.
  if (t.Param1Kind == alParamChoice) ApplyChoice(1);
  if (t.Param2Kind == alParamChoice) ApplyChoice(2);
  ContentChanged();
}

// Order 0 is parameters, options, scopes; order 1 is scopes, parameters, options. Other values
// keep the present order.
void TSettingsContainerActionListDialogActionConfigContainer::OrderSections(int32_t AOrder) {
  std::vector<wxWindow*> order;
  if (AOrder == 0)
    order = {ParamsPanel, OptionsPanel, ScopesPanel};
  else if (AOrder == 1)
    order = {ScopesPanel, ParamsPanel, OptionsPanel};
  else
    return;
  // Detach takes a row out without deleting it. All rows leave before the first is added again,
  // since Add appends at the end and the loop order thus becomes the display order.
  for (wxWindow* w : order) FSizer->Detach(FRows[w]);
  for (wxWindow* w : order) FSizer->Add(FRows[w], 0, wxEXPAND);
}

// Adapts the panel to the choice selected for parameter AParam. Kind 1 leaves only the first
// parameter, kind 2 shows both, and kind 3 shows both plus the options; with another kind, or a
// choice FindChoice does not know, the panel stays as it is.
void TSettingsContainerActionListDialogActionConfigContainer::ApplyChoice(int AParam) {
  const TActionListActionTypeRecord* t = Type();
  if (!t) return;
  TIDComboBox* choice = AParam == 1 ? Param1Choice : Param2Choice;
  int32_t kind = 0, p2Caption = -1;
  if (!ActionList->FindChoice(FActionType, choice->SelectedStrId(), kind, p2Caption)) return;
  switch (kind) {
    case 1:
      Param1Panel->Show();
      Param2Panel->Hide();
      OptionsPanel->Hide();
      break;
    case 2:
      Param1Panel->Show();
      Param2Panel->Show();
      OptionsPanel->Hide();
      break;
    case 3:
      Param1Panel->Show();
      Param2Panel->Show();
      OptionsPanel->Show();
      break;
    default:
      return;
  }
  // Only kinds 2 and 3 show the second parameter, so only they may rename its label; a negative
  // index leaves the label alone.
  if ((kind == 2 || kind == 3) && p2Caption >= 0) Param2Label->SetCaption(TextOr(p2Caption) + ":");
  ContentChanged();
}

void TSettingsContainerActionListDialogActionConfigContainer::ScopeBoxClick(TComponent* Sender) {
  auto* box = dynamic_cast<TCheckBoxML*>(Sender);
  // Unchecking needs no action: with both boxes clear, GetScopePart takes the text of the edit.
  if (!box || !box->GetValue()) return;
  TCheckBoxML* other = nullptr;
  if (box == Scope1AllBox) other = Scope1SelectedBox;
  if (box == Scope1SelectedBox) other = Scope1AllBox;
  if (box == Scope2AllBox) other = Scope2SelectedBox;
  if (box == Scope2SelectedBox) other = Scope2AllBox;
  if (other) SetCheckedSilently(other, false);
}

// Counterpart of GetScopePart. Exactly "ALL" or "SELECTED", in capitals, checks a box and empties
// the edit; other text clears both boxes and goes into the edit, so "all" would be treated as
// typed text.
void TSettingsContainerActionListDialogActionConfigContainer::SetScopePart(int APart, const std::string& AText) {
  TCheckBoxML* all = APart == 1 ? Scope1AllBox : Scope2AllBox;
  TCheckBoxML* selected = APart == 1 ? Scope1SelectedBox : Scope2SelectedBox;
  TAdvancedEdit* edit = APart == 1 ? Scope1Edit : Scope2Edit;
  SetCheckedSilently(all, AText == "ALL");
  SetCheckedSilently(selected, AText == "SELECTED");
  edit->SetText(AText == "ALL" || AText == "SELECTED" ? std::string() : AText);
}

std::string TSettingsContainerActionListDialogActionConfigContainer::GetScopePart(int APart) const {
  const TCheckBoxML* all = APart == 1 ? Scope1AllBox : Scope2AllBox;
  const TCheckBoxML* selected = APart == 1 ? Scope1SelectedBox : Scope2SelectedBox;
  const TAdvancedEdit* edit = APart == 1 ? Scope1Edit : Scope2Edit;
  // A checked box wins over whatever text is still in the edit.
  if (all->GetValue()) return "ALL";
  if (selected->GetValue()) return "SELECTED";
  return edit->Text();
}

void TSettingsContainerActionListDialogActionConfigContainer::SetAction(int32_t AActionType,
                                                                         const std::string& AScope,
                                                                         const std::string& AParam1,
                                                                         const std::string& AParam2,
                                                                         const std::string& AOptions) {
  // With the type already current this returns at once and clears nothing, so the code below has
  // to overwrite the fields itself.
  SetActionType(AActionType);
  const TActionListActionTypeRecord* t = Type();
  // A rejected type leaves the former one active, and its fields must not be filled with values
  // meant for another type.
  if (!t || FActionType != AActionType) return;
  if (t->ScopeKind == 1 || t->ScopeKind == 2) {
    SetScopePart(1, AScope);
  } else if (t->ScopeKind == 3 || t->ScopeKind == 4) {
    std::string first, second;
    SplitTwoScopes(AScope, first, second);
    SetScopePart(1, first);
    SetScopePart(2, second);
  }
  auto setParam = [this](int AParam, int32_t AKind, const std::string& AText) {
    TAdvancedMemo* memo = AParam == 1 ? Param1Memo : Param2Memo;
    TAdvancedEdit* edit = AParam == 1 ? Param1Edit : Param2Edit;
    TIDComboBox* choice = AParam == 1 ? Param1Choice : Param2Choice;
    switch (AKind) {
      case alParamNone:
        memo->SetText("");
        edit->SetText("");
        break;
      case alParamLines:
        // GetActionCells and GetActionLine escape line breaks to keep an action on one line; they
        // are turned back here for editing.
        memo->SetText(ActionListDecodeLineBreaks(AText));
        break;
      case alParamChoice:
        choice->SetSelectedStrId(AText);
        // Panels and labels have to follow the newly selected choice, so this is called directly
        // rather than left to the combo box's change event.
        ApplyChoice(AParam);
        break;
      default:
        edit->SetText(AText);
        break;
    }
  };
  setParam(1, t->Param1Kind, AParam1);
  setParam(2, t->Param2Kind, AParam2);
  // A box is checked when its letter occurs anywhere in AOptions, so the order of the letters does
  // not matter; a box whose letter is missing is cleared.
  for (int32_t o = alOptTypeCase; o <= alOptTypeExclude; ++o)
    SetCheckedSilently(OptionBox(o), AOptions.find(ActionListOptionLetter(o)) != std::string::npos);
}

bool TSettingsContainerActionListDialogActionConfigContainer::GetAction(int32_t& AActionType, std::string& AScope,
                                                                         std::string& AParam1, std::string& AParam2,
                                                                         std::string& AOptions, bool AShowMessage) {
  // Outputs are reset first and then filled as far as the input goes, even when the result is
  // false. Callers should use them only after true.
  AActionType = FActionType;
  AScope.clear();
  AParam1.clear();
  AParam2.clear();
  AOptions.clear();
  const TActionListActionTypeRecord* t = Type();
  bool ok = false;
  if (t) {
    bool complete = true;
    switch (t->ScopeKind) {
      case 0:
        // This kind has no scope input, so the caption stands in as the scope; an empty one would
        // fail the scope check below.
        AScope = TextOr(t->Scope1AllCaptionText, "All");
        break;
      case 1:
      case 2:
        AScope = GetScopePart(1);
        break;
      case 3:
      case 4: {
        const std::string a = GetScopePart(1), b = GetScopePart(2);
        // The joined text is never empty because of the colon: "A" and an empty second part give
        // "A:". That is why both halves are checked separately through complete.
        AScope = a + ":" + b;
        complete = !a.empty() && !b.empty();
        // Two equal keywords shrink to one, while a mixed pair such as "ALL:SELECTED" stays as it
        // is.
        if (AScope == "ALL:ALL") AScope = "ALL";
        if (AScope == "SELECTED:SELECTED") AScope = "SELECTED";
        break;
      }
      case alScopeComment:
        AScope = TextOr(ActionListCommentCaptionText, "Comment");
        break;
      default:
        break;
    }
    auto getParam = [this](int AParam, int32_t AKind) -> std::string {
      switch (AKind) {
        case alParamNone: return std::string();
        case alParamLines: return (AParam == 1 ? Param1Memo : Param2Memo)->Text();
        case alParamChoice: return (AParam == 1 ? Param1Choice : Param2Choice)->SelectedStrId();
        default: return (AParam == 1 ? Param1Edit : Param2Edit)->Text();
      }
    };
    AParam1 = getParam(1, t->Param1Kind);
    AParam2 = getParam(2, t->Param2Kind);
    // The marker for a value not given counts as empty, so the checks below decide whether the
    // type accepts that.
    if (AParam1 == NotGivenStr()) AParam1.clear();
    if (AParam2 == NotGivenStr()) AParam2.clear();
    // Boxes keep their state when the type changes, so one may still be checked for an option the
    // present type does not allow; TypeAllows filters it out. Letters c and r, for instance, end
    // up as "-cr".
    for (int32_t o = alOptTypeCase; o <= alOptTypeExclude; ++o)
      if (ActionList->TypeAllows(FActionType, o) && OptionBox(o)->GetValue()) AOptions += ActionListOptionLetter(o);
    if (!AOptions.empty()) AOptions = "-" + AOptions;

    const bool scopeOk = !AScope.empty() && complete;
    const bool p1Ok = !AParam1.empty() || t->Param1Kind == alParamNone ||
                      ActionList->TypeAllows(FActionType, alOptTypeParam1CanBeEmptyString);
    // An empty second parameter passes if the type has none, if the type permits an empty string,
    // or if the choice in the first parameter does not use it.
    const bool p2Ok = !AParam2.empty() || t->Param2Kind == alParamNone ||
                      ActionList->TypeAllows(FActionType, alOptTypeParam2CanBeEmptyString) ||
                      (t->Param1Kind == alParamChoice && !ActionList->ChoiceUsesParam2(FActionType, AParam1));
    ok = scopeOk && p1Ok && p2Ok;
  }
  if (!ok && AShowMessage) MessageDlg(TextOr(8, "Error"), TextOr(109), mtError, mbOK);
  return ok;
}

bool TSettingsContainerActionListDialogActionConfigContainer::GetActionCells(int32_t& AActionType,
                                                                              TStrArray& ACells) {
  // On failure GetAction has already shown its message and ACells stays empty. On success a type
  // is certain to be set, which is why Type() is dereferenced without a check.
  ACells.clear();
  std::string s, p1, p2, o;
  if (!GetAction(AActionType, s, p1, p2, o, true)) return false;
  const TActionListActionTypeRecord& t = *Type();
  // Only the memo kind is escaped here, while GetActionLine escapes each parameter the type has.
  if (t.Param1Kind == alParamLines) p1 = EscapeLineBreaks(p1);
  if (t.Param2Kind == alParamLines) p2 = EscapeLineBreaks(p2);
  // Cell order is name, scope, first parameter, second parameter, options; code that reads the
  // rows depends on these positions.
  ACells = {t.Name, s, p1, p2, o};
  return true;
}

bool TSettingsContainerActionListDialogActionConfigContainer::GetActionLine(std::string& ALine) {
  ALine.clear();
  int32_t type = -1;
  std::string s, p1, p2, o;
  if (!GetAction(type, s, p1, p2, o, true)) return false;
  const TActionListActionTypeRecord& t = *Type();
  o = Trim(o);
  if (!(t.AllowedOptions & kOptionMask0To5)) o.clear();
  if (t.Param1Kind != alParamNone) p1 = EscapeLineBreaks(p1);
  if (t.Param2Kind != alParamNone) p2 = EscapeLineBreaks(p2);
  // Line breaks at the end are stripped afterwards, so a caller such as AddActionToMemo decides
  // itself how lines are separated.
  ALine = ActionListLineFromFields(t, t.Name, Trim(s), p1, p2, o);
  while (!ALine.empty() && (ALine.back() == '\n' || ALine.back() == '\r')) ALine.pop_back();
  return true;
}

bool TSettingsContainerActionListDialogActionConfigContainer::AddActionToMemo(TAdvancedMemo* AMemo) {
  if (!AMemo) return false;
  std::string line;
  if (!GetActionLine(line)) return false;
  std::string text = AMemo->Text();
  // A break is added only if the text lacks one at its end: "a" and "a\n" both lead to "a\n" plus
  // the new line, and an empty memo gets no blank first line.
  if (!text.empty() && text.back() != '\n') text += '\n';
  AMemo->SetText(text + line);
  return true;
}

bool TSettingsContainerActionListDialogActionConfigContainer::AddActionToList(TVirtualListViewRows* AList) {
  return PutActionIntoList(AList, -1);
}

bool TSettingsContainerActionListDialogActionConfigContainer::PutActionIntoList(TVirtualListViewRows* AList,
                                                                                 int32_t AID) {
  // An AID of -1 adds a new item under the next free ID. Otherwise the item with that ID is
  // replaced in place, or, if the list no longer has it, added under that same ID. Nothing in the
  // list changes when the input is incomplete.
  if (!AList) return false;
  int32_t type = -1;
  TStrArray cells;
  if (!GetActionCells(type, cells)) return false;
  const int32_t idx = AID == -1 ? -1 : AList->IndexOfID(AID);
  if (idx < 0) {
    AList->AddItemWithTag(AID == -1 ? AList->GetNextFreeID(1) : AID, type, cells, {});
  } else {
    // The tag first: the change event that follows sees the row's new type.
    AList->ItemRecords[static_cast<size_t>(idx)].Tag = type;
    AList->ReplaceItemCells(idx, cells, {});
  }
  return true;
}

void TSettingsContainerActionListDialogActionConfigContainer::SetLanguage(int32_t ALanguage) {
  // Also runs as a step of SetActionType, so it sets the captions for a new type as well as for a
  // new language. Without a type only the number is stored and the layout redone.
  CurrentLanguage = ALanguage;
  if (const TActionListActionTypeRecord* t = Type()) {
    auto label = [](TLabel* ALabel, int32_t AText) {
      // A negative index leaves the present caption standing; the scope boxes below follow the
      // same rule.
      if (AText >= 0) ALabel->SetCaption(TextOr(AText) + ":");
    };
    label(Param1Label, t->Param1CaptionText);
    label(Param2Label, t->Param2CaptionText);
    // A chosen choice that names the second parameter keeps its name: the
    // type's caption put over it made the label read "Scope:" above the
    // choice's parameter after a language switch.
    for (int n : {1, 2}) {
      if ((n == 1 ? t->Param1Kind : t->Param2Kind) != alParamChoice) continue;
      int32_t kind = 0, p2Caption = -1;
      const TIDComboBox* choice = n == 1 ? Param1Choice : Param2Choice;
      // Whichever parameter holds the choice, the caption it supplies goes to the second label,
      // just as in ApplyChoice.
      if (ActionList->FindChoice(FActionType, choice->SelectedStrId(), kind, p2Caption) &&
          (kind == 2 || kind == 3) && p2Caption >= 0)
        Param2Label->SetCaption(TextOr(p2Caption) + ":");
    }
    label(Scope1Label, t->Scope1CaptionText);
    label(Scope2Label, t->Scope2CaptionText);
    auto box = [](TCheckBoxML* ABox, int32_t AText) {
      if (AText >= 0) ABox->SetCaption(TextOr(AText));
    };
    box(Scope1AllBox, t->Scope1AllCaptionText);
    box(Scope2AllBox, t->Scope2AllCaptionText);
    box(Scope1SelectedBox, t->Scope1SelectedCaptionText);
    box(Scope2SelectedBox, t->Scope2SelectedCaptionText);
    OptionsLabel->SetCaption(TextOr(27));
    CaseBox->SetCaption(TextOr(112) + " (-c)");
    RegexBox->SetCaption(TextOr(115) + " (-r)");
    MatchAllBox->SetCaption(TextOr(118) + " (-a)");
    RepeatBox->SetCaption(TextOr(34) + " (-w)");
    // Include and exclude may be captioned by the type. Without such a caption include falls back
    // to a table entry and exclude to a fixed text.
    IncludeBox->SetCaption(TextOr(t->IncludeCaptionText >= 0 ? t->IncludeCaptionText : 548) + " (-i)");
    ExcludeBox->SetCaption(t->ExcludeCaptionText >= 0 ? TextOr(t->ExcludeCaptionText) + " (-x)"
                                                      : std::string("Exclude (-x)"));
  }
  ContentChanged();
}

void TSettingsContainerActionListDialogActionConfigContainer::WrapBoxes() {
  // Stored even when the width turns out unusable, because the size handler compares against it to
  // decide whether to wrap again.
  FWrapWidth = GetClientSize().x;
  // The sections sit between the side spacers, so the boxes get the rest: a client width of 300
  // with 10 on each side leaves 280. Before the first layout the result can be zero or less, and
  // the boxes are then left alone.
  const int width = FWrapWidth - SpacingLeft - SpacingRight;
  if (width <= 0) return;
  for (TCheckBoxML* b : {Scope1AllBox, Scope2AllBox, Scope1SelectedBox, Scope2SelectedBox, CaseBox, RegexBox,
                         MatchAllBox, RepeatBox, IncludeBox, ExcludeBox}) {
    // The width goes in first, so that AdjustSize works on a box that already has it.
    b->SetSize(wxSize(width, b->GetSize().y));
    b->AdjustSize();
  }
}

// Wrapping comes first because it changes the heights of the boxes. The panels then follow from
// the inside out, with this panel last, since each outer best size is made up of the inner ones;
// in the reverse order an outer panel would be laid out with outdated sizes.
void TSettingsContainerActionListDialogActionConfigContainer::ContentChanged() {
  WrapBoxes();
  for (wxWindow* w : {static_cast<wxWindow*>(Param1Panel), static_cast<wxWindow*>(Param2Panel),
                      static_cast<wxWindow*>(Scope1Panel), static_cast<wxWindow*>(Scope2Panel),
                      static_cast<wxWindow*>(ParamsPanel), static_cast<wxWindow*>(ScopesPanel),
                      static_cast<wxWindow*>(OptionsPanel), static_cast<wxWindow*>(this)}) {
    w->InvalidateBestSize();
    w->Layout();
  }
  FireEvent(OnContentSizeChange, this);
}
