#pragma once
// The whole program on one platform: its services, the run from start to
// end, and what each stage of the run produced.
#include <optional>
#include <string>

#include "console/console.h"
#include "console/platform.h"
#include "core/options/node_choice.h"
#include "core/transfer_tallies.h"
#include "core/options/makewild_decoding.h"
#include "core/options/run_request.h"
#include "files/file_services.h"
#include "run/exports.h"
#include "scan/parallel_scan.h"

namespace baudstat {

inline constexpr const char* kFrameTitle1 = "DOWNLOAD AUDITOR - a utility for Wildcat! version 4.x Sysops";
inline constexpr const char* kFrameTitle2 = "Version 1.20 compiled 03/26/96,  by Odran M. Veckley";

// The stages' results, kept as each stage ends, for whoever started the run.
struct RunRecord {
  NodeChoice choice;
  WildcatConfig config;
  TransferTallies tallies;
  CallState call;
  std::string reportName;  // set once the report is about to be written
  std::optional<ScanAudit> audit;  // when the audit is asked for
  std::string standardOutput;      // the report or the exports that go to standard output
  // What the stage in progress works on ("reading ACTIVITY.5 in /srv/bbs"),
  // named on standard error when the run fails there.
  std::string subject;
};

struct Baudstat {
  explicit Baudstat(Platform& platformIn)
      : platform(platformIn),
        fileServices(platformIn.files, platformIn.environment),
        console(platformIn) {}

  // Runs the program to its end and gives its exit status.
  int Run();

  Platform& platform;
  FileServices fileServices;
  Console console;
  ScanSettings scanSettings;
  RunRequest request;  // what the command line asked of this run
  RunRecord record;
};

}  // namespace baudstat
