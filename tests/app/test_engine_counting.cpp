// The counting routines, and word counts checked against coreutils and ICU.
#include <unicode/brkiter.h>
#include <unicode/utext.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's allocation hooks (its header is not installed with GCC).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*, size_t),
                                                          void (*)(const volatile void*));
#endif

#include "QNKBasic.h"
#include "engine_test_util.h"
#include "u_prog_counting.h"

namespace {

using Pairs = std::vector<std::pair<std::string, int>>;

Pairs Items(const TIntStrArrayObj& A) {
  Pairs r;
  for (const auto& it : A.Items) r.emplace_back(it.StrValue, it.IntValue);
  return r;
}

#if defined(__SANITIZE_ADDRESS__)
// The hooks cannot be taken out again once installed: they note sizes only
// while gRecording is set.
std::atomic<bool> gRecording{false};
std::atomic<size_t> gLargestAllocation{0};
void NoteAllocation(const volatile void*, size_t ASize) {
  if (!gRecording.load()) return;
  size_t seen = gLargestAllocation.load();
  while (ASize > seen && !gLargestAllocation.compare_exchange_weak(seen, ASize)) {
  }
}
void NoteFree(const volatile void*) {}
#endif

// The largest single allocation while ABody runs (the sanitizer build sees
// every allocation; other builds report 0).
size_t LargestAllocationDuring(const std::function<void()>& ABody) {
#if defined(__SANITIZE_ADDRESS__)
  static const bool installed = __sanitizer_install_malloc_and_free_hooks(NoteAllocation, NoteFree) != 0;
  if (!installed) ADD_FAILURE() << "no allocation hook";
  gLargestAllocation = 0;
  gRecording = true;
  ABody();
  gRecording = false;
  return gLargestAllocation.load();
#else
  ABody();
  return 0;
#endif
}

}  // namespace

TEST(Counting, CharGroups) {
  const std::string exclude = DefaultCountExcludeChars();
  const struct {
    const char* Text;
    int Length;
    const char *Exclude, *Only;
    bool Blanks;
    Pairs Expected;
  } cases[] = {
      {"ABAB", 2, "", "", false, {{"AB", 2}, {"BA", 1}}},
      {"ABAB", 2, "B", "", false, {}},
      {"AB CD", 2, "", "", false, {{"AB", 1}, {"CD", 1}}},
      {"AB CD", 2, "", "", true, {{"AB", 1}, {"B ", 1}, {" C", 1}, {"CD", 1}}},
      {"A\tB\nA", 1, "", "", true, {{"A", 2}, {"B", 1}}},
      {"AB", 3, "", "", false, {}},
      {"e\xCC\x81x e\xCC\x81", 1, "", "", false, {{"e\xCC\x81", 2}, {"x", 1}}},
      {"ÄBC ÄB", 2, "", "ÄB", false, {{"ÄB", 2}}},
      {"HELLO, WORLD!", 1, ",!", "", false, {{"H", 1}, {"E", 1}, {"L", 3}, {"O", 2}, {"W", 1}, {"R", 1}, {"D", 1}}},
      {"abcabc", 3, "", "", false, {{"abc", 2}, {"bca", 1}, {"cab", 1}}},
      {"abcabc", 0, "", "", false, {}},
  };
  for (const auto& c : cases) {
    auto r = CountCharGroups(c.Text, c.Length, c.Exclude, c.Only, c.Blanks, false);
    EXPECT_EQ(Items(*r), c.Expected) << c.Text;
  }
  // A NUL byte ends the text (also when the text goes on behind it).
  const std::string withNul("AB\0CD", 5);
  EXPECT_EQ(Items(*CountCharGroups(withNul, 1, "", "", false, false)), (Pairs{{"A", 1}, {"B", 1}}));
  // Presets from the counted characters stand first.
  EXPECT_EQ(Items(*CountCharGroups("BAX", 2, "", "AB", false, true)),
            (Pairs{{"AA", 0}, {"AB", 0}, {"BA", 1}, {"BB", 0}}));
  EXPECT_EQ(Items(*CountCharGroups("", 1, "", "AB", false, true)), (Pairs{{"A", 0}, {"B", 0}}));
  EXPECT_EQ(Items(*CountCharGroups("ABAB", 4, "", "AB", false, true)), (Pairs{{"ABAB", 1}}));
  // Hash index sizes.
  // A text shorter than the group length returns at once, whatever the
  // length: nothing is allocated by the length (the largest used to throw).
  const size_t largest = LargestAllocationDuring([] { CountCharGroups("abc", 100000000, "", "", false, false); });
  ASSERT_LT(largest, size_t{1} << 20) << "an allocation by the group length";
  for (int32_t length : {4, 100000000, 2147483647}) {
    SCOPED_TRACE(length);
    EXPECT_EQ(Items(*CountCharGroups("abc", length, "", "", false, false)), Pairs{});
    EXPECT_EQ(Items(*CountCharGroups("ab\xC3\xA4", length, "", "\xC3\xA4", false, true)), Pairs{});
    EXPECT_EQ(Items(*CountCharGroupsWithPositions("abc", length, "", "", false, 0)), Pairs{});
  }
  EXPECT_FALSE(CountCharGroups(std::string(999, 'a'), 2, "", "", false, false)->UseHashTable());
  auto big = CountCharGroups(std::string(1000, 'a'), 2, "", "", false, false);
  ASSERT_TRUE(big->UseHashTable());
  EXPECT_EQ(big->HashTable()->HashSize(), 4027);
  EXPECT_EQ(CharGroupsHashSize(1000, 1), 521);
  EXPECT_EQ(CharGroupsHashSize(1000, 3), 8039);
  EXPECT_EQ(CharGroupsHashSize(1000, 6), 16097);
  EXPECT_EQ(WordsHashSize(5000), 0);
  EXPECT_EQ(WordsHashSize(5001), 32971);
}

TEST(Counting, CharGroupsWithPositions) {
  EXPECT_EQ(Items(*CountCharGroupsWithPositions("ABC DE", 1, "", "", false, 0)),
            (Pairs{{"A_1", 1}, {"B_2", 1}, {"C_3", 1}, {"D_1", 1}, {"E_2", 1}}));
  EXPECT_EQ(Items(*CountCharGroupsWithPositions("ABC DE ABX", 2, "", "", false, 0)),
            (Pairs{{"AB_1", 2}, {"BC_2", 1}, {"DE_1", 1}, {"BX_2", 1}}));
  EXPECT_EQ(Items(*CountCharGroupsWithPositions("ABC DE ABX", 2, "", "", false, 2)),
            (Pairs{{"BC_2", 1}, {"BX_2", 1}}));
  EXPECT_EQ(Items(*CountCharGroupsWithPositions("A.B", 1, ".", "", false, 0)), (Pairs{{"A_1", 1}, {"B_1", 1}}));
}

TEST(Counting, PairsAgreeWithPairsByPosition) {
  // Pairs of plain ASCII characters are counted through a table: the list must
  // be the one the counting by position gives once the positions are taken
  // off and the counts of a pair added up (in the order of first appearance),
  // with non-ASCII letters, combining marks, blanks and excluded characters
  // breaking and joining the runs.
  static const char* const kChars[] = {"a", "b", "C", " ", ".", "\u00E4", "e\u0301", "\u0301", "\n", "x"};
  RandSeed(77);
  for (int round = 0; round < 60; ++round) {
    std::string text;
    const int n = 1 + Random(300);
    for (int i = 0; i < n; ++i) text += kChars[Random(10)];
    const bool blanks = round % 2 == 1;
    const std::string exclude = round % 3 == 0 ? "." : "";
    const std::string only = round % 5 == 4 ? "abC\u00E4" : "";
    const auto pairs = CountCharGroups(text, 2, exclude, only, blanks, false);
    const auto byPos = CountCharGroupsWithPositions(text, 2, exclude, only, blanks, 0);
    TIntStrArrayObj expected;
    for (const auto& it : byPos->Items) expected.AddOrInc(it.StrValue.substr(0, it.StrValue.rfind('_')), it.IntValue);
    ASSERT_EQ(pairs->Items.size(), expected.Items.size()) << "round " << round;
    for (size_t i = 0; i < expected.Items.size(); ++i) {
      EXPECT_EQ(pairs->Items[i].StrValue, expected.Items[i].StrValue) << "round " << round << " item " << i;
      EXPECT_EQ(pairs->Items[i].IntValue, expected.Items[i].IntValue) << "round " << round << " item " << i;
    }
  }
}

TEST(Counting, Words) {
  const struct {
    const char* Text;
    const char *Exclude, *Only;
    Pairs Expected;
  } cases[] = {
      {"Co-op stop, co-op!", "", "", {{"Co", 1}, {"op", 2}, {"stop", 1}, {"co", 1}}},
      // Digits never form words; letters of every script do.
      {"abc123def 漢字 x", "", "", {{"abc", 1}, {"def", 1}, {"\u6F22\u5B57", 1}, {"x", 1}}},
      {"salam \u0633\u0644\u0627\u0645 \u0661\u0662 \u0633\u0644\u0627\u0645", "", "",
       {{"salam", 1}, {"\u0633\u0644\u0627\u0645", 2}}},
      {"გამარჯობა მსოფლიო, გამარჯობა!", "", "", {{"გამარჯობა", 2}, {"მსოფლიო", 1}}},
      {"안녕하세요 세계 2024", "", "", {{"안녕하세요", 1}, {"세계", 1}}},
      // Letters without case of Latin (ordinal indicators, the modifier
      // apostrophe) still separate words, as before.
      {"N\u00BA 5, 1\u00AA vez, m\u02BCjaso", "", "", {{"N", 1}, {"vez", 1}, {"m", 1}, {"jaso", 1}}},
      // Japanese is split into words; a word with an excluded character goes.
      {"\u79C1\u306F\u65E5\u672C\u8A9E\u306E\u672C", "\u672C", "", {{"\u79C1", 1}, {"\u306F", 1}, {"\u306E", 1}}},
      {"cafe\xCC\x81 cafe", "", "", {{"cafe\xCC\x81", 1}, {"cafe", 1}}},
      {"Straße straße", "", "", {{"Straße", 1}, {"straße", 1}}},
      {"Привет мир, мир", "", "", {{"Привет", 1}, {"мир", 2}}},
      // Zero-width non-joiner and joiner inside words of scripts other than
      // Latin, Greek and Cyrillic, the geresh after and the gershayim between
      // Hebrew letters belong to the word; elsewhere they separate as before.
      {"غوست‌سكربت", "", "",
       {{"غوست‌سكربت", 1}}},
      {"क्‍ष ‌x", "", "", {{"क्‍ष", 1}, {"x", 1}}},
      {"ג׳אווה דוא״ל ג׳ אבג״ ׳א",
       "", "",
       {{"ג׳אווה", 1}, {"דוא״ל", 1}, {"ג׳", 1},
        {"אבג", 1}, {"׳א", 1}}},
      // A geresh before a Hebrew letter opens the word (a quotation), also
      // after another geresh; one between blanks or Latin letters separates.
      {"׳ציטוט׳ ג׳׳ ׳׳צ ג׳״ד ׳ ״א 'צ",
       "", "",
       {{"׳ציטוט׳", 1}, {"ג׳׳", 1}, {"׳׳צ", 1},
        {"ג׳״ד", 1}, {"א", 1}, {"צ", 1}}},
      {"Auf‌lage α‍β д‌а a׳b a״b", "", "",
       {{"Auf", 1}, {"lage", 1}, {"α", 1}, {"β", 1}, {"д", 1}, {"а", 1}, {"a", 2}, {"b", 2}}},
      // The apostrophe and the quotation mark stay separators after Hebrew too.
      {"ג'א ד\"ל", "", "", {{"ג", 1}, {"א", 1}, {"ד", 1}, {"ל", 1}}},
      {"Hello world", "w", "", {{"Hello", 1}}},
      {"HELLO WORLD HE", "", "HELO", {{"HELLO", 1}, {"HE", 1}}},
      {"", "", "", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(Items(*CountWords(c.Text, c.Exclude, c.Only)), c.Expected) << c.Text;
  const std::string withNul("ab cd\0ef", 8);
  EXPECT_EQ(Items(*CountWords(withNul, "", "")), (Pairs{{"ab", 1}, {"cd", 1}}));
}

TEST(Counting, Syllables) {
  const struct {
    const char* Text;
    Pairs Expected;
  } cases[] = {
      {"A", {{"A", 1}}},
      {" a", {{"A", 1}}},
      {"ABA", {{"ABA", 1}}},
      {"AABA", {{"AA", 1}, {"BA", 1}}},
      {"TASCHE", {{"TA", 1}, {"SCHE", 1}}},
      {"ta,sche.", {{"TA", 1}, {"SCHE", 1}}},
      {"DIE STRASSE", {{"DIE", 1}, {"S", 1}, {"TRAS", 1}, {"SE", 1}}},
      {"ba\r\nba\tba", {{"BA", 3}}},
      {"XYZ", {{"XYZ", 1}}},
      {"", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(Items(*CountSyllables(c.Text)), c.Expected) << c.Text;
  EXPECT_EQ(Items(*CountSyllables("mama papa")), Items(*CountSyllables("MAMA PAPA")));
  // Vowels beyond ASCII, one with a combining mark.
  EXPECT_EQ(Items(*CountSyllables("бибИ щэ")), (Pairs{{"БИ", 2}, {"ЩЭ", 1}}));
  EXPECT_EQ(Items(*CountSyllables("ẹ́tẹ́tẹ́")), (Pairs{{"Ẹ́TẸ́", 1}, {"TẸ́", 1}}));
  TStrArray vowels;
  ExplodeGraphemes(vowels, SyllableVowelString());
  EXPECT_EQ(vowels.size(), 114u);
}

TEST(Counting, Combinations) {
  TStrArrayObj ab;
  ab.Items = {"A", "B"};
  EXPECT_EQ(CombineStrArrayObjItems(ab, 0)->Items, ab.Items);
  EXPECT_EQ(CombineStrArrayObjItems(ab, 2)->Items, (TStrArray{"AA", "AB", "BA", "BB"}));
  EXPECT_EQ(CombineStrArrayObjItems(ab, 3)->Items.size(), 8u);
  EXPECT_EQ(CombineStrArrayObjItems(ab, 3)->Items[3], "ABB");
  EXPECT_TRUE(CombineStrArrayObjItems(ab, 4)->Items.empty());
  // At most ten million strings; callers ask first.
  EXPECT_TRUE(CombinationsFit(3162, 2));
  EXPECT_FALSE(CombinationsFit(3163, 2));
  EXPECT_TRUE(CombinationsFit(215, 3));
  EXPECT_FALSE(CombinationsFit(216, 3));
  EXPECT_FALSE(CombinationsFit(UINT64_MAX / 2, 3));
  EXPECT_TRUE(CombinationsFit(UINT64_MAX, 1));
  EXPECT_TRUE(CombinationsFit(5000, 4));
  EXPECT_EQ(CreateCharCombinationList("Äe\xCC\x81", 1)->Items, (TStrArray{"Ä", "e\xCC\x81"}));
  EXPECT_TRUE(IsInSeparatedList("AB", "\x1F" "A\x1F" "AB\x1F"));
  EXPECT_FALSE(IsInSeparatedList("B", "\x1F" "A\x1F" "AB\x1F"));
}

// The words of a generated text against tr | sort | uniq -c.
TEST(Counting, WordsAgreeWithCoreutils) {
  RandSeed(99);
  const char* kPieces[] = {"ka", "lo", "Mi", "ta", "RE", "su", "no"};
  const char* kGaps[] = {" ", "  ", ", ", ".\n", "-", "42", "\t", "'", "!? "};
  std::string text;
  for (int i = 0; i < 20000; ++i) {
    const int n = 1 + Random(3);
    for (int k = 0; k < n; ++k) text += kPieces[Random(7)];
    text += kGaps[Random(9)];
  }
  const std::string path = ::testing::TempDir() + "vx_words.txt";
  {
    std::ofstream f(path, std::ios::binary);
    f << text;
  }
  const std::string cmd = "LC_ALL=C tr -cs '[:alpha:]' '\\n' < '" + path + "' | LC_ALL=C sort | LC_ALL=C uniq -c";
  FILE* p = popen(cmd.c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::map<std::string, int> expected;
  char line[512];
  while (fgets(line, sizeof line, p)) {
    int count;
    char word[400] = "";
    if (sscanf(line, "%d %399s", &count, word) == 2) expected[word] = count;
  }
  pclose(p);
  std::remove(path.c_str());
  ASSERT_GT(expected.size(), 100u);

  auto r = CountWords(text, "", "");
  std::map<std::string, int> got;
  for (const auto& it : r->Items) got[it.StrValue] = it.IntValue;
  EXPECT_EQ(got, expected);
  EXPECT_TRUE(r->UseHashTable());
}

// Arbitrary bytes (malformed UTF-8, NUL, lone combining marks) never break a
// routine, and the counts stay consistent with the text.
TEST(Counting, ArbitraryBytes) {
  RandSeed(5);
  const char* kPieces[] = {"\xCC\x81", "\xC3", "\x80", "\xF4\x90\x80\x80", "\xE2\x82", "a", "B", " ", "\n", "ß",
                           "\xC0\x80", "-", "Ä",
                           // Letters split by ICU's word breaks: a Han ideograph, the
                           // Japanese long-vowel mark, a Thai letter and vowel sign.
                           "\xE6\xBC\xA2", "\xE3\x83\xBC", "\xE0\xB8\x81", "\xE0\xB8\xB4"};
  constexpr int kPieceCount = sizeof kPieces / sizeof kPieces[0];
  for (int round = 0; round < 20; ++round) {
    std::string text;
    for (int i = 0; i < 3000; ++i) {
      if (Random(4) == 0)
        text += static_cast<char>(1 + Random(255));
      else
        text += kPieces[Random(kPieceCount)];
    }
    for (int len = 1; len <= 6; ++len) {
      auto g = CountCharGroups(text, len, "", "", true, false);
      auto p = CountCharGroupsWithPositions(text, len, "-", "", false, 0);
      EXPECT_LE(g->GetSum(), static_cast<int64_t>(text.size()));
      EXPECT_LE(p->GetSum(), g->GetSum());
    }
    EXPECT_LE(CountWords(text, "", "")->GetSum(), static_cast<int64_t>(text.size()));
    EXPECT_LE(CountSyllables(text)->GetSum(), static_cast<int64_t>(text.size()));
  }
}

namespace {

// An independent word count: ICU's word-break iterator over the whole text,
// keeping the pieces it marks as words of letters, kana or ideographs (not
// numbers, blanks or punctuation).
std::map<std::string, int> IcuWordCount(const std::string& AText) {
  std::map<std::string, int> words;
  UErrorCode err = U_ZERO_ERROR;
  UText* ut = utext_openUTF8(nullptr, AText.data(), static_cast<int64_t>(AText.size()), &err);
  std::unique_ptr<icu::BreakIterator> it(icu::BreakIterator::createWordInstance(icu::Locale::getRoot(), err));
  EXPECT_TRUE(U_SUCCESS(err)) << u_errorName(err);
  if (U_FAILURE(err)) return words;
  it->setText(ut, err);
  int32_t from = it->first();
  for (int32_t to = it->next(); to != icu::BreakIterator::DONE; from = to, to = it->next()) {
    const int32_t status = it->getRuleStatus();
    if (status >= UBRK_WORD_LETTER && status < UBRK_WORD_IDEO_LIMIT) ++words[AText.substr(from, to - from)];
  }
  utext_close(ut);
  return words;
}

// Prose in scripts without case and in scripts written without blanks.
const struct {
  const char* Language;
  const char* Text;
} kScriptTexts[] = {
    {"Arabic",
     "كان الصباح هادئا في المدينة القديمة، وكانت الشمس تشرق ببطء فوق أسطح البيوت. خرج الأطفال إلى "
     "المدرسة يحملون كتبهم، بينما فتح التجار أبواب دكاكينهم في السوق. قال الرجل العجوز لجاره إن المطر "
     "سيأتي قريبا، وإن الحقول تحتاج إلى الماء. ثم جلس الاثنان في المقهى يشربان الشاي ويتحدثان عن الأيام "
     "الماضية وعن الْكِتَابِ الذي قرآه في شبابهما سنة ١٩٨٥. وفي المساء عاد الجميع إلى بيوتهم، وكانت النجوم "
     "تلمع في السماء الصافية فوق المدينة."},
    {"Hebrew",
     "בבוקר יצאנו לטייל בהרים שמעל העיר. השמש זרחה והאוויר היה צלול וקר. לאורך השביל ראינו פרחים "
     "רבים וציפורים ששרו על העצים. אחרי שעתיים של הליכה הגענו למעיין קטן, ושם ישבנו לאכול ולנוח. אבי "
     "סיפר לנו על הימים שבהם היה ילד וטייל באותם המקומות עם חבריו, ואמר לכולם שָׁלוֹם. בערב חזרנו "
     "הביתה עייפים אבל שמחים, והבטחנו לעצמנו לחזור להרים בקיץ הבא, אולי ב-2025."},
    {"Hebrew with geresh and gershayim",
     "בשנה שעברה למדתי ג׳אווה בקורס ערב, ושלחתי לחברים דוא״ל על כך. המורה, ד״ר כהן, אמר שצה״ל "
     "מחפש מתכנתים צעירים. בסוף הקורס קיבלנו תעודה, וכל אחד מאיתנו קיבל גם ספר על ג׳אווהסקריפט. "
     "בפעם הבאה נלמד עם ג׳ורג׳ על מחשבים ועל רשתות, אולי בחודש ה׳ של השנה, אם ירצה השם. "
     "על הלוח כתב המורה ׳ציטוט׳ ארוך, ואחריו ׳שלום׳ ו׳להתראות׳."},
    {"Persian with zero-width non-joiners",
     "امروز صبح به کتاب‌خانه‌ی شهر رفتم تا چند کتاب تازه بخوانم. کتاب‌ها روی قفسه‌های بلند چیده شده "
     "بودند و بچه‌ها آرام در گوشه‌ای نشسته بودند. من می‌خواستم درباره‌ی تاریخ ایران بیشتر بدانم، پس "
     "کتابی قدیمی برداشتم و کنار پنجره نشستم. هوا کمی سرد بود ولی آفتاب از پشت ابرها می‌تابید. بعد از "
     "ظهر با دوستم به کافه‌ای رفتیم و درباره‌ی برنامه‌های تابستان حرف زدیم. او می‌گفت که سال ۱۴۰۳ سفر "
     "خوبی به شیراز داشته است."},
    {"Hindi",
     "सुबह का समय था और गाँव में चारों ओर शांति थी। किसान अपने खेतों की ओर जा रहे थे और बच्चे "
     "स्कूल के लिए तैयार हो रहे थे। दादी ने आँगन में बैठकर सबके लिए चाय बनाई। दोपहर में आसमान में "
     "बादल छा गए और हल्की बारिश होने लगी। शाम को सब लोग मंदिर के पास इकट्ठा हुए और देर रात तक "
     "गीत गाते रहे। अगले दिन १५ लोग शहर गए।"},
    {"Japanese",
     "今日は朝から雨が降っていました。私は駅まで歩いて行き、電車に乗って会社へ向かいました。電車の"
     "中ではたくさんの人が本を読んだり、スマートフォンを見たりしていました。昼休みには同僚と一緒に"
     "近くの店でラーメンを食べました。仕事が終わった後、友達と映画を見に行きました。とても面白い"
     "映画でした。「また来週も行こう」と友達が言いました。"},
    {"Chinese",
     "今天早上天气很好，我和朋友一起去公园散步。公园里有很多人在锻炼身体，有的在跑步，有的在打太极"
     "拳。我们走到湖边，看到几只小鸟在水面上飞来飞去。中午我们在附近的饭馆吃了午饭，然后去图书馆看"
     "书。晚上回家以后，我给妈妈打了电话，告诉她今天过得很愉快。明天是2024年10月1日。"},
    {"Thai",
     "วันนี้อากาศดีมาก ฉันไปตลาดกับแม่ตอนเช้า เราซื้อผักและผลไม้หลายอย่าง หลังจากนั้นเรากลับบ้านและ"
     "ทำอาหารกลางวันด้วยกัน ตอนเย็นพ่อกลับจากที่ทำงานและเราทานข้าวเย็นพร้อมกัน"},
};

}  // namespace

// Texts in scripts without case, and in scripts written without blanks, are
// counted word by word as ICU's word breaks count them.
TEST(Counting, WordsOfEveryScriptAgreeWithIcu) {
  for (const auto& t : kScriptTexts) {
    const std::map<std::string, int> expected = IcuWordCount(t.Text);
    ASSERT_GT(expected.size(), 25u) << t.Language;
    std::map<std::string, int> got;
    const auto counted = CountWords(t.Text, "", "");
    for (const auto& it : counted->Items) got[it.StrValue] = it.IntValue;
    EXPECT_EQ(got, expected) << t.Language;
    // The same text repeated past the size that gets a hash index, and handed
    // over in pieces, counts the same words the same number of times over.
    std::string longText;
    while (longText.size() <= 6000) longText += std::string(t.Text) + "\n";
    const int times = static_cast<int>(longText.size() / (std::strlen(t.Text) + 1));
    TWordCounter pieces("", "", longText.size());
    for (size_t at = 0; at < longText.size();) {
      const size_t end = longText.find('\n', at) + 1;
      pieces.Add(std::string_view(longText).substr(at, end - at));
      at = end;
    }
    auto r = pieces.Finish();
    EXPECT_TRUE(r->UseHashTable()) << t.Language;
    std::map<std::string, int> gotLong;
    for (const auto& it : r->Items) gotLong[it.StrValue] = it.IntValue;
    for (auto& [word, n] : got) n *= times;
    EXPECT_EQ(gotLong, got) << t.Language;
  }
}

// The Count run (default folds, words, pieces as small as the run makes them
// for long texts) gives the same table for those texts.
TEST_F(EngineTest, CounterTableOfEveryScriptAgreesWithIcu) {
  Settings.SetInt(psiCountType, 0);
  Engine.CountPieceBytes = 64;
  for (const auto& t : kScriptTexts) {
    const auto r = Engine.RunCount(t.Text, Settings);
    ASSERT_TRUE(r.Ran) << t.Language;
    std::map<std::string, int> got;
    for (const auto& it : Engine.GlobalErg->Items) got[it.StrValue] = it.IntValue;
    EXPECT_EQ(got, IcuWordCount(UTF8UpperCase(t.Text))) << t.Language;
  }
}
