#pragma once
// The call figures as the fast scan counts them: the same figures as
// CountCallOpened and CountDownloadOfCall give, with what a call's
// downloads look up again and again (the day, the caller, the speed) kept
// at hand. One counter serves one run of lines into one CallFigures: what
// it keeps points into those figures alone, and a call it did not see open
// is looked up afresh.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "core/calendar_date.h"
#include "core/scan/call_figures.h"

namespace baudstat {

class CallFiguresCounter {
 public:
  explicit CallFiguresCounter(CallFigures& figures) : figures_(&figures) {}

  // A connect line opened a call at `bps` (known or another speed).
  void CallOpened(CallFacts& facts, std::string_view connectLine, std::string_view dateText, int32_t bps);
  // A download line of the open call was counted.
  void DownloadOfCall(CallFacts& facts, std::string_view downloadLine);

 private:
  static constexpr size_t kDateTextLength = 8;

  const std::optional<CalendarDate>& DateOf(std::string_view dateText);
  CallAndDownloadCount& DayOf(const std::optional<CalendarDate>& date);
  NamedTally& CallerOf(const CallFacts& facts);
  SpeedCallCount& SpeedOf(int32_t bps);
  NamedTally& FileOf(std::string_view downloadLine, bool hasTime);

  CallFigures* figures_;
  // The last date text read, and its date.
  char dateText_[kDateTextLength] = {};
  bool dateTextHeld_ = false;
  std::optional<CalendarDate> date_;
  // The day last counted.
  std::optional<CalendarDate> dayDate_;
  CallAndDownloadCount* day_ = nullptr;
  // The caller last counted, by its key in the figures.
  const std::string* callerKey_ = nullptr;
  NamedTally* caller_ = nullptr;
  // The speed last counted.
  int32_t speedBps_ = 0;
  SpeedCallCount* speed_ = nullptr;
};

}  // namespace baudstat
