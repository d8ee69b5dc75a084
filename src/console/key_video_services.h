#pragma once
// The BIOS keyboard and video services.
#include <cstdint>
#include <string>

#include "console/keyboard.h"
#include "console/video.h"

namespace baudstat {

// Video flag bits the toolkit reads.
namespace video_flag {
inline constexpr int16_t kColour = 0x80;
inline constexpr int16_t kHercules = 0x40;
inline constexpr int16_t kVgaColour = 0x10;
}  // namespace video_flag

class KeyVideoServices {
 public:
  KeyVideoServices(Keyboard& keyboard, VideoSource& video) : keyboard_(keyboard), video_(video) {}

  // Waits for a key; its character replaces the one character of keyText.
  void KeyRead(std::string& keyText, int16_t& scanCode);
  // The adapter census: mode, columns, the row count (0 when none), memory
  // and the flags word. The outputs are written in that order, so one
  // variable passed for several of them ends with the last value written.
  void VideoState(int16_t& videoMode, int16_t& columnCount, int16_t& rowCount,
                  int16_t& adapterMemory, int16_t& flags);

 private:
  Keyboard& keyboard_;
  VideoSource& video_;
};

}  // namespace baudstat
