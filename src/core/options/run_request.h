#pragma once
// What one run is asked to do, as the command line gave it: the nodes, the
// date range, the exports, the report's place, the board directory and the
// scan's threads. Made once from the options and handed to the run whole.
#include <cstdint>
#include <optional>
#include <string>

#include "core/calendar_date.h"

namespace baudstat {

// The path that names standard output.
inline constexpr const char* kStandardOutput = "-";

// Where each export goes, when asked for; kStandardOutput for standard output.
struct ExportRequest {
  std::optional<std::string> jsonPath;
  std::optional<std::string> csvPath;
  std::optional<std::string> htmlPath;

  bool AnyExport() const { return jsonPath || csvPath || htmlPath; }
  bool ToStandardOutput() const {
    return jsonPath == kStandardOutput || csvPath == kStandardOutput || htmlPath == kStandardOutput;
  }
  bool operator==(const ExportRequest&) const = default;
};

// The range the audit reads by: the dates asked for, with the call figures
// only when an export is there to show them.
inline DateRange AuditRangeOf(const DateRange& dates, const ExportRequest& exports) {
  DateRange range = dates;
  range.callFigures = exports.AnyExport();
  return range;
}

// Where the fixed report goes: BAUDSTAT.<node> in the board directory (the
// program's own place for it), a file the user names, standard output, or
// nowhere.
enum class ReportPlace { kBoard, kFile, kOnStandardOutput, kNone };

struct ReportTarget {
  ReportPlace place = ReportPlace::kBoard;
  std::string path;  // for kFile
  bool operator==(const ReportTarget&) const = default;
};

struct RunRequest {
  // Every argument that is not an option, joined by single blanks: the node
  // choice as the command line gave it.
  std::string nodeText;
  DateRange dates;
  ExportRequest exports;
  ReportTarget report;
  // The directory the run takes as its current one; none: where it started.
  std::optional<std::string> boardDirectory;
  int32_t jobs = 0;  // 0: the default
  // Seconds since 1970 UTC: when the exports say they were made.
  int64_t exportTime = 0;

  // The scan counts the audit beside the fixed tallies.
  bool AuditWanted() const { return exports.AnyExport() || dates.IsSet(); }
  // Standard output holds an export or the report, and so no screen.
  bool ToStandardOutput() const {
    return exports.ToStandardOutput() || report.place == ReportPlace::kOnStandardOutput;
  }
  bool operator==(const RunRequest&) const = default;
};

}  // namespace baudstat
