#include "core/scan/line_facts.h"

#include <algorithm>

#include "core/scan/log_markers.h"

namespace baudstat {

namespace {
constexpr size_t kTimeOfDayLength = 6;   // "HH:MM "
constexpr size_t kClockTextLength = 5;   // "HH:MM"
constexpr std::string_view kConnectedWord = " connected";
constexpr char kBlank = ' ';

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
int TwoDigits(std::string_view text, size_t at) { return (text[at] - '0') * 10 + (text[at + 1] - '0'); }

std::string_view TrimBlanks(std::string_view text) {
  const size_t first = text.find_first_not_of(kBlank);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kBlank) - first + 1);
}
}  // namespace

std::optional<int> HourOfLine(std::string_view line) {
  if (line.size() < kTimeOfDayLength) return std::nullopt;
  if (!IsDigit(line[0]) || !IsDigit(line[1]) || line[2] != ':' || !IsDigit(line[3]) || !IsDigit(line[4]) ||
      line[5] != kBlank) {
    return std::nullopt;
  }
  const int hour = TwoDigits(line, 0);
  if (hour >= 24 || TwoDigits(line, 3) >= 60) return std::nullopt;
  return hour;
}

std::string CallerOf(std::string_view connectLine) { return std::string(CallerTextOf(connectLine)); }

std::string_view CallerTextOf(std::string_view connectLine) {
  std::string_view text = connectLine.substr(0, connectLine.find(markers::kAt));
  if (HourOfLine(connectLine)) text.remove_prefix(std::min(text.size(), kTimeOfDayLength));
  if (text.ends_with(kConnectedWord)) text.remove_suffix(kConnectedWord.size());
  text = TrimBlanks(text);
  return text.empty() ? kUnknownName : text;
}

std::string DownloadedFileOf(std::string_view downloadLine) { return std::string(DownloadedFileTextOf(downloadLine)); }

std::string_view DownloadedFileTextOf(std::string_view downloadLine) {
  std::string_view text = downloadLine.substr(0, downloadLine.find(markers::kDownload));
  const size_t last = text.find_last_not_of(kBlank);
  text = last == std::string_view::npos ? std::string_view() : text.substr(0, last + 1);
  const size_t blank = text.rfind(kBlank);
  const std::string_view word = blank == std::string_view::npos ? text : text.substr(blank + 1);
  const bool isClock = HourOfLine(downloadLine) && word == downloadLine.substr(0, kClockTextLength);
  return word.empty() || isClock ? kUnknownName : word;
}

std::optional<CalendarDate> CallDateOf(std::string_view dateText) { return ReadLogDate(dateText); }

std::string GroupingKeyOf(std::string_view name) {
  std::string key(name);
  for (char& c : key) c = GroupingByteOf(c);
  return key;
}

}  // namespace baudstat
