// EBML reading (the element syntax of Matroska and WebM): identifiers with
// their marker bits, variable-length sizes, unsigned integer, float and
// string data. All multi-byte numbers are big-endian. Reads beyond the end of
// the stream read as zero bytes.
#pragma once
#include <cstdint>
#include <string>

#include "QNKMediaInfoBaseStreams.h"

// Element identifiers as big-endian numbers (marker bits included).
constexpr uint64_t ebmlIdHeader = 0x1A45DFA3;
constexpr uint64_t ebmlIdSegment = 0x18538067;
constexpr uint64_t ebmlIdSeekHead = 0x114D9B74;
constexpr uint64_t ebmlIdInfo = 0x1549A966;
constexpr uint64_t ebmlIdTimecodeScale = 0x2AD7B1;
constexpr uint64_t ebmlIdDuration = 0x4489;
constexpr uint64_t ebmlIdTracks = 0x1654AE6B;
constexpr uint64_t ebmlIdTrackEntry = 0xAE;
constexpr uint64_t ebmlIdTrackNumber = 0xD7;
constexpr uint64_t ebmlIdDefaultDuration = 0x23E383;
constexpr uint64_t ebmlIdTrackType = 0x83;
constexpr uint64_t ebmlIdVideo = 0xE0;
constexpr uint64_t ebmlIdPixelWidth = 0xB0;
constexpr uint64_t ebmlIdPixelHeight = 0xBA;
constexpr uint64_t ebmlIdAudio = 0xE1;
constexpr uint64_t ebmlIdChannels = 0x9F;
constexpr uint64_t ebmlIdSamplingFrequency = 0xB5;
constexpr uint64_t ebmlIdCluster = 0x1F43B675;
constexpr uint64_t ebmlIdSimpleBlock = 0xA3;
constexpr uint64_t ebmlIdBlockGroup = 0xA0;
constexpr uint64_t ebmlIdBlock = 0xA1;
constexpr uint64_t ebmlIdTags = 0x1254C367;
constexpr uint64_t ebmlIdTag = 0x7373;
constexpr uint64_t ebmlIdTargets = 0x63C0;
constexpr uint64_t ebmlIdTargetTypeValue = 0x68CA;
constexpr uint64_t ebmlIdSimpleTag = 0x67C8;
constexpr uint64_t ebmlIdTagName = 0x45A3;
constexpr uint64_t ebmlIdTagString = 0x4487;

// Element identifier at the current position: the count z of leading zero
// bits of the first byte (8 for a zero byte) gives z + 1 identifier bytes.
uint64_t EBMLReadID(TStream& AStream);
// Variable-length integer (an element size): the highest set bit of the first
// byte gives the length L (bit 7: 1 byte ... bit 0: 8 bytes); that bit is
// cleared and L bytes are consumed. A first byte of 0 consumes 8 bytes and
// gives 0. The all-ones "unknown size" is not treated specially.
uint64_t EBMLReadVInt(TStream& AStream);
// Reads the data of an element of ASize bytes when it is 1 to 8 bytes long
// (the position ends after the data either way, clamped to the stream).
// Result: the bytes read (empty for other sizes).
std::string EBMLReadSmallData(TStream& AStream, uint64_t ASize);
// 1..8 bytes big-endian; 0 for other lengths.
uint64_t EBMLDataToUInt(const std::string& AData);
// 4 bytes: IEEE 754 single, 8 bytes: double (big-endian); 0 otherwise.
double EBMLDataToFloat(const std::string& AData);
// APosition + ASize, saturated at INT64_MAX.
int64_t EBMLAddSize(int64_t APosition, uint64_t ASize);
