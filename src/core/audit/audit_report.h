#pragma once
// The audit as values: what the fixed report shows, and what the exports
// (JSON, CSV, the HTML page) add to it. Built from the tallies once the scan
// is done; texts are code page 437 bytes as the logs and MAKEWILD.DAT hold
// them, turned into UTF-8 only by the writers.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/calendar_date.h"
#include "core/scan/not_counted.h"

namespace baudstat {

struct SpeedFigures {
  int32_t bps = 0;
  int32_t downloads = 0;
  int64_t cpsTotal = 0;
  int32_t cpsAverage = 0;  // rounded down, as the fixed report rounds it
};

struct ProtocolFigures {
  std::string name;
  int32_t shareTenths = 0;            // as the fixed report gives it (at least 1)
  std::vector<SpeedFigures> speeds;   // ascending bps, only speeds with downloads
};

struct DayFigures {
  CalendarDate date;
  int64_t calls = 0;
  int64_t downloads = 0;
};

// A file or a caller, as first met.
struct NamedFigures {
  std::string name;
  int64_t calls = 0;  // callers only
  int64_t downloads = 0;
  std::optional<CalendarDate> latest;  // files only: the latest date of its downloads
};

struct SpeedCallFigures {
  int32_t bps = 0;
  int64_t calls = 0;
  int64_t withDownload = 0;
};

// The calls: when, who, what and at which hour; downloads here are those
// counted at the known speeds and at the others.
struct ActivityFigures {
  int64_t calls = 0;
  std::vector<SpeedCallFigures> callsBySpeed;  // ascending bps
  std::vector<DayFigures> days;                // in date order
  int64_t undatedCalls = 0;
  int64_t undatedDownloads = 0;
  std::array<int64_t, 24> hours{};
  int64_t downloadsWithoutHour = 0;
  std::vector<NamedFigures> files;    // most downloads first, then by name
  std::vector<NamedFigures> callers;  // most downloads, then calls, then name
};

struct AuditFigures {
  std::vector<ProtocolFigures> protocols;    // in slot order: the fixed report's figures
  std::vector<ProtocolFigures> otherSpeeds;  // calls at speeds outside the table
  int64_t downloadLines = 0;                 // every line read holding "downloaded from"
  int64_t counted = 0;                       // DownloadsShown for the whole run
  int64_t otherSpeedDownloads = 0;
  std::array<int64_t, kNotCountedReasons> notCounted{};
  ActivityFigures activity;
};

struct NodeAudit {
  int32_t node = 0;
  std::string logName;  // "ACTIVITY.7"
  AuditFigures figures;
};

struct AuditReport {
  std::string generatorVersion;
  std::string generated;  // when the exports were made, an ISO time
  DateRange range;        // as asked for
  std::string bbsName;
  int32_t wildcatVersion = 0;
  bool combined = false;  // an "all" run
  int32_t node = 0;       // the node of a single-node run
  std::string firstDate;  // as written in the logs
  std::string lastDate;
  int32_t logsRead = 0;
  AuditFigures figures;
  std::vector<NodeAudit> nodes;  // "all" runs: every node whose log was read
};

}  // namespace baudstat
