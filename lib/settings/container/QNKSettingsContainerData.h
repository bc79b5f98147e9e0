// The settings container's records, tabs and storage, without any window:
// the container window (SettingsContainer.h) builds one control per record
// and keeps it in step with the record; everything that concerns values,
// defaults and the INI document lives here so that it can be tested headless.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "QNKArrayObjects.h"
#include "QNKTypes.h"

class TDocINI;

enum TSettingsContainerTabType : int32_t { scTabTypeDefault, scTabTypeLabel, scTabTypeCheckBox, scTabTypeHeader };

enum TSettingsContainerStandardTabType : int32_t {
  scStandardTabNone,
  scStandardTabReplacement,
  scStandardTabMultiReplacements,
  scStandardTabTextEncoding,
  scStandardTabLineBreaks,
  scStandardTabWriting
};

// Control kinds of a record (the number is what a record stores).
enum TSettingsContainerKind : int32_t {
  sckLabel = 0, sckLabel2 = 1, sckColumnLabel = 2, sckHTMLPanel = 3, sckCheckPanel = 4,
  sckCollapsiblePanel = 5, sckEdit = 6, sckEditLabel = 7, sckEditRightLabel = 8, sckEditMultiLabel = 9,
  sckButton = 10, sckMemo = 11, sckMemoLabel = 12, sckCheckBox = 13, sckRadioButton = 14,
  sckRadioGroup = 15, sckRadioGroupButton = 16, sckIDCombo = 17, sckIDComboLabel = 18, sckTextCombo = 19,
  sckNumberCombo = 20, sckNumberComboLabel = 21, sckFileFormatCombo = 22, sckFileFormatComboLabel = 23,
  sckAlignmentCombo = 24, sckSizeTypeCombo = 25, sckCodePageCombo = 26, sckLineBreakCombo = 27,
  sckAdvancedLineBreakCombo = 28, sckCSVParamCombo = 29, sckDateTimeEdit = 30, sckDateTimeEditLabel = 31,
  sckTimeShiftEdit = 32, sckTimeShiftEditLabel = 33, sckFolderEdit = 34, sckListView = 35, sckValue = 36,
  sckListViewButtons = 37, sckListBox = 38, sckListBox2 = 39, sckValue2 = 40, sckActionList = 41,
  sckKindCount = 42
};

struct TSettingsContainerTabData {
  std::string Caption;
  int32_t CaptionTextIndex = -1;
  std::string Section;  // empty: the tab and its records are never stored
  bool Open = false;
  bool Active = false;
  TSettingsContainerTabType TabType = scTabTypeCheckBox;
  int32_t Level = 0;  // 1: a group tab heading the tabs behind it
  TSettingsContainerStandardTabType StandardTabType = scStandardTabNone;
  int32_t GroupIndex = -1;
  bool DefaultActive = false;
  bool DefaultOpen = false;
  bool AlwaysReportChanges = false;
};

struct TSettingsContainerControl {
  int32_t TabIndex = 0;
  bool Used = true;
  int32_t LinkIndex = -1;
  int32_t RadioValue = 0;
  std::string StrId;
  int32_t Kind = 0;
  std::string Key;
  int32_t ValueInt = 0;
  int32_t DefaultInt = 0;
  std::string ValueStr;
  std::string DefaultStr;
  int32_t DefaultTextIndex = -1;
  TIntArray IntValues;
  TIntArray DefaultIntValues;
  int32_t ListDataIndex = -1;
  bool Stored = true;
  bool AllowEditing = false;
  std::string Caption;
  int32_t CaptionTextIndex = -1;
  int32_t HintTextIndex = -1;
  int32_t Parameter = 0;
  TIntArray Children;
  bool Changed = false;
  bool SpaceBefore = false;
  bool Indent = false;
  int32_t ParentMode = 0;
};

struct TSettingsContainerListInitializationDataRec {
  int32_t IntId = 0;
  std::string StrId;
  int32_t TextIndex = -1;
  std::string Caption;
};
using TSettingsContainerListInitializationDataArr = std::vector<std::vector<TSettingsContainerListInitializationDataRec>>;

// A column of a list-view record (kind 35): the field type its row dialog
// uses (0 multi-line, 2 check box, else one line) and the text index of its
// caption.
struct TSettingsContainerVirtualListViewColumnDefinition {
  int32_t FieldType = 0;
  int32_t TextIndex = -1;
};

// List types of an action list: a new list (handed to the editor only), the
// default list kept in the settings, a list file; and the two conversions
// between the views that loading knows besides.
constexpr int32_t kActionListTypeNew = 1;
constexpr int32_t kActionListTypeDefault = 2;
constexpr int32_t kActionListTypeFile = 3;
constexpr int32_t kActionListTextToRows = 6;
constexpr int32_t kActionListRowsToText = 7;

// The state of one action-list control without its windows (the window
// keeps the views beside it).
struct TSettingsContainerActionListState {
  int32_t ControlID = -1;
  std::string DefaultText;  // the default list in its text form
  bool Modified = false;
  int32_t Height = 140;        // current height of the list's panel, screen pixels
  int32_t PendingHeight = 0;   // height to apply at the next UpdateControls (> 0)
  std::string Folder = "actionlists";  // below ActionListBaseFolder unless absolute
  std::string Extension = "al";        // of list files, without the dot
  int32_t ListKind = 0;  // the group of action types the editors offer
  int32_t ViewMode = 0;  // 0 rows, 1 text
  std::string ListName;  // "default" or the list file's name with extension
  int32_t ListType = kActionListTypeDefault;
  std::string ListFile;    // full path of the loaded list file
  std::string EditedText;  // the edited list in text form, while Modified
};

// The default height of an action list's panel, in unscaled pixels.
constexpr int32_t kActionListDefaultHeight = 140;

class TSettingsContainerData {
 public:
  TSettingsContainerData() = default;
  virtual ~TSettingsContainerData() = default;
  TSettingsContainerData(const TSettingsContainerData&) = delete;
  TSettingsContainerData& operator=(const TSettingsContainerData&) = delete;

  std::vector<TSettingsContainerTabData> Tabs;
  std::vector<TSettingsContainerControl> Controls;
  TSettingsContainerListInitializationDataArr ListInitializationData;
  std::vector<TSettingsContainerActionListState> ActionLists;

  TSettingsContainerTabType DefaultTabType = scTabTypeCheckBox;
  bool DefaultTabOpen = false;
  // Pixels per inch of the screen; heights are stored scaled to 96.
  int32_t ScreenPixelsPerInch = 96;
  // True while values are put into controls or read from a document.
  bool Loading = false;

  // Replaces the built-in saving of a modified action list (SaveActionList)
  // when set.
  std::function<bool(int32_t AWrapperIndex)> OnSaveActionList;
  // The folder that relative action-list folders lie below; empty: the
  // program folder.
  std::string ActionListBaseFolder;

  // --- building the description -------------------------------------------
  // A new tab; scTabTypeDefault takes DefaultTabType. Returns its index.
  int32_t AddTab(const std::string& ACaption, const std::string& ASection,
                 TSettingsContainerTabType ATabType = scTabTypeDefault, bool ADefaultActive = false,
                 int32_t ALevel = 0, TSettingsContainerStandardTabType AStandard = scStandardTabNone);
  // A record of AKind on tab ATab. Its value starts at the default.
  int32_t AddControl(int32_t ATab, int32_t AKind, const std::string& AKey, const std::string& ACaption,
                     const std::string& ADefaultStr = std::string(), int32_t ADefaultInt = 0);
  // A button of radio group AGroup (kind 16) taking AValue/AStrId when chosen.
  int32_t AddRadioButton(int32_t AGroup, const std::string& ACaption, const std::string& AStrId, int32_t AValue);
  // An item of a list box (kinds 38, 39) or a column of a list view (kind 35).
  int32_t AddListChild(int32_t AList, const std::string& ACaption, const std::string& AStrId);
  // A new item list for combos (kinds 17, 18, 19); returns its index.
  int32_t AddListData(const std::vector<TSettingsContainerListInitializationDataRec>& AItems);
  // Sets a record's default (and current) value.
  void SetDefault(int32_t AControlID, const std::string& ADefaultStr, int32_t ADefaultInt);
  void SetDefaultIntValues(int32_t AControlID, const TIntArray& AValues);

  bool ValidControl(int32_t AControlID) const {
    return AControlID >= 0 && AControlID < static_cast<int32_t>(Controls.size());
  }
  bool ValidTab(int32_t ATabID) const { return ATabID >= 0 && ATabID < static_cast<int32_t>(Tabs.size()); }

  // --- storage ------------------------------------------------------------
  // Writes the values into AIni, after every modified action list was
  // written back (SaveActionList). False when a list could not be written
  // (its file refused, the disk full): that list keeps its edit and stays
  // modified, and LastFileSaveError() gives the system's reason.
  bool SaveSettings(TDocINI& AIni, bool ASaveNoDefaultValues);
  void LoadSettings(const TDocINI& AIni, bool ALoadDefaultValueIfNoKey, bool AScale);
  virtual void ResetToDefaults();

  double GetScaleFactor(bool AScale) const;
  int32_t FindRadioValue(int32_t AGroupIndex, const std::string& AKey, int32_t ADefault) const;
  std::string JoinListKeys(int32_t AControlID) const;
  TIntArray ParseListOrder(int32_t AControlID, const std::string& AText) const;
  // The integer a loaded text gives a record of AControlID's kind (list
  // boxes take their order into IntValues instead and keep ValueInt).
  void ApplyLoadedText(int32_t AControlID, const std::string& AText);

  // --- action lists -------------------------------------------------------
  bool ValidActionList(int32_t AWrapperIndex) const {
    return AWrapperIndex >= 0 && AWrapperIndex < static_cast<int32_t>(ActionLists.size());
  }
  // The wrapper of a kind-41 record, -1 when AControlID is none.
  int32_t ActionListOfControl(int32_t AControlID) const;
  // The folder of a wrapper's list files, with a trailing "/".
  std::string ActionListFolder(int32_t AWrapperIndex) const;
  // A list name is a file name relative to the list folder ("x.ext", or
  // "sub/x.ext" in a subfolder): not empty, not absolute, no empty, "." or
  // ".." part, no "\\", no control character. Anything else could reach files
  // outside the list folder.
  static bool ActionListNameIsPlain(const std::string& AName);
  // The full path of list AName of a wrapper, "" when the name is refused or
  // the path would not lie inside the list folder or one of its subfolders
  // (a symbolic link leading out of it is refused too).
  std::string ActionListPath(int32_t AWrapperIndex, const std::string& AName) const;
  // The name of the list file APath relative to the list folder ("sub/x.ext"),
  // "" when it lies outside it.
  std::string ActionListNameOfPath(int32_t AWrapperIndex, const std::string& APath) const;
  // Writes a modified list back: the default list into DefaultText, a list
  // file to disk (through a temporary file; the result is the real outcome).
  // A written edit is dropped from the state; one that could not be written
  // stays, with Modified still true.
  bool SaveActionList(int32_t AWrapperIndex);

  // --- tabs ---------------------------------------------------------------
  int32_t TabActiveCount() const;
  int32_t TabCount() const { return static_cast<int32_t>(Tabs.size()); }
  // The group captions with " (n)" counts of active check-box tabs; returns
  // the indexes of the tabs whose caption changed.
  std::vector<int32_t> UpdateTabCaptions(bool AShowNumberOfCheckedTabs);

  // Whether a change of a record on ATab is to be reported.
  bool ShouldReport(int32_t ATabID, bool AOnlyIfTabActive) const;

  // A valid integer: trimmed, decimal, in range (what converting with two
  // different defaults turns into the same number).
  static bool TextToInt(const std::string& AText, int32_t& AValue);
  // The integer of an edit's text: its number when valid, else ADefault.
  static int32_t EditValueInt(const std::string& AText, int32_t ADefault);

 protected:
  // Called after a load or reset so that the window puts the values into its
  // controls; the engine itself has none.
  virtual void ValuesChangedByStorage() {}
  // Hooks for the window to follow tab state set by load/reset.
  virtual void TabStateChangedByStorage(int32_t /*ATabID*/) {}
};
