#pragma once
// What one activity-log line does to the call state and the tallies.
#include <string_view>

#include "core/transfer_tallies.h"

namespace baudstat {

// Takes the line through the connect, download and separator checks.
// True when it counted a download, so that the caller can show the count.
bool ReadLogLine(std::string_view line, TransferTallies& tallies, CallState& call);

}  // namespace baudstat
