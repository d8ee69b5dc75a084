#pragma once
// Arbitrary bytes as the command line and the keys typed at the prompt.
// Each check gives an empty text when the input was handled, or what went
// wrong.
#include <string>

namespace baudstat::fuzz {

// The status a command line gives on a board with ACTIVITY.7 alone, or -1
// when it leaves the node to the prompt.
int ReferenceCommandLineStatus(const std::string& commandLine);

// Arbitrary bytes as the command line (up to the first LF) and the keys
// typed at the prompt after it (pairs of character and scan code).
std::string CheckCommandLine(const std::string& bytes);

}  // namespace baudstat::fuzz
