// The loader of text data files and the embedded files themselves.
#include <gtest/gtest.h>

#include "SprMakerUrls.h"
#include "SprResGlobal.h"
#include "SprTextData.h"
#include "VxEmbedded.h"

namespace {

std::vector<TSprTextDataEntry> Parse(const std::string& data, bool& ok, std::string& error,
                                     int32_t lo = 0, int32_t hi = 974) {
  std::vector<TSprTextDataEntry> entries;
  ok = SprParseTextData(data, lo, hi, entries, error);
  return entries;
}

TEST(SprTextData, ParsesEntriesAndEscapes) {
  bool ok;
  std::string error;
  const auto entries = Parse(
      "# comment\n"
      "\n"
      "1\tInformation\n"
      "2\tline\\nbreak \\\\ back\\tslash\\r\n"
      "3\ttrailing blank\\s\n"
      "4\t\n"
      "5\t\u00C4 \u0416 \u65E5 \U0001F600 \"quoted\" <X>\n"
      "6\tlast line without LF",
      ok, error);
  ASSERT_TRUE(ok) << error;
  EXPECT_EQ(error, "");
  const std::vector<TSprTextDataEntry> expected = {
      {1, "Information"},
      {2, "line\nbreak \\ back\tslash\r"},
      {3, "trailing blank "},
      {4, ""},
      {5, "\u00C4 \u0416 \u65E5 \U0001F600 \"quoted\" <X>"},
      {6, "last line without LF"},
  };
  EXPECT_EQ(entries, expected);
}

TEST(SprTextData, ResolvesMakerAddresses) {
  bool ok;
  std::string error;
  const auto entries = Parse("7\t<a={{URL:contact}}>{{URL:portal}}</a>.\n", ok, error);
  ASSERT_TRUE(ok) << error;
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].Text,
            "<a=" + SprMakerUrl(smuContact) + ">" + SprMakerUrl(smuPortal) + "</a>.");
  // Every key of the table resolves to its address.
  for (int i = 0; i < smuCount; ++i) {
    const TSprMakerUrlItem& item = SprMakerUrlTable()[i];
    EXPECT_EQ(item.Id, i);
    std::string address;
    EXPECT_TRUE(SprMakerUrlByKey(item.Key, address));
    EXPECT_EQ(address, SprMakerUrl(item.Id));
    EXPECT_EQ(address.find("://"), std::string::npos);  // host and path only
  }
}

TEST(SprTextData, RejectsBrokenFilesAsAWhole) {
  struct Case {
    const char* Name;
    std::string Data;
    const char* Fault;
  };
  const Case cases[] = {
      {"entry assigned twice", "1\ta\n2\tb\n1\tc\n", "line 4: entry 1 assigned twice"},
      {"number above range", "975\tx\n", "outside"},
      {"number below range", "0\tx\n", "outside"},
      {"number too long", "0000000001\tx\n", "too long"},
      {"huge number", "99999999999999999999\tx\n", "too long"},
      {"sign", "-1\tx\n", "entry number"},
      {"no TAB", "1 x\n", "no TAB"},
      {"number only", "1\n", "no TAB"},
      {"text without number", "\tx\n", "entry number"},
      {"CR line end", "1\tx\r\n", "control character"},
      {"raw TAB in text", "1\tx\ty\n", "control character"},
      {"raw NUL in text", std::string("1\tx\0y\n", 6), "control character"},
      {"unknown escape", "1\tC:\\x\n", "unknown escape"},
      {"lone backslash at end", "1\tx\\\n", "backslash at end"},
      {"invalid UTF-8", "1\t\xC3\x28\n", "UTF-8"},
      {"overlong UTF-8", "1\t\xC0\xAF\n", "UTF-8"},
      {"surrogate", "1\t\xED\xA0\x80\n", "UTF-8"},
      {"truncated UTF-8", "1\t\xE6\x97\n", "UTF-8"},
      {"unknown address key", "1\t{{URL:nowhere}}\n", "unknown address key"},
      {"unterminated token", "1\t{{URL:contact\n", "unterminated"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    bool ok = true;
    std::string error;
    const auto entries = Parse("5\tgood\n" + c.Data, ok, error, 1, 974);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(entries.empty());
    EXPECT_NE(error.find(c.Fault), std::string::npos) << error;
  }
}

TEST(SprTextData, EveryEmbeddedFileObeysTheRulesOfItsKind) {
  std::size_t count = 0;
  const VxEmbeddedFile* files = SprTextDataFiles(count);
  ASSERT_GE(count, 4u);
  for (std::size_t i = 0; i < count; ++i) {
    std::string error;
    EXPECT_TRUE(SprCheckDataFile(files[i].name, error)) << error;
  }
  for (const char* name : {"lib_common.txt", "lib_en.txt", "prog_common.txt", "prog_en.txt"})
    EXPECT_NE(SprFindTextDataFile(name), nullptr) << name;
}

TEST(SprTextData, KindRulesRefuseEntriesOfOtherFills) {
  struct Case {
    const char* Name;
    const char* Data;
    bool Ok;
  };
  const Case cases[] = {
      {"lib_en.txt", "439\tderived\n", false},     // derived entries are built, not filled
      {"lib_en.txt", "950\tnative\n", false},      // language-independent
      {"lib_en.txt", "0\tx\n", false},
      {"lib_da.txt", "84\tS\u00F8g\n", true},
      {"lib_da.txt", "900\tx\n", false},           // English base does not write 900
      {"lib_da.txt", "956\tx\n", false},
      {"prog_da.txt", "114\tx\n", true},
      {"prog_da.txt", "115\tx\n", false},
      {"prog_da.txt", "120\tx\n", false},
      {"prog_ko.txt", "0\tx\n", false},            // Korean has no program-text fill
      {"prog_hu.txt", "0\tx\n", false},
      {"lib_xx.txt", "1\tx\n", false},
      {"other.txt", "1\tx\n", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.Name) + " " + c.Data);
    SprAddTextDataFile(c.Name, c.Data);
    std::string error;
    EXPECT_EQ(SprCheckDataFile(c.Name, error), c.Ok) << error;
    SprClearAddedTextDataFiles();
  }
  std::string error;
  EXPECT_TRUE(SprCheckDataFile("lib_en.txt", error)) << error;
}

}  // namespace

// Characters of two, three and four bytes and a no-break space around every
// escape and address token of an entry, and in the data file's name: the
// texts keep them whole; a file name that holds one is no kind of data file.
TEST(SprTextData, ByteCutTableCharactersAroundEveryToken) {
  const char* kChars[] = {"\xC3\xA4", "\xE2\x82\xAC", "\xF0\x9F\x98\x80", "\xE9\x80\x89", "\xC2\xA0"};
  for (const std::string x : kChars) {
    SCOPED_TRACE(x);
    bool ok;
    std::string error;
    const auto entries =
        Parse("7\t" + x + "\\n" + x + "\\t" + x + "\\\\" + x + "{{URL:contact}}" + x + "\\s" + x + "\n9\t" + x + "\n",
              ok, error);
    ASSERT_TRUE(ok) << error;
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].Text, x + "\n" + x + "\t" + x + "\\" + x + SprMakerUrl(smuContact) + x + " " + x);
    EXPECT_EQ(entries[1].Text, x);
    Parse("7\t{{URL:" + x + "}}\n", ok, error);
    EXPECT_FALSE(ok);
    EXPECT_NE(error.find(x), std::string::npos) << error;  // the key named whole
    Parse("7\t" + x.substr(0, 1) + "\n", ok, error);
    EXPECT_FALSE(ok) << "a cut character is no text";

    for (const std::string& name : {"lib_" + x + ".txt", "lib_en.txt" + x, "prog_" + x + "x.txt"}) {
      SprAddTextDataFile(name, "1\tx\n");
      EXPECT_FALSE(SprCheckDataFile(name, error)) << name;
      EXPECT_NE(error.find(name), std::string::npos) << error;
      SprClearAddedTextDataFiles();
    }
  }
}
