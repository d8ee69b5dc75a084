#include "core/iso_time.h"

#include <string>

#include "core/calendar_date.h"

namespace baudstat {

namespace {
constexpr int64_t kSecondsPerDay = 86400;
// The most digits read: any more would not fit.
constexpr size_t kMostEpochDigits = 15;
}  // namespace

std::string IsoTimeText(int64_t secondsSinceEpoch) {
  int64_t days = secondsSinceEpoch / kSecondsPerDay;
  int64_t seconds = secondsSinceEpoch % kSecondsPerDay;
  if (seconds < 0) {
    seconds += kSecondsPerDay;
    --days;
  }
  const CalendarDate date = DateOfDaysSinceEpoch(days);
  const auto padded = [](int64_t value, size_t width) {
    std::string digits = std::to_string(value);
    return std::string(width > digits.size() ? width - digits.size() : 0, '0') + digits;
  };
  return padded(date.year, 4) + '-' + padded(date.month, 2) + '-' + padded(date.day, 2) + 'T' + padded(seconds / 3600, 2) + ':' +
         padded(seconds / 60 % 60, 2) + ':' + padded(seconds % 60, 2) + 'Z';
}

std::optional<int64_t> ReadEpochSeconds(std::string_view text) {
  if (text.empty() || text.size() > kMostEpochDigits) return std::nullopt;
  int64_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

}  // namespace baudstat
