#pragma once
// Audits as values for the writers' tests: the report's worked example, and
// an "all" run with calls at speeds outside the table and lines not counted.
#include "core/audit/audit_report.h"

namespace baudstat::testing {

// Node 3 of EXAMPLE BBS (version 4), 03/01/96 to 03/26/96: Zmodem 5 at
// 14400, 12 at 28800 and 1 at 33600; Xmodem-1K 3 at 2400.
inline AuditReport WorkedExampleAudit() {
  AuditReport report;
  report.generatorVersion = "1.20";
  report.generated = "1996-03-27T08:00:00Z";
  report.bbsName = "EXAMPLE BBS";
  report.wildcatVersion = 4;
  report.node = 3;
  report.firstDate = "03/01/96";
  report.lastDate = "03/26/96";
  report.logsRead = 1;
  report.figures.protocols = {
      {"Zmodem", 857, {{14400, 5, 8260, 1652}, {28800, 12, 37230, 3102}, {33600, 1, 3312, 3312}}},
      {"Xmodem-1K", 143, {{2400, 3, 641, 213}}},
  };
  report.figures.downloadLines = 21;
  report.figures.counted = 21;
  return report;
}

// Nodes 1 and 4 combined; node 4 also had a telnet call at 115200 and a
// V.90 call at 57600.
inline AuditReport CombinedAudit() {
  AuditReport report;
  report.generatorVersion = "1.20";
  report.generated = "2000-01-03T00:00:00Z";
  report.bbsName = "EXAMPLE BBS";
  report.wildcatVersion = 3;
  report.combined = true;
  report.firstDate = "12/30/99";
  report.lastDate = "01/02/00";
  report.logsRead = 2;

  NodeAudit first;
  first.node = 1;
  first.logName = "ACTIVITY.1";
  first.figures.protocols = {{"Zmodem", 1000, {{28800, 2, 5000, 2500}}}};
  first.figures.downloadLines = 3;
  first.figures.counted = 2;
  first.figures.notCounted = {1, 0, 0, 0, 0};

  NodeAudit fourth;
  fourth.node = 4;
  fourth.logName = "ACTIVITY.4";
  fourth.figures.protocols = {{"Ymodem-G", 1000, {{14400, 1, 1600, 1600}}}};
  fourth.figures.otherSpeeds = {{"Zmodem", 0, {{57600, 2, 11000, 5500}, {115200, 1, 11500, 11500}}}};
  fourth.figures.downloadLines = 9;
  fourth.figures.counted = 1;
  fourth.figures.otherSpeedDownloads = 3;
  fourth.figures.notCounted = {0, 1, 1, 0, 2};

  report.figures.protocols = {
      {"Zmodem", 667, {{28800, 2, 5000, 2500}}},
      {"Ymodem-G", 333, {{14400, 1, 1600, 1600}}},
  };
  report.figures.otherSpeeds = fourth.figures.otherSpeeds;
  report.figures.downloadLines = 12;
  report.figures.counted = 3;
  report.figures.otherSpeedDownloads = 3;
  report.figures.notCounted = {1, 1, 1, 0, 2};
  report.nodes = {first, fourth};
  return report;
}

}  // namespace baudstat::testing
