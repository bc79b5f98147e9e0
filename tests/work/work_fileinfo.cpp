// Every file-information reader, counted at N and 4N repetitions of the
// structure it walks (the files of bench/fileinfo/repeat_cases.h, the same
// the benchmark times): (a) the N and the 4N file of the same size (1 MB),
// (b) the 4N file four times as large (4 MB). A reader whose work is
// linear in its input runs at most about four times the instructions at 4N
// in both; one that reads on from each structure to a far end runs sixteen
// times as many in (b). The check fails above six times, for a file that
// does not read as its format, and for a format without a case. The counts
// come from callgrind (work_count.h): the same on a loaded machine.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "repeat_cases.h"
#include "work_count.h"

namespace {

constexpr size_t kN = 2000;
constexpr size_t kCounts[3] = {kN, 4 * kN, 4 * kN};
constexpr size_t kSizes[3] = {1u << 20, 1u << 20, 4u << 20};

struct TReader {
  std::string Name, Family;
  int Format;
  const TCase* Case;
};

std::vector<TReader> Readers(std::vector<std::string>* AMissing = nullptr) {
  static const auto cases = Cases();
  static const auto structures = Structures();
  std::vector<TReader> out;
  for (const TRegistered& r : kRegistry) {
    const std::string name = r.Name;
    if (name == "iifUnknow" || name == "aifUnknow" || name == "vifUnknown" || name == "difUnknow") continue;
    const auto it = cases.find(name);
    if (it == cases.end()) {
      if (AMissing) AMissing->push_back(name);
      continue;
    }
    out.push_back({name, r.Family, r.Format, &it->second});
  }
  for (const auto& [name, sc] : structures) out.push_back({name, sc.Family, sc.Format, &sc.Case});
  return out;
}

// The child: writes the files, then reads each under the counter.
int Child(const std::string& ADir) {
  const auto readers = Readers();
  for (const TReader& r : readers)
    for (int k = 0; k < 3; ++k) {
      kFileSize = kSizes[k];
      const std::string data = r.Case->Build(kCounts[k]);
      std::ofstream(ADir + "/" + r.Name + "." + std::to_string(k) + "." + r.Case->Ext, std::ios::binary)
          .write(data.data(), std::streamsize(data.size()));
    }
  VxStartCounting();
  for (const TReader& r : readers)
    for (int k = 0; k < 3; ++k) {
      const std::string file = ADir + "/" + r.Name + "." + std::to_string(k) + "." + r.Case->Ext;
      int got = -2;
      VxCountWork(r.Name + " " + std::to_string(k), [&] { got = ReadOnce(r.Family, file); });
      // A file that does not read as its format measures nothing: named for
      // the parent.
      if (got != (r.Case->Reads >= 0 ? r.Case->Reads : r.Format)) VxCountWork("misread " + r.Name, [] {});
    }
  return 0;
}

TEST(ReaderWork, EveryReaderRunsInProportionToTheStructuresItWalks) {
  std::vector<std::string> missing;
  const auto readers = Readers(&missing);
  for (const std::string& m : missing) ADD_FAILURE() << m << ": a format of the readers without a case";
  char dir[] = "/tmp/vx_work_files_XXXXXX";
  ASSERT_NE(::mkdtemp(dir), nullptr);
  std::string error;
  const auto counts = VxRunCounted(VxSelfPath(), std::string("--child ") + dir, error);
  std::filesystem::remove_all(dir);
  ASSERT_TRUE(error.empty()) << error;
  std::printf("%-14s %-5s %-44s %14s %14s %14s   (a)    (b)\n", "reader", "ext", "repeated", "N, 1 MB", "4N, 1 MB",
              "4N, 4 MB");
  for (const TReader& r : readers) {
    uint64_t c[3] = {0, 0, 0};
    bool all = true;
    for (int k = 0; k < 3; ++k) {
      const auto it = counts.find(r.Name + " " + std::to_string(k));
      all = all && it != counts.end();
      if (it != counts.end()) c[k] = it->second;
    }
    EXPECT_TRUE(all) << r.Name << ": no count for one of its files";
    EXPECT_FALSE(counts.count("misread " + r.Name)) << r.Name << ": a file did not read as its format";
    if (!all) continue;
    const double a = double(c[1]) / double(std::max<uint64_t>(c[0], 1));
    const double b = double(c[2]) / double(std::max<uint64_t>(c[0], 1));
    std::printf("%-14s %-5s %-44s %14llu %14llu %14llu %6.2f %6.2f\n", r.Name.c_str(), r.Case->Ext.c_str(),
                r.Case->Structure.c_str(), (unsigned long long)c[0], (unsigned long long)c[1],
                (unsigned long long)c[2], a, b);
    EXPECT_LE(a, 6.0) << r.Name << ": " << c[1] << " instructions at 4N against " << c[0] << " at N (same size)";
    EXPECT_LE(b, 6.0) << r.Name << ": " << c[2] << " instructions at 4N in a file four times as large against "
                      << c[0] << " at N";
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--child") return Child(argv[2]);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
