// Guessing the line separator, field separator and quote character of a CSV
// text from counts over its first rows. Every scan can stop early, so the
// cost does not grow with the length of the text beyond the rows looked at.
#include <algorithm>

#include "QNKTextFiles.h"

namespace {

// Length of the first separator of the list met at APos, 0 when none.
size_t MetAt(const std::string& AText, size_t APos, const TStrArray& ASeps) {
  for (const auto& s : ASeps)
    if (!s.empty() && AText.compare(APos, s.size(), s) == 0 && APos + s.size() <= AText.size())
      return s.size();
  return 0;
}

bool IsFieldCandidate(char c) { return c == ',' || c == ';' || c == '\t' || c == '|'; }
int CandidateIndex(char c) {
  switch (c) {
    case ',':
      return 0;
    case ';':
      return 1;
    case '\t':
      return 2;
    case '|':
      return 3;
    default:
      return -1;
  }
}

TStrArray InForce(const TStrArray& AList, const std::string& ASingle) {
  if (AList.size() >= 2) return AList;
  if (ASingle.empty()) return {};
  return {ASingle};
}

}  // namespace

bool LooksLikeQuotedCSV(const std::string& AText, char AQuote, const std::string& ASeparator) {
  const size_t len = AText.size();
  if (len <= 6 || AText.front() != AQuote || AText.back() != AQuote) return false;
  const size_t threshold = len > 500 ? 25 : std::max<size_t>(5, len / 20);
  size_t count = 0;
  size_t i = 1;  // 0-based; the last triple starts at len - 4
  while (i + 3 < len) {
    const char mid = AText[i + 1];
    const bool sep =
        ASeparator.empty() ? (mid == '\t' || mid == ',' || mid == ';' || mid == '|') : mid == ASeparator[0];
    if (AText[i] == AQuote && AText[i + 2] == AQuote && sep) {
      ++count;
      if (count > threshold) break;
      i += 3;
    } else {
      ++i;
    }
  }
  return count > threshold;
}

bool DetectCSVSeparators(const std::string& AText, bool AAutoLineSep, bool AAutoFieldSep, bool AAutoQuote,
                         std::string& ALineSep, std::string& AFieldSep, std::string& AQuote,
                         const TStrArray& ALineSeps, const TStrArray& AFieldSeps) {
  const std::string sysSep = GetSystemListSeparator();
  // 1. Defaults.
  if (AAutoLineSep && ALineSep.empty()) ALineSep = "\n";
  if (AAutoFieldSep && AFieldSep.empty()) AFieldSep = sysSep;
  if (AAutoQuote && AQuote.empty()) AQuote = "\"";
  if (AText.empty()) return false;

  // 2. Separator lists.
  if (ALineSeps.size() == 1) ALineSep = ALineSeps[0];
  if (AFieldSeps.size() == 1) AFieldSep = AFieldSeps[0];
  const TStrArray fieldSeps = InForce(AFieldSeps, AFieldSep);
  const bool hasQuote = !AQuote.empty();
  const size_t n = AText.size();

  // 3. Quote character.
  if (AAutoQuote && AText.find('\'') != std::string::npos) {
    const std::string sepArg = AAutoFieldSep ? std::string() : AFieldSep;
    if (LooksLikeQuotedCSV(AText, '"', sepArg)) {
      AQuote = "\"";
    } else if (LooksLikeQuotedCSV(AText, '\'', sepArg)) {
      AQuote = "'";
    } else {
      const TStrArray lineSeps = InForce(ALineSeps, ALineSep);
      static const TStrArray autoField = {",", ";", "|"};
      static const TStrArray autoLine = {"\n", "\r"};
      const TStrArray& fs = AAutoFieldSep ? autoField : fieldSeps;
      const TStrArray& ls = AAutoLineSep ? autoLine : lineSeps;
      auto sepLen = [&](size_t APos) -> size_t {
        if (APos >= n) return 0;
        const size_t f = MetAt(AText, APos, fs);
        return f > 0 ? f : MetAt(AText, APos, ls);
      };
      int sqOpen = 0, sqClose = 0, dqOpen = 0, dqClose = 0;
      bool afterSep = true;  // the first position counts as "after a separator"
      bool stopAtNextSep = false;
      char last = 0;
      size_t i = 0;
      while (i < n) {
        // Positions count from 1: the check runs at the 500th byte, the 1000th, ...
        if ((i + 1) % 500 == 0 && sqOpen + sqClose + dqOpen + dqClose > 100) stopAtNextSep = true;
        const char c = AText[i];
        if (c == '"' || c == '\'') {
          int& open = c == '"' ? dqOpen : sqOpen;
          int& close = c == '"' ? dqClose : sqClose;
          if (afterSep) ++open;
          if (sepLen(i + 1) > 0) ++close;
          last = c;
          afterSep = false;
          ++i;
          continue;
        }
        const size_t sl = sepLen(i);
        last = c;
        if (sl > 0) {
          afterSep = true;
          i += sl;
          if (stopAtNextSep) break;
        } else {
          afterSep = false;
          ++i;
        }
      }
      if (last == '"') ++dqClose;
      if (last == '\'') ++sqClose;
      if (sqOpen > 0 && sqClose > 0) {
        if (sqOpen == dqOpen && sqClose == dqClose) {
          if (last == '\'') ++sqClose;
          if (AText[0] == '\'') ++sqOpen;
          if (last == '"') ++dqClose;
          if (AText[0] == '"') ++dqOpen;
        }
        if (dqOpen < sqOpen && dqClose < sqClose) AQuote = "'";
      }
    }
  }

  // 4. Line separator.
  if (AAutoLineSep) {
    bool inQuote = false;
    int lines = 0, lf = 0, crlf = 0, cr = 0;
    size_t i = 0;
    while (i < n) {
      // Positions count from 1: the scan may stop at the 500th byte (offset
      // 499), before what stands there is counted.
      if ((i + 1) % 500 == 0 && lines > 25) break;
      if (hasQuote && AText.compare(i, AQuote.size(), AQuote) == 0) {
        inQuote = !inQuote;
        i += AQuote.size();
        continue;
      }
      const char c = AText[i];
      if (!inQuote) {
        if (c == '\n') {
          ++lines;
          ++lf;
        } else if (c == '\r') {
          ++lines;
          if (i + 1 < n && AText[i + 1] == '\n') {
            ++crlf;
            ++i;
          } else {
            ++cr;
          }
        }
      }
      ++i;
    }
    ALineSep = crlf > 0 ? "\r\n" : lf > 0 ? "\n" : cr > 0 ? "\r" : "\n";
  }

  // 5. Field separator.
  if (AAutoFieldSep) {
    const TStrArray lineSeps = InForce(ALineSeps, ALineSep);
    const bool quoted = !AQuote.empty();
    constexpr int kRows = 25;
    int counts[kRows][4] = {};
    int adjacency[4] = {0, 0, 0, 0};
    int row = 0;
    int rowsEnded = 0;
    bool inQuote = false;
    size_t i = 0;
    while (i < n) {
      if (quoted && AText.compare(i, AQuote.size(), AQuote) == 0) {
        inQuote = !inQuote;
        i += AQuote.size();
        continue;
      }
      if (!inQuote) {
        const size_t ll = MetAt(AText, i, lineSeps);
        if (ll > 0) {
          if (row == kRows - 1) break;
          ++row;
          ++rowsEnded;
          i += ll;
          continue;
        }
        const char c = AText[i];
        if (IsFieldCandidate(c)) {
          const int k = CandidateIndex(c);
          ++counts[row][k];
          if (quoted) {
            if (i > 0 && AText[i - 1] == AQuote.back()) ++adjacency[k];
            if (i + 1 < n && AText[i + 1] == AQuote.front()) ++adjacency[k];
          }
        }
      }
      ++i;
    }
    const int rowsReached = row + 1;
    int score[4] = {0, 0, 0, 0};
    int total[4] = {0, 0, 0, 0};
    for (int k = 0; k < 4; ++k)
      for (int r = 0; r < rowsReached; ++r) total[k] += counts[r][k];
    // a. present in every row reached
    bool present[4];
    int nPresent = 0;
    for (int k = 0; k < 4; ++k) {
      present[k] = true;
      for (int r = 0; r < rowsReached; ++r)
        if (counts[r][k] == 0) present[k] = false;
      if (present[k]) ++nPresent;
    }
    if (nPresent == 1 || nPresent == 2)
      for (int k = 0; k < 4; ++k)
        if (present[k]) score[k] += 6 / nPresent;
    // b. quote adjacency
    int withAdj = 0, maxAdj = 0;
    for (int k = 0; k < 4; ++k) {
      if (adjacency[k] > 0) ++withAdj;
      maxAdj = std::max(maxAdj, adjacency[k]);
    }
    for (int k = 0; k < 4; ++k) {
      if (withAdj == 1) {
        if (adjacency[k] > 0) score[k] += 5;
      } else if (adjacency[k] == maxAdj) {
        score[k] += 2;
      }
    }
    // c. largest total
    for (int k = 0; k < 4; ++k) {
      bool greatest = true;
      for (int j = 0; j < 4; ++j)
        if (j != k && total[k] <= total[j]) greatest = false;
      if (greatest) score[k] += 4;
    }
    // d. the same count in every row
    if (rowsEnded > 0) {
      bool consistent[4];
      int nConsistent = 0;
      for (int k = 0; k < 4; ++k) {
        consistent[k] = counts[0][k] > 0;
        for (int r = 1; r < rowsReached && consistent[k]; ++r)
          if (counts[r][k] != counts[0][k]) consistent[k] = false;
        if (consistent[k]) ++nConsistent;
      }
      if (nConsistent == 1 || nConsistent == 2)
        for (int k = 0; k < 4; ++k)
          if (consistent[k]) score[k] += 2 / nConsistent;
    }
    // e. the winner
    static const char* const names[4] = {",", ";", "\t", "|"};
    const int best = *std::max_element(score, score + 4);
    int nBest = 0, bestK = 0;
    for (int k = 0; k < 4; ++k)
      if (score[k] == best) {
        ++nBest;
        bestK = k;
      }
    if (nBest == 1) {
      AFieldSep = names[bestK];
    } else if (score[0] == best || score[1] == best) {
      AFieldSep = sysSep;
    } else if (score[2] == best) {
      AFieldSep = "\t";
    } else {
      AFieldSep = "|";
    }
  }
  return true;
}
