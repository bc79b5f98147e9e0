#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "QNKBasic.h"
#include "QNKMimeTypeFinder.h"
#include "QNKTypes.h"
#include "VxUnprivileged.h"

namespace fs = std::filesystem;

namespace {

const char* kGlobs2 =
    "# comment: with:colons\n"
    "50:image/png:*.png\n"
    "50:image/x-portable:*.PNG\n"  // same extension after upper-casing: the first line wins
    "50:application/x-compressed-tar:*.tar.gz\n"
    "50:text/x-flagged:*.flg:cs\n"
    "40:weird:*.nos\n"
    "broken line\n"
    "50:text/plain:README\n"
    " 60 : text/html : *.htm \n";
const char* kGlobs =
    "image/jpeg:*.jpg\n"
    "image/gif:*.png\n"  // known from globs2 already
    "audio/flac:*.fl?c\n"
    "image/x-umlaut:*.\xC3\xA4" "bc\n";
const char* kIcons =
    "# mime:icon\n"
    "application/x-compressed-tar:package-x-generic\n"
    "text/html:text-html\n"
    "text/html:text-html-2\n";

class MimeFinderTest : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::path(testing::TempDir()) / ("vx_mime_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  void Write(const char* AName, const std::string& AText) { std::ofstream(dir_ / AName, std::ios::binary) << AText; }
  std::string Icon(const TMimeTypeFinder& f, const std::string& ext) {
    std::string s = "unset";
    f.GetIconName(s, ext);
    return s;
  }
  fs::path dir_;
};

}  // namespace

TEST_F(MimeFinderTest, ReadsDatabase) {
  Write("globs2", kGlobs2);
  Write("globs", kGlobs);
  Write("generic-icons", kIcons);
  TMimeTypeFinder f(dir_.string());
  ASSERT_FALSE(f.UseFallback);
  EXPECT_EQ(f.DefaultMimeType, "application/octet-stream");
  struct Case {
    const char* Ext;
    const char* Icon;
  };
  const Case cases[] = {
      {"png", "image-x-generic"},    {"PNG", "image-x-generic"},  {"tar.gz", "package-x-generic"},
      {"gz", "text-x-generic"},      {"flg", "text-x-generic"},   {"flg:cs", "text-x-generic"},
      {"nos", "-x-generic"},         {"htm", "text-html-2"},      {"jpg", "image-x-generic"},
      {"fl?c", "audio-x-generic"},   {"xyz", "text-x-generic"},   {"\xC3\xA4" "bc", "image-x-generic"},
      {"\xC3\x84" "BC", "image-x-generic"}, {"README", "text-x-generic"},
  };
  for (const Case& c : cases) EXPECT_EQ(Icon(f, c.Ext), c.Icon) << c.Ext;
  ASSERT_GE(f.Records.size(), 2u);
  EXPECT_EQ(f.Records[0].Extension, "PNG");
  EXPECT_EQ(f.Records[0].MimeType, "image/png");
  // The flags field stays part of the stored extension.
  bool flagged = false;
  for (const auto& r : f.Records) flagged |= r.Extension == "FLG:CS";
  EXPECT_TRUE(flagged);
}

TEST_F(MimeFinderTest, FallbackWithoutGenericIcons) {
  Write("globs2", kGlobs2);
  Write("globs", kGlobs);
  TMimeTypeFinder f(dir_.string());
  EXPECT_TRUE(f.UseFallback);
  EXPECT_EQ(Icon(f, "png"), "image-x-generic");
  EXPECT_EQ(Icon(f, "Docx"), "x-office-document");
  EXPECT_EQ(Icon(f, "htm"), "text-html");
  EXPECT_EQ(Icon(f, "tar.gz"), "text-x-generic");
  EXPECT_EQ(Icon(f, "rar"), "package-x-generic");

  TMimeTypeFinder none((dir_ / "missing").string());
  EXPECT_TRUE(none.UseFallback);
  EXPECT_EQ(Icon(none, "bat"), "text-x-script");
  EXPECT_EQ(Icon(none, "xyz"), "text-x-generic");
}

TEST_F(MimeFinderTest, OnlyGlobsFileIsEnough) {
  Write("globs", kGlobs);
  Write("generic-icons", "");
  TMimeTypeFinder f(dir_.string());
  EXPECT_FALSE(f.UseFallback);
  EXPECT_EQ(Icon(f, "png"), "image-x-generic");  // from globs: image/gif
  EXPECT_EQ(Icon(f, "htm"), "text-x-generic");
}

// A database file that exists but may not be read counts as missing: no
// error escapes the constructor, and the readable files still answer.
// Run as the user nobody (root reads every file).
TEST_F(MimeFinderTest, UnreadableFileCountsAsMissing) {
  struct Case {
    const char* Locked;     // the file made unreadable
    bool Fallback;          // the fixed table answers
    const char* PngIcon;    // what "png" gives
    const char* HtmIcon;    // what "htm" gives
  };
  const Case cases[] = {
      {"globs2", false, "image-x-generic", "text-x-generic"},  // globs alone: image/gif, no htm
      {"globs", false, "image-x-generic", "text-html-2"},      // globs2 alone
      {"generic-icons", true, "image-x-generic", "text-html"},
  };
  VxOpenForOthers(dir_);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Locked);
    Write("globs2", kGlobs2);
    Write("globs", kGlobs);
    Write("generic-icons", kIcons);
    for (const char* n : {"globs2", "globs", "generic-icons"}) fs::permissions(dir_ / n, fs::perms(0644));
    fs::permissions(dir_ / c.Locked, fs::perms::none);
    EXPECT_EQ(VxRunUnprivileged([&](VxChildChecks& k) {
                TMimeTypeFinder f(dir_.string());
                k.Expect(f.UseFallback == c.Fallback, "fallback as expected");
                k.Expect(Icon(f, "png") == c.PngIcon, "png gives " + Icon(f, "png"));
                k.Expect(Icon(f, "htm") == c.HtmIcon, "htm gives " + Icon(f, "htm"));
              }),
              "");
  }
  // Both glob files unreadable: the fixed table answers.
  fs::permissions(dir_ / "globs2", fs::perms::none);
  fs::permissions(dir_ / "globs", fs::perms::none);
  fs::permissions(dir_ / "generic-icons", fs::perms(0644));
  EXPECT_EQ(VxRunUnprivileged([&](VxChildChecks& k) {
              TMimeTypeFinder f(dir_.string());
              k.Expect(f.UseFallback, "fallback");
              k.Expect(Icon(f, "docx") == "x-office-document", "docx from the fixed table");
            }),
            "");
}

TEST(MimeFinderTexts, MalformedInputIsSkipped) {
  TMimeTypeFinder f("/nonexistent-folder-for-test");
  using namespace std::string_literals;
  f.LoadDatabaseFromTexts("\0\0::*.\n:::\n*.\n\n::*.x"s, NotGivenStr(), "a/b:c\n::\n"s.substr(0, 6));
  EXPECT_FALSE(f.UseFallback);
  std::string s;
  f.GetIconName(s, "x");
  EXPECT_EQ(s, "-x-generic");
  f.GetIconName(s, "");
  EXPECT_EQ(s, "-x-generic");  // the pattern "*." names the empty extension
}

TEST(MimeFinderSystem, DefaultFolderAnswersCommonExtensions) {
  // With or without the system's database, common types get their generic icon.
  TMimeTypeFinder f;
  std::string s;
  f.GetIconName(s, "png");
  EXPECT_EQ(s, "image-x-generic");
  f.GetIconName(s, "no-such-extension-here");
  EXPECT_EQ(s, "text-x-generic");
}

// Extensions, types and icon names of characters of two, three and four
// bytes and a no-break space in every field of the three files: each
// extension finds its type's icon as the same files with an ASCII letter in
// the character's place do.
TEST(MimeFinderTexts, ByteCutTableCharactersInEveryField) {
  const std::string globs2 = "50:q/qq:*.q\n50:q/qa:*.qq\n40:image/q:*.aq\n30:q/b:*.q.q:cs\n";
  const std::string globs = "q/c:*.cq\n";
  const std::string icons = "q/qq:q-qicon\nimage/q:image-x-generic\n";
  const std::vector<std::string> exts = {"q", "qq", "aq", "Aq", "q.q", "cq", "qqq", "a", "", "bq"};
  TMimeTypeFinder ascii("/nonexistent-folder-for-test");
  ascii.LoadDatabaseFromTexts(globs2, globs, icons);
  for (const std::string x : {"\xC3\xA4", "\xE2\x82\xAC", "\xF0\x9F\x98\x80", "\xE9\x80\x89", "\xC2\xA0"}) {
    SCOPED_TRACE(x);
    const auto q = [&](const std::string& s) { return StrReplace(s, "q", x); };
    TMimeTypeFinder f("/nonexistent-folder-for-test");
    f.LoadDatabaseFromTexts(q(globs2), q(globs), q(icons));
    EXPECT_EQ(f.Records.size(), ascii.Records.size());
    for (const std::string& e : exts) {
      std::string got, want;
      f.GetIconName(got, q(e));
      ascii.GetIconName(want, e);
      EXPECT_EQ(got, q(want)) << e;
    }
  }
}
