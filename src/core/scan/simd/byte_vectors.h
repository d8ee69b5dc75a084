#pragma once
// Sixteen bytes at a time through the compilers' vector extensions, for the
// searches of the log scan. The mask of a comparison uses SSE2 where there
// is SSE2 and plain code elsewhere, so the same searches run on any CPU.
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace baudstat::vectors {

// A comparison gives -1 in each byte where it holds, 0 elsewhere.
using Bytes = signed char __attribute__((vector_size(16)));
// What a comparison gives.
using Hits = Bytes;
inline constexpr size_t kWidth = sizeof(Bytes);

inline Bytes Load(const char* at) {
  Bytes bytes;
  std::memcpy(&bytes, at, kWidth);
  return bytes;
}

inline Bytes Splat(char c) {
  Bytes bytes;
  std::memset(&bytes, c, kWidth);
  return bytes;
}

// Bit i is set where byte i of a comparison holds.
inline uint32_t MaskOf(Hits hits) {
#if defined(__SSE2__)
  __m128i bits;
  std::memcpy(&bits, &hits, kWidth);
  return static_cast<uint32_t>(_mm_movemask_epi8(bits));
#else
  uint64_t halves[2];
  std::memcpy(halves, &hits, kWidth);
  if ((halves[0] | halves[1]) == 0) return 0;  // the usual case, decided at once
  uint32_t mask = 0;
  for (size_t i = 0; i < kWidth; ++i) mask |= static_cast<uint32_t>(hits[i] != 0) << i;
  return mask;
#endif
}

}  // namespace baudstat::vectors
