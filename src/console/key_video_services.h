#pragma once
// The BIOS keyboard and video services, as values: a key read, and the
// video state made from what the display tells about itself.
#include "console/keyboard.h"
#include "console/video.h"

namespace baudstat {

// Video flag bits the toolkit reads.
namespace video_flag {
inline constexpr int kColour = 0x80;
inline constexpr int kHercules = 0x40;
inline constexpr int kVgaColour = 0x10;
}  // namespace video_flag

// What the console takes from the adapter census: the row count (0 when
// none is learnt) and the flags word.
struct VideoState {
  int rows = 0;
  int flags = 0;
};

// The census of a display with these facts. A display that reports its rows
// stands in for an EGA/VGA BIOS that reports its row count. Without a
// report the census falls back on 25 rows for a colour text mode, but the
// console reads it with one scratch variable for the mode and the column
// count, so that fallback sees the column count (never below 4, never 7)
// and gives no rows: the console then takes its own fallback.
VideoState VideoStateFor(const VideoFacts& facts);

class KeyVideoServices {
 public:
  KeyVideoServices(Keyboard& keyboard, VideoSource& video) : keyboard_(keyboard), video_(video) {}

  // Waits for a key and gives it.
  Key KeyRead() { return keyboard_.ReadKey(); }
  // The video state of the display as it is now.
  VideoState ReadVideoState() { return VideoStateFor(video_.Facts()); }

 private:
  Keyboard& keyboard_;
  VideoSource& video_;
};

}  // namespace baudstat
