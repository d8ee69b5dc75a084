#pragma once
// The command line as values: what the program is asked to do and, for the
// audit, the run's request.
#include <string>
#include <variant>
#include <vector>

#include "core/options/run_request.h"

namespace baudstat {

// What the program is asked to do: the audit, or only to print a text.
enum class Command { kAudit, kHelp, kVersion };

struct RunOptions {
  Command command = Command::kAudit;
  RunRequest run;  // for the audit
  bool operator==(const RunOptions&) const = default;
};

// The refusal's first line, "baudstat: " and the problem (no line end),
// under 80 columns and free of control bytes; kTryHelp follows it.
struct OptionsError {
  std::string line;
};

inline constexpr const char* kTryHelp = "Try 'baudstat --help' for more information.";

// Reads the arguments after the program's name. Arguments starting with
// "--" are options, and so are "-h", "-C" and "-j", the last two also with
// their value joined on ("-j4", "-j=4", "-Cboard"); "--" alone ends the
// options. Every other argument is node text. "/?" alone asks for the help.
// --help and --version win over every problem in the other arguments.
std::variant<RunOptions, OptionsError> ReadRunOptions(const std::vector<std::string>& arguments);

// An argument's text as a refusal shows it: control bytes escaped (\r, \n,
// \t, \a, \e, \xNN), and cut with "..." to at most `columns` columns.
std::string EchoedText(std::string_view text, size_t columns);

// The long option nearest `name` by edit distance, when one is near enough
// to be what was meant; empty otherwise.
std::string NearestOption(std::string_view name);

// The text --help prints.
std::string HelpText();

}  // namespace baudstat
