#include "QNKAudioInfoAPE.h"

#include <cstring>

#include "QNKBasic.h"
#include "QNKFormats.h"
#include "QNKMediaInfoBaseText.h"

std::string APEBinaryText(int64_t ASize) { return "BINARY " + SizeToStrByDigits(ASize); }

std::string TAPEv2Frame::GetAsText() {
  if (Format == 2) return TrimRight(APEBinaryText(Data.GetSize()));
  if (Data.GetSize() == 0) return "";
  return TrimRight(MediaSystemToUTF8(Data.Data()));
}

std::string TAPEv2Frame::GetAsAnsiText() {
  if (Format == 2) return APEBinaryText(Data.GetSize());
  return MediaSystemToUTF8(Data.Data());
}

bool TAPEv2Frame::SetAsText(const std::string& AText) {
  Data.Clear();
  Data.Write(AText.data(), static_cast<int64_t>(AText.size()));
  Data.SetPosition(0);
  Format = 1;
  return true;
}

void TAPEv2Tag::Clear() {
  Frames.clear();
  Genre.clear();
  Title.clear();
  Track.clear();
  DiscNumber.clear();
  Year.clear();
  Album.clear();
  Artist.clear();
  Comment.clear();
  FileName.clear();
  FileSize = 0;
  Duration = 0;
  Version = Flags = Size = 0;
  Exists = false;
}

TAPEv2Frame* TAPEv2Tag::AddFrame(const std::string& AName) {
  auto f = std::make_unique<TAPEv2Frame>(this);
  f->Name = AName;
  f->Index = static_cast<int32_t>(Frames.size());
  Frames.push_back(std::move(f));
  return Frames.back().get();
}

bool TAPEv2Tag::CheckPreamble(TStream& AStream) {
  try {
    char b[8];
    return AStream.Read(b, 8) == 8 && std::memcmp(b, "APETAGEX", 8) == 0;
  } catch (const std::exception&) {
    return false;
  }
}

bool TAPEv2Tag::ReadTagAndStream(const std::string& AFileName, const std::function<bool(TStream&)>& AReadStreamInfo) {
  Exists = false;
  const std::unique_ptr<TFileStream> fs = OpenMediaFile(AFileName);
  if (!fs) return false;
  ReadFromStream(*fs);
  const bool streamOk = AReadStreamInfo(*fs);
  // A file without a tag is read as well (most files carry none): refusing
  // it showed no duration, sample rate or channels for such a file. So is a
  // file whose tag is damaged (an item larger than the tag, a key that runs
  // into the footer): the tag gives no texts, but failing the whole read
  // threw the stream data away with it.
  if (streamOk) {
    FileName = AFileName;
    return true;
  }
  return false;
}

int32_t TAPEv2Tag::ReadFromStream(TStream& AStream) {
  int32_t result = APE_RESULT_EXCEPTION;
  Exists = false;
  Clear();
  int64_t saved = AStream.GetPosition();
  try {
    FileSize = AStream.GetSize();
    char tag[3] = {0, 0, 0};
    int64_t footer = FileSize - 32;
    if (FileSize >= 128) {
      AStream.SetPosition(FileSize - 128);
      if (AStream.Read(tag, 3) == 3 && std::memcmp(tag, "TAG", 3) == 0) footer = FileSize - 160;
    }
    if (footer < 0) {
      AStream.SetPosition(saved);
      return APE_RESULT_NO_TAG;
    }
    AStream.SetPosition(footer);
    if (!CheckPreamble(AStream)) {
      AStream.SetPosition(saved);
      return APE_RESULT_NO_TAG;
    }
    uint8_t f[24];
    if (AStream.Read(f, 24) < 24) {
      AStream.SetPosition(saved);
      return APE_RESULT_SHORT_FOOTER;
    }
    Version = static_cast<int32_t>(GetDWordLE(f));
    Size = static_cast<int32_t>(GetDWordLE(f + 4));
    uint32_t count = GetDWordLE(f + 8);
    Flags = static_cast<int32_t>(GetDWordLE(f + 12));
    if (Version != 1000 && Version != 2000) {
      AStream.SetPosition(saved);
      return APE_RESULT_BAD_VERSION;
    }
    int64_t footerEnd = footer + 32;
    // The tag size counts the items and the footer: a size below the
    // footer's 32 bytes or beyond the start of the file does not fit. Read
    // as it stood, the items were looked for before the start of the file
    // (0x7FFFFF00, the file's length + 100) or behind the footer (0), the
    // read failed and the file's stream data were thrown away with the tag.
    // Such a tag is skipped, as a file without a tag is.
    if (uint32_t(Size) < 32 || int64_t(uint32_t(Size)) > footerEnd) {
      AStream.SetPosition(saved);
      return APE_RESULT_NO_TAG;
    }
    AStream.SetPosition(footerEnd - int64_t(uint32_t(Size)));
    for (uint32_t i = 0; i < count; ++i) {
      uint8_t ih[8];
      AStream.ReadBuffer(ih, 8);
      uint32_t valueSize = GetDWordLE(ih);
      uint32_t itemFlags = GetDWordLE(ih + 4);
      if (itemFlags > 7) result = APE_RESULT_BAD_ITEM;
      if (valueSize > uint32_t(Size)) {
        AStream.SetPosition(saved);
        return APE_RESULT_BAD_ITEM;
      }
      // The key ends at a zero byte inside the tag. A key that runs into the
      // footer (no zero byte before it) is a damaged item: it raises a read
      // error, which ends the reading with 65535, rather than reading the
      // footer's bytes (and whatever follows) as the key.
      std::string key;
      for (;;) {
        if (AStream.GetPosition() >= footer) throw EReadError("Stream read error");
        char c;
        AStream.ReadBuffer(&c, 1);
        if (c == 0) break;
        key += c;
      }
      key = MediaSystemToUTF8(key);
      if (key.empty()) {
        AStream.Seek(valueSize, soFromCurrent);
        continue;
      }
      uint32_t kind = (itemFlags >> 1) & 3;
      if (kind == 0 || kind == 1) {
        if (int64_t(valueSize) > AStream.Remaining()) throw EReadError("Stream read error");
        TAPEv2Frame* fr = AddFrame(key);
        fr->Data.CopyFrom(AStream, valueSize);
        fr->Data.SetPosition(0);
        fr->Format = kind == 0 ? 1 : 2;
      } else {
        if (kind == 3) result = APE_RESULT_BAD_ITEM;
        AStream.Seek(valueSize, soFromCurrent);
      }
      Exists = true;
    }
    AStream.SetPosition(saved);
    if (Version == 1000)
      for (auto& fr : Frames)
        if (fr->Format == 1) fr->SetAsText(fr->GetAsAnsiText());
    result = APE_RESULT_OK;
    for (auto& fr : Frames) {
      std::string k = MediaUpperASCII(fr->Name);
      std::string* target = k == "ARTIST"       ? &Artist
                            : k == "TITLE"      ? &Title
                            : k == "ALBUM"      ? &Album
                            : k == "TRACK"      ? &Track
                            : k == "GENRE"      ? &Genre
                            : k == "YEAR"       ? &Year
                            : k == "COMMENT"    ? &Comment
                            : k == "DISCNUMBER" ? &DiscNumber
                                                : nullptr;
      if (target) *target = fr->GetAsText();
    }
    return result;
  } catch (const std::exception&) {
    try {
      AStream.SetPosition(saved);
    } catch (const std::exception&) {
    }
    return result == APE_RESULT_BAD_ITEM ? APE_RESULT_BAD_ITEM : APE_RESULT_EXCEPTION;
  }
}
