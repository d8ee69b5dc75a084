#include "run/node_selection.h"

#include "run/baudstat.h"
#include "core/number_value.h"
#include "core/runtime_failure.h"

namespace baudstat {

namespace {
struct Refusal {
  int row;
  bool highlighted;
  const char* message;
};

constexpr Refusal kNodeZeroRefusal{15, true, "Node 0 does not support protocol transfers!"};
constexpr Refusal kCommandLineRefusal{12, false, "Unable to parse your command line entry."};
constexpr Refusal kPromptRefusal{15, false, "Valid node numbers must be between 1 - 250"};

[[noreturn]] void Refuse(Baudstat& program, const Refusal& refusal) {
  Console& console = program.console;
  console.LocateRow(refusal.row);
  console.state.ToneFrequency = 660;
  console.Tone();
  console.state.ToneFrequency = 440;
  console.Tone();
  if (refusal.highlighted) console.Colours(15, 0);
  console.state.StatusText = refusal.message;
  console.ShowStatus();
  console.state.PauseSeconds = 3;
  console.Pause();
  console.failure.diagnostic = std::string("node entry refused: ") + refusal.message;
  console.ProgramExit(exit_status::kEntryRefused);
}

// The node a text names, or a refusal when it names none of 1 to 250.
void TakeNodeNumber(Baudstat& program, const Refusal& outOfRange) {
  int32_t& node = program.selection.NodeNumber;
  node = FloorToInt32(NumberValue(program.console.state.WorkText));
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
  console.Locate(12, 14);
  console.Write("Node number of the LOG to analyze: ACTIVITY.   ");
  console.state.InputRow = 12;
  console.state.InputColumn = 58;
  console.state.InputMaxLength = 3;
  console.state.DigitsOnly = kTrue;
  console.InputField();
  if (console.state.WorkText.empty()) console.ProgramExit(exit_status::kDone);
  TakeNodeNumber(program, kPromptRefusal);
}
}  // namespace

void SelectNodes(Baudstat& program) {
  std::string& WorkText = program.console.state.WorkText;
  WorkText = CommandLineText(program.platform.environment.commandLine);
  if (WorkText.empty()) {
    AskForNode(program);
    return;
  }
  if (WorkText == "*" || WorkText == "ALL") {
    program.selection.CombinedReport = kTrue;
    return;
  }
  TakeNodeNumber(program, kCommandLineRefusal);
}

}  // namespace baudstat
