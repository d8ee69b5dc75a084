#pragma once
// What a log line tells beyond the downloads the report counts: its time of
// day, the caller a connect line names, the file a download line names and
// the date of a call. Plain functions of the line alone, so that any scan
// of the lines can call them.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "core/calendar_date.h"

namespace baudstat {

// A line's time of day: "HH:MM ".
inline constexpr size_t kTimeOfDayLength = 6;

// Shown for a caller or a file the line does not name.
inline constexpr std::string_view kUnknownName = "(unknown)";

// The hour of a line starting "HH:MM " with the hour below 24 and the
// minute below 60; nothing for any other line.
inline std::optional<int> HourOfLine(std::string_view line) {
  const auto digit = [&](size_t at) { return line[at] >= '0' && line[at] <= '9'; };
  if (line.size() < kTimeOfDayLength || !digit(0) || !digit(1) || line[2] != ':' || !digit(3) || !digit(4) || line[5] != ' ') {
    return std::nullopt;
  }
  const int hour = (line[0] - '0') * 10 + (line[1] - '0');
  if (hour >= 24 || (line[3] - '0') * 10 + (line[4] - '0') >= 60) return std::nullopt;
  return hour;
}

// The caller of a connect line: its text before the first " at ", less a
// leading time of day, then a trailing " connected", then the blanks around
// it; kUnknownName when nothing is left.
std::string CallerOf(std::string_view connectLine);
// The same text as a view into the line, or kUnknownName.
std::string_view CallerTextOf(std::string_view connectLine);
// The same, with the first " at " of the line found already at `at`.
std::string_view CallerTextBefore(std::string_view connectLine, size_t at);

// The file of a download line: the last word of its text before the first
// "downloaded from"; kUnknownName when that word is empty or is the line's
// own time of day.
std::string DownloadedFileOf(std::string_view downloadLine);
// The same word as a view into the line, or kUnknownName.
std::string_view DownloadedFileTextOf(std::string_view downloadLine);

// The date of the call a connect line opens, from its date text; nothing
// when the text does not read as a date.
std::optional<CalendarDate> CallDateOf(std::string_view dateText);

// Names are grouped with their ASCII letters upper-cased; other bytes as
// they are.
std::string GroupingKeyOf(std::string_view name);
// The grouping key of one byte.
constexpr char GroupingByteOf(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace baudstat
