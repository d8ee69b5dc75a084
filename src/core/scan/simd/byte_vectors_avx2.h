#pragma once
// Thirty-two bytes at a time, the same operations as byte_vectors.h, for the
// scan's AVX2 path. Include it only where the functions that follow are
// compiled for AVX2 (vector_scan_x86.cpp), and run them only where the
// CPU has it.
#include <immintrin.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace baudstat::vectors_avx2 {

using Bytes = signed char __attribute__((vector_size(32)));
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
  __m256i bits;
  std::memcpy(&bits, &hits, kWidth);
  return static_cast<uint32_t>(_mm256_movemask_epi8(bits));
}

}  // namespace baudstat::vectors_avx2
