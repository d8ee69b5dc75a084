#include "core/calendar_date.h"

#include <array>
#include <cstddef>
#include <initializer_list>

namespace baudstat {

namespace {
constexpr int32_t kCenturyPivot = 80;  // two-digit years from here on are the 1900s

// The value of `count` decimal digits from `at`, or nothing when any of them
// is not a digit.
std::optional<int32_t> Digits(std::string_view text, size_t at, size_t count) {
  int32_t value = 0;
  // Indexes the text unchecked: callers must have established its length.
  for (size_t index = at; index < at + count; ++index) {
    const char c = text[index];
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

// The number with leading zeros to `width` digits.
std::string Padded(int32_t value, size_t width) {
  std::string digits = std::to_string(value);
  // The width test keeps the unsigned subtraction from wrapping. 7 at width 2 becomes "07"; a
  // longer number stays whole.
  return std::string(width > digits.size() ? width - digits.size() : 0, '0') + digits;
}

// 2000 is a leap year, 1900 is not.
bool IsLeapYear(int32_t year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int32_t DaysInMonth(int32_t year, int32_t month) {
  constexpr std::array<int32_t, 12> kDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[static_cast<size_t>(month - 1)];
}

std::optional<CalendarDate> RealDate(int32_t year, int32_t month, int32_t day) {
  // The month must be checked first, because DaysInMonth uses it as an array index.
  if (month < 1 || month > 12) return std::nullopt;
  if (day < 1 || day > DaysInMonth(year, month)) return std::nullopt;
  return CalendarDate{year, month, day};
}

bool SeparatorsAt(std::string_view text, char separator, std::initializer_list<size_t> positions) {
  for (size_t position : positions) {
    if (text[position] != separator) return false;
  }
  return true;
}
}  // namespace

std::optional<CalendarDate> ReadLogDate(std::string_view text) {
  // The length test must stay first, since the separator test reads positions 2 and 5 directly.
  if (text.size() != 8 || !SeparatorsAt(text, '/', {2, 5})) return std::nullopt;
  const auto month = Digits(text, 0, 2);
  const auto day = Digits(text, 3, 2);
  const auto shortYear = Digits(text, 6, 2);
  if (!month || !day || !shortYear) return std::nullopt;
  const int32_t year = *shortYear + (*shortYear >= kCenturyPivot ? 1900 : 2000);
  return RealDate(year, *month, *day);
}

std::optional<CalendarDate> ReadOptionDate(std::string_view text) {
  // Text of another shape falls through to the log form, which accepts exactly eight characters.
  if (text.size() != 10 || !SeparatorsAt(text, '-', {4, 7})) return ReadLogDate(text);
  const auto year = Digits(text, 0, 4);
  const auto month = Digits(text, 5, 2);
  const auto day = Digits(text, 8, 2);
  if (!year || !month || !day) return std::nullopt;
  return RealDate(*year, *month, *day);
}

std::string IsoDateText(const CalendarDate& date) {
  return Padded(date.year, 4) + "-" + Padded(date.month, 2) + "-" + Padded(date.day, 2);
}

bool AdmitsLogDate(const DateRange& range, std::string_view dateText) {
  if (!range.IsSet()) return true;
  const auto date = ReadLogDate(dateText);
  return date && range.Contains(*date);
}

// By eras of 400 years, each of 146,097 days, counted from 0000-03-01 so
// that a leap day ends its year.
int64_t DaysSinceEpoch(const CalendarDate& date) {
  const int64_t year = date.year - (date.month <= 2 ? 1 : 0);
  const int64_t era = (year >= 0 ? year : year - 399) / 400;
  const int64_t yearOfEra = year - era * 400;
  const int64_t monthIndex = date.month > 2 ? date.month - 3 : date.month + 9;
  const int64_t dayOfYear = (153 * monthIndex + 2) / 5 + date.day - 1;
  const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra - 719468;
}

CalendarDate DateOfDaysSinceEpoch(int64_t days) {
  days += 719468;
  const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const int64_t dayOfEra = days - era * 146097;
  const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const int64_t monthIndex = (5 * dayOfYear + 2) / 153;
  const auto day = static_cast<int32_t>(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
  const auto month = static_cast<int32_t>(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
  return CalendarDate{static_cast<int32_t>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0)), month, day};
}

}  // namespace baudstat
