#include "SprTextData.h"

#include <map>
#include <memory>
#include <unordered_set>

#include "QNKUtf8Codec.h"
#include "SprMakerUrls.h"
#include "VxEmbedded.h"

// Generated at build time from lib/lang/data (see vx_embed).
const VxEmbeddedFile* VxLangDataFiles(std::size_t& count);

namespace {


// Decodes the escapes of one text field; false for a bad escape or a raw
// control character.
bool Unescape(std::string_view AField, std::string& AOut, std::string& AFault) {
  AOut.clear();
  AOut.reserve(AField.size());
  for (size_t i = 0; i < AField.size(); ++i) {
    const char c = AField[i];
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
      AFault = "raw control character in text";
      return false;
    }
    if (c != '\\') {
      AOut += c;
      continue;
    }
    if (i + 1 >= AField.size()) {
      AFault = "backslash at end of text";
      return false;
    }
    switch (AField[++i]) {
      case 'n': AOut += '\n'; break;
      case 't': AOut += '\t'; break;
      case 'r': AOut += '\r'; break;
      case 's': AOut += ' '; break;
      case '\\': AOut += '\\'; break;
      default:
        AFault = "unknown escape \\" + std::string(1, AField[i]);
        return false;
    }
  }
  return true;
}

// Replaces every "{{URL:<key>}}" by the maker's address of that key.
bool ResolveUrls(std::string& AText, std::string& AFault) {
  static constexpr std::string_view kOpen = "{{URL:";
  size_t pos = 0;
  while ((pos = AText.find(kOpen, pos)) != std::string::npos) {
    const size_t keyStart = pos + kOpen.size();
    const size_t close = AText.find("}}", keyStart);
    if (close == std::string::npos) {
      AFault = "unterminated address token";
      return false;
    }
    const std::string key = AText.substr(keyStart, close - keyStart);
    std::string address;
    if (!SprMakerUrlByKey(key, address)) {
      AFault = "unknown address key \"" + key + "\"";
      return false;
    }
    AText.replace(pos, close + 2 - pos, address);
    pos += address.size();
  }
  return true;
}

}  // namespace

bool SprParseTextData(std::string_view AData, int32_t AMinIndex, int32_t AMaxIndex,
                      std::vector<TSprTextDataEntry>& AEntries, std::string& AError) {
  AEntries.clear();
  AError.clear();
  std::unordered_set<int32_t> seen;
  size_t lineNo = 0;
  size_t pos = 0;
  auto fail = [&](const std::string& AFault) {
    AEntries.clear();
    AError = "line " + std::to_string(lineNo) + ": " + AFault;
    return false;
  };
  while (pos < AData.size()) {
    ++lineNo;
    size_t end = AData.find('\n', pos);
    if (end == std::string_view::npos) end = AData.size();
    const std::string_view line = AData.substr(pos, end - pos);
    pos = end + 1;
    if (line.empty() || line[0] == '#') continue;

    // The number: 1 to 9 decimal digits, then one TAB.
    size_t k = 0;
    int64_t index = 0;
    while (k < line.size() && line[k] >= '0' && line[k] <= '9' && k < 10) {
      index = index * 10 + (line[k] - '0');
      ++k;
    }
    if (k == 0) return fail("line does not start with an entry number");
    if (k > 9) return fail("entry number too long");
    if (k >= line.size() || line[k] != '\t') return fail("no TAB after the entry number");
    if (index < AMinIndex || index > AMaxIndex)
      return fail("entry " + std::to_string(index) + " outside " + std::to_string(AMinIndex) +
                  ".." + std::to_string(AMaxIndex));
    if (!seen.insert(static_cast<int32_t>(index)).second)
      return fail("entry " + std::to_string(index) + " assigned twice");

    TSprTextDataEntry entry;
    entry.Index = static_cast<int32_t>(index);
    std::string fault;
    if (!Unescape(line.substr(k + 1), entry.Text, fault)) return fail(fault);
    if (!vx_utf8::IsValid(entry.Text)) return fail("text is not valid UTF-8");
    if (!ResolveUrls(entry.Text, fault)) return fail(fault);
    AEntries.push_back(std::move(entry));
  }
  return true;
}

const VxEmbeddedFile* SprTextDataFiles(std::size_t& ACount) { return VxLangDataFiles(ACount); }

namespace {
struct TAddedFile {
  std::string Name;
  std::string Data;
  VxEmbeddedFile View{};
};
std::map<std::string, std::unique_ptr<TAddedFile>, std::less<>>& AddedFiles() {
  static std::map<std::string, std::unique_ptr<TAddedFile>, std::less<>> files;
  return files;
}
}  // namespace

void SprAddTextDataFile(const std::string& AName, const std::string& AData) {
  auto file = std::make_unique<TAddedFile>();
  file->Name = AName;
  file->Data = AData;
  file->View = {file->Name.c_str(), reinterpret_cast<const unsigned char*>(file->Data.c_str()),
                file->Data.size()};
  AddedFiles()[AName] = std::move(file);
}

void SprClearAddedTextDataFiles() { AddedFiles().clear(); }

const VxEmbeddedFile* SprFindTextDataFile(std::string_view AName) {
  auto& added = AddedFiles();
  if (auto it = added.find(AName); it != added.end()) return &it->second->View;
  std::size_t count = 0;
  const VxEmbeddedFile* files = VxLangDataFiles(count);
  for (std::size_t i = 0; i < count; ++i)
    if (AName == files[i].name) return &files[i];
  return nullptr;
}
