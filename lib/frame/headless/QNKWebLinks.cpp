#include "QNKWebLinks.h"

#include <cctype>

#include "QNKBasic.h"
#include "QNKUtf8Chars.h"
#include "SprMakerUrls.h"

namespace {

// The maker's fixed addresses: English, German, Spanish, French.
struct TFixedLink {
  int32_t Kind;
  const char* Address[4];
};

const TFixedLink kFixedLinks[] = {
    {0, {"www.example.org/donate", "www.example.org/de/spenden", "es.example.org/donar", "fr.example.org/don"}},
    {9,
     {"www.example.org/individual-software", "www.example.org/de/individuelle-software",
      "es.example.org/software-individual", "fr.example.org/logiciel-individuel"}},
    {10,
     {"www.example.org/software-adaptation", "www.example.org/de/software-anpassung",
      "es.example.org/adaptacion-de-software", "fr.example.org/adaptation-de-logiciel"}},
    {11, {"www.example.org", "www.example.org/de", "es.example.org", "fr.example.org"}},
    // The personal home page has no Spanish or French variant.
    {12,
     {"www.example.org/about/founder", "www.example.org/de/ueber/gruender", "www.example.org/about/founder",
      "www.example.org/about/founder"}},
    {13, {"www.example.org/ask", "www.example.org/de/fragen", "es.example.org/preguntas", "fr.example.org/questions"}},
    {14,
     {"www.example.org/ask/software", "www.example.org/de/fragen/software", "es.example.org/preguntas/software",
      "fr.example.org/questions/logiciel"}},
};

// Suffixes of kinds 2 to 8 behind the program's page (kind 3 has none).
struct TPageSuffix {
  int32_t Kind;
  const char* Suffix[4];
};

const TPageSuffix kSuffixes[] = {
    {2, {"-download", "-download", "-descarga", "-telechargement"}},
    {4, {"-help", "-hilfe", "-ayuda", "-aide"}},
    {5, {"-functions", "-funktionen", "-funciones", "-fonctions"}},
    {6, {"-faq", "-faq", "-faq", "-faq"}},
    {7, {"-changelog", "-changelog", "-modificaciones", "-modifications"}},
    {8, {"-support", "-support", "-soporte", "-support"}},
};

// Parts of a date text as a whole number (the run-time library's syntax).
bool DatePart(const std::string& ADate, size_t AStart, size_t ALength, int32_t& AValue) {
  if (AStart + ALength > ADate.size()) return false;
  return TryStrToInt(ADate.substr(AStart, ALength), AValue);
}

// True when the first ten bytes of a date text are ASCII: its parts stand at
// fixed byte places, which a character of two to four bytes before them
// moves.
bool AsciiHead(const std::string& ADate) {
  for (size_t p = 0; p < 10 && p < ADate.size(); ++p)
    if (static_cast<unsigned char>(ADate[p]) >= 0x80) return false;
  return true;
}

// yy, mm and dd as they stand in the date text; false when neither layout fits.
// A character beyond ASCII among them moved the digits after it off their
// places: "12.08\u00E42024" gave the year "02". Such a text is no date.
bool SplitDate(const std::string& ADate, std::string& AYY, std::string& AMM, std::string& ADD) {
  if (ADate.size() <= 9 || !AsciiHead(ADate)) return false;
  int32_t y = 0, m = 0, d = 0;
  if (DatePart(ADate, 2, 2, y) && DatePart(ADate, 5, 2, m) && DatePart(ADate, 8, 2, d)) {
    AYY = ADate.substr(2, 2);
    AMM = ADate.substr(5, 2);
    ADD = ADate.substr(8, 2);
    return true;
  }
  if (DatePart(ADate, 0, 2, d) && DatePart(ADate, 3, 2, m) && DatePart(ADate, 8, 2, y)) {
    AYY = ADate.substr(8, 2);
    AMM = ADate.substr(3, 2);
    ADD = ADate.substr(0, 2);
    return true;
  }
  return false;
}

}  // namespace

TWebLinkVariant WebLinkVariant(SprLanguageId ALanguage) {
  switch (ALanguage) {
    case 1:
      return wlvGerman;
    case 4:
      return wlvSpanish;
    case 6:
      return wlvFrench;
    default:
      return wlvEnglish;
  }
}

std::string GetWebLinkAddress(int32_t AKind, SprLanguageId ALanguage, const TProgWebsites& AWebsites) {
  const TWebLinkVariant v = WebLinkVariant(ALanguage);
  if (AKind >= 1 && AKind <= 8) {
    const std::string* page = &AWebsites.EN;
    if (v == wlvGerman) page = &AWebsites.DE;
    if (v == wlvSpanish) page = &AWebsites.ES;
    if (v == wlvFrench) page = &AWebsites.FR;
    if (AKind == 1) return *page;
    for (const TPageSuffix& s : kSuffixes)
      if (s.Kind == AKind) return *page + s.Suffix[v];
    return "";
  }
  for (const TFixedLink& l : kFixedLinks)
    if (l.Kind == AKind) return l.Address[v];
  return "";
}

std::string MakeURLRef(const std::string& AProgID, const std::string& AKind, SprLanguageId ALanguage,
                       const std::string& AVersionYYMMDD) {
  return "&rf=" + AsciiLowerCase(AProgID) + AKind + "l" + SprLanguageIdToISOCode(ALanguage, false) + AVersionYYMMDD;
}

std::string AppendURLRef(const std::string& AURL, const std::string& ARef) {
  if (ARef.empty()) return AURL;
  // A referrer right behind a bare host name needs the path's "/": the host
  // would otherwise end in "&rf=..." and name no site at all.
  std::string url = AURL;
  const size_t scheme = url.find("://");
  const size_t hostStart = scheme == std::string::npos ? 0 : scheme + 3;
  if (url.find('/', hostStart) == std::string::npos) url += "/";
  return url + ARef;
}

std::string CompleteURL(const std::string& AURL, const std::string& ARef) {
  std::string url = StrReplace(AURL, "&", "");
  if (url.starts_with("www.") || url.starts_with("de.") || url.starts_with("en.") || url.starts_with("es.") ||
      url.starts_with("fr.")) {
    url = "http://" + url;
  } else if (!url.starts_with("http://") && !url.starts_with("https://")) {
    url = "http://www." + url;
  }
  const size_t dash = url.find(" - ");
  if (dash != std::string::npos) url.erase(dash);
  const bool maker = UTF8LowerCase(url).find(MakerDomainName) != std::string::npos;
  if (maker) {
    // The maker's pages open over https, not the plain http that the
    // completion above puts in front: a page reached over plain http can be
    // altered on the way.
    if (url.starts_with("http://")) url = "https://" + url.substr(7);
    if (url.find('#') == std::string::npos && !ARef.empty()) url = AppendURLRef(url, ARef);
  }
  url = StrReplace(url, ".de&", ".de/&");
  url = StrReplace(url, ".com&", ".com/&");
  return url;
}

bool IsOpenableWebURL(const std::string& AURL) {
  const std::string lower = AsciiLowerCase(AURL);
  size_t hostStart = 0;
  if (lower.starts_with("http://"))
    hostStart = 7;
  else if (lower.starts_with("https://"))
    hostStart = 8;
  else
    return false;
  if (hostStart >= AURL.size() || AURL[hostStart] == '/') return false;
  for (unsigned char c : AURL)
    if (c <= 0x20 || c == 0x7F) return false;
  return true;
}

std::string ProgVersionFromDate(const std::string& ADate) {
  std::string yy, mm, dd;
  if (!SplitDate(ADate, yy, mm, dd)) return ADate;
  return yy + "." + std::to_string(StrToIntDef(mm, 0)) + "." + std::to_string(StrToIntDef(dd, 0));
}

std::string ProgVersionYYMMDDFromDate(const std::string& ADate) {
  std::string yy, mm, dd;
  if (!SplitDate(ADate, yy, mm, dd)) return ADate;
  return yy + mm + dd;
}

std::string ProgCompilationYearFromDate(const std::string& ADate) {
  if (ADate.size() <= 5) return "";
  int32_t y = 0;
  if (TryStrToInt(ADate.substr(0, 4), y)) return ADate.substr(0, 4);
  if (TryStrToInt(ADate.substr(ADate.size() - 4), y)) return ADate.substr(ADate.size() - 4);
  return "";
}
