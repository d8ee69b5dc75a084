#include "host/large_page_probe.h"

#include <sys/mman.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>

namespace baudstat {

namespace {
// The places looked at across a file, and the share of them that must map
// whole.
constexpr size_t kSamples = 8;

#if defined(__linux__)
// The file memory of the mapping that starts at `begin` mapped in 2 MiB
// pages, in kB, from the kernel's account of the process's mappings; -1
// when it does not say.
long FilePmdMappedKb(const void* begin) {
  std::array<char, 32> header{};
  std::snprintf(header.data(), header.size(), "%lx-", static_cast<unsigned long>(reinterpret_cast<uintptr_t>(begin)));
  constexpr std::string_view kField = "FilePmdMapped:";
  constexpr std::string_view kLastField = "VmFlags:";
  std::ifstream smaps("/proc/self/smaps");
  bool inMapping = false;
  for (std::string line; std::getline(smaps, line);) {
    if (!inMapping) {
      inMapping = line.rfind(header.data(), 0) == 0;
    } else if (line.rfind(kField, 0) == 0) {
      return std::strtol(line.c_str() + kField.size(), nullptr, 10);
    } else if (line.rfind(kLastField, 0) == 0) {
      return -1;
    }
  }
  return -1;
}
#endif
}  // namespace

bool MostlyInLargePages(const char* data, size_t size) {
#if defined(__linux__)
  const size_t spans = size / kLargePage;
  if (spans < kSamples) return false;
  for (size_t sample = 0; sample < kSamples; ++sample) {
    const char* place = data + spans * sample / kSamples * kLargePage;
    unsigned char resident = 0;
    if (mincore(const_cast<char*>(place), 1, &resident) != 0 || (resident & 1) == 0) return false;
    // A read the compiler must make.
    static_cast<void>(*static_cast<const volatile char*>(place));
  }
  const long mapped = FilePmdMappedKb(data);
  // The places touched are given back until the scan comes to them.
  for (size_t sample = 0; sample < kSamples; ++sample) {
    madvise(const_cast<char*>(data) + spans * sample / kSamples * kLargePage, kLargePage, MADV_DONTNEED);
  }
  return mapped >= 0 && static_cast<size_t>(mapped) * 1024 >= kSamples / 2 * kLargePage;
#else
  static_cast<void>(data);
  static_cast<void>(size);
  return false;
#endif
}

}  // namespace baudstat
