// The program object's interface language: the start language from
// "lang.cfg" or the environment, the switch, and the captions of the
// components that the program object names.
#include <cstdlib>

#include "QNDProgObjCore.h"
#include "QNKBasic.h"
#include "QNKConfig.h"
#include "QNKFileFuncs.h"
#include "SprResGlobal.h"

namespace {

struct TStartLanguageRow {
  const char* Code;
  SprLanguageId Language;
  TLanguages Member;
};

// Tested in this order; the last row that matches wins.
const TStartLanguageRow kStartLanguages[] = {
    {"da", 2, langDA},  {"pt", 3, langPTBR}, {"es", 4, langES},  {"de", 1, langDE},
    {"fr", 6, langFR},  {"zh", 5, langZHSIMP}, {"ru", 7, langRU}, {"nl", 8, langNL},
    {"it", 9, langIT},  {"ja", 10, langJA},  {"ko", 14, langKO}, {"pl", 12, langPL},
    {"bg", 15, langBG}, {"sr", 11, langSR},  {"hu", 16, langHU}, {"ar", 13, langAR},
};

std::string EnvValue(const char* AName) {
  const char* v = std::getenv(AName);
  return v ? std::string(v) : std::string();
}

// "_" becomes "-", and a value holding "-" is cut before it and trimmed.
std::string LanguagePart(std::string AValue) {
  for (char& c : AValue)
    if (c == '_') c = '-';
  const size_t dash = AValue.find('-');
  if (dash != std::string::npos) AValue = Trim(AValue.substr(0, dash));
  return AValue;
}

// Web link AKind + " - " + the text of entry AText.
struct TLinkCaption {
  const char* Name;
  int32_t LinkKind;  // -1: the text alone
  int32_t Text;
};

const TLinkCaption kCaptions[] = {
    {"m_settings", -1, 12},
    {"m_settings_systemintegeration", -1, 775},
    {"m_settings_fileassociations", -1, 778},
    {"m_settings_filefolderassociations", -1, 777},
    {"m_settings_language", -1, 820},
    {"m_settings_reset", -1, 838},
    {"m_software", -1, 815},
    {"m_software20", -1, 871},
    {"m_software22", 9, 872},
    {"m_software23", 10, 873},
    {"m_info0", -1, 844},
    {"m_info1", -1, 845},
    {"m_info2", -1, 847},
    {"m_info3", -1, 849},
    {"m_info4", -1, 850},
    {"m_info5", -1, 851},
    {"m_info9", 1, 861},
    {"m_info10", 4, 862},
    {"m_info11", 5, 863},
    {"m_info12", 7, 867},
    {"m_info13", 6, 864},
    {"m_info14", 8, 866},
    {"m_info15", 14, 868},
    {"m_info16", 0, 869},
    {"m_info17", 10, 870},
};

// "m_settings_tab" followed by digits only: the page's number.
bool SettingsTabItem(const std::string& AName, int32_t& AIndex) {
  static const std::string prefix = "m_settings_tab";
  if (AName.size() <= prefix.size() || AName.compare(0, prefix.size(), prefix) != 0) return false;
  const std::string digits = AName.substr(prefix.size());
  if (digits.size() > 6) return false;
  for (char c : digits)
    if (c < '0' || c > '9') return false;
  AIndex = std::stoi(digits);
  return true;
}

}  // namespace

SprLanguageId TQNDProgObjCore::StartLanguage() const {
  std::string a, b;
  // An unreadable "lang.cfg" reads as none: the language then comes from
  // the environment, and the program still starts.
  ReadConfigValue(a, FProgName, "lang.cfg", "lang", true);
  if (a.empty()) {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
      a = EnvValue(name);
      if (!a.empty()) break;
    }
    b = a.substr(0, 2);
  }
  a = LanguagePart(a);
  b = LanguagePart(b);
  const std::string c = AsciiLowerCase(" " + a + " " + b + " ");
  SprLanguageId result = 0;
  for (const TStartLanguageRow& row : kStartLanguages)
    if (c.find(row.Code) != std::string::npos && LanguageSetContains(FLanguages, row.Member)) result = row.Language;
  return result;
}

void TQNDProgObjCore::LoadLanguage() { SetLanguage(StartLanguage()); }

void TQNDProgObjCore::SetLanguage(SprLanguageId ALanguage) {
  if (FForm) FForm->DisableAutoSizing();
  FLanguage = ALanguage;
  FSettings->SetContainersURLAppendix(GetURLRef("w"), MakerDomainName);
  // The referrer first: the open settings window builds its page again in
  // the settings object's language switch and copies the referrer into the
  // page's links then. It used to be set afterwards, and the links kept the
  // old language's referrer until the window was opened again.
  FSettings->ProgURLRef = GetURLRef("e");
  FSettings->SetLanguage(ALanguage);
  FSettings->UpdateRegisteredControlsLanguage(ALanguage);
  FInfoDialogSetup.ProgWebsite = GetWebLink(1);
  FInfoDialogSetup.ProgURLRef = GetURLRef("h");
  FInfoDialogSetup.Language = ALanguage;
  InfoDialogChanged();
  if (!ProgNameDE.empty()) UpdateCaption();
  if (!FForm) return;
  FForm->SetRightToLeft(SprLanguageIsRightToLeft(ALanguage));
  FForm->CaptionComponents([this](const std::string& AName, std::string& ACaption, bool& AVisible) {
    return ComponentCaption(AName, ACaption, AVisible);
  });
  DonateLabelsChanged(DonateLabelCaption());
  if (FTrayIconCreated) FFrameWindows->TrayLanguageChanged(CaptionText(), SprRes(233), SprRes(236));
  FForm->EnableAutoSizing();
}

void TQNDProgObjCore::SettingsLanguageChange(SprLanguageId ANewLanguage) {
  FLanguage = ANewLanguage;
  SetLanguage(ANewLanguage);
  if (OnLanguageChange) OnLanguageChange(ANewLanguage);
}

std::string TQNDProgObjCore::PickLanguageText(const std::string& AEN, const std::string& ADE, const std::string& AES,
                                              const std::string& AFR, const std::string& AIT) const {
  switch (FLanguage) {
    case 1:
      return ADE;
    case 4:
      return AES;
    case 6:
      return AFR;
    case 9:
      return AIT;
    default:
      return AEN;
  }
}

std::string TQNDProgObjCore::DonateLabelCaption() const { return GetWebLink(0) + " - " + SprRes(819); }

bool TQNDProgObjCore::ComponentCaption(const std::string& AName, std::string& ACaption, bool& AVisible) const {
  AVisible = true;
  int32_t tab = 0;
  if (SettingsTabItem(AName, tab)) {
    if (tab >= FSettings->GetCustomTabCount()) return false;
    ACaption = FSettings->GetTabCaption(tab);
    return true;
  }
  if (AName == "m_settings_codepage") {
    ACaption = SprRes(240) + " " + SprRes(595);
    return true;
  }
  if (AName == "m_settings_save") {
    ACaption = SprRes(828) + "...";
    return true;
  }
  if (AName == "m_info") {
    // The menu shows a single "&" only when it is doubled.
    ACaption = SprRes(817);
    const size_t amp = ACaption.find('&');
    if (amp != std::string::npos) ACaption.insert(amp, "&");
    return true;
  }
  if (AName == "MacPreferences") {
    ACaption = FLanguage == 0 ? std::string("Preferences") : SprRes(12);
    return true;
  }
  // The maker's other products: no product table is kept, so the entries stay hidden.
  if (AName.rfind("m_software", 0) == 0 && AName.size() > 10) {
    const std::string n = AName.substr(10);
    int32_t i = -1;
    if (n.size() <= 2 && TryStrToInt(n, i) && std::to_string(i) == n && i >= 0 && i <= 19) {
      ACaption.clear();
      AVisible = false;
      return true;
    }
  }
  for (const TLinkCaption& c : kCaptions) {
    if (AName != c.Name) continue;
    ACaption = c.LinkKind < 0 ? SprRes(c.Text) : GetWebLink(c.LinkKind) + " - " + SprRes(c.Text);
    return true;
  }
  return false;
}
