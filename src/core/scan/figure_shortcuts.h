#pragma once
// Where the fast scan last found the tallies of one CallFigures, so that it
// finds them again without a lookup: pointers into those figures alone. A
// copy or an assignment of the figures starts without any, and they never
// make two figures differ.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "core/calendar_date.h"
#include "core/scan/tally_cache.h"

namespace baudstat {

struct CallAndDownloadCount;
struct SpeedCallCount;

struct FigureShortcuts {
  static constexpr size_t kSpeedCells = 32;
  struct SpeedCell {
    int32_t bps = 0;
    SpeedCallCount* count = nullptr;
  };

  TallyCache files;
  TallyCache callers;
  // The speeds met, each in the cell its value hashes to.
  std::array<SpeedCell, kSpeedCells> speeds{};
  // The day last counted.
  std::optional<CalendarDate> dayDate;
  CallAndDownloadCount* day = nullptr;

  FigureShortcuts() = default;
  FigureShortcuts(const FigureShortcuts&) {}
  FigureShortcuts(FigureShortcuts&&) noexcept {}
  FigureShortcuts& operator=(const FigureShortcuts&) {
    Clear();
    return *this;
  }
  FigureShortcuts& operator=(FigureShortcuts&&) noexcept {
    Clear();
    return *this;
  }
  bool operator==(const FigureShortcuts&) const { return true; }

  void Clear() {
    files.Clear();
    callers.Clear();
    speeds = {};
    dayDate.reset();
    day = nullptr;
  }
};

}  // namespace baudstat
