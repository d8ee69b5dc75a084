#include "core/scan/speed_windows.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "core/runtime_failure.h"

namespace baudstat {
namespace {

// The index, or the failure number when the speed does not fit in 32 bits,
// of the window at the start of `text`, given as a connect line holds it:
// its line end after it, and room to read past that.
template <class Read>
std::string Outcome(std::string_view text, Read read) {
  const std::string bytes = std::string(text) + "\r\n" + std::string(32, '\n');
  try {
    return std::to_string(read(bytes.data(), bytes.data() + text.size()));
  } catch (const RuntimeFailure& failure) {
    return "failure " + std::to_string(failure.number);
  }
}

std::string ByTable(std::string_view text) { return Outcome(text, speed_windows::SpeedIndexAt); }
std::string TheLongWay(std::string_view text) { return Outcome(text, speed_windows::IndexTheLongWay); }

// The text of a table entry's window, from its key.
std::string WindowOf(uint64_t key) {
  std::string window;
  for (size_t i = 0; i < speed_windows::kWindow; ++i) window += static_cast<char>(key >> (8 * i));
  return window;
}

TEST(SpeedWindowsTest, EveryEntryGivesTheIndexItsWindowGivesTheLongWay) {
  size_t entries = 0;
  for (const speed_windows::Entry& entry : speed_windows::kTable) {
    if (entry.key == speed_windows::Entry{}.key) continue;
    ++entries;
    const std::string window = WindowOf(entry.key);
    EXPECT_EQ(std::to_string(entry.index), TheLongWay(window)) << window;
    EXPECT_EQ(speed_windows::KeyAt((window + "xx").data()), entry.key) << window;
  }
  EXPECT_EQ(entries, speed_windows::kLoggedSpeeds.size());
}

TEST(SpeedWindowsTest, LoggedSpeedsAreFoundInTheTable) {
  const std::vector<std::pair<std::string, int>> cases = {
      {"300 bps on", 0},    {"2400 bps on", 2},  {"14400 bps on", 7}, {"33600 bps on", 15},
      {"57600 bps on", -1}, {"115200 bps", -1},  {"38400 bps on", -1}};
  for (const auto& [text, index] : cases) {
    EXPECT_EQ(ByTable(text), std::to_string(index)) << text;
    const uint64_t key = speed_windows::KeyAt((text + "xx").data());
    EXPECT_EQ(speed_windows::kTable[speed_windows::SlotOf(key)].key, key) << text;
  }
}

// Windows the table does not hold, most of them one byte away from one it
// does, and lines that end within six characters.
TEST(SpeedWindowsTest, OtherWindowsGoTheLongWay) {
  std::vector<std::string> texts = {"", "2400", "2400 ", "240", "14400", "2400bp", "2400\tb", "2400.0", "2400 5",
                                    "02400 ", "+2400 ", " 2400 ", "2400e1", "2400d0", "24 00 ", "9999999999",
                                    "33600b", "1200  ", "300 bq", "300 Bp", "00300 "};
  for (const int32_t speed : speed_windows::kLoggedSpeeds) {
    const std::string window = WindowOf(speed_windows::WindowKeyOf(speed));
    for (size_t at = 0; at < window.size(); ++at) {
      for (const char other : {'0', '9', ' ', '\t', '.', 'e', 'D', 'b', '\0'}) {
        std::string changed = window;
        changed[at] = other;
        texts.push_back(changed);
      }
    }
  }
  for (const std::string& text : texts) EXPECT_EQ(ByTable(text), TheLongWay(text)) << text;
}

TEST(SpeedWindowsTest, RandomWindowsGiveWhatTheLongWayGives) {
  std::mt19937 random(2400);
  const std::string_view alphabet = "01234566890000 \t.eEdD+-bps";
  std::uniform_int_distribution<size_t> length(0, 9);
  std::uniform_int_distribution<size_t> pick(0, alphabet.size() - 1);
  for (int round = 0; round < 20000; ++round) {
    std::string text;
    for (size_t n = length(random); n > 0; --n) text += alphabet[pick(random)];
    ASSERT_EQ(ByTable(text), TheLongWay(text)) << text;
  }
}

// A tail names the speed the window after its " at " gives, and where
// that " at " stands; other tails, one byte away from a logged speed's or
// of a speed no log writes, name none.
TEST(SpeedWindowsTest, TailsBeforeTheMarkerGiveTheIndexOfTheWindowAfterTheirAt) {
  const auto tailOf = [](const std::string& line) {
    return speed_windows::TailAt(line.data(), line.find("bps on"));
  };
  for (const int32_t speed : speed_windows::kLoggedSpeeds) {
    const std::string line = "10:15 A connected at " + std::to_string(speed) + " bps on Fri, 03/01/96";
    const speed_windows::TailEntry tail = tailOf(line);
    const size_t at = line.find(" at ");
    EXPECT_EQ(at + tail.atBack, line.find("bps on")) << line;
    EXPECT_EQ(std::to_string(tail.index), TheLongWay(line.substr(at + 4, speed_windows::kWindow))) << line;
    for (size_t changed = line.find("bps on") - 8; changed < line.find("bps on"); ++changed) {
      std::string other = line;
      other[changed] = other[changed] == '0' ? '5' : '0';
      EXPECT_EQ(tailOf(other).atBack, 0u) << other;
    }
  }
  for (const std::string line : {"connected at 12400 bps on", "connected at 2400.0 bps on", "connected at  2400 bps on",
                                 "connected xt 2400 bps on", "at 300 bps on", "300 bps on"}) {
    EXPECT_EQ(tailOf(line).atBack, 0u) << line;
  }
}

}  // namespace
}  // namespace baudstat
