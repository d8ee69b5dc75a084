#include "console/key_video_services.h"

namespace baudstat {

void KeyVideoServices::KeyRead(std::string& keyText, int16_t& scanCode) {
  const Key key = keyboard_.ReadKey();
  if (!keyText.empty()) keyText[0] = static_cast<char>(key.character);
  scanCode = key.scanCode;
}

void KeyVideoServices::VideoState(int16_t& videoMode, int16_t& columnCount, int16_t& rowCount,
                                  int16_t& adapterMemory, int16_t& flags) {
  const VideoFacts facts = video_.Facts();
  int16_t census = facts.colour ? video_flag::kColour : 0;
  // A terminal that reports its size stands in for an EGA/VGA BIOS that
  // reports its row count.
  const bool rowCountKnown = facts.rows > 0;
  if (rowCountKnown) census = static_cast<int16_t>(census | video_flag::kVgaColour);
  rowCount = static_cast<int16_t>(rowCountKnown ? facts.rows : 0);
  if (rowCountKnown) adapterMemory = 256;
  videoMode = static_cast<int16_t>(facts.videoMode);
  columnCount = static_cast<int16_t>(facts.columns);
  if (facts.hercules) census = static_cast<int16_t>(census | video_flag::kHercules);
  // Without a reported row count a colour text mode (below 4, or 7) has 25 rows.
  if (rowCount == 0) rowCount = (videoMode < 4 || videoMode == 7) ? 25 : 0;
  flags = census;
}

}  // namespace baudstat
