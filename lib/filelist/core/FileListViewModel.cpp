#include "FileListViewModel.h"

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <ctime>
#include <numeric>

#include "QNKAudioInfo.h"
#include "QNKBasic.h"
#include "QNKDocumentInfo.h"
#include "QNKFileExtensions.h"
#include "QNKFormats.h"
#include "QNKImageInfo.h"
#include "QNKNaturalSort.h"
#include "QNKRegExprFuncs.h"
#include "QNKUtf8Chars.h"
#include "QNKVideoInfo.h"

namespace {

const TFileListViewColumnDef kColumnDefs[73] = {
    {"", 0, flvAlignLeft},
    {"Name", 150, flvAlignLeft}, {"Format", 80, flvAlignLeft}, {"Type", 90, flvAlignLeft},
    {"Size", 100, flvAlignRight}, {"Date", 135, flvAlignLeft}, {"Path", 300, flvAlignLeft},
    {"Folder", 90, flvAlignLeft}, {"Number", 90, flvAlignRight},
    {"File Count Direct", 90, flvAlignRight}, {"Folder Count Direct", 90, flvAlignRight},
    {"File Count", 90, flvAlignRight}, {"Folder Count", 90, flvAlignRight},
    {"Folder Size Direct", 90, flvAlignRight}, {"Path Length", 90, flvAlignRight},
    {"Folder Level", 90, flvAlignRight}, {"Deepness", 90, flvAlignRight},
    {"Volume Name", 110, flvAlignLeft}, {"Modified", 135, flvAlignLeft},
    {"Accessed", 135, flvAlignLeft}, {"Attribute Change", 135, flvAlignLeft},
    {"Encoding", 110, flvAlignLeft}, {"BOM", 45, flvAlignLeft}, {"Encoding", 110, flvAlignLeft},
    {"Line Break", 95, flvAlignLeft}, {"Lines", 70, flvAlignRight},
    {"Characters", 70, flvAlignRight}, {"Words", 70, flvAlignRight},
    {"First Characters", 100, flvAlignLeft}, {"Width", 80, flvAlignRight},
    {"Height", 80, flvAlignRight}, {"Aspect Ratio", 110, flvAlignRight},
    {"Color Depth", 80, flvAlignRight}, {"Color Space", 100, flvAlignLeft},
    {"Horizontal Resolution", 80, flvAlignRight}, {"Vertical Resolution", 80, flvAlignRight},
    {"Image Count", 80, flvAlignRight}, {"Artist", 100, flvAlignLeft},
    {"Title", 120, flvAlignLeft}, {"Album", 120, flvAlignLeft}, {"Track", 60, flvAlignLeft},
    {"Disc Number", 60, flvAlignLeft}, {"Duration", 70, flvAlignRight},
    {"Year", 60, flvAlignLeft}, {"Genre", 90, flvAlignLeft}, {"Comment", 120, flvAlignLeft},
    {"SampleRate", 75, flvAlignRight}, {"BitRate", 75, flvAlignRight},
    {"Channels", 75, flvAlignLeft}, {"Width", 80, flvAlignRight}, {"Height", 80, flvAlignRight},
    {"Aspect Ratio", 110, flvAlignRight}, {"Duration", 70, flvAlignRight},
    {"FPS", 60, flvAlignRight}, {"BitRate", 75, flvAlignRight}, {"Author", 120, flvAlignLeft},
    {"Title", 120, flvAlignLeft}, {"Page Count", 75, flvAlignRight},
    {"Hidden", 110, flvAlignLeft}, {"Link", 150, flvAlignLeft}, {"MD5", 90, flvAlignLeft},
    {"CRC32", 90, flvAlignLeft}, {"CRC32B", 90, flvAlignLeft}, {"SHA1", 90, flvAlignLeft},
    {"SHA224", 90, flvAlignLeft}, {"SHA256", 90, flvAlignLeft}, {"SHA384", 90, flvAlignLeft},
    {"SHA512", 90, flvAlignLeft}, {"Width", 80, flvAlignRight}, {"Height", 80, flvAlignRight},
    {"Aspect Ratio", 110, flvAlignRight}, {"Duration", 70, flvAlignRight},
    {"Status", 110, flvAlignLeft}};

// The order in which the built-in columns are added (the column's ordinal for
// each place), so that ColumnInfos lists them in the column dialog's order.
const int kAddOrder[72] = {1,  4,  5,  2,  3,  6,  14, 18, 19, 20, 17, 15, 16, 11, 12, 9,  10, 13,
                           7,  8,  72, 21, 23, 22, 24, 25, 26, 27, 28, 37, 38, 39, 40, 41, 42, 43,
                           44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 29, 30, 31, 32, 33, 34, 35,
                           36, 55, 56, 57, 58, 59, 68, 69, 70, 71, 60, 61, 62, 63, 64, 65, 66, 67};

const char* const kAudioExts[] = {"MP3", "FLAC", "OGG", "OGA",  "WMA",   "WAV", "WAVE",
                                  "OPUS", "AAC", "SPX", "SPEEX", "APE", "WV",  "BWF",
                                  "MP2", "M4A", "M4B", "MKA",  "AC3",  "RA"};
const char* const kVideoExts[] = {"MP4", "AVI", "WEBM", "MKV", "OGV",  "MPG",  "MPEG", "WMV",
                                  "M4V", "MP4V", "FLV", "F4V", "3GP", "3GPP", "3GV", "3G2",
                                  "DIVX", "RM",  "RV",  "RMVB", "MOV", "QT"};

template <size_t N>
bool InList(const char* const (&AList)[N], const std::string& AExt) {
  for (const char* E : AList)
    if (AExt == E) return true;
  return false;
}

// Code points, except combining marks that follow a counted character.
int32_t CountPathChars(const std::string& APath) {
  int32_t Count = 0;
  size_t I = 0;
  while (I < APath.size()) {
    unsigned char C = static_cast<unsigned char>(APath[I]);
    size_t Len = C < 0x80 ? 1 : (C >> 5) == 6 ? 2 : (C >> 4) == 14 ? 3 : (C >> 3) == 30 ? 4 : 1;
    if (I + Len > APath.size()) Len = 1;
    uint32_t Cp = C;
    if (Len > 1) {
      Cp = C & (0x7F >> Len);
      for (size_t K = 1; K < Len; ++K) Cp = (Cp << 6) | (static_cast<unsigned char>(APath[I + K]) & 0x3F);
    }
    if (!(Count > 0 && Cp >= 0x300 && IsCombiningMark(Cp))) ++Count;
    I += Len;
  }
  return Count;
}

std::string Pad(int64_t AValue, int AWidth) {
  std::string S = std::to_string(AValue);
  while (static_cast<int>(S.size()) < AWidth) S.insert(S.begin(), '0');
  return S;
}

std::string IntStr(int64_t AValue) { return std::to_string(AValue); }

}  // namespace

const TFileListViewColumnDef* FileListViewColumnDef(TFileListViewColumnType AType) {
  if (AType < flvColName || AType > flvColStatus) return nullptr;
  return &kColumnDefs[AType];
}

TDateTime UnixTimeToLocalDateTime(int64_t ASeconds) {
  time_t T = static_cast<time_t>(ASeconds);
  struct tm Tm {};
  if (!localtime_r(&T, &Tm)) return 0;
  return EncodeDateTime(Tm.tm_year + 1900, Tm.tm_mon + 1, Tm.tm_mday, Tm.tm_hour, Tm.tm_min, Tm.tm_sec);
}

std::string FormatDateTimeSimple(const std::string& AFormat, TDateTime AValue) {
  int32_t Y = 0, Mo = 0, D = 0, H = 0, Mi = 0, S = 0, Ms = 0;
  if (!DecodeDateTime(AValue, Y, Mo, D, H, Mi, S, Ms)) return "";
  std::string R;
  size_t I = 0;
  auto Starts = [&](const char* AToken) { return AFormat.compare(I, strlen(AToken), AToken) == 0; };
  while (I < AFormat.size()) {
    char C = AFormat[I];
    if (C == '"' || C == '\'') {
      size_t E = AFormat.find(C, I + 1);
      if (E == std::string::npos) E = AFormat.size();
      R += AFormat.substr(I + 1, E - I - 1);
      I = E + 1;
    } else if (Starts("yyyy")) { R += Pad(Y, 4); I += 4; }
    else if (Starts("yy")) { R += Pad(Y % 100, 2); I += 2; }
    else if (Starts("mm")) { R += Pad(Mo, 2); I += 2; }
    else if (Starts("m")) { R += IntStr(Mo); I += 1; }
    else if (Starts("dd")) { R += Pad(D, 2); I += 2; }
    else if (Starts("d")) { R += IntStr(D); I += 1; }
    else if (Starts("hh")) { R += Pad(H, 2); I += 2; }
    else if (Starts("h")) { R += IntStr(H); I += 1; }
    else if (Starts("nn")) { R += Pad(Mi, 2); I += 2; }
    else if (Starts("n")) { R += IntStr(Mi); I += 1; }
    else if (Starts("ss")) { R += Pad(S, 2); I += 2; }
    else if (Starts("s")) { R += IntStr(S); I += 1; }
    else if (Starts("zzz")) { R += Pad(Ms, 3); I += 3; }
    else { R += C; ++I; }
  }
  return R;
}

// ---------------------------------------------------------------- readers

// One result of a reader thread: the entry it belongs to and the filled record
// of its kind (the others stay empty).
struct TFileListViewModel::TReaderResult {
  int32_t InfoIndex = -1;
  TFileListViewAudioInfo Audio;
  TFileListViewVideoInfo Video;
  TFileListViewImageInfo Image;
  TFileListViewDocumentInfo Document;
};

struct TFileListViewModel::TReaderThread {
  std::thread Thread;
  std::atomic<bool> Cancel{false};
  std::mutex WaitMutex;
  std::condition_variable WaitCond;
  bool Running = false;  // user-interface thread only: the final batch has not arrived yet
  uint64_t RunId = 0;    // user-interface thread only: raised by each start
};

namespace {

// Reads one file of a kind into the result; a failing reader or an exception
// leaves the record empty but marked read, so the thread goes on.
void ReadOne(TFileListReaderKind AKind, const std::string& APath, TFileListViewAudioInfo& AAudio,
             TFileListViewVideoInfo& AVideo, TFileListViewImageInfo& AImage,
             TFileListViewDocumentInfo& ADoc) {
  try {
    switch (AKind) {
      case flrAudio: {
        TAudioInfo R;
        if (R.ReadFromFile(APath)) {
          AAudio.Artist = R.Artist; AAudio.Title = R.Title; AAudio.Album = R.Album;
          AAudio.Track = R.Track; AAudio.DiscNumber = R.DiscNumber; AAudio.Year = R.Year;
          AAudio.Genre = R.Genre; AAudio.Comment = R.Comment;
          AAudio.Channels = static_cast<int32_t>(R.Channels);
          AAudio.SampleRate = R.SampleRate; AAudio.BitRate = R.BitRate;
          AAudio.DurationExact = R.DurationExact;
        }
        break;
      }
      case flrVideo: {
        TVideoInfo R;
        if (R.ReadFromFile(APath)) {
          AVideo.Width = R.Width; AVideo.Height = R.Height; AVideo.DurationExact = R.DurationExact;
          AVideo.AspectRatioFactor = R.AspectRatioFactor; AVideo.FramesPerSecond = R.FramesPerSecond;
          AVideo.Bitrate = R.Bitrate;
        }
        break;
      }
      case flrImage: {
        TImageInfo R;
        if (R.ReadFromFile(APath)) {
          AImage.Width = R.Width; AImage.Height = R.Height;
          AImage.AspectRatioFactor = R.AspectRatioFactor; AImage.ColorDepth = R.ColorDepth;
          AImage.ColorSpace = ColorModelToStr(R.ColorModel); AImage.ImageCount = R.ImageCount;
          AImage.ResolutionHorizontal = R.ResolutionX;
          AImage.ResolutionVertical = R.ResolutionY;
          AImage.ResolutionUnit = static_cast<int32_t>(R.ResolutionUnit);
        }
        break;
      }
      case flrDocument: {
        TDocumentInfo R;
        if (R.ReadFromFile(APath)) {
          ADoc.PageCount = R.PageCount; ADoc.Author = R.MetaAuthor; ADoc.Title = R.MetaTitle;
        }
        break;
      }
      default: break;
    }
  } catch (...) {
    AAudio = {}; AVideo = {}; AImage = {}; ADoc = {};
  }
  AAudio.Read = AVideo.Read = AImage.Read = ADoc.Read = true;
  AAudio.FileName = AVideo.FileName = AImage.FileName = ADoc.FileName = APath;
}

}  // namespace

// ---------------------------------------------------------------- model

TFileListViewModel::TFileListViewModel(TFileListCallAfter* ACallAfter)
    : FCallAfter(ACallAfter), FAlive(std::make_shared<TFileListViewModel*>(this)) {
  for (auto& R : FReaders) R = std::make_unique<TReaderThread>();
  for (int P = 0; P < 72; ++P) {
    auto T = static_cast<TFileListViewColumnType>(kAddOrder[P]);
    const auto* Def = FileListViewColumnDef(T);
    AddColumn(T, 0, Def->Caption, Def->Width, 0, Def->Alignment, flvEditNone, flvFormatDefault, {},
              false, false);
  }
  FStatusNames = {"New", "Changed", "Not Changed", "Canceled", "Processed", "Error",
                  "Error - File not found", "Error - Access denied", "Error - Unknown",
                  "Skipped", "Ready", "Waiting"};
}

TFileListViewModel::~TFileListViewModel() {
  StopReaders();
  FAlive.reset();
}

int32_t TFileListViewModel::RowCount() const {
  return FFilterOn ? static_cast<int32_t>(FFilteredIndexes.size()) : ItemCount();
}

int32_t TFileListViewModel::ItemIndexOfRow(int32_t ARow) const {
  if (ARow < 0 || ARow >= RowCount()) return -1;
  return FFilterOn ? FFilteredIndexes[ARow] : ARow;
}

// ---- columns

int32_t TFileListViewModel::GetColumnInfoIndex(TFileListViewColumnType AType, int32_t AIndex, bool ACreate) {
  for (size_t I = 0; I < FColumnInfos.size(); ++I)
    if (FColumnInfos[I].ColumnType == AType && FColumnInfos[I].Index == AIndex) return static_cast<int32_t>(I);
  if (!ACreate) return -1;
  TFileListViewColumnInfo C;
  C.ColumnType = AType;
  C.Index = AIndex;
  FColumnInfos.push_back(C);
  return static_cast<int32_t>(FColumnInfos.size()) - 1;
}

int32_t TFileListViewModel::AddColumn(TFileListViewColumnType AType, int32_t AIndex, const std::string& ACaption,
                                      int32_t AWidth, int32_t AColumnID, TFileListViewAlignment AAlignment,
                                      TFileListViewEditType AEditType, TFileListViewFormatType AFormatType,
                                      const TStrArray& AOptions, bool AOffered, bool AVisible) {
  int32_t P = GetColumnInfoIndex(AType, AIndex, true);
  auto& C = FColumnInfos[P];
  C.Caption = ACaption;
  C.DefaultWidth = C.Width = AWidth;
  C.DefaultVisible = C.Visible = AVisible;
  C.ColumnID = AColumnID;
  C.Alignment = AAlignment;
  C.FormatType = AFormatType;
  C.EditType = AEditType;
  C.Options = AOptions;
  C.Offered = AOffered;
  return P;
}

// ---- adding

bool TFileListViewModel::AdmissionChecks(const std::string& APath, bool AIsFolder, bool AHidden) {
  if (OnCanAdd) {
    bool CanAdd = true;
    OnCanAdd(APath, ItemCount(), AIsFolder, CanAdd);
    if (!CanAdd) return false;
  }
  if (FileLimit > 0 && ItemCount() >= FileLimit) {
    if (!RemoveFilesToEnsureFileLimit) return false;
    RemoveItem(0);
    if (OnDeletionDone) OnDeletionDone();
  }
  if (!AllowDublicates && FPathCounts.count(APath)) return false;
  if (!AddHiddenFiles && AHidden) return false;
  return true;
}

int32_t TFileListViewModel::CreateRow(const std::string& APath, bool AIsFolder, const struct stat& ASt) {
  TFileListViewItem It;
  int32_t Index = ItemCount();
  if (AutoItemIDs) It.ID = FNextItemID++;
  size_t Slash = APath.find_last_of('/');
  It.FileName = Slash == std::string::npos ? APath : APath.substr(Slash + 1);
  It.FilePath = APath;
  It.PathLength = CountPathChars(APath);
  It.FolderLevel = std::max<int32_t>(0, static_cast<int32_t>(std::count(APath.begin(), APath.end(), '/')) - 1);
  It.Size = static_cast<int64_t>(ASt.st_size);
  It.IsFolder = AIsFolder;
  It.Hidden = !It.FileName.empty() && It.FileName[0] == '.';
  It.Date = UnixTimeToLocalDateTime(static_cast<int64_t>(ASt.st_mtim.tv_sec));
  if (AIsFolder) {
    It.Extension = "DIR";
    It.FileType = 0;
    It.FolderInfoIndex = -2;
  } else {
    size_t Dot = It.FileName.find_last_of('.');
    It.Extension = Dot == std::string::npos ? "" : UTF8UpperCase(It.FileName.substr(Dot + 1));
    It.FileType = GetFileTypeOfExtension(It.Extension);
    It.FolderInfoIndex = -1;
  }
  FItems.push_back(std::move(It));
  FRecentlyAddedItems.push_back(Index);
  auto& Item = FItems.back();
  // Registration with the readers: each kind gets an entry that waits for its
  // thread, or is read at once when threads are off.
  auto Register = [&](TFileListReaderKind AKind, auto& AArray) {
    AArray.emplace_back();
    AArray.back().FileName = APath;
    int32_t E = static_cast<int32_t>(AArray.size()) - 1;
    if (!UseThreads) ReadInfoNow(AKind, E);
    return E;
  };
  if (Item.FileType == 3)
    Item.AudioInfoIndex = !ReadOutAudioInfo ? -2 : InList(kAudioExts, Item.Extension) ? Register(flrAudio, FAudioInfos) : -1;
  if (Item.FileType == 4)
    Item.VideoInfoIndex = !ReadOutVideoInfo ? -2 : InList(kVideoExts, Item.Extension) ? Register(flrVideo, FVideoInfos) : -1;
  if (Item.FileType == 2) Item.ImageInfoIndex = !ReadOutImageInfo ? -2 : Register(flrImage, FImageInfos);
  if (Item.FileType == 5 || Item.FileType == 7)
    Item.DocumentInfoIndex = !ReadOutDocumentInfo ? -2 : Register(flrDocument, FDocumentInfos);
  ++FPathCounts[APath];
  return Index;
}

int32_t TFileListViewModel::AddFile(const std::string& AFileName, bool AFinish) {
  int32_t Result = -1;
  struct stat St {};
  if (!AFileName.empty() && stat(AFileName.c_str(), &St) == 0) {
    bool IsFolder = S_ISDIR(St.st_mode);
    size_t Slash = AFileName.find_last_of('/');
    std::string Name = Slash == std::string::npos ? AFileName : AFileName.substr(Slash + 1);
    bool Hidden = !Name.empty() && Name[0] == '.';
    if ((IsFolder ? OptAddFolders : OptAddFiles) && AdmissionChecks(AFileName, IsFolder, Hidden))
      Result = CreateRow(AFileName, IsFolder, St);
  }
  if (AFinish) FinishAdding();
  return Result;
}

void TFileListViewModel::AddFiles(const TStrArray& AFiles, bool AFinish) {
  if (AFiles.empty()) return;
  for (const auto& F : AFiles) AddFile(F, false);
  if (AFinish) FinishAdding();
}

void TFileListViewModel::UpdateItemCount() {
  if (FItems.empty()) {
    FAudioInfos.clear(); FVideoInfos.clear(); FImageInfos.clear(); FDocumentInfos.clear();
    FFolderInfos.clear();
  }
  if (OnItemCountChanged) OnItemCountChanged(RowCount());
}

void TFileListViewModel::FinishAdding() {
  UpdateItemCount();
  TIntArray Added;
  Added.swap(FRecentlyAddedItems);
  if (OnAddingDone) OnAddingDone(Added);
  if (UseThreads) {
    if (ReadOutAudioInfo) StartReader(flrAudio);
    if (ReadOutVideoInfo) StartReader(flrVideo);
    if (ReadOutImageInfo) StartReader(flrImage);
    if (ReadOutDocumentInfo) StartReader(flrDocument);
  }
}

// ---- removal

bool TFileListViewModel::RemoveItem(int32_t AIndex) {
  if (AIndex < 0 || AIndex >= ItemCount()) return false;
  auto Found = FPathCounts.find(FItems[AIndex].FilePath);
  if (Found != FPathCounts.end() && --Found->second <= 0) FPathCounts.erase(Found);
  FItems.erase(FItems.begin() + AIndex);
  if (FItems.empty()) {
    // The result arrays are emptied with the list: readers must not write into
    // them any more.
    StopReaders();
    ++FGeneration;
  }
  if (FFilterOn) ApplyFilter();
  UpdateItemCount();
  return true;
}

void TFileListViewModel::Clear() {
  StopReaders();
  ++FGeneration;
  FItems.clear();
  FPathCounts.clear();
  FFilteredIndexes.clear();
  FRecentlyAddedItems.clear();
  UpdateItemCount();
}

// ---- cell texts

std::string TFileListViewModel::GetStatusName(int32_t AStatus) const {
  if (AStatus < 0 || AStatus >= static_cast<int32_t>(FStatusNames.size())) return "?";
  return FStatusNames[AStatus];
}

std::string TFileListViewModel::GetCellText(int32_t AItemIndex, TFileListViewColumnType AType, int32_t AIndex) const {
  if (AItemIndex < 0 || AItemIndex >= ItemCount()) return "";
  const auto& It = FItems[AItemIndex];
  const TFileListViewAudioInfo* Au = It.AudioInfoIndex >= 0 && It.AudioInfoIndex < (int32_t)FAudioInfos.size() ? &FAudioInfos[It.AudioInfoIndex] : nullptr;
  const TFileListViewImageInfo* Im = It.ImageInfoIndex >= 0 && It.ImageInfoIndex < (int32_t)FImageInfos.size() ? &FImageInfos[It.ImageInfoIndex] : nullptr;
  const TFileListViewVideoInfo* Vi = It.VideoInfoIndex >= 0 && It.VideoInfoIndex < (int32_t)FVideoInfos.size() ? &FVideoInfos[It.VideoInfoIndex] : nullptr;
  const TFileListViewDocumentInfo* Do = It.DocumentInfoIndex >= 0 && It.DocumentInfoIndex < (int32_t)FDocumentInfos.size() ? &FDocumentInfos[It.DocumentInfoIndex] : nullptr;
  switch (AType) {
    case flvColName: return It.FileName;
    case flvColExt: return It.Extension;
    case flvColType: return FileTypeToCaption(It.FileType, false);
    case flvColSize: return FormatFileSize(It.Size, FileSizeType, FileSizeDecimalPlaces, FileSizeIncludeUnit, true);
    case flvColDate: return FormatDateTimeSimple(DateFormat, It.Date);
    case flvColPath: return It.FilePath;
    case flvColNumbering: return IntStr(AItemIndex + 1);
    case flvColPathLength: return IntStr(It.PathLength);
    case flvColFolderLevel: return IntStr(It.FolderLevel);
    case flvColStatus: return GetStatusName(It.Status);
    case flvColImageWidth: return Im ? IntStr(Im->Width) : "?";
    case flvColImageHeight: return Im ? IntStr(Im->Height) : "?";
    case flvColImageAspectRatio: return Im ? FormatAspectRatio(Im->Width, Im->Height, ImageAspectRatioMode, false, ":") : "?";
    case flvColImageColorSpace: return Im ? Im->ColorSpace : "?";
    case flvColImageImgCount: return Im ? IntStr(Im->ImageCount) : "?";
    case flvColAudioArtist: return Au ? Au->Artist : "";
    case flvColAudioTitle: return Au ? Au->Title : "";
    case flvColAudioAlbum: return Au ? Au->Album : "";
    case flvColAudioTrack: return Au ? Au->Track : "";
    case flvColAudioDiscNumber: return Au ? Au->DiscNumber : "";
    case flvColAudioYear: return Au ? Au->Year : "";
    case flvColAudioGenre: return Au ? Au->Genre : "";
    case flvColAudioComment: return Au ? Au->Comment : "";
    case flvColAudioDuration: return Au ? FormatDurationByPattern(AudioDurationPattern, Au->DurationExact) : "?";
    case flvColAudioSampleRate: return Au ? IntStr(Au->SampleRate) + (AudioSampleRateAddUnit ? " Hz" : "") : "?";
    case flvColAudioBitRate: return Au ? IntStr(Au->BitRate) + (AudioBitRateAddUnit ? " kb/s" : "") : "?";
    case flvColAudioChannels: {
      if (!Au) return "?";
      static const char* const Names[] = {"Mono", "Stereo", "MultiChannel", "Unknown"};
      return Au->Channels >= 0 && Au->Channels <= 3 ? Names[Au->Channels] : "";
    }
    case flvColVideoWidth: return Vi ? IntStr(Vi->Width) : "?";
    case flvColVideoHeight: return Vi ? IntStr(Vi->Height) : "?";
    case flvColVideoAspectRatio: return Vi ? FormatAspectRatio(Vi->Width, Vi->Height, VideoAspectRatioMode, false, ":") : "?";
    case flvColVideoDuration: return Vi ? FormatDurationByPattern(VideoDurationPattern, Vi->DurationExact) : "?";
    case flvColVideoFPS: {
      if (!Vi) return "?";
      // "#.##": at most two decimals, no trailing zeros.
      std::string T = FormatNumberWithDecimals(Vi->FramesPerSecond, 2, false);
      if (T.find_first_of(".,") != std::string::npos) {
        while (!T.empty() && T.back() == '0') T.pop_back();
        if (!T.empty() && (T.back() == '.' || T.back() == ',')) T.pop_back();
      }
      return T;
    }
    case flvColVideoBitrate: return Vi ? IntStr(Vi->Bitrate) + (VideoBitRateAddUnit ? " kb/s" : "") : "?";
    case flvColDocumentPageCount: return Do ? IntStr(Do->PageCount) : "?";
    case flvColDocumentAuthor: return Do ? Do->Author : "?";
    case flvColDocumentTitle: return Do ? Do->Title : "?";
    case flvColAttributeHidden: return It.Hidden ? "Yes" : "No";
    case flvColCombinedWidth: return Im ? IntStr(Im->Width) : Vi ? IntStr(Vi->Width) : "?";
    case flvColCombinedHeight: return Im ? IntStr(Im->Height) : Vi ? IntStr(Vi->Height) : "?";
    case flvColCombinedAspectRatio:
      return Im   ? FormatAspectRatio(Im->Width, Im->Height, CombinedAspectRatioMode, false, ":")
             : Vi ? FormatAspectRatio(Vi->Width, Vi->Height, CombinedAspectRatioMode, false, ":")
                  : "?";
    case flvColCombinedDuration:
      return Au   ? FormatDurationByPattern(CombinedDurationPattern, Au->DurationExact)
             : Vi ? FormatDurationByPattern(CombinedDurationPattern, Vi->DurationExact)
                  : "?";
    case flvColCustomStr:
      return AIndex >= 0 && AIndex < static_cast<int32_t>(It.CustomStrings.size()) ? It.CustomStrings[AIndex] : "?";
    case flvColCustomInt:
      return AIndex >= 0 && AIndex < static_cast<int32_t>(It.CustomInts.size()) ? IntStr(It.CustomInts[AIndex]) : "?";
    default: return "?";
  }
}

// ---- sorting

void TFileListViewModel::Sort(TFileListViewColumnType AColumnType, int32_t, bool ADescending) {
  if (ItemCount() < 2 || AColumnType == flvColNone) return;
  enum { kText, kInt, kFloat } Kind = kText;
  for (auto& It : FItems) {
    switch (AColumnType) {
      case flvColName: Kind = kText; It.SortKeyText = It.FileName; break;
      case flvColExt: Kind = kText; It.SortKeyText = It.Extension; break;
      case flvColPath: Kind = kText; It.SortKeyText = It.FilePath; break;
      case flvColType:
        Kind = kText;
        It.SortKeyText = It.FileType == 13 ? "1" : "0" + FileTypeToCaption(It.FileType, false);
        break;
      case flvColSize: Kind = kInt; It.SortKeyInt = It.Size; break;
      case flvColDate: Kind = kFloat; It.SortKeyFloat = It.Date; break;
      case flvColPathLength: Kind = kInt; It.SortKeyInt = It.PathLength; break;
      case flvColFolderLevel: Kind = kInt; It.SortKeyInt = It.FolderLevel; break;
      case flvColStatus: Kind = kInt; It.SortKeyInt = It.Status; break;
      default: Kind = kInt; It.SortKeyInt = 0; break;
    }
    if (Kind == kText && SortIgnoreCase && SortType != flvSortTypeSystem) It.SortKeyText = UTF8UpperCase(It.SortKeyText);
  }
  // A stable sort of an index permutation: equal keys keep their previous
  // order in both directions, and the records move once.
  std::vector<int32_t> Perm(FItems.size());
  std::iota(Perm.begin(), Perm.end(), 0);
  auto Cmp = [&](int32_t A, int32_t B) -> int {
    const auto& X = FItems[A];
    const auto& Y = FItems[B];
    switch (Kind) {
      case kInt: return X.SortKeyInt < Y.SortKeyInt ? -1 : X.SortKeyInt > Y.SortKeyInt ? 1 : 0;
      case kFloat: return X.SortKeyFloat < Y.SortKeyFloat ? -1 : X.SortKeyFloat > Y.SortKeyFloat ? 1 : 0;
      default:
        if (SortType == flvSortTypeAlphabetical) return X.SortKeyText.compare(Y.SortKeyText) < 0 ? -1 : X.SortKeyText == Y.SortKeyText ? 0 : 1;
        return NaturalCompareStr(X.SortKeyText, Y.SortKeyText, SortType == flvSortTypeSystem,
                                 SortType == flvSortTypeSystem && SortIgnoreCase);
    }
  };
  if (SortType == flvSortTypeRandom) {
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    for (auto& It : FItems) It.SortKeyRandom = std::rand() % 1000000;
    std::stable_sort(Perm.begin(), Perm.end(),
                     [&](int32_t A, int32_t B) { return FItems[A].SortKeyRandom < FItems[B].SortKeyRandom; });
  } else {
    std::stable_sort(Perm.begin(), Perm.end(), [&](int32_t A, int32_t B) {
      int C = Cmp(A, B);
      return ADescending ? C > 0 : C < 0;
    });
  }
  TFileListViewItems Sorted;
  Sorted.reserve(FItems.size());
  for (int32_t P : Perm) Sorted.push_back(std::move(FItems[P]));
  FItems.swap(Sorted);
  if (FFilterOn) ApplyFilter();
  if (OnSortingDone) OnSortingDone();
}

// ---- filter and rearranging

void TFileListViewModel::SetFilterOn(bool AValue) {
  if (AValue == FFilterOn) return;
  FFilterOn = AValue;
  if (FFilterOn) ApplyFilter();
  else UpdateItemCount();
}

void TFileListViewModel::ApplyFilter() {
  FFilteredIndexes.clear();
  for (int32_t I = 0; I < ItemCount(); ++I) {
    const auto& It = FItems[I];
    for (const auto& F : Filters) {
      if (F.Kind != 0) continue;
      std::string T;
      if (F.ColumnType == flvColPath) {
        T = It.FilePath;
      } else {
        const TFileListViewAudioInfo* Au = It.AudioInfoIndex >= 0 && It.AudioInfoIndex < (int32_t)FAudioInfos.size() ? &FAudioInfos[It.AudioInfoIndex] : nullptr;
        if (!Au) continue;
        switch (F.ColumnType) {
          case flvColAudioArtist: T = Au->Artist; break;
          case flvColAudioTitle: T = Au->Title; break;
          case flvColAudioAlbum: T = Au->Album; break;
          case flvColAudioYear: T = Au->Year; break;
          case flvColAudioGenre: T = Au->Genre; break;
          case flvColAudioComment: T = Au->Comment; break;
          default: continue;
        }
      }
      std::string V = F.Value;
      if (F.IgnoreCase) { V = UTF8UpperCase(V); T = UTF8UpperCase(T); }
      bool Ok = false;
      switch (F.Operator) {
        case 0: Ok = T == V; break;
        case 1: Ok = T.find(V) != std::string::npos; break;
        case 2: Ok = T.compare(0, V.size(), V) == 0; break;
        case 3: Ok = RegExMatchesWhole(T, V, true); break;
        default: break;
      }
      if (Ok) { FFilteredIndexes.push_back(I); break; }
    }
  }
  if (FFilterOn) UpdateItemCount();
}

void TFileListViewModel::MoveItems(const TIntArray& AItemIndexes, int32_t ATarget) {
  int32_t N = ItemCount();
  if (ATarget < 0 || ATarget > N) ATarget = N;
  std::vector<bool> Sel(N, false);
  for (int32_t I : AItemIndexes)
    if (I >= 0 && I < N) Sel[I] = true;
  TFileListViewItems Moved, Rest;
  int32_t B = 0;
  for (int32_t I = 0; I < N; ++I) {
    if (Sel[I]) {
      if (I < ATarget) ++B;
      Moved.push_back(std::move(FItems[I]));
    } else {
      Rest.push_back(std::move(FItems[I]));
    }
  }
  if (Moved.empty()) {
    for (int32_t I = 0; I < N; ++I) FItems[I] = std::move(Rest[I]);
    return;
  }
  int32_t P;
  if (ATarget >= N) P = static_cast<int32_t>(Rest.size());
  else P = B <= 1 ? ATarget : ATarget - B + 1;
  P = std::clamp<int32_t>(P, 0, static_cast<int32_t>(Rest.size()));
  Rest.insert(Rest.begin() + P, std::make_move_iterator(Moved.begin()), std::make_move_iterator(Moved.end()));
  FItems.swap(Rest);
  if (FFilterOn) ApplyFilter();
  UpdateItemCount();
  if (OnRearrangingDone) OnRearrangingDone();
}

// ---- readers

void TFileListViewModel::ReadInfoNow(TFileListReaderKind AKind, int32_t AInfoIndex) {
  TReaderResult R;
  R.InfoIndex = AInfoIndex;
  std::string Path;
  switch (AKind) {
    case flrAudio: if (AInfoIndex < (int32_t)FAudioInfos.size()) Path = FAudioInfos[AInfoIndex].FileName; break;
    case flrVideo: if (AInfoIndex < (int32_t)FVideoInfos.size()) Path = FVideoInfos[AInfoIndex].FileName; break;
    case flrImage: if (AInfoIndex < (int32_t)FImageInfos.size()) Path = FImageInfos[AInfoIndex].FileName; break;
    case flrDocument: if (AInfoIndex < (int32_t)FDocumentInfos.size()) Path = FDocumentInfos[AInfoIndex].FileName; break;
    default: return;
  }
  ReadOne(AKind, Path, R.Audio, R.Video, R.Image, R.Document);
  ApplyResult(AKind, R);
}

void TFileListViewModel::ApplyResult(TFileListReaderKind AKind, const TReaderResult& AResult) {
  int32_t I = AResult.InfoIndex;
  if (I < 0) return;
  switch (AKind) {
    case flrAudio: if (I < (int32_t)FAudioInfos.size()) FAudioInfos[I] = AResult.Audio; break;
    case flrVideo: if (I < (int32_t)FVideoInfos.size()) FVideoInfos[I] = AResult.Video; break;
    case flrImage: if (I < (int32_t)FImageInfos.size()) FImageInfos[I] = AResult.Image; break;
    case flrDocument: if (I < (int32_t)FDocumentInfos.size()) FDocumentInfos[I] = AResult.Document; break;
    default: break;
  }
}

bool TFileListViewModel::IsReading() const {
  for (const auto& R : FReaders)
    if (R->Running) return true;
  return false;
}

void TFileListViewModel::StopReader(TFileListReaderKind AKind) {
  auto& R = *FReaders[AKind];
  R.Cancel.store(true);
  {
    std::lock_guard<std::mutex> L(R.WaitMutex);
  }
  R.WaitCond.notify_all();
  if (R.Thread.joinable()) R.Thread.join();
  R.Cancel.store(false);
  R.Running = false;
}

void TFileListViewModel::StopReaders() {
  for (int K = 0; K < flrKindCount; ++K) StopReader(static_cast<TFileListReaderKind>(K));
}

void TFileListViewModel::ReaderDone(TFileListReaderKind AKind, uint64_t AGeneration, uint64_t ARunId) {
  auto& R = *FReaders[AKind];
  // The final batch of an earlier run (cancelled and restarted) ends nothing.
  if (AGeneration != FGeneration || ARunId != R.RunId) return;
  if (R.Thread.joinable()) R.Thread.join();
  R.Running = false;
  if (!IsReading() && OnReadingOutDone) OnReadingOutDone();
}

void TFileListViewModel::StartReader(TFileListReaderKind AKind) {
  StopReader(AKind);
  // The work list is a copy: the thread never touches the model.
  std::vector<std::pair<int32_t, std::string>> Work;
  auto Collect = [&](const auto& AArray) {
    for (size_t I = 0; I < AArray.size(); ++I)
      if (!AArray[I].Read) Work.emplace_back(static_cast<int32_t>(I), AArray[I].FileName);
  };
  switch (AKind) {
    case flrAudio: Collect(FAudioInfos); break;
    case flrVideo: Collect(FVideoInfos); break;
    case flrImage: Collect(FImageInfos); break;
    case flrDocument: Collect(FDocumentInfos); break;
    default: return;
  }
  if (Work.empty()) return;
  if (!FCallAfter) {
    // Without a way back to the user-interface thread, read here.
    for (const auto& W : Work) ReadInfoNow(AKind, W.first);
    if (!IsReading() && OnReadingOutDone) OnReadingOutDone();
    return;
  }
  auto& R = *FReaders[AKind];
  R.Running = true;
  uint64_t RunId = ++R.RunId;
  uint64_t Gen = FGeneration;
  std::weak_ptr<TFileListViewModel*> Alive = FAlive;
  TFileListCallAfter* CallAfter = FCallAfter;
  int32_t Interval = BatchIntervalMs;
  TReaderThread* Ctl = &R;
  R.Thread = std::thread([AKind, Work = std::move(Work), Gen, RunId, Alive, CallAfter, Interval, Ctl]() {
    using Clock = std::chrono::steady_clock;
    auto Post = [&](std::vector<TReaderResult>&& ABatch, bool AFinal) {
      CallAfter->Post([Alive, AKind, Gen, RunId, AFinal, Batch = std::move(ABatch)]() {
        auto Lock = Alive.lock();
        if (!Lock) return;
        TFileListViewModel* M = *Lock;
        if (Gen != M->FGeneration) return;
        for (const auto& Res : Batch) M->ApplyResult(AKind, Res);
        if (AFinal) M->ReaderDone(AKind, Gen, RunId);
      });
    };
    std::vector<TReaderResult> Batch;
    auto Last = Clock::now();
    for (const auto& W : Work) {
      if (Ctl->Cancel.load()) return;  // a cancelled reader posts nothing more
      TReaderResult Res;
      Res.InfoIndex = W.first;
      ReadOne(AKind, W.second, Res.Audio, Res.Video, Res.Image, Res.Document);
      Batch.push_back(std::move(Res));
      if (Clock::now() - Last >= std::chrono::milliseconds(Interval)) {
        Post(std::move(Batch), false);
        Batch.clear();
        Last = Clock::now();
      }
    }
    if (Ctl->Cancel.load()) return;
    Post(std::move(Batch), true);
  });
}
