// Files that office programs read as written: LibreOffice (headless, a
// private profile per run) converts every kind of file the program writes -
// DOCX, ODT, RTF to text; XLSX, ODS, CSV, DIF, HTML to CSV - and the text or
// the cells must equal what was saved, non-ASCII letters, a tab, leading and
// double blanks, braces, an emoji, "&" and "<" included. xmllint checks every
// XML part of the packages. A missing LibreOffice or xmllint fails the test.
#include <gtest/gtest.h>

#include "QNKDocImageSize.h"
#include "office_writers.h"

using namespace office_test;

namespace {

// Cells of a CSV file as Python's csv module reads them: cells joined by
// U+241F, rows by a line feed.
std::string CSVCells(const fs::path& AFile) {
  const std::string script =
      "import csv, sys\n"
      "with open(sys.argv[1], newline='', encoding='utf-8-sig') as f:\n"
      "    for row in csv.reader(f):\n"
      "        sys.stdout.write('\\u241f'.join(row) + '\\n')\n";
  const fs::path py = AFile.parent_path() / "cells.py";
  std::ofstream(py) << script;
  return RunCommand("/usr/bin/python3 " + py.string() + " '" + AFile.string() + "' 2>&1");
}

std::string Joined(const TStrArray2D& ARows) {
  std::string s;
  for (const auto& row : ARows) {
    for (size_t i = 0; i < row.size(); ++i) s += (i ? "\xE2\x90\x9F" : "") + row[i];
    s += "\n";
  }
  return s;
}

// Runs the conversions side by side, each with its own profile; the output
// of soffice goes to log.
void Convert(const fs::path& ADir, const std::vector<std::string>& ACalls) {
  std::string script = "cd '" + ADir.string() + "'\n";
  for (size_t i = 0; i < ACalls.size(); ++i)
    script += "soffice --headless --norestore -env:UserInstallation=file://" + ADir.string() + "/profile" +
              std::to_string(i) + " " + ACalls[i] + " >> log 2>&1 &\n";
  script += "wait\n";
  std::ofstream(ADir / "convert.sh") << script;
  RunCommand("sh '" + (ADir / "convert.sh").string() + "'");
}

// The saved file of one kind: in/result_<ext>.<ext> (distinct base names,
// since the converted files are named after them).
std::string In(const fs::path& ADir, const std::string& AExt) {
  return (ADir / "in" / ("result_" + AExt + "." + AExt)).string();
}

}  // namespace

TEST(OfficeRoundTrip, LibreOfficeReadsWhatWasSaved) {
  ASSERT_EQ(RunCommand("command -v soffice >/dev/null && command -v xmllint >/dev/null && echo ok"), "ok\n")
      << "LibreOffice (soffice) and xmllint are needed";
  const fs::path dir = TempDir("roundtrip");
  fs::create_directories(dir / "in");
  for (const TWriter& w : Writers()) ASSERT_TRUE(w.Save(In(dir, w.Ext))) << w.Name;

  // Every XML part of every package is well-formed.
  for (const char* ext : {"docx", "odt", "xlsx", "ods"}) {
    SCOPED_TRACE(ext);
    const fs::path x = dir / "unpacked" / ext;
    fs::create_directories(x);
    int status = -1;
    RunCommand("unzip -q -o '" + In(dir, ext) + "' -d '" + x.string() + "'", &status);
    ASSERT_EQ(status, 0);
    int parts = 0;
    for (const auto& e : fs::recursive_directory_iterator(x)) {
      const std::string e2 = e.path().extension().string();
      if (e2 != ".xml" && e2 != ".rels") continue;
      ++parts;
      EXPECT_EQ(RunCommand("xmllint --noout '" + e.path().string() + "' 2>&1", &status), "") << e.path();
      EXPECT_EQ(status, 0) << e.path();
    }
    EXPECT_GE(parts, 2);
  }

  const std::string csvOut = "--convert-to 'csv:Text - txt - csv (StarCalc):44,34,76,1' --outdir ";
  Convert(dir, {
                   "--convert-to 'txt:Text (encoded):UTF8' --outdir text " + In(dir, "docx") + " " +
                       In(dir, "odt") + " " + In(dir, "rtf"),
                   csvOut + "sheets " + In(dir, "xlsx") + " " + In(dir, "ods"),
                   "--infilter='Text - txt - csv (StarCalc):44,34,76,1' " + csvOut + "csv " + In(dir, "csv"),
                   "--infilter='DIF:76' " + csvOut + "dif " + In(dir, "dif"),
                   "--infilter='HTML (StarCalc)' " + csvOut + "html " + In(dir, "html"),
               });
  const std::string log = ReadFile(dir / "log");

  // The creator's lines, one paragraph each.
  std::string lines;
  for (const std::string& l : CreatorLines()) lines += l + "\n";
  for (const char* ext : {"docx", "odt", "rtf"}) {
    SCOPED_TRACE(ext);
    std::string text = ReadFile(dir / "text" / (std::string("result_") + ext + ".txt"));
    ASSERT_FALSE(text.empty()) << log;
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
    EXPECT_EQ(text, lines);
  }

  // The counter's table, cell for cell. An HTML page holds the cells' text
  // as it is (escaped, nothing more): LibreOffice's import shows it by the
  // format's white-space rules, a run of blanks and tabs as one blank and
  // none at a cell's edges; lxml reads the text as it was written.
  const std::string cells = Joined(CounterTable());
  TStrArray2D shown = CounterTable();
  for (auto& row : shown)
    for (auto& cell : row) {
      std::string c;
      bool space = false;
      for (char ch : cell) {
        if (ch == ' ' || ch == '\t') {
          space = true;
          continue;
        }
        if (space && !c.empty()) c += ' ';
        space = false;
        c += ch;
      }
      cell = c;
    }
  for (const auto& [folder, ext] : {std::pair<const char*, const char*>{"sheets", "xlsx"},
                                    {"sheets", "ods"},
                                    {"csv", "csv"},
                                    {"dif", "dif"},
                                    {"html", "html"}}) {
    SCOPED_TRACE(ext);
    const fs::path out = dir / folder / (std::string("result_") + ext + ".csv");
    ASSERT_TRUE(fs::exists(out)) << log;
    EXPECT_EQ(CSVCells(out), std::string(ext) == "html" ? Joined(shown) : cells);
  }
  const std::string lxml =
      "import sys, lxml.html\n"
      "t = lxml.html.parse(sys.argv[1]).getroot()\n"
      "sys.stdout.write(t.findtext('.//title') + '\\n')\n"
      "for tr in t.iter('tr'):\n"
      "    sys.stdout.write('\\u241f'.join(td.text_content().replace('\\xa0', ' ') for td in tr.iter('td')) + '\\n')\n";
  std::ofstream(dir / "read_page.py") << lxml;
  EXPECT_EQ(RunCommand("/usr/bin/python3 '" + (dir / "read_page.py").string() + "' '" + In(dir, "html") + "' 2>&1"),
            "Vorlix & <friends>\n" + cells);
  fs::remove_all(dir);
}
