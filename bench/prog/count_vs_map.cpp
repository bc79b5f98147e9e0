// Word and letter-pair counting beside a plain std::unordered_map counter.
//   count_vs_map <file> [runs]
// The file is a text as `prog_count_speed generate <file> 100` writes it.
// Per round the program counts the words (CountWords) and the letter pairs
// (CountCharGroups, length 2, the default excluded characters) and then the
// same with the counters below: words are runs of ASCII letters and non-ASCII
// characters, pairs two neighbouring characters neither of which is an ASCII
// blank, digit or punctuation mark, each kept in an
// std::unordered_map<std::string, int>. Prints the medians of the paired
// rounds (default 5) in CPU seconds and their ratios. Targets: words <= 0.7,
// pairs <= 1.0.
#include <algorithm>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "u_prog_counting.h"
#include "u_prog_settings.h"

namespace {

// The CPU time of this thread (user and system), so that other programs
// running beside the benchmark do not move the ratios much.
double Now() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const size_t m = v.size() / 2;
  return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

bool WordByte(unsigned char b) { return b >= 0x80 || static_cast<unsigned>((b | 0x20) - 'a') < 26u; }

size_t MapWords(const std::string& AText) {
  std::unordered_map<std::string, int> counts;
  const size_t n = AText.size();
  size_t i = 0;
  while (i < n) {
    while (i < n && !WordByte(static_cast<unsigned char>(AText[i]))) ++i;
    const size_t start = i;
    while (i < n && WordByte(static_cast<unsigned char>(AText[i]))) ++i;
    if (i > start) ++counts[AText.substr(start, i - start)];
  }
  return counts.size();
}

size_t CharLen(unsigned char b) { return b < 0xC0 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4; }

size_t MapPairs(const std::string& AText) {
  std::unordered_map<std::string, int> counts;
  const size_t n = AText.size();
  std::string_view prev;
  for (size_t i = 0; i < n;) {
    const unsigned char b = static_cast<unsigned char>(AText[i]);
    const size_t len = std::min(CharLen(b), n - i);
    const std::string_view ch(AText.data() + i, len);
    i += len;
    if (b < 0x80 && !(static_cast<unsigned>((b | 0x20) - 'a') < 26u)) {
      prev = {};
      continue;
    }
    if (!prev.empty()) {
      std::string key;
      key.reserve(prev.size() + ch.size());
      key.append(prev).append(ch);
      ++counts[key];
    }
    prev = ch;
  }
  return counts.size();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s <file> [runs]\n", argv[0]);
    return 2;
  }
  std::string text;
  {
    std::ifstream in(argv[1], std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    text = ss.str();
  }
  if (text.empty()) {
    std::fprintf(stderr, "cannot read %s\n", argv[1]);
    return 1;
  }
  const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
  std::vector<double> words, mapWords, pairs, mapPairs;
  size_t nWords = 0, nMapWords = 0, nPairs = 0, nMapPairs = 0;
  for (int r = 0; r < runs; ++r) {
    double t = Now();
    nWords = static_cast<size_t>(CountWords(text, "", "")->Count());
    words.push_back(Now() - t);
    t = Now();
    nMapWords = MapWords(text);
    mapWords.push_back(Now() - t);
    t = Now();
    nPairs = static_cast<size_t>(CountCharGroups(text, 2, DefaultCountExcludeChars(), "", false, false)->Count());
    pairs.push_back(Now() - t);
    t = Now();
    nMapPairs = MapPairs(text);
    mapPairs.push_back(Now() - t);
  }
  std::printf("%-7s %10s %10s %7s %10s %10s   (%.1f MB, medians of %d paired runs)\n", "count", "ours s",
              "map s", "ratio", "ours n", "map n", static_cast<double>(text.size()) / 1e6, runs);
  std::printf("%-7s %10.3f %10.3f %7.2f %10zu %10zu\n", "words", Median(words), Median(mapWords),
              Median(words) / Median(mapWords), nWords, nMapWords);
  std::printf("%-7s %10.3f %10.3f %7.2f %10zu %10zu\n", "pairs", Median(pairs), Median(mapPairs),
              Median(pairs) / Median(mapPairs), nPairs, nMapPairs);
  return 0;
}
