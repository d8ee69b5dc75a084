#include "checks/run_options_checks.h"

#include <array>
#include <cstdint>

namespace baudstat::fuzz {

// A refusal's line stays under 80 columns.
inline constexpr size_t kRefusalColumns = 79;

std::vector<std::string> ArgumentsOf(const std::string& bytes) {
  std::vector<std::string> arguments;
  if (bytes.empty()) return arguments;
  size_t start = 0;
  for (size_t end = bytes.find('\0'); end != std::string::npos; end = bytes.find('\0', start)) {
    arguments.push_back(bytes.substr(start, end - start));
    start = end + 1;
  }
  arguments.push_back(bytes.substr(start));
  return arguments;
}

// The options by their long names; a short name stands for its long one.
struct ReferenceOption {
  std::string_view name;
  std::string_view shortName;
  bool takesValue;
};

inline constexpr std::array<ReferenceOption, 11> kReferenceOptions = {{
    {"--help", "-h", false},
    {"--version", "", false},
    {"--json", "", true},
    {"--csv", "", true},
    {"--html", "", true},
    {"--report", "", true},
    {"--no-report", "", false},
    {"--since", "", true},
    {"--until", "", true},
    {"--board", "-C", true},
    {"--jobs", "-j", true},
}};


// A short option that takes a value, with one joined on.
bool ReferenceIsGluedShort(std::string_view argument) {
  return argument.size() > 2 && (argument.starts_with("-j") || argument.starts_with("-C"));
}

bool ReferenceIsOption(std::string_view argument) {
  return argument.starts_with("--") || argument == "-h" || argument == "-j" || argument == "-C" ||
         ReferenceIsGluedShort(argument);
}

std::string ReferenceLongName(std::string_view argument) {
  std::string_view name = argument.starts_with("--") ? argument.substr(0, argument.find('=')) : argument;
  if (ReferenceIsGluedShort(argument)) name = argument.substr(0, 2);
  for (const ReferenceOption& option : kReferenceOptions) {
    if (name == option.shortName) return std::string(option.name);
  }
  return std::string(name);
}

bool ReferenceKnown(std::string_view longName) {
  for (const ReferenceOption& option : kReferenceOptions) {
    if (longName == option.name) return true;
  }
  return false;
}

bool ReferenceTakesValue(std::string_view longName) {
  for (const ReferenceOption& option : kReferenceOptions) {
    if (longName == option.name) return option.takesValue;
  }
  return false;
}

ReferenceReading ReadReference(const std::vector<std::string>& arguments) {
  ReferenceReading reading;
  if (arguments.size() == 1 && arguments[0] == "/?") {
    reading.information = Command::kHelp;
    return reading;
  }
  bool ended = false;
  for (size_t index = 0; index < arguments.size(); ++index) {
    const std::string& argument = arguments[index];
    if (ended || !ReferenceIsOption(argument)) {
      reading.nodeWords.push_back(argument);
      continue;
    }
    if (argument == "--") {
      ended = true;
      continue;
    }
    reading.anyOption = true;
    GivenOption option{ReferenceLongName(argument), {}};
    const size_t equals = argument.starts_with("--") ? argument.find('=') : std::string::npos;
    const bool bare = equals == std::string::npos && !ReferenceIsGluedShort(argument);
    if (equals != std::string::npos) option.value = argument.substr(equals + 1);
    if (ReferenceIsGluedShort(argument)) option.value = argument.substr(argument[2] == '=' ? 3 : 2);
    option.withEquals = !bare;
    if (!reading.information && bare && option.name == "--help") reading.information = Command::kHelp;
    if (!reading.information && bare && option.name == "--version") reading.information = Command::kVersion;
    if (bare && ReferenceTakesValue(option.name) && index + 1 < arguments.size() &&
        !ReferenceIsOption(arguments[index + 1])) {
      option.value = arguments[++index];
    }
    reading.options.push_back(option);
  }
  return reading;
}

std::string JoinedBySingleBlanks(const std::vector<std::string>& words) {
  std::string text;
  for (size_t index = 0; index < words.size(); ++index) text += (index == 0 ? "" : " ") + words[index];
  return text;
}

// The option as given, or nothing when it was not.
const GivenOption* Given(const ReferenceReading& reading, std::string_view longName) {
  for (const GivenOption& option : reading.options) {
    if (option.name == longName) return &option;
  }
  return nullptr;
}

// The number of jobs a value names: only ASCII digits, at most 2^31 - 1.
std::optional<int32_t> ReferenceJobs(const std::string& value) {
  if (value.empty()) return std::nullopt;
  int64_t jobs = 0;
  for (const char c : value) {
    if (c < '0' || c > '9') return std::nullopt;
    jobs = jobs * 10 + (c - '0');
    if (jobs > 2147483647) return std::nullopt;
  }
  return static_cast<int32_t>(jobs);
}

std::string CompareRefusal(const ReferenceReading& want,
                                  const std::string& line) {
  if (want.information) return "a refusal where --help or --version was asked for";
  if (!want.anyOption) return "a refusal of arguments that hold no option";
  if (!line.starts_with("baudstat: ")) return "the refusal does not start with the program's name";
  // An argument that names the problem shows its control bytes escaped.
  if (line.find_first_of("\r\n") != std::string::npos) return "the refusal is more than a line";
  for (const char c : line) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return "the refusal holds a control byte";
  }
  size_t columns = 0;
  for (const char c : line) columns += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
  if (columns > kRefusalColumns) return "the refusal is " + std::to_string(columns) + " columns wide";
  return {};
}

// The report's place: --no-report none, "--report -" standard output,
// "--report FILE" that file, else the board's own.
std::string CompareReport(const ReferenceReading& want, const ReportTarget& got) {
  const GivenOption* report = Given(want, "--report");
  const bool none = Given(want, "--no-report") != nullptr;
  if (report && none) return "--report and --no-report both accepted";
  ReportTarget expected;
  if (none) expected.place = ReportPlace::kNone;
  if (report && report->value == kStandardOutput) expected.place = ReportPlace::kOnStandardOutput;
  if (report && report->value != kStandardOutput) expected = ReportTarget{ReportPlace::kFile, report->value};
  return got == expected ? std::string() : "the report placed otherwise than --report and --no-report say";
}

std::string CompareAcceptance(const ReferenceReading& want, const RunOptions& got) {
  if (want.information) {
    RunOptions expected;
    expected.command = *want.information;
    return got == expected ? std::string() : "--help or --version read as something else, or with other options";
  }
  if (got.command != Command::kAudit) return "an audit read as a request for help or the version";
  const RunRequest& run = got.run;
  for (const GivenOption& option : want.options) {
    if (!ReferenceKnown(option.name)) return "the unknown option " + option.name + " accepted";
    if (option.withEquals && !ReferenceTakesValue(option.name)) return option.name + " accepted with a value";
  }
  if (run.nodeText != JoinedBySingleBlanks(want.nodeWords)) {
    return "node text \"" + run.nodeText + "\" where the node words give \"" + JoinedBySingleBlanks(want.nodeWords) +
           "\"";
  }
  struct Export {
    std::string_view name;
    const std::optional<std::string>& path;
  };
  for (const auto& [name, path] : {Export{"--json", run.exports.jsonPath}, Export{"--csv", run.exports.csvPath},
                                   Export{"--html", run.exports.htmlPath}, Export{"--board", run.boardDirectory}}) {
    const GivenOption* given = Given(want, name);
    if (path.has_value() != (given != nullptr)) return std::string(name) + (given ? " given and lost" : " set unasked");
    if (given && (given->value.empty() || *path != given->value)) return std::string(name) + " to another file";
  }
  if (run.dates.since.has_value() != (Given(want, "--since") != nullptr)) return "--since lost or set unasked";
  if (run.dates.until.has_value() != (Given(want, "--until") != nullptr)) return "--until lost or set unasked";
  const GivenOption* jobs = Given(want, "--jobs");
  const std::optional<int32_t> wantJobs = jobs ? ReferenceJobs(jobs->value) : std::optional<int32_t>(0);
  if (!wantJobs || run.jobs != *wantJobs) return "jobs " + std::to_string(run.jobs) + " where the value says otherwise";
  return CompareReport(want, run.report);
}

// The reading never throws; a refusal is a line naming the problem, with
// no control byte, under 80 columns; an acceptance holds the node words joined by single
// blanks and exactly the options given.
std::string CheckRunOptionsReading(const std::vector<std::string>& arguments,
                                   const std::variant<RunOptions, OptionsError>& read) {
  const ReferenceReading want = ReadReference(arguments);
  if (const auto* refused = std::get_if<OptionsError>(&read)) return CompareRefusal(want, refused->line);
  return CompareAcceptance(want, std::get<RunOptions>(read));
}

std::string CheckRunOptions(const std::string& bytes) {
  const std::vector<std::string> arguments = ArgumentsOf(bytes);
  std::optional<std::variant<RunOptions, OptionsError>> read;
  try {
    read = ReadRunOptions(arguments);
  } catch (...) {
    return "ReadRunOptions threw";
  }
  return CheckRunOptionsReading(arguments, *read);
}

}  // namespace baudstat::fuzz
