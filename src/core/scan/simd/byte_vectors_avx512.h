#pragma once
// Sixty-four bytes at a time, the same operations as byte_vectors.h, for the
// scan's AVX-512 path: a comparison gives its mask at once, one bit a byte,
// instead of a vector to be turned into one. Include it only where the
// functions that follow are compiled for AVX-512BW
// (vector_scan_x86.cpp), and run them only where the CPU has it.
#include <immintrin.h>

#include <cstddef>
#include <cstdint>

namespace baudstat::vectors_avx512 {

struct Bytes {
  __m512i bits;
};
// Where a comparison holds: bit i for byte i.
struct Hits {
  uint64_t bits;
};
inline constexpr size_t kWidth = 64;

inline Bytes Load(const char* at) { return {_mm512_loadu_si512(at)}; }
inline Bytes Splat(char c) { return {_mm512_set1_epi8(c)}; }

inline Hits operator==(Bytes a, Bytes b) { return {_mm512_cmpeq_epi8_mask(a.bits, b.bits)}; }
inline Hits operator>(Bytes a, Bytes b) { return {_mm512_cmpgt_epi8_mask(a.bits, b.bits)}; }
inline Hits operator<(Bytes a, Bytes b) { return {_mm512_cmplt_epi8_mask(a.bits, b.bits)}; }
inline Bytes operator|(Bytes a, Bytes b) { return {_mm512_or_si512(a.bits, b.bits)}; }
inline Hits operator|(Hits a, Hits b) { return {a.bits | b.bits}; }
inline Hits operator&(Hits a, Hits b) { return {a.bits & b.bits}; }

inline uint64_t MaskOf(Hits hits) { return hits.bits; }

}  // namespace baudstat::vectors_avx512
