// The list commands of the syllable-list menu: built-in and random lists,
// the numbers list, the user's characters, the counter's result as a list,
// the language menu and the list loaded at start.
#include <algorithm>
#include <cmath>

#include "QNKBasic.h"
#include "QNKRandom.h"
#include "QNKUtf8Chars.h"
#include "SprResGlobal.h"
#include "SprResProg.h"
#include "u_prog_engine.h"
#include "u_prog_internal.h"
#include "u_syllables.h"
#include "../u_prog_texts.h"

// Turns a menu command, named by its sender, into new text for the syllable-list memo, and
// supplies the language menu and the start list from two-letter codes.
// RefreshMenuSilbenlistenSprachen builds its captions from the table below and gives each item a
// tag from LanguageCodeToTag; m_setlist takes a tag to pick a built-in list. Where a command needs
// input, SetListInputKind and SetListDialog describe the dialog and m_setlist receives the answer
// as AInput. m_setlist first collects lines or a number range, then one common tail appends them
// to the memo text. FRandNumbers keeps the last accepted range between calls.
const TStrArray2D& SilbenlistenSprachenTable() {
  // Column 0 is the code, column 1 the language's own name, and columns 2 to 5 its English,
  // German, Spanish and French names; the menu code picks columns by these positions. The row
  // order is the menu order whenever own names are the captions, so a new row belongs at its place
  // by column 1.
  static const TStrArray2D t = {
      {"af", "Afrikaans", "Afrikaans", "Afrikaans", "Africaans", "Afrikaans"},
      {"id", "Bahasa Indonesia", "Indonesian", "Indonesisch", "Indonesio", "Indonésien"},
      {"be", "Беларуская", "Belorussian", "Weißrussisch", "Bielorruso", "Biélorusse"},
      {"bg", "Български", "Bulgarian", "Bulgarisch", "Búlgaro", "Bulgare"},
      {"ca", "Català", "Catalan", "Katalanisch", "Catalán", "Catalan"},
      {"cs", "Čeština", "Czech", "Tschechisch", "Checo", "Tchèque"},
      {"cy", "Cymraeg", "Welsh", "Walisisch", "Galés", "Gallois"},
      {"da", "Dansk", "Danish", "Dänisch", "Danés", "Danois"},
      {"de", "Deutsch", "German", "Deutsch", "Alemán", "Allemand"},
      {"et", "Eesti", "Estonian", "Estnisch", "Estonio", "Estonien"},
      {"el", "Ελληνικά", "Greek", "Griechisch", "Griego", "Grec"},
      {"en", "English", "English", "Englisch", "Inglés", "Anglais"},
      {"es", "Español", "Spanish", "Spanisch", "Español", "Espagnol"},
      {"eo", "Esperanto", "Esperanto", "Esperanto", "Esperanto", "Esperanto"},
      {"eu", "Euskara", "Basque", "Baskisch", "Vasco", "Basque"},
      {"fr", "Français", "French", "Französisch", "Francés", "Français"},
      {"ga", "Gaeilge", "Irish", "Irisch", "Irlandés", "Irlandais"},
      {"gl", "Galego", "Galician", "Galicisch", "Gallego", "Galicien"},
      {"he", "עברית", "Hebrew", "Hebräisch", "Hebreo", "Hébreu"},
      {"hi", "हिन्दी", "Hindi", "Hindi", "Hindi", "Hindi"},
      {"hr", "Hrvatski", "Croatian", "Kroatisch", "Croata", "Croate"},
      {"io", "Ido", "Ido", "Ido", "Ido", "Ido"},
      {"is", "Íslenska", "Icelandic", "Isländisch", "Islandés", "Islandais"},
      {"it", "Italiano", "Italian", "Italienisch", "Italiano", "Italien"},
      {"jv", "Jawa", "Javanese", "Javanisch", "Javanés", "Javanais"},
      {"kk", "Қазақ", "Kazakh", "Kasachisch", "Kazajo", "Kazakh"},
      {"ky", "Кыргызча", "Kyrgyz", "Kirgisisch", "Kirguís", "Kirghize"},
      {"sw", "Kiswahili", "Swahili", "Suaheli", "Swahili", "Swahili"},
      {"la", "Latina", "Latin", "Latein", "Latín", "Latin"},
      {"lv", "Latviešu", "Latvian", "Lettisch", "Letón", "Letton"},
      {"lb", "Lëtzebuergesch", "Luxembourgish", "Luxemburgisch", "Luxemburgués", "Luxembourgeois"},
      {"lt", "Lietuvių", "Lithuanian", "Litauisch", "Lituano", "Lituanien"},
      {"hu", "Magyar", "Hungarian", "Ungarisch", "Húngaro", "Hongrois"},
      {"mg", "Malagasy", "Malagasy", "Malagasy", "Malgache", "Malgache"},
      {"mt", "Malti", "Maltese", "Maltesisch", "Maltés", "Maltais"},
      {"mk", "Македонски", "Macedonian", "Mazedonisch", "Macedonio", "Macédonien"},
      {"mn", "Монгол", "Mongolian", "Mongolisch", "Mongol", "Mongol"},
      {"nl", "Nederlands", "Dutch", "Niederländisch", "Holandés", "Néerlandais"},
      {"no", "Norsk", "Norwegian", "Norwegisch", "Noruego", "Norvégien"},
      {"oc", "Occitan", "Occitan", "Okzitanisch", "Occitano", "Occitan"},
      {"pl", "Polski", "Polish", "Polnisch", "Polaco", "Polonais"},
      {"pt", "Português", "Portuguese", "Portugiesisch", "Portugués", "Portugais"},
      {"ro", "Română", "Romanian", "Rumänisch", "Rumano", "Roumain"},
      {"ru", "Русский", "Russian", "Russisch", "Ruso", "Russe"},
      {"sq", "Shqip", "Albanian", "Albanisch", "Albanés", "Albanais"},
      {"sk", "Slovenčina", "Slovak", "Slowakisch", "Eslovaco", "Slovaque"},
      {"sl", "Slovenščina", "Slovenian", "Slowenisch", "Esloveno", "Slovène"},
      {"sr", "Српски", "Serbian", "Serbisch", "Serbio", "Serbe"},
      {"fi", "Suomi", "Finnish", "Finnisch", "Finlandés", "Finnois"},
      {"sv", "Svenska", "Swedish", "Schwedisch", "Sueco", "Suédois"},
      {"tl", "Tagalog", "Filipino", "Philippinisch", "Filipino", "Philippin"},
      {"tr", "Türkçe", "Turkish", "Türkisch", "Turco", "Turc"},
      {"uk", "Українська", "Ukrainian", "Ukrainisch", "Ucranio", "Ukrainien"},
      {"vi", "Việt", "Vietnamese", "Vietnamesisch", "Vietnamita", "Vietnamien"},
      {"fj", "Vosa Vaka-Viti", "Fijian", "Fidschi", "Fiji", "Fidji"},
      {"wo", "Wolof", "Wolof", "Wolof", "Wólof", "Wolof"},
      {"yo", "Yorùbá", "Yoruba", "Yoruba", "Yoruba", "Yoruba"},
      {"zu", "Zulu", "Zulu", "Zulu", "Zulú", "Zoulou"},
  };
  return t;
}

// The first byte times 1000 plus the second: "de" gives 100 * 1000 + 101 = 100101. A byte is below
// 1000, so two different pairs cannot share a tag. Bytes after the second are ignored, and a code
// shorter than two bytes gives 0.
int32_t LanguageCodeToTag(const std::string& ACode) {
  if (ACode.size() < 2) return 0;
  return static_cast<unsigned char>(ACode[0]) * 1000 + static_cast<unsigned char>(ACode[1]);
}

// A number without a case gives "", which LoadDefaultSyllableList takes as "no start list". The
// numbers 0, 1, 4 and 6 must keep the meaning they have in RefreshMenuSilbenlistenSprachen, which
// selects the English, German, Spanish and French columns by them.
std::string DefaultSyllableListCode(int32_t ALanguage) {
  switch (ALanguage) {
    case 0: return "en";
    case 1: return "de";
    case 2: return "da";
    case 3: return "pt";
    case 4: return "es";
    case 6: return "fr";
    case 7: return "ru";
    case 8: return "nl";
    case 9: return "it";
    case 11: return "sr";
    case 12: return "pl";
    case 15: return "bg";
    case 16: return "hu";
    default: return "";
  }
}

std::vector<TLanguageMenuItem> TProgEngine::RefreshMenuSilbenlistenSprachen(int32_t ALanguage) {
  // A copy, because the sort below would otherwise reorder the static table for later calls.
  TStrArray2D rows = SilbenlistenSprachenTable();
  // Without a case for ALanguage the caption is the own name with the English one in brackets,
  // such as "Dansk (Danish)". The cases turn this round: for 1 the same row becomes "Dänisch
  // (Dansk)".
  int captionCol = 1, bracketCol = 2;
  switch (ALanguage) {
    case 0: captionCol = 2; bracketCol = 1; break;
    case 1: captionCol = 3; bracketCol = 1; break;
    case 4: captionCol = 4; bracketCol = 1; break;
    case 6: captionCol = 5; bracketCol = 1; break;
    default: break;
  }
  // Own names need no sort, since the table already has their order.
  if (captionCol != 1) SortStrArray2DByColumn(rows, captionCol);
  std::vector<TLanguageMenuItem> items;
  items.reserve(rows.size());
  for (const auto& row : rows) {
    TLanguageMenuItem item;
    item.Caption = row[static_cast<size_t>(captionCol)];
    // Equal names are not written twice: with German captions the "de" row stays "Deutsch" instead
    // of "Deutsch (Deutsch)".
    if (row[static_cast<size_t>(bracketCol)] != item.Caption)
      item.Caption += " (" + row[static_cast<size_t>(bracketCol)] + ")";
    item.Code = row[0];
    item.Tag = LanguageCodeToTag(row[0]);
    items.push_back(std::move(item));
  }
  return items;
}

// Replaces AMemoText as a whole, without asking psiAddDeleteOld as m_setlist does. On false, for a
// language without a code or a list without lines, AMemoText is left as it was.
bool TProgEngine::LoadDefaultSyllableList(int32_t ALanguage, const IProgSettings& ASettings, std::string& AMemoText) {
  const bool single = ASettings.GetSettingsItemValueBool(psiAddSingle, false);
  const bool digrams = ASettings.GetSettingsItemValueBool(psiAddDigrams, false);
  const bool trigrams = ASettings.GetSettingsItemValueBool(psiAddTrigrams, false);
  const std::string code = DefaultSyllableListCode(ALanguage);
  if (code.empty()) return false;
  const TStrArray lines = GetSyllableListByCode(code, single, digrams, trigrams);
  if (lines.empty()) return false;
  AMemoText = Implode(lines, "\n");
  return true;
}

// These names are tested again in m_setlist, so a renamed menu item has to be changed in both
// places.
TSetListInput TProgEngine::SetListInputKind(const std::string& ASenderName) {
  if (ASenderName == "m_silbenliste_zufall_benutzer") return silUserChars;
  if (ASenderName == "m_silbenliste_zufall_zahlen") return silNumberRange;
  return silNone;
}

// For silNone only the two button texts are filled in here.
TSetListDialog TProgEngine::SetListDialog(TSetListInput AKind, const IProgSettings& ASettings) const {
  TSetListDialog d;
  d.OkButton = SprRes(197);
  d.CancelButton = SprRes(205);
  if (AKind == silUserChars) {
    d.Caption = SprRes(SprResProgBase + 9);
    d.Label = SprRes(SprResProgBase + 10);
    // This default comes from the settings, while the number range below is remembered in the
    // engine; m_setlist does not store the characters it was given.
    d.DefaultText = ASettings.GetSettingsItemValueStr(psiUserDefinedList, "");
  } else if (AKind == silNumberRange) {
    d.Caption = SprRes(SprResProgBase + 22);
    d.Label = SprRes(416) + ":";
    d.DefaultText = FRandNumbers;
  }
  return d;
}

namespace {

// m_setlist treats the two refusals differently: nrNoRange ends the command without a message,
// nrTooLong reports the limit.
enum TNumbersRange { nrOk, nrNoRange, nrTooLong };

// The range of the numbers list "X-Y": nrNoRange (no change) for a text
// without "-", with an empty side or with a side that is no integer;
// nrTooLong for a range of more lines than the memo can sensibly hold. A
// side is an optional sign and decimal digits, or "$" and hexadecimal
// digits: the run-time library's integer syntax also took "0x3", "x3", "%11"
// and "&3", so "0x1-0x3" made a list and became the dialog's default.
TNumbersRange NumbersRange(const std::string& AInput, int32_t& AFrom, int32_t& ATo) {
  // The first "-" is the separator, so "-5-3" has an empty first side and gives nrNoRange, while
  // "5--3" is split into 5 and -3.
  const size_t dash = AInput.find('-');
  if (dash == std::string::npos) return nrNoRange;
  const std::string x = Trim(AInput.substr(0, dash));
  const std::string y = Trim(AInput.substr(dash + 1));
  if (x.empty() || y.empty() || !TryStrToIntPlain(x, AFrom, true) || !TryStrToIntPlain(y, ATo, true)) return nrNoRange;
  // Both ends count, so "1-10" is 10 lines. The difference is taken in 64 bits because two 32-bit
  // ends can lie further apart than 32 bits hold. A descending range such as "5-3" is accepted and
  // later yields no lines.
  return AFrom > ATo || static_cast<int64_t>(ATo) - AFrom + 1 <= cMaxNumberRangeLines ? nrOk : nrTooLong;
}

}  // namespace

// Write is set only at the very end, so each early return, with or without a message, leaves the
// memo to stay as it is. ATag and AIsMenuItem matter only for the built-in lists, AInput only for
// the number range and the user's characters.
TSetListResult TProgEngine::m_setlist(const std::string& ASenderName, int32_t ATag, bool AIsMenuItem,
                                      const std::string& AInput, const std::string& AMemoText,
                                      const IProgSettings& ASettings) {
  TSetListResult res;
  const bool single = ASettings.GetSettingsItemValueBool(psiAddSingle, false);
  const bool digrams = ASettings.GetSettingsItemValueBool(psiAddDigrams, false);
  const bool trigrams = ASettings.GetSettingsItemValueBool(psiAddTrigrams, false);
  TStrArray lines;
  bool numbers = false;
  int32_t numFrom = 0, numTo = -1;
  const std::string& n = ASenderName;
  // A prefix test: ATag, not the rest of the name, selects the list. A matching name that does not
  // come from a menu item falls through to the last branch and changes nothing.
  if (n.rfind("m_silben_int_", 0) == 0 && AIsMenuItem) {
    lines = GetSyllableListByTag(ATag, single, digrams, trigrams);
  } else if (n == "pm_counter_out_aslist" || n == "m_use_result_as_list") {
    // Without a counter result there is nothing to convert, and the user is told so.
    if (!GlobalErg) {
      Message(res.Messages, pmkError, SprRes(SprResProgBase + 41));
      return res;
    }
    const bool positions = ASettings.GetSettingsItemValueBool(psiCountPositions, false);
    const int64_t total = GlobalErg->GetSum();
    lines.reserve(GlobalErg->Items.size());
    for (const auto& item : GlobalErg->Items) {
      // Checked before the division, as 0 / 0 has no value that could be converted to an integer.
      // A result without items never gets here and is written as an empty list.
      if (total == 0) return res;  // counts that add up to nothing: no change
      // The share of the total in ten-thousandths, rounded: 25 of 200 gives 1250, and 1 of 300
      // gives 33, written as "0033". A very small share can become 0.
      const double f = std::nearbyint(static_cast<double>(item.IntValue) / static_cast<double>(total) * 10000.0);
      const std::string fs = std::to_string(static_cast<int64_t>(f));
      // With positions counted, the first "_" separates the syllable from its position: "AB_3"
      // with a share of 1250 becomes "01250P3 AB", the part before the blank being filled with
      // zeros to 7 characters. An item without "_" gets the plain form.
      const size_t us = item.StrValue.find('_');
      if (positions && us != std::string::npos)
        lines.push_back(PadLeftUTF8(fs + "P" + item.StrValue.substr(us + 1), '0', 7) + " " +
                        item.StrValue.substr(0, us));
      else
        lines.push_back(PadLeftUTF8(fs, '0', 4) + " " + item.StrValue);
    }
  } else if (n == "m_silbenliste_zufall_ziffern") {
    lines = CreateRandomSyllableList("0123456789", single, digrams, trigrams);
  } else if (n == "m_silbenliste_zufall_zahlen") {
    if (IsNotGiven(AInput) || AInput.empty()) return res;
    switch (NumbersRange(AInput, numFrom, numTo)) {
      case nrNoRange: return res;
      case nrTooLong:
        Message(res.Messages, pmkError, ProgExtraTextWithNumber(ProgTextNumberRangeLimit, cMaxNumberRangeLines));
        return res;
      case nrOk: break;
    }
    // Leaves the list of lines empty; the tail writes the range itself from numFrom and numTo.
    numbers = true;
    // Stored only once the range is accepted, so a refused input does not become the dialog's next
    // default.
    FRandNumbers = AInput;
  } else if (n == "m_silbenliste_zufall_lateinumlaut") {
    lines = CreateRandomSyllableList("ABCDEFGHIJKLMNOPQRSTUVWXYZÄÖÜß", single, digrams, trigrams);
  } else if (n == "m_silbenliste_zufall_latein") {
    lines = CreateRandomSyllableList("ABCDEFGHIJKLMNOPQRSTUVWXYZ", single, digrams, trigrams);
  } else if (n == "m_silbenliste_zufall_kyrill") {
    lines = CreateRandomSyllableList(UTF8UpperCase("абвгдеёжзийклмнопрстуфхцчшщъыьэюя"), single, digrams, trigrams);
  } else if (n == "m_silbenliste_zufall_griech") {
    // The final form "ς" is left out, since its upper case is the same "Σ" as that of "σ" and the
    // letter would come twice.
    lines = CreateRandomSyllableList(UTF8UpperCase("αβγδεζηθικλμνξοπρστυφχψω"), single, digrams, trigrams);
  } else if (n == "m_silbenliste_zufall_georg") {
    lines = CreateRandomSyllableList("აბგდევზთიკლმნოპჟრსტუფქღყშჩცძწჭხჯჰ", single, digrams, trigrams);
  } else if (n == "m_silbenliste_zufall_benutzer") {
    if (IsNotGiven(AInput) || AInput.empty()) return res;
    // An input that fills the dialog's edit may have been cut there: it is
    // named with the number of its characters that the edit takes in whole
    // (up to 3 bytes below its end), and the list stays as it was.
    if (InputEditBytes > 0 && AInput.size() + 4 > InputEditBytes) {
      // With InputEditBytes at 100, inputs from 97 bytes on are refused and the count starts from
      // 96. The loop steps back over UTF-8 continuation bytes so that the cut does not split a
      // character. A refused input is longer than this start value, so the index stays inside the
      // text.
      size_t whole = InputEditBytes >= 4 ? InputEditBytes - 4 : 0;
      while (whole > 0 && (static_cast<unsigned char>(AInput[whole]) & 0xC0) == 0x80) --whole;
      // Capped at the alphabet limit, so that the message does not name a length that the next
      // check would refuse.
      const size_t chars = std::min<size_t>(UTF8Length(std::string_view(AInput).substr(0, whole)),
                                            static_cast<size_t>(cMaxRandomSyllableChars));
      Message(res.Messages, pmkError, ProgExtraTextWithNumber(ProgTextAlphabetLimit, static_cast<int64_t>(chars)));
      return res;
    }
    // An alphabet beyond the bound is named, and the list stays as it was.
    if (RandomSyllableListChars(AInput) > cMaxRandomSyllableChars) {
      Message(res.Messages, pmkError, ProgExtraTextWithNumber(ProgTextAlphabetLimit, cMaxRandomSyllableChars));
      return res;
    }
    // An input of blanks and control characters only holds no character to
    // make a list from: every block is empty, and the empty list is written
    // like any other (the old lines go when "add_deleteold" is on, the
    // Creator tab is shown), as a number range such as "5-3" does.
    lines = CreateRandomSyllableList(AInput, single, digrams, trigrams);
  } else {
    // An unknown sender is no error: the result goes back without a message.
    return res;
  }
  // Writing the lines into the memo.
  std::string memo = ASettings.GetSettingsItemValueBool(psiAddDeleteOld, false) ? std::string() : AMemoText;
  // Adds up the final size first, with one byte per line for its break, so that a long list does
  // not make the text grow again and again.
  size_t bytes = memo.size();
  for (const auto& l : lines) bytes += l.size() + 1;
  memo.reserve(bytes + 1);
  for (const auto& l : lines) MemoAddLine(memo, l);
  if (numbers) {
    // One line per number, written straight into the text: a long range
    // needs no list of lines beside it.
    if (numFrom <= numTo) memo.reserve(memo.size() + (static_cast<size_t>(numTo - numFrom) + 1) * 12);
    // The counter is 64 bits wide so that it can step past an upper end of 2147483647 and finish
    // the loop. Each line is a random frequency padded to four digits and the number, such as
    // "0427 17". The 12 bytes reserved per line fit numbers of up to six digits; longer ones just
    // let the text grow.
    for (int64_t v = numFrom; v <= numTo; ++v)
      MemoAddLine(memo, PadLeftUTF8(std::to_string(Random(1000)), '0', 4) + " " + std::to_string(v));
  }
  // Also set when no line was added: "5-3" then gives back the old text, or an empty one when
  // psiAddDeleteOld is on.
  res.Write = true;
  res.MemoText = std::move(memo);
  return res;
}
