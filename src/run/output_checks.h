#pragma once
// The files the run is asked to write beside its report, checked before
// anything is read: each must be a place that can be written whole, and
// none may be a file the run reads or writes otherwise, or another's.
#include <optional>
#include <string>
#include <vector>

#include "files/file_services.h"
#include "files/file_system.h"
#include "run/exports.h"

namespace baudstat {

struct OutputTarget {
  std::string option;  // as the refusal names it: "--json"
  std::string path;    // as given; kStandardOutput is not checked
  // The fixed report's own rule: rewritten in place where its directory
  // takes no new file, so no new file is tried for it here.
  bool inPlaceAllowed = false;
};

// Where the host's standard output can be looked at by a path, and where
// no path is given for it.
struct StandardOutputPath {
  std::string path;  // "/dev/stdout"; empty: not looked at
};

// The exports asked for, in the order of their options.
std::vector<OutputTarget> ExportTargets(const ExportRequest& request);

// The one line (without the program's name) that refuses the first target
// found wrong, or none when every one may be written. `boardDirectory` is
// where the logs, the reports and MAKEWILD.DAT are looked for, empty for
// the current directory; MAKEWILD.DAT is also looked for along PATH, as the
// run looks for it. A path that names what standard output is (its device,
// FIFO or file) writes to one place with kStandardOutput.
std::optional<std::string> OutputTargetRefusal(FileSystem& files, FileServices& services,
                                               const std::vector<OutputTarget>& targets,
                                               const StandardOutputPath& standardOutput = {},
                                               const std::string& boardDirectory = "");

// The request with every export path that names what standard output is
// made kStandardOutput: written there once the screen is given back, and
// the screen kept off it, as for "-".
ExportRequest WithStandardOutputNamed(FileSystem& files, ExportRequest request,
                                      const StandardOutputPath& standardOutput);

}  // namespace baudstat
