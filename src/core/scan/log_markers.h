#pragma once
// The texts in an activity-log line that the rules look for, and where the
// fields stand from them.
#include <cstddef>

namespace baudstat::markers {

inline constexpr char kConnect[] = "bps on";
inline constexpr char kAt[] = " at ";
inline constexpr char kDownload[] = "downloaded from";
inline constexpr char kVia[] = " via ";
inline constexpr char kCps[] = "(CPS = ";
inline constexpr char kSeparator[] = "------";  // at the start of a line
// Ctrl-Z ends a log's text, as DOS editors ended a text with it.
inline constexpr char kEndOfText = 0x1A;

inline constexpr size_t kDateOffset = 12;  // from the start of "bps on"
inline constexpr size_t kDateLength = 8;
inline constexpr size_t kSpeedLength = 6;  // after " at "

template <size_t kSize>
constexpr size_t Length(const char (&)[kSize]) {
  return kSize - 1;
}

}  // namespace baudstat::markers
