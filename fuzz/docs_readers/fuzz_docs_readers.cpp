// Feeds arbitrary bytes to the table readers. The first byte chooses the
// path: CSV text (separators detected), an XLSX sheet part (a "\x01" splits
// off a shared-string part), an ODS content part, or the whole input as a ZIP
// archive read by both spreadsheet readers. They must never crash, stay
// within their limits, never report a read stopped by a limit as a success,
// and whatever they read must write out again.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "QNKDocCSV.h"
#include "QNKDocODSMinimal.h"
#include "QNKDocXLSXMinimal.h"
#include "QNKZIPObjects.h"
#include "../fuzz_file_names.h"

namespace {

// ARead: what the read answered.
void CheckLimits(const TDocBaseSpreadsheetMinimal& ADoc, bool ARead) {
  int64_t cells = 0;
  for (const auto& r : ADoc.Data()) cells += static_cast<int64_t>(r.size());
  if (cells > ADoc.MaxReadCells || static_cast<int64_t>(ADoc.Data().size()) > ADoc.MaxReadRows) abort();
  // A read stopped by a limit fails and keeps nothing.
  if (!ADoc.ReadError().empty() && (ARead || !ADoc.Data().empty())) abort();
}

template <class TDoc>
void Limit(TDoc& ADoc) {
  ADoc.MaxReadRows = 2000;
  ADoc.MaxReadColumns = 200;
  ADoc.MaxReadCells = 20000;
  ADoc.MaxReadPartSize = 1024 * 1024;
  // What is read is written back: a small table keeps each input quick.
  ADoc.MinReadMemoryBudget = 64 * 1024;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const int mode = data[0] % 4;
  const std::string input(reinterpret_cast<const char*>(data + 1), size - 1);
  switch (mode) {
    case 0: {
      TDocCSV doc;
      doc.LoadFromText(input);
      if (doc.LineCount() < 1) abort();  // any text gives at least one row
      for (const auto& r : doc.Data())
        if (static_cast<int32_t>(r.size()) != doc.ColumnCount()) abort();
      std::string text;
      doc.GetText(text);
      break;
    }
    case 1: {
      const size_t cut = input.find('\x01');
      TDocXLSXMinimal doc;
      Limit(doc);
      const bool read =
          doc.LoadFromParts(input.substr(0, cut), cut == std::string::npos ? std::string() : input.substr(cut + 1));
      CheckLimits(doc, read);
      std::string xml;
      doc.BuildSheetXML(xml);
      break;
    }
    case 2: {
      TDocODSMinimal doc;
      Limit(doc);
      const bool read = doc.LoadFromContentXML(input);
      CheckLimits(doc, read);
      std::string xml;
      doc.BuildContentXML(xml);
      break;
    }
    default: {
      static const TFuzzFileNames files("vx_fuzz_docs_readers_", {"in.zip"});
      files.Write(reinterpret_cast<const uint8_t*>(input.data()), input.size());
      const std::string& name = files.Path(0);
      try {
        TDocXLSXMinimal x;
        Limit(x);
        const bool read = x.LoadFromFile(name);
        CheckLimits(x, read);
      } catch (const EZipError&) {
      }
      try {
        TDocODSMinimal o;
        Limit(o);
        const bool read = o.LoadFromFile(name);
        CheckLimits(o, read);
      } catch (const EZipError&) {
      }
      break;
    }
  }
  return 0;
}
