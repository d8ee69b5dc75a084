#pragma once
// Calendar dates for the date range: the connect line's date text, the two
// forms the command line takes, and the inclusive range they make.
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace baudstat {

struct CalendarDate {
  int32_t year = 0;  // four digits
  int32_t month = 0;
  int32_t day = 0;
  auto operator<=>(const CalendarDate&) const = default;
};

// MM/DD/YY, as the logs write it: exactly eight characters, a real day of a
// real month. Two-digit years 80 to 99 are 1980 to 1999, 00 to 79 are 2000
// to 2079.
std::optional<CalendarDate> ReadLogDate(std::string_view text);
// YYYY-MM-DD, or MM/DD/YY as the logs write it.
std::optional<CalendarDate> ReadOptionDate(std::string_view text);

// YYYY-MM-DD.
std::string IsoDateText(const CalendarDate& date);

// Days since 1970-01-01 in the proleptic Gregorian calendar, and back.
int64_t DaysSinceEpoch(const CalendarDate& date);
CalendarDate DateOfDaysSinceEpoch(int64_t days);

// Both ends inclusive; an end not given does not bound the range.
struct DateRange {
  std::optional<CalendarDate> since;
  std::optional<CalendarDate> until;
  // Whether the audit reads the call figures too. Only an export shows them,
  // so a run with a range and no export leaves them out; carried here
  // because the range goes wherever the audit reads lines.
  bool callFigures = true;

  bool operator==(const DateRange&) const = default;
  bool IsSet() const { return since.has_value() || until.has_value(); }
  bool Contains(const CalendarDate& date) const {
    return (!since || *since <= date) && (!until || date <= *until);
  }
};

// Whether a connect line with this date text may open a call: always without
// a range; with one, only when the text reads as a date inside it.
bool AdmitsLogDate(const DateRange& range, std::string_view dateText);

}  // namespace baudstat
