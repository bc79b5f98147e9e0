// Every file-information reader on files in which the structures it walks
// (sections, boxes, chunks, elements, markers, pages, entries) are repeated N
// and 4N times. Two comparisons: (a) the N and the 4N file have about the
// same size (1 MB): a reader whose work is linear in its input takes at most
// about four times as long at 4N; (b) the 4N file is also four times as large
// (4 MB): a linear reader again takes at most about four times as long, while
// one that reads on from each structure to a far end (the cross-reference
// sections of a PDF read each to the file's only "startxref") takes sixteen
// times: its time grows with the square of the file's size, which (a) alone
// does not show (N times a fixed size is linear in N).
//
// The list of readers is the format enumerations of the image, audio, video
// and document readers, taken from their headers when the build is
// configured (reader_registry.inc), plus the text and attribute readers. A
// format without a case here is a miss, so a format added to a reader is
// measured once someone writes its case.
//
// The three files are read in turn nine times, the fastest read counts; each file must read
// as its format (a file the reader refuses measures nothing). Usage:
// bench_fileinfo_repeat [N [reader]] (default 2000, every reader). Exits 1
// when a reader's time at 4N is above 6 times its time at N in either
// comparison (four times, with room for noise), when a file does not read as
// its format, or when a format has no case. Times below 2 ms at 4N count as
// met: they are the fixed cost of opening a file.
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "../bench_growth.h"
#include "QNKAttributeInfo.h"
#include "QNKAudioInfo.h"
#include "QNKDocumentInfo.h"
#include "QNKImageInfo.h"
#include "QNKTextInfo.h"
#include "QNKVideoInfo.h"
#include "audio_fixtures.h"

#include "repeat_cases.h"

namespace {

// Every search a reader makes for a marker (find, rfind and the PDF reader's
// FindFrom, with a literal or a named marker), found in the readers' sources
// when the benchmark runs: the file, the marker as written, and where it is
// measured: the names of the cases that repeat the structure it is searched
// in (a format of the registry or a structure above), or, after "-", why no
// repetition reaches it. A search in the sources without an entry here is a
// miss, so a search added to a reader is measured once someone names its
// case.
struct TMarker {
  const char* File;
  const char* Marker;
  const char* Cases;
};

const TMarker kMarkers[] = {
    {"QNKAudioInfo.cpp", R"("  ")", "-inside one tag value already read"},
    {"QNKAudioInfoFLAC.cpp", R"('=')", "-inside one comment field (the fields: aifFLAC, aifOGG)"},
    {"QNKAudioInfoMP3.cpp", R"('(')", "-inside one genre text"},
    {"QNKAudioInfoMP3.cpp", R"(')')", "-inside one genre text"},
    {"QNKAudioInfoWAV.cpp", R"(" - ")", "-in the file name"},
    {"QNKMediaInfoOGG.cpp", R"('=')", "-inside one comment field (the fields: aifOGG, aifOPUS, aifSPX)"},
    {"QNKDocumentInfo.cpp", R"("\\ansicpg")", "rtf-info,difRTF"},
    {"QNKDocumentInfo.cpp", R"("{\\info")", "rtf-info,difRTF"},
    {"QNKDocumentInfo.cpp", R"("}}")", "rtf-info"},
    {"QNKDocumentInfo.cpp", R"(' ')", "rtf-info"},
    {"QNKDocumentInfo.cpp", R"(key)", "rtf-info"},
    {"QNKDocumentInfo.cpp", R"('\\')", "rtf-info"},
    {"QNKDocumentInfo.cpp", R"('&')", "html-entities"},
    {"QNKDocumentInfo.cpp", R"(';')", "html-entities"},
    {"QNKDocumentInfo.cpp", R"(ATag)", "difHTML"},
    {"QNKDocumentInfoPDF.cpp", R"("/Page")", "pdf-pages"},
    {"QNKDocumentInfoPDF.cpp", R"("/ObjStm")", "pdf-objstm"},
    {"QNKDocumentInfoPDF.cpp", R"("stream")", "pdf-objstm,pdf-objects,difPDF"},
    {"QNKDocumentInfoPDF.cpp", R"("endstream")", "pdf-objstm,pdf-objects"},
    {"QNKDocumentInfoPDF.cpp", R"("endobj")", "pdf-objects"},
    {"QNKDocumentInfoPDF.cpp", R"("obj")", "pdf-objects"},
    {"QNKDocumentInfoPDF.cpp", R"("/Filter")", "pdf-objects,difPDF"},
    {"QNKDocumentInfoPDF.cpp", R"("<<")", "pdf-objects,difPDF"},
    {"QNKDocumentInfoPDF.cpp", R"(">>")", "difPDF"},
    {"QNKDocumentInfoPDF.cpp", R"("trailer")", "difPDF"},
    {"QNKDocumentInfoPDF.cpp", R"("startxref")", "difPDF"},
    {"QNKDocumentInfoPDF.cpp", R"(kStartXRef)", "difPDF"},
    {"QNKDocumentInfoPDF.cpp", R"(AMarker)", "pdf-objstm,pdf-objects,difPDF"},
    {"QNKDocumentInfoPDF.cpp", R"(' ')", "difPDF"},
    {"QNKDocumentInfoPDF.cpp", R"("%PDF-")", "-in the first 1024 bytes"},
    {"QNKDocumentInfoPDF.cpp", R"("%%EOF")", "-in the last 34 bytes"},
    {"QNKImageInfo.cpp", R"('\0')", "-in the first 257 bytes of the header"},
    {"QNKImageInfo.cpp", R"('#')", "iifPBM,iifPGM,iifPPM"},
    {"QNKImageInfoIcons.cpp", R"(' ')", "iifXBM"},
    {"QNKImageInfoIcons.cpp", R"("\"#")", "iifXPM"},
};

// The searches of the reader sources: "file marker" for every find or rfind
// call (an rfind at position 0 is a test of the beginning, no search) and
// every FindFrom call.
std::vector<std::pair<std::string, std::string>> ScanMarkers(const std::string& ADir) {
  static const std::regex kFind(R"(\.(r?find)\(\s*('(?:[^'\\]|\\.)+'|"(?:[^"\\]|\\.)*"|[A-Za-z_]\w*)\s*(,\s*0\s*\))?)");
  static const std::regex kFindFrom(R"(\bFindFrom\(\s*\w+\s*,\s*("(?:[^"\\]|\\.)*"|[A-Za-z_]\w*))");
  std::set<std::pair<std::string, std::string>> found;
  for (const auto& e : std::filesystem::directory_iterator(ADir)) {
    if (e.path().extension() != ".cpp") continue;
    std::ifstream in(e.path());
    const std::string file = e.path().filename().string();
    std::string line;
    while (std::getline(in, line)) {
      for (std::sregex_iterator m(line.begin(), line.end(), kFind), end; m != end; ++m)
        if (!((*m)[1] == "rfind" && (*m)[3].matched)) found.insert({file, (*m)[2].str()});
      for (std::sregex_iterator m(line.begin(), line.end(), kFindFrom), end; m != end; ++m)
        found.insert({file, (*m)[1].str()});
    }
  }
  return {found.begin(), found.end()};
}

// Reads the N, the 4N and the large 4N file of a case, prints the line and
// tells whether the case met its target.
bool Measure(const std::string& AName, const std::string& AFamily, int AFormat, const TCase& c, size_t n,
             const std::string& dir) {
  {
    // Files: N at 1 MB, 4N at 1 MB, 4N at 4 MB.
    const size_t counts[3] = {n, 4 * n, 4 * n};
    const size_t bytes[3] = {1u << 20, 1u << 20, 4u << 20};
    size_t sizes[3] = {0, 0, 0};
    std::string files[3];
    bool right = true;
    for (int k = 0; k < 3; ++k) {
      kFileSize = bytes[k];
      const std::string data = c.Build(counts[k]);
      sizes[k] = data.size();
      files[k] = dir + "/f" + std::to_string(k) + "." + c.Ext;
      std::ofstream f(files[k], std::ios::binary | std::ios::trunc);
      f.write(data.data(), std::streamsize(data.size()));
    }
    // The three files in turn, nine rounds.
    const auto times = BestOfRounds<3>(9, 5.0, [&](size_t k) {
      const auto start = std::chrono::steady_clock::now();
      const int got = ReadOnce(AFamily, files[k]);
      const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      if (got != (c.Reads >= 0 ? c.Reads : AFormat)) right = false;
      return took;
    });
    const double sameSize = Growth(times[0], times[1]);
    const double grown = Growth(times[0], times[2]);
    const bool met = right && GrowthMet(times[0], times[1], 6.0, 0.002) && GrowthMet(times[0], times[2], 6.0, 0.002);
    std::printf("%-13s %-5s %-42s %8.2f %8.2f %8.2f ms  x%5.2f x%5.2f  (%zu, %zu, %zu bytes)%s%s\n", AName.c_str(),
                c.Ext.c_str(), c.Structure.c_str(), times[0] * 1000, times[1] * 1000, times[2] * 1000, sameSize, grown,
                sizes[0], sizes[1], sizes[2], right ? "" : ", not read as its format", met ? "  ok" : "  <-- MISSED");
    std::fflush(stdout);
    return met;
  }
}

}  // namespace

int main(int argc, char** argv) {
  const size_t n = argc > 1 ? std::max<size_t>(1, std::strtoul(argv[1], nullptr, 10)) : 2000;
  const std::string only = argc > 2 ? argv[2] : "";  // one reader or structure by its name
  const auto cases = Cases();
  const auto structures = Structures();
  const std::string dir = "/tmp/vx_bench_repeat_" + std::to_string(getpid());
  std::filesystem::create_directories(dir);
  bool ok = true;
  std::printf("%-13s %-5s %-42s %8s %8s %8s     %6s %6s\n", "reader", "ext", "repeated", "N,1MB", "4N,1MB", "4N,4MB",
              "(a)", "(b)");
  std::set<std::string> known;
  for (const TRegistered& r : kRegistry) {
    const std::string name = r.Name;
    if (name == "iifUnknow" || name == "aifUnknow" || name == "vifUnknown" || name == "difUnknow") continue;
    known.insert(name);
    if (!only.empty() && name != only) continue;
    const auto it = cases.find(name);
    if (it == cases.end()) {
      std::printf("%-13s no case for this format  <-- MISSED\n", r.Name);
      ok = false;
      continue;
    }
    ok = Measure(name, r.Family, r.Format, it->second, n, dir) && ok;
  }
  for (const auto& [name, sc] : structures) {
    known.insert(name);
    if (!only.empty() && name != only) continue;
    ok = Measure(name, sc.Family, sc.Format, sc.Case, n, dir) && ok;
  }
  std::filesystem::remove_all(dir);

  // Every search of the reader sources has its cases (or the reason it
  // needs none), and every case it names exists.
  const auto markers = ScanMarkers(std::string(VX_SOURCE_DIR) + "/lib/fileinfo");
  std::printf("\n%zu searches for a marker in the reader sources:\n", markers.size());
  if (markers.empty()) {
    std::printf("  none found: the scan of %s/lib/fileinfo reads nothing  <-- MISSED\n", VX_SOURCE_DIR);
    ok = false;
  }
  for (const auto& [file, marker] : markers) {
    const TMarker* entry = nullptr;
    for (const TMarker& m : kMarkers)
      if (file == m.File && marker == m.Marker) entry = &m;
    if (!entry) {
      std::printf("  %-24s %-14s no case names this search  <-- MISSED\n", file.c_str(), marker.c_str());
      ok = false;
      continue;
    }
    std::string missing;
    if (entry->Cases[0] != '-') {
      std::string list = entry->Cases;
      for (size_t from = 0; from <= list.size();) {
        const size_t comma = std::min(list.find(',', from), list.size());
        const std::string name = list.substr(from, comma - from);
        if (!known.count(name)) missing += " " + name;
        from = comma + 1;
      }
    }
    std::printf("  %-24s %-14s %s%s\n", file.c_str(), marker.c_str(),
                entry->Cases[0] == '-' ? entry->Cases + 1 : entry->Cases,
                missing.empty() ? "" : ("  <-- MISSED: no case" + missing).c_str());
    if (!missing.empty()) ok = false;
  }
  return ok ? 0 : 1;
}
