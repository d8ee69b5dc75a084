#pragma once
// The whole platform in memory, for tests and fuzzing: a 25-row colour
// screen, scripted keys, a clock that moves only when read or slept on, a
// speaker that records its tones, and an in-memory file system behind the
// fault-injecting wrapper.
#include "doubles/faulty_file_system.h"
#include "doubles/memory_file_system.h"
#include "console/platform.h"
#include "doubles/memory_keyboard.h"
#include "doubles/memory_speaker.h"

namespace baudstat {

struct MemoryPlatform {
  explicit MemoryPlatform(int rows = 25) : screen(rows) { video.facts.rows = rows; }

  TextScreen screen;
  MemoryKeyboard keyboard;
  SteppedClock clock;
  MemorySpeaker speaker;
  FixedVideo video;
  MemoryFileSystem files;
  FaultyFileSystem faults{files};
  Display display;
  Platform platform{screen, keyboard, clock, speaker, video, faults, display, Environment{}};
};

}  // namespace baudstat
