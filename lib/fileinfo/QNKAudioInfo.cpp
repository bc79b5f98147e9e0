#include "QNKAudioInfo.h"

#include <cstring>
#include <memory>

#include "QNKAudioInfoFLAC.h"
#include "QNKAudioInfoMONKEY.h"
#include "QNKAudioInfoMP3.h"
#include "QNKAudioInfoWAV.h"
#include "QNKAudioInfoWAVPACK.h"
#include "QNKBasic.h"
#include "QNKMediaInfoASF.h"
#include "QNKMediaInfoBaseStreams.h"
#include "QNKMediaInfoBaseText.h"
#include "QNKMediaInfoMP4.h"
#include "QNKMediaInfoMatroska.h"
#include "QNKMediaInfoOGG.h"
#include "QNKMediaInfoRM.h"

TAudioInfoFormat DetectAudioFormat(const std::string& AFileName) {
  if (!MediaFileExists(AFileName)) return aifUnknow;
  TFileStream fs(AFileName);
  if (fs.GetSize() < 20) return aifUnknow;
  uint8_t b[16];
  fs.ReadBuffer(b, 16);
  auto is = [&](int off, const char* s) { return std::memcmp(b + off, s, std::strlen(s)) == 0; };
  switch (b[0]) {
    case 0x49: return is(0, "ID3") ? aifMP3 : aifUnknow;
    case 0xFF:
      if (b[1] == 0xFB) return aifMP3;
      if (b[1] == 0xF0 || b[1] == 0xF1 || b[1] == 0xF8 || b[1] == 0xF9) return aifAAC;
      return aifUnknow;
    case 0x0B: return b[1] == 0x77 ? aifAC3 : aifUnknow;
    case 0x1A: return is(0, "\x1A\x45\xDF\xA3") ? aifMKA : aifUnknow;
    case 0x2E: return is(0, ".RMF") ? aifRM : aifUnknow;
    case 0x30: {
      static const uint8_t kASF[16] = {0x30, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11,
                                       0xA6, 0xD9, 0x00, 0xAA, 0x00, 0x62, 0xCE, 0x6C};
      return std::memcmp(b, kASF, 16) == 0 ? aifWMA : aifUnknow;
    }
    case 0x4D:
      if (is(0, "MAC ")) return aifAPE;
      if (is(0, "MThd")) return aifMIDI;
      return aifUnknow;
    case 0x4F: return is(0, "OggS") ? aifOGG : aifUnknow;
    case 0x52: return is(0, "RIFF") && is(8, "WAVE") ? aifWAV : aifUnknow;
    case 0x66: return is(0, "fLaC") ? aifFLAC : aifUnknow;
    case 0x77: return is(0, "wvpk") ? aifWV : aifUnknow;
    case 0x00:
      if (b[4] != 'f') return aifUnknow;
      if (b[9] == '4' && is(4, "ftypM4A")) return aifM4A;
      if (b[9] == 's' && is(4, "ftypiso")) return aifM4A;
      if (b[9] == 'a' && is(4, "ftypdash")) return aifM4A;
      return aifUnknow;
    default: return aifUnknow;
  }
}

TAudioInfo::TAudioInfo(const std::string& AFileName) {
  RemoveLineBreaks = false;
  Clear();
  if (!AFileName.empty()) ReadFromFile(AFileName);
}

void TAudioInfo::Clear() {
  FileName.clear();
  Artist.clear();
  Title.clear();
  Album.clear();
  Year.clear();
  Genre.clear();
  Track.clear();
  DiscNumber.clear();
  Comment.clear();
  Error.clear();
  Duration = 0;
  DurationExact = 0;
  BitRate = 0;
  SampleRate = 0;
  Format = aifUnknow;
  Channels = aicUnknown;
  Codec = "Unknown";
}

void TAudioInfo::SetDuration(double ASeconds) {
  DurationExact = ASeconds;
  Duration = MediaRoundToInt32(ASeconds);
}

// The common tail of the tag copies: an empty title from the file name, a
// track of "0" emptied.
void TAudioInfo::FinishTexts(const std::string& AFileName, bool ATrimTitle) {
  if (Title.empty()) Title = GetFileNameWithoutExt(AFileName);
  if (ATrimTitle) Title = MediaTrim(Title);
  if (Track == "0") Track.clear();
  Track = MediaTrim(Track);
}

bool TAudioInfo::ReadFromFile(const std::string& AFileName) {
  bool result = false;
  Clear();
  if (!MediaFileExists(AFileName)) return false;
  FileName = AFileName;
  std::string ext = MediaUpperASCII(GetFileExtension(AFileName));
  try {
    if (ext == "WV") {
      result = ReadWavPack(AFileName);
    } else if (ext == "WMA") {
      result = ReadWMA(AFileName);
    } else if (ext == "WAVE" || ext == "WAV" || ext == "BWF") {
      result = ReadWAV(AFileName);
    } else if (ext == "SPX" || ext == "OPUS" || ext == "OGG") {
      result = ReadOGG(AFileName);
    } else if (ext == "RA") {
      result = ReadRA(AFileName);
    } else if (ext == "MP3" || ext == "MP2" || ext == "MP1") {
      result = ReadMP3(AFileName);
    } else if (ext == "M4B" || ext == "M4A") {
      result = ReadM4A(AFileName);
    } else if (ext == "FLAC") {
      result = ReadFLAC(AFileName);
    } else if (ext == "APE") {
      result = ReadMonkeysAudio(AFileName);
    } else if (ext == "AC3") {
      result = ReadAC3(AFileName);
    } else if (ext == "AAC") {
      result = ReadAAC(AFileName);
    } else {
      result = ReadFromFileName(AFileName);
    }
    if (!result) result = ReadByFormat(DetectAudioFormat(AFileName), AFileName);
    // Every format's rate passes the one bound, however its reader came to it.
    BitRate = MediaBitRate(BitRate, 1000);
    // A file no reader recognised keeps nothing a reader copied before it
    // refused the file, only the artist and title its name gives.
    if (!result && Format == aifUnknow) {
      Clear();
      FileName = AFileName;
      SplitArtistTitleFromFileName(AFileName, Artist, Title);
    }
    CleanTexts();
  } catch (const std::exception& e) {
    Error = MediaExceptionErrorText(e);
    Artist = Title = Album = Error;
  }
  return result;
}

bool TAudioInfo::ReadByFormat(TAudioInfoFormat AFormat, const std::string& AFileName) {
  switch (AFormat) {
    case aifMP3: return ReadMP3(AFileName);
    case aifFLAC: return ReadFLAC(AFileName);
    case aifOGG:
    case aifOPUS:
    case aifSPX: return ReadOGG(AFileName);
    case aifWMA: return ReadWMA(AFileName);
    case aifWAV: return ReadWAV(AFileName);
    case aifAPE: return ReadMonkeysAudio(AFileName);
    case aifWV: return ReadWavPack(AFileName);
    case aifMIDI: return ReadMIDI(AFileName);
    case aifMKA: return ReadMKA(AFileName);
    case aifM4A: return ReadM4A(AFileName);
    case aifAAC: return ReadAAC(AFileName);
    case aifRM: return ReadRA(AFileName);
    case aifAC3: return ReadAC3(AFileName);
    case aifUnknow: break;
  }
  return false;
}

void TAudioInfo::CleanTexts() {
  auto clean = [this](std::string& s) {
    if (s.empty()) return;
    for (char& c : s)
      if (c == 0 || c == 9 || (RemoveLineBreaks && (c == 10 || c == 13))) c = ' ';
    if (s.find("  ") != std::string::npos) s = RemoveDoubleSpaces(s);
  };
  clean(Artist);
  clean(Title);
  clean(Album);
  clean(Year);
  clean(Genre);
  clean(Track);
  clean(Comment);
  clean(Codec);
}

bool TAudioInfo::ReadFromFileName(const std::string& AFileName) {
  SplitArtistTitleFromFileName(AFileName, Artist, Title);
  return false;
}

bool TAudioInfo::ReadMP3(const std::string& AFileName) {
  if (!MediaFileExists(AFileName)) return false;
  TID3v1Tag v1;
  TID3v2Tag v2;
  TMpegInfo mpeg;
  {
    TFileStream fs(AFileName);
    v1.ReadFromStream(fs);
    fs.SetPosition(0);
    v2.ReadFromStream(fs);
    // The frames start behind the ID3v2 tag. A tag whose size runs past the
    // end of the file does not fit: searching behind it found no frame, and
    // the whole file was thrown away (an ID3v2 size of 0x0FFFFFFF gave no
    // duration and no texts). Such a tag is skipped: the search starts where
    // its frames ended (its padding), else behind its header.
    int64_t audioStart = v2.Exists ? v2.Size : 0;
    if (v2.Exists && audioStart > fs.GetSize())
      audioStart = v2.PaddingFound && v2.Size - v2.PaddingSize >= 10 ? v2.Size - v2.PaddingSize : 10;
    fs.SetPosition(audioStart);
    mpeg.ReadFromStream(fs);
  }
  if (mpeg.FramePosition == -1) return ReadFromFileName(AFileName);
  // ID3v1 fields hold the tag's bytes; shown as UTF-8 when they are not.
  auto pick = [&](const std::string& AV2, const std::string& AV1) {
    std::string s = MediaTrim(AV2);
    if (s.empty() && v1.Exists) s = MediaTrim(MediaSystemToUTF8(AV1));
    return s;
  };
  Artist = pick(v2.GetFrameText(0), v1.Artist);
  Title = pick(v2.GetFrameText(1), v1.Title);
  Album = pick(v2.GetFrameText(2), v1.Album);
  Year = pick(v2.GetFrameText(3), v1.Year);
  Genre = pick(ParseGenre(v2.GetFrameText(4)), v1.GetGenre());
  Track = pick(v2.GetFrameText(6), v1.GetTrack());
  Comment = pick(v2.GetFrameTextEx(5, "*", ""), v1.Comment);
  DiscNumber = MediaTrim(v2.GetFrameText(22));
  SetDuration(mpeg.Duration);
  SampleRate = mpeg.SampleRate;
  BitRate = mpeg.BitRate;
  Channels = mpeg.GetChannels();
  Format = aifMP3;
  return true;
}

bool TAudioInfo::ReadFLAC(const std::string& AFileName) {
  if (!MediaFileExists(AFileName)) return false;
  TFlacTag t;
  if (!t.ReadFromFile(AFileName)) return ReadFromFileName(AFileName);
  Artist = MediaTrim(t.Artist);
  Title = MediaTrim(t.Title);
  Album = MediaTrim(t.Album);
  Year = MediaTrim(t.Date);
  Genre = MediaTrim(t.Genre);
  Track = MediaTrim(t.TrackNumber);
  Comment = MediaTrim(t.Comment);
  DiscNumber = MediaTrim(t.DiscNumber);
  SetDuration(t.Duration());
  SampleRate = t.SampleRate;
  Channels = t.Channels();
  BitRate = t.BitRate;
  // A file without a tag keeps its stream data and takes artist and title
  // from its name, as a file whose tag reader fails does (dropping the
  // stream data showed a duration of 0 for every untagged file).
  if (t.VorbisCommentOffset == 0) ReadFromFileName(AFileName);
  FinishTexts(AFileName);
  Format = aifFLAC;
  return true;
}

bool TAudioInfo::ReadOGG(const std::string& AFileName) {
  if (!MediaFileExists(AFileName)) return false;
  TMediaInfoOGG o;
  if (!o.ReadFromFile(AFileName)) return ReadFromFileName(AFileName);
  Artist = MediaTrim(o.Artist);
  Title = MediaTrim(o.Title);
  Album = MediaTrim(o.Album);
  Year = MediaTrim(o.Date);
  Genre = MediaTrim(o.Genre);
  Track = MediaTrim(o.TrackNumber);
  Comment = MediaTrim(o.Comment);
  DiscNumber = MediaTrim(o.DiscNumber);
  SetDuration(o.Duration());
  SampleRate = o.SampleRate();
  Channels = o.Channels();
  BitRate = o.BitRate();
  FinishTexts(AFileName);
  Format = aifOGG;
  return true;
}

bool TAudioInfo::ReadWMA(const std::string& AFileName) {
  if (!MediaFileExists(AFileName)) return false;
  TMediaInfoASF a;
  if (!a.ReadFromFile(AFileName)) return ReadFromFileName(AFileName);
  SetDuration(a.DurationExact);
  SampleRate = a.AudioSampleRate;
  Channels = a.AudioChannels();
  Artist = MediaTrim(a.Artist);
  Title = a.Title;
  Track = std::to_string(a.Track);
  Year = MediaTrim(a.Year);
  Album = MediaTrim(a.Album);
  Genre = MediaTrim(a.Genre);
  Comment = MediaTrim(a.Comment);
  DiscNumber = MediaTrim(a.DiscNumber);
  BitRate = a.Bitrate;
  FinishTexts(AFileName, false);  // the WMA title is taken as it stands
  Format = aifWMA;
  return true;
}

bool TAudioInfo::ReadWAV(const std::string& AFileName) {
  if (!MediaFileExists(AFileName)) return false;
  TWAVTag w;
  if (!w.ReadFromFile(AFileName)) return ReadFromFileName(AFileName);
  Title = w.Title;
  Artist = MediaTrim(w.Artist);
  SetDuration(w.Duration);
  Track = MediaTrim(w.Track);
  Year = MediaTrim(w.Year);
  Album = MediaTrim(w.Album);
  Genre = MediaTrim(w.Genre);
  Comment = MediaTrim(w.Comment);
  Channels = w.GetChannels();
  SampleRate = w.SampleRate;
  BitRate = MediaRoundToInt32(w.BitRate / 1024.0);
  FinishTexts(AFileName);
  Format = aifWAV;
  return true;
}

bool TAudioInfo::ReadWavPack(const std::string& AFileName) {
  if (!MediaFileExists(AFileName)) return false;
  TWavePackTag w;
  if (!w.ReadFromFile(AFileName)) return ReadFromFileName(AFileName);
  Title = w.Title;
  Artist = MediaTrim(w.Artist);
  SetDuration(w.Duration);
  Track = w.Track;
  Year = MediaTrim(w.Year);
  Album = MediaTrim(w.Album);
  Genre = MediaTrim(w.Genre);
  Comment = MediaTrim(w.Comment);
  DiscNumber = MediaTrim(w.DiscNumber);
  Channels = w.GetChannels();
  SampleRate = w.SampleRate;
  BitRate = MediaRoundToInt32(w.Bitrate / 1024.0);
  // A file without a tag keeps its stream data and takes artist and title
  // from its name, as a file whose tag reader fails does (dropping the
  // stream data showed a duration of 0 for every untagged file).
  if (!w.Exists) ReadFromFileName(AFileName);
  FinishTexts(AFileName);
  Format = aifWV;
  return true;
}

bool TAudioInfo::ReadMonkeysAudio(const std::string& AFileName) {
  if (!MediaFileExists(AFileName)) return false;
  TMonkeysAudioTag m;
  if (!m.ReadFromFile(AFileName)) return ReadFromFileName(AFileName);
  Title = m.Title;
  Artist = MediaTrim(m.Artist);
  SetDuration(m.Duration);
  Track = m.Track;
  Year = MediaTrim(m.Year);
  Album = MediaTrim(m.Album);
  Genre = MediaTrim(m.Genre);
  Comment = MediaTrim(m.Comment);
  DiscNumber = MediaTrim(m.DiscNumber);
  Channels = m.GetChannels();
  SampleRate = MediaFitInt32(m.SampleRate);
  BitRate = MediaRoundToInt32(double(m.Bitrate) / 1024.0);
  // A file without a tag keeps its stream data and takes artist and title
  // from its name, as a file whose tag reader fails does (dropping the
  // stream data showed a duration of 0 for every untagged file).
  if (!m.Exists) ReadFromFileName(AFileName);
  FinishTexts(AFileName);
  Format = aifAPE;
  return true;
}

// The copy shared by the container readers (Matroska, MPEG-4, RealMedia).
template <class T>
static void CopyContainer(TAudioInfo& AInfo, const T& AReader) {
  AInfo.Artist = MediaTrim(AReader.Artist);
  AInfo.Title = MediaTrim(AReader.Title);
  AInfo.Album = MediaTrim(AReader.Album);
  AInfo.Year = MediaTrim(AReader.Year);
  AInfo.Genre = MediaTrim(AReader.Genre);
  AInfo.Track = MediaTrim(AReader.Track);
  AInfo.Comment = MediaTrim(AReader.Comment);
  AInfo.DiscNumber = MediaTrim(AReader.DiscNumber);
  AInfo.DurationExact = AReader.DurationExact;
  AInfo.Duration = MediaRoundToInt32(AReader.DurationExact);
  AInfo.SampleRate = AReader.AudioSampleRate;
  AInfo.Channels = AReader.AudioChannels;
  AInfo.BitRate = AReader.Bitrate;
}

bool TAudioInfo::ReadMKA(const std::string& AFileName) {
  if (!MediaFileExists(AFileName)) return false;
  TMediaInfoMatroska m;
  if (!m.ReadFromFile(AFileName)) return ReadFromFileName(AFileName);
  CopyContainer(*this, m);
  FinishTexts(AFileName);
  Format = aifMKA;
  return true;
}

bool TAudioInfo::ReadM4A(const std::string& AFileName) {
  if (!MediaFileExists(AFileName)) return false;
  TMediaInfoMP4 m;
  // An image of the family (HEIF, HEIC, AVIF, CR3) holds no sound: an AVIF
  // named x.m4a was reported as M4A audio.
  if (!m.ReadFromFile(AFileName) || m.MediaKind == 2) return ReadFromFileName(AFileName);
  CopyContainer(*this, m);
  FinishTexts(AFileName);
  Format = aifM4A;
  return true;
}

bool TAudioInfo::ReadRA(const std::string& AFileName) {
  if (!MediaFileExists(AFileName)) return false;
  TMediaInfoRM m;
  if (!m.ReadFromFile(AFileName)) return ReadFromFileName(AFileName);
  CopyContainer(*this, m);
  FinishTexts(AFileName);
  Format = aifRM;
  return true;
}

bool TAudioInfo::ReadMIDI(const std::string& AFileName) {
  if (!MediaFileExists(AFileName)) return false;
  TFileStream fs(AFileName);
  const int64_t size = fs.GetSize();
  if (size < 22) return false;
  char magic[5] = {0, 0, 0, 0, 0};
  fs.Read(magic, 4);
  if (std::strcmp(magic, "MThd") != 0) return false;
  fs.SetPosition(14);
  for (;;) {
    uint8_t ch[8];
    if (fs.Read(ch, 8) < 8 || std::memcmp(ch, "MTrk", 4) != 0) break;
    int64_t len = GetDWordBE(ch + 4);
    if (size < fs.GetPosition() + len + 1) break;
    fs.Seek(len, soFromCurrent);
  }
  Format = aifMIDI;
  return true;
}

bool TAudioInfo::ReadAAC(const std::string& AFileName) {
  static const int32_t kRates[13] = {96000, 88200, 64000, 48000, 44100, 32000, 24000,
                                     22050, 16000, 12000, 11025, 8000,  7350};
  if (!MediaFileExists(AFileName)) return false;
  TFileStream fs(AFileName);
  TBufferedStream bs(fs);
  const int64_t size = bs.GetSize();
  bs.SetPosition(0);
  int64_t payloadTotal = 0;
  int32_t rate = 0, channels = 0;
  double seconds = 0;
  while (bs.GetPosition() + 7 <= size) {
    uint8_t h[7];
    if (bs.Read(h, 7) < 7) break;
    if (h[0] != 0xFF || (h[1] & 0xF0) != 0xF0 || ((h[1] >> 1) & 3) != 0) break;
    int idx = (h[2] >> 2) & 0x0F;
    if (idx <= 12) rate = kRates[idx];
    channels = ((h[2] & 1) << 2) | (h[3] >> 6);
    int64_t frameLen = (int64_t(h[3] & 3) << 11) | (int64_t(h[4]) << 3) | (h[5] >> 5);
    int rawBlocks = (h[6] & 3) + 1;
    if (rate > 0) seconds += double(rawBlocks) * 1024.0 / rate;
    int64_t payload = frameLen - 7;
    // A frame shorter than its own header cannot lead to the next one.
    if (payload < 0) break;
    payloadTotal += payload;
    if (bs.GetPosition() + payload + 7 > size) break;
    bs.Seek(payload, soFromCurrent);
  }
  DurationExact = seconds;
  if (DurationExact <= 0) return false;
  Duration = MediaRoundToInt32(DurationExact);
  BitRate = MediaRoundToInt32(double(payloadTotal) * 8.0 / (DurationExact * 1000.0));
  SampleRate = rate;
  Channels = ChannelCountToAudioChannels(channels);
  Format = aifAAC;
  return true;
}

bool TAudioInfo::ReadAC3(const std::string& AFileName) {
  static const int32_t kBitRates[19] = {32,  40,  48,  56,  64,  80,  96,  112, 128, 160,
                                        192, 224, 256, 320, 384, 448, 512, 576, 640};
  static const int32_t kChannels[8] = {2, 1, 2, 3, 3, 4, 4, 5};
  if (!MediaFileExists(AFileName)) return false;
  TFileStream fs(AFileName);
  const int64_t size = fs.GetSize();
  uint8_t b[7];
  if (size < 7 || fs.Read(b, 7) < 7 || b[0] != 0x0B || b[1] != 0x77) return false;
  static const int32_t kRates[4] = {48000, 44100, 32000, 0};
  SampleRate = kRates[b[4] >> 6];
  int code = b[4] & 0x3F;
  if (code < 38) {
    int32_t br = kBitRates[code / 2];
    DurationExact = double(size) * 8.0 / (double(br) * 1000.0);
    Duration = MediaRoundToInt32(DurationExact);
    BitRate = br;
  }
  Channels = ChannelCountToAudioChannels(kChannels[b[6] >> 5]);
  Format = aifAC3;
  return true;
}
