/*
 * Supplies the DOCX writer with pixel sizes from TImageInfo through a plain function pointer.
 */
#include "QNKDocImageSize.h"

#include "QNKDocDOCX.h"
#include "QNKImageInfo.h"

bool ReadDocImageSize(const std::string& AFileName, int32_t& AWidth, int32_t& AHeight) {
  AWidth = AHeight = 0;
  TImageInfo info(AFileName);
  // One unusable dimension rejects both: 640 x 0 leaves the outputs at 0 x 0.
  if (info.Width <= 0 || info.Height <= 0) return false;
  AWidth = info.Width;
  AHeight = info.Height;
  return true;
}

void InstallDocImageSizeReader() { SetDocImageSizeReader(&ReadDocImageSize); }
