// The creator and counter engine of the main window, free of any toolkit:
// the syllable list and its frequency array, the readability rules, word
// creation, the counter run with its result table, and the list commands of
// the syllable-list menu. The window (Tprog) owns one TProgEngine, hands it
// its memo texts and settings, and shows the texts and messages it returns.
//
// How the window uses it:
// - Create: r = RunCreate(cb_laenge text, cb_anzahl text, m_silben text,
//   m_creator_out text, settings); show each of r.Messages (or show them as
//   OnMessage reports them); when r.OutputChanged set m_creator_out to
//   r.OutputText in one update; when r.CaretSet move its caret to r.CaretPos.
// - Count: r = RunCount(m_counter_in text, settings); show r.Messages; when
//   r.Ran set m_counter_out to r.OutputText. OnShowMatches shows the matches
//   of the regular-expression filter. The reset item calls
//   pm_counter_resetcounterClick and clears m_counter_out.
// - List commands: k = SetListInputKind(sender name); for silUserChars and
//   silNumberRange ask with SetListDialog(k, settings) first (NotGivenStr()
//   when cancelled); r = m_setlist(name, tag, is-menu-item, input, m_silben
//   text, settings); show r.Messages; when r.Write set m_silben to
//   r.MemoText, show the Creator tab and put the caret at 0. FRandNumbers is
//   the numbers dialog's default; the window stores it with its settings.
// - ChangeSilbenlistFrequencies(m_silben text, menu item's Tag) gives the
//   memo's new text.
// Memo texts use LF; a line added to a memo is followed by LF (MemoAddLine).
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "QNKArrayObjects.h"
#include "QNKTypes.h"
#include "u_prog_settings.h"

// One parsed line of the syllable list.
struct TSilbenFrequencyItem {
  std::string Syllable;
  int32_t Frequency = 0;
  int64_t FrequencySum = 0;   // running total up to and including this item
  int32_t PositionType = 0;   // 0, 10, 11, 20, 30, 31 or 40
  int32_t PositionValue = 0;  // b of the forms aLb, aRb, aPb
  bool Used = false;          // taken into the word being built
};
using TSilbenFrequencyArray = std::vector<TSilbenFrequencyItem>;

enum TProgMessageKind { pmkInformation, pmkWarning, pmkError };

// A modal message box with one OK button.
struct TProgMessage {
  TProgMessageKind Kind = pmkError;
  std::string Caption;
  std::string Text;
};

// The most words one Create run accepts, and the most lines of the numbers
// list: beyond them a run or a range such as "1-2000000000" would build text
// until memory runs out, so they are refused with a message that names the
// bound. The word length (in syllables) is bounded by its 32-bit range
// alone: the position check works on ranges of positions, whatever the
// length, and the words a run makes are bounded by the size of its result
// (see cMaxCreateResultBytes), which has a message of its own.
inline constexpr int32_t cMaxWordLength = INT32_MAX;
// The most missing positions the message of the position check names; it
// gives the number of the others (a length of millions would otherwise name
// millions of positions).
inline constexpr int32_t cMaxListedPositions = 100;
inline constexpr int32_t cMaxWordCount = 10000000;
// The most numbers a number range may hold: each line draws a frequency of
// up to 999, and Create draws from a list whose frequencies add up to at most
// 2,147,483,647, so that every list the range makes can be used. The range
// used to go up to 10,000,000 numbers, a list whose frequencies add up to
// some 5,000,000,000 and which Create refused every time, after a long wait.
inline constexpr int64_t cMaxNumberRangeLines = INT32_MAX / 999;
// The most text (bytes) a Create run may leave in the result box, reckoned
// before the first word is made: the words at their longest (the number of
// words × the longest word length × the longest syllable of the list, with a
// line break or separator per word) and the text already in the box. The box
// shows a text this large in its line view, which holds up to 4 GiB; but a
// run holds its text about three times at once (the text being built, the
// result handed to the box, the box's own copy with its row index) and makes
// its words inside the click handler while the window does not respond.
// 256 MiB keeps that below a gigabyte of memory and the run to minutes, and
// still lets every word of the largest run (10,000,000) have 25 bytes.
inline constexpr uint64_t cMaxCreateResultBytes = uint64_t{256} << 20;

struct TCreateResult {
  bool Success = false;          // every word was created
  bool OutputChanged = false;    // OutputText is the memo's new text
  std::string OutputText;        // the whole text of m_creator_out after the run
  bool CaretSet = false;         // move the caret to CaretPos (characters)
  int64_t CaretPos = 0;
  int32_t WordsCreated = 0;
  std::vector<TProgMessage> Messages;  // in the order they were shown
};

struct TCountResult {
  bool Ran = false;              // false: nothing changed (empty input)
  std::string OutputText;        // the new text of m_counter_out when Ran
  std::vector<TProgMessage> Messages;
};

// What a list command of the syllable-list menu needs from the user first.
enum TSetListInput { silNone, silUserChars, silNumberRange };

struct TSetListDialog {
  std::string Caption;
  std::string Label;
  std::string DefaultText;
  std::string OkButton;
  std::string CancelButton;
};

struct TSetListResult {
  bool Write = false;            // the memo gets MemoText; show the Creator tab, caret to 0
  std::string MemoText;
  std::vector<TProgMessage> Messages;
};

struct TLanguageMenuItem {
  std::string Caption;
  int32_t Tag = 0;
  std::string Code;
};

class TProgEngine {
 public:
  TProgEngine();
  ~TProgEngine();

  // ---- State kept between runs (module variables of the main window) ----
  TSilbenFrequencyArray GlobalSFA;
  int64_t GlobalSFATotal = 0;
  // The counter's result: none until the first count (the command that
  // turns it into a syllable list then says so instead of writing an empty
  // list over the user's); a count creates it and the reset empties it.
  std::unique_ptr<TIntStrArrayObj> GlobalErg;
  int64_t GlobalErgTotal = 0;
  TKeyStrArrayArrayObj GlobalLesbarRegeln;
  std::string FRandNumbers = "1-20";

  // Called when a message box is due (before the run goes on); the result
  // lists the messages as well.
  std::function<void(const TProgMessage&)> OnMessage;
  // Called when the counter's matches are to be shown (caption, text, button).
  std::function<void(const std::string& ACaption, const std::string& AText, const std::string& AButton)>
      OnShowMatches;

  // ---- Syllable list ----
  void CreateSilbenFrequencyArray(const std::string& ASilbenText, const IProgSettings& ASettings);
  int32_t AddToSyllableList(const std::string& ASyllable, int32_t AFrequency, int32_t APositionType,
                            int32_t APositionValue);
  int32_t GetSyllablePositionFromGlobalSFA(int64_t ANumber) const;
  int32_t FindSyllablePosInGlobalSFA(int32_t APos, int32_t ALength, bool AOncePerWord);
  static int32_t CheckSyllableListForFrequencies(const std::string& ASilbenText);
  // False when a position from 1 to AMaxLength cannot be filled; AMissing
  // then names the first cMaxListedPositions such positions, each followed
  // by a blank, and how many more there are. The work grows with the list,
  // not with AMaxLength.
  bool CheckSyllableListForPositions(int32_t AMaxLength, std::string& AMissing) const;
  // The list with every frequency replaced: ATag 1 "0001", ATag 2 random
  // 0000..0999; another tag gives the text unchanged.
  static std::string ChangeSilbenlistFrequencies(const std::string& ASilbenText, int32_t ATag);

  // ---- Readability ----
  void CreateGlobalLesbarRegeln(const IProgSettings& ASettings);
  bool ReadabilityCheck(const std::string& AWord, const std::string& ASyllable, bool AIfNoRule) const;
  bool CheckSyllableListIfLesbar() const;

  // ---- Word creation ----
  void CreateWord(std::string& AWord, int32_t ALength, bool AReadable, bool AIfNoRule, bool AOncePerWord);
  // One Create click: ALengthText and ANumberText from the two combo boxes,
  // the syllable memo's text and the output memo's text.
  TCreateResult RunCreate(const std::string& ALengthText, const std::string& ANumberText,
                          const std::string& ASilbenText, const std::string& AOutputText,
                          const IProgSettings& ASettings);
  // The most text a Create run may leave in the result box (see
  // cMaxCreateResultBytes); the run is refused when its words could go beyond.
  uint64_t CreateResultBytes = cMaxCreateResultBytes;
  // Forget the candidate lists built for the draw; needed only after
  // GlobalSFA or GlobalLesbarRegeln were changed directly.
  void ClearDrawCache();

  // ---- Counter ----
  TCountResult RunCount(const std::string& AInputText, const IProgSettings& ASettings);
  // About how many bytes of the text the folds of RunCount take at a time
  // (the pieces end at a character or word edge, so they may be longer).
  size_t CountPieceBytes = size_t{1} << 20;
  void pm_counter_resetcounterClick();
  void GlobalErgAsStrArray2D(TStrArray2D& ATable, const IProgSettings& ASettings) const;
  std::string CountAusgabe(const IProgSettings& ASettings) const;

  // ---- Syllable-list menu ----
  static TSetListInput SetListInputKind(const std::string& ASenderName);
  TSetListDialog SetListDialog(TSetListInput AKind, const IProgSettings& ASettings) const;
  // One list command. ATag and AIsMenuItem describe the sender; AInput is
  // the dialog's result for the commands that ask (NotGivenStr() when
  // cancelled); AMemoText is the syllable memo's text.
  TSetListResult m_setlist(const std::string& ASenderName, int32_t ATag, bool AIsMenuItem,
                           const std::string& AInput, const std::string& AMemoText,
                           const IProgSettings& ASettings);
  // The most bytes the one-line edit of the own-characters dialog holds (0:
  // no such limit). A longer paste is cut at its end by the edit, without a
  // sign: an input that comes within one character (3 bytes) of it is taken
  // as cut and refused with the limit message, the list staying as it was.
  size_t InputEditBytes = 0;
  static std::vector<TLanguageMenuItem> RefreshMenuSilbenlistenSprachen(int32_t ALanguage);
  // True when AMemoText was replaced by the built-in list of ALanguage.
  static bool LoadDefaultSyllableList(int32_t ALanguage, const IProgSettings& ASettings,
                                      std::string& AMemoText);

 private:
  // The total the shares of the result table are taken of.
  int64_t ResultBase(const IProgSettings& ASettings) const;
  struct TDrawCandidates {
    std::vector<int32_t> Index;
    std::vector<int64_t> CumWeight;  // running sum of the candidates' weights
  };
  const TDrawCandidates& Candidates(bool AWordEmpty, std::string_view ASuffix, int32_t APos, int32_t ALength,
                                    bool AReadable, bool AIfNoRule, bool AOncePerWord);
  int32_t DrawAmong(const TDrawCandidates& ACandidates, bool AOncePerWord);
  // A few draws by weight over the whole list, refusing items that do not
  // fit; -1 when every one of them was refused.
  int32_t PlainDraw(bool AWordEmpty, std::string_view ASuffix, int32_t APos, int32_t ALength, bool AReadable,
                    bool AIfNoRule, bool AOncePerWord);
  // An index that fits, drawn by weight among all that fit; -1 when none fits.
  int32_t Draw(bool AWordEmpty, std::string_view ASuffix, int32_t APos, int32_t ALength, bool AReadable,
               bool AIfNoRule, bool AOncePerWord);
  bool ReadabilityCheckSuffix(bool AWordEmpty, std::string_view AWordEnd, const std::string& ASyllable,
                              bool AIfNoRule) const;
  void Message(std::vector<TProgMessage>& AList, TProgMessageKind AKind, const std::string& AText);

  std::unordered_map<std::string, TDrawCandidates> FDrawCache;
  size_t FDrawCacheSize = 0;
  size_t FMaxKeyLength = 0;
  // Running sum of the draw weights of GlobalSFA (built on the first draw).
  std::vector<int64_t> FDrawWeights;
};

// The 58 languages of the built-in lists: code, native, English, German,
// Spanish and French name.
const TStrArray2D& SilbenlistenSprachenTable();
// The menu tag of a two-letter code: first letter's code * 1000 + second's.
int32_t LanguageCodeToTag(const std::string& ACode);
// The built-in list chosen at start for an interface language ("" for none).
std::string DefaultSyllableListCode(int32_t ALanguage);

// A memo's lines as the memo's Lines.Add leaves them: the line, then a line
// feed (a text that does not end with a line break gets one first).
void MemoAddLine(std::string& AText, const std::string& ALine);
// The number of characters (code points) of AText: the caret's end position.
int64_t MemoCharCount(const std::string& AText);
// Fixed-point text of AValue with ADecimals decimals after rounding to 10
// significant digits; ADecimals is kept within 0..18.
std::string FormatPercentValue(double AValue, int32_t ADecimals);
