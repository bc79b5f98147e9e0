// Feeds arbitrary bytes to the algorithms (a quarter of them per input) in
// chunk sizes taken from the input and checks that the digest equals the one-call digest of the same
// bytes; also checks the UTF-8 repair used for text (the result is
// well-formed, repairing it again changes nothing, and hashing the text
// equals hashing the repaired bytes).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "QNKHashes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AData, size_t ASize) {
  if (ASize == 0) return 0;
  // The first byte picks the chunk pattern, the rest is the message.
  const uint8_t pattern = AData[0];
  const uint8_t* msg = AData + 1;
  const size_t len = ASize - 1;
  // A quarter of the algorithms per input (chosen by the first byte), so that
  // each input stays quick; over the inputs every algorithm is fed.
  const auto ids = HashAlgorithmIDs();
  for (size_t a = pattern % 4; a < ids.size(); a += 4) {
    const int32_t id = ids[a];
    auto whole = CreateHashObject(id);
    auto pieces = CreateHashObject(id);
    const std::string expected = whole->HashBytes(msg, len)->HexText();
    pieces->Restart();
    size_t i = 0, k = 0;
    while (i < len) {
      size_t n = 1 + ((pattern >> (k++ % 8)) & 1 ? msg[i] % 97 : msg[i] % 7);
      if (n > len - i) n = len - i;
      pieces->AddBytes(msg + i, n);
      i += n;
    }
    if (pieces->Conclude()->HexText() != expected) std::abort();
  }
  const std::string text(reinterpret_cast<const char*>(msg), len);
  const std::string clean = SanitizeUTF8(text);
  if (!IsWellFormedUTF8(clean.data(), clean.size())) std::abort();
  if (SanitizeUTF8(clean) != clean) std::abort();
  if (GetStringHash(text, 7003) != GetStringHash(clean, 7003)) std::abort();
  return 0;
}
