#include "core/options/makewild_decoding.h"

namespace baudstat {

namespace {
struct VersionLayout {
  int16_t version;
  size_t nameOffset;
  size_t fileAreasOffset;
  size_t conferencesOffset;
  int32_t limit;
};

constexpr VersionLayout kVersion4{4, 99, 1105, 1107, 32760};
constexpr VersionLayout kVersion3{3, 64, 801, 803, 1000};
}  // namespace

std::string ReadConfigText(const std::string& configBuffer, size_t offset, size_t maximum) {
  if (offset >= configBuffer.size()) return {};
  const auto length = static_cast<uint8_t>(configBuffer[offset]);
  if (length == 0 || length > maximum) return {};
  return configBuffer.substr(offset + 1, length);
}

int32_t ReadConfigWord(const std::string& configBuffer, size_t offset) {
  const auto byteAt = [&](size_t at) -> int32_t {
    return at < configBuffer.size() ? static_cast<uint8_t>(configBuffer[at]) : 0;
  };
  return byteAt(offset) + 256 * byteAt(offset + 1);
}

std::string DecodeWildcatConfig(const std::string& configBuffer, WildcatConfig& config) {
  config.ConfigVersionText = ReadConfigText(configBuffer, 0, 5);
  const VersionLayout* layout = nullptr;
  if (config.ConfigVersionText.starts_with('4')) {
    layout = &kVersion4;
  } else if (config.ConfigVersionText.find("3.") != std::string::npos) {
    layout = &kVersion3;
  } else {
    return "Unsupported MAKEWILD version: " + config.ConfigVersionText;
  }
  config.WildcatVersion = layout->version;
  config.BbsName = ReadConfigText(configBuffer, layout->nameOffset, 30);
  config.MaxFileAreas = ReadConfigWord(configBuffer, layout->fileAreasOffset);
  config.MaxConferences = ReadConfigWord(configBuffer, layout->conferencesOffset);
  if (config.MaxFileAreas > layout->limit) config.MaxFileAreas = 0;
  if (config.MaxConferences > layout->limit) config.MaxConferences = 0;
  if (config.MaxConferences == 0) return "Unable to determine maximum conference number.";
  if (config.MaxFileAreas == 0) return "Unable to determine maximum file areas number.";
  return {};
}

}  // namespace baudstat
