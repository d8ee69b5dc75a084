#pragma once
// Reading the Wildcat! configuration file MAKEWILD.DAT: the version, which
// spells the log extensions, the BBS name, which heads the report, and two
// limits that tell a usable configuration.
#include <cstdint>
#include <string>

namespace baudstat {

inline constexpr size_t kConfigBufferSize = 1280;

struct WildcatConfig {
  int16_t WildcatVersion = 0;
  std::string BbsName;
  // The reader's working values.
  std::string ConfigPath;
  std::string ConfigDirectory;
  int16_t CurrentDrive = 0;
  std::string ConfigBuffer;
  std::string ConfigVersionText;
  int32_t MaxFileAreas = 0;
  int32_t MaxConferences = 0;
};

// The length-prefixed text at `offset`: empty when its length byte is 0 or
// above `maximum`.
std::string ReadConfigText(const std::string& ConfigBuffer, size_t offset, size_t maximum);
// The little-endian 16-bit word at `offset`.
int32_t ReadConfigWord(const std::string& ConfigBuffer, size_t offset);

struct Baudstat;
void ReadWildcatConfig(Baudstat& program);

}  // namespace baudstat
