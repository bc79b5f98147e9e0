// Action lists: ordered lists of actions, each naming one action type of a
// table that the host program supplies, with up to two parameters, a scope and
// a string of option letters.
//
// TActionListObj owns the action-type table and parses the text form of a
// list (one action per line, fields separated by blanks, quoted where they
// hold a blank or a quote) into typed action records that the host carries
// out. The row functions at the end work on the rows of an action list view
// (five string cells, a tag holding the action-type index, an ID) kept here as
// a plain table, so that the editing logic is independent of any window.
//
// Nothing here raises: unknown names become comment actions (or are dropped
// when the table has no comment type), unknown indexes give -1, texts that are
// no number give 0.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <unordered_map>
#include <vector>

#include "QNKTypes.h"

// Options of an action (0 to 5, each with a letter) and permissions of an
// action type (6 to 12, without letter).
enum TActionListOptionType : int32_t {
  alOptTypeCase = 0,
  alOptTypeRegex = 1,
  alOptTypeMatchAll = 2,
  alOptTypeRepeat = 3,
  alOptTypeInclude = 4,
  alOptTypeExclude = 5,
  alOptTypeScopeAll1 = 6,
  alOptTypeScopeAll2 = 7,
  alOptTypeScopeSelected1 = 8,
  alOptTypeScopeSelected2 = 9,
  alOptTypeFirstOptOmit = 10,
  alOptTypeParam1CanBeEmptyString = 11,
  alOptTypeParam2CanBeEmptyString = 12,
};
constexpr int32_t ActionListOptionTypeCount = 13;
using TActionListOptionTypeArr = std::vector<TActionListOptionType>;

// A set of option types: bit n stands for the member with ordinal n.
using TActionListOptionSet = uint32_t;
constexpr TActionListOptionSet ActionListOptionBit(int32_t AOptionType) {
  return (AOptionType >= 0 && AOptionType < ActionListOptionTypeCount) ? (TActionListOptionSet(1) << AOptionType)
                                                                       : 0;
}
constexpr TActionListOptionSet ActionListOptionSetOf(std::initializer_list<TActionListOptionType> AMembers) {
  TActionListOptionSet r = 0;
  for (auto m : AMembers) r |= ActionListOptionBit(m);
  return r;
}

// Parameter kinds.
constexpr int32_t alParamNone = 0;
constexpr int32_t alParamLine = 1;
constexpr int32_t alParamLines = 2;
constexpr int32_t alParamInt = 3;
constexpr int32_t alParamIntList = 4;
constexpr int32_t alParamFloat = 5;
constexpr int32_t alParamChoice = 6;

// Scope kinds: 0 none; 1, 2 one scope; 3, 4 two scopes ("a:b"); 5 comment.
constexpr int32_t alScopeNone = 0;
constexpr int32_t alScopeComment = 5;

// Caps of the parsed integer lists (parameters of kind 4 and scopes): one list
// holds at most ActionListMaxIntListEntries numbers, all lists of the actions
// parsed since the last ClearActions at most ActionListMaxIntListTotal; a list
// beyond either cap is parsed as empty (as a text that is no list is), and
// its text stays in the action as typed. Reading every list in full, as the
// plain list reader does, would let one line of an action-list file such as
// "1-2000000000" claim billions of entries and exhaust memory while the file
// loads; no list a user writes by hand comes near the caps.
constexpr int64_t ActionListMaxIntListEntries = 1000000;
constexpr int64_t ActionListMaxIntListTotal = 4000000;

// Entry of the UI text table captioning the scope column of comment rows.
constexpr int32_t ActionListCommentCaptionText = 763;

struct TActionListGroupRecord {
  int32_t CaptionText = -1;
  int32_t Style = 0;  // 1: drop-down list; else one radio button per type
};

struct TActionListChoiceRecord {
  int32_t ParamNumber = 1;
  std::string Name;
  std::string Caption;
  int32_t CaptionText = -1;
  int32_t Kind = 0;  // 0 type's own; 1 parameter 1 only; 2 both, no options; 3 both with options
  int32_t Param2CaptionText = -1;
};

struct TActionListActionTypeRecord {
  std::string Name;
  int32_t Group = 0;
  int32_t ScopeCount = 0;
  int32_t ScopeKind = 0;
  int32_t Param1Kind = 0;
  int32_t Param2Kind = 0;
  std::vector<TActionListChoiceRecord> Choices;
  bool CanSwapParameters = false;
  TActionListOptionSet AllowedOptions = 0;
  int32_t SectionOrder = 0;
  int32_t CaptionText = -1;
  int32_t Param1CaptionText = -1;
  int32_t Param2CaptionText = -1;
  int32_t Scope1CaptionText = -1;
  int32_t Scope1AllCaptionText = -1;
  int32_t Scope1SelectedCaptionText = -1;
  int32_t Scope2CaptionText = -1;
  int32_t Scope2AllCaptionText = -1;
  int32_t Scope2SelectedCaptionText = -1;
  int32_t IncludeCaptionText = -1;
  int32_t ExcludeCaptionText = -1;
};

struct TActionListActionRecord {
  int32_t ActionType = -1;
  int32_t Group = 0;
  std::string Param1;
  std::string Param2;
  int32_t Param1Int = 0;
  int32_t Param2Int = 0;
  double Param1Float = 0;
  double Param2Float = 0;
  TIntArray Param1IntList;
  TIntArray Param2IntList;
  std::string Scope;
  TIntArray2D ScopeIntLists;
  TStrArray ScopeTexts;
  TBooleanArray ScopeAll;
  TBooleanArray ScopeSelected;
  std::string Options;
  int32_t OptionMask = 0;
};
using TActionListActionRecordArr = std::vector<TActionListActionRecord>;

// The letter of option 0 to 5 ("c", "r", "a", "w", "i", "x"); '\0' otherwise.
char ActionListOptionLetter(int32_t AOptionType);
// 0 to 5 when AWithoutScopes, else 0 to 9.
void GetActionListOptionTypes(TIntArray& AList, bool AWithoutScopes);
// Bit n set when the letter of option n occurs anywhere in AOptions.
int32_t GetOptionMask(const std::string& AOptions);

class TActionListObj {
 public:
  TActionListActionRecordArr Actions;
  std::vector<TActionListGroupRecord> Groups;
  std::vector<TActionListActionTypeRecord> ActionTypes;
  // Each type's Name to its index in ActionTypes (exact, case-sensitive).
  std::unordered_map<std::string, int32_t> TypeIndex;
  bool DecodeLineBreaks = false;

  // Appends a type and indexes its name; the new index. A name already in the
  // table keeps pointing at its first type.
  int32_t AddActionType(const TActionListActionTypeRecord& AType);
  // Rebuilds TypeIndex from ActionTypes (first occurrence of a name wins).
  void RebuildTypeIndex();

  bool LoadFromText(const std::string& AText, bool ADecodeLineBreaks);
  int32_t AddActionFromFields(const TStrArray& AFields);
  int32_t AddAction(int32_t AActionType, const std::string& AParam1, const std::string& AParam2,
                    const std::string& AScope, const std::string& AOptions);

  int32_t GetOptionMask(const std::string& AOptions) const { return ::GetOptionMask(AOptions); }
  char ActionListOptionLetter(int32_t AOptionType) const { return ::ActionListOptionLetter(AOptionType); }
  void GetActionListOptionTypes(TIntArray& AList, bool AWithoutScopes) const {
    ::GetActionListOptionTypes(AList, AWithoutScopes);
  }

  int32_t IndexOfActionType(const std::string& AName) const;
  void GetActionTypeName(int32_t AActionIndex, std::string& AName) const;
  int32_t IndexOfCommentType() const;
  int32_t CountOptions(TActionListOptionSet AOptions, bool AWithoutScopes, bool AWithoutPermissions) const;

  bool FindChoice(int32_t AActionType, const std::string& AName, int32_t& AKind, int32_t& AParam2CaptionText) const;
  int32_t IndexOfChoice(int32_t AActionType, const std::string& AName) const;
  bool ChoiceUsesParam2(int32_t AActionType, const std::string& AName) const;
  bool ActionChoiceIsKind3(int32_t AActionType, const std::string& AName) const;

  int32_t GetActionCount() const { return static_cast<int32_t>(Actions.size()); }
  int32_t GetActionTypeCount() const { return static_cast<int32_t>(ActionTypes.size()); }
  void ClearActions() {
    Actions.clear();
    FIntListBudget = ActionListMaxIntListTotal;
  }

  bool IsTypeIndex(int32_t AActionType) const {
    return AActionType >= 0 && AActionType < GetActionTypeCount();
  }
  // Whether type AActionType allows option or permission AOption.
  bool TypeAllows(int32_t AActionType, int32_t AOption) const;

 private:
  // Integer-list entries the records in Actions may still take.
  int64_t FIntListBudget = ActionListMaxIntListTotal;
};

// One action as a line of the text form, ending in LF. The first choice of a
// choice-type parameter 1 is left out where the type allows it; empty
// parameters are written as "" only where a later field needs the position.
std::string ActionListLineFromFields(const TActionListActionTypeRecord& AType, const std::string& AName,
                                     const std::string& AScope, const std::string& AParam1,
                                     const std::string& AParam2, const std::string& AOptions);

// Decodes the line-break escapes of a field ("\r", "\n"; an escaped "\\r" or
// "\\n" stays as the two characters backslash and letter).
std::string ActionListDecodeLineBreaks(const std::string& AText);

// ---------------------------------------------------------------------------
// Rows of an action list view, as a plain table.
// ---------------------------------------------------------------------------

// Cell indexes of a row.
constexpr int ActionListCellAction = 0;
constexpr int ActionListCellScope = 1;
constexpr int ActionListCellParam1 = 2;
constexpr int ActionListCellParam2 = 3;
constexpr int ActionListCellOptions = 4;
constexpr int ActionListCellCount = 5;

struct TActionListRow {
  int32_t ID = 0;
  int32_t Tag = -1;  // action-type index, -1 none
  TStrArray Cells;   // ActionListCellCount cells (fewer are read as empty)
  bool Selected = false;
};

class TActionListRowTable {
 public:
  std::vector<TActionListRow> Items;
  // Counts the repaints the row operations asked for (one per changing call).
  int32_t InvalidateCount = 0;

  int32_t GetItemCount() const { return static_cast<int32_t>(Items.size()); }
  bool HasSelectedItems() const;
  // AMinID, or one more than the largest ID when that is not below AMinID.
  int32_t GetNextFreeID(int32_t AMinID) const;
  void Clear() { Items.clear(); }
  void AddItemWithTag(int32_t AID, int32_t ATag, const TStrArray& AStrCells);
  // Cell ACell of row ARow ("" when missing).
  std::string Cell(int32_t ARow, int ACell) const;
  void SetCell(int32_t ARow, int ACell, const std::string& AValue);
  void Invalidate() { ++InvalidateCount; }
  // The rows the editing operations touch: the selected rows, or all rows
  // when none is selected.
  std::vector<int32_t> TouchedRows() const;
};

void ActionListTextToRows(TActionListRowTable& AList, TActionListObj& AActionList, const std::string& AText,
                          bool AReplace);
void ActionListRowsToText(std::string& AText, const TActionListRowTable& AList, const TActionListObj& AActionList,
                          bool AOnlySelected);
// The two scopes of a two-scope field "first:second" (each trimmed): "ALL"
// alone means both all, "SELECTED" alone both selected, one scope without a
// colon is the first with ALL as the second.
void SplitTwoScopes(const std::string& AScope, std::string& AFirst, std::string& ASecond);
// Whether cell ACell of a row of action type AType can be edited: the scope
// when the type has one (comments have none), each parameter when the type
// takes it, the options when it allows any of the six plain options;
// ADefault for the other cells.
bool ActionListCellEditable(const TActionListActionTypeRecord& AType, int32_t ACell, bool ADefault);
bool ActionListCanSwapParameters(const TActionListRowTable& AList, const TActionListObj& AActionList);
int32_t ActionListSwapParameters(TActionListRowTable& AList, const TActionListObj& AActionList);
// Option masks of the touched rows: CanAdd (bits 0 to 12) and Present (bits 0 to 5).
void ActionListGetOptionStates(const TActionListRowTable& AList, const TActionListObj& AActionList, bool APerOption,
                               int32_t& ACanAdd, int32_t& APresent);
void ActionListAddOption(TActionListRowTable& AList, const TActionListObj& AActionList, int32_t AOption);
void ActionListRemoveOption(TActionListRowTable& AList, const TActionListObj& AActionList, int32_t AOption);

// ---------------------------------------------------------------------------
// Action-list files: "<folder>/<name>.<ext>", UTF-8 without byte-order mark.
// ---------------------------------------------------------------------------
constexpr const char* ActionListDefaultFolder = "actionlists";
constexpr const char* ActionListDefaultExt = "al";
constexpr const char* ActionListDefaultName = "default";

// AFolder (a trailing "/" is added when missing) + AName + "." + AExt.
std::string ActionListFileName(const std::string& AFolder, const std::string& AName,
                               const std::string& AExt = ActionListDefaultExt);
// The text of an action-list file, code page detected; "" when unreadable.
std::string LoadActionListFile(const std::string& AFileName);
// Writes AText as UTF-8 without byte-order mark; true when written.
bool SaveActionListFile(const std::string& AFileName, const std::string& AText);
