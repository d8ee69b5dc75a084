#pragma once
// The index in BaudRates of a connect line's speed, from the six characters
// after its " at ". Nearly every log writes them one way, the speed's digits
// and then " bps on" ("2400 b", "14400 ", "115200"): those six bytes are
// looked up whole in a small table, without reading digits or dividing.
// Any other six characters go the long way, SpeedValue then SpeedIndexOf.
// An entry's index is that of its speed, which is what the long way gives
// for its window (the tests hold every entry to it): the result is the same
// either way.
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "core/scan/short_numbers.h"
#include "core/scan/tally_steps.h"
#include "core/transfer_tallies.h"

namespace baudstat::speed_windows {

inline constexpr size_t kWindow = markers::kSpeedLength;
static_assert(kWindow < 8, "a window's key fits in a word with a bit to spare");

// Up to eight bytes in the low bytes of a word, the first byte lowest.
constexpr uint64_t KeyOf(std::string_view bytes) {
  uint64_t key = 0;
  for (size_t i = 0; i < bytes.size(); ++i) key |= uint64_t{static_cast<unsigned char>(bytes[i])} << (8 * i);
  return key;
}

// The eight bytes at `at` as KeyOf gives them.
inline uint64_t WordAt(const char* at) {
  uint64_t word;
  std::memcpy(&word, at, sizeof word);
  if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
  return word;
}

// The key of the window at `at`, where eight bytes may be read.
inline uint64_t KeyAt(const char* at) { return WordAt(at) & ((uint64_t{1} << (8 * kWindow)) - 1); }

// A connect line's text about its speed: `before`, the speed's digits, then
// `after`.
struct SpeedText {
  constexpr SpeedText(std::string_view before, int32_t speed, std::string_view after) {
    for (const char c : before) bytes[length++] = c;
    char digits[12] = {};
    size_t count = 0;
    for (int32_t rest = speed; rest > 0; rest /= 10) digits[count++] = static_cast<char>('0' + rest % 10);
    while (count > 0) bytes[length++] = digits[--count];
    for (const char c : after) bytes[length++] = c;
  }
  constexpr std::string_view Text() const { return {bytes.data(), length}; }

  std::array<char, 32> bytes{};
  size_t length = 0;
};

// The speeds found in logs: the known ones and the faster ones of later
// modems, which are no known speed.
inline constexpr std::array<int32_t, kSpeedCount + 7> kLoggedSpeeds = [] {
  std::array<int32_t, kSpeedCount + 7> speeds{};
  size_t count = 0;
  for (const int32_t rate : BaudRates) speeds[count++] = rate;
  for (const int32_t rate : {38400, 57600, 64000, 76800, 115200, 128000, 230400}) speeds[count++] = rate;
  return speeds;
}();

// The window of a connect line at that speed: its digits, then " bps on".
constexpr uint64_t WindowKeyOf(int32_t speed) {
  return KeyOf(SpeedText("", speed, " bps on").Text().substr(0, kWindow));
}

struct Entry {
  uint64_t key = ~uint64_t{0};  // no window's key: those have the top byte clear
  int index = -1;
};
inline constexpr size_t kTableBits = 5;
inline constexpr uint64_t kMultiplier = 0x26411617b92c3cfdULL;  // one that gives every logged speed a slot of its own

constexpr size_t SlotOf(uint64_t key) { return static_cast<size_t>((key * kMultiplier) >> (64 - kTableBits)); }

// The long way, taken by a window that is not in the table.
[[gnu::noinline, gnu::cold]] inline int IndexTheLongWay(const char* at, const char* end) {
  return SpeedIndexOf(short_numbers::SpeedValue(at, end));
}

// Each logged speed's window and the index its digits give. Those digits
// are followed by a blank and a letter, or fill the window: the value is
// the speed itself.
inline constexpr std::array<Entry, size_t{1} << kTableBits> kTable = [] {
  std::array<Entry, size_t{1} << kTableBits> table{};
  for (const int32_t speed : kLoggedSpeeds) {
    Entry& entry = table[SlotOf(WindowKeyOf(speed))];
    if (entry.key == Entry{}.key) entry = {WindowKeyOf(speed), SpeedIndexOf(speed)};
  }
  return table;
}();
static_assert([] {
  for (const int32_t speed : kLoggedSpeeds) {
    if (kTable[SlotOf(WindowKeyOf(speed))].key != WindowKeyOf(speed)) return false;
  }
  return true;
}(), "two logged speeds share a slot: pick another multiplier");

// The index of the speed read from the six characters at `at`, fewer when
// the line ends first at `end`; -1 for an unknown speed. Sixteen bytes at
// `at` may be read, and the byte at `end` is a line end.
inline int SpeedIndexAt(const char* at, const char* end) {
  if (end - at >= static_cast<ptrdiff_t>(kWindow)) {
    const uint64_t key = KeyAt(at);
    const Entry& entry = kTable[SlotOf(key)];
    if (entry.key == key) return entry.index;
  }
  return IndexTheLongWay(at, end);
}

// The same speeds found from the other side: the eight bytes before a
// connect line's "bps on", which the usual line fills with " at ", the
// digits and a blank. They are read as soon as the marker is found, before
// the pass over the line has found its " at ", so that the two go on side
// by side instead of one after the other. An entry also says how far
// before "bps on" its " at " stands; where the pass finds the line's first
// " at " just there, the window after it is the one the entry's speed
// writes, and the entry's index is the one the window gives.
inline constexpr size_t kTail = 8;
constexpr SpeedText TailTextOf(int32_t speed) { return SpeedText(" at ", speed, " "); }
constexpr uint64_t TailKeyOf(int32_t speed) {
  const SpeedText tail = TailTextOf(speed);
  return KeyOf(tail.Text().substr(tail.length - kTail));
}

struct TailEntry {
  uint64_t key = 0;  // no tail's key: each holds a blank
  int index = -1;
  size_t atBack = 0;  // from "bps on" back to its " at "; 0 for none
};
inline constexpr size_t kTailBits = 5;
// One that gives every logged speed a slot of its own.
inline constexpr uint64_t kTailMultiplier = 0xdbeef77adcd69029ULL;

constexpr size_t TailSlotOf(uint64_t key) { return static_cast<size_t>((key * kTailMultiplier) >> (64 - kTailBits)); }

inline constexpr std::array<TailEntry, size_t{1} << kTailBits> kTailTable = [] {
  std::array<TailEntry, size_t{1} << kTailBits> table{};
  for (const int32_t speed : kLoggedSpeeds) {
    TailEntry& entry = table[TailSlotOf(TailKeyOf(speed))];
    // Its " at " stands as far back from "bps on" as its text is long.
    if (entry.key == TailEntry{}.key) entry = {TailKeyOf(speed), SpeedIndexOf(speed), TailTextOf(speed).length};
  }
  return table;
}();
static_assert([] {
  for (const int32_t speed : kLoggedSpeeds) {
    if (TailTextOf(speed).length < kTail || kTailTable[TailSlotOf(TailKeyOf(speed))].key != TailKeyOf(speed)) {
      return false;
    }
  }
  return true;
}(), "two logged speeds share a slot, or one is too short for its tail: pick another multiplier");

// The entry of the eight bytes before "bps on" at `connect`, an offset into
// `data`; one whose atBack is 0 when they are no logged speed's.
inline TailEntry TailAt(const char* data, size_t connect) {
  if (connect < kTail) return {};
  const uint64_t word = WordAt(data + connect - kTail);
  TailEntry entry = kTailTable[TailSlotOf(word)];
  entry.atBack = entry.key == word ? entry.atBack : 0;
  return entry;
}

}  // namespace baudstat::speed_windows
