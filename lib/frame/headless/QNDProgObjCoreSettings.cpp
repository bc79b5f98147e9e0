// The program object's settings wrappers (each forwards one to one to the
// settings object) and its handlers of the settings object's events.
#include <cmath>
#include <limits>

#include "QNDProgObjCore.h"
#include "SprResProg.h"

namespace {

// The whole number in AValue by the Variant conversion (floating-point
// numbers rounded halves to even); false for no number or one outside the
// 32-bit range. An out-of-range number counts as no text: converted anyway
// it would raise an overflow out of a settings declaration (or wrap around
// to another text).
bool TryVariantToInt(const TVariant& AValue, int32_t& AResult) {
  // A double holds both 32-bit limits exactly, so the integer branch and the floating-point branch
  // can compare against the same two constants without a rounding error at the edges.
  constexpr double kMin = std::numeric_limits<int32_t>::min();
  constexpr double kMax = std::numeric_limits<int32_t>::max();
  if (AValue.Kind() == TVariant::vkInteger) {
    // An unsigned number above 2^63 is out of range too: read as a signed
    // one it wrapped to a small negative id (UINT64_MAX - 4 gave -5).
    if (AValue.AboveInt64()) return false;
    // AsInt64 is read only once AboveInt64 has ruled out the numbers it cannot hold. In the range
    // check below, v is converted to double; a very large v may lose low digits there, but it
    // never rounds back into the 32-bit range. 2147483648 is refused, 2147483647 passes.
    const int64_t v = AValue.AsInt64();
    if (v < kMin || v > kMax) return false;
    AResult = static_cast<int32_t>(v);
    return true;
  }
  if (AValue.Kind() == TVariant::vkFloat) {
    const double d = AValue.AsDouble();
    // This test must stay ahead of the range check: every comparison with NaN is false, so NaN
    // would pass both limits and reach a cast whose result is undefined.
    if (!std::isfinite(d)) return false;
    // nearbyint follows the current rounding mode, by default halves to even: 2.5 gives 2 and 3.5
    // gives 4. Rounding comes before the range check, so the value that is checked is the value
    // that is cast: 2147483647.4 becomes 2147483647 and passes, while 2147483647.5 becomes
    // 2147483648 and is refused.
    const double r = std::nearbyint(d);
    if (r < kMin || r > kMax) return false;
    AResult = static_cast<int32_t>(r);
    return true;
  }
  // A value of any other kind counts as no number; nothing is parsed, and AResult keeps what the
  // caller put there.
  return false;
}

}  // namespace

// Returns the bare number, without the SprResProgBase offset that ProgTextIndex adds. -1 stands
// for "no usable number", and the number -1 itself gives the same result, so a caller cannot tell
// the two apart.
int32_t TQNDProgObjCore::VariantToTextId(const TVariant& AValue) {
  int32_t n = -1;
  return TryVariantToInt(AValue, n) ? n : -1;
}

// The table index of program text AProgText: SprResProgBase + n for every
// number n, negative ones included (they reach the library's texts);
// NoProgTextIndex when it holds no number (or one whose index would not fit).
int32_t TQNDProgObjCore::ProgTextIndex(const TVariant& AProgText) const {
  int32_t n = 0;
  if (!TryVariantToInt(AProgText, n)) return NoProgTextIndex;
  // The sum is formed in 64 bits because n may lie anywhere in the 32-bit range, and a 32-bit
  // addition could overflow before the check. The number 0 gives SprResProgBase itself, and -1
  // gives the entry just below it.
  const int64_t i = int64_t(SprResProgBase) + n;
  // An index at or below NoProgTextIndex is folded into that one value, so callers need a single
  // comparison to detect a missing text and a real index can never be mistaken for the marker.
  if (i > std::numeric_limits<int32_t>::max() || i <= NoProgTextIndex) return NoProgTextIndex;
  return static_cast<int32_t>(i);
}

// Replaces the whole list on each call. Arguments without a usable number are skipped and the rest
// close up in their order: with numbers only in the first and third argument, the list has two
// entries. With none, it becomes empty.
void TQNDProgObjCore::SetHelpTexts(const TVariant& AText1, const TVariant& AText2, const TVariant& AText3,
                                   const TVariant& AText4, const TVariant& AText5) {
  TIntArray list;
  // The loop runs over addresses because an initializer list of the values themselves would copy
  // each variant.
  for (const TVariant* v : {&AText1, &AText2, &AText3, &AText4, &AText5}) {
    const int32_t i = ProgTextIndex(*v);
    if (i != NoProgTextIndex) list.push_back(i);
  }
  // The list holds table indexes, not finished texts, which is why SetLanguage can switch the
  // language without rebuilding it. It is stored before InfoDialogChanged is called, the same
  // order as in SetLanguage.
  FInfoDialogSetup.HelpTexts = list;
  InfoDialogChanged();
}

// ACaptionTextIndex is already a table index and is passed on unchanged. The variants ending in
// ProgText take the program's own text number instead and convert it with ProgTextIndex first.
int32_t TQNDProgObjCore::AddSettingsTab(uint16_t ACaptionTextIndex, const std::string& AIniSection) {
  return FSettings->AddTab(ACaptionTextIndex, AIniSection);
}

int32_t TQNDProgObjCore::AddSettingsTabProgText(const TVariant& AProgText, const std::string& AIniSection) {
  const int32_t i = ProgTextIndex(AProgText);
  // Without a usable text number the settings object is not called at all, so no tab is added and
  // the caller gets -1. The other ProgText methods that return a number follow the same rule.
  return i == NoProgTextIndex ? -1 : FSettings->AddTab(i, AIniSection);
}

void TQNDProgObjCore::AddSettingsLabel(int32_t APage, uint16_t ACaptionTextIndex, bool AIsHeading, bool ASameRow,
                                       int32_t ALeft, int32_t AWidth, int32_t AID) {
  FSettings->AddLabel(APage, ACaptionTextIndex, AIsHeading, ASameRow, ALeft, AWidth, AID);
}

void TQNDProgObjCore::AddSettingsLabelProgText(int32_t APage, const TVariant& AProgText, bool AIsHeading,
                                               bool ASameRow, int32_t ALeft, int32_t AWidth, int32_t AID) {
  const int32_t i = ProgTextIndex(AProgText);
  // There is no return value to report a missing text, so the label is dropped silently.
  if (i != NoProgTextIndex) FSettings->AddLabel(APage, i, AIsHeading, ASameRow, ALeft, AWidth, AID);
}

int32_t TQNDProgObjCore::AddSettingsCheckBox(int32_t APage, uint16_t ACaptionTextIndex, bool AAsRadioButton,
                                             const std::string& AIniKey, bool ADefault, int32_t AID, bool ASameRow,
                                             int32_t ALeft) {
  return FSettings->AddCheckBox(APage, ACaptionTextIndex, AAsRadioButton, AIniKey, ADefault, AID, ASameRow, ALeft);
}

int32_t TQNDProgObjCore::AddSettingsCheckBoxProgText(int32_t APage, const TVariant& AProgText, bool AAsRadioButton,
                                                     const std::string& AIniKey, bool ADefault, int32_t AID,
                                                     bool ASameRow, int32_t ALeft) {
  const int32_t i = ProgTextIndex(AProgText);
  return i == NoProgTextIndex ? -1 : FSettings->AddCheckBox(APage, i, AAsRadioButton, AIniKey, ADefault, AID, ASameRow, ALeft);
}

int32_t TQNDProgObjCore::AddSettingsPlainCheckBox(int32_t APage, uint16_t ACaptionTextIndex,
                                                  const std::string& AIniKey, bool ADefault, int32_t AID,
                                                  bool ASameRow, int32_t ALeft) {
  // The fixed false is the AAsRadioButton argument of AddSettingsCheckBox; otherwise the two
  // methods make the same call.
  return FSettings->AddCheckBox(APage, ACaptionTextIndex, false, AIniKey, ADefault, AID, ASameRow, ALeft);
}

int32_t TQNDProgObjCore::AddSettingsRadioGroup(int32_t APage, const std::string& AIniKey, int32_t ADefault,
                                               int32_t AGroupID) {
  return FSettings->AddRadioGroup(APage, AIniKey, ADefault, AGroupID);
}

int32_t TQNDProgObjCore::AddSettingsRadioGroupButton(int32_t APage, int32_t AGroupID, int32_t AValue,
                                                     const std::string& AIniKey, uint16_t ACaptionTextIndex,
                                                     bool ASameRow, int32_t ALeft, int32_t AWidth) {
  // The closing -1 is not open to the caller; the ProgText variant below passes the same fixed
  // value.
  return FSettings->AddRadioGroupButton(APage, AGroupID, AValue, AIniKey, ACaptionTextIndex, ASameRow, ALeft, AWidth,
                                        -1);
}

int32_t TQNDProgObjCore::AddSettingsRadioGroupButtonProgText(int32_t APage, int32_t AGroupID, int32_t AValue,
                                                             const std::string& AIniKey, const TVariant& AProgText,
                                                             bool ASameRow, int32_t ALeft, int32_t AWidth) {
  const int32_t i = ProgTextIndex(AProgText);
  return i == NoProgTextIndex ? -1 : FSettings->AddRadioGroupButton(APage, AGroupID, AValue, AIniKey, i, ASameRow, ALeft, AWidth, -1);
}

int32_t TQNDProgObjCore::AddSettingsEdit(int32_t APage, uint16_t ACaptionTextIndex, bool ALayout,
                                         const std::string& AIniKey, const std::string& ADefault, int32_t AID,
                                         bool ASameRow, int32_t ALeft, int32_t AWidth) {
  return FSettings->AddEdit(APage, ACaptionTextIndex, ALayout, AIniKey, ADefault, AID, ASameRow, ALeft, AWidth);
}

int32_t TQNDProgObjCore::AddSettingsEditProgText(int32_t APage, const TVariant& AProgText, bool ALayout,
                                                 const std::string& AIniKey, const std::string& ADefault, int32_t AID,
                                                 bool ASameRow, int32_t ALeft, int32_t AWidth) {
  const int32_t i = ProgTextIndex(AProgText);
  return i == NoProgTextIndex ? -1 : FSettings->AddEdit(APage, i, ALayout, AIniKey, ADefault, AID, ASameRow, ALeft, AWidth);
}

int32_t TQNDProgObjCore::AddSettingsPlainEdit(int32_t APage, const std::string& AIniKey, const std::string& ADefault,
                                              int32_t AID, bool ASameRow, int32_t ALeft, int32_t AWidth) {
  // This edit takes no caption, so there is no text index to convert or to refuse.
  return FSettings->AddPlainEdit(APage, AIniKey, ADefault, AID, ASameRow, ALeft, AWidth);
}

int32_t TQNDProgObjCore::AddSettingsFontNameEdit(int32_t APage, uint16_t ACaptionTextIndex, bool ALayout,
                                                 const std::string& AIniKey, const std::string& ADefault, int32_t AID,
                                                 bool ASameRow, int32_t ALeft, int32_t AWidth) {
  return FSettings->AddFontNameEdit(APage, ACaptionTextIndex, ALayout, AIniKey, ADefault, AID, ASameRow, ALeft,
                                    AWidth);
}

int32_t TQNDProgObjCore::AddSettingsCodePageComboBox(int32_t APage, uint16_t ACaptionTextIndex, bool ALayout,
                                                     const std::string& AIniKey, int32_t ADefault, int32_t AID,
                                                     bool ASameRow, int32_t ALeft, int32_t AWidth) {
  return FSettings->AddCodePageComboBox(APage, ACaptionTextIndex, ALayout, AIniKey, ADefault, AID, ASameRow, ALeft,
                                        AWidth);
}

int32_t TQNDProgObjCore::AddSettingsTextDialogButtonProgText(int32_t APage, const TVariant& AProgText,
                                                             const std::string& AIniKey, const std::string& ADefault,
                                                             int32_t AID, bool ASameRow, int32_t ALeft) {
  const int32_t i = ProgTextIndex(AProgText);
  return i == NoProgTextIndex ? -1 : FSettings->AddTextDialogButton(APage, i, AIniKey, ADefault, AID, ASameRow, ALeft);
}

// AID comes last here, whereas in AddSettingsEdit and its relatives it stands before ASameRow.
// Integers and bools convert into each other silently, so arguments given in the wrong order still
// compile. The character set check boxes below also take AID last.
int32_t TQNDProgObjCore::AddSettingsResetButtonProgText(int32_t APage, const TVariant& AProgText, int32_t AResetID,
                                                        bool ASameRow, int32_t ALeft, int32_t AID) {
  const int32_t i = ProgTextIndex(AProgText);
  return i == NoProgTextIndex ? -1 : FSettings->AddResetButton(APage, i, AResetID, ASameRow, ALeft, AID);
}

int32_t TQNDProgObjCore::AddSettingsCharacterSetCheckBox(int32_t APage, uint16_t ACaptionTextIndex,
                                                         int32_t ATargetID, const std::string& ACharacters,
                                                         bool ASameRow, int32_t ALeft, int32_t AID) {
  return FSettings->AddCharacterSetCheckBox(APage, ACaptionTextIndex, ATargetID, ACharacters, ASameRow, ALeft, AID);
}

int32_t TQNDProgObjCore::AddSettingsCharacterSetCheckBoxProgText(int32_t APage, const TVariant& AProgText,
                                                                 int32_t ATargetID, const std::string& ACharacters,
                                                                 bool ASameRow, int32_t ALeft, int32_t AID) {
  const int32_t i = ProgTextIndex(AProgText);
  return i == NoProgTextIndex ? -1 : FSettings->AddCharacterSetCheckBox(APage, i, ATargetID, ACharacters, ASameRow, ALeft, AID);
}

bool TQNDProgObjCore::SetSettingsItemDialogTextProgText(int32_t AID, const TVariant& AProgText) {
  const int32_t i = ProgTextIndex(AProgText);
  // When there is no usable text number the item is left as it is, and false reports that nothing
  // was set.
  return i == NoProgTextIndex ? false : FSettings->SetItemDialogText(AID, i);
}

std::string TQNDProgObjCore::GetSettingsItemValueStr(int32_t AID, const std::string& ADefault) const {
  return FSettings->GetItemValueStr(AID, ADefault);
}

bool TQNDProgObjCore::GetSettingsItemValueBool(int32_t AID, bool ADefault) const {
  return FSettings->GetItemValueBool(AID, ADefault);
}

int32_t TQNDProgObjCore::GetSettingsItemValueInt(int32_t AID, int32_t ADefault) const {
  return FSettings->GetItemValueInt(AID, ADefault);
}

long double TQNDProgObjCore::GetSettingsItemValueFloat(int32_t AID, long double ADefault) const {
  return FSettings->GetItemValueFloat(AID, ADefault);
}

int32_t TQNDProgObjCore::RegisterSettingsComboBox(ISORegisteredControl* ACombo, const std::string& AIniSection,
                                                  const std::string& AIniKey, const std::string& ADefault) {
  return FSettings->RegisterComboBox(ACombo, AIniSection, AIniKey, ADefault);
}

// ---------------------------------------------------------------------------
// Events of the settings object

void TQNDProgObjCore::SettingsCodePageChange(int32_t ANewCodePage, bool AWriteBOM) {
  // Both copies are stored before the handler runs, so a handler that reads them back sees the new
  // values. They are updated even when no handler is set. FollowSettingsCodePage also ends here,
  // which gives the program one path for both kinds of change.
  FCodePage = ANewCodePage;
  FCodePageWriteBOM = AWriteBOM;
  if (OnCodePageChange) OnCodePageChange(ANewCodePage, AWriteBOM);
}

void TQNDProgObjCore::SettingsSaveSettingsChange() {
  // SettingsLoad and SettingsSave test the copy in FSettingsSaveWindowSize and do not ask the
  // settings object, so a changed choice has to be copied before they can act on it. No handler of
  // the program is called for this event.
  FSettingsSaveToAppDir = FSettings->GetSaveToAppDir();
  FSettingsSaveWindowSize = FSettings->GetSaveWindowSize();
  FSettingsAutoSaveOnExit = FSettings->GetAutoSaveOnExit();
}

void TQNDProgObjCore::SettingsCustomControlChange(int32_t AControlID, const std::string& ANewValue,
                                                  int32_t ANewValueInt) {
  // The change is passed on and nothing is stored here; without a handler it has no effect in the
  // program object.
  if (OnSettingsCustomInputChange) OnSettingsCustomInputChange(AControlID, ANewValue, ANewValueInt);
}

void TQNDProgObjCore::SettingsButtonClick(int32_t AControlID) {
  if (OnSettingsButtonClick) OnSettingsButtonClick(AControlID);
}

// A load or a reset of the settings object sets the code page directly,
// without its change event: the program object's copies (and the program's
// own handler) kept the old code page until the user changed it in the
// settings window, and a text was written in another code page than the
// settings showed. They follow the settings object's values here.
void TQNDProgObjCore::FollowSettingsCodePage() {
  // A difference in either value is enough: the same code page with only the byte order mark
  // switched on still calls the handler. When both agree nothing happens, so a load that leaves
  // the code page alone does not announce a change.
  if (FSettings->CodePage != FCodePage || FSettings->CodePageWriteBOM != FCodePageWriteBOM)
    SettingsCodePageChange(FSettings->CodePage, FSettings->CodePageWriteBOM);
}

void TQNDProgObjCore::SettingsLoad(TConfigSaver& ASettings) {
  // The code page comes first, so that OnSettingsLoad already runs with the loaded one. The
  // program's handler is called last, after the window size, and reads from the same ASettings
  // object.
  FollowSettingsCodePage();
  if (FSettingsSaveWindowSize) LoadWindowSize(ASettings);
  if (OnSettingsLoad) OnSettingsLoad(ASettings);
}

void TQNDProgObjCore::SettingsSave(TConfigSaver& ASettings) {
  // The window size is written only when the user's choice asks for it, while OnSettingsSave gets
  // its turn in either case.
  if (FSettingsSaveWindowSize) SaveWindowSize(ASettings);
  if (OnSettingsSave) OnSettingsSave(ASettings);
}

void TQNDProgObjCore::SettingsReset() {
  // As in SettingsLoad, the code page is brought into line before the program's handler runs. A
  // reset leaves the window size alone here, and the handler receives the program object itself
  // because there is no saver to read from.
  FollowSettingsCodePage();
  if (OnSettingsReset) OnSettingsReset(this);
}
