#include "FileListViewModel.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <ctime>
#include <cmath>
#include <numeric>
#include <random>
#include <langinfo.h>
#include <unordered_map>

#include "QNKAttributeInfo.h"
#include "QNKAudioInfo.h"
#include "QNKBasic.h"
#include "QNKDocumentInfo.h"
#include "QNKFileExtensions.h"
#include "QNKFileFilterObjects.h"
#include "QNKFileFuncs.h"
#include "QNKFormatDateTime.h"
#include "QNKHashes.h"
#include "QNKFormats.h"
#include "QNKImageInfo.h"
#include "QNKListSort.h"
#include "QNKNaturalSort.h"
#include "QNKRegExprFuncs.h"
#include "QNKTextFiles.h"
#include "QNKTextInfo.h"
#include "QNKUtf8Chars.h"
#include "QNKVideoInfo.h"
#include "QNKVolumeInfo.h"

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

std::string IntStr(int64_t AValue) { return std::to_string(AValue); }

}  // namespace

const TFileListViewColumnDef* FileListViewColumnDef(TFileListViewColumnType AType) {
  if (AType < flvColName || AType > flvColStatus) return nullptr;
  return &kColumnDefs[AType];
}

TFileListViewExportFormatInfo::TFileListViewExportFormatInfo() {
  for (int T = flvColName; T <= flvColStatus; ++T)
    Captions[T] = FileListViewColumnDef(static_cast<TFileListViewColumnType>(T))->Caption;
}

namespace {
// Position of the first "ampm" outside quoted text, npos when there is none.
size_t FindOutsideQuotes(const std::string& AFormat, const char* AToken) {
  const size_t N = strlen(AToken);
  for (size_t I = 0; I < AFormat.size();) {
    const char C = AFormat[I];
    if (C == '"' || C == '\'') {
      const size_t E = AFormat.find(C, I + 1);
      if (E == std::string::npos) return std::string::npos;
      I = E + 1;
      continue;
    }
    if (AFormat.compare(I, N, AToken) == 0) return I;
    ++I;
  }
  return std::string::npos;
}
}  // namespace

std::string FormatDateTimeSimple(const std::string& AFormat, TDateTime AValue) {
  // The platform's rules as a whole (names of days and months, "m" after an
  // hour as minutes, "am/pm" and "a/p"): with only the numeric letters,
  // "dd.mm.yyyy hh:mm" showed the month as the minutes and "ddd" or "mmm"
  // showed digits.
  return FormatDateTime(AFormat, AValue);
}

std::string DateTimeToStr(TDateTime AValue) {
  struct tm T {};
  if (!DateTimeToTm(AValue, T)) return "";
  // The weekday and day of the year, which some locales' formats name.
  struct tm Norm = T;
  timegm(&Norm);
  T.tm_wday = Norm.tm_wday;
  T.tm_yday = Norm.tm_yday;
  char Buf[256];
  const size_t N = strftime(Buf, sizeof Buf, "%x %X", &T);
  return std::string(Buf, N);
}

int32_t AddIntToArray(TIntArray& AArray, int32_t AValue) {
  AArray.push_back(AValue);
  return static_cast<int32_t>(AArray.size()) - 1;
}

int32_t AddThreadFile(TFileListViewThreadFileList& AList, const std::string& AFileName, int32_t AIndex) {
  TFileListReaderWork W;
  W.Index = AIndex;
  W.Path = AFileName;
  AList.push_back(std::move(W));
  return static_cast<int32_t>(AList.size()) - 1;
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
  TFileListViewTextInfo Text;
  TFileListViewAttributeInfo Attribute;
  TFileListViewVolumeInfo Volume;
  TFileListViewCheckSumInfo CheckSum;
};

// The state of one reader kind. Everything but the run's cancel flag belongs
// to the user-interface thread.
struct TFileListViewModel::TReaderThread {
  bool Running = false;  // a worker runs; its done step has not arrived yet
  bool Pending = false;  // the starter was called while it ran
  bool Restart = false;  // items were removed while it ran
  // Cancel flag of the running worker: it stops after its current file.
  std::shared_ptr<std::atomic<bool>> Cancel;
  // Stop flag of the running worker: its list has gone or was emptied, and
  // a hash in progress is given up at once (set with Cancel).
  std::shared_ptr<std::atomic<bool>> Stop;
  uint64_t RunId = 0;
  int32_t Current = 0;  // progress of the last batch
  int32_t Count = 0;
  int64_t FilesRead = 0;
};

// Workers run detached; the model's destructor waits here until the last one
// has left.
struct TFileListWorkerHub {
  std::mutex Mutex;
  std::condition_variable Cond;
  int32_t Alive = 0;
};

namespace {

// Algorithm id and slot of each checksum to compute.
using TCheckSumAlgorithms = std::vector<std::pair<int32_t, int32_t>>;

// Reads one file of a kind into the result; a failing reader or an exception
// leaves the record empty but marked read, so the thread goes on. With
// ARaiseReadErrors (a read on the caller's thread) an error of the text or
// attribute reader is raised instead, the result untouched.
// AStop (a worker's) gives up a hash in progress once set: hashing a large
// file reads it to the end, which used to hold the list's deletion (which
// waits for its workers) for as long as the whole file took. AOnBlock is the
// model's test seam OnWorkerReadsBlock.
using TReadsBlock = std::function<void(TFileListReaderKind, const std::string&, int64_t, const std::atomic<bool>&)>;
template <class TResult>
void ReadOne(TFileListReaderKind AKind, const TFileListReaderWork& AWork, const TCheckSumAlgorithms& AAlgorithms,
             TResult& ARes, bool ARaiseReadErrors = false, const std::atomic<bool>* AStop = nullptr,
             const TReadsBlock* AOnBlock = nullptr) {
  const std::string& APath = AWork.Path;
  try {
    switch (AKind) {
      case flrAudio: {
        TAudioInfo R;
        R.RemoveLineBreaks = true;
        // Whatever the result: a file no format reader takes keeps the artist
        // and title the reader took from its name, and a file that cannot be
        // read shows the reader's error text as artist, title and album.
        // Dropping the values of a failed read emptied those cells.
        R.ReadFromFile(APath);
        auto& A = ARes.Audio;
        A.Artist = R.Artist; A.Title = R.Title; A.Album = R.Album;
        A.Track = R.Track; A.DiscNumber = R.DiscNumber; A.Year = R.Year;
        A.Genre = R.Genre; A.Comment = R.Comment;
        A.Channels = static_cast<int32_t>(R.Channels);
        A.SampleRate = R.SampleRate; A.BitRate = R.BitRate;
        A.DurationExact = R.DurationExact;
        break;
      }
      case flrVideo: {
        TVideoInfo R;
        R.ReadFromFile(APath);  // what the reader holds counts, whatever the result
        auto& V = ARes.Video;
        V.Width = R.Width; V.Height = R.Height; V.DurationExact = R.DurationExact;
        V.AspectRatioFactor = R.AspectRatioFactor; V.FramesPerSecond = R.FramesPerSecond;
        V.Bitrate = R.Bitrate;
        break;
      }
      case flrImage: {
        TImageInfo R;
        // What the reader holds counts, whatever the result: a picture no
        // reader accepts shows "Unknown" and the size a reader found before
        // it gave up, not empty cells.
        R.ReadFromFile(APath);
        auto& I = ARes.Image;
        I.Width = R.Width; I.Height = R.Height;
        I.AspectRatioFactor = R.AspectRatioFactor; I.ColorDepth = R.ColorDepth;
        I.ColorSpace = ColorModelToStr(R.ColorModel); I.ImageCount = R.ImageCount;
        I.ResolutionHorizontal = R.ResolutionX;
        I.ResolutionVertical = R.ResolutionY;
        I.ResolutionUnit = static_cast<int32_t>(R.ResolutionUnit);
        break;
      }
      case flrDocument: {
        TDocumentInfo R;
        R.ReadFromFile(APath);  // what the reader holds counts, whatever the result
        auto& D = ARes.Document;
        D.PageCount = R.PageCount; D.Author = R.MetaAuthor; D.Title = R.MetaTitle;
        break;
      }
      case flrText: {
        // A binary file reads as False with Encoding 5 and LineBreak 4: those
        // values are the result too.
        TTextInfo R;
        R.ReadFromFile(APath);
        auto& T = ARes.Text;
        T.Encoding = R.Encoding; T.LineBreak = R.LineBreak; T.Lines = R.Lines; T.Chars = R.Chars;
        T.Words = R.Words; T.BOM = R.BOM; T.FirstChars = R.FirstChars;
        break;
      }
      case flrAttributes: {
        TAttributeInfo R;
        R.ReadFromFile(APath);  // what the reader holds counts, whatever the result
        auto& A = ARes.Attribute;
        A.Link = R.Link;
        A.DateAccessed = R.DateAccessedUnix;
        A.DateModified = R.DateModifiedUnix;
        A.DateAttrChanged = R.DateAttrChangedUnix;
        break;
      }
      case flrVolume: {
        TVolumeInfo R;
        R.ReadFromFile(APath);
        ARes.Volume.VolumeName = R.VolumeName;
        break;
      }
      case flrCheckSums: {
        ARes.CheckSum = AWork.Known;
        // The checksums still missing, all from one read of the file.
        std::vector<int32_t> ids, slots;
        for (const auto& [Id, Slot] : AAlgorithms)
          if (ARes.CheckSum.Sums[Slot].empty()) {
            ids.push_back(Id);
            slots.push_back(Slot);
          }
        if (ids.empty()) break;
        try {
          const std::vector<std::string> sums = GetFileHashes(APath, ids, 16, [&](int64_t ABytesRead) {
            if (AOnBlock && *AOnBlock && AStop) (*AOnBlock)(AKind, APath, ABytesRead, *AStop);
            // Stopped: the sums stay empty (not computed).
            return !(AStop && AStop->load());
          });
          for (size_t K = 0; K < ids.size(); ++K) ARes.CheckSum.Sums[static_cast<size_t>(slots[K])] = sums[K];
        } catch (...) {
          // An unreadable file gives no checksum.
        }
        break;
      }
      default: break;
    }
  } catch (...) {
    if (ARaiseReadErrors && (AKind == flrText || AKind == flrAttributes)) throw;
    ARes.Audio = {}; ARes.Video = {}; ARes.Image = {}; ARes.Document = {};
    ARes.Text = {}; ARes.Attribute = {}; ARes.Volume = {};
  }
  ARes.Audio.Read = ARes.Video.Read = ARes.Image.Read = ARes.Document.Read = true;
  ARes.Text.Read = ARes.Attribute.Read = ARes.Volume.Read = true;
  ARes.Audio.FileName = ARes.Video.FileName = ARes.Image.FileName = ARes.Document.FileName = APath;
  ARes.Text.FileName = ARes.Attribute.FileName = ARes.Volume.FileName = APath;
}

}  // namespace

// ---------------------------------------------------------------- model

namespace {

// Artist and title of an audio entry not read yet, from the file name: "Band
// - Song" gives Band and Song; a number before " - " (a track) keeps the whole
// name as the title.
void AudioPlaceholder(const std::string& APath, TFileListViewAudioInfo& AInfo) {
  std::string Base = GetFileNameWithoutExt(APath);
  size_t Slash = Base.find_last_of('/');
  if (Slash != std::string::npos) Base = Base.substr(Slash + 1);
  AInfo.Channels = 3;
  size_t Dash = Base.find(" - ");
  if (Dash == std::string::npos) {
    AInfo.Title = Base;
    return;
  }
  std::string Before = Trim(Base.substr(0, Dash)), After = Trim(Base.substr(Dash + 3));
  bool IsNumber = !Before.empty();
  for (size_t I = 0; I < Before.size(); ++I) {
    char C = Before[I];
    if (!(C >= '0' && C <= '9') && !(I == 0 && (C == '-' || C == '+') && Before.size() > 1)) IsNumber = false;
  }
  if (IsNumber) {
    AInfo.Title = Base;
  } else {
    AInfo.Artist = Before;
    AInfo.Title = After;
  }
}

// Nearest integer, halves to the even neighbour.
int64_t RoundEven(double AValue) { return static_cast<int64_t>(std::nearbyint(AValue)); }

// "0.00" with the decimal separator of the number format.
// "0.00" of the platform: halves away from zero.
std::string FormatFixed2(double AValue) { return FormatNumberWithDecimals(AValue, 2, false); }

// The kind of record each reader fills, by the item's index field.
int32_t& IndexFieldOf(TFileListViewItem& AItem, TFileListReaderKind AKind) {
  switch (AKind) {
    case flrAudio: return AItem.AudioInfoIndex;
    case flrVideo: return AItem.VideoInfoIndex;
    case flrImage: return AItem.ImageInfoIndex;
    case flrDocument: return AItem.DocumentInfoIndex;
    case flrText: return AItem.TextInfoIndex;
    case flrAttributes: return AItem.AttributeInfoIndex;
    case flrVolume: return AItem.VolumeInfoIndex;
    default: return AItem.CheckSumInfoIndex;
  }
}


}  // namespace

// Code points, except combining marks that follow a counted character.
int32_t TFileListViewModel::CountPathChars(const std::string& APath) {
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

bool FileListCheckSumOfColumn(TFileListViewColumnType AType, int32_t& AAlgorithmID, int32_t& ASlot) {
  static const int32_t Ids[8] = {5003, 2001, 2002, 7001, 7002, 7003, 7004, 7005};
  if (AType < flvColCheckSumMD5 || AType > flvColCheckSumSHA2_512) return false;
  ASlot = AType - flvColCheckSumMD5;
  AAlgorithmID = Ids[ASlot];
  return true;
}

std::string FileListLineBreakName(uint32_t ALineBreak) {
  switch (ALineBreak) {
    case 0: return "unknown"; case 1: return "auto"; case 2: return "keep"; case 3: return "system";
    case 4: return "binary"; case 6: return "rnl"; case 7: return "nochar"; case 9: return "tab";
    case 10: return "lf"; case 11: return "vt"; case 12: return "ff"; case 13: return "cr";
    case 21: return "nl"; case 29: return "gs"; case 30: return "rs"; case 31: return "us";
    case 37: return "lf_ebcdic"; case 85: return "nel"; case 155: return "eol"; case 1310: return "crlf";
    case 2028: return "ls"; case 2029: return "ps";
    default: return "unknown";
  }
}

TFileListViewModel::TFileListViewModel(TFileListCallAfter* ACallAfter)
    : FCallAfter(ACallAfter), FAlive(std::make_shared<TFileListViewModel*>(this)) {
  for (auto& R : FReaders) R = std::make_unique<TReaderThread>();
  FHub = std::make_shared<TFileListWorkerHub>();
  DateFormat = DefaultDateFormat();
  for (int P = 0; P < 72; ++P) {
    auto T = static_cast<TFileListViewColumnType>(kAddOrder[P]);
    const auto* Def = FileListViewColumnDef(T);
    AddColumn(T, 0, Def->Caption, Def->Width, 0, Def->Alignment, flvEditNone, flvFormatDefault, {},
              false, false);
  }
  FStatusNames = {"New", "Changed", "Not Changed", "Canceled", "Processed", "Error",
                  "Error - File not found", "Error - Invalid Filename", "Error - File already exists",
                  "Error - Loading Failed", "Error - Processing Failed", "Error - Saving Failed"};
  FFileExtensionFilter = std::make_unique<TFileExtensionFilterObj>("", "", "");
  FFileNameFilter = std::make_unique<TFileNameFilterObj>("", false, true, false);
  FFileSizeFilter = std::make_unique<TFileSizeFilterObj>(-1, -1);
  ReadOutDefaults[flrKindCount] = true;  // folder information
}

TFileListViewModel::~TFileListViewModel() {
  // Posted batches find the model gone; workers stop after their current
  // file, and this is the one place that waits for them.
  FAlive.reset();
  StopReaders();
  std::unique_lock<std::mutex> L(FHub->Mutex);
  FHub->Cond.wait(L, [this] { return FHub->Alive == 0; });
}

void TFileListViewModel::SetFileSizeFilter(int64_t AMinSize, int64_t AMaxSize) {
  FFileSizeFilter = std::make_unique<TFileSizeFilterObj>(AMinSize, AMaxSize);
}

int32_t TFileListViewModel::RowCount() const {
  return FFilterOn ? static_cast<int32_t>(FFilteredIndexes.size()) : ItemCount();
}

int32_t TFileListViewModel::ItemIndexOfRow(int32_t ARow) const {
  if (ARow < 0 || ARow >= RowCount()) return -1;
  return FFilterOn ? FFilteredIndexes[ARow] : ARow;
}

int32_t TFileListViewModel::RowOfItemIndex(int32_t AIndex) const {
  if (AIndex < 0 || AIndex >= ItemCount()) return -1;
  if (!FFilterOn) return AIndex;
  const auto Found = std::find(FFilteredIndexes.begin(), FFilteredIndexes.end(), AIndex);
  return Found == FFilteredIndexes.end() ? -1 : static_cast<int32_t>(Found - FFilteredIndexes.begin());
}

int32_t TFileListViewModel::IndexOfRowKey(uint64_t AKey, int32_t AHint) const {
  if (AKey == 0) return -1;
  if (AHint >= 0 && AHint < ItemCount() && FItems[static_cast<size_t>(AHint)].RowKey == AKey) return AHint;
  for (size_t I = 0; I < FItems.size(); ++I)
    if (FItems[I].RowKey == AKey) return static_cast<int32_t>(I);
  return -1;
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
  const int32_t P = GetColumnInfoIndex(AType, AIndex, true);
  SetColumnInfo(P, ACaption, AWidth, AColumnID, AAlignment, AEditType, AFormatType, AOptions, AOffered, AVisible);
  return P;
}

bool TFileListViewModel::SetColumnInfo(int32_t APosition, const std::string& ACaption, int32_t AWidth,
                                       int32_t AColumnID, TFileListViewAlignment AAlignment,
                                       TFileListViewEditType AEditType, TFileListViewFormatType AFormatType,
                                       const TStrArray& AOptions, bool AOffered, bool AVisible) {
  if (APosition < 0 || APosition >= static_cast<int32_t>(FColumnInfos.size())) return false;
  auto& C = FColumnInfos[static_cast<size_t>(APosition)];
  C.Caption = ACaption;
  C.DefaultWidth = C.Width = AWidth;
  C.DefaultVisible = C.Visible = AVisible;
  C.ColumnID = AColumnID;
  C.Alignment = AAlignment;
  C.FormatType = AFormatType;
  C.EditType = AEditType;
  C.Options = AOptions;
  C.Offered = AOffered;
  return true;
}

// ---- adding

bool TFileListViewModel::AdmissionChecks(const std::string& APath, bool AIsFolder, bool AHidden, int64_t ASize) {
  if (OnCanAdd) {
    bool CanAdd = true;
    OnCanAdd(APath, ItemCount(), AIsFolder, CanAdd);
    if (!CanAdd) return false;
  }
  if (!AIsFolder && AllowFileListImport && !FileListExportExt.empty()) {
    std::string Want = FileListExportExt;
    while (!Want.empty() && Want[0] == '.') Want.erase(0, 1);
    // Only a name that ends in the extension's length after a dot can match.
    if (!Want.empty() && APath.size() > Want.size() && APath[APath.size() - Want.size() - 1] == '.' &&
        UTF8UpperCase(APath.substr(APath.size() - Want.size())) == UTF8UpperCase(Want) &&
        APath.find('/', APath.size() - Want.size()) == std::string::npos)
      ImportFileList(APath, false, false);
  }
  if (FileLimit > 0 && ItemCount() >= FileLimit) {
    if (!RemoveFilesToEnsureFileLimit) return false;
    RemoveItem(0);  // a vetoed removal still lets the candidate in
  }
  if (!AllowDublicates && FPathCounts.count(APath)) return false;
  if (ApplyFilterForSingleFiles) {
    if (!FFileSizeFilter->AllowAllSizes && !FFileSizeFilter->IsSizeAllowed(ASize)) return false;
    if (!FFileNameFilter->AllowAllNames && !FFileNameFilter->IsFileNameAllowed(APath)) return false;
  }
  if (!AddHiddenFiles && AHidden) return false;
  if (!FSearchingFolder && !ContentFilterPasses(APath)) return false;
  if (!AIsFolder && !FFileExtensionFilter->GetAllowAll()) {
    size_t Slash = APath.find_last_of('/');
    std::string Name = Slash == std::string::npos ? APath : APath.substr(Slash + 1);
    size_t Dot = Name.find_last_of('.');
    std::string Ext = Dot == std::string::npos ? "" : UTF8UpperCase(Name.substr(Dot + 1));
    if (!FFileExtensionFilter->IsExtensionAllowed(Ext, !ApplyFilterForSingleFiles)) return false;
  }
  return true;
}

bool TFileListViewModel::ContentFilterPasses(const std::string& APath) const {
  if (!AddOnlyTextFiles && !AddOnlyBinaryFiles) return true;
  // Only a regular file's content is tested: a folder or a special file
  // counts as not binary. A regular file that cannot be read raises its read
  // error to the caller: it used to pass as text. Adding and re-applying the
  // filters both ask here, so that a row is kept by the one exactly when it
  // was admitted by the other (re-filtering tested a folder's content and
  // failed every folder row with "Is a directory").
  struct stat St {};
  const bool Regular = stat(APath.c_str(), &St) == 0 && S_ISREG(St.st_mode);
  const bool Binary = Regular && IsBinaryFile(APath, 10000, 100000);
  if (AddOnlyTextFiles && Binary) return false;
  if (AddOnlyBinaryFiles && !Binary) return false;
  return true;
}

int32_t TFileListViewModel::AddFolderInfo(int32_t AFilesAll, int32_t AFilesDirect, int32_t AFoldersAll,
                                          int32_t AFoldersDirect, int32_t ADepth, int64_t ASizeDirect) {
  TFileListViewFolderInfo F;
  F.FileCountAll = AFilesAll;
  F.FileCountDirect = AFilesDirect;
  F.FolderCountAll = AFoldersAll;
  F.FolderCountDirect = AFoldersDirect;
  F.FolderDeepness = ADepth;
  F.FolderSizeDirect = ASizeDirect;
  FFolderInfos.push_back(F);
  return static_cast<int32_t>(FFolderInfos.size()) - 1;
}

namespace {
// Statistics of one folder into the list; false when it cannot be walked.
bool FolderStats(const std::string& APath, int32_t (&AInts)[5], int64_t& ASizeAll, int64_t& ASizeTop) {
  return GetFolderStatsEx(APath, AInts[0], AInts[1], AInts[2], AInts[3], ASizeAll, ASizeTop, AInts[4], false);
}
}  // namespace

int32_t TFileListViewModel::CreateRow(const std::string& APath, bool AIsFolder, const struct stat& ASt) {
  TFileListViewItem It;
  int32_t Index = ItemCount();
  if (AutoItemIDs) It.ID = FNextItemID++;
  It.RowKey = FNextRowKey++;
  size_t Slash = APath.find_last_of('/');
  It.FileName = Slash == std::string::npos ? APath : APath.substr(Slash + 1);
  It.FilePath = APath;
  It.PathLength = CountPathChars(APath);
  It.FolderLevel = std::max<int32_t>(0, static_cast<int32_t>(std::count(APath.begin(), APath.end(), '/')) - 1);
  It.Size = static_cast<int64_t>(ASt.st_size);
  It.IsFolder = AIsFolder;
  It.Hidden = !It.FileName.empty() && It.FileName[0] == '.';
  It.Date = UnixToLocalDateTime(static_cast<int64_t>(ASt.st_mtim.tv_sec));
  if (SaveBaseDir) It.BaseDir = FSearchBaseDir;
  It.CustomStrings.resize(std::max(0, CustomStrColumnCount));
  It.CustomInts.resize(std::max(0, CustomIntColumnCount));
  if (AIsFolder) {
    It.Extension = "DIR";
    It.FileType = 0;
    It.FolderInfoIndex = -2;
    int32_t Ints[5] = {};
    int64_t SizeAll = 0, SizeTop = 0;
    if (ReadOutFolderInfo && FolderStats(APath, Ints, SizeAll, SizeTop)) {
      It.FolderInfoIndex = AddFolderInfo(Ints[0], Ints[1], Ints[2], Ints[3], Ints[4], SizeTop);
      It.Size = SizeAll;
    }
  } else {
    size_t Dot = It.FileName.find_last_of('.');
    It.Extension = Dot == std::string::npos ? "" : UTF8UpperCase(It.FileName.substr(Dot + 1));
    It.FileType = GetFileTypeOfExtension(It.Extension);
    It.FolderInfoIndex = -1;
  }
  FItems.push_back(std::move(It));
  FRecentlyAddedItems.push_back(Index);
  // The host fills the custom values of the new item, which is in the list by
  // then. It fills copies: a handler that adds to the list would otherwise
  // write through references into moved items.
  if ((CustomStrColumnCount > 0 || CustomIntColumnCount > 0) && OnFetchCustomColumnContent) {
    int32_t Id = FItems[Index].ID;
    TStrArray Strs = FItems[Index].CustomStrings;
    TInt64Array Ints = FItems[Index].CustomInts;
    OnFetchCustomColumnContent(Index, APath, Id, Strs, Ints);
    if (Index < ItemCount()) {
      FItems[Index].ID = Id;
      FItems[Index].CustomStrings = std::move(Strs);
      FItems[Index].CustomInts = std::move(Ints);
    }
  }
  auto& Item = FItems.back();
  // Registration with the readers: each kind gets an entry that waits for its
  // thread, or is read at once when threads are off.
  // An error of an immediate read is raised once the item is complete (every
  // kind registered, the path counted).
  std::exception_ptr ReadError;
  auto Register = [&](TFileListReaderKind AKind) { return RegisterEntry(AKind, APath, -1, &ReadError); };
  if (Item.FileType == 3)
    Item.AudioInfoIndex = !ReadOutAudioInfo ? -2 : InList(kAudioExts, Item.Extension) ? Register(flrAudio) : -1;
  if (Item.FileType == 4)
    Item.VideoInfoIndex = !ReadOutVideoInfo ? -2 : InList(kVideoExts, Item.Extension) ? Register(flrVideo) : -1;
  if (Item.FileType == 2) Item.ImageInfoIndex = !ReadOutImageInfo ? -2 : Register(flrImage);
  if (Item.FileType == 5 || Item.FileType == 7)
    Item.DocumentInfoIndex = !ReadOutDocumentInfo ? -2 : Register(flrDocument);
  if (ReadOutTextInfo) FItems.back().TextInfoIndex = Register(flrText);
  if (ReadOutAttributes) FItems.back().AttributeInfoIndex = Register(flrAttributes);
  if (ReadOutVolumeInfo) FItems.back().VolumeInfoIndex = Register(flrVolume);
  ++FPathCounts[APath];
  if (ReadError) std::rethrow_exception(ReadError);
  return Index;
}

int32_t TFileListViewModel::RegisterEntry(TFileListReaderKind AKind, const std::string& APath, int32_t AIndex,
                                          std::exception_ptr* AReadError) {
  int32_t E = -1;
  // The entry AIndex when there is one (made afresh), else a new one.
  auto Add = [&](auto& AArray) {
    using TRecord = typename std::decay_t<decltype(AArray)>::value_type;
    if (AIndex >= 0 && AIndex < static_cast<int32_t>(AArray.size())) {
      E = AIndex;
      AArray[static_cast<size_t>(E)] = TRecord();
    } else {
      AArray.emplace_back();
      E = static_cast<int32_t>(AArray.size()) - 1;
    }
    AArray[static_cast<size_t>(E)].FileName = APath;
    return &AArray[static_cast<size_t>(E)];
  };
  switch (AKind) {
    case flrAudio: AudioPlaceholder(APath, *Add(FAudioInfos)); break;
    case flrVideo: Add(FVideoInfos); break;
    case flrImage: {
      auto* I = Add(FImageInfos);
      I->ColorSpace = "Unknown";
      I->ImageCount = 1;
      break;
    }
    case flrDocument: Add(FDocumentInfos); break;
    case flrText: Add(FTextInfos); break;
    case flrAttributes: Add(FAttributeInfos); break;
    case flrVolume: Add(FVolumeInfos); break;
    default: return -1;
  }
  // Read at once only when threads are off and the kind is switched on;
  // otherwise the entry waits for the kind's reader.
  if (!UseThreads && ReadOutFlag(AKind)) {
    if (!AReadError) {
      ReadInfoNow(AKind, E);
    } else {
      try {
        ReadInfoNow(AKind, E);
      } catch (...) {
        if (!*AReadError) *AReadError = std::current_exception();
      }
    }
  }
  return E;
}

int32_t TFileListViewModel::AddFile(const std::string& AFileName, bool AFinish) {
  if (!AFinish) return AddOneFile(AFileName);
  // An error (a reader's, the text test's, a folder that cannot be listed)
  // reaches the caller once the rows added are announced: raised past the
  // finishing step, they were rows the list neither counted nor showed.
  int32_t Result = -1;
  try {
    Result = AddOneFile(AFileName);
  } catch (...) {
    FinishAdding();
    throw;
  }
  FinishAdding();
  return Result;
}

int32_t TFileListViewModel::AddOneFile(const std::string& AFileName) {
  int32_t Result = -1;
  struct stat St {};
  // A name with a NUL byte names another file to the system (the part before
  // the NUL): it is refused.
  if (!AFileName.empty() && AFileName.find('\0') == std::string::npos && stat(AFileName.c_str(), &St) == 0) {
    bool IsFolder = S_ISDIR(St.st_mode);
    size_t Slash = AFileName.find_last_of('/');
    std::string Name = Slash == std::string::npos ? AFileName : AFileName.substr(Slash + 1);
    bool Hidden = !Name.empty() && Name[0] == '.';
    if (IsFolder) {
      // The size filter sees the folder's entry size, as for a folder that a
      // search reports.
      if (OptAddFolders && AdmissionChecks(AFileName, true, Hidden, static_cast<int64_t>(St.st_size)))
        Result = CreateRow(AFileName, true, St);
      if (AddFilesFromFolders) AddFilesFromFolder(AFileName, SearchSubDirectories, false);
    } else if (OptAddFiles && AdmissionChecks(AFileName, false, Hidden, static_cast<int64_t>(St.st_size))) {
      Result = CreateRow(AFileName, false, St);
    }
  }
  return Result;
}

void TFileListViewModel::AddFiles(const TStrArray& AFiles, bool AFinish) {
  if (AFiles.empty()) return;
  FItems.reserve(FItems.size() + AFiles.size());
  FPathCounts.reserve(FPathCounts.size() + AFiles.size());
  // A file or folder that raises does not stop the others: every name is
  // tried, the rows are announced, then the first error reaches the caller.
  // The add used to end at the first error, the names after it never tried
  // and the rows before it never announced.
  std::exception_ptr Error;
  for (const auto& F : AFiles) {
    try {
      AddOneFile(F);
    } catch (...) {
      if (!Error) Error = std::current_exception();
    }
  }
  if (AFinish) FinishAdding();
  if (Error) std::rethrow_exception(Error);
}

void TFileListViewModel::ClearResultArrays() {
  FAudioInfos.clear(); FVideoInfos.clear(); FImageInfos.clear(); FDocumentInfos.clear();
  FFolderInfos.clear(); FTextInfos.clear(); FAttributeInfos.clear(); FVolumeInfos.clear();
  FCheckSumInfos.clear();
}

void TFileListViewModel::UpdateItemCount() {
  if (FItems.empty()) ClearResultArrays();
  if (OnItemCountChanged) OnItemCountChanged(RowCount());
}

void TFileListViewModel::AutoSort() {
  if (AutoSortColumn == flvColNone) return;
  Sort(AutoSortColumn, AutoSortIndex, AutoSortOrder == soDescending);
}

void TFileListViewModel::FinishAdding() {
  if (FAddingLocked) return;
  UpdateItemCount();
  const bool Sorted = AutoSortColumn != flvColNone;
  AutoSort();
  TIntArray Added;
  Added.swap(FRecentlyAddedItems);
  if (OnAddingDone) OnAddingDone(Added);
  if (FNameFilterUndecided > 0) {
    const int32_t Undecided = FNameFilterUndecided;
    std::string EngineText;
    EngineText.swap(FNameFilterEngineText);
    FNameFilterUndecided = 0;
    if (OnNameFilterRanOut) OnNameFilterRanOut(StrNameFilterRanOut, Undecided, EngineText);
  }
  if (UseThreads) {
    // One reading run: a kind without work does not end it while the
    // kinds after it are still to start.
    TReadingRun Run(*this);
    if (ReadOutAudioInfo) StartAudioReaderThread(Sorted);
    if (ReadOutVideoInfo) StartVideoInfoReaderThread(Sorted);
    if (ReadOutTextInfo) StartTextInfoReaderThread(Sorted);
    if (ReadOutCheckSums) StartCheckSumReaderThread(Sorted);
    if (ReadOutImageInfo) StartImageInfoReaderThread(Sorted);
    if (ReadOutDocumentInfo) StartDocumentInfoReaderThread(Sorted);
    if (ReadOutAttributes) StartAttributeReaderThread(Sorted);
    if (ReadOutVolumeInfo) StartVolumeInfoReaderThread(Sorted);
  }
}

void TFileListViewModel::EndAddingLock() {
  FAddingLocked = false;
  FinishAdding();
}

// ---- removal

void TFileListViewModel::DropPath(const std::string& APath) {
  auto Found = FPathCounts.find(APath);
  if (Found != FPathCounts.end() && --Found->second <= 0) FPathCounts.erase(Found);
}

bool TFileListViewModel::RemoveItem(int32_t AIndex) {
  if (AIndex < 0 || AIndex >= ItemCount()) return false;
  const uint64_t Key = FItems[static_cast<size_t>(AIndex)].RowKey;
  // A removal the handler refused runs no tail.
  return RemoveItemsWhere([&](int32_t I) { return FItems[static_cast<size_t>(I)].RowKey == Key; }, false) > 0;
}

// The items to remove are chosen first, with the list intact, and kept by
// their row keys. OnDeleteItem is then asked about each where it stands at
// that moment: a handler may remove, add, sort or filter items, and the
// removal takes out exactly the items the handlers agreed to, wherever they
// went (indexes taken before a handler used to be used after it: a removing
// handler made it read freed memory, an adding one had the new file dropped
// while it still counted as in the list, a sorting one removed other files).
int32_t TFileListViewModel::RemoveItemsIf(const std::function<bool(int32_t AIndex)>& APredicate) {
  return RemoveItemsWhere(APredicate, true);
}

int32_t TFileListViewModel::RemoveItemsWhere(const std::function<bool(int32_t AIndex)>& APredicate,
                                             bool ATailWhenNone) {
  TRowsChange Change(*this);
  std::vector<uint64_t> Asked;
  std::vector<int32_t> AskedAt;
  for (int32_t I = 0; I < ItemCount(); ++I)
    if (APredicate(I)) {
      Asked.push_back(FItems[static_cast<size_t>(I)].RowKey);
      AskedAt.push_back(I);
    }
  std::unordered_map<uint64_t, char> Remove;
  if (!OnDeleteItem) {
    for (const uint64_t K : Asked) Remove.emplace(K, 1);
  } else {
    // Where each item stands (index, row), found once and again only after
    // a handler changed the list (a search per item would be quadratic).
    std::unordered_map<uint64_t, int32_t> IndexOf;
    std::vector<int32_t> RowOf;
    bool Built = false;
    auto Rebuild = [&] {
      IndexOf.clear();
      IndexOf.reserve(FItems.size());
      for (size_t I = 0; I < FItems.size(); ++I) IndexOf.emplace(FItems[I].RowKey, static_cast<int32_t>(I));
      RowOf.assign(FItems.size(), -1);
      if (FFilterOn) {
        for (size_t R = 0; R < FFilteredIndexes.size(); ++R) {
          const int32_t I = FFilteredIndexes[R];
          if (I >= 0 && I < ItemCount()) RowOf[static_cast<size_t>(I)] = static_cast<int32_t>(R);
        }
      } else {
        for (size_t I = 0; I < RowOf.size(); ++I) RowOf[I] = static_cast<int32_t>(I);
      }
      Built = true;
    };
    uint64_t Generation = FRowsGeneration;
    size_t Count = FItems.size();
    bool FilterOn = FFilterOn;
    size_t Filtered = FFilteredIndexes.size();
    for (size_t K = 0; K < Asked.size(); ++K) {
      const bool Changed = Generation != FRowsGeneration || Count != FItems.size() || FilterOn != FFilterOn ||
                           Filtered != FFilteredIndexes.size();
      if (Changed || (FFilterOn && !Built)) Rebuild();
      Generation = FRowsGeneration;
      Count = FItems.size();
      FilterOn = FFilterOn;
      Filtered = FFilteredIndexes.size();
      int32_t I = -1;
      if (!Built) {
        I = AskedAt[K];
      } else {
        const auto Found = IndexOf.find(Asked[K]);
        if (Found != IndexOf.end()) I = Found->second;
      }
      if (I < 0 || I >= ItemCount() || FItems[static_cast<size_t>(I)].RowKey != Asked[K]) continue;  // gone
      const int32_t Row = Built ? RowOf[static_cast<size_t>(I)] : I;
      bool CanDelete = true;
      OnDeleteItem(Row, I, FItems[static_cast<size_t>(I)].ID, CanDelete);
      if (CanDelete) Remove.emplace(Asked[K], 1);
    }
  }
  int32_t Removed = 0;
  if (!Remove.empty()) {
    ItemsRemoving([&](int32_t I) {
      return I >= 0 && I < ItemCount() && Remove.count(FItems[static_cast<size_t>(I)].RowKey) > 0;
    });
    size_t W = 0;
    for (size_t I = 0; I < FItems.size(); ++I) {
      auto& It = FItems[I];
      if (Remove.count(It.RowKey) > 0) {
        DropPath(It.FilePath);
        if (CollectFilesRemoved) FFilesRemoved.push_back(std::move(It.FilePath));
        ++Removed;
        continue;
      }
      if (W != I) FItems[W] = std::move(It);
      ++W;
    }
    FItems.resize(W);
    if (Removed > 0) {
      RowsMoved();
      if (FFilterOn) ApplyFilter();
    }
  }
  if (Removed > 0 || ATailWhenNone) RemovalDone();
  return Removed;
}

int32_t TFileListViewModel::RemoveItems(const TIntArray& AItemIndexes) {
  std::vector<char> Marked(FItems.size(), 0);
  for (int32_t I : AItemIndexes)
    if (I >= 0 && I < ItemCount()) Marked[I] = 1;
  return RemoveItemsIf([&](int32_t I) { return Marked[I] != 0; });
}

void TFileListViewModel::RemoveAll() {
  TRowsChange Change(*this);
  ItemsRemoving([](int32_t) { return true; });
  if (CollectFilesRemoved)
    for (auto& It : FItems) FFilesRemoved.push_back(It.FilePath);
  FItems.clear();
  FFilteredIndexes.clear();
  RowsMoved();
  RemovalDone();
}

void TFileListViewModel::Clear() {
  TRowsChange Change(*this);
  ItemsRemoving([](int32_t) { return true; });
  FItems.clear();
  FFilteredIndexes.clear();
  RowsMoved();
  FRecentlyAddedItems.clear();
  auto Done = std::move(OnDeletionDone);
  OnDeletionDone = nullptr;
  RemovalDone();
  // A handler that set OnDeletionDone during the clear keeps its own.
  if (!OnDeletionDone) OnDeletionDone = std::move(Done);
  FFilesRemoved.clear();
}

void TFileListViewModel::RemoveNonexistentFiles() {
  RemoveItemsIf([&](int32_t I) {
    struct stat St {};
    return stat(FItems[I].FilePath.c_str(), &St) != 0;
  });
}

void TFileListViewModel::RemoveFilesByStatus(int32_t AStatus, bool AEqual) {
  RemoveItemsIf([&](int32_t I) { return (FItems[I].Status == AStatus) == AEqual; });
}

bool TFileListViewModel::ListHasBinaryFiles() const {
  for (const auto& It : FItems)
    if (It.TextInfoIndex >= 0 && It.TextInfoIndex < (int32_t)FTextInfos.size() &&
        FTextInfos[It.TextInfoIndex].Encoding == 5)
      return true;
  return false;
}

void TFileListViewModel::RemoveBinaryFiles() {
  if (!ListHasBinaryFiles()) return;
  RemoveItemsIf([&](int32_t I) {
    int32_t T = FItems[I].TextInfoIndex;
    return T >= 0 && T < (int32_t)FTextInfos.size() && FTextInfos[T].Encoding == 5;
  });
}

void TFileListViewModel::SetFileLimit(int32_t AValue) {
  if (AValue == FileLimit) return;
  FileLimit = AValue;
  if (FileLimit <= 0 || FileLimit >= ItemCount()) return;
  TRowsChange Change(*this);
  ItemsRemoving([this](int32_t I) { return I >= FileLimit; });
  for (size_t I = static_cast<size_t>(FileLimit); I < FItems.size(); ++I) {
    DropPath(FItems[I].FilePath);
    if (CollectFilesRemoved) FFilesRemoved.push_back(FItems[I].FilePath);
  }
  FItems.resize(static_cast<size_t>(FileLimit));
  RowsMoved();
  if (FFilterOn) ApplyFilter();
  RemovalDone();
}

// The common tail of every removal: the model's own state first (before any
// handler runs, so that a handler of the events that follow, which may add,
// remove or sort items, finds it whole), then the row count and the
// deletion-done events.
void TFileListViewModel::RemovalDone() {
  RemovalState();
  UpdateItemCount();
  if (OnDeletionDone) OnDeletionDone();
  FFilesRemoved.clear();
}

void TFileListViewModel::ItemsRemoved() {
  RemovalState();
  if (OnDeletionDone) OnDeletionDone();
  FFilesRemoved.clear();
}

void TFileListViewModel::RemovalState() {
  if (!FItems.empty()) {
    // A running worker learns of the removal at its next hand-over, whose
    // results are still copied; it stops there and its done step starts the
    // kind again from the first item, which reads what is still unread.
    for (auto& R : FReaders)
      if (R->Running) R->Restart = true;
  } else {
    FPathCounts.clear();
    ClearResultArrays();
    FRecentlyAddedItems.clear();
    // Results of workers that ran for the old items never reach records made
    // for new ones.
    ++FGeneration;
    for (auto& R : FReaders) {
      R->Pending = R->Restart = false;
      if (R->Stop) R->Stop->store(true);
      if (R->Cancel) R->Cancel->store(true);
    }
    if (AutoItemIDResetOnDeletion) FNextItemID = 1;
  }
}

// ---- small services

bool TFileListViewModel::IsInList(const std::string& AFilePath) const { return FPathCounts.count(AFilePath) > 0; }

void TFileListViewModel::GetDistinctExtensions(TStrArray& AList, bool ASort) const {
  AList.clear();
  std::unordered_map<std::string, bool> Seen;
  for (const auto& It : FItems)
    if (Seen.emplace(It.Extension, true).second) AList.push_back(It.Extension);
  if (ASort) SortStrArray(AList, true);
}

void TFileListViewModel::GetDistinctFileTypes(TIntStrArray& AList, bool AOthersLast) const {
  AList.clear();
  std::vector<char> Seen;
  for (const auto& It : FItems) {
    if (It.FileType < 0) continue;
    if (static_cast<size_t>(It.FileType) >= Seen.size()) Seen.resize(It.FileType + 1, 0);
    if (Seen[It.FileType]) continue;
    Seen[It.FileType] = 1;
    AList.push_back({It.FileType, GetFileTypeName(It.FileType, true)});
  }
  if (!AOthersLast) return;
  TIntStrArray Others;
  for (auto I = AList.begin(); I != AList.end();) {
    if (I->IntValue == 13) {
      Others.push_back(*I);
      I = AList.erase(I);
    } else {
      ++I;
    }
  }
  SortIntStrArrayByStr(AList);
  AList.insert(AList.end(), Others.begin(), Others.end());
}

void TFileListViewModel::Loaded() {
  for (int K = 0; K < flrKindCount; ++K) ReadOutDefaults[K] = ReadOutFlag(static_cast<TFileListReaderKind>(K));
  ReadOutDefaults[flrKindCount] = ReadOutFolderInfo;
}

std::string TFileListViewModel::DefaultInitialDir() {
  std::string Dir = GetProgramFolder();
  if (Dir.find("/usr/bin/") != std::string::npos) {
    const char* Home = getenv("HOME");
    Dir = Home ? Home : "";
  }
  return Dir;
}

namespace {
// The first occurrence of AToken outside quoted text (npos when none).
size_t FindToken(const std::string& AFormat, const char* AToken) { return FindOutsideQuotes(AFormat, AToken); }

// AFormat lower-cased outside quoted text (quoted text is the locale's own).
std::string LowerOutsideQuotes(const std::string& AFormat) {
  std::string R;
  size_t I = 0;
  while (I < AFormat.size()) {
    const char C = AFormat[I];
    if (C == '"' || C == '\'') {
      size_t E = AFormat.find(C, I + 1);
      E = E == std::string::npos ? AFormat.size() : E + 1;
      R += AFormat.substr(I, E - I);
      I = E;
      continue;
    }
    size_t E = I;
    while (E < AFormat.size() && AFormat[E] != '"' && AFormat[E] != '\'') ++E;
    R += UTF8LowerCase(AFormat.substr(I, E - I));
    I = E;
  }
  return R;
}
}  // namespace

std::string TFileListViewModel::DateFormatFrom(const std::string& AShortDate, const std::string& ALongTime) {
  std::string F = LowerOutsideQuotes(AShortDate + " " + ALongTime);
  auto Widen = [&](const char* AHave, const char* AFind, const char* AInto) {
    if (FindToken(F, AHave) != std::string::npos) return;
    // The "m" of an AM/PM marker is no month.
    size_t P = std::string::npos;
    for (size_t From = 0;;) {
      const size_t Q = FindToken(F.substr(From), AFind);
      if (Q == std::string::npos) break;
      const size_t At = From + Q;
      const size_t Marker = FindToken(F, "ampm");
      if (Marker != std::string::npos && At >= Marker && At < Marker + 4) {
        From = Marker + 4;
        continue;
      }
      P = At;
      break;
    }
    if (P != std::string::npos) F.replace(P, strlen(AFind), AInto);
  };
  Widen("dd", "d", "dd");
  Widen("mm", "m", "mm");
  Widen("yyyy", "yy", "yyyy");
  Widen("yyyy", "y", "yyyy");
  return F;
}

namespace {
// A strftime pattern of the locale in the letters of the date format. The
// composite conversions are expanded (%r through the locale's 12-hour time
// format), %p becomes the AM/PM marker "ampm", and literal text that holds
// letters or quotes is quoted so that no letter of it reads as a part of the
// date. Names of days and months have no letters in this format and are left
// out.
std::string LocalePattern(const char* AStrf, int ADepth = 0) {
  std::string R, Literal;
  auto Flush = [&] {
    if (Literal.empty()) return;
    bool Plain = true;
    for (unsigned char C : Literal)
      if ((C < 0x80 && std::isalpha(C)) || C == '"' || C == '\'') Plain = false;
    if (Plain) {
      R += Literal;
    } else {
      // Quote characters of the text itself cannot be kept inside quotes.
      std::string Q;
      for (char C : Literal)
        if (C != '"') Q += C;
      R += "\"" + Q + "\"";
    }
    Literal.clear();
  };
  auto Expand = [&](const char* APattern) {
    Flush();
    if (ADepth < 4 && APattern) R += LocalePattern(APattern, ADepth + 1);
  };
  for (const char* P = AStrf; P && *P; ++P) {
    if (*P != '%' || !P[1]) {
      Literal += *P;
      continue;
    }
    char C = *++P;
    while ((C == 'E' || C == 'O' || C == '-' || C == '_' || C == '0' || C == '^' || C == '#') && P[1]) C = *++P;
    const char* Token = nullptr;
    switch (C) {
      case 'd': Token = "dd"; break;
      case 'e': Token = "d"; break;
      case 'm': Token = "mm"; break;
      case 'y': Token = "yy"; break;
      case 'Y': Token = "yyyy"; break;
      case 'H': case 'I': Token = "hh"; break;
      case 'k': case 'l': Token = "h"; break;
      case 'M': Token = "nn"; break;
      case 'S': Token = "ss"; break;
      case 'p': case 'P': Token = "ampm"; break;
      case 'D': Expand("%m/%d/%y"); continue;
      case 'F': Expand("%Y-%m-%d"); continue;
      case 'T': Expand("%H:%M:%S"); continue;
      case 'R': Expand("%H:%M"); continue;
      case 'r': {
        const char* Ampm = nl_langinfo(T_FMT_AMPM);
        Expand(Ampm && *Ampm ? Ampm : "%I:%M:%S %p");
        continue;
      }
      case 'x': Expand(nl_langinfo(D_FMT)); continue;
      case 'X': Expand(nl_langinfo(T_FMT)); continue;
      case 'n': case 't': Literal += ' '; continue;
      case '%': Literal += '%'; continue;
      default: continue;  // names of days and months: not part of this format
    }
    Flush();
    R += Token;
  }
  Flush();
  return ADepth == 0 ? Trim(R) : R;
}
}  // namespace

std::string TFileListViewModel::DefaultDateFormat() {
  return DateFormatFrom(LocalePattern(nl_langinfo(D_FMT)), LocalePattern(nl_langinfo(T_FMT)));
}

std::string TFileListViewModel::GetOptionText(int64_t AValue, int32_t AColumnIndex) const {
  if (AColumnIndex >= 0 && AColumnIndex < static_cast<int32_t>(FColumnInfos.size())) {
    const auto& O = FColumnInfos[AColumnIndex].Options;
    if (AValue >= 0 && AValue < static_cast<int64_t>(O.size())) return O[static_cast<size_t>(AValue)];
  }
  return std::to_string(AValue);
}

int32_t TFileListViewModel::FindOption(const std::string& AText, int32_t AColumnIndex) const {
  if (AColumnIndex < 0 || AColumnIndex >= static_cast<int32_t>(FColumnInfos.size())) return -1;
  const auto& O = FColumnInfos[AColumnIndex].Options;
  for (size_t I = 0; I < O.size(); ++I)
    if (O[I] == AText) return static_cast<int32_t>(I);
  return -1;
}

bool TFileListViewModel::RenameItem(int32_t AIndex, const std::string& ANewPath) {
  if (AIndex < 0 || AIndex >= ItemCount() || ANewPath.empty() || ANewPath.find('\0') != std::string::npos)
    return false;
  auto& It = FItems[AIndex];
  DropPath(It.FilePath);
  ++FPathCounts[ANewPath];
  It.FilePath = ANewPath;
  size_t Slash = ANewPath.find_last_of('/');
  It.FileName = Slash == std::string::npos ? ANewPath : ANewPath.substr(Slash + 1);
  It.PathLength = CountPathChars(ANewPath);
  It.FolderLevel =
      std::max<int32_t>(0, static_cast<int32_t>(std::count(ANewPath.begin(), ANewPath.end(), '/')) - 1);
  It.Hidden = !It.FileName.empty() && It.FileName[0] == '.';
  if (!It.IsFolder) {
    size_t Dot = It.FileName.find_last_of('.');
    It.Extension = Dot == std::string::npos ? "" : UTF8UpperCase(It.FileName.substr(Dot + 1));
    It.FileType = GetFileTypeOfExtension(It.Extension);
  }
  It.IconIndex = -1;
  return true;
}

// ---- cell texts

std::string TFileListViewModel::GetStatusName(int32_t AStatus) const {
  if (AStatus < 0 || AStatus >= static_cast<int32_t>(FStatusNames.size())) return "?";
  return FStatusNames[AStatus];
}

std::string TFileListViewModel::GetFileTypeName(int32_t AFileType, bool APlural) const {
  const TStrArray& Captions = APlural ? FileTypeCaptionsPlural : FileTypeCaptions;
  if (AFileType >= 0 && AFileType < static_cast<int32_t>(Captions.size()) && !Captions[AFileType].empty())
    return Captions[AFileType];
  return FileTypeToCaption(AFileType, APlural);
}

std::string TFileListViewModel::GetCellText(int32_t AItemIndex, TFileListViewColumnType AType, int32_t AIndex) const {
  return CellText(AItemIndex, AType, AIndex, 0);
}

std::string TFileListViewModel::GetRowCellText(int32_t AItemIndex, TFileListViewColumnType AType, int32_t AIndex,
                                               bool ASubItem) const {
  return CellText(AItemIndex, AType, AIndex, ASubItem ? 2 : 1);
}

void TFileListViewModel::GetItemData(int32_t AItemIndex,
                                     const std::vector<std::pair<TFileListViewColumnType, int32_t>>& AColumns,
                                     TStrArray& ATexts) const {
  ATexts.assign(AColumns.size(), std::string());
  if (AItemIndex < 0 || AItemIndex >= ItemCount()) return;
  bool First = true;
  for (size_t C = 0; C < AColumns.size(); ++C) {
    // A column without a type stays empty in its own place: dropping it
    // would move every later text under the heading before its own.
    if (AColumns[C].first == flvColNone || AColumns[C].first >= flvColMax) continue;
    ATexts[C] = CellText(AItemIndex, AColumns[C].first, AColumns[C].second, First ? 1 : 2);
    First = false;
  }
}

namespace {

std::string SizeText(int64_t AValue, TSizeType AType, int32_t ADecimals, bool AUnit) {
  if (AType < sizeTypeBestUnit || AType > sizeTypeTB) return "";
  return FormatFileSize(AValue, AType, ADecimals, AUnit, true);
}

// Resolution R with unit U (0 none, 1 per inch, 2 per centimetre) of an image
// side of P pixels in a display mode.
std::string ResolutionText(int32_t R, int32_t U, int32_t P, int32_t AMode, bool AAddUnit) {
  if (R == 0) return " ";
  switch (AMode) {
    case 0: return IntStr(R) + (AAddUnit ? (U == 1 ? " dpi" : U == 2 ? " dpc" : "") : "");
    case 1: return IntStr(U == 2 ? RoundEven(R * 2.54) : R) + (AAddUnit ? " dpi" : "");
    case 2: return IntStr(U == 1 ? RoundEven(R / 2.54) : R) + (AAddUnit ? " dpc" : "");
    case 3: {
      if (P < 1 || R < 1) return "0";  // no size to print: the bare zero
      double V = static_cast<double>(P) / R;
      if (U == 2) V /= 2.54;
      return FormatFixed2(V) + (AAddUnit ? " in" : "");
    }
    case 4: {
      if (P < 1 || R < 1) return "0";  // no size to print: the bare zero
      double V = static_cast<double>(P) / R;
      if (U == 1) V *= 2.54;
      return FormatFixed2(V) + (AAddUnit ? " cm" : "");
    }
    default: return "";
  }
}

}  // namespace

std::string TFileListViewModel::ColorDepthText(int32_t B) const {
  switch (FormatInfo.ImageColorDepthMode) {
    case 0: return IntStr(B) + (FormatInfo.ImageColorDepthAddUnit ? " bit" : "");
    case 1: {
      double V = std::pow(2.0, B);
      return (V < 9.2e18 ? IntStr(RoundEven(V)) : FormatNumberWithDecimals(V, 0, false)) +
             (FormatInfo.ImageColorDepthAddUnit ? " " + StrColors : "");
    }
    case 2:
      if (B == 1) return "Monochrom";
      if (B == 15 || B == 16) return "High Color";
      if (B == 24) return "True Color";
      if (B == 30 || B == 32 || B == 36 || B == 42 || B == 48) return "Deep Color";
      return IntStr(B) + " bit";
    default: return "";
  }
}

std::string TFileListViewModel::CustomIntText(const TFileListViewItem& AItem, int32_t AIndex) const {
  if (AIndex < 0 || AIndex >= static_cast<int32_t>(AItem.CustomInts.size())) return "?";
  int64_t V = AItem.CustomInts[AIndex];
  int32_t Col = const_cast<TFileListViewModel*>(this)->GetColumnInfoIndex(flvColCustomInt, AIndex, false);
  TFileListViewFormatType F = Col >= 0 ? FColumnInfos[Col].FormatType : flvFormatDefault;
  switch (F) {
    case flvFormatShowOption: {
      const auto& O = FColumnInfos[Col].Options;
      if (V >= 0 && V < static_cast<int64_t>(O.size())) return O[V];
      return IntStr(static_cast<int32_t>(V));
    }
    case flvFormatSecToHMS: return SecondsToHMS(V, ":");
    case flvFormatSecToMSorHMS: return SecondsToHMSShort(V, ":");
    case flvFormatBytesToBestUnit:
      return FormatFileSize(V, FileSizeType, FileSizeDecimalPlaces, FileSizeIncludeUnit, true);
    case flvFormatFileDate:
      // A file date is a 32-bit value.
      return DateTimeToStr(UnixToLocalDateTime(static_cast<int32_t>(V)));
    case flvFormatLeadingZeros2: return PadLeftUTF8(IntStr(V), '0', 2);
    case flvFormatLeadingZeros3: return PadLeftUTF8(IntStr(V), '0', 3);
    case flvFormatLeadingZeros4: return PadLeftUTF8(IntStr(V), '0', 4);
    case flvFormatPercentFromInt: return IntStr(V) + " %";
    default: return IntStr(V);
  }
}

TFileListViewModel::TItemRecords TFileListViewModel::RecordsOf(const TFileListViewItem& AItem) const {
  auto at = [](const auto& AArray, int32_t I) { return I >= 0 && I < (int32_t)AArray.size() ? &AArray[I] : nullptr; };
  return {at(FAudioInfos, AItem.AudioInfoIndex),     at(FImageInfos, AItem.ImageInfoIndex),
          at(FVideoInfos, AItem.VideoInfoIndex),     at(FDocumentInfos, AItem.DocumentInfoIndex),
          at(FTextInfos, AItem.TextInfoIndex),       at(FAttributeInfos, AItem.AttributeInfoIndex),
          at(FVolumeInfos, AItem.VolumeInfoIndex),   at(FFolderInfos, AItem.FolderInfoIndex),
          at(FCheckSumInfos, AItem.CheckSumInfoIndex)};
}

// AMode 0: the single-cell text; 1: a row's first cell; 2: a row's further cell.
std::string TFileListViewModel::CellText(int32_t AItemIndex, TFileListViewColumnType AType, int32_t AIndex,
                                         int AMode) const {
  if (AItemIndex < 0 || AItemIndex >= ItemCount()) return "";
  const auto& It = FItems[AItemIndex];
  const bool Row = AMode != 0;
  // The single-cell value of an information column is "?": an editor starts
  // from values the list holds itself, not from what a reader found.
  if (!Row) {
    switch (AType) {
      case flvColName: case flvColExt: case flvColType: case flvColSize: case flvColDate: case flvColPath:
      case flvColFolder: case flvColNumbering: case flvColPathLength: case flvColFolderLevel:
      case flvColVolumeName: case flvColAudioArtist: case flvColAudioTitle: case flvColAudioAlbum:
      case flvColAudioTrack: case flvColAudioDiscNumber: case flvColAudioYear: case flvColAudioGenre:
      case flvColAudioComment: case flvColStatus: case flvColCustomStr: case flvColCustomInt:
        break;
      default: return "?";
    }
  }
  // What a column without its record shows: one blank in a row, "?" alone.
  const std::string Missing = Row ? " " : "?";
  // Plain pointers, not a structured binding: the lambdas below use them.
  const TItemRecords Rec = RecordsOf(It);
  const auto* Au = Rec.Audio;
  const auto* Im = Rec.Image;
  const auto* Vi = Rec.Video;
  const auto* Do = Rec.Document;
  const auto* Tx = Rec.Text;
  const auto* At_ = Rec.Attribute;
  const auto* Vo = Rec.Volume;
  const auto* Fo = Rec.Folder;
  const auto* Cs = Rec.CheckSum;
  auto AudioText = [&](const std::string TFileListViewAudioInfo::*AField) {
    return Au ? Au->*AField : Row ? " " : "";
  };
  auto EncodingName = [&]() {
    if (ShowEncodingAlternatives && Tx->Encoding == 0) return std::string("US-ASCII/UTF-8");
    return CodePageCharsetName(static_cast<int>(Tx->Encoding), true, true);
  };
  switch (AType) {
    case flvColName: return It.FileName;
    case flvColExt: return It.Extension;
    case flvColType: return GetFileTypeName(It.FileType, false);
    case flvColSize:
      if (!Row && It.IsFolder) return " ";
      return SizeText(It.Size, FileSizeType, FileSizeDecimalPlaces, FileSizeIncludeUnit);
    case flvColDate: return Row ? FormatDateTimeSimple(DateFormat, It.Date) : DateTimeToStr(It.Date);
    case flvColPath: return It.FilePath;
    case flvColFolder: return GetFolderNameAt(It.FilePath, FormatInfo.FolderNameLevel);
    case flvColNumbering: return IntStr(AItemIndex + 1);
    case flvColFileCountDirect: return Fo ? IntStr(Fo->FileCountDirect) : Missing;
    case flvColFolderCountDirect: return Fo ? IntStr(Fo->FolderCountDirect) : Missing;
    case flvColFileCountAll: return Fo ? IntStr(Fo->FileCountAll) : Missing;
    case flvColFolderCountAll: return Fo ? IntStr(Fo->FolderCountAll) : Missing;
    case flvColFolderSizeDirect:
      return Fo ? SizeText(Fo->FolderSizeDirect, FileSizeType, FileSizeDecimalPlaces, FileSizeIncludeUnit) : Missing;
    case flvColPathLength: return IntStr(It.PathLength);
    case flvColFolderLevel: return IntStr(It.FolderLevel);
    case flvColFolderDeepness: return Fo ? IntStr(Fo->FolderDeepness) : Missing;
    case flvColVolumeName:
      if (!Vo) return Row ? " " : "";
      return AMode == 2 ? Vo->VolumeName + " " : Vo->VolumeName;
    case flvColDateModified: return At_ ? FormatDateTimeSimple(DateFormat, At_->DateModified) : Missing;
    case flvColDateAccessed: return At_ ? FormatDateTimeSimple(DateFormat, At_->DateAccessed) : Missing;
    case flvColDateAttrChanged: return At_ ? FormatDateTimeSimple(DateFormat, At_->DateAttrChanged) : Missing;
    case flvColTextEncoding:
      if (!Tx) return Row ? "BINARY" : "?";
      return EncodingName() + (FormatInfo.EncodingShowBOM && Tx->BOM ? " BOM" : "");
    case flvColTextBOM:
      if (!Tx) return Row ? "0" : "?";
      return Tx->BOM ? StrYes : StrNo;
    case flvColTextEncodingWithBOM:
      if (!Tx) return Row ? "BINARY" : "?";
      return EncodingName() + (Tx->BOM ? " BOM" : "");
    case flvColTextLineBreakType:
      if (!Tx) return Row ? "UNKNOWN" : "?";
      return UTF8UpperCase(FileListLineBreakName(Tx->LineBreak));
    case flvColTextLineCount: return Tx ? IntStr(Tx->Lines) : Row ? "0" : "?";
    case flvColTextCharCount: return Tx ? IntStr(Tx->Chars) : Row ? "0" : "?";
    case flvColTextWordCount: return Tx ? IntStr(Tx->Words) : Row ? "0" : "?";
    case flvColTextFirstChars:
      if (!Tx) return Missing;
      return Trim(UTF8Copy(Trim(CollapseWhiteSpace(Tx->FirstChars)), 0, std::max(0, FormatInfo.TextFirstCharsCount)));
    case flvColImageWidth: return Im ? IntStr(Im->Width) : Missing;
    case flvColImageHeight: return Im ? IntStr(Im->Height) : Missing;
    case flvColImageAspectRatio:
      return Im ? FormatAspectRatio(Im->Width, Im->Height, FormatInfo.ImageAspectRatioMode, false, ":") : Missing;
    case flvColImageColorDepth: return Im ? ColorDepthText(Im->ColorDepth) : Missing;
    case flvColImageColorSpace: return Im ? Im->ColorSpace : Missing;
    case flvColImageResHoriz:
      return Im ? ResolutionText(Im->ResolutionHorizontal, Im->ResolutionUnit, Im->Width, FormatInfo.ImageResHorizMode,
                                 FormatInfo.ImageResHorizAddUnit)
                : Missing;
    case flvColImageResVert:
      return Im ? ResolutionText(Im->ResolutionVertical, Im->ResolutionUnit, Im->Height, FormatInfo.ImageResVertMode,
                                 FormatInfo.ImageResVertAddUnit)
                : Missing;
    case flvColImageImgCount: return Im ? IntStr(Im->ImageCount) : Missing;
    case flvColAudioArtist: return AudioText(&TFileListViewAudioInfo::Artist);
    case flvColAudioTitle: return AudioText(&TFileListViewAudioInfo::Title);
    case flvColAudioAlbum: return AudioText(&TFileListViewAudioInfo::Album);
    case flvColAudioTrack:
      if (!Au) return Row ? " " : "";
      if (Row && FormatInfo.AudioTrackNumberOnly) return Au->Track.empty() ? "" : ExtractFirstNumber(Au->Track);
      return Au->Track;
    case flvColAudioDiscNumber: return AudioText(&TFileListViewAudioInfo::DiscNumber);
    case flvColAudioYear: return AudioText(&TFileListViewAudioInfo::Year);
    case flvColAudioGenre: return AudioText(&TFileListViewAudioInfo::Genre);
    case flvColAudioComment: return AudioText(&TFileListViewAudioInfo::Comment);
    case flvColAudioDuration: return Au ? FormatDurationByPattern(FormatInfo.AudioDurationPattern, Au->DurationExact) : Missing;
    case flvColAudioSampleRate: return Au ? IntStr(Au->SampleRate) + (FormatInfo.AudioSampleRateAddUnit ? " Hz" : "") : Missing;
    case flvColAudioBitRate: return Au ? IntStr(Au->BitRate) + (FormatInfo.AudioBitRateAddUnit ? " kb/s" : "") : Missing;
    case flvColAudioChannels: {
      if (!Au) return Missing;
      static const char* const Names[] = {"Mono", "Stereo", "MultiChannel", "Unknown"};
      return Au->Channels >= 0 && Au->Channels <= 3 ? Names[Au->Channels] : "";
    }
    case flvColVideoWidth: return Vi ? IntStr(Vi->Width) : Missing;
    case flvColVideoHeight: return Vi ? IntStr(Vi->Height) : Missing;
    case flvColVideoAspectRatio:
      return Vi ? FormatAspectRatio(Vi->Width, Vi->Height, FormatInfo.VideoAspectRatioMode, false, ":") : Missing;
    case flvColVideoDuration: return Vi ? FormatDurationByPattern(FormatInfo.VideoDurationPattern, Vi->DurationExact) : Missing;
    case flvColVideoFPS: {
      if (!Vi) return Missing;
      // "#.##": at most two decimals, no trailing zeros, and no digit that is
      // not needed: 0.5 shows ".5", 0 shows nothing.
      std::string T = FormatNumberWithDecimals(Vi->FramesPerSecond, 2, false);
      if (T.find_first_of(".,") != std::string::npos) {
        while (!T.empty() && T.back() == '0') T.pop_back();
        if (!T.empty() && (T.back() == '.' || T.back() == ',')) T.pop_back();
      }
      const size_t Digit = !T.empty() && T[0] == '-' ? 1 : 0;
      if (T.size() > Digit && T[Digit] == '0') T.erase(Digit, 1);
      if (T == "-") T.clear();
      return T;
    }
    case flvColVideoBitrate: return Vi ? IntStr(Vi->Bitrate) + (FormatInfo.VideoBitRateAddUnit ? " kb/s" : "") : Missing;
    case flvColDocumentPageCount: return Do ? IntStr(Do->PageCount) : Missing;
    case flvColDocumentAuthor: return Do ? Do->Author : Missing;
    case flvColDocumentTitle: return Do ? Do->Title : Missing;
    case flvColAttributeHidden:
      if (!Row) return "?";
      return It.Hidden ? StrYes : StrNo;
    case flvColAttributeLink:
      if (!At_) return Missing;
      if (AMode == 2 && At_->Link.empty()) return " ";
      return At_->Link;
    case flvColCheckSumMD5: case flvColCheckSumCRC32: case flvColCheckSumCRC32B: case flvColCheckSumSHA1:
    case flvColCheckSumSHA2_224: case flvColCheckSumSHA2_256: case flvColCheckSumSHA2_384:
    case flvColCheckSumSHA2_512:
      return Cs ? Cs->Sums[AType - flvColCheckSumMD5] : Missing;
    case flvColCombinedWidth: return Im ? IntStr(Im->Width) : Vi ? IntStr(Vi->Width) : Missing;
    case flvColCombinedHeight: return Im ? IntStr(Im->Height) : Vi ? IntStr(Vi->Height) : Missing;
    case flvColCombinedAspectRatio:
      return Im   ? FormatAspectRatio(Im->Width, Im->Height, FormatInfo.CombinedAspectRatioMode, false, ":")
             : Vi ? FormatAspectRatio(Vi->Width, Vi->Height, FormatInfo.CombinedAspectRatioMode, false, ":")
                  : Missing;
    case flvColCombinedDuration:
      return Au   ? FormatDurationByPattern(FormatInfo.CombinedDurationPattern, Au->DurationExact)
             : Vi ? FormatDurationByPattern(FormatInfo.CombinedDurationPattern, Vi->DurationExact)
                  : Missing;
    case flvColStatus: return GetStatusName(It.Status);
    case flvColCustomStr:
      return AIndex >= 0 && AIndex < static_cast<int32_t>(It.CustomStrings.size()) ? It.CustomStrings[AIndex] : "?";
    case flvColCustomInt:
      if (!Row) {
        return AIndex >= 0 && AIndex < static_cast<int32_t>(It.CustomInts.size()) ? IntStr(It.CustomInts[AIndex])
                                                                                 : "?";
      }
      return CustomIntText(It, AIndex);
    case flvColCustomDynamicContent: {
      if (!Row || !OnFetchDynamicColumnContent) return "?";
      std::string Content;
      int32_t Id = It.ID;
      OnFetchDynamicColumnContent(AItemIndex, AIndex, It.FilePath, Id, Content);
      return Content;
    }
    default: return "?";
  }
}

// ---- sorting

void TFileListViewModel::Sort(TFileListViewColumnType AColumnType, int32_t AIndex, bool ADescending) {
  if (ItemCount() < 2 || AColumnType <= flvColNone || AColumnType >= flvColMax) return;
  TRowsChange Change(*this);
  enum { kText, kInt, kFloat } Kind = kText;
  // A random order ignores the column: no keys are taken (and the host is
  // not asked for dynamic content it would only throw away).
  const bool Random = SortType == flvSortTypeRandom;
  int32_t ItemIndex = 0;
  // By index: the host's OnFetchDynamicColumnContent may add or remove files
  // while it is asked; a reference into the item array held across it was
  // left pointing into freed memory when the array grew.
  for (size_t I = 0; I < FItems.size(); ++I) {
    if (Random) break;
    auto& It = FItems[I];
    const TItemRecords Rec = RecordsOf(It);
    const auto* Au = Rec.Audio;
    const auto* Im = Rec.Image;
    const auto* Vi = Rec.Video;
    const auto* Do = Rec.Document;
    const auto* Tx = Rec.Text;
    const auto* Att = Rec.Attribute;
    const auto* Vo = Rec.Volume;
    const auto* Fo = Rec.Folder;
    const auto* Cs = Rec.CheckSum;
    auto Text = [&](std::string AKey) { Kind = kText; It.SortKeyText = std::move(AKey); };
    auto Int = [&](int64_t AKey) { Kind = kInt; It.SortKeyInt = AKey; };
    auto Float = [&](double AKey) { Kind = kFloat; It.SortKeyFloat = AKey; };
    switch (AColumnType) {
      case flvColName: Text(It.FileName); break;
      case flvColExt: Text(It.Extension); break;
      case flvColPath: Text(It.FilePath); break;
      case flvColType: Text(It.FileType == 13 ? "1" : "0" + GetFileTypeName(It.FileType, false)); break;
      case flvColSize: Int(It.Size); break;
      case flvColDate: Float(It.Date); break;
      case flvColFolder: Text(GetFolderNameAt(It.FilePath, FormatInfo.FolderNameLevel)); break;
      case flvColNumbering: Int(0); break;
      case flvColFileCountDirect: Int(Fo ? Fo->FileCountDirect : 0); break;
      case flvColFolderCountDirect: Int(Fo ? Fo->FolderCountDirect : 0); break;
      case flvColFileCountAll: Int(Fo ? Fo->FileCountAll : 0); break;
      case flvColFolderCountAll: Int(Fo ? Fo->FolderCountAll : 0); break;
      case flvColFolderDeepness: Int(Fo ? Fo->FolderDeepness : 0); break;
      case flvColFolderSizeDirect: Int(Fo ? Fo->FolderSizeDirect : 0); break;
      case flvColPathLength: Int(It.PathLength); break;
      case flvColFolderLevel: Int(It.FolderLevel); break;
      case flvColVolumeName: Text(Vo ? Vo->VolumeName : ""); break;
      case flvColDateModified: Float(Att ? Att->DateModified : 0); break;
      case flvColDateAccessed: Float(Att ? Att->DateAccessed : 0); break;
      case flvColDateAttrChanged: Float(Att ? Att->DateAttrChanged : 0); break;
      case flvColTextEncoding: Int(Tx ? static_cast<int64_t>(Tx->Encoding) : -1); break;
      case flvColTextBOM: Int(Tx ? (Tx->BOM ? 1 : 0) : -1); break;
      case flvColTextEncodingWithBOM: Int(Tx ? static_cast<int64_t>(Tx->Encoding) * 10 + (Tx->BOM ? 1 : 0) : -1); break;
      case flvColTextLineBreakType: Int(Tx ? static_cast<int64_t>(Tx->LineBreak) : -1); break;
      case flvColTextLineCount: Int(Tx ? Tx->Lines : -1); break;
      case flvColTextCharCount: Int(Tx ? Tx->Chars : -1); break;
      case flvColTextWordCount: Int(Tx ? Tx->Words : -1); break;
      case flvColTextFirstChars: Text(Tx ? CellText(ItemIndex, flvColTextFirstChars, 0, 1) : ""); break;
      case flvColImageWidth: Int(Im ? Im->Width : -1); break;
      case flvColImageHeight: Int(Im ? Im->Height : -1); break;
      case flvColImageColorDepth: Int(Im ? Im->ColorDepth : -1); break;
      case flvColImageImgCount: Int(Im ? Im->ImageCount : -1); break;
      case flvColImageResHoriz: Int(Im ? Im->ResolutionHorizontal : -1); break;
      case flvColImageResVert: Int(Im ? Im->ResolutionVertical : -1); break;
      case flvColImageAspectRatio: Float(Im ? Im->AspectRatioFactor : 0); break;
      case flvColImageColorSpace: Text(Im ? Im->ColorSpace : ""); break;
      case flvColAudioArtist: Text(Au ? Au->Artist : ""); break;
      case flvColAudioTitle: Text(Au ? Au->Title : ""); break;
      case flvColAudioAlbum: Text(Au ? Au->Album : ""); break;
      case flvColAudioTrack: Text(Au ? Au->Track : ""); break;
      case flvColAudioDiscNumber: Text(Au ? Au->DiscNumber : ""); break;
      case flvColAudioYear: Text(Au ? Au->Year : ""); break;
      case flvColAudioGenre: Text(Au ? Au->Genre : ""); break;
      case flvColAudioComment: Text(Au ? Au->Comment : ""); break;
      case flvColAudioDuration: Float(Au ? Au->DurationExact : 0); break;
      case flvColAudioSampleRate: Int(Au ? Au->SampleRate : 0); break;
      case flvColAudioBitRate: Int(Au ? Au->BitRate : 0); break;
      case flvColAudioChannels: Int(Au ? Au->Channels : -1); break;
      case flvColVideoWidth: Int(Vi ? Vi->Width : -1); break;
      case flvColVideoHeight: Int(Vi ? Vi->Height : -1); break;
      case flvColVideoAspectRatio: Float(Vi ? Vi->AspectRatioFactor : 0); break;
      case flvColVideoDuration: Float(Vi ? Vi->DurationExact : 0); break;
      case flvColVideoFPS: Float(Vi ? Vi->FramesPerSecond : 0); break;
      case flvColVideoBitrate: Int(Vi ? Vi->Bitrate : 0); break;
      case flvColDocumentAuthor: Text(Do ? Do->Author : ""); break;
      case flvColDocumentTitle: Text(Do ? Do->Title : ""); break;
      case flvColDocumentPageCount: Int(Do ? Do->PageCount : -1); break;
      case flvColAttributeHidden: Int(It.Hidden ? 1 : 0); break;
      case flvColAttributeLink: Text(Att ? Att->Link : ""); break;
      case flvColCheckSumMD5: case flvColCheckSumCRC32: case flvColCheckSumCRC32B: case flvColCheckSumSHA1:
      case flvColCheckSumSHA2_224: case flvColCheckSumSHA2_256: case flvColCheckSumSHA2_384:
      case flvColCheckSumSHA2_512:
        Text(Cs ? Cs->Sums[AColumnType - flvColCheckSumMD5] : "");
        break;
      case flvColCombinedWidth: Int(Im ? Im->Width : Vi ? Vi->Width : -1); break;
      case flvColCombinedHeight: Int(Im ? Im->Height : Vi ? Vi->Height : -1); break;
      case flvColCombinedAspectRatio: Float(Im ? Im->AspectRatioFactor : Vi ? Vi->AspectRatioFactor : 0); break;
      case flvColCombinedDuration: Float(Au ? Au->DurationExact : Vi ? Vi->DurationExact : 0); break;
      case flvColStatus: Int(It.Status); break;
      case flvColCustomStr:
        Text(AIndex >= 0 && AIndex < (int32_t)It.CustomStrings.size() ? It.CustomStrings[AIndex] : "");
        break;
      case flvColCustomInt: Int(AIndex >= 0 && AIndex < (int32_t)It.CustomInts.size() ? It.CustomInts[AIndex] : 0); break;
      case flvColCustomDynamicContent: {
        std::string Content = "?";
        if (OnFetchDynamicColumnContent) {
          Content.clear();
          int32_t Id = It.ID;
          const std::string Path = It.FilePath;
          OnFetchDynamicColumnContent(ItemIndex, AIndex, Path, Id, Content);
        }
        // The item at this index after the answer (the array may have moved).
        if (I >= FItems.size()) break;
        Kind = kText;
        FItems[I].SortKeyText = std::move(Content);
        break;
      }
      default: Int(0); break;
    }
    if (I >= FItems.size()) break;
    auto& Now = FItems[I];
    if (Kind == kText && SortIgnoreCase && SortType != flvSortTypeSystem) Now.SortKeyText = UTF8UpperCase(Now.SortKeyText);
    ++ItemIndex;
  }
  // The quicksort works on a permutation of item indexes; the records move
  // once at the end into the order the swaps of whole records would give.
  std::vector<int32_t> Perm(FItems.size());
  std::iota(Perm.begin(), Perm.end(), 0);
  const bool Locale = SortType == flvSortTypeSystem;
  const bool LocaleIgnoreCase = Locale && SortIgnoreCase;
  enum TKeyMode { kmText, kmInt, kmFloat, kmPos };
  // The text keys side by side: the comparisons read a compact array
  // instead of the item records.
  std::vector<std::string_view> TextKeys;
  if (Kind == kText && !Random) {
    TextKeys.reserve(FItems.size());
    for (const auto& It : FItems) TextKeys.emplace_back(It.SortKeyText);
  }
  auto Compare = [&](int32_t A, int32_t B, TKeyMode AMode) -> int {
    const auto& X = FItems[A];
    const auto& Y = FItems[B];
    switch (AMode) {
      case kmText: {
        const std::string_view XS = TextKeys[A], YS = TextKeys[B];
        if (SortType == flvSortTypeAlphabetical) return XS < YS ? -1 : XS == YS ? 0 : 1;
        if (!Locale) return NaturalCompareView(XS, YS);
        return NaturalCompareStr(X.SortKeyText, Y.SortKeyText, true, LocaleIgnoreCase);
      }
      case kmInt: return X.SortKeyInt < Y.SortKeyInt ? -1 : X.SortKeyInt > Y.SortKeyInt ? 1 : 0;
      // NaN is neither below nor above: it stops the scans.
      case kmFloat: return X.SortKeyFloat < Y.SortKeyFloat ? -1 : X.SortKeyFloat > Y.SortKeyFloat ? 1 : 0;
      case kmPos: return X.SortKeyRandom < Y.SortKeyRandom ? -1 : X.SortKeyRandom > Y.SortKeyRandom ? 1 : 0;
    }
    return 0;
  };
  // The list views' quicksort (QNKListSort.h) on the permutation.
  auto QuickSort = [&](int32_t L, int32_t R, TKeyMode AMode, bool ADesc) {
    ListQuickSort(Perm, L, R, [&](int32_t A, int32_t B) { return Compare(A, B, AMode); }, ADesc);
  };
  const int32_t Last = static_cast<int32_t>(Perm.size()) - 1;
  if (Random) {
    // Seeded once per list, so that two random sorts give two orders.
    if (!FRandomized) {
      FRandom.seed(static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
                   static_cast<uint32_t>(reinterpret_cast<uintptr_t>(this)));
      FRandomized = true;
    }
    std::uniform_int_distribution<int32_t> Dist(0, 999999);
    for (auto& It : FItems) It.SortKeyRandom = Dist(FRandom);
    QuickSort(0, Last, kmPos, false);
  } else {
    const TKeyMode Mode = Kind == kText ? kmText : Kind == kInt ? kmInt : kmFloat;
    if (SortStable)
      for (size_t I = 0; I < FItems.size(); ++I) FItems[I].SortKeyRandom = static_cast<int32_t>(I);
    QuickSort(0, Last, Mode, ADescending);
    if (SortStable) {
      // Runs of equal keys (text: equal bytes, whichever comparison sorted
      // them) go back into their previous order.
      auto Equal = [&](int32_t A, int32_t B) {
        const auto& X = FItems[A];
        const auto& Y = FItems[B];
        return Mode == kmText ? TextKeys[A] == TextKeys[B]
               : Mode == kmInt ? X.SortKeyInt == Y.SortKeyInt
                               : X.SortKeyFloat == Y.SortKeyFloat;
      };
      ListRestoreEqualRuns(Perm, Last, Equal, [&](int32_t A, int32_t B) { return Compare(A, B, kmPos); });
    }
  }
  TFileListViewItems Sorted;
  Sorted.reserve(FItems.size());
  for (int32_t P : Perm) Sorted.push_back(std::move(FItems[P]));
  FItems.swap(Sorted);
  RowsMoved();
  if (FFilterOn) ApplyFilter();
  if (OnSortingDone) OnSortingDone();
}

// ---- filter and rearranging

void TFileListViewModel::SetFilterOn(bool AValue) {
  if (AValue == FFilterOn) return;
  TRowsChange Change(*this);
  FFilterOn = AValue;
  if (FFilterOn) {
    ApplyFilter();
  } else {
    RowsMoved();
    UpdateItemCount();
  }
}

void TFileListViewModel::ApplyFilter() {
  TRowsChange Change(*this);
  FFilteredIndexes.clear();
  FFilterError.clear();
  std::string EngineText;
  // A regular expression that ignores case is matched as written, folding
  // every letter: the value used to be upper-cased like the text, pattern
  // and all, so that "\d" became "\D" (and "\w", "\s", "\b" inverted too).
  for (int32_t I = 0; I < ItemCount(); ++I) {
    const auto& It = FItems[I];
    for (size_t K = 0; K < Filters.size(); ++K) {
      const auto& F = Filters[K];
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
      if (F.IgnoreCase && F.Operator != 3) { V = UTF8UpperCase(V); T = UTF8UpperCase(T); }
      bool Ok = false;
      // A search that ran out of steps decides nothing: the item is shown and
      // the run reports it (it used to be hidden without a word).
      bool RanOut = false;
      switch (F.Operator) {
        case 0: Ok = T == V; break;
        case 1: Ok = T.find(V) != std::string::npos; break;
        case 2: Ok = T.compare(0, V.size(), V) == 0; break;
        case 3:
          // With case counted, as given; ignoring case, also every text
          // that matches with case counted passes.
          Ok = RegExMatchesWhole(T, V, true);
          if (RegExLastCallRanOut()) {
            RanOut = true;
            EngineText = RegExLastCallError();
          }
          // Both run on the engine the pattern chooses: the case-free test
          // used to run on the UTF-16 engine whatever the pattern, so that
          // ignoring case also changed what "\w" and "." match (".*/a\w\.txt"
          // took "a_.txt" only with Ignore Case).
          if (!Ok && !RanOut && F.IgnoreCase && !V.empty()) {
            Ok = RegExMatchesWholeCaseless(T, V, &InvertUnicodeCase);
            if (RegExLastCallRanOut()) {
              RanOut = true;
              EngineText = RegExLastCallError();
            }
          }
          break;
        default: break;
      }
      if (RanOut) FFilterError = StrFilterRegexStopped;
      if (Ok || RanOut) { FFilteredIndexes.push_back(I); break; }
    }
  }
  if (FFilterOn) {
    RowsMoved();
    UpdateItemCount();
  }
  if (!FFilterError.empty() && OnFilterError) OnFilterError(FFilterError, EngineText);
}

void TFileListViewModel::MoveItems(const TIntArray& AItemIndexes, int32_t ATarget) {
  TRowsChange Change(*this);
  int32_t N = ItemCount();
  if (ATarget < 0 || ATarget > N) ATarget = N;
  std::vector<bool> Sel(N, false);
  for (int32_t I : AItemIndexes)
    if (I >= 0 && I < N) Sel[I] = true;
  // A block of adjacent rows dropped on one of its own rows stays in place.
  // A repair: the insertion rule put a block dropped on its own last row
  // (or any row of it but the first) one or more places further down, below
  // the item that followed it, although the user dropped it onto itself.
  if (ATarget < N && Sel[ATarget]) {
    int32_t First = ATarget, Last = ATarget;
    while (First > 0 && Sel[First - 1]) --First;
    while (Last + 1 < N && Sel[Last + 1]) ++Last;
    if (std::count(Sel.begin(), Sel.end(), true) == Last - First + 1) {
      UpdateItemCount();
      if (OnRearrangingDone) OnRearrangingDone();
      return;
    }
  }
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
  RowsMoved();
  if (FFilterOn) ApplyFilter();
  UpdateItemCount();
  if (OnRearrangingDone) OnRearrangingDone();
}

void TFileListViewModel::MoveItem(int32_t ASource, int32_t ADest) {
  if (ASource == ADest || ASource < 0 || ADest < 0 || ASource >= ItemCount() || ADest >= ItemCount()) return;
  TRowsChange Change(*this);
  // The item at ADest is gone.
  ItemsRemoving([ADest](int32_t I) { return I == ADest; });
  // The duplicate test follows: the overwritten path is one fewer, the copied one more.
  DropPath(FItems[ADest].FilePath);
  ++FPathCounts[FItems[ASource].FilePath];
  FItems[ADest] = FItems[ASource];
  // The copy is an item of its own (it does not share the source's selection).
  FItems[ADest].RowKey = FNextRowKey++;
  RowsMoved();
  // The rows repaint (a filter is applied again first).
  if (FFilterOn) ApplyFilter();
  else UpdateItemCount();
}

// ---- readers

bool& TFileListViewModel::ReadOutFlag(TFileListReaderKind AKind) {
  switch (AKind) {
    case flrAudio: return ReadOutAudioInfo;
    case flrVideo: return ReadOutVideoInfo;
    case flrImage: return ReadOutImageInfo;
    case flrDocument: return ReadOutDocumentInfo;
    case flrText: return ReadOutTextInfo;
    case flrAttributes: return ReadOutAttributes;
    case flrVolume: return ReadOutVolumeInfo;
    default: return ReadOutCheckSums;
  }
}

void TFileListViewModel::ReadInfoNow(TFileListReaderKind AKind, int32_t AInfoIndex) {
  if (AInfoIndex < 0) return;
  TFileListReaderWork W;
  W.Index = AInfoIndex;
  auto PathOf = [&](const auto& AArray) {
    if (AInfoIndex < (int32_t)AArray.size()) W.Path = AArray[AInfoIndex].FileName;
  };
  switch (AKind) {
    case flrAudio: PathOf(FAudioInfos); break;
    case flrVideo: PathOf(FVideoInfos); break;
    case flrImage: PathOf(FImageInfos); break;
    case flrDocument: PathOf(FDocumentInfos); break;
    case flrText: PathOf(FTextInfos); break;
    case flrAttributes: PathOf(FAttributeInfos); break;
    case flrVolume: PathOf(FVolumeInfos); break;
    default: return;
  }
  if (W.Path.empty()) return;
  TReaderResult R;
  R.InfoIndex = AInfoIndex;
  // On the caller's thread the text and attribute readers' errors reach the
  // caller, and the entry keeps what it had. They used to be swallowed: a
  // text file that cannot be opened showed as read, "0 | US-ASCII".
  ReadOne(AKind, W, {}, R, true);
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
    case flrText: if (I < (int32_t)FTextInfos.size()) FTextInfos[I] = AResult.Text; break;
    case flrAttributes: if (I < (int32_t)FAttributeInfos.size()) FAttributeInfos[I] = AResult.Attribute; break;
    case flrVolume: if (I < (int32_t)FVolumeInfos.size()) FVolumeInfos[I] = AResult.Volume; break;
    case flrCheckSums:
      // Only computed sums are taken: a known checksum is never lost.
      if (I < (int32_t)FCheckSumInfos.size())
        for (int S = 0; S < 8; ++S)
          if (!AResult.CheckSum.Sums[S].empty()) FCheckSumInfos[I].Sums[S] = AResult.CheckSum.Sums[S];
      break;
    default: break;
  }
}

bool TFileListViewModel::IsReading() const {
  for (const auto& R : FReaders)
    if (R->Running) return true;
  return false;
}

bool TFileListViewModel::IsReaderRunning(TFileListReaderKind AKind) const {
  return AKind >= 0 && AKind < flrKindCount && FReaders[AKind]->Running;
}

int64_t TFileListViewModel::ReaderFilesRead(TFileListReaderKind AKind) const {
  return AKind >= 0 && AKind < flrKindCount ? FReaders[AKind]->FilesRead : 0;
}

void TFileListViewModel::StopReaders() {
  for (auto& R : FReaders) {
    if (R->Stop) R->Stop->store(true);
    if (R->Cancel) R->Cancel->store(true);
  }
}

void TFileListViewModel::ReportReadingStatus() {
  if (!OnReadingOutStatus) return;
  std::vector<TFileListViewReadingOutStatusInfoRec> Recs;
  int32_t Cur = 0, Count = 0;
  for (int K = 0; K < flrKindCount; ++K) {
    const auto& R = *FReaders[K];
    if (!R.Running) continue;
    Recs.push_back({ReaderCaptions[K], R.Current, R.Count});
    Cur += R.Current;
    Count += R.Count;
  }
  if (!Recs.empty() && Count > 0) OnReadingOutStatus(Cur, Count, Recs);
}

void TFileListViewModel::EndReadingRun() {
  if (FReadingRunDepth > 0) --FReadingRunDepth;
  if (FReadingRunDepth > 0 || !FReadingRunDone) return;
  FReadingRunDone = false;
  ReadingOutDone();
}

// OnReadingOutDone fires once a reading run: the starters that one action
// calls (finishing an add, switching several kinds on from the shown
// columns) form one run, and the step waits until the last of them has
// ended. A departure from a step per idle moment: fired after each kind
// without work, a handler that sorts or repaints ran several times for one
// add, the first time before the other kinds had even started.
void TFileListViewModel::ReadingOutDone() {
  if (FReadingRunDepth > 0) {
    FReadingRunDone = true;
    return;
  }
  if (!AllReadersIdle()) return;
  // Columns whose values do not come from the readers need no sort here.
  bool Base = (AutoSortColumn >= flvColName && AutoSortColumn <= flvColNumbering) ||
              (AutoSortColumn >= flvColPathLength && AutoSortColumn <= flvColVolumeName);
  if (AutoSortColumn != flvColNone && !Base) AutoSort();
  if (OnReadingOutDone) OnReadingOutDone();
}

// The done step of a worker: the kind starts again when more work arrived or
// items were removed while it ran.
void TFileListViewModel::ReaderDone(TFileListReaderKind AKind) {
  auto& R = *FReaders[AKind];
  R.Running = false;
  R.Cancel.reset();
  if (R.Pending || R.Restart) {
    R.Pending = R.Restart = false;
    StartReader(AKind, true);
  } else {
    ReadingOutDone();
  }
}

void TFileListViewModel::GetDurationPattern(std::string& APattern) const {
  auto Shown = [&](TFileListViewColumnType AType) {
    return std::find(FShownColumns.begin(), FShownColumns.end(), AType) != FShownColumns.end();
  };
  const bool Audio = Shown(flvColAudioDuration), Video = Shown(flvColVideoDuration);
  if (Shown(flvColCombinedDuration) || (Audio && Video)) APattern = FormatInfo.CombinedDurationPattern;
  else if (Audio) APattern = FormatInfo.AudioDurationPattern;
  else if (Video) APattern = FormatInfo.VideoDurationPattern;
  else APattern = FormatInfo.CombinedDurationPattern;
}

void TFileListViewModel::SetShownColumns(const std::vector<TFileListViewColumnType>& ATypes) {
  FShownColumns = ATypes;
  // Newly shown checksum columns are computed (in a worker, or here without
  // threads); sums already known are kept.
  if (ReadOutCheckSums && !FItems.empty()) StartReader(flrCheckSums, true);
}

void TFileListViewModel::UpdateReadOutFromColumns(const std::vector<TFileListViewColumnType>& AShownColumns) {
  std::exception_ptr Error;
  {
    TReadingRun Run(*this);
    try {
      if (AShownColumns != FShownColumns) SetShownColumns(AShownColumns);
    } catch (...) {
      Error = std::current_exception();
    }
    std::exception_ptr Later = SwitchReadersFromColumns();
    if (!Error) Error = Later;
  }
  if (Error) std::rethrow_exception(Error);
}

void TFileListViewModel::UpdateReadOutFromColumns() {
  std::exception_ptr Error;
  {
    TReadingRun Run(*this);
    Error = SwitchReadersFromColumns();
  }
  if (Error) std::rethrow_exception(Error);
}

// Every kind the columns ask for is switched and started, also after one
// raised (a read error with threads off); the first error is handed back for
// the caller to raise once the reading run has ended.
std::exception_ptr TFileListViewModel::SwitchReadersFromColumns() {
  bool V[flrKindCount + 1];
  for (int K = 0; K <= flrKindCount; ++K) V[K] = ReadOutDefaults[K];
  for (TFileListViewColumnType T : FShownColumns) {
    if (T >= flvColFileCountDirect && T <= flvColFolderSizeDirect) V[flrKindCount] = true;
    else if (T == flvColFolderDeepness) V[flrKindCount] = true;
    else if (T == flvColVolumeName) V[flrVolume] = true;
    else if ((T >= flvColDateModified && T <= flvColDateAttrChanged) || T == flvColAttributeLink) V[flrAttributes] = true;
    else if (T >= flvColTextEncoding && T <= flvColTextFirstChars) V[flrText] = true;
    else if (T >= flvColImageWidth && T <= flvColImageImgCount) V[flrImage] = true;
    else if (T >= flvColAudioArtist && T <= flvColAudioChannels) V[flrAudio] = true;
    else if (T >= flvColVideoWidth && T <= flvColVideoBitrate) V[flrVideo] = true;
    else if (T >= flvColDocumentAuthor && T <= flvColDocumentPageCount) V[flrDocument] = true;
    else if (T >= flvColCheckSumMD5 && T <= flvColCheckSumSHA2_512) V[flrCheckSums] = true;
    else if (T >= flvColCombinedWidth && T <= flvColCombinedAspectRatio) V[flrImage] = V[flrVideo] = true;
    else if (T == flvColCombinedDuration) V[flrAudio] = V[flrVideo] = true;
  }
  std::exception_ptr Error;
  auto Switch = [&](TFileListReaderKind AKind) {
    try {
      SetReadOut(AKind, V[AKind]);
    } catch (...) {
      if (!Error) Error = std::current_exception();
    }
  };
  for (TFileListReaderKind K : {flrAttributes, flrText, flrImage, flrAudio, flrVideo, flrDocument}) Switch(K);
  SetReadOutFolderInfo(V[flrKindCount]);
  Switch(flrCheckSums);
  Switch(flrVolume);
  return Error;
}

void TFileListViewModel::SetReadOut(TFileListReaderKind AKind, bool AValue) {
  if (AKind < 0 || AKind >= flrKindCount) return;
  bool& F = ReadOutFlag(AKind);
  bool Was = F;
  F = AValue;
  if (AValue && (!Was || AKind == flrVolume) && !FItems.empty()) StartReader(AKind, true);
}

void TFileListViewModel::SetReadOutFolderInfo(bool AValue) {
  ReadOutFolderInfo = AValue;
  if (AValue) ReadMissingFolderInfos();
}

void TFileListViewModel::ReadMissingFolderInfos() {
  bool Changed = false;
  for (auto& It : FItems) {
    if (It.FileType != 0 || It.FolderInfoIndex != -2) continue;
    int32_t Ints[5] = {};
    int64_t SizeAll = 0, SizeTop = 0;
    if (!FolderStats(It.FilePath, Ints, SizeAll, SizeTop)) continue;
    It.FolderInfoIndex = AddFolderInfo(Ints[0], Ints[1], Ints[2], Ints[3], Ints[4], SizeTop);
    It.Size = SizeAll;
    Changed = true;
  }
  if (Changed) UpdateItemCount();
}

// Gives every item the kind considers and that has no entry yet a waiting
// entry; the work list holds every such item whose entry is not read, in list
// order, from the first item (AFromStart) or from the start of the run of
// unread items at the end of the list.
void TFileListViewModel::CollectWork(TFileListReaderKind AKind, bool AFromStart,
                                     TFileListViewThreadFileList& AWork) {
  const bool Typed = AKind == flrAudio || AKind == flrVideo || AKind == flrImage || AKind == flrDocument;
  auto Considers = [&](const TFileListViewItem& It) {
    switch (AKind) {
      case flrAudio: return It.FileType == 3;
      case flrVideo: return It.FileType == 4;
      case flrImage: return It.FileType == 2;
      case flrDocument: return It.FileType == 5 || It.FileType == 7;
      default: return true;
    }
  };

  auto IsRead = [&](int32_t Idx) {
    auto Of = [&](const auto& AArray) { return Idx < (int32_t)AArray.size() && AArray[Idx].Read; };
    switch (AKind) {
      case flrAudio: return Of(FAudioInfos);
      case flrVideo: return Of(FVideoInfos);
      case flrImage: return Of(FImageInfos);
      case flrDocument: return Of(FDocumentInfos);
      case flrText: return Of(FTextInfos);
      case flrAttributes: return Of(FAttributeInfos);
      case flrVolume: return Of(FVolumeInfos);
      default: return true;
    }
  };
  const int32_t NoRecord = Typed ? -2 : -1;
  int32_t P = 0;
  if (!AFromStart) {
    P = -1;
    for (int32_t I = ItemCount() - 1; I >= 0; --I) {
      const auto& It = FItems[I];
      if (!Considers(It)) continue;
      int32_t Idx = IndexFieldOf(FItems[I], AKind);
      if (Idx == NoRecord || (Idx >= 0 && !IsRead(Idx))) P = I;
      else if (Idx >= 0) break;
    }
    if (P < 0) return;
  }
  const bool Sync = UseThreads;
  UseThreads = true;  // registration only makes entries here; the caller reads them
  for (int32_t I = P; I < ItemCount(); ++I) {
    auto& It = FItems[I];
    if (!Considers(It)) continue;
    int32_t& Idx = IndexFieldOf(It, AKind);
    // An item added while its kind was off has no record yet: it is read
    // now whatever its extension, as a reading switched on reads every item
    // of the type (its extension is tested only when the file is added with
    // the kind on). Refused here for an extension outside the reader's list,
    // an audio item became "not read" and showed blank cells.
    if (Idx == NoRecord) Idx = RegisterEntry(AKind, It.FilePath);
    if (Idx >= 0 && !IsRead(Idx)) AddThreadFile(AWork, It.FilePath, Idx);
  }
  UseThreads = Sync;
}

namespace {
// The checksums the shown columns ask for, in column order, each once.
TCheckSumAlgorithms CheckSumAlgorithms(const std::vector<TFileListViewColumnType>& AColumns) {
  TCheckSumAlgorithms A;
  for (TFileListViewColumnType T : AColumns) {
    int32_t Id = 0, Slot = 0;
    if (!FileListCheckSumOfColumn(T, Id, Slot)) continue;
    bool Have = false;
    for (const auto& P : A) Have = Have || P.second == Slot;
    if (!Have) A.emplace_back(Id, Slot);
  }
  return A;
}

// Size classes of the checksum work list: small files first.
int SizeClass(int64_t ASize) {
  static const int64_t Bounds[] = {100000, 1000000, 10000000, 100000000, 500000000};
  for (int C = 0; C < 5; ++C)
    if (ASize < Bounds[C]) return C;
  return 5;
}
}  // namespace

void TFileListViewModel::CollectCheckSumWork(bool AFromStart, TFileListViewThreadFileList& AWork) {
  TCheckSumAlgorithms Alg = CheckSumAlgorithms(FShownColumns);
  if (Alg.empty()) return;
  int32_t P = 0;
  if (!AFromStart) {
    P = -1;
    for (int32_t I = ItemCount() - 1; I >= 0 && FItems[I].CheckSumInfoIndex == -1; --I) P = I;
    if (P < 0) return;
  }
  // Small files first (by size class, list order within a class), so that
  // many cells fill before the large files are hashed; records are made in
  // that order too.
  std::vector<std::pair<int, int32_t>> Classed;
  for (int32_t I = P; I < ItemCount(); ++I) {
    // A folder gives no checksum: it is never queued, so that no start keeps
    // retrying it.
    if (!FItems[I].IsFolder) Classed.push_back({SizeClass(FItems[I].Size), I});
  }
  std::stable_sort(Classed.begin(), Classed.end(), [](const auto& A, const auto& B) { return A.first < B.first; });
  for (const auto& C : Classed) {
    auto& It = FItems[C.second];
    if (It.CheckSumInfoIndex < 0 || It.CheckSumInfoIndex >= (int32_t)FCheckSumInfos.size()) {
      FCheckSumInfos.emplace_back();
      It.CheckSumInfoIndex = static_cast<int32_t>(FCheckSumInfos.size()) - 1;
    }
    const auto& Rec = FCheckSumInfos[It.CheckSumInfoIndex];
    bool Missing = false;
    for (const auto& P2 : Alg) Missing = Missing || Rec.Sums[P2.second].empty();
    if (Missing) AWork[static_cast<size_t>(AddThreadFile(AWork, It.FilePath, It.CheckSumInfoIndex))].Known = Rec;
  }
}

void TFileListViewModel::StartReader(TFileListReaderKind AKind, bool AFromStart) {
  if (AKind < 0 || AKind >= flrKindCount) return;
  auto& R = *FReaders[AKind];
  if (FItems.empty()) {
    R.Pending = false;
    ReadingOutDone();
    return;
  }
  if (R.Running) {
    // The worker reads its list to the end; its done step starts the kind
    // again from the first item, which takes the files added meanwhile.
    R.Pending = true;
    return;
  }
  // The work list is a copy: the worker never touches the model.
  TFileListViewThreadFileList Work;
  if (AKind == flrCheckSums) CollectCheckSumWork(AFromStart, Work);
  else CollectWork(AKind, AFromStart, Work);
  if (Work.empty()) {
    R.Pending = false;
    ReadingOutDone();
    return;
  }
  TCheckSumAlgorithms Alg = AKind == flrCheckSums ? CheckSumAlgorithms(FShownColumns) : TCheckSumAlgorithms{};
  if (!FCallAfter || !UseThreads) {
    // Without threads, or without a way back to the user-interface thread,
    // read here.
    // With threads off a reader's error reaches the caller, as when adding
    // reads a file (ReadInfoNow): the file's entry stays unread, so a later
    // start reads it again, and the other files are still read. Swallowed
    // here, an unreadable file was marked read with "US-ASCII" and
    // "UNKNOWN" and never read again.
    std::exception_ptr Error;
    for (const auto& W : Work) {
      TReaderResult Res;
      Res.InfoIndex = W.Index;
      try {
        ReadOne(AKind, W, Alg, Res, !UseThreads);
      } catch (...) {
        if (!Error) Error = std::current_exception();
        continue;
      }
      ApplyResult(AKind, Res);
      ++R.FilesRead;
    }
    R.Pending = false;
    ReadingOutDone();
    if (Error) std::rethrow_exception(Error);
    return;
  }
  const uint64_t RunId = ++R.RunId;
  const uint64_t Gen = FGeneration;
  auto Cancel = std::make_shared<std::atomic<bool>>(false);
  auto Stop = std::make_shared<std::atomic<bool>>(false);
  std::weak_ptr<TFileListViewModel*> Alive = FAlive;
  std::shared_ptr<TFileListWorkerHub> Hub = FHub;
  TFileListCallAfter* CallAfter = FCallAfter;
  const int32_t Interval = BatchIntervalMs;
  std::function<void(TFileListReaderKind, const std::string&)> Reads = OnWorkerReadsFile;
  TReadsBlock Blocks = OnWorkerReadsBlock;
  const int32_t Count = static_cast<int32_t>(Work.size());
  {
    std::lock_guard<std::mutex> L(Hub->Mutex);
    ++Hub->Alive;
  }
  auto Body = [AKind, Work = std::move(Work), Alg = std::move(Alg), Count, Gen, RunId, Alive, Hub, CallAfter,
               Interval, Cancel, Stop, Reads = std::move(Reads), Blocks = std::move(Blocks)]() {
    using Clock = std::chrono::steady_clock;
    // A batch carries the results read since the last one; the final one
    // also carries the done step. Results always travel: the user-interface
    // thread decides whether they still belong to the list.
    auto Post = [&](std::vector<TReaderResult>&& ABatch, int32_t APosition, bool AFinal) {
      CallAfter->Post([Alive, AKind, Gen, RunId, AFinal, APosition, Count, Cancel,
                       Batch = std::move(ABatch)]() {
        auto Lock = Alive.lock();
        if (!Lock) return;
        TFileListViewModel* M = *Lock;
        auto& Rd = *M->FReaders[AKind];
        if (RunId != Rd.RunId) return;
        Rd.FilesRead += static_cast<int64_t>(Batch.size());
        // The last hand-over reports only when results remain (the checksum
        // kind always reports it).
        const bool Report = !AFinal || !Batch.empty() || AKind == flrCheckSums;
        if (Report && Gen == M->FGeneration) {
          for (const auto& Res : Batch) M->ApplyResult(AKind, Res);
          if (Rd.Restart) Cancel->store(true);
          Rd.Current = std::max(Rd.Current, APosition);
          Rd.Count = Count;
          M->ReportReadingStatus();
          if (M->OnItemCountChanged && !Batch.empty()) M->OnItemCountChanged(M->RowCount());
        }
        if (AFinal) M->ReaderDone(AKind);
      });
    };
    std::vector<TReaderResult> Batch;
    auto Last = Clock::now();
    int32_t Position = 0;
    for (int32_t I = 0; I < Count; ++I) {
      if (Cancel->load()) break;
      TReaderResult Res;
      Res.InfoIndex = Work[I].Index;
      if (Reads) Reads(AKind, Work[I].Path);
      ReadOne(AKind, Work[I], Alg, Res, false, Stop.get(), &Blocks);
      Batch.push_back(std::move(Res));
      Position = I + 1;
      // A hand-over after every second file (every file for checksums), and
      // only when more than the interval has passed since the last one.
      if ((AKind == flrCheckSums || I % 2 == 1) && Clock::now() - Last > std::chrono::milliseconds(Interval)) {
        Post(std::move(Batch), Position, false);
        Batch.clear();
        Last = Clock::now();
      }
    }
    Post(std::move(Batch), Position, true);
    std::lock_guard<std::mutex> L(Hub->Mutex);
    --Hub->Alive;
    Hub->Cond.notify_all();
  };
  try {
    std::thread(std::move(Body)).detach();
  } catch (...) {
    // No thread: the placeholders stay unread for a later start.
    std::lock_guard<std::mutex> L(Hub->Mutex);
    --Hub->Alive;
    throw;
  }
  R.Running = true;
  R.Pending = R.Restart = false;
  R.Cancel = std::move(Cancel);
  R.Stop = std::move(Stop);
  R.Current = 0;
  R.Count = Count;
}
