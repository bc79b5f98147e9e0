// The factor a benchmark's time targets are multiplied by: the sanitizer and
// debug builds run the same code about twenty times slower than a release
// build, so their targets are as much larger.
#pragma once

#if defined(__SANITIZE_ADDRESS__) || !defined(NDEBUG)
inline constexpr double kBenchTimeFactor = 20;
#else
inline constexpr double kBenchTimeFactor = 1;
#endif
