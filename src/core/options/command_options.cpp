#include "core/options/command_options.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>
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
    "Options (FILE - is standard output, which then holds only that file):\n"
    "  --json FILE      also writes the audit as JSON to FILE\n"
    "  --csv FILE       also writes the audit as CSV to FILE\n"
    "  --html FILE      also writes the audit as an HTML page to FILE\n"
    "  --report FILE    writes the report to FILE instead of BAUDSTAT.<node>\n"
    "  --no-report      writes no report (for a run that wants only exports)\n"
    "  --since DATE     counts only the calls from DATE on\n"
    "  --until DATE     counts only the calls up to DATE\n"
    "                   DATE is YYYY-MM-DD or MM/DD/YY; two-digit years 80 to 99\n"
    "                   are 1980 to 1999, 00 to 79 are 2000 to 2079\n"
    "  -C, --board DIR  runs as if started in DIR: the logs, MAKEWILD.DAT, the\n"
    "                   report and every relative FILE are taken from there\n"
    "  -j, --jobs N     reads the logs with N threads (default: one per core)\n"
    "  -h, --help       prints this text\n"
    "  --version        prints the version\n"
    "  --               ends the options: what follows is node text\n"
    "\n"
    "Run it in the directory that holds the logs, or name that directory with\n"
    "-C: MAKEWILD.DAT is looked for there and then along PATH.\n"
    "\n"
    "Exit status: 0 report written (or the prompt left empty), 1 no activity\n"
    "log found, 2 node entry or option refused, 3 failure.\n";

constexpr std::string_view kEndOfOptions = "--";
constexpr std::string_view kProgramPrefix = "baudstat: ";
// A refusal line stays under 80 columns, so that it never wraps.
constexpr size_t kLineColumns = 79;

// A problem in three parts: the middle one is the user's text, escaped and
// cut to fit the line.
struct Problem {
  std::string before;
  std::string echoed;
  std::string after;
};

Problem Plain(std::string text) { return Problem{std::move(text), {}, {}}; }

// The reading so far: the options, the node words, and the first problem.
struct Reading {
  RunOptions options;
  std::vector<std::string> nodeWords;
  std::optional<Command> information;
  std::optional<Problem> problem;
};

using Apply = std::optional<Problem> (*)(Reading& reading, std::string_view name, std::string_view value);

struct OptionRule {
  std::string_view name;
  std::string_view shortName;  // empty: none
  bool takesValue;
  Apply apply;
};

void Ask(Reading& reading, Command command) {
  if (!reading.information) reading.information = command;
}

std::optional<Problem> AskHelp(Reading& reading, std::string_view, std::string_view) {
  Ask(reading, Command::kHelp);
  return std::nullopt;
}

std::optional<Problem> AskVersion(Reading& reading, std::string_view, std::string_view) {
  Ask(reading, Command::kVersion);
  return std::nullopt;
}

template <std::optional<std::string> ExportRequest::*kPath>
std::optional<Problem> TakeExport(Reading& reading, std::string_view name, std::string_view value) {
  if (value.empty()) return Plain(std::string(name) + " needs a file name");
  reading.options.run.exports.*kPath = std::string(value);
  return std::nullopt;
}

std::optional<Problem> TakeReport(Reading& reading, std::string_view name, std::string_view value) {
  if (value.empty()) return Plain(std::string(name) + " needs a file name");
  ReportTarget& report = reading.options.run.report;
  if (report.place == ReportPlace::kNone) return Plain("--report and --no-report are both given");
  report = value == kStandardOutput ? ReportTarget{ReportPlace::kOnStandardOutput, {}}
                                    : ReportTarget{ReportPlace::kFile, std::string(value)};
  return std::nullopt;
}

std::optional<Problem> SkipReport(Reading& reading, std::string_view, std::string_view) {
  ReportTarget& report = reading.options.run.report;
  if (report.place != ReportPlace::kBoard && report.place != ReportPlace::kNone) {
    return Plain("--report and --no-report are both given");
  }
  report.place = ReportPlace::kNone;
  return std::nullopt;
}

std::optional<Problem> TakeBoard(Reading& reading, std::string_view name, std::string_view value) {
  if (value.empty()) return Plain(std::string(name) + " needs a directory name");
  reading.options.run.boardDirectory = std::string(value);
  return std::nullopt;
}

template <std::optional<CalendarDate> DateRange::*kEnd>
std::optional<Problem> TakeDate(Reading& reading, std::string_view name, std::string_view value) {
  const auto date = ReadOptionDate(value);
  if (!date) return Problem{std::string(name) + " '", std::string(value), "' is not a date (YYYY-MM-DD or MM/DD/YY)"};
  reading.options.run.dates.*kEnd = *date;
  return std::nullopt;
}

std::optional<Problem> TakeJobs(Reading& reading, std::string_view name, std::string_view value) {
  int32_t jobs = 0;
  const char* end = value.data() + value.size();
  const auto [stop, error] = std::from_chars(value.data(), end, jobs);
  const bool unsignedDigits = !value.empty() && value.front() != '-';
  if (!unsignedDigits || error != std::errc() || stop != end) {
    return Problem{std::string(name) + " '", std::string(value), "' is not a whole number of jobs"};
  }
  reading.options.run.jobs = jobs;
  return std::nullopt;
}

constexpr std::array<OptionRule, 11> kRules = {{
    {"--help", "-h", false, AskHelp},
    {"--version", "", false, AskVersion},
    {"--json", "", true, TakeExport<&ExportRequest::jsonPath>},
    {"--csv", "", true, TakeExport<&ExportRequest::csvPath>},
    {"--html", "", true, TakeExport<&ExportRequest::htmlPath>},
    {"--report", "", true, TakeReport},
    {"--no-report", "", false, SkipReport},
    {"--since", "", true, TakeDate<&DateRange::since>},
    {"--until", "", true, TakeDate<&DateRange::until>},
    {"--board", "-C", true, TakeBoard},
    {"--jobs", "-j", true, TakeJobs},
}};

// An argument split into the option's name and its value, when joined on.
struct OptionWord {
  std::string_view name;
  std::optional<std::string_view> value;
};

// "--name=value"; "-jVALUE" and "-j=VALUE" for a short option that takes a
// value, as make and ripgrep read them.
OptionWord SplitOption(std::string_view argument) {
  if (argument.starts_with("--")) {
    const size_t equals = argument.find('=');
    if (equals == std::string_view::npos) return {argument, std::nullopt};
    return {argument.substr(0, equals), argument.substr(equals + 1)};
  }
  constexpr size_t kShortLength = 2;
  if (argument.size() <= kShortLength) return {argument, std::nullopt};
  std::string_view value = argument.substr(kShortLength);
  if (value.front() == '=') value.remove_prefix(1);
  return {argument.substr(0, kShortLength), value};
}

const OptionRule* FindRule(std::string_view name) {
  for (const OptionRule& rule : kRules) {
    if (name == rule.name || (!rule.shortName.empty() && name == rule.shortName)) return &rule;
  }
  return nullptr;
}

// Options are the arguments starting with "--", the short options of the
// table, and those that take a value with it joined on; everything else,
// "-3" too, is node text for the node rules to judge.
bool IsOptionWord(std::string_view argument) {
  if (argument.starts_with("--")) return true;
  for (const OptionRule& rule : kRules) {
    if (rule.shortName.empty() || !argument.starts_with(rule.shortName)) continue;
    if (argument.size() == rule.shortName.size() || rule.takesValue) return true;
  }
  return false;
}

RunOptions Information(Command command) {
  RunOptions options;
  options.command = command;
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

void Note(Reading& reading, std::optional<Problem> problem) {
  if (problem && !reading.problem) reading.problem = std::move(problem);
}

Problem UnknownOption(std::string_view name) {
  const std::string nearest = NearestOption(name);
  return Problem{"unknown option '", std::string(name),
                 nearest.empty() ? "'" : "' (did you mean '" + nearest + "'?)"};
}

// Which options that take a value were given, by their place in the table:
// a repeat is found in one step, however many arguments there are.
using GivenRules = std::array<bool, kRules.size()>;

// Reads the option at `index`, and its value; returns the index of the last
// argument used.
size_t ReadOption(Reading& reading, const std::vector<std::string>& arguments, size_t index, GivenRules& given) {
  const auto [name, joinedValue] = SplitOption(arguments[index]);
  const OptionRule* rule = FindRule(name);
  if (rule == nullptr) {
    Note(reading, UnknownOption(name));
    return index;
  }
  std::string_view value;
  if (joinedValue) {
    if (!rule->takesValue) {
      Note(reading, Plain(std::string(name) + " takes no value"));
      return index;
    }
    value = *joinedValue;
  } else if (rule->takesValue) {
    if (index + 1 >= arguments.size() || IsOptionWord(arguments[index + 1])) {
      Note(reading, Plain(std::string(name) + " needs a value"));
      return index;
    }
    value = arguments[++index];
  }
  if (rule->takesValue) {
    bool& seen = given[static_cast<size_t>(rule - kRules.data())];
    if (seen) Note(reading, Plain(std::string(rule->name) + " is given twice"));
    seen = true;
  }
  Note(reading, rule->apply(reading, name, value));
  return index;
}

// Two outputs to one place would write over each other; two to standard
// output would leave there two documents back to back that no reader could
// take apart.
std::optional<Problem> SharedTarget(const RunRequest& run) {
  const std::optional<std::string> report =
      run.report.place == ReportPlace::kFile             ? std::optional<std::string>(run.report.path)
      : run.report.place == ReportPlace::kOnStandardOutput ? std::optional<std::string>(kStandardOutput)
                                                         : std::nullopt;
  const std::array<std::pair<const char*, const std::optional<std::string>*>, 4> outputs = {{
      {"--json", &run.exports.jsonPath},
      {"--csv", &run.exports.csvPath},
      {"--html", &run.exports.htmlPath},
      {"--report", &report},
  }};
  for (size_t first = 0; first < outputs.size(); ++first) {
    for (size_t second = first + 1; second < outputs.size(); ++second) {
      const auto& [firstName, firstPath] = outputs[first];
      const auto& [secondName, secondPath] = outputs[second];
      if (!*firstPath || !*secondPath || **firstPath != **secondPath) continue;
      const std::string both = std::string(firstName) + " and " + secondName + " both write to ";
      if (**firstPath == kStandardOutput) return Plain(both + "standard output");
      return Problem{both, **firstPath, ""};
    }
  }
  return std::nullopt;
}

std::optional<Problem> RangeProblem(const DateRange& dates) {
  if (!dates.since || !dates.until || *dates.since <= *dates.until) return std::nullopt;
  return Plain("--since " + IsoDateText(*dates.since) + " is after --until " + IsoDateText(*dates.until));
}

// Columns a text takes on a UTF-8 terminal: one per character, counted by
// the bytes that start one.
size_t Columns(std::string_view text) {
  return static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

constexpr std::array<std::pair<char, const char*>, 7> kNamedControls = {{
    {'\a', "\\a"}, {'\b', "\\b"}, {'\t', "\\t"}, {'\n', "\\n"}, {'\f', "\\f"}, {'\r', "\\r"}, {'\x1b', "\\e"},
}};

// A control byte as the refusal shows it; a printable byte as it is.
std::string ShownByte(char c) {
  const auto byte = static_cast<unsigned char>(c);
  if (byte >= 0x20 && byte != 0x7F) return std::string(1, c);
  for (const auto& [control, name] : kNamedControls) {
    if (c == control) return name;
  }
  constexpr const char* kHexDigits = "0123456789abcdef";
  return std::string("\\x") + kHexDigits[byte >> 4] + kHexDigits[byte & 0x0F];
}

// The refusal's line: the problem, its user's text cut to fit.
std::string RefusalLine(const Problem& problem) {
  const size_t fixed = Columns(kProgramPrefix) + Columns(problem.before) + Columns(problem.after);
  const size_t room = fixed < kLineColumns ? kLineColumns - fixed : 0;
  return std::string(kProgramPrefix) + problem.before + EchoedText(problem.echoed, room) + problem.after;
}

// The optimal string alignment distance: insertions, deletions,
// substitutions and swaps of two neighbours, ASCII letters of either case
// alike. Options are short, so the full table costs nothing.
size_t EditDistance(std::string_view from, std::string_view to) {
  const auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  const size_t columns = to.size() + 1;
  std::vector<size_t> table((from.size() + 1) * columns);
  const auto at = [&](size_t row, size_t column) -> size_t& { return table[row * columns + column]; };
  for (size_t row = 0; row <= from.size(); ++row) at(row, 0) = row;
  for (size_t column = 0; column <= to.size(); ++column) at(0, column) = column;
  for (size_t row = 1; row <= from.size(); ++row) {
    for (size_t column = 1; column <= to.size(); ++column) {
      const bool same = fold(from[row - 1]) == fold(to[column - 1]);
      size_t best = std::min({at(row - 1, column) + 1, at(row, column - 1) + 1, at(row - 1, column - 1) + (same ? 0 : 1)});
      if (row > 1 && column > 1 && fold(from[row - 1]) == fold(to[column - 2]) &&
          fold(from[row - 2]) == fold(to[column - 1])) {
        best = std::min(best, at(row - 2, column - 2) + 1);
      }
      at(row, column) = best;
    }
  }
  return at(from.size(), to.size());
}
}  // namespace

std::string EchoedText(std::string_view text, size_t columns) {
  constexpr std::string_view kCut = "...";
  std::string shown;
  for (const char c : text) shown += ShownByte(c);
  if (Columns(shown) <= columns) return shown;
  // Cut at the start of a character, leaving room for the mark.
  const size_t keep = columns > kCut.size() ? columns - kCut.size() : 0;
  size_t end = 0;
  for (size_t kept = 0; end < shown.size(); ++end) {
    if ((static_cast<unsigned char>(shown[end]) & 0xC0) != 0x80 && kept++ == keep) break;
  }
  return shown.substr(0, end) + std::string(kCut.substr(0, std::min(columns, kCut.size())));
}

std::string NearestOption(std::string_view name) {
  // Beyond two edits a guess misleads more often than it helps; and a name
  // must keep more than it loses to be recognised at all.
  constexpr size_t kFarthest = 2;
  const size_t letters = name.size() - std::min(name.size(), name.find_first_not_of('-'));
  const OptionRule* nearest = nullptr;
  size_t nearestDistance = kFarthest + 1;
  for (const OptionRule& rule : kRules) {
    // Lengths further apart than that need more edits: no table is made.
    const size_t longer = std::max(name.size(), rule.name.size());
    if (longer - std::min(name.size(), rule.name.size()) > kFarthest) continue;
    const size_t distance = EditDistance(name, rule.name);
    if (distance < nearestDistance) {
      nearest = &rule;
      nearestDistance = distance;
    }
  }
  if (nearest == nullptr || nearestDistance >= letters) return {};
  return std::string(nearest->name);
}

std::variant<RunOptions, OptionsError> ReadRunOptions(const std::vector<std::string>& arguments) {
  if (arguments.size() == 1 && arguments.front() == "/?") return Information(Command::kHelp);
  Reading reading;
  GivenRules given{};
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
  Note(reading, SharedTarget(reading.options.run));
  Note(reading, RangeProblem(reading.options.run.dates));
  if (reading.problem) return OptionsError{RefusalLine(*reading.problem)};
  reading.options.run.nodeText = JoinWords(reading.nodeWords);
  return reading.options;
}

std::string HelpText() { return std::string("Usage: ") + kSynopsis + "\n" + kHelpBody; }

}  // namespace baudstat
