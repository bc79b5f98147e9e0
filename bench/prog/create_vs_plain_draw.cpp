// Create against the plain weighted draw, in one run.
//   create_vs_plain_draw [words]
// For four syllable lists, one Create of "3-6" with 1,000 words (or [words])
// through the engine, beside the same run made with the plain draw: a draw
// by weight over the whole list (the first item whose running sum reaches a
// number drawn from 0 to the total, found by a scan from the start), refused
// and drawn again until the item fits its position and is readable after the
// word so far, for at most 200,000 draws. The lists:
//   - the numbers 1 to 1,000, 10,000 and 100,000, as the numbers command
//     writes them (a random frequency of 0 to 999 each);
//   - the word counts of a text of 300 KB, turned into a list by the
//     counter's "result as list" command (about 2,100 lines).
// Each pair runs seven times alternately; the least processor time of each
// side counts.
// Prints one line per list and exits 1 when the engine takes more than 1.5
// times the plain draw's time on any list, or when a run fails.
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "QNKBasic.h"
#include "QNKRandom.h"
#include "SprResGlobal.h"
#include "SprResProg.h"
#include "u_prog_engine.h"
#include "u_syllables.h"

namespace {

bool Fits(const TSilbenFrequencyItem& AItem, int32_t APos, int32_t ALength) {
  switch (AItem.PositionType) {
    case 0: return true;
    case 10: return APos == 1;
    case 11: return APos == ALength;
    case 20: return APos > 1 && APos < ALength;
    case 30: return APos <= AItem.PositionValue;
    case 31: return ALength - AItem.PositionValue < APos;
    case 40: return APos == AItem.PositionValue;
    default: return false;
  }
}

// The plain Create: the same checks of the list as the engine's run, then
// each word drawn syllable by syllable with refusals.
size_t PlainCreate(const std::string& AList, int AWords, const TMapProgSettings& ASettings) {
  TProgEngine e;
  if (e.CheckSyllableListForFrequencies(AList) > 1) return 0;
  e.CreateSilbenFrequencyArray(AList, ASettings);
  e.CreateGlobalLesbarRegeln(ASettings);
  if (e.GlobalSFA.empty() || !e.CheckSyllableListIfLesbar()) return 0;
  std::string missing;
  if (!e.CheckSyllableListForPositions(6, missing)) return 0;
  const bool ifNoRule = ASettings.GetSettingsItemValueBool(psiReadableIfNoRule, true);
  std::string out, word;
  for (int w = 0; w < AWords; ++w) {
    const int32_t length = 3 + Random(4);
    word.clear();
    for (int32_t p = 1; p <= length; ++p) {
      int32_t found = -1;
      for (int t = 0; t < 200000 && found < 0; ++t) {
        const int32_t i =
            e.GetSyllablePositionFromGlobalSFA(Random(static_cast<int32_t>(e.GlobalSFATotal) + 1));
        if (i < 0) continue;
        const auto& item = e.GlobalSFA[static_cast<size_t>(i)];
        if (Fits(item, p, length) && e.ReadabilityCheck(word, item.Syllable, ifNoRule)) found = i;
      }
      if (found < 0) return 0;
      word += e.GlobalSFA[static_cast<size_t>(found)].Syllable;
    }
    MemoAddLine(out, word);
  }
  return out.size();
}

size_t EngineCreate(const std::string& AList, int AWords, const TMapProgSettings& ASettings) {
  TProgEngine e;
  TCreateResult r = e.RunCreate("3-6", std::to_string(AWords), AList, "", ASettings);
  return r.Success && r.WordsCreated == AWords ? r.OutputText.size() : 0;
}

std::string NumbersList(int ATo, const TMapProgSettings& ASettings) {
  TProgEngine e;
  return e.m_setlist("m_silbenliste_zufall_zahlen", 0, false, "1-" + std::to_string(ATo), "", ASettings).MemoText;
}

// A text of about 300 KB whose words follow Zipf's law over a vocabulary of
// 6,000 words made from the English list, counted by the counter and turned
// into a syllable list as the program's command does.
std::string WordCountList(const TMapProgSettings& ASettings) {
  TProgEngine e;
  e.CreateSilbenFrequencyArray(Implode(GetSyllableListByCode("en", true, true, false), "\n"), ASettings);
  e.CreateGlobalLesbarRegeln(ASettings);
  std::vector<std::string> vocabulary;
  std::string word;
  while (vocabulary.size() < 6000) {
    e.CreateWord(word, 1 + Random(3), true, true, false);
    if (!IsNotGiven(word)) vocabulary.push_back(UTF8LowerCase(word));
  }
  std::vector<double> cum(vocabulary.size());
  double sum = 0;
  for (size_t i = 0; i < cum.size(); ++i) cum[i] = sum += 1.0 / static_cast<double>(i + 1);
  std::string text;
  while (text.size() < 300000) {
    const double r = RandomFloat() * sum;
    text += vocabulary[static_cast<size_t>(std::lower_bound(cum.begin(), cum.end(), r) - cum.begin())];
    text += Random(12) == 0 ? ".\n" : " ";
  }
  TMapProgSettings words = ASettings;
  words.SetInt(psiCountType, 0);  // count words
  TProgEngine counter;
  counter.RunCount(text, words);
  return counter.m_setlist("m_use_result_as_list", 0, false, "", "", words).MemoText;
}

double Seconds(size_t (*ARun)(const std::string&, int, const TMapProgSettings&), const std::string& AList, int AWords,
               const TMapProgSettings& ASettings, bool& AFailed) {
  // The thread's processor time: other work on the machine does not count.
  timespec t0{}, t1{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t0);
  if (ARun(AList, AWords, ASettings) == 0) AFailed = true;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t1);
  return static_cast<double>(t1.tv_sec - t0.tv_sec) + static_cast<double>(t1.tv_nsec - t0.tv_nsec) * 1e-9;
}

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  const int words = argc > 1 ? std::atoi(argv[1]) : 1000;
  ProgTextsInstallHook();
  SprSetLanguage(0);
  TMapProgSettings settings;
  settings.LoadDeclaredDefaults();
  RandSeed(1);
  struct TCase {
    const char* Name;
    std::string List;
  };
  std::vector<TCase> cases = {{"numbers 1 to 1,000", NumbersList(1000, settings)},
                              {"numbers 1 to 10,000", NumbersList(10000, settings)},
                              {"numbers 1 to 100,000", NumbersList(100000, settings)},
                              {"word counts of a 300 KB text", WordCountList(settings)}};
  bool ok = true;
  for (const TCase& c : cases) {
    const size_t lines = static_cast<size_t>(std::count(c.List.begin(), c.List.end(), '\n'));
    double best[2] = {1e30, 1e30};
    bool failed = false;
    for (int round = 0; round < 7; ++round) {
      best[0] = std::min(best[0], Seconds(EngineCreate, c.List, words, settings, failed));
      best[1] = std::min(best[1], Seconds(PlainCreate, c.List, words, settings, failed));
    }
    const double ratio = best[0] / best[1];
    const bool miss = failed || ratio > 1.5;
    std::printf("%-30s %7zu lines  engine %9.2f ms  plain draw %9.2f ms  ratio %5.2f  %s\n", c.Name, lines,
                best[0] * 1000, best[1] * 1000, ratio, failed ? "RUN FAILED" : miss ? "MISSED (target 1.5)" : "ok");
    ok = ok && !miss;
  }
  return ok ? 0 : 1;
}
