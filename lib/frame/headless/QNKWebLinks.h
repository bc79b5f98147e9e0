// Web links of a program of the family: the table of its own pages and of
// the maker's pages by kind and language, the referrer parameter, the
// completion of an address typed without scheme, and the version strings
// derived from the build date. No state, no toolkit.
#pragma once
#include <cstdint>
#include <string>

#include "SprConsts.h"

// The maker's domain name: links whose address contains it get the referrer
// parameter and are always opened over https.
inline constexpr const char* MakerDomainName = "example.org";

// The program's own pages (without scheme), by language variant.
struct TProgWebsites {
  std::string EN;
  std::string DE;
  std::string ES;
  std::string FR;
};

// Language variant of a link: 1 German, 2 Spanish, 3 French, 0 English
// (every other language).
enum TWebLinkVariant : int32_t { wlvEnglish = 0, wlvGerman = 1, wlvSpanish = 2, wlvFrench = 3 };
TWebLinkVariant WebLinkVariant(SprLanguageId ALanguage);

// The address of web-link kind AKind (0 to 14; kind 3 and unknown kinds
// give "") in the language variant of ALanguage. Kinds 1 to 8 are built from
// the program's own pages, the others are the maker's fixed addresses.
std::string GetWebLinkAddress(int32_t AKind, SprLanguageId ALanguage, const TProgWebsites& AWebsites);

// "&rf=" + program id in lower case + AKind + "l" + two-letter code of
// ALanguage in lower case + AVersionYYMMDD, e.g. "&rf=vxmlen240812".
std::string MakeURLRef(const std::string& AProgID, const std::string& AKind, SprLanguageId ALanguage,
                       const std::string& AVersionYYMMDD);

// Completes a link for opening: every "&" is removed, a missing scheme is
// added, a " - description" tail is cut off, and the referrer ARef (may be
// empty) is appended to links to the maker's site that hold no "#". Links
// to the maker's site always get https.
std::string CompleteURL(const std::string& AURL, const std::string& ARef);
// ARef appended to the completed address AURL; a bare host name gets the
// path's "/" first. Every link that carries a referrer is completed so.
std::string AppendURLRef(const std::string& AURL, const std::string& ARef);

// True when AURL may be handed to the browser: it begins with "http://" or
// "https://" (ASCII case ignored), names a host, and holds no blank or
// control character. Nothing else is ever opened: a menu caption or a
// settings value that is no web address would otherwise go to the desktop's
// opener, which opens whatever local file or program the text names.
bool IsOpenableWebURL(const std::string& AURL);

// Version strings from a build date such as "2024/08/12" (year first) or
// "12.08.2024" (day first): "24.8.12" and "240812". A text of at most 9
// characters, or one whose parts are not numbers, is returned unchanged.
std::string ProgVersionFromDate(const std::string& ADate);
std::string ProgVersionYYMMDDFromDate(const std::string& ADate);
// The four-digit year of the date text: its first four characters when they
// are a number, else its last four when they are, else ""; "" for a text of
// at most 5 characters.
std::string ProgCompilationYearFromDate(const std::string& ADate);
