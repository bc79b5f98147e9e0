// Builds small PDF files byte for byte: numbered objects, a classic
// cross-reference table or a compressed cross-reference stream, incremental
// updates.
#pragma once
#include <zlib.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace vtest {

class PdfBuilder {
 public:
  explicit PdfBuilder(const std::string& AVersion = "1.4") { Data = "%PDF-" + AVersion + "\n%\xE2\xE3\xCF\xD3\n"; }

  // Appends "n 0 obj ... endobj" and records its offset.
  void Obj(int n, const std::string& body) {
    Offsets[n] = static_cast<long>(Data.size());
    Written.erase(n);
    Data += std::to_string(n) + " 0 obj\n" + body + "\nendobj\n";
  }

  // A classic table of the objects added since the last section, in
  // subsections of consecutive numbers, then the trailer and startxref.
  long ClassicXRef(const std::string& trailerDict, bool withFreeZero = true) {
    const long at = static_cast<long>(Data.size());
    Data += "xref\n";
    if (withFreeZero && !HadSection) Data += "0 1\n0000000000 65535 f \n";
    std::vector<int> nums;
    for (const auto& [n, off] : Offsets)
      if (!Written.count(n)) nums.push_back(n);
    size_t i = 0;
    while (i < nums.size()) {
      size_t j = i;
      while (j + 1 < nums.size() && nums[j + 1] == nums[j] + 1) ++j;
      Data += std::to_string(nums[i]) + " " + std::to_string(j - i + 1) + "\n";
      for (size_t k = i; k <= j; ++k) {
        char line[32];
        std::snprintf(line, sizeof line, "%010ld 00000 n \n", Offsets[nums[k]]);
        Data += line;
        Written[nums[k]] = true;
      }
      i = j + 1;
    }
    Data += "trailer\n<< " + trailerDict + " >>\nstartxref\n" + std::to_string(at) + "\n%%EOF\n";
    HadSection = true;
    return at;
  }

  // A cross-reference stream object numbered n covering objects 0..max with
  // widths 1 2 1, PNG Up rows when APredictor is 12.
  long XRefStream(int n, const std::string& extraDict, int APredictor = 12) {
    const long at = static_cast<long>(Data.size());
    int max = n;
    for (const auto& [k, off] : Offsets) max = std::max(max, k);
    Offsets[n] = at;
    std::string raw;
    for (int k = 0; k <= max; ++k) {
      const bool used = Offsets.count(k) > 0;
      const long off = used ? Offsets[k] : 0;
      raw += char(used ? 1 : 0);
      raw += char((off >> 8) & 0xFF);
      raw += char(off & 0xFF);
      raw += char(0);
    }
    std::string rows;
    const size_t w = 4;
    for (size_t r = 0; r * w < raw.size(); ++r) {
      if (APredictor == 12) rows += char(2);  // the PNG "Up" filter type of the row
      for (size_t k = 0; k < w; ++k) {
        unsigned char v = static_cast<unsigned char>(raw[r * w + k]);
        if (APredictor == 12 && r > 0) v = static_cast<unsigned char>(v - static_cast<unsigned char>(raw[(r - 1) * w + k]));
        rows += char(v);
      }
    }
    uLongf len = compressBound(rows.size());
    std::string packed(len, '\0');
    compress(reinterpret_cast<Bytef*>(packed.data()), &len, reinterpret_cast<const Bytef*>(rows.data()), rows.size());
    packed.resize(len);
    std::string dict = "<< /Type /XRef /Size " + std::to_string(max + 1) + " /W [1 2 1] /Index [0 " +
                       std::to_string(max + 1) + "] /Length " + std::to_string(packed.size()) + " " + extraDict;
    if (APredictor) dict += " /DecodeParms << /Columns 4 /Predictor " + std::to_string(APredictor) + " >>";
    dict += " /Filter /FlateDecode >>";
    Data += std::to_string(n) + " 0 obj\n" + dict + "\nstream\r\n" + packed + "\nendstream\nendobj\n";
    Data += "startxref\n" + std::to_string(at) + "\n%%EOF\n";
    return at;
  }

  std::string Data;
  std::map<int, long> Offsets;
  std::map<int, bool> Written;
  bool HadSection = false;
};

inline std::string XmpStream(const std::string& inner) {
  const std::string xml =
      "<?xpacket begin=\"\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF "
      "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"><rdf:Description rdf:about=\"\">" +
      inner + "</rdf:Description></rdf:RDF></x:xmpmeta>\n<?xpacket end=\"w\"?>";
  return "<< /Type /Metadata /Subtype /XML /Length " + std::to_string(xml.size()) + " >>\nstream\n" + xml +
         "\nendstream";
}

}  // namespace vtest
