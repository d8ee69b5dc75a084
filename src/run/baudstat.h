#pragma once
// The whole program on one platform: the state of every part, under its own
// name, and the run from start to end.
#include "run/run_selection.h"
#include "core/transfer_tallies.h"
#include "run/wildcat_config.h"
#include "console/console.h"
#include "files/file_services.h"
#include "console/platform.h"

namespace baudstat {

inline constexpr const char* kFrameTitle1 = "DOWNLOAD AUDITOR - a utility for Wildcat! version 4.x Sysops";
inline constexpr const char* kFrameTitle2 = "Version 1.20 compiled 03/26/96,  by Odran M. Veckley";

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
  RunSelection selection;
  TransferTallies tallies;
  CallState call;
  WildcatConfig config;
};

}  // namespace baudstat
