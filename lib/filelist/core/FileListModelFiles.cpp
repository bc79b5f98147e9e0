// The file list model's work with the file system beyond single paths: folder
// searches, list files (import and export) and opening files with the
// desktop's program.
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <set>

#include "FileListViewModel.h"
#include "QNKAttributeInfo.h"
#include "QNKBasic.h"
#include "QNKFileFilterObjects.h"
#include "QNKFileFinderObjects.h"
#include "QNKTextFiles.h"

// ---- folder search

void TFileListViewModel::AddFolder(const std::string& AFolder) {
  AddFilesFromFolder(AFolder, SearchSubDirectories, true);
}

bool TFileListViewModel::AddFilesFromFolder(const std::string& AFolder, bool ASubFolders, bool AFinish) {
  if (!OptAddFiles && !OptAddFolders) return false;
  bool Ok = false;
  bool Canceled = false;
  const bool WasSearching = FSearchingFolder;
  const std::string WasBaseDir = FSearchBaseDir;
  FSearchingFolder = true;
  FSearchBaseDir = AFolder;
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
    auto Progress = [&](TFileFinderObj* ASender, const std::string& APath, int32_t AFilesSearched,
                        int32_t AFoldersSearched) {
      if (!OnSearchProgress) return;
      bool Cancel = false;
      OnSearchProgress(APath, AFilesSearched, AFoldersSearched, Cancel);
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
      Progress(ASender, APath, AFilesSearched, AFoldersSearched);
    };
    Finder.OnSearchFolder = [&](TFileFinderObj* ASender, const std::string& AFolderPath, int32_t, int32_t AFilesSearched,
                                int32_t, int32_t AFoldersSearched) {
      Progress(ASender, AFolderPath, AFilesSearched, AFoldersSearched);
    };
    Ok = Finder.Search() && !Canceled;
  } catch (...) {
    // A failing walk ends the search; the rows found so far stay.
    Ok = false;
  }
  FSearchingFolder = WasSearching;
  FSearchBaseDir = WasBaseDir;
  if (AFinish) FinishAdding();
  return Ok;
}

// ---- list files

namespace {

// Removes the entry of one import from the guard set on every way out.
struct TImportGuard {
  std::vector<std::string>& Set;
  ~TImportGuard() { Set.pop_back(); }
};

std::string RealPathOf(const std::string& APath) {
  char* R = realpath(APath.c_str(), nullptr);
  if (!R) return APath;
  std::string S = R;
  free(R);
  return S;
}

bool PathExists(const std::string& APath) {
  struct stat St {};
  return !APath.empty() && stat(APath.c_str(), &St) == 0;
}

}  // namespace

bool TFileListViewModel::ImportFileList(const std::string& AFileName, bool ADirect, bool AFinish) {
  bool Result = false;
  struct stat St {};
  if (!AFileName.empty() && stat(AFileName.c_str(), &St) == 0 && S_ISREG(St.st_mode)) {
    // A list that is already being read (it lists itself, or lists a list
    // that lists it) is not read again: the import would never end.
    std::string Real = RealPathOf(AFileName);
    if (std::find(FImporting.begin(), FImporting.end(), Real) == FImporting.end()) {
      FImporting.push_back(Real);
      TImportGuard Guard{FImporting};
      std::string Ext = UTF8UpperCase(GetFileExtension(AFileName));
      if (Ext != "TXT" && Ext != "FILELIST" && OnImportFileListFormat) {
        try {
          Result = OnImportFileListFormat(AFileName, Ext, ADirect);
        } catch (...) {
          Result = false;
        }
      } else {
        Result = ImportTextFileList(AFileName, false);
      }
    }
  }
  if (AFinish) FinishAdding();
  return Result;
}

bool TFileListViewModel::ImportFileLists(const TStrArray& AFiles, bool ADirect, bool AFinish) {
  if (AFiles.empty()) return false;
  bool Result = true;
  for (const auto& F : AFiles) {
    if (!ImportFileList(F, ADirect, false)) {
      Result = false;
      break;
    }
  }
  if (AFinish) FinishAdding();
  return Result;
}

bool TFileListViewModel::ImportTextFileList(const std::string& AFileName, bool AFinish) {
  bool Result = false;
  if (PathExists(AFileName)) {
    std::string Text;
    try {
      Text = LoadTextFile(AFileName);
      Result = true;
    } catch (...) {
      Result = false;
    }
    TStrArray Lines;
    if (Result) ExplodeByDetectedLineBreak(Lines, Text);
    for (const auto& L : Lines) {
      std::string P = Trim(L);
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
