// Counting speed and peak memory on a large text.
//   prog_count_speed generate <file> <megabytes>   writes a text of words made
//                                                  from the English syllable list
//   prog_count_speed <words|pairs|syllables|run|click> <file>
// Prints one line: mode, elements, seconds of counting, text size, peak
// resident memory in MB (10^6 bytes, VmHWM of /proc/self/status) and the peak
// as a multiple of the text size. "run" is the whole Count click with the
// default settings counting words (folding, sorting and the table included);
// "click" is the same run as the Count click makes it with every fold on
// (umlauts, accents, upper and lower case combined) counting letters: the
// text the click hands over is the only copy before the run. Target for
// "run" and "click": peak <= 2.5 x the text size.
// bench/prog/compare_peers.sh runs every mode beside tr | sort | uniq -c.
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "QNKBasic.h"
#include "QNKRandom.h"
#include "SprResGlobal.h"
#include "SprResProg.h"
#include "u_prog_counting.h"
#include "u_prog_engine.h"
#include "u_syllables.h"

namespace {

// The peak resident set size (VmHWM), in MB.
double PeakMB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::atof(line.c_str() + 6) * 1024.0 / 1e6;
  struct rusage ru {};
  getrusage(RUSAGE_SELF, &ru);
  return static_cast<double>(ru.ru_maxrss) * 1024.0 / 1e6;
}

int Generate(const char* AFile, long AMegabytes) {
  TMapProgSettings settings;
  settings.LoadDeclaredDefaults();
  TProgEngine engine;
  engine.CreateSilbenFrequencyArray(Implode(GetSyllableListByCode("en", true, true, false), "\n"), settings);
  engine.CreateGlobalLesbarRegeln(settings);
  RandSeed(7);
  std::ofstream out(AFile, std::ios::binary);
  const size_t target = static_cast<size_t>(AMegabytes) * 1000000;
  static const char* kGaps[] = {" ", " ", " ", " ", ", ", ". ", "\n", " - ", "; ", "! "};
  std::string chunk, word;
  size_t written = 0;
  while (written < target) {
    chunk.clear();
    while (chunk.size() < (1 << 20)) {
      engine.CreateWord(word, 1 + Random(4), true, true, false);
      word = Random(8) == 0 ? CapitalizeWords(UTF8LowerCase(word)) : UTF8LowerCase(word);
      chunk += word;
      chunk += kGaps[Random(10)];
    }
    if (written + chunk.size() > target) chunk.resize(target - written);
    out << chunk;
    written += chunk.size();
  }
  return out ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::string(argv[1]) == "generate") return Generate(argv[2], std::atol(argv[3]));
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s generate <file> <MB> | %s <words|pairs|syllables|run|click> <file>\n", argv[0], argv[0]);
    return 2;
  }
  const std::string mode = argv[1];
  std::string text;
  {
    std::ifstream in(argv[2], std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "cannot read %s\n", argv[2]);
      return 1;
    }
    in.seekg(0, std::ios::end);
    text.resize(static_cast<size_t>(in.tellg()));
    in.seekg(0);
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
  }
  const auto t0 = std::chrono::steady_clock::now();
  long elements = 0;
  if (mode == "words") {
    elements = CountWords(text, "", "")->Count();
  } else if (mode == "pairs") {
    elements = CountCharGroups(text, 2, DefaultCountExcludeChars(), "", false, false)->Count();
  } else if (mode == "syllables") {
    elements = CountSyllables(text)->Count();
  } else if (mode == "click") {
    ProgTextsInstallHook();
    SprSetLanguage(0);
    TMapProgSettings settings;
    settings.LoadDeclaredDefaults();
    settings.SetInt(psiCountType, 1);
    settings.SetBool(psiReplaceUmlauts, true);
    settings.SetBool(psiReplaceAccents, true);
    settings.SetBool(psiCombineLowUp, true);
    TProgEngine engine;
    const TCountResult r = engine.RunCount(text, settings);
    elements = engine.GlobalErg->Count();
    if (r.OutputText.empty()) elements = -1;
  } else if (mode == "run") {
    ProgTextsInstallHook();
    SprSetLanguage(0);
    TMapProgSettings settings;
    settings.LoadDeclaredDefaults();
    settings.SetInt(psiCountType, 0);
    TProgEngine engine;
    const TCountResult r = engine.RunCount(text, settings);
    elements = engine.GlobalErg->Count();
    if (r.OutputText.empty()) elements = -1;
  } else {
    std::fprintf(stderr, "unknown mode %s\n", mode.c_str());
    return 2;
  }
  const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  const double peak = PeakMB();
  std::printf("%-10s elements %9ld  %8.3f s  text %8.1f MB  peak %8.1f MB  (%.2f x the text)\n", mode.c_str(),
              elements, secs, static_cast<double>(text.size()) / 1e6, peak,
              peak * 1e6 / static_cast<double>(std::max<size_t>(text.size(), 1)));
  return 0;
}
