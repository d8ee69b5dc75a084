#pragma once
// The whole of a file on the host, byte for byte: empty when it cannot be
// opened, so a missing file shows as a failed comparison, not a crash.
#include <fstream>
#include <sstream>
#include <string>

namespace baudstat::testing {

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

}  // namespace baudstat::testing
