// The settings registry: declarations, value reads, value rules and resets.
// The settings files are in QNKSettingsFiles.cpp.
#include "QNKSettingsObject.h"

#include <cctype>
#include <cfenv>
#include <cmath>

#include "QNKBasic.h"
#include "QNKSettingsIntern.h"
#include "SprResGlobal.h"

bool SOIsIntegerText(const std::string& AText, int32_t& AValue) {
  const std::string t = Trim(AText);
  if (t.empty()) return false;
  int32_t v = 0;
  if (!TryStrToInt(t, v)) return false;
  AValue = v;
  return true;
}

const std::string& SOText(int32_t AIndex) {
  static const std::string empty;
  if (AIndex < 0 || AIndex >= SprResCount()) return empty;
  return SprRes(AIndex);
}

// ---------------------------------------------------------------------------
// Life cycle and properties

TSettingsObj::TSettingsObj(void* AOwner) : FOwner(AOwner) {
  SetProgFileExtSettings("cfg");
  ResetStandardValues();
}

TSettingsObj::~TSettingsObj() {
  FWindow.reset();
  FTabs.clear();
  FItems.clear();
  FControls.clear();
  FStoredPanels.clear();
}

void TSettingsObj::SetProgFileExtSettings(const std::string& AExt) {
  FProgFileExtSettings = AExt;
  FStartFileName = "start." + AExt;
}

void TSettingsObj::SetLanguage(SprLanguageId ALanguage) {
  if (ALanguage != FLanguage || SprResCount() == 0) {
    FLanguage = ALanguage;
    SprSetLanguage(ALanguage);
  }
  if (FWindow) FWindow->LanguageChanged();
}

void TSettingsObj::SetAlwaysOnTop(bool AValue) {
  if (AValue == FAlwaysOnTop) return;
  FAlwaysOnTop = AValue;
  if (OnApplyAlwaysOnTop) OnApplyAlwaysOnTop(AValue);
}

void TSettingsObj::SetWindowFormStyle(int32_t AStyle) {
  if (AStyle == FWindowFormStyle) return;
  FWindowFormStyle = AStyle;
  if (FWindow) FWindow->SetFormStyle(AStyle);
}

void TSettingsObj::SetSaveToAppDir(bool AValue) {
  if (IsInstalledInSystem) AValue = false;
  if (AValue == FSaveToAppDir) return;
  FSaveToAppDir = AValue;
  if (OnSaveSettingsChange) OnSaveSettingsChange();
}

void TSettingsObj::SetSaveWindowSize(bool AValue) {
  if (AValue == FSaveWindowSize) return;
  FSaveWindowSize = AValue;
  if (OnSaveSettingsChange) OnSaveSettingsChange();
}

void TSettingsObj::SetAutoSaveOnExit(bool AValue) {
  if (AValue == FAutoSaveOnExit) return;
  FAutoSaveOnExit = AValue;
  if (OnSaveSettingsChange) OnSaveSettingsChange();
}

TSettingsObj::TWindowFactory& TSettingsObj::WindowFactory() {
  static TWindowFactory factory;
  return factory;
}

void TSettingsObj::ShowSettingsDialog(int32_t APageID) {
  if (WindowFactory()) FWindow = WindowFactory()(*this, APageID);
}

void TSettingsObj::ShowMessage(int32_t ACaptionIndex, int32_t ATextIndex, TSOMessageKind AKind) {
  if (FDialogs) FDialogs->MessageBox(SOText(ACaptionIndex), SOText(ATextIndex), AKind);
}

// ---------------------------------------------------------------------------
// Declaring

int32_t TSettingsObj::AddTab(int32_t ACaptionTextIndex, const std::string& AIniSection) {
  TSOTabRec t;
  t.CaptionTextIndex = ACaptionTextIndex;
  t.MenuCaptionTextIndex = ACaptionTextIndex;
  t.MenuDivider = false;
  t.IniSection = AIniSection;
  FTabs.push_back(std::move(t));
  return static_cast<int32_t>(FTabs.size()) - 1;
}

int32_t TSettingsObj::AddItem(int32_t ATab, int32_t ACaptionTextIndex, bool AStored, const std::string& AIniKey,
                              int32_t ADefaultInt, const std::string& ADefaultStr, int32_t AID, bool AAddBeside,
                              int32_t AIndent, int32_t AItemWidth) {
  const int32_t n = ItemCount();
  int32_t slot;
  if (AID < 0) {
    slot = n;
  } else {
    slot = AID;
    if (slot < n && FItems[slot].InUse)
      throw std::runtime_error("SO-CONTROL-ID " + std::to_string(AID) + " ALREADY IN USE - LEN=" +
                               std::to_string(n) + " - INIKEY=" + AIniKey);
  }
  if (slot >= n) FItems.resize(static_cast<size_t>(slot) + 1);
  TSOItemRec& r = FItems[slot];
  const TSOControlType keepType = r.ItemType;
  r = TSOItemRec{};
  r.ItemType = keepType;
  r.InUse = true;
  r.Tab = ATab;
  r.ID = slot;
  r.GroupIndex = -1;
  r.Stored = AStored;
  r.CaptionTextIndex = ACaptionTextIndex;
  r.DialogTextIndex = 0;
  r.TargetIndex = -1;
  r.Indent = AIndent;
  r.ItemWidth = AItemWidth;
  r.IniKey = AIniKey;
  r.ValueInt = r.DefaultInt = ADefaultInt;
  r.ValueStr = r.DefaultStr = ADefaultStr;
  r.AddBeside = AAddBeside;
  return slot;
}

int32_t TSettingsObj::AddLabel(int32_t ATab, int32_t ACaptionTextIndex, bool AIsHeading, bool AAddBeside,
                               int32_t AIndent, int32_t AItemWidth, int32_t AID) {
  const int32_t id = AddItem(ATab, ACaptionTextIndex, false, "", 0, "", AID, AAddBeside, AIndent, AItemWidth);
  FItems[id].ItemType = AIsHeading ? ctHeading : ctLabel;
  return id;
}

int32_t TSettingsObj::AddCheckBox(int32_t ATab, int32_t ACaptionTextIndex, bool AAsRadioButton,
                                  const std::string& AIniKey, bool ADefault, int32_t AID, bool AAddBeside,
                                  int32_t AIndent) {
  const int32_t id = AddItem(ATab, ACaptionTextIndex, true, AIniKey, ADefault ? 1 : 0, ADefault ? "1" : "0", AID,
                             AAddBeside, AIndent, 0);
  FItems[id].ItemType = AAsRadioButton ? ctRadioButton : ctCheckBox;
  return id;
}

int32_t TSettingsObj::AddEdit(int32_t ATab, int32_t ACaptionTextIndex, bool ACaptionRight, const std::string& AIniKey,
                              const std::string& ADefault, int32_t AID, bool AAddBeside, int32_t AIndent,
                              int32_t AItemWidth) {
  int32_t defInt = 0;
  if (!SOIsIntegerText(ADefault, defInt)) defInt = 0;
  const int32_t id =
      AddItem(ATab, ACaptionTextIndex, true, AIniKey, defInt, ADefault, AID, AAddBeside, AIndent, AItemWidth);
  FItems[id].ItemType = ACaptionRight ? ctEditTextRight : ctEditTextTop;
  return id;
}

int32_t TSettingsObj::AddPlainEdit(int32_t ATab, const std::string& AIniKey, const std::string& ADefault, int32_t AID,
                                   bool AAddBeside, int32_t AIndent, int32_t AItemWidth) {
  const int32_t id = AddEdit(ATab, 0, false, AIniKey, ADefault, AID, AAddBeside, AIndent, AItemWidth);
  FItems[id].ItemType = ctEdit;
  return id;
}

int32_t TSettingsObj::AddFontNameEdit(int32_t ATab, int32_t ACaptionTextIndex, bool ACaptionRight,
                                      const std::string& AIniKey, const std::string& ADefault, int32_t AID,
                                      bool AAddBeside, int32_t AIndent, int32_t AItemWidth) {
  const int32_t id =
      AddItem(ATab, ACaptionTextIndex, true, AIniKey, 0, ADefault, AID, AAddBeside, AIndent, AItemWidth);
  FItems[id].ItemType = ACaptionRight ? ctFontNameEditTextRight : ctFontNameEditTextTop;
  return id;
}

int32_t TSettingsObj::AddCodePageComboBox(int32_t ATab, int32_t ACaptionTextIndex, bool ACaptionRight,
                                          const std::string& AIniKey, int32_t ADefaultCodePage, int32_t AID,
                                          bool AAddBeside, int32_t AIndent, int32_t AItemWidth) {
  const int32_t id = AddItem(ATab, ACaptionTextIndex, true, AIniKey, ADefaultCodePage, CodePageKey(ADefaultCodePage),
                             AID, AAddBeside, AIndent, AItemWidth);
  FItems[id].ItemType = ACaptionRight ? ctCodePageComboBoxTextRight : ctCodePageComboBoxTextTop;
  return id;
}

int32_t TSettingsObj::AddRadioGroup(int32_t ATab, const std::string& AIniKey, int32_t ADefault, int32_t AGroupID) {
  const int32_t id = AddItem(ATab, -1, true, AIniKey, ADefault, std::to_string(ADefault), AGroupID, false, 0, 0);
  FItems[id].ItemType = ctRadioGroup;
  FItems[id].GroupMembers.clear();
  return id;
}

int32_t TSettingsObj::AddRadioGroupButton(int32_t ATab, int32_t AGroupID, int32_t AValue, const std::string& AKey,
                                          int32_t ACaptionTextIndex, bool AAddBeside, int32_t AIndent,
                                          int32_t AItemWidth, int32_t AID) {
  // The group must be declared first; a missing one counts as default 0.
  const int32_t groupDefault = ValidID(AGroupID) ? FItems[AGroupID].DefaultInt : 0;
  const bool on = AValue == groupDefault;
  const int32_t id = AddItem(ATab, ACaptionTextIndex, false, "", on ? 1 : 0, on ? "1" : "0", AID, AAddBeside,
                             AIndent, AItemWidth);
  TSOItemRec& r = FItems[id];
  r.ItemType = ctRadioGroupButton;
  r.ID = AValue;
  r.RadioKey = AKey;
  r.GroupIndex = AGroupID;
  if (ValidID(AGroupID)) FItems[AGroupID].GroupMembers.push_back(id);
  return id;
}

int32_t TSettingsObj::AddTextDialogButton(int32_t ATab, int32_t ACaptionTextIndex, const std::string& AIniKey,
                                          const std::string& ADefault, int32_t AID, bool AAddBeside,
                                          int32_t AIndent) {
  const int32_t id = AddItem(ATab, ACaptionTextIndex, true, AIniKey, 0, ADefault, AID, AAddBeside, AIndent, 0);
  FItems[id].ItemType = ctTextDialogButton;
  return id;
}

int32_t TSettingsObj::AddResetButton(int32_t ATab, int32_t ACaptionTextIndex, int32_t AItemID, bool AAddBeside,
                                     int32_t AIndent, int32_t AID) {
  const int32_t id =
      AddItem(ATab, ACaptionTextIndex, false, "", AItemID, std::to_string(AItemID), AID, AAddBeside, AIndent, 0);
  FItems[id].ItemType = ctResetButton;
  return id;
}

int32_t TSettingsObj::AddCharacterSetCheckBox(int32_t ATab, int32_t ACaptionTextIndex, int32_t ATargetID,
                                              const std::string& ACharacters, bool AAddBeside, int32_t AIndent,
                                              int32_t AID) {
  const int32_t id = AddItem(ATab, ACaptionTextIndex, false, "", 0, ACharacters, AID, AAddBeside, AIndent, 0);
  FItems[id].ItemType = ctCharacterSetCheckBox;
  FItems[id].TargetIndex = ATargetID;
  return id;
}

bool TSettingsObj::SetItemDialogText(int32_t AID, int32_t ATextIndex) {
  if (!ValidID(AID)) return false;
  FItems[AID].DialogTextIndex = ATextIndex;
  return true;
}

int32_t TSettingsObj::RegisterControl(ISORegisteredControl* AControl, int32_t AControlType,
                                      const std::string& AIniSection, const std::string& AIniKey,
                                      int32_t ADefaultInt, const std::string& ADefaultStr) {
  TSOControlRec r;
  r.Control = AControl;
  r.ControlType = AControlType;
  r.IniSection = AIniSection;
  r.IniKey = AIniKey;
  r.DefaultInt = ADefaultInt;
  r.DefaultStr = ADefaultStr;
  FControls.push_back(std::move(r));
  return static_cast<int32_t>(FControls.size()) - 1;
}

int32_t TSettingsObj::RegisterRawPanel(std::unique_ptr<ISORegisteredControl> APanel, bool AFollowWritingDirection) {
  if (!APanel) return -1;
  FOwnedControls.push_back(std::move(APanel));
  const int32_t i = RegisterControl(FOwnedControls.back().get(), rcRawPanel, "", "", 0, "");
  FControls[static_cast<size_t>(i)].WithIDs = AFollowWritingDirection;
  return i;
}

int32_t TSettingsObj::RegisterComboBox(ISORegisteredControl* ACombo, const std::string& AIniSection,
                                       const std::string& AIniKey, const std::string& ADefault) {
  return RegisterControl(ACombo, rcComboBox, AIniSection, AIniKey, 0, ADefault);
}

// ---------------------------------------------------------------------------
// Reading

std::string TSettingsObj::GetItemValueStr(int32_t AID, const std::string& ADefault) const {
  return ValidID(AID) ? FItems[AID].ValueStr : ADefault;
}

bool TSettingsObj::GetItemValueBool(int32_t AID, bool ADefault) const {
  return ValidID(AID) ? FItems[AID].ValueInt == 1 : ADefault;
}

int32_t TSettingsObj::GetItemValueInt(int32_t AID, int32_t ADefault) const {
  if (!ValidID(AID)) return ADefault;
  const TSOItemRec& r = FItems[AID];
  int32_t v = 0;
  if (SOIsIntegerText(r.ValueStr, v)) return v;
  const double f = StrToFloatTolerant(Trim(r.ValueStr), true, static_cast<double>(r.ValueInt));
  if (!std::isfinite(f)) return r.ValueInt;
  // Halves go to the even neighbour; numbers beyond the 32-bit range are
  // clamped to it.
  const int old = std::fegetround();
  std::fesetround(FE_TONEAREST);
  const double rounded = std::nearbyint(f);
  std::fesetround(old);
  if (rounded >= 2147483647.0) return INT32_MAX;
  if (rounded <= -2147483648.0) return INT32_MIN;
  return static_cast<int32_t>(rounded);
}

long double TSettingsObj::GetItemValueFloat(int32_t AID, long double ADefault) const {
  if (!ValidID(AID)) return ADefault;
  const std::string t = Trim(FItems[AID].ValueStr);
  double v = 0;
  if (TryStrToFloatTolerant(t, v)) return v;
  int32_t a = 0, b = 0;
  if (SplitTwoInts(t, "/", a, b) && b != 0) return static_cast<long double>(a) / static_cast<long double>(b);
  return ADefault;
}

std::string TSettingsObj::GetTabCaption(int32_t AIndex) const {
  if (AIndex < 0 || AIndex >= GetCustomTabCount()) return std::string();
  return SOText(FTabs[AIndex].MenuCaptionTextIndex);
}

bool TSettingsObj::GetTabMenuDivider(int32_t AIndex) const {
  if (AIndex < 0 || AIndex >= GetCustomTabCount()) return false;
  return FTabs[AIndex].MenuDivider;
}

int32_t TSettingsObj::RadioGroupValueFromKey(int32_t AGroupIndex, const std::string& AKey, int32_t ADefault) const {
  if (!ValidID(AGroupIndex)) return ADefault;
  for (int32_t m : FItems[AGroupIndex].GroupMembers)
    if (ValidID(m) && FItems[m].RadioKey == AKey) return FItems[m].ID;
  return ADefault;
}

std::string TSettingsObj::GetLocalProgName() const {
  return (FLanguage == 1 && !ProgNameDE.empty()) ? ProgNameDE : ProgName;
}

// ---------------------------------------------------------------------------
// Resetting

void TSettingsObj::ResetStandardValues() {
  CodePage = 65001;
  CodePageWriteBOM = false;
  FAlwaysOnTop = false;
  // The value is set directly (no change event fires), but the windows take
  // the style it stands for: left alone, the main and settings windows
  // stayed above all others after a reset while the setting read off, and
  // nothing but switching it on and off again brought them back.
  ApplyAlwaysOnTop();
}

void TSettingsObj::ApplyAlwaysOnTop() {
  if (OnApplyAlwaysOnTop) OnApplyAlwaysOnTop(FAlwaysOnTop);
}

void TSettingsObj::ResetItem(int32_t AIndex) {
  if (!ValidID(AIndex)) return;
  TSOItemRec& r = FItems[AIndex];
  r.ValueStr = r.DefaultStr;
  r.ValueInt = r.DefaultInt;
  if (FWindow) FWindow->ResetItemControl(AIndex);
}

void TSettingsObj::ResetSettings() {
  ResetStandardValues();
  for (auto& r : FItems) {
    r.ValueStr = r.DefaultStr;
    r.ValueInt = r.DefaultInt;
  }
  for (auto& c : FControls) {
    if (!c.Control) continue;
    switch (c.ControlType) {
      case rcSettingsContainer:
      case rcFileListView:
      case rcSaveSettingsContainer:
        c.Control->ResetOwnSettings();
        break;
      case rcCheckBox:
      case rcRadioButton:
        c.Control->SetChecked(c.DefaultInt == 1);
        break;
      case rcComboBox:
        c.Control->SetText(c.DefaultStr);
        break;
      case rcTextComboBox:
        c.Control->SetText(c.DefaultStr);
        c.Control->SetLanguage(FLanguage);
        break;
      case rcCollapsiblePanel:
      case rcCollapsibleSplitterPanelState:
        c.Control->SetOpenState(c.DefaultInt);
        break;
      case rcVirtualListView:
        c.Control->SetRows({}, c.WithIDs, c.WithChecked);
        break;
      default:
        break;
    }
  }
  if (FWindow) FWindow->RefreshWindowControls();
  if (OnResetSettings) OnResetSettings(*this);
}

void TSettingsObj::ArrangeRegisteredContainers() {
  for (auto& c : FControls)
    if (c.Control && c.ControlType == rcSettingsContainer) c.Control->ArrangeControls();
}

void TSettingsObj::UpdateRegisteredControlsLanguage(SprLanguageId ALanguage) {
  for (auto& c : FControls) {
    if (!c.Control) continue;
    switch (c.ControlType) {
      case rcSettingsContainer:
      case rcFileListView:
      case rcSaveSettingsContainer:
      case rcTextComboBox:
        c.Control->SetLanguage(ALanguage);
        break;
      case rcRawPanel:
        // Only a panel registered with its first flag set is mirrored. The
        // panel's children are flipped for the language; the control's
        // SetRightToLeft, called here before, does nothing for a panel.
        if (c.WithIDs) c.Control->FlipForLanguage(ALanguage);
        break;
      default:
        break;
    }
  }
}

void TSettingsObj::SetContainersURLAppendix(const std::string& AAppendix, const std::string& AAppendixForURLPart) {
  for (auto& c : FControls)
    if (c.Control && c.ControlType == rcSettingsContainer) c.Control->SetURLAppendix(AAppendix, AAppendixForURLPart);
}

// ---------------------------------------------------------------------------
// Value rules of the settings window

void TSettingsObj::ItemControlChange(int32_t AID, const TSOControlValue& AValue) {
  if (!ValidID(AID)) return;
  TSOItemRec& r = FItems[AID];
  std::string v = NotGivenStr();
  int32_t n = 0;
  auto editRule = [&](const std::string& AText) {
    v = AText;
    if (!SOIsIntegerText(v, n)) n = r.DefaultInt;
  };
  switch (r.ItemType) {
    case ctCheckBox:
      v = AValue.Checked ? "1" : "0";
      n = AValue.Checked ? 1 : 0;
      break;
    case ctRadioButton:
    case ctRadioGroupButton:
      if (!AValue.Checked) return;
      v = "1";
      n = 1;
      break;
    case ctEdit:
    case ctEditTextTop:
    case ctEditTextRight:
    case ctComboBox:
    case ctComboBoxTextTop:
    case ctComboBoxTextRight:
      editRule(AValue.Text);
      break;
    case ctTextDialogButton:
      editRule(r.ValueStr);
      break;
    case ctColorEditTextTop:
    case ctColorEditTextRight: {
      std::string hex;
      for (char c : AValue.Text)
        if (c != '#') hex.push_back(c);
      bool ok = hex.size() == 6;
      for (char c : hex) ok = ok && std::isxdigit(static_cast<unsigned char>(c));
      if (ok) {
        v = AValue.Text;
        n = AValue.Number;
      }
      break;
    }
    case ctFontNameEditTextTop:
    case ctFontNameEditTextRight:
      v = AValue.Text;
      n = 0;
      break;
    case ctCodePageComboBoxTextTop:
    case ctCodePageComboBoxTextRight:
    case ctFontStyleComboBoxTextRight:
    case ctFontStyleComboBoxTextTop:
      v = AValue.Text;
      n = AValue.Number;
      break;
    case ctAlignmentComboBoxTextTop:
    case ctAlignmentComboBoxTextRight: {
      static const char* const kNames[] = {"left", "right", "center"};
      if (AValue.Number >= 0 && AValue.Number <= 2) {
        v = kNames[AValue.Number];
        n = AValue.Number;
      }
      break;
    }
    case ctAlignmentVerticalComboBoxTextTop:
    case ctAlignmentVerticalComboBoxTextRight: {
      static const char* const kNames[] = {"top", "center", "bottom"};
      if (AValue.Number >= 0 && AValue.Number <= 2) {
        v = kNames[AValue.Number];
        n = AValue.Number;
      }
      break;
    }
    default:
      return;
  }
  if (IsNotGiven(v)) return;
  r.ValueStr = v;
  r.ValueInt = n;
  if (r.ItemType == ctRadioGroupButton && ValidID(r.GroupIndex)) {
    TSOItemRec& g = FItems[r.GroupIndex];
    g.ValueStr = r.RadioKey;
    g.ValueInt = r.ID;
    if (OnCustomControlChange) OnCustomControlChange(r.GroupIndex, r.RadioKey, r.ID);
    return;
  }
  if (OnCustomControlChange) OnCustomControlChange(AID, v, n);
}

void TSettingsObj::TextDialogButtonClick(int32_t AID) {
  if (!ValidID(AID) || !FDialogs) return;
  TSOItemRec& r = FItems[AID];
  const std::string label = r.DialogTextIndex > 0 ? SOText(r.DialogTextIndex) : std::string();
  const std::string result =
      FDialogs->InputMemoDialog(SOText(r.CaptionTextIndex), label, SOText(197), SOText(205), r.ValueStr);
  if (IsNotGiven(result)) return;
  r.ValueStr = result;
  ItemControlChange(AID, TSOControlValue{});
}

void TSettingsObj::ResetButtonClick(int32_t AID) {
  if (!ValidID(AID)) return;
  TStrArray pieces;
  Explode(pieces, ",", FItems[AID].ValueStr);
  for (const auto& p : pieces) {
    int32_t id = 0;
    if (SOIsIntegerText(p, id) && ValidID(id)) ResetItem(id);
  }
}

void TSettingsObj::CharacterSetCheckBoxChange(int32_t AID, bool AChecked) {
  if (!ValidID(AID)) return;
  const int32_t target = FItems[AID].TargetIndex;
  if (!ValidID(target)) return;
  TStrArrayObj chars;
  chars.AddCharacters(FItems[AID].ValueStr);
  std::string t = FItems[target].ValueStr;
  for (const auto& c : chars.Items) {
    if (c.empty()) continue;
    if (AChecked) {
      if (t.find(c) == std::string::npos) t += c;
    } else {
      t = StrReplace(t, c, "");
    }
  }
  FItems[target].ValueStr = t;
  if (FWindow) FWindow->RefreshItemControl(target, true);
}

void TSettingsObj::ButtonClick(int32_t AID) {
  if (ValidID(AID) && FItems[AID].ItemType == ctButton && OnButtonClick) OnButtonClick(AID);
}
