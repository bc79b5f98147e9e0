// The main window's file and clipboard commands without the toolkit: which
// content and which dialog filter a menu item stands for, which format a
// chosen file name gets, writing the syllable list, the creator's words and
// the counter's table as text files or documents, reading files into a memo
// (also dropped ones) and the clipboard form of the counter's table.
//
// How the window uses it:
// - Save: s = SaveDialogSetupForSender(sender name, creator tab active);
//   nothing for pfcNone. Give the save dialog the last folder, s.Filter,
//   s.Title and (when s.FilterIndex > 0) s.FilterIndex; when the user picks
//   a name F: r = SaveProgFile(s.Content, F, text of the content's memo,
//   engine, settings), show r.Messages, and the last folder becomes
//   FolderOfFileName(F).
// - Load: m = LoadTargetForSender(name, creator tab active); ask for a file
//   with the open dialog; ReadTextFileForMemo; on failure show
//   LoadFailedMessage and keep the memo.
// - Drop: DroppedFilesText; the text replaces the memo of the active tab
//   (syllable list on the Creator tab, counter input on the Counter tab).
// - Clipboard: c = ClipboardSourceForSender(name): a memo's text, or for
//   c.Table the counter's table from CounterClipboardTable.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "QNKTypes.h"
#include "u_prog_engine.h"
#include "u_prog_settings.h"

// The numbers of the storage-format settings that the save command reads.
inline constexpr int32_t psiFileEncoding = 97;
inline constexpr int32_t psiFileBOM = 98;
inline constexpr int32_t psiFileFieldSeparator = 100;
inline constexpr int32_t psiFileQuoteCharacter = 101;
inline constexpr int32_t psiFileQuoteOnlyIfNecessary = 103;

// What a save command writes.
enum TProgFileContent { pfcNone, pfcSyllableList, pfcCreatorResult, pfcCounterResult };

// The format of a file name for a content (by its extension, ignoring case).
enum TProgFileFormat { pffNone, pffTXT, pffDOCX, pffODT, pffRTF, pffCSV, pffXLSX, pffODS, pffDIF, pffHTML };

// The four memos of the main window.
enum TProgMemo { pmNone, pmSilben, pmCreatorOut, pmCounterIn, pmCounterOut };

struct TSaveDialogSetup {
  TProgFileContent Content = pfcNone;
  std::string Filter;       // pairs of description and pattern joined by "|"
  std::string Title;
  int32_t FilterIndex = 0;  // from 1; 0 keeps the dialog's index
};

// The save command of a sender (pfcNone for a name that is not a save item).
TSaveDialogSetup SaveDialogSetupForSender(const std::string& ASenderName, bool ACreatorTabActive);
// The format written for AFileName: the syllable list is always TXT; the
// results by extension; pffNone when the extension fits none of the
// content's formats.
TProgFileFormat SaveFormatOf(TProgFileContent AContent, const std::string& AFileName);
// The folder part of a file name including its final "/" ("" without one).
std::string FolderOfFileName(const std::string& AFileName);
// The memo whose text a content is saved from (the counter's documents
// other than TXT take the engine's table instead).
TProgMemo SaveSourceMemo(TProgFileContent AContent);

struct TSaveOutcome {
  TProgFileFormat Format = pffNone;
  bool Written = false;                // the file was written completely
  int64_t LostChars = 0;               // characters the code page could not hold
  std::vector<TProgMessage> Messages;  // an error when writing failed, a
                                       // warning when characters were lost
};

// Writes AContent to AFileName in the format of its extension. AMemoText is
// the text of SaveSourceMemo(AContent). Settings read: 97 code page, 98
// byte-order mark, 100 field separator, 101 quote character, 103 quote only
// if necessary, and the table's columns (80, 81). An extension that fits no
// format writes nothing and gives an error that names the command's
// extensions (a save that wrote nothing must not pass for one that
// worked). A failed write (false result or
// an exception of a writer) gives one error message that names the system's
// reason where it is known (without it a failed save would pass for one that
// worked); the file that was there before is kept as it was
// by every writer (temporary file and rename, or in place with the space
// reserved first where only the file itself is writable). A text saved in a
// code page that cannot hold some of its characters (TXT, CSV, DIF) is
// written as the code page allows, with a warning that counts the lost
// characters and names a code page that holds them (LostChars).
TSaveOutcome SaveProgFile(TProgFileContent AContent, const std::string& AFileName, const std::string& AMemoText,
                          const TProgEngine& AEngine, const IProgSettings& ASettings);

// The memo a load command fills (pmNone for a name that is not a load item).
TProgMemo LoadTargetForSender(const std::string& ASenderName, bool ACreatorTabActive);
// The content of a text file as UTF-8 (code page detected); false when it is
// not a readable regular file (an empty file is read as "").
bool ReadTextFileForMemo(const std::string& AFileName, std::string& AText);
// The error shown when a file cannot be read.
TProgMessage LoadFailedMessage(const std::string& AFileName);
// The text of dropped files: one file as it is; several each trimmed (bytes
// 0 to 32 at both ends) and followed by LF, the whole trimmed once more.
// False, with AFailedFile, when one of them cannot be read.
bool DroppedFilesText(const TStrArray& AFileNames, std::string& AText, std::string& AFailedFile);

struct TClipboardSource {
  TProgMemo Memo = pmNone;  // the memo whose text is copied
  bool Table = false;       // the counter's table instead
};
TClipboardSource ClipboardSourceForSender(const std::string& ASenderName);
// The cells of a row joined by TAB, the rows by LF, no break after the last.
std::string ClipboardTableText(const TStrArray2D& ATable);
// The counter's result (no total row) in that form.
std::string CounterClipboardTable(const TProgEngine& AEngine, const IProgSettings& ASettings);
