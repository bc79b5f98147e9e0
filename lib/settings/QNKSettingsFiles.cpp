// The settings files: saving and loading the registry, the start file,
// profiles, chosen files, "lang.cfg", panel positions and the handlers of
// the standard pages of the settings window.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <set>
#include <system_error>

#include "QNKBasic.h"
#include "QNKFileFuncs.h"
#include "QNKSettingsIntern.h"
#include "QNKSettingsObject.h"
#include "SprResGlobal.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kSectionTextFiles = "textfiles";
constexpr const char* kSectionSystemIntegration = "systemintegration";
constexpr const char* kSectionSettings = "settings";

// ValueInt of a loaded value text: the integer of an integer text, else the
// meaning of the text for the item's type.
int32_t LoadedValueInt(const TSettingsObj& AObj, int32_t AID, const TSOItemRec& AItem, const std::string& AValue) {
  const std::string t = Trim(AValue);
  int32_t v = 0;
  if (SOIsIntegerText(t, v)) return v;
  switch (AItem.ItemType) {
    case ctRadioGroup:
      return AObj.RadioGroupValueFromKey(AID, t, AItem.DefaultInt);
    case ctCodePageComboBoxTextTop:
    case ctCodePageComboBoxTextRight:
      return CodePageFromString(t);
    case ctAlignmentComboBoxTextTop:
    case ctAlignmentComboBoxTextRight:
      if (t == "right") return 1;
      if (t == "center") return 2;
      return 0;
    case ctAlignmentVerticalComboBoxTextTop:
    case ctAlignmentVerticalComboBoxTextRight:
      if (t == "center") return 1;
      if (t == "bottom") return 2;
      return 0;
    case ctFontStyleComboBoxTextRight:
    case ctFontStyleComboBoxTextTop:
      if (t == "bold") return 1;
      if (t == "italic") return 2;
      if (t == "bold-italic") return 3;
      return 0;
    default:
      return 0;
  }
}

// Texts of the two refusals below, by language id (SprConsts): English,
// German, Danish, Brazilian Portuguese, Spanish, Simplified Chinese, French,
// Russian, Dutch, Italian, Japanese, Serbian, Polish, Arabic, Korean,
// Bulgarian, Hungarian. "<X>" stands for the program's name or the name typed.
const char* const kNoSettingsInFile[SprLanguageCount] = {
    "This file holds none of the settings of <X>. Nothing has been changed.",
    "Diese Datei enthält keine Einstellungen von <X>. Es wurde nichts geändert.",
    "Denne fil indeholder ingen af indstillingerne for <X>. Intet er blevet ændret.",
    "Este arquivo não contém nenhuma configuração do <X>. Nada foi alterado.",
    "Este archivo no contiene ninguna configuración de <X>. No se ha cambiado nada.",
    "此文件不包含 <X> 的任何设置。未做任何更改。",
    "Ce fichier ne contient aucun paramètre de <X>. Rien n’a été modifié.",
    "Этот файл не содержит настроек <X>. Ничего не изменено.",
    "Dit bestand bevat geen instellingen van <X>. Er is niets gewijzigd.",
    "Questo file non contiene alcuna impostazione di <X>. Non è stato modificato nulla.",
    "このファイルには <X> の設定が含まれていません。何も変更されていません。",
    "Ова датотека не садржи подешавања програма <X>. Ништа није промењено.",
    "Ten plik nie zawiera żadnych ustawień programu <X>. Nic nie zostało zmienione.",
    "لا يحتوي هذا الملف على أي إعدادات لـ <X>. لم يتم تغيير أي شيء.",
    "이 파일에는 <X>의 설정이 없습니다. 아무것도 변경되지 않았습니다.",
    "Този файл не съдържа настройки на <X>. Нищо не е променено.",
    "Ez a fájl nem tartalmazza a(z) <X> egyetlen beállítását sem. Semmi sem változott.",
};
const char* const kProfileNameOfStartFile[SprLanguageCount] = {
    "The name \"<X>\" belongs to the start settings and cannot name a profile. Please choose another name.",
    "Der Name \"<X>\" gehört zu den Starteinstellungen und kann kein Profil benennen. Bitte wählen Sie einen "
    "anderen Namen.",
    "Navnet \"<X>\" tilhører startindstillingerne og kan ikke bruges til en profil. Vælg et andet navn.",
    "O nome \"<X>\" pertence às configurações iniciais e não pode nomear um perfil. Escolha outro nome.",
    "El nombre \"<X>\" pertenece a la configuración de inicio y no puede nombrar un perfil. Elija otro nombre.",
    "名称“<X>”属于启动设置，不能用作配置文件名称。请选择其他名称。",
    "Le nom \"<X>\" appartient aux paramètres de démarrage et ne peut pas nommer un profil. Veuillez choisir un "
    "autre nom.",
    "Имя «<X>» принадлежит начальным настройкам и не может быть именем профиля. Выберите другое имя.",
    "De naam \"<X>\" hoort bij de startinstellingen en kan geen profiel benoemen. Kies een andere naam.",
    "Il nome \"<X>\" appartiene alle impostazioni di avvio e non può denominare un profilo. Scegli un altro nome.",
    "名前「<X>」は起動時の設定に使われているため、プロファイル名にはできません。別の名前を選んでください。",
    "Име „<X>“ припада почетним подешавањима и не може бити име профила. Изаберите друго име.",
    "Nazwa \"<X>\" należy do ustawień startowych i nie może być nazwą profilu. Wybierz inną nazwę.",
    "الاسم \"<X>\" خاص بإعدادات البدء ولا يمكن استخدامه اسماً لملف تعريف. يرجى اختيار اسم آخر.",
    "이름 \"<X>\"은(는) 시작 설정에 사용되므로 프로필 이름이 될 수 없습니다. 다른 이름을 선택하십시오.",
    "Името „<X>“ принадлежи на началните настройки и не може да бъде име на профил. Изберете друго име.",
    "A(z) \"<X>\" név az indítási beállításokhoz tartozik, profil neve nem lehet. Kérjük, válasszon másik nevet.",
};

std::string LocalText(const char* const (&ATexts)[SprLanguageCount], const std::string& AX) {
  const SprLanguageId lang = SprCurrentLanguage();
  const char* text = ATexts[lang >= 0 && lang < SprLanguageCount ? lang : 0];
  return StrReplace(text, "<X>", AX);
}

void AddSettingsFiles(TStrArray& AList, const std::string& AFolder, const std::string& AExt,
                      const std::string& AStartFileName) {
  std::error_code ec;
  if (!fs::is_directory(AFolder, ec)) return;
  const std::string tail = "." + AExt;
  for (fs::directory_iterator it(AFolder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.size() < tail.size() || name.compare(name.size() - tail.size(), tail.size(), tail) != 0) continue;
    if (name == AStartFileName) continue;
    std::error_code ec2;
    if (!it->is_regular_file(ec2)) continue;
    std::string folder = AFolder;
    if (folder.empty() || folder.back() != '/') folder.push_back('/');
    AList.push_back(folder + name);
  }
}

}  // namespace

// ---------------------------------------------------------------------------
// Saving

void TSettingsObj::WriteItems(TConfigSaver& ADoc) {
  const bool noDefaults = SaveNoDefaultValues;
  // 1. Registered controls.
  for (auto& c : FControls) {
    if (!c.Control) continue;
    switch (c.ControlType) {
      case rcSettingsContainer:
      case rcFileListView:
      case rcSaveSettingsContainer:
        c.Control->SaveOwnSettings(ADoc, c.IniSection, c.IniKey, noDefaults, FSaveWindowSize);
        break;
      case rcCheckBox:
      case rcRadioButton: {
        const bool checked = c.Control->GetChecked();
        if (!(noDefaults && checked == (c.DefaultInt == 1))) ADoc.WriteBool(c.IniSection, c.IniKey, checked);
        break;
      }
      case rcComboBox:
      case rcTextComboBox: {
        const std::string text = c.Control->GetText();
        if (!(noDefaults && text == c.DefaultStr)) ADoc.WriteString(c.IniSection, c.IniKey, text);
        break;
      }
      case rcVirtualListView:
        ADoc.WriteStringArray2D(c.IniSection, c.IniKey, c.Control->GetRows(c.WithIDs, c.WithChecked));
        break;
      default:
        break;  // panels: SavePanelPositions; raw panels: nothing
    }
  }
  // 2. Stored items of the custom tabs, tab by tab, in ID order.
  for (int32_t t = 0; t < GetCustomTabCount(); ++t)
    for (const auto& r : FItems)
      if (r.Stored && r.Tab == t && !(noDefaults && r.ValueStr == r.DefaultStr))
        ADoc.WriteString(FTabs[t].IniSection, r.IniKey, r.ValueStr);
  // 3. Code page.
  if (TabCodePage) {
    if (CodePage != 65001) ADoc.WriteString(kSectionTextFiles, "codepage", CodePageDisplayName(CodePage, false));
    if (CodePageWriteBOM) ADoc.WriteString(kSectionTextFiles, "bom", "1");
  }
  // 4. Always on top.
  if (TabAlwaysOnTop && FAlwaysOnTop) ADoc.WriteString(kSectionSystemIntegration, "alwaysontop", "1");
  // 5. Save options and the stored items of the save page.
  if (IsInstalledInSystem) FSaveToAppDir = false;
  if (TabSaveSettings) {
    if (!(noDefaults && !FAutoSaveOnExit)) ADoc.WriteBool(kSectionSettings, "autosave", FAutoSaveOnExit);
    if (!(noDefaults && !FSaveToAppDir)) ADoc.WriteBool(kSectionSettings, "location", FSaveToAppDir);
    if (!(noDefaults && FSaveWindowSize)) ADoc.WriteBool(kSectionSettings, "windowsize", FSaveWindowSize);
    for (const auto& r : FItems)
      if (r.Stored && r.Tab == SOTabSave && !(noDefaults && r.ValueStr == r.DefaultStr))
        ADoc.WriteString(kSectionSettings, r.IniKey, r.ValueStr);
  }
}

bool TSettingsObj::SaveSettings(int32_t ALocation, const std::string& AFileName, bool AShowMessage) {
  bool ok = false;
  ClearFileSaveError();
  {
    TConfigSaver doc;
    WriteItems(doc);
    if (OnSaveSettings) OnSaveSettings(doc);
    switch (ALocation) {
      case 0:
        ok = doc.SaveToAppDir(AFileName);
        break;
      case 1:
        ok = doc.SaveToUserDir(AFileName, ProgName);
        break;
      case 2:
        ok = doc.SaveToFile(AFileName);
        break;
      default:
        ok = false;
    }
  }
  if (AShowMessage) {
    if (ok)
      ShowMessage(1, 190, somInformation);
    else if (LastFileSaveError() != 0 && FDialogs)
      // The system's reason ("Permission denied" for a read-only file, "No
      // space left on device"), so that the user learns what to change.
      FDialogs->MessageBox(SOText(8), SOText(163) + "\n\n" + SystemErrorText(LastFileSaveError()) + ".", somError);
    else
      ShowMessage(8, 163, somError);
  }
  return ok;
}

int32_t TSettingsObj::DefaultSaveLocation() const { return (FSaveToAppDir && !IsInstalledInSystem) ? 0 : 1; }

void TSettingsObj::SaveOnExit() {
  if (FAutoSaveOnExit && !BatchMode) SaveSettings(DefaultSaveLocation(), FStartFileName, false);
}

// ---------------------------------------------------------------------------
// Loading

bool TSettingsObj::ReadSettingsFile(TConfigSaver& ADoc, const std::string& AFileName, bool& AEmpty,
                                    std::string& AFailure, std::string& APathRead) {
  AEmpty = false;
  AFailure.clear();
  APathRead.clear();
  if (AFileName.empty()) return false;
  // Every place is read by the settings document's one loader. A file that
  // is there but cannot be read (no permission, a folder, a pipe) counts as
  // none and the next place is tried: each place was read by the INI
  // document's own reader, whose read error ended the search, so an
  // unreadable start file in the program folder hid the user's own start
  // file, and a pipe kept the program waiting for a writer. The reason of
  // the first such file is kept for the message when no place gives one.
  // An empty file is what a save with every value at its default writes: it
  // loads as an empty document.
  auto read = [&](const std::string& APath) {
    if (ADoc.LoadConfigFile(APath)) {
      AEmpty = ADoc.LoadedEmptyFile();
      AFailure.clear();
      APathRead = APath;
      return true;
    }
    if (ADoc.LoadFoundUnreadable() && AFailure.empty()) AFailure = ADoc.LoadError();
    return false;
  };
  // A path (a file named on the command line, made absolute there, or one
  // picked in a file chooser) is read where it is and nowhere else. A bare
  // name (the start file, a profile) comes from the settings folders only:
  // looking in the working folder first loaded a file "work.vxs" or
  // "start.vxs" of whatever folder the program was started from instead of
  // the profile or start file, reported success, and the start file's save
  // and load no longer round-tripped.
  if (fs::path(AFileName).is_absolute()) return read(AFileName);
  // The program folder first, then the per-user folder; the name as given,
  // then with the settings extension.
  for (const std::string& name : {AFileName, AFileName + "." + FProgFileExtSettings}) {
    if (read(GetProgramFolder() + name)) return true;
    if (read(GetUserConfigDir(ProgName) + name)) return true;
  }
  return false;
}

// Whether the document holds at least one key that a load reads. Looking at
// section names alone let a file with a section of the same name and none
// of the keys ("[general]" "foo=bar") pass, and every setting it lacks went
// back to its default.
bool TSettingsObj::HoldsOwnSetting(TConfigSaver& ADoc) {
  auto has = [&](const std::string& ASection, const std::string& AKey) {
    return ADoc.IndexOfKey(ASection, AKey) >= 0;
  };
  auto hasAnyIn = [&](const std::string& ASection, const std::string& APrefix) {
    for (const auto& sec : ADoc.Sections())
      if (sec.Name == ASection)
        for (const auto& e : sec.Entries)
          if (e.Key.compare(0, APrefix.size(), APrefix) == 0) return true;
    return false;
  };
  for (const auto& c : FControls) {
    switch (c.ControlType) {
      case rcSettingsContainer:
      case rcFileListView:
      case rcSaveSettingsContainer:
        // They read keys of their own names from their section.
        if (hasAnyIn(c.IniSection, "")) return true;
        break;
      case rcVirtualListView:
        if (hasAnyIn(c.IniSection, c.IniKey + "|")) return true;
        break;
      case rcRawPanel:
        break;
      default:
        if (has(c.IniSection, c.IniKey)) return true;
    }
  }
  for (const auto& r : FItems) {
    if (!r.Stored || r.IniKey.empty()) continue;
    if (r.Tab >= 0 && r.Tab < GetCustomTabCount() && has(FTabs[r.Tab].IniSection, r.IniKey)) return true;
    if (r.Tab == SOTabSave && TabSaveSettings && has(kSectionSettings, r.IniKey)) return true;
  }
  if (TabCodePage && (has(kSectionTextFiles, "codepage") || has(kSectionTextFiles, "bom"))) return true;
  if (TabAlwaysOnTop && has(kSectionSystemIntegration, "alwaysontop")) return true;
  if (TabSaveSettings && (has(kSectionSettings, "autosave") || has(kSectionSettings, "location") ||
                          has(kSectionSettings, "windowsize")))
    return true;
  // The keys that the save handlers add (the window size, the main window's
  // own keys) and that the load handlers read back: a save into a scratch
  // document names them, except those it writes only at other values (a
  // file holding only "rand_numbers=5-9" was refused while the range stood
  // at its default), which the program names itself.
  for (const auto& [section, key] : FLoadHandlerKeys)
    if (has(section, key)) return true;
  if (OnSaveSettings) {
    TConfigSaver scratch;
    OnSaveSettings(scratch);
    for (const auto& sec : scratch.Sections())
      for (const auto& e : sec.Entries)
        if (has(sec.Name, e.Key)) return true;
  }
  return false;
}

void TSettingsObj::ReadItems(TConfigSaver& ADoc) {
  const bool defaults = LoadDefaultValueIfNoKey;
  // 2. Registered controls.
  for (auto& c : FControls) {
    if (!c.Control) continue;
    std::string v;
    int32_t n = 0;
    switch (c.ControlType) {
      case rcSettingsContainer:
      case rcFileListView:
      case rcSaveSettingsContainer:
        c.Control->LoadOwnSettings(ADoc, c.IniSection, c.IniKey, defaults, !ProgObjInitialized);
        break;
      case rcCheckBox:
      case rcRadioButton:
        if (ADoc.TryReadString(c.IniSection, c.IniKey, v))
          c.Control->SetChecked(v == "1");
        else if (defaults)
          c.Control->SetChecked(c.DefaultInt == 1);
        break;
      case rcComboBox:
      case rcTextComboBox: {
        const bool found = ADoc.TryReadString(c.IniSection, c.IniKey, v);
        if (!found && !defaults) break;
        c.Control->SetText(found ? v : c.DefaultStr);
        if (c.ControlType == rcTextComboBox) c.Control->SetLanguage(FLanguage);
        break;
      }
      case rcSplitterPanel:
      case rcCollapsibleSplitterPanelPosition:
        if (ADoc.TryReadInteger(c.IniSection, c.IniKey, n)) AddStoredPanelPosition(c.Control, c.ControlType, n, "");
        break;
      case rcCollapsibleSplitterPanelState:
        if (ADoc.TryReadInteger(c.IniSection, c.IniKey, n))
          AddStoredPanelPosition(c.Control, c.ControlType, n, "");
        else if (defaults)
          AddStoredPanelPosition(c.Control, c.ControlType, c.DefaultInt, "");
        break;
      case rcVirtualListView: {
        TStrArray2D rows;
        if (ADoc.TryReadStringArray2D(c.IniSection, c.IniKey, rows)) c.Control->SetRows(rows, c.WithIDs, c.WithChecked);
        break;
      }
      default:
        break;
    }
  }
  // 3. Stored items of the custom tabs.
  for (int32_t t = 0; t < GetCustomTabCount(); ++t) {
    for (int32_t id = 0; id < ItemCount(); ++id) {
      TSOItemRec& r = FItems[id];
      if (!r.Stored || r.Tab != t) continue;
      std::string v;
      if (!ADoc.TryReadString(FTabs[t].IniSection, r.IniKey, v)) {
        if (!defaults) continue;
        v = r.DefaultStr;
      }
      r.ValueStr = v;
      r.ValueInt = LoadedValueInt(*this, id, r, v);
    }
  }
  // 4. Code page.
  if (TabCodePage) {
    CodePage = CodePageFromString(ADoc.ReadString(kSectionTextFiles, "codepage", CodePageDisplayName(CodePage, false)));
    CodePageWriteBOM = ADoc.ReadBool(kSectionTextFiles, "bom", CodePageWriteBOM);
  }
  // 5. Always on top.
  // The windows are given the loaded value's style even when the value did
  // not change: a file without the key keeps the value, and windows that
  // did not follow it (as a reset once left them) must follow it now.
  if (TabAlwaysOnTop) {
    FAlwaysOnTop = ADoc.ReadBool(kSectionSystemIntegration, "alwaysontop", FAlwaysOnTop);
    ApplyAlwaysOnTop();
  }
  // 6. Save options and the stored items of the save page.
  if (TabSaveSettings) {
    FAutoSaveOnExit = ADoc.ReadBool(kSectionSettings, "autosave", defaults ? false : FAutoSaveOnExit);
    FSaveToAppDir = ADoc.ReadBool(kSectionSettings, "location", defaults ? false : FSaveToAppDir);
    FSaveWindowSize = ADoc.ReadBool(kSectionSettings, "windowsize", defaults ? true : FSaveWindowSize);
    if (IsInstalledInSystem) FSaveToAppDir = false;
    for (auto& r : FItems) {
      if (!r.Stored || r.Tab != SOTabSave) continue;
      std::string v;
      if (!ADoc.TryReadString(kSectionSettings, r.IniKey, v)) {
        if (!defaults) continue;
        v = r.DefaultStr;
      }
      r.ValueStr = v;
      int32_t n = 0;
      if (SOIsIntegerText(v, n)) r.ValueInt = n;
    }
    if (OnSaveSettingsChange) OnSaveSettingsChange();
  }
}

bool TSettingsObj::LoadSettings(const std::string& AFileName, bool AShowMessage) {
  bool ok = false;
  bool refused = false;
  bool empty = false;
  std::string failure;
  {
    TConfigSaver doc;
    // A settings file that exists but cannot be read (no permission, a
    // folder, a pipe) and no other place giving one leaves the settings as
    // they are and says why; at start the program then runs with its
    // defaults instead of ending.
    std::string pathRead;
    ok = ReadSettingsFile(doc, AFileName, empty, failure, pathRead);
    // A file that holds no key this program reads (a program, a picture, a
    // settings file of another program) would otherwise count as loaded:
    // every key missing from it resets its setting to the default, so the
    // user's settings were lost while success was reported. Such a file is
    // refused with a message, also when it comes from the command line, and
    // nothing changes.
    // An empty file is the program's own (every value at its default) and
    // loads: the refusal of foreign files refused it too.
    if (ok && !empty && !HoldsOwnSetting(doc)) {
      ok = false;
      refused = true;
      // The message names the file that was read: for a bare name (the
      // start file, a profile) the user could not tell which of the
      // settings folders held it.
      failure = LocalText(kNoSettingsInFile, ProgName) + "\n\n" + pathRead;
    }
    if (ok) {
      ReadItems(doc);
      if (OnLoadSettings) OnLoadSettings(doc);
      if (FWindow) FWindow->RefreshWindowControls();
    }
  }
  if (!failure.empty()) {
    if (FDialogs) {
      const std::string lead =
          AShowMessage && !refused ? SOText(AFileName == FStartFileName ? 843 : 164) + "\n\n" : "";
      FDialogs->MessageBox(SOText(8), lead + failure, somError);
    }
    return false;
  }
  if (AShowMessage) {
    if (ok)
      ShowMessage(1, 191, somInformation);
    else
      ShowMessage(8, AFileName == FStartFileName ? 843 : 164, somError);
  }
  return ok;
}

std::string CommandLineSettingsPath(const std::string& AName) {
  if (AName.empty()) return AName;
  std::error_code ec;
  const fs::path p = fs::absolute(AName, ec);
  return ec ? AName : p.string();
}

bool TSettingsObj::LoadStartSettings() {
  bool result = false;
  if (!(BatchMode && !BatchLoadStartSettingsInBatchMode)) result = LoadSettings(FStartFileName, false);
  const int count = ParamCount();
  for (int i = 1; i <= count; ++i) {
    const std::string arg = ParamStr(i);
    // A settings file named on the command line loads without a message of
    // success; one that holds none of this program's settings is reported
    // all the same (see LoadSettings): it would otherwise reset every
    // setting to its default while the start went on as if it had loaded.
    if (FileExtIs(arg, FProgFileExtSettings)) result = LoadSettings(CommandLineSettingsPath(arg), false);
  }
  FStartSettingsLoaded = result;
  return result;
}

// ---------------------------------------------------------------------------
// Profiles

TStrArray TSettingsObj::GetProfileFiles(bool AInProgramFolder, bool AInUserFolder) const {
  TStrArray list;
  if (AInUserFolder && !ProgName.empty())
    AddSettingsFiles(list, GetUserConfigDir(ProgName), FProgFileExtSettings, FStartFileName);
  if (AInProgramFolder) AddSettingsFiles(list, GetProgramFolder(), FProgFileExtSettings, FStartFileName);
  std::sort(list.begin(), list.end());
  return list;
}

TStrArray TSettingsObj::GetProfileList(bool AInProgramFolder, bool AInUserFolder) const {
  TStrArray names;
  const size_t extLen = FProgFileExtSettings.size() + 1;
  for (const auto& path : GetProfileFiles(AInProgramFolder, AInUserFolder)) {
    std::string name = path.substr(path.find_last_of('/') + 1);
    name.resize(name.size() - extLen);
    names.push_back(std::move(name));
  }
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

void TSettingsObj::SaveProfile() {
  if (!FDialogs) return;
  const std::string name = FDialogs->InputEditDialog(SOText(839), SOText(840), SOText(209), SOText(205), "");
  if (IsNotGiven(name) || name.empty()) return;
  // A profile is a file inside the settings folder: names that would leave
  // it, or that no file may bear, are refused.
  // "." and ".." are no path here: the file is the name with the settings
  // extension appended ("..vxs", "...vxs"), inside the folder like any other.
  if (name.find('/') != std::string::npos || name.find('\0') != std::string::npos) {
    if (FDialogs) FDialogs->MessageBox(SOText(157), SOText(158) + " " + InvalidFileNameCharsStr(" "), somError);
    return;
  }
  // The profile's file would be the start file: saving it overwrote the
  // start settings (their earlier content was lost), reported success and
  // made no profile, since the start file is never listed as one. The only
  // other files of the program in the settings folders ("lang.cfg", the
  // program itself) never end in the settings extension.
  if (name + "." + FProgFileExtSettings == FStartFileName) {
    if (FDialogs) FDialogs->MessageBox(SOText(157), LocalText(kProfileNameOfStartFile, name), somError);
    return;
  }
  SaveSettings(DefaultSaveLocation(), name + "." + FProgFileExtSettings, true);
  if (OnProfilesChange) OnProfilesChange();
}

void TSettingsObj::LoadProfile() {
  const TStrArray names = GetProfileList(true, true);
  if (names.empty()) {
    ShowMessage(8, 843, somError);
    return;
  }
  if (!FDialogs) return;
  const std::string name =
      FDialogs->InputComboDialog(SOText(841), SOText(842), SOText(232), SOText(205), NotGivenStr(), names);
  if (IsNotGiven(name)) return;
  LoadSettings(name + "." + FProgFileExtSettings, true);
}

// ---------------------------------------------------------------------------
// Handlers of the standard pages

void TSettingsObj::SaveButtonClick(const std::string& ASenderName) {
  if (ASenderName == "bt_save_save_start") {
    SaveSettings(DefaultSaveLocation(), FStartFileName, true);
  } else if (ASenderName == "bt_save_save_profile") {
    SaveProfile();
  } else if (ASenderName == "bt_save_save_file") {
    if (!FDialogs) return;
    const std::string ext = FProgFileExtSettings;
    const std::string filter = ProgName + " " + SOText(12) + " (*." + ext + ")|*." + ext;
    const std::string file = FDialogs->SaveFileDialog(SOText(591), SOText(12), ext, filter);
    if (!file.empty()) SaveSettings(2, file, true);
  }
}

void TSettingsObj::LoadButtonClick(const std::string& ASenderName) {
  if (ASenderName == "bt_save_load_start") {
    LoadSettings(FStartFileName, true);
  } else if (ASenderName == "bt_save_load_profile") {
    LoadProfile();
  } else if (ASenderName == "bt_save_load_file") {
    if (!FDialogs) return;
    const std::string ext = FProgFileExtSettings;
    const std::string filter = ProgName + " " + SOText(12) + " (*." + ext + ")|*." + ext;
    const std::string file = FDialogs->OpenFileDialog(SOText(592), ext, filter);
    if (!file.empty()) LoadSettings(file, true);
  }
}

void TSettingsObj::DeleteUserSettingsClick() {
  if (DeleteUserConfigDir(ProgName)) {
    ShowMessage(1, 187, somInformation);
    if (OnProfilesChange) OnProfilesChange();
  } else {
    ShowMessage(8, 188, somError);
  }
}

void TSettingsObj::SaveLocationRadioChange(const std::string& ASenderName, bool AChecked) {
  if (!AChecked) return;
  if (ASenderName == "rb_save_system")
    SetSaveToAppDir(false);
  else if (ASenderName == "rb_save_appdir")
    SetSaveToAppDir(true);
}

bool TSettingsObj::SaveLanguageButtonClick() {
  std::string code = SprLanguageIdToCode(FLanguage);
  for (char& c : code) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const std::string text = "lang=" + code;
  const bool ok = (FSaveToAppDir && !IsInstalledInSystem) ? SaveAppDirConfigFile("lang.cfg", text)
                                                          : SaveUserConfigFile(ProgName, "lang.cfg", text);
  if (ok)
    ShowMessage(1, 190, somInformation);
  else
    ShowMessage(8, 163, somError);
  return ok;
}

void TSettingsObj::ContextMenuButtonClick() {
  if (FDialogs) FDialogs->ShowContextMenuDialog(GetLocalProgName(), ProgName, ProgNameDE, ParamStr(0));
}

void TSettingsObj::AutostartButtonClick() {
  if (FDialogs)
    FDialogs->ShowAutostartDialog(ProgName, ParamStr(0), EnableParameterTray ? 7 : 3, EnableBatchProcessor ? 1 : 0);
}

void TSettingsObj::FileAssociationsButtonClick() {
  if (!FDialogs) return;
  TKeyValueArrayObj list;
  if (FileExtensionSettings) list.Add(FProgFileExtSettings, SOText(12));
  for (const auto& line : FFileExtensions) {
    const size_t bar = line.find('|');
    if (bar == std::string::npos) continue;
    list.Add(Trim(line.substr(0, bar)), Trim(line.substr(bar + 1)));
  }
  FDialogs->ShowFileAssociationsDialog(ProgName, ParamStr(0), list);
}

void TSettingsObj::ProgramShortCutButtonClick() {
  if (FDialogs) FDialogs->ShowStringDialog("ShowSettingsDialogProgramShortCut  NOT IMPLEMENTED");
}

// ---------------------------------------------------------------------------
// Panel positions

int32_t TSettingsObj::AddStoredPanelPosition(ISORegisteredControl* AControl, int32_t AControlType, int32_t AValue,
                                             const std::string& AText) {
  FStoredPanels.push_back(TSOStoredPanelRec{AControl, AControlType, AValue, AText});
  return static_cast<int32_t>(FStoredPanels.size()) - 1;
}

void TSettingsObj::SavePanelPositions(TConfigSaver& ASettings) {
  if (!FSaveWindowSize) return;
  for (auto& c : FControls) {
    if (!c.Control) continue;
    switch (c.ControlType) {
      case rcSplitterPanel:
      case rcCollapsibleSplitterPanelPosition: {
        const int32_t pos = c.Control->GetPosition();
        if (pos > 0) ASettings.WriteInteger(c.IniSection, c.IniKey, pos);
        break;
      }
      case rcCollapsiblePanel:
      case rcCollapsibleSplitterPanelState: {
        // Left out at its default only when defaults are left out.
        const int32_t st = c.Control->GetOpenState();
        if (!(SaveNoDefaultValues && st == c.DefaultInt)) ASettings.WriteInteger(c.IniSection, c.IniKey, st);
        break;
      }
      default:
        break;
    }
  }
}

void TSettingsObj::LoadPanelPositions(TConfigSaver& ASettings) {
  if (!FSaveWindowSize) return;
  for (auto& c : FControls) {
    if (!c.Control || c.ControlType != rcCollapsiblePanel) continue;
    int32_t n = 0;
    if (ASettings.TryReadInteger(c.IniSection, c.IniKey, n))
      c.Control->SetOpenState(n == 1 ? 1 : 0);
    else if (LoadDefaultValueIfNoKey)
      c.Control->SetOpenState(c.DefaultInt);
  }
}

void TSettingsObj::ApplyStoredPanelPositions() {
  if (!FSaveWindowSize) return;
  for (auto& p : FStoredPanels) {
    if (!p.Control || !p.Control->IsOfType(p.ControlType)) continue;
    if (p.ControlType == rcSplitterPanel || p.ControlType == rcCollapsibleSplitterPanelPosition)
      p.Control->SetPosition(p.Value);
    else if (p.ControlType == rcCollapsibleSplitterPanelState)
      p.Control->SetOpenState(p.Value);
  }
  FStoredPanels.clear();
}
