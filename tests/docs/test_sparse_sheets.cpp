// Sparse sheets as real producers write them: openpyxl writes the XLSX
// files, LibreOffice Calc (headless, a private profile) turns them into ODS.
// "a" in A1 and "b" in A150000 reads whole in both formats. "a" in A1 and
// "b" in XFD1048576: the XLSX reader's table would lengthen every one of the
// 1,048,576 rows to 16,384 cells, so that read fails with its reason and
// keeps nothing; in the ODS file the empty rows are filled with empty cells
// to the last column, which the reader drops, so that file reads whole. A missing openpyxl or LibreOffice fails the
// test.
#include <gtest/gtest.h>

#include "QNKDocODSMinimal.h"
#include "QNKDocXLSXMinimal.h"
#include "test_zip_helpers.h"

using namespace docs_test;

namespace {

const char* const kMakeSheets = R"(
import os, subprocess, sys
import openpyxl
d = sys.argv[1]
for name, far in (("sparse", "A150000"), ("far", "XFD1048576")):
    wb = openpyxl.Workbook()
    ws = wb.active
    ws["A1"] = "a"
    ws[far] = "b"
    wb.save(os.path.join(d, name + ".xlsx"))
r = subprocess.run(["soffice", "--headless", "--norestore", "-env:UserInstallation=file://" + d + "/profile",
                    "--convert-to", "ods", "--outdir", d, d + "/sparse.xlsx", d + "/far.xlsx"],
                   capture_output=True, timeout=900)
for name in ("sparse", "far"):
    if not os.path.exists(os.path.join(d, name + ".ods")):
        sys.exit("LibreOffice wrote no " + name + ".ods: " + r.stdout.decode() + r.stderr.decode())
print("ok")
)";

// The rows of ARows that hold text, as (row, text of its cells joined).
std::vector<std::pair<size_t, std::string>> RowsWithText(const TStrArray2D& ARows) {
  std::vector<std::pair<size_t, std::string>> found;
  for (size_t i = 0; i < ARows.size(); ++i) {
    std::string text;
    for (const auto& c : ARows[i]) text += c;
    if (!text.empty()) found.emplace_back(i, text);
  }
  return found;
}

using TFound = std::vector<std::pair<size_t, std::string>>;

}  // namespace

TEST(SparseSheets, RealProducersFilesReadWholeOrFailWithTheReason) {
  TempDir d;
  int status = 0;
  const std::string out = RunPython(d, kMakeSheets, Quote(d.Path), status);
  ASSERT_EQ(status, 0) << out;

  // A1 and A150000.
  TDocXLSXMinimal xlsx;
  ASSERT_TRUE(xlsx.LoadFromFile(d / "sparse.xlsx")) << xlsx.ReadError();
  ASSERT_EQ(xlsx.Data().size(), 150000u);
  EXPECT_EQ(RowsWithText(xlsx.Data()), (TFound{{0, "a"}, {149999, "b"}}));
  for (const TStrArray& row : xlsx.Data()) ASSERT_EQ(row.size(), 1u);  // every row one cell, as wide as column A

  TDocODSMinimal ods;
  ASSERT_TRUE(ods.LoadFromFile(d / "sparse.ods")) << ods.ReadError();
  ASSERT_GE(ods.Data().size(), 150000u);
  EXPECT_EQ(RowsWithText(ods.Data()), (TFound{{0, "a"}, {149999, "b"}}));
  EXPECT_EQ(ods.Data()[149999], (TStrArray{"b"}));

  // A1 and XFD1048576.
  EXPECT_FALSE(xlsx.LoadFromFile(d / "far.xlsx"));
  EXPECT_TRUE(xlsx.Data().empty());
  EXPECT_EQ(xlsx.ReadError(), "the table has more than 16777216 cells (cell XFD1048576)");

  ASSERT_TRUE(ods.LoadFromFile(d / "far.ods")) << ods.ReadError();
  ASSERT_EQ(ods.Data().size(), 1048576u);
  EXPECT_EQ(RowsWithText(ods.Data()), (TFound{{0, "a"}, {1048575, "b"}}));
  ASSERT_EQ(ods.Data().back().size(), 16384u);
  EXPECT_EQ(ods.Data().back().back(), "b");
}
