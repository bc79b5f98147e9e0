#include "QNKAudioInfoMP3.h"

#include <cstring>

#include "QNKBasic.h"
#include "QNKMediaInfoBaseText.h"

const std::vector<std::string>& GenreList() {
  static const std::vector<std::string> list = {
      "Blues", "Classic Rock", "Country", "Dance", "Disco", "Funk", "Grunge", "Hip-Hop", "Jazz", "Metal",
      "New Age", "Oldies", "", "Pop", "R&B", "Rap", "Reggae", "Rock", "Techno", "Industrial",
      "Alternative", "Ska", "Death Metal", "Pranks", "Soundtrack", "Euro-Techno", "Ambient", "Trip-Hop", "Vocal",
      "Jazz+Funk", "Fusion", "Trance", "Classical", "Instrumental", "Acid", "House", "Game", "Sound Clip",
      "Gospel", "Noise", "AlternRock", "Bass", "Soul", "Punk", "Space", "Meditative", "Instrumental Pop",
      "Instrumental Rock", "Ethnic", "Gothic", "Darkwave", "Techno-Industrial", "Electronic", "Pop-Folk",
      "Eurodance", "Dream", "Southern Rock", "Comedy", "Cult", "Gangsta", "Top 40", "Christian Rap", "Pop/Funk",
      "Jungle", "Native American", "Cabaret", "New Wave", "Psychadelic", "Rave", "Showtunes", "Trailer", "Lo-Fi",
      "Tribal", "Acid Punk", "Acid Jazz", "Polka", "Retro", "Musical", "Rock & Roll", "Hard Rock", "Folk",
      "Folk-Rock", "National Folk", "Swing", "Fast Fusion", "Bebob", "Latin", "Revival", "Celtic", "Bluegrass",
      "Avantgarde", "Gothic Rock", "Progessive Rock", "Psychedelic Rock", "Symphonic Rock", "Slow Rock",
      "Big Band", "Chorus", "Easy Listening", "Acoustic", "Humour", "Speech", "Chanson", "Opera",
      "Chamber Music", "Sonata", "Symphony", "Booty Bass", "Primus", "Porn Groove", "Satire", "Slow Jam", "Club",
      "Tango", "Samba", "Folklore", "Ballad", "Power Ballad", "Rhythmic Soul", "Freestyle", "Duet", "Punk Rock",
      "Drum Solo", "A capella", "Euro-House", "Dance Hall"};
  return list;
}

// ---------------------------------------------------------------------------
// ID3v1

void TID3v1Tag::Clear() {
  Title = Artist = Album = Comment = Year = std::string(30, '\0');
  Track = Genre = 0;
  Exists = IsV11 = false;
}

int32_t TID3v1Tag::ReadFromStream(TStream& AStream) {
  try {
    Clear();
    uint8_t b[128];
    AStream.Seek(-128, soFromEnd);
    if (AStream.GetSize() < 128 || AStream.Read(b, 128) < 128) return ID3_RESULT_READ_ERROR;
    if (std::memcmp(b, "TAG", 3) != 0) return ID3_RESULT_NO_TAG;
    Exists = true;
    IsV11 = b[125] == 0 && b[126] != 0;
    auto field = [&](int off, int len) { return std::string(reinterpret_cast<const char*>(b + off), len); };
    Title = field(3, 30);
    Artist = field(33, 30);
    Album = field(63, 30);
    Year = TrimRight(field(93, 4));
    if (IsV11) {
      Comment = field(97, 28) + std::string(2, '\0');
      Track = b[126];
    } else {
      Comment = field(97, 30);
      Track = 0;
    }
    Genre = b[127];
    return ID3_RESULT_OK;
  } catch (const std::exception&) {
    return ID3_RESULT_EXCEPTION;
  }
}

std::string TID3v1Tag::GetGenre() const { return Genre < GenreList().size() ? GenreList()[Genre] : ""; }

// ---------------------------------------------------------------------------
// ID3v2

namespace {
const char* const kFrameIDs2 = "TP1TT2TALTYETCOCOMTRKULTPICTCMTOATCRTENTLATSSTMTTLETPBTOFTOLTORTOTTPA";
const char* const kFrameIDs3 =
    "TPE1TIT2TALBTYERTCONCOMMTRCKUSLTAPICTCOMTOPETCOPTENCTLANTSSETMEDTLENTPUBTOFNTOLYTORYTOALTPOS";
const char* const kFrameIDs4 =
    "TPE1TIT2TALBTDRCTCONCOMMTRCKUSLTAPICTCOMTOPETCOPTENCTLANTSSETMEDTLENTPUBTOFNTOLYTDORTOALTPOS";
constexpr int32_t kFrameIDCount = 23;

// A sync-safe size: byte 0 x 2^21 + byte 1 x 2^14 + byte 2 x 2^7 + byte 3, on
// the bytes as they stand. A valid sync-safe byte has its high bit clear, and
// then this is the usual value; taggers that wrote version 2.4 frame sizes
// as plain numbers (00 00 00 C8 for 200 bytes) are read right too, where
// masking each byte to 7 bits read 72 and lost the frames behind.
uint32_t SyncSafe4(const uint8_t* p) {
  return uint32_t(p[0]) * (1u << 21) + uint32_t(p[1]) * (1u << 14) + uint32_t(p[2]) * (1u << 7) + uint32_t(p[3]);
}

// Offset of the terminator after the description (byte 4 on); -1 without one.
// ATermLen receives the terminator's length.
int64_t FindDescriptionEnd(const std::string& AData, int& ATermLen) {
  if (AData.empty()) return -1;
  uint8_t enc = static_cast<uint8_t>(AData[0]);
  if (enc == 1 || enc == 2) {
    ATermLen = 2;
    for (size_t i = 4; i + 1 < AData.size(); i += 2)
      if (AData[i] == 0 && AData[i + 1] == 0) return static_cast<int64_t>(i);
    return -1;
  }
  ATermLen = 1;
  for (size_t i = 4; i < AData.size(); ++i)
    if (AData[i] == 0) return static_cast<int64_t>(i);
  return -1;
}

std::string DescriptionOf(const std::string& AData) {
  int term = 1;
  int64_t end = FindDescriptionEnd(AData, term);
  if (end < 0) return "";
  return ID3DecodeText(AData, 4, static_cast<uint8_t>(AData[0]), end - 4);
}

std::string TextAfterDescription(const std::string& AData) {
  int term = 1;
  int64_t end = FindDescriptionEnd(AData, term);
  if (end < 0) return "";
  int64_t start = end + term;
  return ID3DecodeText(AData, start, static_cast<uint8_t>(AData[0]), static_cast<int64_t>(AData.size()) - start);
}
}  // namespace

std::string ID3DecodeText(const std::string& AData, int64_t AOffset, int32_t AEncoding, int64_t ALength) {
  if (ALength <= 0 || AOffset < 0 || AOffset >= static_cast<int64_t>(AData.size())) return "";
  if (ALength > static_cast<int64_t>(AData.size()) - AOffset) ALength = static_cast<int64_t>(AData.size()) - AOffset;
  const auto* p = reinterpret_cast<const uint8_t*>(AData.data()) + AOffset;
  size_t n = static_cast<size_t>(ALength);
  switch (AEncoding) {
    case 0: return MediaTrim(MediaLatin1ToUTF8(std::string(reinterpret_cast<const char*>(p), n)));
    case 3: return MediaTrim(std::string(reinterpret_cast<const char*>(p), n));
    case 1: {
      if (n <= 2) return "";
      bool be = p[0] == 0xFE && p[1] == 0xFF;
      size_t end = n;
      if (p[n - 2] == 0 && p[n - 1] == 0) end -= 2;
      if (end <= 2) return "";
      return MediaTrim(MediaUTF16ToUTF8(p + 2, end - 2, be));
    }
    case 2: {
      size_t end = n & ~size_t(1);
      if (end >= 2 && p[end - 2] == 0 && p[end - 1] == 0) end -= 2;
      return MediaTrim(MediaUTF16ToUTF8(p, end, true));
    }
    default: return "";
  }
}

std::string ParseGenre(const std::string& AText) {
  size_t a = AText.find('('), b = AText.find(')');
  size_t pa = a == std::string::npos ? 0 : a + 1;  // 1-based positions, 0 for none
  size_t pb = b == std::string::npos ? 0 : b + 1;
  if (pa < pb) {
    std::string num = AText.substr(pa, pb - pa - 1);  // the characters between them
    // A decimal number only: the integer parser also takes "$", "x", "0x",
    // "%" and "&" forms, which are no genre numbers.
    int32_t v = 255;
    if (num.find_first_of("$xX%&") != std::string::npos || !TryStrToInt(num, v)) v = 255;
    uint8_t g = static_cast<uint8_t>(v);
    if (g < 126) return GenreList()[g];
  }
  return AText;
}

void TID3v2Tag::Clear() {
  Frames.clear();
  Version = 3;
  Revision = 0;
  Size = 0;
  Exists = false;
  PaddingSize = 0;
  PaddingFound = false;
  FlagUnsynchronisation = FlagExtendedHeader = FlagExperimental = FlagFooter = false;
}

int32_t TID3v2Tag::ReadHeader(TStream& AStream) {
  Exists = false;
  Size = 0;
  FlagUnsynchronisation = FlagExtendedHeader = FlagExperimental = FlagFooter = false;
  PaddingSize = 0;
  Version = 3;
  try {
    uint8_t h[10];
    AStream.SetPosition(0);
    AStream.ReadBuffer(h, 10);
    if (std::memcmp(h, "ID3", 3) != 0) return ID3_RESULT_NO_TAG;
    if (h[3] < 2 || h[3] > 4) return ID3_RESULT_BAD_VERSION;
    Size = static_cast<int32_t>(SyncSafe4(h + 6)) + 10;
    Exists = true;
    FlagUnsynchronisation = h[5] & 0x80;
    if (h[3] >= 3) {
      FlagExtendedHeader = h[5] & 0x40;
      FlagExperimental = h[5] & 0x20;
    }
    if (h[3] == 4) {
      FlagFooter = h[5] & 0x10;
      if (FlagFooter) Size += 10;
    }
    Version = h[3];
    Revision = h[4];
    if (FlagExtendedHeader) {
      uint8_t e[6];
      AStream.ReadBuffer(e, 6);
      int64_t skip = Version == 4 ? int64_t(SyncSafe4(e)) - 6 : int64_t(GetDWordBE(e)) - 2;
      if (skip > 0) AStream.Seek(skip, soFromCurrent);
    }
    return ID3_RESULT_OK;
  } catch (const EReadError&) {
    return ID3_RESULT_READ_ERROR;
  } catch (const std::exception&) {
    return ID3_RESULT_EXCEPTION;
  }
}

int32_t TID3v2Tag::ReadFrames(TStream& AStream, int64_t AStart) {
  const int headerSize = Version == 2 ? 6 : 10;
  const int idLen = Version == 2 ? 3 : 4;
  try {
    if (AStream.GetPosition() != AStart) AStream.SetPosition(AStart);
    Frames.clear();
    PaddingFound = false;
    int64_t streamSize = AStream.GetSize();
    while (AStream.GetPosition() < int64_t(Size) - PaddingSize && AStream.GetPosition() < streamSize) {
      uint8_t h[10];
      AStream.ReadBuffer(h, headerSize);
      bool validID = true;
      for (int i = 0; i < idLen; ++i)
        if (!((h[i] >= '0' && h[i] <= '9') || (h[i] >= 'A' && h[i] <= 'Z'))) validID = false;
      if (!validID) {
        PaddingSize = static_cast<int32_t>(Size - (AStream.GetPosition() - headerSize));
        PaddingFound = true;
        break;
      }
      TID3v2Frame f;
      f.ID.assign(reinterpret_cast<const char*>(h), idLen);
      if (Version == 2)
        f.Size = static_cast<int32_t>((uint32_t(h[3]) << 16) | (uint32_t(h[4]) << 8) | h[5]);
      else if (Version == 4)
        f.Size = static_cast<int32_t>(SyncSafe4(h + 4));
      else
        f.Size = static_cast<int32_t>(GetDWordBE(h + 4));
      f.Header.assign(reinterpret_cast<const char*>(h), headerSize);
      if (f.Size > 0) {
        // A size beyond the end of the stream is a read error; checked before
        // anything is allocated.
        if (f.Size > AStream.Remaining()) throw EReadError("Stream read error");
        f.Data.resize(static_cast<size_t>(f.Size));
        AStream.ReadBuffer(f.Data.data(), f.Size);
      }
      Frames.push_back(std::move(f));
    }
    return ID3_RESULT_OK;
  } catch (const EReadError&) {
    return ID3_RESULT_READ_ERROR;
  } catch (const std::exception&) {
    return ID3_RESULT_EXCEPTION;
  }
}

int32_t TID3v2Tag::ReadFromStream(TStream& AStream) {
  Clear();
  int32_t r = ReadHeader(AStream);
  if (Exists && r == ID3_RESULT_OK) r = ReadFrames(AStream, AStream.GetPosition());
  return r;
}

std::string TID3v2Tag::GetFrameID(int32_t AIndex) const {
  if (AIndex < 0 || AIndex >= kFrameIDCount) return "";
  switch (Version) {
    case 2: return std::string(kFrameIDs2 + AIndex * 3, 3);
    case 3: return std::string(kFrameIDs3 + AIndex * 4, 4);
    case 4: return std::string(kFrameIDs4 + AIndex * 4, 4);
    default: return "";
  }
}

int32_t TID3v2Tag::FindFrameIndex(int32_t AIndex) const {
  std::string id = GetFrameID(AIndex);
  if (id.empty()) return -1;
  for (int32_t i = static_cast<int32_t>(Frames.size()) - 1; i >= 0; --i)
    if (Frames[i].ID == id) return i;
  return -1;
}

int32_t TID3v2Tag::FindFrameEx(int32_t AIndex, const std::string& ALanguage, const std::string& ADescription) const {
  std::string id = GetFrameID(AIndex);
  if (id.empty()) return -1;
  for (size_t i = 0; i < Frames.size(); ++i) {
    const TID3v2Frame& f = Frames[i];
    if (f.ID != id) continue;
    if (!ALanguage.empty() && ALanguage != "*" && (f.Data.size() < 4 || f.Data.compare(1, 3, ALanguage) != 0))
      continue;
    if (ADescription == "*" || DescriptionOf(f.Data) == ADescription) return static_cast<int32_t>(i);
  }
  return -1;
}

std::string TID3v2Tag::GetFrameText(int32_t AIndex) const {
  int32_t i = FindFrameIndex(AIndex);
  if (i < 0 || Frames[i].Data.empty()) return "";
  const std::string& d = Frames[i].Data;
  return ID3DecodeText(d, 1, static_cast<uint8_t>(d[0]), static_cast<int64_t>(d.size()) - 1);
}

std::string TID3v2Tag::GetFrameTextEx(int32_t AIndex, const std::string& ALanguage,
                                      const std::string& ADescription) const {
  int32_t i = FindFrameEx(AIndex, ALanguage, ADescription);
  if (i < 0) return "";
  return TextAfterDescription(Frames[i].Data);
}
