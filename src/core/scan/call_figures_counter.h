#pragma once
// The call figures as the fast scan counts them: the same figures as
// CountCallOpened and CountDownloadOfCall give, with what the lines look up
// again and again (the day, the caller, the speed, the files) kept at hand.
// One counter serves one run of lines into one CallFigures; what it finds
// is kept in those figures' shortcuts, for the next run of lines too. The
// call's facts are the counter's to
// change while it runs, but for a line read by the plain rules: Forget()
// after such a line.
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
  // The call's facts may have changed behind the counter.
  void Forget() { caller_ = nullptr; }

 private:
  static constexpr size_t kDateTextLength = 8;

  const std::optional<CalendarDate>& DateOf(std::string_view dateText);
  CallAndDownloadCount& DayOf(const std::optional<CalendarDate>& date);
  SpeedCallCount& SpeedOf(int32_t bps);
  NamedTally& FileOf(std::string_view downloadLine, bool hasTime);

  CallFigures* figures_;
  // The last date text read, and its date.
  char dateText_[kDateTextLength] = {};
  bool dateTextHeld_ = false;
  std::optional<CalendarDate> date_;
  // The caller of the call open, once known.
  NamedTally* caller_ = nullptr;
};

}  // namespace baudstat
