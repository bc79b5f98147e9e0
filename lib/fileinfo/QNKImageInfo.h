// Image information: pixel size, aspect ratio, colour depth, colour model,
// resolution, number of images and file format of one image file, read from
// its header without decoding pixel data. The reader is chosen by the file's
// extension; when it fails, the format is detected from the first bytes of
// the file and that format's reader is tried.
#pragma once
#include <cstdint>
#include <string>

#include "QNKTypes.h"

enum TImageInfoFormat {
  iifUnknow, iifJPG, iifPNG, iifBMP, iifGIF, iifTIFF, iifICO, iifCUR, iifPSD, iifTGA, iifWEBP, iifPBM,
  iifPGM, iifPPM, iifPAM, iifPFM, iifICNS, iifMNG, iifJNG, iifJ2K, iifJXL, iifXPM, iifXBM, iifAVIF,
  iifHEIC, iifHEIF, iifCR3
};

class TImageInfo {
 public:
  // Reads AFileName at once when it is not empty; no exception escapes for a
  // missing, unreadable or unrecognised file.
  explicit TImageInfo(const std::string& AFileName = "");

  // Every result empty or 0; Tag stays.
  void Clear();
  // True when a format reader succeeded. A missing file gives False with an
  // empty Error; a stream error gives False with Error set.
  bool ReadFromFile(const std::string& AFileName);
  // Every field equal (the check that a refused read leaves a new object's values).
  bool operator==(const TImageInfo&) const = default;

  std::string FileName;
  TResolutionUnit ResolutionUnit = resolutionUnitUnknown;
  int32_t Width = 0;
  int32_t Height = 0;
  double AspectRatioFactor = 0;
  std::string AspectRatioStr;
  int32_t ColorDepth = 0;
  int32_t ColorModel = 0;
  TImageInfoFormat Format = iifUnknow;
  int32_t ResolutionX = 0;
  int32_t ResolutionY = 0;
  int32_t ImageCount = 0;
  int32_t Quality = 0;
  std::string Error;
  int32_t Tag = 0;

 private:
  bool ReadByFormat(TImageInfoFormat AFormat, const std::string& AFileName);
  // Raster formats with fixed headers or chunk chains.
  bool ReadJPEG(const std::string& AFileName);
  bool ReadPNG(const std::string& AFileName);
  bool ReadMNG(const std::string& AFileName);
  bool ReadJNG(const std::string& AFileName);
  bool ReadBMP(const std::string& AFileName);
  bool ReadGIF(const std::string& AFileName);
  bool ReadTIFF(const std::string& AFileName);
  bool ReadPSD(const std::string& AFileName);
  bool ReadPNM(const std::string& AFileName);
  bool ReadWEBP(const std::string& AFileName);
  bool ReadTGA(const std::string& AFileName);
  // Icons, box-structured and text formats.
  bool ReadICO(const std::string& AFileName);
  bool ReadICNS(const std::string& AFileName);
  bool ReadJPEG2000(const std::string& AFileName);
  bool ReadJXL(const std::string& AFileName);
  bool ReadXBM(const std::string& AFileName);
  bool ReadXPM(const std::string& AFileName);
  bool ReadHEIF(const std::string& AFileName);
};

// The format that the first 15 bytes of the file announce (iifUnknow when
// none matches or the file is shorter). Raises EFOpenError when the file
// cannot be opened.
TImageInfoFormat DetectImageFormat(const std::string& AFileName);
// "RGB", "CMYK", ... for the colour-model numbers 1 to 18; "Unknown" else.
std::string ColorModelToStr(int32_t AColorModel);
