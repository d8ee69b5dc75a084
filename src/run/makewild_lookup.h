#pragma once
// Finding and reading MAKEWILD.DAT: the current directory first, then the
// directories of PATH.
#include "console/console.h"
#include "core/options/makewild_decoding.h"
#include "files/file_services.h"

namespace baudstat {

// The configuration, or the end of the run with the failure that stopped it.
WildcatConfig ReadWildcatConfig(Console& console, FileServices& services);

}  // namespace baudstat
