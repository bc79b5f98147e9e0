#include "QNKActionLists.h"

#include <algorithm>
#include <cstdlib>
#include <unordered_set>

#include "QNKBasic.h"
#include "QNKTextFiles.h"
#include "SprResGlobal.h"

namespace {

const char kOptionLetters[] = "crawix";

// Entry AIndex of the UI text table, or AFallback when it is negative or not
// (yet) in the table.
std::string TextOr(int32_t AIndex, const char* AFallback) {
  if (AIndex < 0 || AIndex >= SprResCount()) return AFallback;
  return SprRes(AIndex);
}

// Turns every backslash + ALetter into ATo. Where the text holds an escaped
// backslash (two backslashes + ALetter), the text is cut there first, the
// pieces are decoded and joined again with backslash + ALetter, so the escaped
// form comes back as the literal two characters.
std::string DecodeOne(const std::string& AText, char ALetter, const std::string& ATo) {
  const std::string esc = std::string("\\") + ALetter;
  if (AText.find(esc) == std::string::npos) return AText;
  const std::string escEsc = std::string("\\\\") + ALetter;
  if (AText.find(escEsc) == std::string::npos) return StrReplace(AText, esc, ATo);
  TStrArray pieces;
  ExplodeByStr(pieces, escEsc, AText);
  for (auto& p : pieces) p = StrReplace(p, esc, ATo);
  return Implode(pieces, esc);
}

// The number of entries ParseIntList makes of AText, counted without making
// them: one for each number, the width of each "a-b" range that it accepts.
int64_t IntListEntryBound(const std::string& AText) {
  constexpr int64_t kMaxRange = 10000000;
  std::string text = StrReplace(AText, ";", ",");
  TStrArray items;
  Explode(items, ",", text);
  int64_t total = 0;
  for (const std::string& raw : items) {
    const std::string item = Trim(raw);
    int32_t v;
    if (TryStrToInt(item, v)) {
      ++total;
      continue;
    }
    int32_t a, b;
    if (SplitTwoInts(item, "-", a, b)) {
      const int64_t width = std::llabs(int64_t(a) - int64_t(b)) + 1;
      if (width <= kMaxRange) total += width;
    }
  }
  return total;
}

// ParseIntList with 1-based numbers lowered to 0-based indexes, unless the
// list would exceed its own cap or what is left of ABudget: then the list
// stays empty, as for a text that is no list. The budget keeps a text full
// of huge ranges from exhausting memory.
void BoundedIntList(TIntArray& AList, const std::string& AText, int64_t& ABudget) {
  AList.clear();
  const int64_t n = IntListEntryBound(AText);
  if (n > ActionListMaxIntListEntries || n > ABudget) return;
  ParseIntList(AList, AText, false, false, -1, 0);
  ABudget -= static_cast<int64_t>(AList.size());
}

// Fills element AIndex of the scope arrays of ARec from one scope text.
void SetScope(TActionListActionRecord& ARec, size_t AIndex, const std::string& AText, int64_t& ABudget) {
  if (AText == "SELECTED") {
    ARec.ScopeSelected[AIndex] = 1;
    ARec.ScopeAll[AIndex] = 0;
  } else if (AText == "ALL") {
    ARec.ScopeAll[AIndex] = 1;
    ARec.ScopeSelected[AIndex] = 0;
  } else {
    BoundedIntList(ARec.ScopeIntLists[AIndex], AText, ABudget);
    ARec.ScopeTexts[AIndex] = AText;
    ARec.ScopeAll[AIndex] = 0;
    ARec.ScopeSelected[AIndex] = 0;
  }
}

// An integer parameter is a decimal number: optional blanks, an optional sign
// and decimal digits in the 32-bit range; anything else gives 0. The run-time
// library's integer syntax read "$10", "x10" and "0x10" as hexadecimal (and
// "%" binary, "&" octal), so those texts gave 16 where the edit, which takes
// digits only, and every reader of the list expect a decimal number.
int32_t DecimalParamInt(const std::string& AText) {
  int32_t v = 0;
  return TryStrToIntPlain(AText, v, false) ? v : 0;
}

void SetParamValue(int32_t AKind, const std::string& AText, int32_t& AInt, double& AFloat, TIntArray& AList,
                   int64_t& ABudget) {
  switch (AKind) {
    case alParamInt:
      AInt = DecimalParamInt(AText);
      break;
    case alParamIntList:
      BoundedIntList(AList, AText, ABudget);
      break;
    case alParamFloat:
      AFloat = StrToFloatTolerant(AText, true, 0);
      break;
    default:
      break;
  }
}

bool HasLetter(const std::string& AText, char ALetter) { return AText.find(ALetter) != std::string::npos; }

}  // namespace

// ---------------------------------------------------------------------------
// Vocabulary
// ---------------------------------------------------------------------------

char ActionListOptionLetter(int32_t AOptionType) {
  if (AOptionType >= 0 && AOptionType <= 5) return kOptionLetters[AOptionType];
  return '\0';
}

void GetActionListOptionTypes(TIntArray& AList, bool AWithoutScopes) {
  AList.clear();
  const int32_t last = AWithoutScopes ? 5 : 9;
  for (int32_t i = 0; i <= last; ++i) AList.push_back(i);
}

int32_t GetOptionMask(const std::string& AOptions) {
  int32_t mask = 0;
  for (int32_t i = 0; i <= 5; ++i)
    if (HasLetter(AOptions, kOptionLetters[i])) mask |= 1 << i;
  return mask;
}

// ---------------------------------------------------------------------------
// TActionListObj
// ---------------------------------------------------------------------------

int32_t TActionListObj::AddActionType(const TActionListActionTypeRecord& AType) {
  const int32_t idx = GetActionTypeCount();
  ActionTypes.push_back(AType);
  TypeIndex.emplace(AType.Name, idx);
  return idx;
}

void TActionListObj::RebuildTypeIndex() {
  TypeIndex.clear();
  for (int32_t i = 0; i < GetActionTypeCount(); ++i) TypeIndex.emplace(ActionTypes[i].Name, i);
}

int32_t TActionListObj::IndexOfActionType(const std::string& AName) const {
  auto it = TypeIndex.find(AName);
  if (it == TypeIndex.end() || !IsTypeIndex(it->second)) return -1;
  return it->second;
}

void TActionListObj::GetActionTypeName(int32_t AActionIndex, std::string& AName) const {
  AName.clear();
  if (AActionIndex < 0 || AActionIndex >= GetActionCount()) return;
  const int32_t t = Actions[AActionIndex].ActionType;
  if (IsTypeIndex(t)) AName = ActionTypes[t].Name;
}

int32_t TActionListObj::IndexOfCommentType() const {
  for (int32_t i = 0; i < GetActionTypeCount(); ++i)
    if (ActionTypes[i].ScopeKind == alScopeComment) return i;
  return -1;
}

int32_t TActionListObj::CountOptions(TActionListOptionSet AOptions, bool AWithoutScopes,
                                     bool AWithoutPermissions) const {
  int32_t n = 0;
  for (int32_t i = 0; i < ActionListOptionTypeCount; ++i) {
    if (!(AOptions & ActionListOptionBit(i))) continue;
    if (AWithoutScopes && i >= 6 && i <= 9) continue;
    if (AWithoutPermissions && i >= 10) continue;
    ++n;
  }
  return n;
}

bool TActionListObj::TypeAllows(int32_t AActionType, int32_t AOption) const {
  return IsTypeIndex(AActionType) && (ActionTypes[AActionType].AllowedOptions & ActionListOptionBit(AOption)) != 0;
}

int32_t TActionListObj::IndexOfChoice(int32_t AActionType, const std::string& AName) const {
  if (!IsTypeIndex(AActionType)) return -1;
  const auto& choices = ActionTypes[AActionType].Choices;
  for (size_t i = 0; i < choices.size(); ++i)
    if (choices[i].Name == AName) return static_cast<int32_t>(i);
  return -1;
}

bool TActionListObj::FindChoice(int32_t AActionType, const std::string& AName, int32_t& AKind,
                                int32_t& AParam2CaptionText) const {
  AKind = 0;
  AParam2CaptionText = -1;
  const int32_t c = IndexOfChoice(AActionType, AName);
  if (c < 0) return false;
  const auto& ch = ActionTypes[AActionType].Choices[c];
  AKind = ch.Kind;
  AParam2CaptionText = ch.Param2CaptionText;
  return true;
}

bool TActionListObj::ChoiceUsesParam2(int32_t AActionType, const std::string& AName) const {
  int32_t kind = 0, cap = -1;
  if (!FindChoice(AActionType, AName, kind, cap)) return false;
  switch (kind) {
    case 0:
      return ActionTypes[AActionType].Param2Kind != alParamNone;
    case 2:
    case 3:
      return true;
    default:
      return false;
  }
}

bool TActionListObj::ActionChoiceIsKind3(int32_t AActionType, const std::string& AName) const {
  int32_t kind = 0, cap = -1;
  return FindChoice(AActionType, AName, kind, cap) && kind == 3;
}

bool TActionListObj::LoadFromText(const std::string& AText, bool ADecodeLineBreaks) {
  DecodeLineBreaks = ADecodeLineBreaks;
  ClearActions();
  TStrArray lines;
  ExplodeLines(lines, AText);
  for (const auto& line : lines) {
    if (line.empty()) continue;
    TStrArray fields;
    ExplodeQuoted(fields, line, " ", "\"");
    if (ADecodeLineBreaks)
      for (size_t i = 1; i < fields.size(); ++i) fields[i] = ActionListDecodeLineBreaks(fields[i]);
    AddActionFromFields(fields);
  }
  return !Actions.empty();
}

int32_t TActionListObj::AddActionFromFields(const TStrArray& AFields) {
  if (AFields.empty()) return -1;
  const int32_t t = IndexOfActionType(AFields[0]);
  if (t < 0) {
    const int32_t c = IndexOfCommentType();
    if (c < 0) return -1;
    return AddAction(c, Implode(AFields, " "), "", "", "");
  }
  const auto& type = ActionTypes[t];
  const size_t count = AFields.size();
  size_t k = 1;
  std::string scope, p1, p2, options;
  if (count >= 2 && type.ScopeKind != alScopeNone && type.ScopeKind != alScopeComment) {
    scope = AFields[1];
    k = 2;
  }
  if (k < count && type.Param1Kind != alParamNone) p1 = AFields[k++];
  if (k < count && type.Param2Kind != alParamNone) p2 = AFields[k++];
  if (k < count && CountOptions(type.AllowedOptions, true, true) > 0) options = AFields[k];
  return AddAction(t, p1, p2, scope, options);
}

int32_t TActionListObj::AddAction(int32_t AActionType, const std::string& AParam1, const std::string& AParam2,
                                  const std::string& AScope, const std::string& AOptions) {
  if (!IsTypeIndex(AActionType)) return -1;
  const auto& type = ActionTypes[AActionType];
  std::string p1 = AParam1, p2 = AParam2;
  if (type.Param1Kind == alParamChoice && type.Param2Kind != alParamNone && p2.empty() && !type.Choices.empty() &&
      TypeAllows(AActionType, alOptTypeFirstOptOmit) && IndexOfChoice(AActionType, p1) < 0) {
    p2 = p1;
    p1 = type.Choices[0].Name;
  }
  TActionListActionRecord rec;
  rec.ActionType = AActionType;
  rec.Param1 = p1;
  rec.Param2 = p2;
  rec.Scope = AScope;
  SetParamValue(type.Param1Kind, p1, rec.Param1Int, rec.Param1Float, rec.Param1IntList, FIntListBudget);
  SetParamValue(type.Param2Kind, p2, rec.Param2Int, rec.Param2Float, rec.Param2IntList, FIntListBudget);
  rec.Group = type.Group;
  const int32_t n = type.ScopeCount;
  if (n >= 1) {
    // Scope counts beyond two carry no parsed scopes; their arrays are
    // capped so that a careless table cannot make every action huge.
    const size_t len = static_cast<size_t>(std::min<int32_t>(n, 64));
    rec.ScopeIntLists.assign(len, TIntArray());
    rec.ScopeTexts.assign(len, std::string());
    rec.ScopeAll.assign(len, 0);
    rec.ScopeSelected.assign(len, 0);
    if (n == 1) {
      SetScope(rec, 0, AScope, FIntListBudget);
    } else if (n == 2) {
      std::string first, second;
      SplitTwoScopes(AScope, first, second);
      SetScope(rec, 0, first, FIntListBudget);
      SetScope(rec, 1, second, FIntListBudget);
    }
  }
  rec.Options = AOptions;
  rec.OptionMask = ::GetOptionMask(AOptions);
  Actions.push_back(std::move(rec));
  return GetActionCount() - 1;
}

std::string ActionListDecodeLineBreaks(const std::string& AText) {
  if (AText.find("\\r") == std::string::npos && AText.find("\\n") == std::string::npos) return AText;
  return DecodeOne(DecodeOne(AText, 'r', "\r"), 'n', "\n");
}

std::string ActionListLineFromFields(const TActionListActionTypeRecord& AType, const std::string& AName,
                                     const std::string& AScope, const std::string& AParam1,
                                     const std::string& AParam2, const std::string& AOptions) {
  const auto allows = [&](int32_t o) { return (AType.AllowedOptions & ActionListOptionBit(o)) != 0; };
  std::string p1 = AParam1, p2 = AParam2;
  if (AType.Param1Kind == alParamChoice && AType.Param2Kind != alParamNone && !AType.Choices.empty() &&
      allows(alOptTypeFirstOptOmit) && p1 == AType.Choices[0].Name) {
    p1 = p2;
    p2.clear();
  }
  TStrArray f;
  f.push_back(AName);
  if (AType.ScopeKind != alScopeNone && AType.ScopeKind != alScopeComment) f.push_back(AScope);
  if (AType.Param1Kind != alParamNone) {
    if (!p1.empty())
      f.push_back(p1);
    else if (allows(alOptTypeParam1CanBeEmptyString) && (!p2.empty() || !AOptions.empty()))
      f.push_back("");
  }
  if (AType.Param2Kind != alParamNone) {
    if (!p2.empty())
      f.push_back(p2);
    else if (allows(alOptTypeParam2CanBeEmptyString) && !AOptions.empty())
      f.push_back("");
  }
  if (!AOptions.empty()) f.push_back(AOptions);
  return ImplodeQuoted(f, ' ', '"', true) + "\n";
}

// ---------------------------------------------------------------------------
// Row table
// ---------------------------------------------------------------------------

bool TActionListRowTable::HasSelectedItems() const {
  return std::any_of(Items.begin(), Items.end(), [](const TActionListRow& r) { return r.Selected; });
}

int32_t TActionListRowTable::GetNextFreeID(int32_t AMinID) const {
  int32_t maxID = INT32_MIN;
  for (const auto& r : Items) maxID = std::max(maxID, r.ID);
  if (Items.empty() || maxID < AMinID || maxID == INT32_MAX) return AMinID;
  return maxID + 1;
}

void TActionListRowTable::AddItemWithTag(int32_t AID, int32_t ATag, const TStrArray& AStrCells) {
  TActionListRow r;
  r.ID = AID;
  r.Tag = ATag;
  r.Cells = AStrCells;
  Items.push_back(std::move(r));
}

std::string TActionListRowTable::Cell(int32_t ARow, int ACell) const {
  if (ARow < 0 || ARow >= GetItemCount() || ACell < 0) return "";
  const auto& cells = Items[ARow].Cells;
  return static_cast<size_t>(ACell) < cells.size() ? cells[ACell] : std::string();
}

void TActionListRowTable::SetCell(int32_t ARow, int ACell, const std::string& AValue) {
  if (ARow < 0 || ARow >= GetItemCount() || ACell < 0 || ACell >= ActionListCellCount) return;
  auto& cells = Items[ARow].Cells;
  if (cells.size() < static_cast<size_t>(ActionListCellCount)) cells.resize(ActionListCellCount);
  cells[ACell] = AValue;
}

std::vector<int32_t> TActionListRowTable::TouchedRows() const {
  const bool sel = HasSelectedItems();
  std::vector<int32_t> rows;
  for (int32_t i = 0; i < GetItemCount(); ++i)
    if (!sel || Items[i].Selected) rows.push_back(i);
  return rows;
}

// ---------------------------------------------------------------------------
// Row operations
// ---------------------------------------------------------------------------

void ActionListTextToRows(TActionListRowTable& AList, TActionListObj& AActionList, const std::string& AText,
                          bool AReplace) {
  AActionList.LoadFromText(AText, false);
  int32_t firstID = 1;
  if (AReplace)
    AList.Clear();
  else
    firstID = AList.GetNextFreeID(1);
  std::unordered_set<int32_t> used;
  int32_t nextLow = 1;
  bool usedFilled = false;
  for (int32_t i = 0; i < AActionList.GetActionCount(); ++i) {
    const auto& a = AActionList.Actions[i];
    if (!AActionList.IsTypeIndex(a.ActionType)) continue;
    const auto& type = AActionList.ActionTypes[a.ActionType];
    std::string scope;
    if (type.ScopeKind == alScopeNone)
      scope = TextOr(type.Scope1AllCaptionText, "All");
    else if (type.ScopeKind == alScopeComment)
      scope = TextOr(ActionListCommentCaptionText, "Comment");
    else
      scope = a.Scope;
    int64_t id = int64_t(firstID) + i;
    if (id > INT32_MAX) {
      // The IDs above the largest one are used up: take the lowest free ones.
      if (!usedFilled)
        for (const auto& r : AList.Items) used.insert(r.ID);
      usedFilled = true;
      while (used.count(nextLow)) ++nextLow;
      id = nextLow;
    }
    used.insert(static_cast<int32_t>(id));
    AList.AddItemWithTag(static_cast<int32_t>(id), a.ActionType,
                         TStrArray{type.Name, scope, a.Param1, a.Param2, a.Options});
  }
  AList.Invalidate();
  AActionList.ClearActions();
}

void ActionListRowsToText(std::string& AText, const TActionListRowTable& AList, const TActionListObj& AActionList,
                          bool AOnlySelected) {
  AText.clear();
  for (int32_t i = 0; i < AList.GetItemCount(); ++i) {
    const auto& row = AList.Items[i];
    if (AOnlySelected && !row.Selected) continue;
    if (!AActionList.IsTypeIndex(row.Tag)) continue;
    AText += ActionListLineFromFields(AActionList.ActionTypes[row.Tag], AList.Cell(i, ActionListCellAction),
                                      AList.Cell(i, ActionListCellScope), AList.Cell(i, ActionListCellParam1),
                                      AList.Cell(i, ActionListCellParam2), AList.Cell(i, ActionListCellOptions));
  }
}

void SplitTwoScopes(const std::string& AScope, std::string& AFirst, std::string& ASecond) {
  std::string s = AScope;
  if (s == "ALL")
    s = "ALL:ALL";
  else if (s == "SELECTED")
    s = "SELECTED:SELECTED";
  else if (s.find(':') == std::string::npos)
    s += ":ALL";
  const size_t colon = s.find(':');
  AFirst = Trim(s.substr(0, colon));
  ASecond = Trim(s.substr(colon + 1));
}

bool ActionListCellEditable(const TActionListActionTypeRecord& AType, int32_t ACell, bool ADefault) {
  switch (ACell) {
    case ActionListCellScope: return AType.ScopeKind != alScopeNone && AType.ScopeKind != alScopeComment;
    case ActionListCellParam1: return AType.Param1Kind != alParamNone;
    case ActionListCellParam2: return AType.Param2Kind != alParamNone;
    case ActionListCellOptions: return (AType.AllowedOptions & ((1u << 6) - 1)) != 0;
    default: return ADefault;
  }
}

bool ActionListCanSwapParameters(const TActionListRowTable& AList, const TActionListObj& AActionList) {
  for (int32_t i : AList.TouchedRows()) {
    const int32_t t = AList.Items[i].Tag;
    if (AActionList.IsTypeIndex(t) && AActionList.ActionTypes[t].CanSwapParameters) return true;
  }
  return false;
}

int32_t ActionListSwapParameters(TActionListRowTable& AList, const TActionListObj& AActionList) {
  int32_t changed = 0;
  for (int32_t i : AList.TouchedRows()) {
    const int32_t t = AList.Items[i].Tag;
    if (!AActionList.IsTypeIndex(t) || !AActionList.ActionTypes[t].CanSwapParameters) continue;
    const std::string p1 = AList.Cell(i, ActionListCellParam1);
    AList.SetCell(i, ActionListCellParam1, AList.Cell(i, ActionListCellParam2));
    AList.SetCell(i, ActionListCellParam2, p1);
    ++changed;
  }
  if (changed > 0) AList.Invalidate();
  return changed;
}

namespace {
// Whether the options of row ARow can be used: its type takes no choice as
// parameter 1, or the chosen choice is of the kind that allows options.
bool RowTakesOptions(const TActionListRowTable& AList, const TActionListObj& AActionList, int32_t ARow) {
  const int32_t t = AList.Items[ARow].Tag;
  return AActionList.ActionTypes[t].Param1Kind != alParamChoice ||
         AActionList.ActionChoiceIsKind3(t, AList.Cell(ARow, ActionListCellParam1));
}
}  // namespace

void ActionListGetOptionStates(const TActionListRowTable& AList, const TActionListObj& AActionList, bool APerOption,
                               int32_t& ACanAdd, int32_t& APresent) {
  ACanAdd = 0;
  APresent = 0;
  std::string letters;
  for (int32_t i : AList.TouchedRows()) {
    const int32_t t = AList.Items[i].Tag;
    if (!AActionList.IsTypeIndex(t) || !RowTakesOptions(AList, AActionList, i)) continue;
    const std::string o = StrReplace(AList.Cell(i, ActionListCellOptions), "-", "");
    letters += o;
    const TActionListOptionSet allowed = AActionList.ActionTypes[t].AllowedOptions;
    if (APerOption) {
      for (int32_t n = 0; n < ActionListOptionTypeCount; ++n) {
        if (!(allowed & ActionListOptionBit(n))) continue;
        const char letter = ActionListOptionLetter(n);
        if (letter == '\0' || !HasLetter(o, letter)) ACanAdd |= static_cast<int32_t>(ActionListOptionBit(n));
      }
    } else {
      ACanAdd |= static_cast<int32_t>(allowed & ((1u << ActionListOptionTypeCount) - 1));
    }
  }
  APresent = GetOptionMask(letters);
}

void ActionListAddOption(TActionListRowTable& AList, const TActionListObj& AActionList, int32_t AOption) {
  if (AOption < 0 || AOption > 5) return;
  const char letter = ActionListOptionLetter(AOption);
  bool changed = false;
  for (int32_t i : AList.TouchedRows()) {
    const int32_t t = AList.Items[i].Tag;
    if (!AActionList.TypeAllows(t, AOption) || !RowTakesOptions(AList, AActionList, i)) continue;
    const std::string cell = AList.Cell(i, ActionListCellOptions);
    if (HasLetter(cell, letter)) continue;
    AList.SetCell(i, ActionListCellOptions, cell.empty() ? std::string("-") + letter : cell + letter);
    changed = true;
  }
  if (changed) AList.Invalidate();
}

void ActionListRemoveOption(TActionListRowTable& AList, const TActionListObj& AActionList, int32_t AOption) {
  if (AOption < 0 || AOption > 5) return;
  const char letter = ActionListOptionLetter(AOption);
  bool changed = false;
  for (int32_t i : AList.TouchedRows()) {
    if (!AActionList.IsTypeIndex(AList.Items[i].Tag)) continue;
    std::string cell = AList.Cell(i, ActionListCellOptions);
    if (!HasLetter(cell, letter)) continue;
    cell.erase(std::remove(cell.begin(), cell.end(), letter), cell.end());
    if (cell == "-") cell.clear();
    AList.SetCell(i, ActionListCellOptions, cell);
    changed = true;
  }
  if (changed) AList.Invalidate();
}

// ---------------------------------------------------------------------------
// Files
// ---------------------------------------------------------------------------

std::string ActionListFileName(const std::string& AFolder, const std::string& AName, const std::string& AExt) {
  std::string f = AFolder;
  if (!f.empty() && f.back() != '/') f += '/';
  return f + AName + "." + AExt;
}

std::string LoadActionListFile(const std::string& AFileName) { return LoadTextFile(AFileName); }

bool SaveActionListFile(const std::string& AFileName, const std::string& AText) {
  return SaveTextFile(AText, AFileName, 65001, false);
}
