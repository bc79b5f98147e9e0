// Wires the DOCX writer's image-size hook to the image information reader
// (TImageInfo of the file-information layer). The document layer itself does
// not depend on that layer, so the wiring lives in its own small library,
// vx_docs_imagesize, which links both: a program that embeds images in DOCX
// files links it and calls InstallDocImageSizeReader once at start-up.
#pragma once
#include <cstdint>
#include <string>

// Reads the pixel size of an image file with TImageInfo; false and 0 x 0
// when the file cannot be read or reports no size.
bool ReadDocImageSize(const std::string& AFileName, int32_t& AWidth, int32_t& AHeight);
// Installs ReadDocImageSize as the DOCX writer's image-size reader.
void InstallDocImageSizeReader();
