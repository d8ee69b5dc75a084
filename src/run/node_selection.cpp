#include "run/node_selection.h"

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

[[noreturn]] void Refuse(Console& console, const Refusal& refusal) {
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
NodeChoice TakeNodeNumber(Console& console, const std::string& text, const Refusal& outOfRange) {
  const NodeReading reading = ReadNodeNumber(text);
  if (reading.refusal == NodeRefusal::kNodeZero) Refuse(console, kNodeZeroRefusal);
  if (reading.refusal == NodeRefusal::kOutOfRange) Refuse(console, outOfRange);
  return NodeChoice{false, reading.NodeNumber};
}

NodeChoice AskForNode(Console& console) {
  console.Locate(12, 14);
  console.Write("Node number of the LOG to analyze: ACTIVITY.   ");
  console.state.InputRow = 12;
  console.state.InputColumn = 58;
  console.state.InputMaxLength = 3;
  console.state.DigitsOnly = kTrue;
  console.InputField();
  if (console.state.WorkText.empty()) console.ProgramExit(exit_status::kDone);
  return TakeNodeNumber(console, console.state.WorkText, kPromptRefusal);
}
}  // namespace

NodeChoice SelectNodes(Console& console, const std::string& commandLine) {
  const std::string text = CommandLineText(commandLine);
  if (text.empty()) return AskForNode(console);
  if (NamesAllNodes(text)) return NodeChoice{true, 0};
  return TakeNodeNumber(console, text, kCommandLineRefusal);
}

}  // namespace baudstat
