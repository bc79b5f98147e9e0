#include "QNKAudioInfoFLAC.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "QNKMediaInfoBaseText.h"
#include "QNKMediaInfoOGG.h"

int64_t ReadBytes(TStream& AStream, void* ABuffer, int64_t ACount) {
  if (ACount <= 0) return 0;
  std::memset(ABuffer, 0, static_cast<size_t>(ACount));
  return AStream.Read(ABuffer, ACount);
}

uint32_t SyncsafeToInt(const uint8_t* ABytes, int ACount) {
  uint32_t v = 0;
  for (int i = 0; i < ACount; ++i) v = (v << 7) | (ABytes[i] & 0x7F);
  return v;
}

int64_t GetID3v2Size(TStream& AStream) {
  AStream.SetPosition(0);
  uint8_t h[10];
  if (ReadBytes(AStream, h, 10) < 10 || std::memcmp(h, "ID3", 3) != 0) return 0;
  int64_t size = int64_t(SyncsafeToInt(h + 6, 4)) + 10;
  return size > AStream.GetSize() ? 0 : size;
}

// ---------------------------------------------------------------------------
// TBufferedStream

TBufferedStream::TBufferedStream(TStream& ASource) : FSource(ASource) {
  FBufferStart = ASource.GetPosition();
  FSize = ASource.GetSize();
}

TBufferedStream::~TBufferedStream() {
  try {
    if (FDirty && FBufferCount > 0) FlushBuffer();
  } catch (...) {
  }
}

void TBufferedStream::FlushBuffer() {
  FSource.SetPosition(FBufferStart);
  FSource.Write(FBuffer, FBufferCount);
}

int64_t TBufferedStream::Read(void* ABuffer, int64_t ACount) {
  if (FDirty) {
    if (FBufferCount > 0) FlushBuffer();
    FDirty = false;
    FBufferStart += FBufferPos;
    FSource.SetPosition(FBufferStart);
    FBufferPos = FBufferCount = 0;
  }
  auto* out = static_cast<uint8_t*>(ABuffer);
  int64_t done = 0;
  while (done < ACount) {
    if (FBufferPos >= FBufferCount) {
      FBufferStart += FBufferCount;
      FSource.SetPosition(FBufferStart);
      FBufferCount = static_cast<int32_t>(FSource.Read(FBuffer, kBufferSize));
      FBufferPos = 0;
      if (FBufferCount <= 0) {
        FBufferCount = 0;
        break;
      }
    }
    int64_t n = std::min<int64_t>(ACount - done, FBufferCount - FBufferPos);
    std::memcpy(out + done, FBuffer + FBufferPos, static_cast<size_t>(n));
    FBufferPos += static_cast<int32_t>(n);
    done += n;
  }
  return done;
}

int64_t TBufferedStream::Write(const void* ABuffer, int64_t ACount) {
  if (!FDirty) {
    FDirty = true;
    FBufferStart += FBufferPos;
    FSource.SetPosition(FBufferStart);
    FBufferPos = FBufferCount = 0;
  }
  const auto* in = static_cast<const uint8_t*>(ABuffer);
  int64_t done = 0;
  while (done < ACount) {
    int64_t n = std::min<int64_t>(ACount - done, kBufferSize - FBufferPos);
    std::memcpy(FBuffer + FBufferPos, in + done, static_cast<size_t>(n));
    FBufferPos += static_cast<int32_t>(n);
    done += n;
    if (FBufferPos > FBufferCount) FBufferCount = FBufferPos;
    if (FBufferStart + FBufferCount > FSize) FSize = FBufferStart + FBufferCount;
    if (FBufferCount == kBufferSize) {
      FlushBuffer();
      FBufferStart += FBufferCount;
      FBufferPos = FBufferCount = 0;
    }
  }
  return done;
}

int64_t TBufferedStream::Seek(int64_t AOffset, TSeekOrigin AOrigin) {
  int64_t target = AOrigin == soFromBeginning ? AOffset
                   : AOrigin == soFromCurrent ? FBufferStart + FBufferPos + AOffset
                                              : FSize - AOffset;
  // Both directions of the end origin are seen in callers: a negative offset
  // from the end means before the end as well.
  if (AOrigin == soFromEnd && AOffset < 0) target = FSize + AOffset;
  target = std::clamp<int64_t>(target, 0, FSize);
  if (target >= FBufferStart && target <= FBufferStart + FBufferCount) {
    FBufferPos = static_cast<int32_t>(target - FBufferStart);
    return target;
  }
  if (FDirty && FBufferCount > 0) FlushBuffer();
  FDirty = false;
  FSource.SetPosition(target);
  FBufferStart = target;
  FBufferPos = FBufferCount = 0;
  return target;
}

void TBufferedStream::SetSize(int64_t ASize) {
  if (ASize == FSize) return;
  if (FDirty && FBufferCount > 0) FlushBuffer();
  FDirty = false;
  FSource.SetSize(ASize);
  FBufferStart = FSize = ASize;
  FBufferPos = FBufferCount = 0;
}

// ---------------------------------------------------------------------------
// TVorbisComment, TFlacTag

std::string TVorbisComment::GetAsText() {
  if (Format != 1) return "";
  std::string s = Data.Data();
  for (char& c : s)
    if (static_cast<unsigned char>(c) < 32 && c != '\n' && c != '\r') c = ' ';
  Data.SetPosition(0);
  return MediaUTF8ToUTF8Lax(s);
}

void TFlacTag::ClearStreamData() {
  std::memset(FMarker, 0, sizeof FMarker);
  std::memset(FInfoHeader, 0, sizeof FInfoHeader);
  std::memset(FInfo, 0, sizeof FInfo);
  std::memset(FOggHeader, 0, sizeof FOggHeader);
  Kind = 0;
  ChannelCount = 0;
  SampleRate = 0;
  BitsPerSample = 0;
  Samples = FileSize = AudioDataOffset = AudioDataSize = 0;
  BitRate = 0;
  VorbisCommentOffset = 0;
  VorbisCommentSize = VorbisCommentIndex = PaddingSize = PaddingIndex = 0;
  PaddingLast = MultiplePadding = false;
  MetaDataSize = 0;
  HasFields = LastBlockSeen = false;
  Blocks.clear();
}

void TFlacTag::Clear() {
  ClearStreamData();
  Vendor.clear();
  Album.clear();
  Artist.clear();
  Comment.clear();
  Genre.clear();
  Title.clear();
  Date.clear();
  TrackNumber.clear();
  DiscNumber.clear();
  Comments.clear();
}

bool TFlacTag::IsValid() const {
  bool marker = (Kind == 1 && std::memcmp(FMarker, "fLaC", 4) == 0) ||
                (Kind == 2 && std::memcmp(FOggHeader + 9, "fLaC", 4) == 0);
  return marker && ChannelCount > 0 && SampleRate > 0 && BitsPerSample > 0 && Samples > 0;
}

double TFlacTag::Duration() const { return IsValid() ? double(Samples) / SampleRate : 0; }

TAudioInfoChannels TFlacTag::Channels() const {
  if (!IsValid()) return aicUnknown;
  return ChannelCount == 1 ? aicMono : ChannelCount == 2 ? aicStereo : aicMultiChannel;
}

std::string TFlacTag::GetFieldText(const std::string& AName) const {
  std::string n = MediaUpperASCII(AName);
  for (const auto& c : Comments)
    if (MediaUpperASCII(c->Name) == n) return c->Format == 1 ? c->GetAsText() : "";
  return "";
}

TVorbisComment* TFlacTag::AddComment(const std::string& AName) {
  auto c = std::make_unique<TVorbisComment>(this);
  c->Name = AName;
  c->Index = static_cast<int32_t>(Comments.size());
  Comments.push_back(std::move(c));
  return Comments.back().get();
}

void TFlacTag::DecodeStreamInfo(const uint8_t* b) {
  std::memcpy(FInfo, b, 34);
  SampleRate = int32_t((uint32_t(b[10]) << 12) | (uint32_t(b[11]) << 4) | (b[12] >> 4));
  ChannelCount = static_cast<uint8_t>(((b[12] >> 1) & 7) + 1);
  BitsPerSample = static_cast<uint8_t>((((b[12] & 1) << 4) | (b[13] >> 4)) + 1);
  // The sample count has 36 bits: the low 4 bits of byte 13 and bytes 14 to
  // 17. Keeping only the low 32 bits read a 192 kHz stream of
  // 2^32 + 11,520,000 samples (22,429.6 s) as 60 s.
  Samples = (int64_t(b[13] & 0x0F) << 32) | int64_t(GetDWordBE(b + 14));
}

// A text whose length runs past the end of its block is no text: kept as
// far as the stream went, a title of length 0xFFFFFFFF held the audio data.
// It is dropped, and so is every field after it; the fields before it stay.
void TFlacTag::ReadComments(TStream& S, bool AParseTags, const std::function<void(int64_t)>& ARefill, int64_t AEnd) {
  auto need = [&](int64_t n) {
    if (ARefill) ARefill(n);
  };
  auto fits = [&](int64_t n) { return S.GetPosition() + n <= AEnd && S.Remaining() >= n; };
  need(4);
  uint32_t vendorLen = S.ReadDWordLE();
  if (vendorLen > 0) {
    need(std::min<int64_t>(vendorLen, std::max<int64_t>(0, AEnd - S.GetPosition())));
    if (!fits(vendorLen)) return;
    Vendor = MediaUTF8ToUTF8Lax(S.ReadStr(vendorLen));
  }
  need(4);
  if (S.Remaining() < 4) return;
  // Repair: the fields end with the stream. A field count of 0xFFFFFFFF in
  // a short block went on reading empty fields past the end for four
  // billion rounds; the loop stops when no length is left to read.
  uint32_t count = S.ReadDWordLE();
  HasFields = count > 0;
  for (uint32_t i = 0; i < count; ++i) {
    need(4);
    if (S.Remaining() < 4) break;
    // A length of 2^31 or more fits no block; taken as negative, it was
    // skipped and the field's own bytes read as the next length.
    const int64_t len = S.ReadDWordLE();
    if (len == 0) continue;
    need(std::min<int64_t>(len, std::max<int64_t>(0, AEnd - S.GetPosition())));
    if (!fits(len)) break;
    std::string field = S.ReadStr(len);
    if (AParseTags) {
      size_t eq = field.find('=');
      if (eq != std::string::npos) {
        // Repair: the name is kept as the raw bytes before "=" (ASCII letters
        // in upper case), not as decoded text: a field whose bytes are not
        // valid UTF-8 lost its name and value when the whole field was
        // decoded first.
        TVorbisComment* c = AddComment(MediaUpperASCII(field.substr(0, eq)));
        std::string value = field.substr(eq + 1);
        c->Data.Write(value.data(), static_cast<int64_t>(value.size()));
        c->Data.SetPosition(0);
        c->Format = 1;
      }
    }
  }
  SetVorbisDescriptiveTexts(*this);
}

int32_t TFlacTag::ReadBlocks(TStream& S, bool AParseTags, const std::function<void(int64_t)>& ARefill) {
  auto need = [&](int64_t n) {
    if (ARefill) ARefill(n);
  };
  int32_t counter = 0;
  bool paddingSeen = false;
  for (;;) {
    need(4);
    uint8_t h[4];
    // The stream ended without a last block: the loop ends here, as reading
    // on would take zero-filled headers (empty blocks) for ever.
    if (S.Read(h, 4) < 4) return -1;
    ++counter;
    int64_t len = (int64_t(h[1]) << 16) | (int64_t(h[2]) << 8) | h[3];
    int type = h[0] & 0x7F;
    bool last = h[0] & 0x80;
    if (len == 0) {
      MetaDataSize += 4;
    } else if (type == 4) {
      VorbisCommentOffset = S.GetPosition();
      VorbisCommentSize = static_cast<int32_t>(len);
      VorbisCommentIndex = counter;
      need(len);
      ReadComments(S, AParseTags, ARefill, VorbisCommentOffset + len);
      // Repair: the next block starts at the end of the comment block as its
      // header gives it, wherever the fields ended: fields shorter or longer
      // than the block (a damaged count or length) put the next header
      // read in the middle of the data.
      S.SetPosition(VorbisCommentOffset + len);
    } else if (type == 1 && !paddingSeen) {
      paddingSeen = true;
      PaddingSize = static_cast<int32_t>(len);
      PaddingLast = last;
      PaddingIndex = counter;
      need(len);
      S.Seek(len, soFromCurrent);
    } else if (type > 6) {
      return FLAC_RESULT_OK;
    } else {
      if (type == 1) MultiplePadding = true;
      need(len);
      if (type == 6) {
        S.Seek(len, soFromCurrent);
      } else {
        TMetaData m;
        std::memcpy(m.Header, h, 4);
        m.BlockType = type;
        m.Data = std::make_unique<TMemoryStream>(S.ReadStr(len));
        Blocks.push_back(std::move(m));
      }
      MetaDataSize += static_cast<int32_t>(len + 4);
    }
    if (last) {
      LastBlockSeen = true;
      return FLAC_RESULT_OK;
    }
  }
}

int32_t TFlacTag::ReadFromStream(TStream& AStream, bool ABuffered, bool AParseTags) {
  try {
    return DoReadFromStream(AStream, ABuffered, AParseTags);
  } catch (const std::exception&) {
    return FLAC_RESULT_START;
  }
}

int32_t TFlacTag::DoReadFromStream(TStream& AStream, bool ABuffered, bool AParseTags) {
  int32_t code = FLAC_RESULT_START;
  std::unique_ptr<TBufferedStream> buffered;
  if (ABuffered) buffered = std::make_unique<TBufferedStream>(AStream);
  TStream& S = buffered ? static_cast<TStream&>(*buffered) : AStream;
  ClearStreamData();
  if (S.GetSize() == 0) return FLAC_RESULT_EMPTY;
  FileSize = S.GetSize();
  int64_t id3 = GetID3v2Size(S);
  S.SetPosition(id3);
  uint8_t head[42];
  ReadBytes(S, head, 42);
  TStream* readStream = &S;
  if (std::memcmp(head, "fLaC", 4) == 0) {
    Kind = 1;
    std::memcpy(FMarker, head, 4);
    std::memcpy(FInfoHeader, head + 4, 4);
    DecodeStreamInfo(head + 8);
    if (head[4] & 0x80) {
      code = FLAC_RESULT_ONLY_STREAMINFO;
    } else {
      int32_t r = ReadBlocks(S, AParseTags, nullptr);
      // Metadata that ends with the stream (a truncated file) counts as read.
      code = r < 0 ? FLAC_RESULT_OK : r;
    }
  } else {
    S.SetPosition(id3);
    uint8_t page[282];
    ReadBytes(S, page, 282);
    if (std::memcmp(page, "OggS", 4) == 0) {
      S.SetPosition(id3 + 28);
      ReadBytes(S, FOggHeader, 51);
      const uint8_t* o = FOggHeader;
      if (o[0] == 0x7F && std::memcmp(o + 1, "FLAC", 4) == 0 && o[5] == 1 && std::memcmp(o + 9, "fLaC", 4) == 0) {
        Kind = 2;
        DecodeStreamInfo(o + 17);
        if (o[13] & 0x80) {
          code = FLAC_RESULT_ONLY_STREAMINFO;
        } else {
          // The Ogg FLAC variant: the metadata blocks follow in the pages'
          // payloads.
          ogg::TOGGStream pages(&S);
          TMemoryStream mem;
          pages.ReadPagePayload(mem);
          mem.SetPosition(0);
          auto refill = [&](int64_t n) {
            while (mem.GetSize() - mem.GetPosition() < n) {
              int64_t pos = mem.GetPosition();
              mem.Seek(0, soFromEnd);
              bool ok = pages.ReadPagePayload(mem);
              mem.SetPosition(pos);
              if (!ok) break;
            }
          };
          int32_t r = ReadBlocks(mem, AParseTags, refill);
          code = r < 0 ? FLAC_RESULT_OK : r;
        }
      } else {
        code = o[5] == 1 ? FLAC_RESULT_INVALID : FLAC_RESULT_OGG_NOT_FLAC;
      }
    } else {
      code = FLAC_RESULT_INVALID;
    }
  }
  if (IsValid()) {
    AudioDataOffset = readStream->GetPosition();
    AudioDataSize = FileSize - AudioDataOffset;
    double d = Duration();
    // A bit rate that does not fit (1 sample at 1,048,575 Hz in a file of
    // 1,000,000 bytes gave 2,147,483,647 kbit/s) is no bit rate: 0, as for
    // other containers whose sizes give no usable rate.
    const double rate = double(FileSize - AudioDataOffset) / 1000.0 * 8.0 / d;
    BitRate = MediaBitRate(rate, 1000);
  } else if (code == FLAC_RESULT_START || code == FLAC_RESULT_OK) {
    // Metadata without usable stream information is not a FLAC stream: a
    // read reported as done would show a duration and bit rate of 0.
    code = FLAC_RESULT_INVALID;
  }
  return code;
}

bool TFlacTag::ReadFromFile(const std::string& AFileName) {
  Clear();
  const std::unique_ptr<TFileStream> fs = OpenMediaFile(AFileName);
  if (!fs) return false;
  // A stream whose only metadata is its stream information (no tags) is as
  // much a FLAC file as a tagged one. Reporting it as unread sent every
  // untagged FLAC file to the file-name fallback, which shows no duration,
  // sample rate or bit rate.
  const int32_t code = ReadFromStream(*fs, true, true);
  return code == FLAC_RESULT_OK || (code == FLAC_RESULT_ONLY_STREAMINFO && IsValid());
}
