// The file list model's work with the file system beyond single paths: folder
// searches, list files (import and export) and opening files with the
// desktop's program.
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <set>
#include <string_view>

#include "FileListViewModel.h"
#include "QNKAttributeInfo.h"
#include "QNKBasic.h"
#include "QNKFileExtensions.h"
#include "QNKFileFilterObjects.h"
#include "QNKFileFinderObjects.h"
#include "QNKFileFuncs.h"
#include "QNKDateTime.h"
#include "QNKDocCSV.h"
#include "QNKDocHTML.h"
#include "QNKDocODSMinimal.h"
#include "QNKDocXLSXMinimal.h"
#include "QNKTextFiles.h"
#include "QNKUtf8Chars.h"
#include "QNKUtf8Codec.h"
#include <fstream>
#include <iterator>
#include <unistd.h>
#include <functional>

// ---- folder search

void TFileListViewModel::AddFolder(const std::string& AFolder) {
  AddFilesFromFolder(AFolder, SearchSubDirectories, true);
}

bool TFileListViewModel::AddFilesFromFolder(const std::string& AFolder, bool ASubFolders, bool AFinish) {
  if (!OptAddFiles && !OptAddFolders) return false;
  // A name with a NUL byte names another folder to the system (the part
  // before the NUL): it is searched as a folder that does not exist.
  const bool Searchable = AFolder.find('\0') == std::string::npos;
  if (OnSearchStart) {
    bool Cancel = false;
    OnSearchStart(AFolder, Cancel);
    if (Cancel) return false;
  }
  bool Ok = false;
  bool Canceled = false;
  const bool WasSearching = FSearchingFolder;
  const std::string WasBaseDir = FSearchBaseDir;
  FSearchingFolder = true;
  FSearchBaseDir = AFolder;
  if (Searchable) {
    try {
      TFileFinderObj Finder(AFolder, ASubFolders);
      Finder.StoreResults = false;
      Finder.StoreRecords = false;
      Finder.AddFiles = OptAddFiles;
      Finder.AddFolders = OptAddFolders;
      Finder.IncludeHidden = AddHiddenFiles;
      Finder.OnlyTextFiles = AddOnlyTextFiles;
      Finder.OnlyBinaryFiles = AddOnlyBinaryFiles;
      Finder.ExtensionFilter->AssignExtensionsFrom(*FFileExtensionFilter);
      Finder.NameFilter->Assign(*FFileNameFilter);
      // One step of the search: AStep (the found entry or the folder
      // entered), then the common progress event; either may cancel.
      auto Progress = [&](TFileFinderObj* ASender, decltype(OnSearchFoundEntry)& AStep, const std::string& APath,
                          int32_t AFilesSearched, int32_t AFoldersSearched) {
        bool Cancel = false;
        if (AStep) AStep(APath, AFilesSearched, AFoldersSearched, Cancel);
        if (OnSearchProgress) OnSearchProgress(APath, AFilesSearched, AFoldersSearched, Cancel);
        if (Cancel) {
          ASender->Cancel = true;
          Canceled = true;
        }
      };
      Finder.OnFoundSearchRec = [&](TFileFinderObj* ASender, const std::string& APath, TFileFinderSearchRec& ARec,
                                    int32_t, int32_t, int32_t AFilesSearched, int32_t, int32_t AFoldersSearched,
                                    bool AIsFolder) {
        bool Hidden = !ARec.Name.empty() && ARec.Name[0] == '.';
        if (AdmissionChecks(APath, AIsFolder, Hidden, static_cast<int64_t>(ARec.Stat.st_size)))
          CreateRow(APath, AIsFolder, ARec.Stat);
        Progress(ASender, OnSearchFoundEntry, APath, AFilesSearched, AFoldersSearched);
      };
      Finder.OnSearchFolder = [&](TFileFinderObj* ASender, const std::string& AFolderPath, int32_t,
                                  int32_t AFilesSearched, int32_t, int32_t AFoldersSearched) {
        Progress(ASender, OnSearchFolderEntered, AFolderPath, AFilesSearched, AFoldersSearched);
      };
      Ok = Finder.Search() && !Canceled;
      // Names the expression could not test were added: the add reports it
      // when it finishes (a search of several folders says so once).
      if (Finder.NameFilterUndecided > 0) {
        FNameFilterUndecided += Finder.NameFilterUndecided;
        if (FNameFilterEngineText.empty()) FNameFilterEngineText = Finder.NameFilterError;
      }
    } catch (...) {
      // The error ends the search (the rows found so far stay) and goes to
      // the caller once the search state is restored. Swallowed, it passed
      // for a search that had found everything.
      FSearchingFolder = WasSearching;
      FSearchBaseDir = WasBaseDir;
      if (OnSearchDone) OnSearchDone();
      // The rows found before the error are announced, as an import that
      // raises announces its rows.
      if (AFinish) FinishAdding();
      throw;
    }
  }
  FSearchingFolder = WasSearching;
  FSearchBaseDir = WasBaseDir;
  if (OnSearchDone) OnSearchDone();
  if (AFinish) FinishAdding();
  return Ok;
}

// ---- list files

namespace {

// A name with a NUL byte would name another file to the system (the part
// before the NUL), so it names none.
bool IsPathName(const std::string& APath) {
  return !APath.empty() && APath.find('\0') == std::string::npos;
}

bool PathExists(const std::string& APath) {
  struct stat St {};
  return IsPathName(APath) && stat(APath.c_str(), &St) == 0;
}

// The text of a list file as the import reads it. The lists the program
// writes hold every name as its bytes, UTF-8 or not (a Linux name may be any
// bytes). Loaded as a whole by the code-page detection, one name that is not
// UTF-8 made the whole file count as another code page, and every accented
// UTF-8 name came back as other characters, naming no file. So a file in a
// code page of single bytes (no byte-order mark) is read as its bytes: a name
// that is UTF-8, or that names a file as written, is taken as it is; any
// other name is read in the detected code page, as a list another program
// wrote in it. A file with a byte-order mark, in UTF-16, UTF-32 or UTF-7 is
// read decoded as before.
struct TListFileText {
  std::string Text;
  int CodePage = 0;  // 0: Text is the decoded text; otherwise Text holds the file's bytes in this code page

  explicit TListFileText(const std::string& AFileName) {
    // The load raises what cannot be read, with its reason, as before.
    Text = LoadTextFile(AFileName);
    std::ifstream In(AFileName, std::ios::binary);
    if (!In) return;
    std::string Bytes((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
    if (In.bad()) return;
    const int Detected = DetectBufferCodePage(Bytes, true, 0);
    if (Detected >= 100000 || Detected == 1200 || Detected == 1201 || Detected == 12000 || Detected == 12001 ||
        Detected == 65000)
      return;
    Text.swap(Bytes);
    CodePage = Detected;
  }
  // A text of the file (a title, an artist): as written when it is UTF-8,
  // else read in the file's code page.
  std::string Str(const std::string& A) const {
    if (CodePage == 0 || vx_utf8::IsValid(A)) return A;
    return TextBytesToUTF8(A, CodePage);
  }
  // A name found in the file: as written when it is UTF-8 or names a file
  // or folder so, else read in the file's code page.
  std::string Name(const std::string& A) const {
    if (CodePage == 0 || vx_utf8::IsValid(A) || PathExists(A)) return A;
    return TextBytesToUTF8(A, CodePage);
  }
};

// The path an entry of a list names (AList: the list's text, for names in
// its code page; nullptr for a spreadsheet's cells). The entry is first read
// as an export writes it: with its stray bytes given back (spreadsheets and
// pages hold UTF-8 only, so the export writes each byte of a name that is no
// UTF-8 as a character U+EF80..U+EFFF), and with the blanks and tabs at its
// end (a Linux name may end in them); then trimmed, as lists of other
// programs are read. The first of these that names an existing file or
// folder is the path; else the trimmed entry (which adding refuses). Read
// trimmed only, every name ending in a blank or a tab was dropped, and a
// name that is no UTF-8 came back from a spreadsheet or a page as another
// name, dropped or naming another file.
std::string ListEntryName(const std::string& AEntry, const TListFileText* AList) {
  const std::string Kept = TrimLeft(AEntry), Trimmed = Trim(AEntry);
  const auto Names = [&](const std::string& AText, std::string& APath) {
    std::string Bytes;
    if (vx_utf8::UnescapeStrayBytes(AText, Bytes) && PathExists(Bytes)) {
      APath = std::move(Bytes);
      return true;
    }
    std::string Name = AList ? AList->Name(AText) : AText;
    if (!PathExists(Name)) return false;
    APath = std::move(Name);
    return true;
  };
  std::string Path;
  if (Kept != Trimmed && Names(Kept, Path)) return Path;
  if (Names(Trimmed, Path)) return Path;
  return AList ? AList->Name(Trimmed) : Trimmed;
}

}  // namespace

// One import started by a caller or a user (the outermost of the import
// operations): the lists read in it are remembered until it ends. A reader
// called on its own counts its list as read.
struct TFileListViewModel::TListImport {
  TFileListViewModel& M;
  TListImport(TFileListViewModel& AModel, const std::string& AList) : M(AModel) {
    if (M.FImportDepth++ > 0 || AList.empty()) return;
    struct stat St {};
    if (IsPathName(AList) && stat(AList.c_str(), &St) == 0)
      M.FListsRead.insert({static_cast<uint64_t>(St.st_dev), static_cast<uint64_t>(St.st_ino)});
  }
  ~TListImport() {
    if (--M.FImportDepth == 0) M.FListsRead.clear();
  }
  TListImport(const TListImport&) = delete;
  TListImport& operator=(const TListImport&) = delete;
};

bool TFileListViewModel::ImportFileList(const std::string& AFileName, bool ADirect, bool AFinish) {
  TListImport Import(*this, "");
  bool Result = false;
  struct stat St {};
  if (IsPathName(AFileName) && stat(AFileName.c_str(), &St) == 0 && S_ISREG(St.st_mode)) {
    // Each list file is read once per import, whatever name it is given: a
    // list named again adds nothing more (and counts as imported).
    if (!FListsRead.insert({static_cast<uint64_t>(St.st_dev), static_cast<uint64_t>(St.st_ino)}).second) {
      Result = true;
    } else {
      std::string Ext = UTF8UpperCase(GetFileExtension(AFileName));
      // An error a reader raises reaches the caller; the paths added before
      // it are still counted and announced when finishing is asked (left
      // unfinished they would be rows the list does not show).
      try {
        if (Ext != "TXT" && Ext != "FILELIST" && OnImportFileListFormat) Result = OnImportFileListFormat(AFileName, Ext, ADirect);
        else if (Ext == "XLSX") Result = ImportXLSXFileList(AFileName, ADirect, false);
        else if (Ext == "ODS") Result = ImportODSFileList(AFileName, ADirect, false);
        else if (Ext == "TSV" || Ext == "CSV") Result = ImportCSVFileList(AFileName, ADirect, false);
        else if (Ext == "M3U8" || Ext == "M3U") Result = ImportM3UFileList(AFileName, ADirect, false);
        else if (Ext == "HTML" || Ext == "HTM") Result = ImportHTMLFileList(AFileName, ADirect, false);
        else if (Ext == "EMP") Result = ImportEMPFileList(AFileName, ADirect, false);
        else if (Ext == "DIF") Result = ImportDIFFileList(AFileName, ADirect, false);
        else Result = ImportTextFileList(AFileName, false);
      } catch (...) {
        if (AFinish) FinishAdding();
        throw;
      }
    }
  }
  if (AFinish) FinishAdding();
  return Result;
}

namespace {

// A table cell that names a path: trimmed, it starts with "/" and its second
// character is none of < > | : ?.
bool IsTablePath(const std::string& ACell, std::string& APath) {
  if (ACell.find('/') == std::string::npos) return false;
  static constexpr TCharSet Controls = TCharSet::Range(0, 32);  // every character up to the blank
  APath = TrimCharSet(ACell, Controls);
  return APath.size() >= 2 && APath[0] == '/' && std::string("<>|:?").find(APath[1]) == std::string::npos;
}

// The text of an HTML element with its character references decoded: the
// named ones an export writes (&amp; &lt; &gt; &quot; &apos;, &nbsp;) and
// every numeric one. An unknown reference stays as it is. &nbsp; reads back
// as a blank: pages written by earlier versions kept runs of blanks that way
// (the HTML writer now writes blanks as they are, and a no-break space of a
// name as the character).
std::string DecodeHTMLText(const std::string& A) {
  std::string R;
  R.reserve(A.size());
  for (size_t I = 0; I < A.size(); ++I) {
    if (A[I] != '&') {
      R += A[I];
      continue;
    }
    // A reference is at most 12 characters with its ";": only that far is
    // looked for the ";" (a search to the end for every "&" made a text of
    // many bare "&" take quadratic time).
    const size_t Reach = std::min(A.size(), I + 13);
    const size_t Found = std::string_view(A).substr(0, Reach).find(';', I + 1);
    const size_t Semi = Found == std::string_view::npos ? std::string::npos : Found;
    if (Semi == std::string::npos) {
      R += A[I];
      continue;
    }
    const std::string Name = A.substr(I + 1, Semi - I - 1);
    std::string Out;
    if (Name == "amp") Out = "&";
    else if (Name == "lt") Out = "<";
    else if (Name == "gt") Out = ">";
    else if (Name == "quot") Out = "\"";
    else if (Name == "apos") Out = "'";
    else if (Name == "nbsp") Out = " ";
    else if (Name.size() > 1 && Name[0] == '#') {
      const bool Hex = Name[1] == 'x' || Name[1] == 'X';
      const std::string Digits = Name.substr(Hex ? 2 : 1);
      uint32_t Cp = 0;
      bool Ok = !Digits.empty() && Digits.size() <= 8;
      for (char C : Digits) {
        int V = C >= '0' && C <= '9' ? C - '0' : Hex && C >= 'a' && C <= 'f' ? C - 'a' + 10
              : Hex && C >= 'A' && C <= 'F' ? C - 'A' + 10 : -1;
        if (V < 0) Ok = false;
        else Cp = Cp * (Hex ? 16 : 10) + static_cast<uint32_t>(V);
      }
      if (Ok && Cp > 0 && Cp <= 0x10FFFF && !(Cp >= 0xD800 && Cp <= 0xDFFF)) Out = UnicodeToUTF8(Cp);
    }
    if (Out.empty()) {
      R += A[I];
      continue;
    }
    R += Out;
    I = Semi;
  }
  return R;
}

// The quoted paths of a DIF file, taken from the whole text without reading
// it as DIF: every string in double quotes (a quote inside one written
// doubled, as the DIF writer writes it) whose content starts with "/"; line
// breaks inside a string belong to it. A departure from the plain pattern
// "(/[^<>|:?"]+)": a name may hold < > | : ? and quotes (Linux names may),
// and read by the pattern a list the program exported as DIF lost every name
// with one of them. A name the program exports must come back.
TStrArray DIFQuotedPaths(const std::string& AText) {
  TStrArray Groups;
  const size_t N = AText.size();
  size_t I = 0;
  while (I < N) {
    if (AText[I] != '"') {
      ++I;
      continue;
    }
    std::string S;
    size_t J = I + 1;
    bool Closed = false;
    while (J < N) {
      if (AText[J] == '"') {
        if (J + 1 < N && AText[J + 1] == '"') {
          S += '"';
          J += 2;
          continue;
        }
        Closed = true;
        break;
      }
      S += AText[J++];
    }
    if (!Closed) break;  // an unclosed string holds no path
    if (S.size() > 1 && S[0] == '/') Groups.push_back(std::move(S));
    I = J + 1;
  }
  return Groups;
}

// The texts between the end of one tag and the start of the next that start
// with "/" (at least one character after it) and hold no < or >, in text
// order: the matches of ">(/[^<>]+)<" found in one pass over the text.
TStrArray HTMLElementTexts(const std::string& AText) {
  TStrArray Texts;
  const size_t N = AText.size();
  size_t I = 0;
  while (I + 1 < N) {
    if (AText[I] != '>' || AText[I + 1] != '/') {
      ++I;
      continue;
    }
    size_t J = I + 2;
    while (J < N && AText[J] != '<' && AText[J] != '>') ++J;
    if (J < N && AText[J] == '<' && J > I + 2) {
      Texts.push_back(AText.substr(I + 1, J - I - 1));
      I = J + 1;
    } else {
      I = J;  // no > lies between I and J: the next text can start at J at the earliest
    }
  }
  return Texts;
}

}  // namespace

namespace {
// Calls AAdd with the path of every cell that passes the table rule, row by
// row, read as ListEntryName reads an entry (AList: the text of a CSV list).
template <class TAdd>
void ForEachTablePath(const TStrArray2D& ARows, const TListFileText* AList, TAdd AAdd) {
  std::string Path;
  for (const auto& Row : ARows)
    for (const auto& Cell : Row)
      if (IsTablePath(Cell, Path)) AAdd(ListEntryName(Cell, AList));
}
}  // namespace

bool TFileListViewModel::ImportFileListFromTable(const TStrArray2D& ARows, bool /*ADirect*/, bool AFinish) {
  TListImport Import(*this, "");
  ForEachTablePath(ARows, nullptr, [&](const std::string& APath) { AddFile(APath, false); });
  if (AFinish) FinishAdding();
  return true;
}

bool TFileListViewModel::ImportTableFileList(const std::string& AFileName, const std::string& AUpperExt) {
  // The table is held once: the rows are read where the document holds them
  // (a copy held a read table twice, over 1 GB for a sheet that reaches the
  // last row).
  // A package that loads but holds no sheet is a list of no paths (true: an
  // import of several lists goes on to the next). An error raised while
  // loading (a file that is no package, a broken part) reaches the caller,
  // the document freed on the way; so does a table the document refuses for
  // its limits, which a true would report as read.
  const auto Loaded = [&](TDocBaseSpreadsheetMinimal& ADoc, bool ALoaded) {
    if (!ALoaded && !ADoc.ReadError().empty())
      throw EStreamError("Cannot read \"" + AFileName + "\": " + ADoc.ReadError());
  };
  if (AUpperExt == "XLSX") {
    TDocXLSXMinimal Doc;
    Loaded(Doc, Doc.LoadFromFile(AFileName));
    return ImportFileListFromTable(Doc.Data());
  }
  if (AUpperExt == "ODS") {
    TDocODSMinimal Doc;
    Loaded(Doc, Doc.LoadFromFile(AFileName));
    return ImportFileListFromTable(Doc.Data());
  }
  const TListFileText List(AFileName);
  TDocCSV Doc;
  Doc.LoadFromText(List.Text);
  // A cell that is no UTF-8 is a name as written or one in the file's code
  // page.
  TListImport Import(*this, "");
  ForEachTablePath(Doc.Data(), &List, [&](const std::string& APath) { AddFile(APath, false); });
  return true;
}

bool TFileListViewModel::ImportCSVFileList(const std::string& AFileName, bool /*ADirect*/, bool AFinish) {
  TListImport Import(*this, AFileName);
  const bool Result = PathExists(AFileName) && ImportTableFileList(AFileName, "CSV");
  if (AFinish) FinishAdding();
  return Result;
}

bool TFileListViewModel::ImportXLSXFileList(const std::string& AFileName, bool /*ADirect*/, bool AFinish) {
  TListImport Import(*this, AFileName);
  const bool Result = PathExists(AFileName) && ImportTableFileList(AFileName, "XLSX");
  if (AFinish) FinishAdding();
  return Result;
}

bool TFileListViewModel::ImportODSFileList(const std::string& AFileName, bool /*ADirect*/, bool AFinish) {
  TListImport Import(*this, AFileName);
  const bool Result = PathExists(AFileName) && ImportTableFileList(AFileName, "ODS");
  if (AFinish) FinishAdding();
  return Result;
}

bool TFileListViewModel::ImportHTMLFileList(const std::string& AFileName, bool /*ADirect*/, bool AFinish) {
  TListImport Import(*this, AFileName);
  if (!PathExists(AFileName)) return false;
  // Element texts that start with "/"; a well-formed page writes < and > in
  // a text as references, so only they end a text.
  // A departure from the plain pattern ">(/[^<>|:?]+)<": a text may hold
  // ":", "|" and "?" (Linux names may), and its character references are
  // decoded (the export writes "&" as "&amp;", "<" as "&lt;" and so on).
  // Read by the pattern, a list the program exported lost every name with
  // one of those characters, or came back with "&amp;" in the name: a name
  // the program exports must come back.
  const TListFileText List(AFileName);
  for (const auto& G : HTMLElementTexts(List.Text)) {
    const std::string Path = ListEntryName(DecodeHTMLText(G), &List);
    if (PathExists(Path)) AddFile(Path, false);
  }
  if (AFinish) FinishAdding();
  return true;
}

bool TFileListViewModel::ImportDIFFileList(const std::string& AFileName, bool /*ADirect*/, bool AFinish) {
  TListImport Import(*this, AFileName);
  if (!PathExists(AFileName)) return false;
  const TListFileText List(AFileName);
  for (const auto& G : DIFQuotedPaths(List.Text)) {
    const std::string Path = ListEntryName(G, &List);
    if (PathExists(Path)) AddFile(Path, false);
  }
  if (AFinish) FinishAdding();
  return true;
}

int32_t TFileListViewModel::AppendDirect(const std::string& APath) {
  TFileListViewItem It;
  It.RowKey = FNextRowKey++;
  const size_t Slash = APath.find_last_of('/');
  It.FileName = Slash == std::string::npos ? APath : APath.substr(Slash + 1);
  It.FilePath = APath;
  It.PathLength = CountPathChars(APath);
  It.FolderLevel = CountPathLevels(APath);
  It.Extension = UTF8UpperCase(GetFileExtension(APath));
  while (!It.Extension.empty() && It.Extension[0] == '.') It.Extension.erase(0, 1);
  It.FileType = GetFileTypeOfExtension(It.Extension);
  It.CustomStrings.resize(std::max(0, CustomStrColumnCount));
  It.CustomInts.resize(std::max(0, CustomIntColumnCount));
  It.FolderInfoIndex = It.VolumeInfoIndex = It.TextInfoIndex = It.AudioInfoIndex = It.VideoInfoIndex =
      It.ImageInfoIndex = It.DocumentInfoIndex = It.AttributeInfoIndex = It.CheckSumInfoIndex = -1;
  // Every entry, whatever its type, gets an audio record as adding gives an
  // audio file: artist and title taken from the file name, waiting for the
  // audio reader (or read now when threads are off and audio reading is on).
  It.AudioInfoIndex = ReadAudioInfo(APath);
  ++FPathCounts[APath];
  FItems.push_back(std::move(It));
  return ItemCount() - 1;
}

namespace {
// The values of a playlist entry that direct mode sets on its audio record.
void PlaylistAudioValues(TFileListViewAudioInfo& A) {
  A.Album.clear();
  A.Track.clear();
  A.Year.clear();
  A.Genre.clear();
  A.Comment.clear();
  A.SampleRate = 0;
  A.BitRate = 0;
  A.Channels = 3;  // unknown
}
}  // namespace

bool TFileListViewModel::ImportM3UFileList(const std::string& AFileName, bool ADirect, bool AFinish) {
  TListImport Import(*this, AFileName);
  if (!PathExists(AFileName)) return false;
  const TListFileText List(AFileName);
  TStrArray Lines;
  ExplodeByDetectedLineBreak(Lines, List.Text);
  std::string Artist, Title;
  double Duration = 0;
  BeginAddingLock();
  // An error raised by the adding (a list or a folder named in the playlist)
  // reaches the caller with the lock released: left set, it would skip
  // every later adding-done step.
  try {
    for (const auto& L : Lines) {
      if (L.rfind("#EXTM3U", 0) == 0) continue;
      if (L.rfind("#EXTINF:", 0) == 0) {
        const std::string Info = L.substr(8);
        const size_t Comma = Info.find(',');
        if (Comma == std::string::npos) continue;
        const std::string D = Trim(Info.substr(0, Comma)), T = Trim(Info.substr(Comma + 1));
        bool IsInt = !D.empty() && D.size() < 12;
        for (size_t K = 0; K < D.size(); ++K)
          if (!(D[K] >= '0' && D[K] <= '9') && !(K == 0 && (D[K] == '-' || D[K] == '+') && D.size() > 1)) IsInt = false;
        if (IsInt) Duration = static_cast<double>(std::stoll(D));
        const size_t Dash = T.find(" - ");
        if (Dash != std::string::npos) {
          Artist = List.Str(Trim(T.substr(0, Dash)));
          Title = List.Str(Trim(T.substr(Dash + 3)));
        }
        continue;
      }
      if (Trim(L).empty()) continue;
      if (ADirect && !IsPathName(L)) {
        // A name with a NUL byte is no entry; the information line before it
        // belonged to it and is dropped with it.
        Artist.clear();
        Title.clear();
        Duration = 0;
      } else if (ADirect) {
        auto& A = FAudioInfos[FItems[AppendDirect(List.Name(L))].AudioInfoIndex];
        PlaylistAudioValues(A);
        A.Artist = Artist;
        A.Title = Title;
        A.DurationExact = Duration;
        Artist.clear();
        Title.clear();
        Duration = 0;
      } else {
        AddFile(List.Name(L), false);
      }
    }
  } catch (...) {
    EndAddingLock();
    throw;
  }
  EndAddingLock();
  if (AFinish) FinishAdding();
  return true;
}

bool TFileListViewModel::ImportEMPFileList(const std::string& AFileName, bool ADirect, bool AFinish) {
  TListImport Import(*this, AFileName);
  if (!PathExists(AFileName)) return false;
  const TListFileText List(AFileName);
  TStrArray Lines;
  ExplodeByDetectedLineBreak(Lines, List.Text);
  if (ADirect) BeginAddingLock();
  try {
    for (const auto& L : Lines) {
      TStrArray F;
      Explode(F, "|", L);
      if (F.size() < 8) continue;
      if (ADirect && !IsPathName(F[7])) continue;  // no entry: its name holds a NUL byte
      if (!ADirect) {
        AddFile(List.Name(F[7]), false);
        continue;
      }
      // Empty artist and title fields keep what the record already holds.
      auto& A = FAudioInfos[FItems[AppendDirect(List.Name(F[7]))].AudioInfoIndex];
      PlaylistAudioValues(A);
      if (!F[0].empty()) A.Artist = List.Str(F[0]);
      if (!F[1].empty()) A.Title = List.Str(F[1]);
      A.DurationExact = TimeStrToSeconds(F[2], ":");
      A.Album = List.Str(F[3]);
      A.Track = List.Str(F[4]);
      A.Year = List.Str(F[5]);
      A.Genre = List.Str(F[6]);
    }
  } catch (...) {
    if (ADirect) EndAddingLock();  // as in the M3U reader
    throw;
  }
  if (ADirect) EndAddingLock();
  if (AFinish) FinishAdding();
  return true;
}

bool TFileListViewModel::ExportFileListAs(const std::string& AFileName,
                                          const std::vector<std::pair<TFileListViewColumnType, int32_t>>& AColumns,
                                          const std::string& ATitle) const {
  std::string Ext = UTF8UpperCase(GetFileExtension(AFileName));
  while (!Ext.empty() && Ext[0] == '.') Ext.erase(0, 1);
  std::string Own = UTF8UpperCase(FileListExportExt);
  while (!Own.empty() && Own[0] == '.') Own.erase(0, 1);
  if (Ext.empty() || Ext == "TXT" || Ext == Own) return ExportFileList(AFileName);
  if (Ext == "M3U" || Ext == "M3U8") {
    std::string Text = "#EXTM3U\n";
    for (const auto& It : FItems) Text += It.FilePath + "\n";
    try {
      return SaveTextFile(Text, AFileName, 65001, false, false);
    } catch (...) {
      return false;
    }
  }
  if (Ext != "CSV" && Ext != "TSV" && Ext != "XLSX" && Ext != "ODS" && Ext != "DIF" && Ext != "HTML" && Ext != "HTM")
    return false;
  // A table: the captions of the columns, then one row per item.
  TStrArray2D Rows;
  TStrArray Head;
  for (const auto& Column : AColumns) {
    // The caption of the column record with this type and index, if any.
    int32_t R = -1;
    for (size_t I = 0; I < FColumnInfos.size() && R < 0; ++I)
      if (FColumnInfos[I].ColumnType == Column.first && FColumnInfos[I].Index == Column.second)
        R = static_cast<int32_t>(I);
    Head.push_back(R >= 0 ? FColumnInfos[R].Caption : "");
  }
  Rows.push_back(Head);
  // Spreadsheets and pages hold UTF-8 only: a text that is no UTF-8 (a Linux
  // file name may be any bytes) is written with its stray bytes as the
  // characters the import gives back as those bytes. Written as they came,
  // the writers put a blank for each such byte, and the name was lost.
  const bool Escape = Ext == "XLSX" || Ext == "ODS" || Ext == "HTML" || Ext == "HTM";
  for (int32_t I = 0; I < ItemCount(); ++I) {
    TStrArray Row;
    for (size_t K = 0; K < AColumns.size(); ++K) {
      std::string Text = GetRowCellText(I, AColumns[K].first, AColumns[K].second, K > 0);
      Row.push_back(Escape ? vx_utf8::EscapeStrayBytes(Text) : std::move(Text));
    }
    Rows.push_back(std::move(Row));
  }
  return SaveFileThroughTemporary(AFileName, [&](const std::string& ATmp) {
    if (Ext == "HTML" || Ext == "HTM") {
      TDocHTML Doc;
      Doc.DocumentTitle = ATitle;
      Doc.Page().Tables().AddTable(Rows);
      return Doc.SaveToFile(ATmp);
    }
    TDocCSV Doc;
    Doc.AddData(Rows);
    if (Ext == "TSV") Doc.SeparatorFields().Write().SetFromChars("\t");
    // Every field quoted: the import detects the separator, and a table of
    // one column never holds its own separator, so a name holding "|", ";"
    // or a tab was taken for two fields and came back cut.
    Doc.QuoteAllFields = Ext == "CSV" || Ext == "TSV";
    if (Ext == "CSV" || Ext == "TSV") return Doc.SaveToFile(ATmp);
    if (Ext == "XLSX") return Doc.SaveAsXLSX(ATmp);
    if (Ext == "ODS") return Doc.SaveAsODS(ATmp);
    return Doc.SaveAsDIF(ATmp);
  });
}

bool TFileListViewModel::ImportFileLists(const TStrArray& AFiles, bool ADirect, bool AFinish) {
  if (AFiles.empty()) return false;
  TListImport Import(*this, "");
  bool Result = true;
  try {
    for (const auto& F : AFiles) {
      if (!ImportFileList(F, ADirect, false)) {
        Result = false;
        break;
      }
    }
  } catch (...) {
    if (AFinish) FinishAdding();  // as in ImportFileList: what was added before the error is shown
    throw;
  }
  if (AFinish) FinishAdding();
  return Result;
}

bool TFileListViewModel::ImportTextFileList(const std::string& AFileName, bool AFinish) {
  TListImport Import(*this, AFileName);
  bool Result = false;
  if (PathExists(AFileName)) {
    // The load error reaches the caller, as with the other list readers.
    // Caught here, an unreadable list was skipped in silence: the import
    // answered false with no reason and a run of several lists stopped there
    // without a word.
    const TListFileText List(AFileName);
    Result = true;
    TStrArray Lines;
    ExplodeByDetectedLineBreak(Lines, List.Text);
    for (const auto& L : Lines) {
      const std::string P = ListEntryName(L, &List);
      if (PathExists(P)) AddFile(P, false);
    }
  }
  if (AFinish) FinishAdding();
  return Result;
}

bool TFileListViewModel::ExportFileList(const std::string& AFileName) const {
  std::string Text;
  for (const auto& It : FItems) {
    Text += It.FilePath;
    Text += '\n';
  }
  try {
    return SaveTextFile(Text, AFileName, 65001, false, false);
  } catch (...) {
    return false;
  }
}

// ---- opening

std::string TFileListViewModel::GetContainingFolder(int32_t AIndex) const {
  if (AIndex < 0 || AIndex >= ItemCount()) return "";
  std::string P = FItems[AIndex].FilePath;
  if (FItems[AIndex].IsFolder)
    while (P.size() > 1 && P.back() == '/') P.pop_back();
  size_t Slash = P.find_last_of('/');
  return Slash == std::string::npos ? "" : P.substr(0, Slash + 1);
}

void TFileListViewModel::OpenFiles(const TIntArray& AItemIndexes) {
  for (int32_t I : AItemIndexes) {
    if (I < 0 || I >= ItemCount()) continue;
    const std::string& P = FItems[I].FilePath;
    if (!PathExists(P)) continue;
    if (OnOpenExternally) OnOpenExternally(P);
    else OpenFileExternally(P);
  }
}

void TFileListViewModel::OpenContainingFolders(const TIntArray& AItemIndexes) {
  std::set<std::string> Opened;
  for (int32_t I : AItemIndexes) {
    std::string F = GetContainingFolder(I);
    if (F.empty() || !Opened.insert(F).second) continue;
    if (OnOpenExternally) OnOpenExternally(F);
    else OpenFileExternally(F);
  }
}
