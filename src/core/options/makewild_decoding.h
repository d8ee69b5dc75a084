#pragma once
// The Wildcat! configuration MAKEWILD.DAT from its first bytes: the version,
// which spells the log extensions, the BBS name, which heads the report, and
// two limits that tell a usable configuration.
#include <cstdint>
#include <string>

namespace baudstat {

// How much of the file is read.
inline constexpr size_t kConfigBufferSize = 1280;

struct WildcatConfig {
  std::string ConfigPath;  // where the file was found
  std::string ConfigVersionText;
  int16_t WildcatVersion = 0;
  std::string BbsName;
  int32_t MaxFileAreas = 0;
  int32_t MaxConferences = 0;
};

// The length-prefixed text at `offset`: empty when its length byte is 0 or
// above `maximum`.
std::string ReadConfigText(const std::string& configBuffer, size_t offset, size_t maximum);
// The little-endian 16-bit word at `offset`.
int32_t ReadConfigWord(const std::string& configBuffer, size_t offset);

// Fills in everything but ConfigPath from the file's first bytes. Returns
// the message that refuses the configuration, or an empty text.
std::string DecodeWildcatConfig(const std::string& configBuffer, WildcatConfig& config);

}  // namespace baudstat
