#pragma once
// The command line as values: the node text and the options around it.
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "core/calendar_date.h"

namespace baudstat {

// What the run is asked to do: the audit, or only to print a text.
enum class RunRequest { kAudit, kHelp, kVersion };

inline constexpr const char* kStandardOutput = "-";

struct RunOptions {
  RunRequest request = RunRequest::kAudit;
  // Every argument that is not an option, joined by single blanks: the node
  // choice as the command line gave it.
  std::string nodeText;
  // Where each export goes; kStandardOutput for standard output.
  std::optional<std::string> jsonPath;
  std::optional<std::string> csvPath;
  std::optional<std::string> htmlPath;
  DateRange dates;
  int32_t jobs = 0;  // 0: the default
  bool operator==(const RunOptions&) const = default;
};

// One line (no line end) naming the problem, followed by the usage.
struct OptionsError {
  std::string line;
};

// Reads the arguments after the program's name. Arguments starting with
// "--" are options, and so are "-h" and "-j"; "--" alone ends the options.
// Every other argument is node text. "/?" alone asks for the help. --help
// and --version win over every problem in the other arguments.
std::variant<RunOptions, OptionsError> ReadRunOptions(const std::vector<std::string>& arguments);

// The text --help prints.
std::string HelpText();

}  // namespace baudstat
