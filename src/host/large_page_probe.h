#pragma once
// How the page cache holds a mapped file: in 2 MiB pages, which map in one
// step each, or in small ones, each mapped and unmapped on its own.
#include <cstddef>

namespace baudstat {

inline constexpr size_t kLargePage = size_t{2} << 20;

// Whether most of a few places across the mapped file, each at a 2 MiB
// boundary of it, map in one step: each is touched, once it is known to be
// in the cache (so that no place is read from the disk), and the kernel's
// account of the mapping tells how many mapped whole. False for a file not
// wholly in the cache, whose reads then bring it in as hinted, and off
// Linux, which alone tells how a mapping took its pages. The places touched
// are given back before it returns.
bool MostlyInLargePages(const char* data, size_t size);

}  // namespace baudstat
