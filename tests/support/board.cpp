/*
 * Builds test boards in memory: MakeConfig places counted texts and words at version-dependent
 * offsets, and the line helpers make log text for DosText to join.
 */
#include "support/board.h"

namespace baudstat::testing {

namespace {
void PutText(std::string& data, size_t offset, const std::string& text) {
  data[offset] = static_cast<char>(text.size());
  data.replace(offset + 1, text.size(), text);
}

// The low byte goes first: 32761, or 0x7FF9, is stored as F9 7F.
void PutWord(std::string& data, size_t offset, int32_t value) {
  data[offset] = static_cast<char>(value & 0xFF);
  data[offset + 1] = static_cast<char>((value >> 8) & 0xFF);
}
}  // namespace

std::string MakeConfig(const ConfigImage& image) {
  const bool version4 = !image.version.empty() && image.version[0] == '4';
  // At least 1200 bytes are filled, so the last write, at 1108, fits even for a short image; the
  // resize below then cuts it to size.
  std::string data(std::max<size_t>(image.size, 1200), '\0');
  PutText(data, 0, image.version);
  PutText(data, version4 ? 99 : 64, image.bbsName);
  PutWord(data, version4 ? 1105 : 801, image.fileAreas);
  PutWord(data, version4 ? 1107 : 803, image.conferences);
  data.resize(image.size);
  return data;
}

std::string ConnectLine(const std::string& speed, const std::string& date) {
  return "10:15 JOHN SMITH connected at " + speed + " bps on Fri, " + date;
}

std::string DownloadLine(const std::string& protocol, const std::string& cps) {
  return "10:17 DSZ.ZIP downloaded from area 3 via " + protocol + " (CPS = " + cps + ")";
}

std::string SeparatorLine() { return std::string(60, '-'); }

std::string DosText(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& line : lines) text += line + "\r\n";
  return text;
}

}  // namespace baudstat::testing
