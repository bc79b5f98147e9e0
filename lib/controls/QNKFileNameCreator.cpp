/*
 * Builds the target path of an output file from the old path, the new folder, name and extension
 * patterns, the counters and the switches. SetFileNameOld splits the old path into the parts that
 * empty or "<keep>" patterns fall back on. CreateFileName then asks CreateName, CreateExtension
 * and CreateFolder for the three parts and joins them. Nothing is cached between calls, so the
 * inputs may be set in any order, and a result reflects their values at the time of the call.
 */
#include "QNKFileNameCreator.h"

#include <cstdio>

#include "QNKBasic.h"
#include "QNKDateTimeMask.h"

namespace {

// Cuts bytes up to 32 from both ends. The unsigned cast matters: as signed chars, UTF-8 bytes from
// 128 up would be negative and be cut as well.
std::string TrimCtl(const std::string& AText) {
  size_t b = 0, e = AText.size();
  while (b < e && static_cast<unsigned char>(AText[b]) <= 32) ++b;
  while (e > b && static_cast<unsigned char>(AText[e - 1]) <= 32) --e;
  return AText.substr(b, e - b);
}

// AWidth is a minimum and does not count the sign: Pad(7, 3) gives "007", Pad(1234, 3) "1234" and
// Pad(-5, 2) "-05".
std::string Pad(int64_t AValue, int AWidth) {
  std::string s = std::to_string(AValue < 0 ? -AValue : AValue);
  while (static_cast<int>(s.size()) < AWidth) s.insert(s.begin(), '0');
  return AValue < 0 ? "-" + s : s;
}

}  // namespace

// The text is trimmed first, so " <keep> " matches too; the comparison is case-sensitive.
bool IsKeepPlaceholder(const std::string& AText) {
  const std::string t = TrimCtl(AText);
  return t.empty() || t == "<keep>" || t == "<beibehalten>" || t == "<preservar>" || t == "<conserver>";
}

TFileNameCreatorObj::TFileNameCreatorObj() { Clear(); }

TFileNameCreatorObj::~TFileNameCreatorObj() = default;

// DateTime and RemoveDisallowedChars also keep their values.
void TFileNameCreatorObj::Clear() {
  FFileNameOld.clear();
  FolderOld.clear();
  NameOld.clear();
  ExtensionOld.clear();
  FFolderNew.clear();
  FNameNew.clear();
  FExtensionNew.clear();
  FileNumber = 1;
  FileCount = 1;
  KeepSubDirs = false;
  FKeepSubDirsBaseDir.clear();
}

void TFileNameCreatorObj::SetFileNameOld(const std::string& AValue) {
  FFileNameOld = AValue;
  // The folder is cut off first, so a dot in a folder name never becomes
  // the start of the extension (split at the last dot of the whole text,
  // /home/a.b/file would give the name "a" and the extension "b/file").
  const size_t slash = AValue.rfind('/');
  FolderOld = slash == std::string::npos ? std::string() : AValue.substr(0, slash);
  const std::string base = slash == std::string::npos ? AValue : AValue.substr(slash + 1);
  // Only receives the folder output of SplitFilePath; base holds no "/", and FolderOld is already
  // set.
  std::string folder;
  SplitFilePath(base, folder, NameOld, ExtensionOld);
}

void TFileNameCreatorObj::SetFolderNew(const std::string& AValue) {
  const std::string v = TrimCtl(AValue);
  if (v != FFolderNew) FFolderNew = v;
}

void TFileNameCreatorObj::SetNameNew(const std::string& AValue) {
  const std::string v = TrimCtl(AValue);
  if (v != FNameNew) FNameNew = v;
}

void TFileNameCreatorObj::SetExtensionNew(const std::string& AValue) {
  const std::string v = TrimCtl(AValue);
  if (v != FExtensionNew) FExtensionNew = v;
}

void TFileNameCreatorObj::SetKeepSubDirsBaseDir(const std::string& AValue) {
  if (AValue == FKeepSubDirsBaseDir) return;
  FKeepSubDirsBaseDir = AValue;
  // The closing "/" makes the prefix test in CreateFolder match whole folder names only: "/in/" is
  // no prefix of "/input/a/".
  if (FKeepSubDirsBaseDir.empty() || FKeepSubDirsBaseDir.back() != '/') FKeepSubDirsBaseDir.push_back('/');
}

// Works byte by byte, which leaves UTF-8 intact because the bytes of multi-byte characters are all
// above 127. Each disallowed byte is replaced by the whole replacement text, so an empty
// replacement deletes it.
std::string TFileNameCreatorObj::Clean(const std::string& AValue, bool AInName) const {
  if (!RemoveDisallowedChars) {
    if (!AInName) return AValue;
    // A "/" would make a name a path: it is replaced even when the removal is off.
    return StrReplace(AValue, "/", DisallowedCharReplacement.empty() ? "_" : DisallowedCharReplacement);
  }
  std::string out;
  for (char c : AValue) {
    const unsigned char u = static_cast<unsigned char>(c);
    const bool bad = u < 32 || std::string_view("\\:*?\"<>|").find(c) != std::string_view::npos ||
                     (AInName && c == '/');
    if (bad)
      out += DisallowedCharReplacement;
    else
      out.push_back(c);
  }
  return out;
}

std::string TFileNameCreatorObj::ExpandPlaceholders(const std::string& AText, bool AInName) const {
  // The clock is read once per call, so all date and time parts in one text belong to the same
  // moment.
  const TDateTime when = DateTime != 0 ? DateTime : DateTimeNow();
  int32_t y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, ms = 0;
  DecodeDateTime(when, y, mo, d, h, mi, s, ms);
  // Returns false for an unknown name, which leaves the text as written. The returns use the comma
  // operator: AValue is assigned first, then true is returned.
  auto value = [&](const std::string& AName, std::string& AValue) -> bool {
    if (AName == "folder") return AValue = FolderOld, true;
    if (AName == "name") return AValue = NameOld, true;
    if (AName == "ext") return AValue = ExtensionOld, true;
    if (AName == "num") return AValue = std::to_string(FileNumber), true;
    if (AName == "abs") return AValue = std::to_string(FileCount), true;
    // The width is the digit count of FileCount: file 7 of 120 gives "007".
    if (AName == "abs0num")
      return AValue = Pad(FileNumber, static_cast<int>(std::to_string(FileCount < 0 ? 0 : FileCount).size())), true;
    if (AName == "yyyy" || AName == "jjjj") return AValue = Pad(y, 4), true;
    if (AName == "yy" || AName == "jj") return AValue = Pad(y % 100, 2), true;
    if (AName == "mm") return AValue = Pad(mo, 2), true;
    if (AName == "dd" || AName == "tt") return AValue = Pad(d, 2), true;
    if (AName == "d" || AName == "t") return AValue = std::to_string(d), true;
    if (AName == "hh") return AValue = Pad(h, 2), true;
    if (AName == "ii") return AValue = Pad(mi, 2), true;
    if (AName == "ss") return AValue = Pad(s, 2), true;
    if (AName == "date") return AValue = Pad(y, 4) + "-" + Pad(mo, 2) + "-" + Pad(d, 2), true;
    if (AName == "time") return AValue = Pad(h, 2) + "-" + Pad(mi, 2) + "-" + Pad(s, 2), true;
    if (AName.size() > 6 && AName.compare(0, 6, "folder") == 0) {
      int32_t n = 0;
      if (!TryStrToInt(AName.substr(6), n) || n < 1 || n > 4096) return false;
      // The added "/x" takes the place of a file name, so that counting upwards starts at the old
      // file's own folder.
      AValue = GetFolderNameAt(FolderOld + "/x", -n);
      return true;
    }
    return false;
  };
  std::string out;
  size_t i = 0;
  // Looks at the text between two neighbouring "%" signs. With FileNumber 5, "100% of %num%" first
  // tries " of ", which is unknown, so "100% of " is copied and the scan resumes at the second
  // "%"; there "num" is found and the result is "100% of 5".
  while (i < AText.size()) {
    const size_t open = AText.find('%', i);
    if (open == std::string::npos) break;
    const size_t close = AText.find('%', open + 1);
    if (close == std::string::npos) break;
    std::string v;
    if (value(AText.substr(open + 1, close - open - 1), v)) {
      out.append(AText, i, open - i);
      // The old folder is a path of its own: in a folder pattern it is kept whole.
      const bool isPath = !AInName && AText.compare(open, close - open + 1, "%folder%") == 0;
      out += isPath ? v : Clean(v, true);
      i = close + 1;
    } else {
      out.append(AText, i, close - i);  // the second "%" may open the next placeholder
      i = close;
    }
  }
  // Copies what follows the last placeholder, including a lone "%". When i equals the text's size
  // this appends nothing.
  out.append(AText, i, std::string::npos);
  return out;
}

std::string TFileNameCreatorObj::CreateFolder() const {
  // Trailing slashes go, but a lone "/" stays, as it is the root folder.
  std::string folder = IsKeepPlaceholder(FFolderNew) ? FolderOld : ExpandPlaceholders(FFolderNew, false);
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  if (KeepSubDirs && !FKeepSubDirsBaseDir.empty() && !FolderOld.empty()) {
    const std::string old = FolderOld + "/";
    // With base "/in/", old folder "/in/a/b" and new folder "/out", sub becomes "a/b" and the
    // result "/out/a/b". A file directly in the base folder fails the size test and adds nothing.
    if (old.size() > FKeepSubDirsBaseDir.size() &&
        old.compare(0, FKeepSubDirsBaseDir.size(), FKeepSubDirsBaseDir) == 0) {
      std::string sub = old.substr(FKeepSubDirsBaseDir.size());
      sub.pop_back();
      if (!sub.empty()) folder += (folder == "/" ? "" : "/") + sub;
    }
  }
  return folder;
}

std::string TFileNameCreatorObj::CreateName() const {
  if (IsKeepPlaceholder(FNameNew)) return Clean(NameOld, true);
  // The second cleaning covers the pattern's own text, which ExpandPlaceholders leaves alone:
  // "a/b" becomes "a_b" with the replacement "_".
  return Clean(ExpandPlaceholders(FNameNew, true), true);
}

std::string TFileNameCreatorObj::CreateExtension() const {
  std::string ext = IsKeepPlaceholder(FExtensionNew) ? ExtensionOld : FExtensionNew;
  // "PNG - Portable Network Graphics" and ".png" name the same extension.
  const size_t dash = ext.find(" - ");
  // The description is cut before trimming and dot removal, so ".JPG - Photo" shrinks to ".JPG",
  // then "JPG", and "jpg" with the lower-case switch on.
  if (dash != std::string::npos) ext.resize(dash);
  ext = TrimCtl(ext);
  while (!ext.empty() && ext.front() == '.') ext.erase(ext.begin());
  ext = Clean(ext, true);
  return ExtensionAlwaysLowerCase ? AsciiLowerCase(ext) : ext;
}

std::string TFileNameCreatorObj::CreateFileName() const {
  const std::string name = CreateName();
  const std::string ext = CreateExtension();
  // An empty result tells the caller that no name could be made; a folder alone is not returned.
  if (name.empty() && ext.empty()) return std::string();
  const std::string folder = CreateFolder();
  std::string leaf = name;
  if (!ext.empty()) leaf += "." + ext;
  // "." and ".." name no file but a folder: "/out" and ".." gave "/out/..",
  // the folder above. Their dots are replaced as characters a file name may
  // not hold, so that the name brings in no path.
  if (leaf == "." || leaf == "..") {
    std::string r = DisallowedCharReplacement;
    // A replacement that is empty or holds "." or "/" could leave a dot name or bring in a path,
    // so "_" is used instead.
    if (r.empty() || r.find_first_of("./") != std::string::npos) r = "_";
    leaf = leaf.size() == 1 ? r : r + r;
  }
  std::string result;
  if (!folder.empty()) result = folder == "/" ? folder : folder + "/";
  result += leaf;
  return result;
}
