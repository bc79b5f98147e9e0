// The main window's save, load, drop and clipboard decisions and the writing
// of its contents as text files and documents (see u_prog_files.h).
#include "u_prog_files.h"

#include <algorithm>
#include <cerrno>
#include <exception>
#include <filesystem>
#include <fstream>
#include <memory>

#include "QNKBasic.h"
#include "QNKColumnSpecificationObj.h"
#include "QNKDocCSV.h"
#include "QNKDocDOCX.h"
#include "QNKDocHTML.h"
#include "QNKDocODT.h"
#include "QNKDocRTF.h"
#include "QNKFileFuncs.h"
#include "QNKTextFiles.h"
#include "SprResGlobal.h"
#include "../u_prog_texts.h"

namespace fs = std::filesystem;

namespace {

struct TSaveSender {
  const char* Name;
  TProgFileContent Content;
  int32_t FilterIndex;
};

// The save items, the content each saves and its preselected filter.
const TSaveSender cSaveSenders[] = {
    {"pm_silben_save", pfcSyllableList, 0},
    {"m_silbenliste_save", pfcSyllableList, 0},
    {"pm_creator_out_save_txt", pfcCreatorResult, 1},
    {"pm_creator_out_save_docx", pfcCreatorResult, 2},
    {"m_creator_out_save_docx", pfcCreatorResult, 2},
    {"pm_creator_out_save_odt", pfcCreatorResult, 3},
    {"m_creator_out_save_odt", pfcCreatorResult, 3},
    {"pm_creator_out_save_rtf", pfcCreatorResult, 4},
    {"m_creator_out_save_rtf", pfcCreatorResult, 4},
    {"pm_counter_out_save_txt", pfcCounterResult, 1},
    {"pm_counter_out_save_csv", pfcCounterResult, 2},
    {"m_counter_out_save_csv", pfcCounterResult, 2},
    {"pm_counter_out_save_xlsx", pfcCounterResult, 3},
    {"m_counter_out_save_xlsx", pfcCounterResult, 3},
    {"pm_counter_out_save_ods", pfcCounterResult, 4},
    {"m_counter_out_save_ods", pfcCounterResult, 4},
    {"pm_counter_out_save_dif", pfcCounterResult, 5},
    {"m_counter_out_save_dif", pfcCounterResult, 5},
    {"pm_counter_out_save_html", pfcCounterResult, 6},
    {"m_counter_out_save_html", pfcCounterResult, 6},
};

// The message of a failed save: the file, then the system's reason where it
// is known, and the hint about write access where the reason is a refused
// access or unknown.
TProgMessage SaveFailedMessage(const std::string& AFileName, const std::string& AReason, int AError) {
  TProgMessage m;
  m.Kind = pmkError;
  m.Caption = SprRes(8);
  m.Text = SprRes(175) + "\n" + AFileName;
  if (!AReason.empty()) {
    m.Text += "\n\n" + AReason;
  } else if (AError != 0) {
    m.Text += "\n\n" + SystemErrorText(AError) + ".";
    if (AError == EACCES || AError == EPERM || AError == EROFS) m.Text += "\n\n" + SprRes(177);
  } else {
    m.Text += "\n\n" + SprRes(177);
  }
  return m;
}

// A text written in a code page that cannot hold all of its characters
// leaves them out (the Windows pages) or writes "?" for them (the others),
// and reports success: the user's text was lost while the save looked as if it worked.
// The file stays as written; the warning says how many characters the code
// page could not hold and names a code page that holds the whole text (a
// single-byte page where one does, else UTF-8). Every save of the program
// that writes text in the chosen code page (syllable list, creator and
// counter as TXT, the counter's CSV and DIF) is checked here, on the text
// the user sees (for CSV and DIF the cells of the table, cell by cell).
void CheckCodePageLoss(const std::vector<const std::string*>& ATexts, int32_t ACodePage, TSaveOutcome& AOutcome) {
  int64_t lost = 0;
  for (const std::string* text : ATexts) lost += std::max<int64_t>(CountUnencodableChars(ACodePage, *text), 0);
  if (lost <= 0) return;
  AOutcome.LostChars += lost;
  int32_t holding = 65001;
  TStrArray none;
  for (const int32_t cp : {1252, 1250, 1251, 1253, 88591, 88592, 437}) {
    bool all = cp != ACodePage;
    for (const std::string* text : ATexts) {
      if (!all) break;
      all = FindUnencodableChars(cp, *text, none, 0);
    }
    if (all) {
      holding = cp;
      break;
    }
  }
  TProgMessage m;
  m.Kind = pmkWarning;
  m.Caption = SprRes(3);
  // The Windows pages leave such a character out; the others write "?" in
  // its place (for ASCII one for each of its bytes), and the warning used to
  // say "without them" for those too while the file held question marks.
  const bool leftOut = ACodePage >= 1250 && ACodePage <= 1253;
  const std::string text =
      ProgExtraTextWithNumber(leftOut ? ProgTextSaveCharsLost : ProgTextSaveCharsReplaced, lost);
  m.Text = StrReplace(StrReplace(text, "<C>", CodePageDisplayNameLocalized(ACodePage, true)), "<D>",
                      CodePageDisplayNameLocalized(holding, true));
  AOutcome.Messages.push_back(std::move(m));
}

bool SaveAsText(const std::string& AText, const std::string& AFileName, const IProgSettings& ASettings) {
  const int32_t codePage = ASettings.GetSettingsItemValueInt(psiFileEncoding, 65001);
  const bool bom = ASettings.GetSettingsItemValueBool(psiFileBOM, false);
  return SaveTextFile(AText, AFileName, codePage, bom, false, NotGivenStr());
}

// The creator's words as a document: one paragraph per line, empty lines
// included, in the default paragraph style.
template <class TDoc>
bool SaveParagraphs(const TStrArray& ALines, const std::string& AFileName) {
  auto doc = std::make_unique<TDoc>();
  for (const std::string& line : ALines) doc->Page().AddParagraph(line, -1);
  return doc->SaveToFile(AFileName);
}

bool SaveCreatorDocument(TProgFileFormat AFormat, const std::string& AText, const std::string& AFileName) {
  TStrArray lines;
  ExplodeByDetectedLineBreak(lines, AText);
  switch (AFormat) {
    case pffDOCX: return SaveParagraphs<TDocDOCX>(lines, AFileName);
    case pffODT: return SaveParagraphs<TDocODT>(lines, AFileName);
    case pffRTF: return SaveParagraphs<TDocRTF>(lines, AFileName);
    default: break;
  }
  return false;
}

// The counter's table as a web page.
bool SaveCounterHTML(const TStrArray2D& ATable, const std::string& AFileName, const IProgSettings& ASettings) {
  auto doc = std::make_unique<TDocHTML>();
  doc->DocumentTitle = "Vorlix";
  doc->Page().Tables().AddTable(ATable);
  doc->Encoding = ASettings.GetSettingsItemValueInt(psiFileEncoding, 65001);
  doc->WriteBOM = ASettings.GetSettingsItemValueBool(psiFileBOM, false);
  // The document's own save picks a code page the page can declare (UTF-7,
  // UTF-32 and 437 are written as UTF-8) and reports the real outcome.
  return doc->SaveToFile(AFileName);
}

// The counter's table as CSV, or handed to the XLSX, ODS or DIF writer:
// the storage-format settings, and one column specification per column
// shown (element, count, percentage).
bool SaveCounterCSVFamily(TProgFileFormat AFormat, const TStrArray2D& ATable, const std::string& AFileName,
                          const IProgSettings& ASettings) {
  auto doc = std::make_unique<TDocCSV>();
  doc->Encoding = ASettings.GetSettingsItemValueInt(psiFileEncoding, 65001);
  doc->WriteBOM = ASettings.GetSettingsItemValueBool(psiFileBOM, false);
  const std::string defaultSeparator = SystemDecimalSeparator() == ',' ? ";" : ",";
  doc->SeparatorFields().Write().SetFromChars(
      ASettings.GetSettingsItemValueStr(psiFileFieldSeparator, defaultSeparator));
  doc->QuoteCharacter().Write().SetFromChars(ASettings.GetSettingsItemValueStr(psiFileQuoteCharacter, "\""));
  doc->QuoteAllFields = !ASettings.GetSettingsItemValueBool(psiFileQuoteOnlyIfNecessary, true);
  doc->AddData(ATable);
  TColumnSpecificationObj& columns = doc->SpreadSheetColumnSpecifications();
  columns.AddColumn(csDataStr, csWidthDynamic, csAlignDefault, 0);
  if (ASettings.GetSettingsItemValueBool(psiShowNumber, true))
    columns.AddColumn(csDataNumber, csWidthDynamic, csAlignDefault, 0);
  if (ASettings.GetSettingsItemValueBool(psiShowFrequency, true))
    columns.AddColumn(csDataPercentage, csWidthDynamic, csAlignDefault, 0);
  if (AFormat == pffCSV) return doc->SaveToFile(AFileName);
  doc->SpreadSheetExportDynamicCellFormat = true;
  switch (AFormat) {
    case pffXLSX: return doc->SaveAsXLSX(AFileName);
    case pffODS: return doc->SaveAsODS(AFileName);
    case pffDIF: return doc->SaveAsDIF(AFileName);
    default: break;
  }
  return false;
}

// The counter's table as CSV, XLSX, ODS, DIF or HTML.
bool SaveCounterTable(TProgFileFormat AFormat, const TStrArray2D& ATable, const std::string& AFileName,
                      const IProgSettings& ASettings) {
  if (AFormat == pffHTML) return SaveCounterHTML(ATable, AFileName, ASettings);
  return SaveCounterCSVFamily(AFormat, ATable, AFileName, ASettings);
}

}  // namespace

TSaveDialogSetup SaveDialogSetupForSender(const std::string& ASenderName, bool ACreatorTabActive) {
  TSaveDialogSetup s;
  if (ASenderName == "m_save_result_general") {
    s.Content = ACreatorTabActive ? pfcCreatorResult : pfcCounterResult;
    s.FilterIndex = 1;
  } else {
    for (const TSaveSender& e : cSaveSenders) {
      if (ASenderName == e.Name) {
        s.Content = e.Content;
        s.FilterIndex = e.FilterIndex;
        break;
      }
    }
  }
  const std::string txt = SprRes(594) + " (*.txt)|*.txt";
  switch (s.Content) {
    case pfcSyllableList:
      s.Filter = txt;
      s.Title = SprRes(989);
      break;
    case pfcCreatorResult:
      s.Filter = txt +
                 "|Word Document (*.docx)|*.docx|Open Document Text (*.odt)|*.odt|RTF Document (*.rtf)|*.rtf";
      s.Title = SprRes(688);
      break;
    case pfcCounterResult:
      s.Filter = txt + "|CSV " + SprRes(604) + " (*.csv)|*.csv|" + SprRes(610) + " (*.xlsx)|*.xlsx|" +
                 SprRes(610) + " (*.ods)|*.ods|Data Interchange Format (*.dif)|*.dif|" + SprRes(598) +
                 " (*.html)|*.html";
      s.Title = SprRes(688);
      break;
    case pfcNone:
      break;
  }
  return s;
}

TProgFileFormat SaveFormatOf(TProgFileContent AContent, const std::string& AFileName) {
  switch (AContent) {
    case pfcSyllableList:
      return pffTXT;
    case pfcCreatorResult:
      if (FileExtIs(AFileName, "txt")) return pffTXT;
      if (FileExtIs(AFileName, "docx")) return pffDOCX;
      if (FileExtIs(AFileName, "odt")) return pffODT;
      if (FileExtIs(AFileName, "rtf")) return pffRTF;
      return pffNone;
    case pfcCounterResult:
      if (FileExtIs(AFileName, "txt")) return pffTXT;
      if (FileExtIs(AFileName, "csv")) return pffCSV;
      if (FileExtIs(AFileName, "xlsx")) return pffXLSX;
      if (FileExtIs(AFileName, "ods")) return pffODS;
      if (FileExtIs(AFileName, "dif")) return pffDIF;
      if (FileExtIs(AFileName, "html")) return pffHTML;
      return pffNone;
    case pfcNone:
      break;
  }
  return pffNone;
}

std::string FolderOfFileName(const std::string& AFileName) {
  const size_t slash = AFileName.rfind('/');
  return slash == std::string::npos ? std::string() : AFileName.substr(0, slash + 1);
}

TProgMemo SaveSourceMemo(TProgFileContent AContent) {
  switch (AContent) {
    case pfcSyllableList: return pmSilben;
    case pfcCreatorResult: return pmCreatorOut;
    case pfcCounterResult: return pmCounterOut;
    case pfcNone: break;
  }
  return pmNone;
}

TSaveOutcome SaveProgFile(TProgFileContent AContent, const std::string& AFileName, const std::string& AMemoText,
                          const TProgEngine& AEngine, const IProgSettings& ASettings) {
  TSaveOutcome r;
  if (AFileName.empty()) return r;
  r.Format = SaveFormatOf(AContent, AFileName);
  if (r.Format == pffNone) {
    // A name whose extension fits none of the command's formats writes
    // nothing; the dialog closes as after a save, so the user is told,
    // with the extensions that would have been written.
    const char* extensions = AContent == pfcCreatorResult   ? ".txt, .docx, .odt, .rtf"
                             : AContent == pfcCounterResult ? ".txt, .csv, .xlsx, .ods, .dif, .html"
                                                            : ".txt";
    r.Messages.push_back(SaveFailedMessage(
        AFileName, StrReplace(ProgExtraText(ProgTextSaveExtensionUnknown), "<X>", extensions), 0));
    return r;
  }
  std::string reason;
  ClearFileSaveError();
  try {
    const int32_t codePage = ASettings.GetSettingsItemValueInt(psiFileEncoding, 65001);
    switch (r.Format) {
      case pffTXT:
        r.Written = SaveAsText(AMemoText, AFileName, ASettings);
        if (r.Written) CheckCodePageLoss({&AMemoText}, codePage, r);
        break;
      case pffDOCX:
      case pffODT:
      case pffRTF:
        r.Written = SaveCreatorDocument(r.Format, AMemoText, AFileName);
        break;
      default: {
        TStrArray2D table;
        AEngine.GlobalErgAsStrArray2D(table, ASettings);
        r.Written = SaveCounterTable(r.Format, table, AFileName, ASettings);
        // The page of a web page declares a code page that holds its text;
        // the spreadsheets are UTF-8 inside.
        if (r.Written && (r.Format == pffCSV || r.Format == pffDIF)) {
          std::vector<const std::string*> cells;
          for (const TStrArray& row : table)
            for (const std::string& cell : row) cells.push_back(&cell);
          CheckCodePageLoss(cells, codePage, r);
        }
        break;
      }
    }
  } catch (const std::exception& E) {
    r.Written = false;
    reason = E.what();
    if (reason.empty()) reason = "?";
  } catch (...) {
    r.Written = false;
    reason = "?";
  }
  if (!r.Written) r.Messages.push_back(SaveFailedMessage(AFileName, reason, LastFileSaveError()));
  return r;
}

// ---- Load and drop -----------------------------------------------------------------

TProgMemo LoadTargetForSender(const std::string& ASenderName, bool ACreatorTabActive) {
  if (ASenderName == "pm_silben_load" || ASenderName == "m_silbenliste_load") return pmSilben;
  if (ASenderName == "pm_counter_in_load") return pmCounterIn;
  if (ASenderName == "m_load_general") return ACreatorTabActive ? pmSilben : pmCounterIn;
  return pmNone;
}

bool ReadTextFileForMemo(const std::string& AFileName, std::string& AText) {
  AText.clear();
  std::error_code ec;
  // Only regular files: a folder gives nothing and a pipe would block.
  if (AFileName.empty() || !fs::is_regular_file(fs::u8path(AFileName), ec)) return false;
  // A file that cannot be opened or read raises; the message then names the
  // system's reason (LoadFailedMessage).
  try {
    AText = LoadTextFile(AFileName);
  } catch (const EStreamError&) {
    AText.clear();
    return false;
  }
  return true;
}

TProgMessage LoadFailedMessage(const std::string& AFileName) {
  TProgMessage m;
  m.Kind = pmkError;
  m.Caption = SprRes(8);
  m.Text = SprRes(159) + "\n\n" + AFileName;
  // The system's reason (no such file, a folder, permission denied …).
  if (const int error = FileReadError(AFileName)) m.Text += "\n\n" + SystemErrorText(error) + ".";
  return m;
}

bool DroppedFilesText(const TStrArray& AFileNames, std::string& AText, std::string& AFailedFile) {
  AText.clear();
  AFailedFile.clear();
  if (AFileNames.empty()) return false;
  if (AFileNames.size() == 1) {
    if (ReadTextFileForMemo(AFileNames[0], AText)) return true;
    AFailedFile = AFileNames[0];
    AText.clear();
    return false;
  }
  std::string joined;
  for (const std::string& f : AFileNames) {
    std::string content;
    if (!ReadTextFileForMemo(f, content)) {
      AFailedFile = f;
      return false;
    }
    joined += Trim(content);
    joined += '\n';
  }
  AText = Trim(joined);
  return true;
}

// ---- Clipboard -----------------------------------------------------------------------

TClipboardSource ClipboardSourceForSender(const std::string& ASenderName) {
  TClipboardSource c;
  if (ASenderName == "pm_silben_clipboard")
    c.Memo = pmSilben;
  else if (ASenderName == "pm_creator_out_clipboard")
    c.Memo = pmCreatorOut;
  else if (ASenderName == "pm_counter_out_clipboard_text")
    c.Memo = pmCounterOut;
  else if (ASenderName == "pm_counter_in_clipboard")
    c.Memo = pmCounterIn;
  else if (ASenderName == "pm_counter_out_clipboard_table" || ASenderName == "m_copy_result_to_clipboard_table")
    c.Table = true;
  return c;
}

std::string ClipboardTableText(const TStrArray2D& ATable) {
  std::string s;
  for (size_t r = 0; r < ATable.size(); ++r) {
    if (r > 0) s += '\n';
    for (size_t c = 0; c < ATable[r].size(); ++c) {
      if (c > 0) s += '\t';
      s += ATable[r][c];
    }
  }
  return s;
}

std::string CounterClipboardTable(const TProgEngine& AEngine, const IProgSettings& ASettings) {
  TStrArray2D table;
  AEngine.GlobalErgAsStrArray2D(table, ASettings);
  return ClipboardTableText(table);
}
