#pragma once
// The console toolkit on an in-memory platform whose parts a test can look
// into: clock reads are counted, the keyboard can run a probe when the
// console asks for a waiting key, the display counts its restores, and the
// screen can record every cursor position it passes through.
#include <gtest/gtest.h>

#include "doubles/memory_speaker.h"
#include "doubles/memory_keyboard.h"
#include "support/case_name.h"

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "console/console.h"
#include "doubles/faulty_file_system.h"
#include "doubles/memory_file_system.h"
#include "console/platform.h"

namespace baudstat::console_test {

inline constexpr char kFill = static_cast<char>(249);
inline constexpr uint8_t kNormalOnColour = 0x1B;     // 7 on 0 shown as 11 on 1
inline constexpr uint8_t kHighlightOnColour = 0x1E;  // 15 on 0 shown as 14 on 1
inline constexpr uint8_t kPlainGrey = 0x07;          // 7 on 0, unmapped

// Shows a case by its name when a parameterised test fails.
template <typename Case>
  requires requires(const Case& c) { std::string(c.name); }
void PrintTo(const Case& c, std::ostream* out) {
  *out << std::string(c.name);
}

// Counts reads, so a test can tell a wait that sleeps from one that spins.
class CountingClock : public SteppedClock {
 public:
  using SteppedClock::SteppedClock;
  int32_t HundredthsSinceMidnight() override {
    ++reads;
    return SteppedClock::HundredthsSinceMidnight();
  }
  int reads = 0;
};

class ProbedKeyboard : public MemoryKeyboard {
 public:
  bool KeyWaiting() override {
    ++waitingAsked;
    if (probe) probe();
    return MemoryKeyboard::KeyWaiting();
  }
  std::function<void()> probe;
  int waitingAsked = 0;
};

class CountingDisplay : public Display {
 public:
  void Restore() override { ++restores; }
  int restores = 0;
};

struct CursorStop {
  int row;
  int column;
  bool operator==(const CursorStop&) const = default;
};

// Every distinct cursor position the screen passes through, in order.
class CursorTrail : public ScreenObserver {
 public:
  explicit CursorTrail(const TextScreen& screen) : screen_(screen) {}
  void ScreenChanged() override {
    const CursorStop stop{screen_.CursorRow(), screen_.CursorColumn()};
    if (stops.empty() || !(stops.back() == stop)) stops.push_back(stop);
  }
  std::vector<CursorStop> stops;

 private:
  const TextScreen& screen_;
};

struct ConsoleRig {
  explicit ConsoleRig(int rows = 25) : screen(rows) { video.facts.rows = rows; }

  TextScreen screen;
  ProbedKeyboard keyboard;
  CountingClock clock;
  MemorySpeaker speaker;
  FixedVideo video;
  MemoryFileSystem files;
  FaultyFileSystem faults{files};
  CountingDisplay display;
  Platform platform{screen, keyboard, clock, speaker, video, faults, display, Environment{}};
  Console console{platform};

  std::vector<int> Frequencies() const {
    std::vector<int> frequencies;
    for (const auto& tone : speaker.tones) frequencies.push_back(tone.frequency);
    return frequencies;
  }

  // Puts `character` in every cell, so that a test sees what was blanked.
  void FillScreen(char character) {
    for (int row = 1; row <= screen.Rows(); ++row) {
      screen.Locate(row, 1);
      screen.Write(std::string(kScreenColumns, character));
    }
  }

  // Columns 2 to 78 of a row: the inside of the frame.
  std::string Inside(int row) const { return screen.TextAt(row, 2, 77); }
};

// The inside of a frame row (columns 2 to 78) holding `text` from `column` on.
inline std::string InsideRow(const std::string& text = {}, int column = 2) {
  std::string row(77, ' ');
  if (!text.empty()) row.replace(static_cast<size_t>(column - 2), text.size(), text);
  return row;
}

// Runs an action that must end the run; gives the status it ended with.
inline int EndStatus(const std::function<void()>& action) {
  try {
    action();
  } catch (const EndOfRun& end) {
    return end.status;
  }
  ADD_FAILURE() << "the run did not end";
  return -1;
}

class ConsoleTest : public ::testing::Test {
 protected:
  ConsoleRig rig;
  Console& console = rig.console;
  ConsoleState& state = rig.console.state;
  TextScreen& screen = rig.screen;
};

}  // namespace baudstat::console_test
