/*
 * Matches a lone argument against the help and version spellings and returns the text for it;
 * printing is left to the caller.
 */
#include "run/command_options.h"

namespace baudstat {

namespace {
constexpr const char* kUsage =
    "Usage: baudstat [NODE | ALL | *]\n"
    "\n"
    "Counts the file downloads in a Wildcat! BBS's activity logs by transfer\n"
    "protocol and connect speed, and writes the report BAUDSTAT.<node>, or\n"
    "BAUDSTAT.RPT for all nodes, in the current directory.\n"
    "\n"
    "  NODE      a node number from 1 to 250: reads ACTIVITY.<node>\n"
    "  ALL, *    all nodes 1 to 250 combined\n"
    "  (none)    asks for the node number\n"
    "\n"
    "Run it in the directory that holds the logs; MAKEWILD.DAT is looked for\n"
    "there and then along PATH.\n"
    "\n"
    "Exit status: 0 report written (or the prompt left empty), 1 no activity\n"
    "log found, 2 node entry refused, 3 failure.\n";
}  // namespace

std::optional<std::string> InformationRequest(const std::vector<std::string>& arguments) {
  // Exactly one argument counts: `--help 5` and an empty list both give nothing. The check also
  // makes front() valid below.
  if (arguments.size() != 1) return std::nullopt;
  const std::string& argument = arguments.front();
  // Whole-string, case-sensitive comparison, so `-H` or `--help=x` falls through to nullopt.
  if (argument == "--help" || argument == "-h" || argument == "/?") return kUsage;
  if (argument == "--version") return std::string("baudstat ") + BAUDSTAT_VERSION + "\n";
  return std::nullopt;
}

}  // namespace baudstat
