#include "run/node_selection.h"

#include "run/baudstat.h"
#include "console/diagnostic.h"
#include "core/number_value.h"
#include "core/runtime_failure.h"

namespace baudstat {

namespace {
struct Refusal {
  int row;
  bool highlighted;
  const char* message;
};

constexpr Refusal kNodeZeroRefusal{layout::kRefusalRow, true, "Node 0 does not support protocol transfers!"};
constexpr Refusal kCommandLineRefusal{layout::kCommandLineRefusalRow, false, "Unable to parse your command line entry."};
constexpr Refusal kPromptRefusal{layout::kRefusalRow, false, "Valid node numbers must be between 1 - 250"};

[[noreturn]] void Refuse(Baudstat& program, const Refusal& refusal) {
  Console& console = program.console;
  console.LocateRow(refusal.row);
  console.Tone(660);
  console.Tone(440);
  if (refusal.highlighted) console.Colours(layout::kHighlighted, layout::kBlack);
  console.ShowStatus(refusal.message);
  console.Pause(3);
  AddToDiagnostic(console.failure.diagnostic, std::string("node entry refused: ") + refusal.message);
  console.ProgramExit(exit_status::kEntryRefused);
}

// The node a text names, or a refusal when it names none of 1 to 250.
void TakeNodeNumber(Baudstat& program, const std::string& workText, const Refusal& outOfRange) {
  int32_t& node = program.selection.NodeNumber;
  node = FloorToInt32(NumberValue(workText));
  if (node == 0) Refuse(program, kNodeZeroRefusal);
  if (node < kFirstNode || node > kLastNode) Refuse(program, outOfRange);
}

std::string CommandLineText(const std::string& commandLine) {
  std::string text = commandLine.substr(std::min(commandLine.find_first_not_of(' '), commandLine.size()));
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

void AskForNode(Baudstat& program) {
  Console& console = program.console;
  console.Locate(layout::kPromptRow, layout::kPromptColumn);
  console.Write("Node number of the LOG to analyze: ACTIVITY.   ");
  const std::string workText = console.InputField(
      {layout::kPromptRow, layout::kPromptFieldColumn, layout::kPromptFieldLength, true});
  if (workText.empty()) console.ProgramExit(exit_status::kDone);
  TakeNodeNumber(program, workText, kPromptRefusal);
}
}  // namespace

void SelectNodes(Baudstat& program) {
  const std::string workText = CommandLineText(program.platform.environment.commandLine);
  if (workText.empty()) {
    AskForNode(program);
    return;
  }
  if (workText == "*" || workText == "ALL") {
    program.selection.CombinedReport = true;
    return;
  }
  TakeNodeNumber(program, workText, kCommandLineRefusal);
}

}  // namespace baudstat
