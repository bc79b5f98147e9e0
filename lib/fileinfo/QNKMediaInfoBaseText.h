// Text decoding shared by the tag readers: ISO-8859-1, Windows-1252 and UTF-16
// to UTF-8, a UTF-8 validity test, and trimming of bytes up to the blank.
#pragma once
#include <cstdint>
#include <string>

// Every byte as the code point of the same value.
std::string MediaLatin1ToUTF8(const std::string& ABytes);
// Windows-1252 (0x80..0x9F through the code page's table); the stand-in for
// the system code page of tag texts that are not UTF-8.
std::string MediaCP1252ToUTF8(const std::string& ABytes);
// UTF-16 units (big-endian when ABigEndian) to UTF-8; a lone surrogate becomes
// U+FFFD; an odd last byte is ignored.
std::string MediaUTF16ToUTF8(const uint8_t* AData, size_t ASize, bool ABigEndian);
// True when ABytes is well-formed UTF-8.
bool MediaIsValidUTF8(const std::string& ABytes);
// Bytes 0..32 removed at both ends.
std::string MediaTrim(const std::string& AText);
// The text when it is valid UTF-8, else its Windows-1252 reading.
std::string MediaSystemToUTF8(const std::string& ABytes);
// Bytes decoded as UTF-8 where a byte that starts no well-formed sequence
// stands for the code point of its own value: "Caf\xC3\xA9 \xE9\x80" gives
// "Café é" and U+0080. One malformed byte keeps the rest of the text UTF-8.
std::string MediaUTF8ToUTF8Lax(const std::string& ABytes);
// ASCII letters to upper case; other bytes unchanged.
std::string MediaUpperASCII(std::string AText);
