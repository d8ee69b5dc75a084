#include "core/iso_time.h"

#include <string>


namespace baudstat {

namespace {
constexpr int64_t kSecondsPerDay = 86400;
// The most digits read: any more would not fit.
constexpr size_t kMostEpochDigits = 15;

// The civil date of a day counted from 1970-01-01 (the proleptic Gregorian
// calendar), by eras of 400 years.
void CivilDate(int64_t days, int64_t& year, int& month, int& day) {
  days += 719468;
  const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const int64_t dayOfEra = days - era * 146097;
  const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const int64_t monthIndex = (5 * dayOfYear + 2) / 153;
  day = static_cast<int>(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
  month = static_cast<int>(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
  year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
}
}  // namespace

std::string IsoTimeText(int64_t secondsSinceEpoch) {
  int64_t days = secondsSinceEpoch / kSecondsPerDay;
  int64_t seconds = secondsSinceEpoch % kSecondsPerDay;
  if (seconds < 0) {
    seconds += kSecondsPerDay;
    --days;
  }
  int64_t year = 0;
  int month = 0;
  int day = 0;
  CivilDate(days, year, month, day);
  const auto padded = [](int64_t value, size_t width) {
    std::string digits = std::to_string(value);
    return std::string(width > digits.size() ? width - digits.size() : 0, '0') + digits;
  };
  return padded(year, 4) + '-' + padded(month, 2) + '-' + padded(day, 2) + 'T' + padded(seconds / 3600, 2) + ':' +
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
