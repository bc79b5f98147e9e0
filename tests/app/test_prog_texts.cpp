// The program texts beyond the shared table: every interface language has
// each of them, with the placeholder of the English text, and the hook
// writes them after every switch.
#include <gtest/gtest.h>

#include "SprResGlobal.h"
#include "SprResProg.h"
#include "../../app/u_prog_texts.h"

namespace {

class ProgTexts : public testing::Test {
 protected:
  void SetUp() override { ProgExtraTextsInstallHook(); }
  void TearDown() override {
    SprSetLanguage(0);
    SprLanguageChangeHook = nullptr;
  }
};

TEST_F(ProgTexts, EveryLanguageHasEachMessageWithItsPlaceholder) {
  // Every entry the program adds to the table, whatever its number.
  std::vector<int32_t> own;
  for (int32_t i = 0; i < ProgExtraTextCount; ++i) own.push_back(ProgTextZeroCharacters + i);
  SprSetLanguage(0);
  ASSERT_EQ(SprResCount(), ProgTextZeroCharacters + ProgExtraTextCount);
  std::vector<std::string> english;
  for (int32_t i : own) english.push_back(SprRes(i));
  for (SprLanguageId id = 0; id < SprLanguageCount; ++id) {
    SprSetLanguage(id);
    ASSERT_EQ(SprResCount(), ProgTextZeroCharacters + ProgExtraTextCount) << id;
    for (size_t k = 0; k < own.size(); ++k) {
      const std::string& text = SprRes(own[k]);
      SCOPED_TRACE(testing::Message() << "language " << id << ", entry " << own[k] << ": " << text);
      EXPECT_FALSE(text.empty());
      if (id != 0) {
        EXPECT_NE(text, english[k]);
      }
      EXPECT_EQ(text.find("<X>") != std::string::npos, english[k].find("<X>") != std::string::npos);
      EXPECT_EQ(ProgExtraText(own[k]), text);
      // French sets no blank and no no-break space before ":" or "?", and
      // writes the apostrophe as "’".
      if (id == 6) {
        for (const char* mark : {" :", " ?", "\u00A0:", "\u00A0?", "\u00A0;", "'"})
          EXPECT_EQ(text.find(mark), std::string::npos) << mark;
      }
    }
  }
}

TEST_F(ProgTexts, NumbersAreGroupedAsTheLanguageWritesThem) {
  EXPECT_EQ(ProgGroupedNumber(10000000, 0), "10,000,000");
  EXPECT_EQ(ProgGroupedNumber(2147483647, 1), "2.147.483.647");
  EXPECT_EQ(ProgGroupedNumber(1000, 6), "1\u00A0000");
  EXPECT_EQ(ProgGroupedNumber(999, 7), "999");
  EXPECT_EQ(ProgGroupedNumber(0, 13), "0");
  EXPECT_EQ(ProgGroupedNumber(-1234567, 0), "-1,234,567");
  EXPECT_EQ(ProgGroupedNumber(INT64_MIN, 0), "-9,223,372,036,854,775,808");
  SprSetLanguage(4);
  EXPECT_EQ(ProgExtraTextWithNumber(ProgTextNumberRangeLimit, 10000000),
            "Un rango de números puede contener como máximo 10.000.000 números.");
  // Without the hook's entries (a table of the library and program texts
  // only) the English text is given.
  SprLanguageChangeHook = ProgTextsSetLanguage;
  SprSetLanguage(4);
  EXPECT_EQ(ProgExtraTextWithNumber(ProgTextNumberRangeLimit, 10000000),
            "A number range can hold at most 10,000,000 numbers.");
}

}  // namespace
