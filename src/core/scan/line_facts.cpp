#include "core/scan/line_facts.h"

#include <algorithm>

#include "core/scan/log_markers.h"

namespace baudstat {

namespace {
constexpr size_t kClockTextLength = 5;   // "HH:MM"
constexpr std::string_view kConnectedWord = " connected";
constexpr char kBlank = ' ';

std::string_view TrimBlanks(std::string_view text) {
  const size_t first = text.find_first_not_of(kBlank);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kBlank) - first + 1);
}
}  // namespace

std::string CallerOf(std::string_view connectLine) { return std::string(CallerTextOf(connectLine)); }

std::string_view CallerTextOf(std::string_view connectLine) {
  return CallerTextBefore(connectLine, connectLine.find(markers::kAt));
}

std::string_view CallerTextBefore(std::string_view connectLine, size_t at) {
  std::string_view text = connectLine.substr(0, at);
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
