#include "QNKSettingsContainerData.h"

#include <cmath>
#include <filesystem>
#include <set>

#include "QNKActionLists.h"
#include "QNKBasic.h"
#include "QNKDocINI.h"
#include "QNKTextFiles.h"

namespace {

// Keys a tab's section keeps for itself; records may not use them: a record
// keyed like one of them overwrote the tab's state (or the action list's
// default text or height) in the file, and a load read it back as that.
bool IsReservedKey(const std::string& AKey) {
  return AKey == "active" || AKey == "open" || AKey == "default" || AKey == "height";
}

std::string Trimmed(const std::string& AText) {
  size_t b = 0, e = AText.size();
  while (b < e && static_cast<unsigned char>(AText[b]) <= ' ') ++b;
  while (e > b && static_cast<unsigned char>(AText[e - 1]) <= ' ') --e;
  return AText.substr(b, e - b);
}

}  // namespace

int32_t TSettingsContainerData::AddTab(const std::string& ACaption, const std::string& ASection,
                                       TSettingsContainerTabType ATabType, bool ADefaultActive, int32_t ALevel,
                                       TSettingsContainerStandardTabType AStandard) {
  TSettingsContainerTabData t;
  t.Caption = ACaption;
  t.Section = ASection;
  t.TabType = ATabType == scTabTypeDefault ? DefaultTabType : ATabType;
  t.Level = ALevel;
  t.StandardTabType = AStandard;
  t.DefaultActive = ADefaultActive || t.TabType == scTabTypeLabel;
  t.DefaultOpen = DefaultTabOpen;
  t.Active = t.DefaultActive;
  t.Open = t.DefaultOpen;
  // A tab belongs to the last group tab before it (a group tab to itself).
  for (int32_t i = static_cast<int32_t>(Tabs.size()) - 1; i >= 0 && ALevel != 1; --i)
    if (Tabs[i].Level == 1) {
      t.GroupIndex = i;
      break;
    }
  if (ALevel == 1) t.GroupIndex = static_cast<int32_t>(Tabs.size());
  Tabs.push_back(t);
  return static_cast<int32_t>(Tabs.size()) - 1;
}

int32_t TSettingsContainerData::AddControl(int32_t ATab, int32_t AKind, const std::string& AKey,
                                           const std::string& ACaption, const std::string& ADefaultStr,
                                           int32_t ADefaultInt) {
  TSettingsContainerControl c;
  c.TabIndex = ATab;
  c.Kind = AKind;
  c.Key = IsReservedKey(AKey) ? std::string() : AKey;
  c.Caption = ACaption;
  c.DefaultStr = c.ValueStr = ADefaultStr;
  c.DefaultInt = c.ValueInt = ADefaultInt;
  // Only kinds that carry a value are stored.
  c.Stored = !c.Key.empty();
  if (AKind == sckActionList) {
    c.LinkIndex = static_cast<int32_t>(ActionLists.size());
    TSettingsContainerActionListState s;
    s.ControlID = static_cast<int32_t>(Controls.size());
    s.Height = static_cast<int32_t>(std::lrint(kActionListDefaultHeight * GetScaleFactor(true)));
    ActionLists.push_back(s);
  }
  Controls.push_back(c);
  return static_cast<int32_t>(Controls.size()) - 1;
}

int32_t TSettingsContainerData::AddRadioButton(int32_t AGroup, const std::string& ACaption, const std::string& AStrId,
                                               int32_t AValue) {
  if (!ValidControl(AGroup)) return -1;
  int32_t id = AddControl(Controls[AGroup].TabIndex, sckRadioGroupButton, std::string(), ACaption);
  Controls[id].LinkIndex = AGroup;
  Controls[id].StrId = AStrId;
  Controls[id].RadioValue = AValue;
  Controls[id].ParentMode = Controls[AGroup].ParentMode;
  Controls[AGroup].Children.push_back(id);
  return id;
}

int32_t TSettingsContainerData::AddListChild(int32_t AList, const std::string& ACaption, const std::string& AStrId) {
  if (!ValidControl(AList)) return -1;
  int32_t id = AddControl(Controls[AList].TabIndex, sckValue, std::string(), ACaption);
  // Children are described by their parent; they build nothing of their own.
  Controls[id].Used = false;
  Controls[id].StrId = AStrId;
  Controls[id].LinkIndex = AList;
  TSettingsContainerControl& list = Controls[AList];
  list.Children.push_back(id);
  if (list.Kind == sckListBox || list.Kind == sckListBox2) {
    list.DefaultIntValues.push_back(id);
    list.IntValues = list.DefaultIntValues;
    list.DefaultStr = list.ValueStr = JoinListKeys(AList);
  }
  return id;
}

int32_t TSettingsContainerData::AddListData(const std::vector<TSettingsContainerListInitializationDataRec>& AItems) {
  ListInitializationData.push_back(AItems);
  return static_cast<int32_t>(ListInitializationData.size()) - 1;
}

void TSettingsContainerData::SetDefault(int32_t AControlID, const std::string& ADefaultStr, int32_t ADefaultInt) {
  if (!ValidControl(AControlID)) return;
  TSettingsContainerControl& c = Controls[AControlID];
  c.DefaultStr = c.ValueStr = ADefaultStr;
  c.DefaultInt = c.ValueInt = ADefaultInt;
}

void TSettingsContainerData::SetDefaultIntValues(int32_t AControlID, const TIntArray& AValues) {
  if (!ValidControl(AControlID)) return;
  Controls[AControlID].DefaultIntValues = AValues;
  Controls[AControlID].IntValues = AValues;
}

// ---------------------------------------------------------------------------

bool TSettingsContainerData::TextToInt(const std::string& AText, int32_t& AValue) {
  // The platform's integer syntax, as the settings object reads its items
  // (base prefixes "$", "0x", "%", "&" included): decimal digits alone read
  // "$14" as no number, and a radio group loaded with it got its default.
  const std::string s = Trimmed(AText);
  int32_t v = 0;
  if (s.empty() || !TryStrToInt(s, v)) return false;
  AValue = v;
  return true;
}

int32_t TSettingsContainerData::EditValueInt(const std::string& AText, int32_t ADefault) {
  int32_t v = 0;
  return TextToInt(AText, v) ? v : ADefault;
}

double TSettingsContainerData::GetScaleFactor(bool AScale) const {
  if (AScale && ScreenPixelsPerInch != 96 && ScreenPixelsPerInch != 0) return ScreenPixelsPerInch / 96.0;
  return 1.0;
}

int32_t TSettingsContainerData::FindRadioValue(int32_t AGroupIndex, const std::string& AKey, int32_t ADefault) const {
  if (!ValidControl(AGroupIndex)) return ADefault;
  for (int32_t child : Controls[AGroupIndex].Children)
    if (ValidControl(child) && Controls[child].StrId == AKey) return Controls[child].RadioValue;
  return ADefault;
}

std::string TSettingsContainerData::JoinListKeys(int32_t AControlID) const {
  std::string s;
  if (!ValidControl(AControlID)) return s;
  bool first = true;
  for (int32_t id : Controls[AControlID].IntValues) {
    if (!ValidControl(id)) continue;
    if (!first) s += '|';
    s += Controls[id].StrId;
    first = false;
  }
  return s;
}

TIntArray TSettingsContainerData::ParseListOrder(int32_t AControlID, const std::string& AText) const {
  TIntArray order;
  if (!ValidControl(AControlID)) return order;
  const TSettingsContainerControl& list = Controls[AControlID];
  // Replace every "|key|" by "|record index|"; the separators are shared by
  // neighbours, so replace until nothing changes.
  std::string s = "|" + AText + "|";
  for (int32_t child : list.Children) {
    if (!ValidControl(child)) continue;
    const std::string from = "|" + Controls[child].StrId + "|";
    const std::string to = "|" + std::to_string(child) + "|";
    size_t pos = 0;
    while ((pos = s.find(from, pos)) != std::string::npos) {
      s.replace(pos, from.size(), to);
      pos += to.size() - 1;
    }
  }
  std::set<int32_t> seen;
  const std::set<int32_t> children(list.Children.begin(), list.Children.end());
  size_t start = 0;
  while (start <= s.size()) {
    size_t bar = s.find('|', start);
    if (bar == std::string::npos) bar = s.size();
    int32_t v = 0;
    // Only the list's own items count: a number naming another record
    // would otherwise take the place of an item.
    if (TextToInt(s.substr(start, bar - start), v) && children.count(v) && seen.insert(v).second) order.push_back(v);
    start = bar + 1;
  }
  if (order.size() != list.DefaultIntValues.size())
    for (int32_t child : list.Children)
      if (!seen.count(child)) {
        order.push_back(child);
        seen.insert(child);
      }
  if (order.size() != list.DefaultIntValues.size()) order = list.DefaultIntValues;
  return order;
}

void TSettingsContainerData::ApplyLoadedText(int32_t AControlID, const std::string& AText) {
  if (!ValidControl(AControlID)) return;
  TSettingsContainerControl& c = Controls[AControlID];
  const std::string t = Trimmed(AText);
  int32_t v = 0;
  if (TextToInt(t, v)) {
    c.ValueInt = v;
    return;
  }
  switch (c.Kind) {
    case sckListBox:
    case sckListBox2:
      // The trimmed text, as every other kind gets: untrimmed, "order= z|y|x"
      // lost its first key (" z" names no item).
      c.IntValues = ParseListOrder(AControlID, t);
      break;
    case sckRadioGroup:
      c.ValueInt = FindRadioValue(AControlID, t, c.DefaultInt);
      break;
    case sckAlignmentCombo:
      c.ValueInt = t == "right" ? 1 : t == "center" ? 2 : 0;
      break;
    case sckSizeTypeCombo: {
      c.ValueInt = 0;
      for (int32_t st = sizeTypeBestUnit; st <= sizeTypeTB; ++st)
        if (SizeTypeToStr(static_cast<TSizeType>(st)) == t) c.ValueInt = st;
      break;
    }
    case sckCodePageCombo:
      c.ValueInt = CodePageFromString(t);
      break;
    case sckLineBreakCombo:
      c.ValueInt = LineBreakTypeFromKey(t);
      break;
    default:
      c.ValueInt = 0;
  }
}

bool TSettingsContainerData::SaveSettings(TDocINI& AIni, bool ASaveNoDefaultValues) {
  bool listsWritten = true;
  for (int32_t w = 0; w < static_cast<int32_t>(ActionLists.size()); ++w)
    if (ActionLists[w].Modified && !SaveActionList(w)) listsWritten = false;
  const int32_t defaultHeight = static_cast<int32_t>(std::lrint(kActionListDefaultHeight * GetScaleFactor(true)));
  for (int32_t ti = 0; ti < TabCount(); ++ti) {
    const TSettingsContainerTabData& tab = Tabs[ti];
    if (tab.Section.empty()) continue;
    if (tab.TabType != scTabTypeLabel && (tab.Active || !ASaveNoDefaultValues))
      AIni.WriteBool(tab.Section, "active", tab.Active);
    if (tab.Open || !ASaveNoDefaultValues) AIni.WriteBool(tab.Section, "open", tab.Open);
    for (int32_t ci = 0; ci < static_cast<int32_t>(Controls.size()); ++ci) {
      const TSettingsContainerControl& c = Controls[ci];
      if (c.TabIndex != ti || !c.Used || !c.Stored || c.Key.empty()) continue;
      const std::string text = (c.Kind == sckListBox || c.Kind == sckListBox2) ? JoinListKeys(ci) : c.ValueStr;
      // The one-character "not given" marker is no value: it is never
      // written (a NUL byte in a settings file).
      if (!(ASaveNoDefaultValues && text == c.DefaultStr) && text != NotGivenStr())
        AIni.WriteString(tab.Section, c.Key, text);
      if (c.Kind == sckActionList && c.LinkIndex >= 0 && c.LinkIndex < static_cast<int32_t>(ActionLists.size())) {
        const TSettingsContainerActionListState& al = ActionLists[c.LinkIndex];
        if (!al.DefaultText.empty()) AIni.WriteString(tab.Section, "default", al.DefaultText);
        if (al.Height != defaultHeight) AIni.WriteInteger(tab.Section, "height", al.Height);
      }
    }
  }
  return listsWritten;
}

void TSettingsContainerData::LoadSettings(const TDocINI& AIni, bool ALoadDefaultValueIfNoKey, bool AScale) {
  Loading = true;
  for (int32_t ti = 0; ti < TabCount(); ++ti) {
    TSettingsContainerTabData& tab = Tabs[ti];
    if (tab.Section.empty()) continue;
    bool openDefault = tab.Open;
    if (ALoadDefaultValueIfNoKey) {
      if (tab.TabType != scTabTypeLabel) tab.Active = AIni.ReadBool(tab.Section, "active", false);
      openDefault = false;
    } else {
      tab.Active = AIni.ReadBool(tab.Section, "active", tab.Active);
    }
    if (tab.TabType == scTabTypeLabel) tab.Active = true;
    tab.Open = AIni.ReadBool(tab.Section, "open", openDefault);
    TabStateChangedByStorage(ti);
    for (int32_t ci = 0; ci < static_cast<int32_t>(Controls.size()); ++ci) {
      TSettingsContainerControl& c = Controls[ci];
      if (c.TabIndex != ti || !c.Used || !c.Stored || c.Key.empty()) continue;
      if (c.Kind == sckActionList && c.LinkIndex >= 0 && c.LinkIndex < static_cast<int32_t>(ActionLists.size())) {
        TSettingsContainerActionListState& al = ActionLists[c.LinkIndex];
        std::string def;
        if (AIni.TryReadString(tab.Section, "default", def))
          al.DefaultText = def;
        else if (ALoadDefaultValueIfNoKey)
          al.DefaultText.clear();
        int32_t h = 0;
        if (AIni.TryReadInteger(tab.Section, "height", h))
          al.PendingHeight = static_cast<int32_t>(std::lrint(h / GetScaleFactor(AScale)));
        else if (ALoadDefaultValueIfNoKey)
          al.PendingHeight = kActionListDefaultHeight;
      }
      std::string text;
      if (!AIni.TryReadString(tab.Section, c.Key, text)) {
        if (!ALoadDefaultValueIfNoKey) continue;
        text = c.DefaultStr;
      }
      c.ValueStr = text;
      c.Changed = true;
      ApplyLoadedText(ci, text);
    }
  }
  Loading = false;
  ValuesChangedByStorage();
}

void TSettingsContainerData::ResetToDefaults() {
  Loading = true;
  for (int32_t ti = 0; ti < TabCount(); ++ti) {
    Tabs[ti].Active = Tabs[ti].DefaultActive;
    Tabs[ti].Open = Tabs[ti].DefaultOpen;
    TabStateChangedByStorage(ti);
  }
  for (TSettingsContainerControl& c : Controls) {
    if (!c.Used) continue;
    c.ValueStr = c.DefaultStr;
    c.ValueInt = c.DefaultInt;
    c.IntValues = c.DefaultIntValues;
    c.Changed = false;
  }
  Loading = false;
  ValuesChangedByStorage();
}

// ---------------------------------------------------------------------------

int32_t TSettingsContainerData::TabActiveCount() const {
  int32_t n = 0;
  for (const TSettingsContainerTabData& t : Tabs)
    if (t.Active && t.TabType == scTabTypeCheckBox) ++n;
  return n;
}

std::vector<int32_t> TSettingsContainerData::UpdateTabCaptions(bool AShowNumberOfCheckedTabs) {
  std::vector<int32_t> changed;
  const int32_t n = TabCount();
  for (int32_t g = 0; g < n; ++g) {
    if (Tabs[g].Level != 1) continue;
    int32_t count = 0;
    for (int32_t i = g + 1; i < n && Tabs[i].Level != 1; ++i)
      if (Tabs[i].Active && Tabs[i].TabType == scTabTypeCheckBox) ++count;
    std::string base = Tabs[g].Caption;
    // The caption up to the character before the first "(" (the blank this
    // function puts before the count); a whole character, however many
    // bytes it takes.
    const size_t p = base.find('(');
    if (p != std::string::npos) {
      const size_t chars = UTF8Length(std::string_view(base).substr(0, p));
      base.resize(chars == 0 ? 0 : UTF8CharToByteIndex(base, chars - 1));
    }
    if (count > 0 && AShowNumberOfCheckedTabs) base += " (" + std::to_string(count) + ")";
    if (base != Tabs[g].Caption) {
      Tabs[g].Caption = base;
      changed.push_back(g);
    }
  }
  return changed;
}

bool TSettingsContainerData::ShouldReport(int32_t ATabID, bool AOnlyIfTabActive) const {
  if (!ValidTab(ATabID)) return !AOnlyIfTabActive;
  return !AOnlyIfTabActive || Tabs[ATabID].Active || Tabs[ATabID].AlwaysReportChanges;
}

// ---------------------------------------------------------------------------
// Action lists.

int32_t TSettingsContainerData::ActionListOfControl(int32_t AControlID) const {
  if (!ValidControl(AControlID) || Controls[AControlID].Kind != sckActionList) return -1;
  const int32_t w = Controls[AControlID].LinkIndex;
  return ValidActionList(w) ? w : -1;
}

std::string TSettingsContainerData::ActionListFolder(int32_t AWrapperIndex) const {
  if (!ValidActionList(AWrapperIndex)) return std::string();
  const std::string& sub = ActionLists[AWrapperIndex].Folder;
  std::string f;
  if (!sub.empty() && sub[0] == '/') {
    f = sub;
  } else {
    f = ActionListBaseFolder.empty() ? GetProgramFolder() : ActionListBaseFolder;
    if (!f.empty() && f.back() != '/') f += '/';
    f += sub;
  }
  if (!f.empty() && f.back() != '/') f += '/';
  return f;
}

// A list name is a file name relative to the list folder, "sub/x.ext" for a
// list in a subfolder: lists in subfolders used to be neither listed nor
// loadable. Only a name that could leave the folder is refused: empty, an
// absolute path, an empty, "." or ".." part, a backslash or a control
// character.
bool TSettingsContainerData::ActionListNameIsPlain(const std::string& AName) {
  if (AName.empty() || AName.front() == '/') return false;
  size_t start = 0;
  while (true) {
    const size_t slash = AName.find('/', start);
    const std::string part = AName.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    if (part.empty() || part == "." || part == "..") return false;
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  for (char ch : AName)
    if (ch == '\\' || static_cast<unsigned char>(ch) < 0x20) return false;
  return true;
}

std::string TSettingsContainerData::ActionListPath(int32_t AWrapperIndex, const std::string& AName) const {
  namespace fs = std::filesystem;
  if (!ValidActionList(AWrapperIndex) || !ActionListNameIsPlain(AName)) return std::string();
  const std::string folder = ActionListFolder(AWrapperIndex);
  if (folder.empty()) return std::string();
  const std::string path = folder + AName;
  // The resolved file must stand inside the resolved folder (a symbolic link
  // leading out of it is refused).
  std::error_code ec;
  fs::path realFolder = fs::weakly_canonical(fs::path(folder), ec);
  if (ec) return std::string();
  const fs::path realFile = fs::weakly_canonical(fs::path(path), ec);
  if (ec) return std::string();
  if (!realFolder.has_filename()) realFolder = realFolder.parent_path();
  auto f = realFolder.begin();
  auto p = realFile.begin();
  for (; f != realFolder.end(); ++f, ++p)
    if (p == realFile.end() || *p != *f) return std::string();
  if (p == realFile.end()) return std::string();  // the folder itself
  return path;
}

// The name of a list file relative to the list folder, "" when it lies
// outside it.
std::string TSettingsContainerData::ActionListNameOfPath(int32_t AWrapperIndex, const std::string& APath) const {
  const std::string folder = ActionListFolder(AWrapperIndex);
  if (folder.empty() || APath.compare(0, folder.size(), folder) != 0) return std::string();
  return APath.substr(folder.size());
}

bool TSettingsContainerData::SaveActionList(int32_t AWrapperIndex) {
  if (!ValidActionList(AWrapperIndex)) return false;
  if (OnSaveActionList) return OnSaveActionList(AWrapperIndex);
  TSettingsContainerActionListState& al = ActionLists[AWrapperIndex];
  bool ok = false;
  if (al.ListType == kActionListTypeDefault) {
    al.DefaultText = al.EditedText;
    ok = true;
  } else if (al.ListType == kActionListTypeFile) {
    // The file was named when the list was loaded; its name is checked again
    // so that no path from elsewhere is ever written.
    const std::string name = ActionListNameOfPath(AWrapperIndex, al.ListFile);
    const std::string path = ActionListPath(AWrapperIndex, name);
    ok = !path.empty() && path == al.ListFile && SaveActionListFile(path, al.EditedText);
  }
  // A list that could not be written keeps its edit: it stays modified, so
  // that the next save tries again and nothing the user typed is lost. The
  // edit used to be dropped all the same, with Modified false and no word
  // to anyone.
  if (!ok) return false;
  al.EditedText.clear();
  al.Modified = false;
  return true;
}
