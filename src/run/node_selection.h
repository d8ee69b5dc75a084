#pragma once
// Choosing the node (or all nodes) from the command line or the prompt.
#include <string>

#include "console/console.h"
#include "core/options/node_choice.h"

namespace baudstat {

// The nodes the user chose, or the end of the run: a refusal, or, on an
// empty prompt, quietly.
NodeChoice SelectNodes(Console& console, const std::string& commandLine);

}  // namespace baudstat
