#include "core/options/command_options.h"

#include <array>
#include <charconv>
#include <limits>
#include <string_view>

namespace baudstat {

namespace {
constexpr const char* kSynopsis = "baudstat [OPTION]... [NODE | ALL | *]";

constexpr const char* kHelpBody =
    "\n"
    "Counts the file downloads in a Wildcat! BBS's activity logs by transfer\n"
    "protocol and connect speed, and writes the report BAUDSTAT.<node>, or\n"
    "BAUDSTAT.RPT for all nodes, in the current directory.\n"
    "\n"
    "  NODE      a node number from 1 to 250: reads ACTIVITY.<node>\n"
    "  ALL, *    all nodes 1 to 250 combined\n"
    "  (none)    asks for the node number\n"
    "\n"
    "Options (FILE - is standard output, which then holds only that export):\n"
    "  --json FILE    also writes the audit as JSON to FILE\n"
    "  --csv FILE     also writes the audit as CSV to FILE\n"
    "  --html FILE    also writes the audit as an HTML page to FILE\n"
    "  --since DATE   counts only the calls from DATE on\n"
    "  --until DATE   counts only the calls up to DATE\n"
    "                 DATE is YYYY-MM-DD or MM/DD/YY; two-digit years 80 to 99\n"
    "                 are 1980 to 1999, 00 to 79 are 2000 to 2079\n"
    "  -j, --jobs N   reads the logs with N threads (default: one per core)\n"
    "  -h, --help     prints this text\n"
    "  --version      prints the version\n"
    "  --             ends the options: what follows is node text\n"
    "\n"
    "Run it in the directory that holds the logs; MAKEWILD.DAT is looked for\n"
    "there and then along PATH.\n"
    "\n"
    "Exit status: 0 report written (or the prompt left empty), 1 no activity\n"
    "log found, 2 node entry or option refused, 3 failure.\n";

constexpr std::string_view kEndOfOptions = "--";

// The reading so far: the options, the node words, and the first problem.
struct Reading {
  RunOptions options;
  std::vector<std::string> nodeWords;
  std::optional<RunRequest> information;
  std::optional<std::string> problem;
};

using Apply = std::optional<std::string> (*)(Reading& reading, std::string_view name, std::string_view value);

struct OptionRule {
  std::string_view name;
  std::string_view shortName;  // empty: none
  bool takesValue;
  Apply apply;
};

// A value as the problem names it: in quotes, so that an empty one shows.
std::string Quoted(std::string_view value) { return "\"" + std::string(value) + "\""; }

void Ask(Reading& reading, RunRequest request) {
  if (!reading.information) reading.information = request;
}

std::optional<std::string> AskHelp(Reading& reading, std::string_view, std::string_view) {
  Ask(reading, RunRequest::kHelp);
  return std::nullopt;
}

std::optional<std::string> AskVersion(Reading& reading, std::string_view, std::string_view) {
  Ask(reading, RunRequest::kVersion);
  return std::nullopt;
}

template <std::optional<std::string> RunOptions::*kPath>
std::optional<std::string> TakePath(Reading& reading, std::string_view name, std::string_view value) {
  if (value.empty()) return std::string(name) + " needs a file name";
  reading.options.*kPath = std::string(value);
  return std::nullopt;
}

template <std::optional<CalendarDate> DateRange::*kEnd>
std::optional<std::string> TakeDate(Reading& reading, std::string_view name, std::string_view value) {
  const auto date = ReadOptionDate(value);
  if (!date) return std::string(name) + " " + Quoted(value) + " is not a date (YYYY-MM-DD or MM/DD/YY)";
  reading.options.dates.*kEnd = *date;
  return std::nullopt;
}

std::optional<std::string> TakeJobs(Reading& reading, std::string_view name, std::string_view value) {
  int32_t jobs = 0;
  const char* end = value.data() + value.size();
  const auto [stop, error] = std::from_chars(value.data(), end, jobs);
  const bool unsignedDigits = !value.empty() && value.front() != '-';
  if (!unsignedDigits || error != std::errc() || stop != end) {
    return std::string(name) + " " + Quoted(value) + " is not a whole number of jobs";
  }
  reading.options.jobs = jobs;
  return std::nullopt;
}

constexpr std::array<OptionRule, 8> kRules = {{
    {"--help", "-h", false, AskHelp},
    {"--version", "", false, AskVersion},
    {"--json", "", true, TakePath<&RunOptions::jsonPath>},
    {"--csv", "", true, TakePath<&RunOptions::csvPath>},
    {"--html", "", true, TakePath<&RunOptions::htmlPath>},
    {"--since", "", true, TakeDate<&DateRange::since>},
    {"--until", "", true, TakeDate<&DateRange::until>},
    {"--jobs", "-j", true, TakeJobs},
}};

const OptionRule* FindRule(std::string_view name) {
  for (const OptionRule& rule : kRules) {
    if (name == rule.name || (!rule.shortName.empty() && name == rule.shortName)) return &rule;
  }
  return nullptr;
}

// Options are the arguments starting with "--" and the short options of the
// table; everything else, "-3" too, is node text for the node rules to judge.
bool IsOptionWord(std::string_view argument) {
  if (argument.starts_with("--")) return true;
  for (const OptionRule& rule : kRules) {
    if (!rule.shortName.empty() && argument == rule.shortName) return true;
  }
  return false;
}

RunOptions Information(RunRequest request) {
  RunOptions options;
  options.request = request;
  return options;
}

std::string JoinWords(const std::vector<std::string>& words) {
  std::string text;
  for (size_t index = 0; index < words.size(); ++index) {
    if (index > 0) text += ' ';
    text += words[index];
  }
  return text;
}

void Note(Reading& reading, std::optional<std::string> problem) {
  if (problem && !reading.problem) reading.problem = std::move(problem);
}

// Reads the option at `index`, and its value; returns the index of the last
// argument used.
size_t ReadOption(Reading& reading, const std::vector<std::string>& arguments, size_t index,
                  std::vector<const OptionRule*>& given) {
  const std::string_view argument = arguments[index];
  const size_t equals = argument.starts_with("--") ? argument.find('=') : std::string_view::npos;
  const std::string_view name = argument.substr(0, equals);
  const OptionRule* rule = FindRule(name);
  if (rule == nullptr) {
    Note(reading, "unknown option " + std::string(name));
    return index;
  }
  std::string_view value;
  if (equals != std::string_view::npos) {
    if (!rule->takesValue) {
      Note(reading, std::string(name) + " takes no value");
      return index;
    }
    value = argument.substr(equals + 1);
  } else if (rule->takesValue) {
    if (index + 1 >= arguments.size() || IsOptionWord(arguments[index + 1])) {
      Note(reading, std::string(name) + " needs a value");
      return index;
    }
    value = arguments[++index];
  }
  if (rule->takesValue) {
    for (const OptionRule* earlier : given) {
      if (earlier == rule) Note(reading, std::string(rule->name) + " is given twice");
    }
    given.push_back(rule);
  }
  Note(reading, rule->apply(reading, name, value));
  return index;
}

// Two exports to one place would write over each other; two to standard
// output would leave there two documents back to back that no reader could
// take apart.
std::optional<std::string> SharedTarget(const RunOptions& options) {
  const std::array<std::pair<const char*, const std::optional<std::string>*>, 3> exports = {{
      {"--json", &options.jsonPath},
      {"--csv", &options.csvPath},
      {"--html", &options.htmlPath},
  }};
  for (size_t first = 0; first < exports.size(); ++first) {
    for (size_t second = first + 1; second < exports.size(); ++second) {
      const auto& [firstName, firstPath] = exports[first];
      const auto& [secondName, secondPath] = exports[second];
      if (!*firstPath || !*secondPath || **firstPath != **secondPath) continue;
      const std::string target = **firstPath == kStandardOutput ? "standard output" : **firstPath;
      return std::string(firstName) + " and " + secondName + " both write to " + target;
    }
  }
  return std::nullopt;
}

std::optional<std::string> RangeProblem(const DateRange& dates) {
  if (!dates.since || !dates.until || *dates.since <= *dates.until) return std::nullopt;
  return "--since " + IsoDateText(*dates.since) + " is after --until " + IsoDateText(*dates.until);
}
}  // namespace

namespace {
// The problem names the arguments as given; a line end in one would break
// the one line that tells it, so CR and LF are shown as \r and \n.
std::string OneLine(const std::string& text) {
  std::string line;
  for (const char c : text) {
    if (c == '\r') {
      line += "\\r";
    } else if (c == '\n') {
      line += "\\n";
    } else {
      line += c;
    }
  }
  return line;
}
}  // namespace

std::variant<RunOptions, OptionsError> ReadRunOptions(const std::vector<std::string>& arguments) {
  if (arguments.size() == 1 && arguments.front() == "/?") return Information(RunRequest::kHelp);
  Reading reading;
  std::vector<const OptionRule*> given;
  bool optionsEnded = false;
  for (size_t index = 0; index < arguments.size(); ++index) {
    const std::string& argument = arguments[index];
    if (optionsEnded || !IsOptionWord(argument)) {
      reading.nodeWords.push_back(argument);
    } else if (argument == kEndOfOptions) {
      optionsEnded = true;
    } else {
      index = ReadOption(reading, arguments, index, given);
    }
  }
  if (reading.information) return Information(*reading.information);
  Note(reading, SharedTarget(reading.options));
  Note(reading, RangeProblem(reading.options.dates));
  if (reading.problem) return OptionsError{"baudstat: " + OneLine(*reading.problem) + "; usage: " + kSynopsis};
  reading.options.nodeText = JoinWords(reading.nodeWords);
  return reading.options;
}

std::string HelpText() { return std::string("Usage: ") + kSynopsis + "\n" + kHelpBody; }

}  // namespace baudstat
