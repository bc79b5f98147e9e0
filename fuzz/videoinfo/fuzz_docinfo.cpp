// Feeds arbitrary bytes to the document, PDF and text information readers:
// PDF cross-reference chains and streams, RTF info groups, HTML meta
// elements, office packages and text statistics. They must never crash, hang
// or allocate beyond their limits.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "QNKDocumentInfo.h"
#include "QNKDocumentInfoPDF.h"
#include "QNKTextInfo.h"
#include "../fuzz_file_names.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AData, size_t ASize) {
  static const TFuzzFileNames files("vx_fuzz_doc_", {"d.bin", "d.pdf", "d.rtf", "d.html", "d.docx", "d.epub"});
  files.Write(AData, ASize);
  // Under the neutral name (format detection only) and under one extension
  // chosen by the input's length, as the video target does.
  for (const size_t k : {size_t{0}, 1 + ASize % (files.Paths().size() - 1)}) {
    TDocumentInfo di(files.Path(k));
    if (di.PageCount < 0 && di.Format == difHTML) abort();
  }
  const std::string& f = files.Paths()[0];
  TDocumentInfoPDF pdf(f, true);
  if (pdf.XRefTable().size() > static_cast<size_t>(TDocumentInfoPDF::MaxObjectNumber) + 1) abort();
  try {
    TTextInfo ti(f);
    if (ti.Chars < 0 || ti.Lines < 0) abort();
  } catch (...) {
  }
  return 0;
}
