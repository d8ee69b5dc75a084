/*
 * Turns the command line, or the prompt's answer when that is empty, into a node choice. Numbers
 * from either source pass through TakeNodeNumber, with the caller supplying the out-of-range
 * refusal to match where the text came from. A refusal or an empty answer ends the run inside the
 * console, so callers get no error value to test.
 */
#include "run/node_selection.h"

#include "console/diagnostic.h"
#include "console/screen_layout.h"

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
constexpr int kRefusalTones[] = {660, 440};

// The diagnostic is added before ProgramExit because nothing after that call runs; [[noreturn]]
// depends on it not coming back.
[[noreturn]] void Refuse(Console& console, const Refusal& refusal) {
  console.LocateRow(refusal.row);
  for (const int frequency : kRefusalTones) console.Tone(frequency);
  if (refusal.highlighted) console.Colours(layout::kHighlighted, layout::kBlack);
  console.ShowStatus(refusal.message);
  console.Pause(3);
  AddToDiagnostic(console.failure.diagnostic, std::string("node entry refused: ") + refusal.message);
  console.ProgramExit(exit_status::kEntryRefused);
}

// The node a text names, or a refusal when it names none of 1 to 250.
NodeChoice TakeNodeNumber(Console& console, const std::string& text, const Refusal& outOfRange) {
  const NodeReading reading = ReadNodeNumber(text);
  // Refuse does not return, so the number is used only when neither refusal applied.
  if (reading.refusal == NodeRefusal::kNodeZero) Refuse(console, kNodeZeroRefusal);
  if (reading.refusal == NodeRefusal::kOutOfRange) Refuse(console, outOfRange);
  return NodeChoice{false, reading.NodeNumber};
}

NodeChoice AskForNode(Console& console) {
  console.Locate(layout::kPromptRow, layout::kPromptColumn);
  console.Write("Node number of the LOG to analyze: ACTIVITY.   ");
  const std::string text =
      console.InputField({layout::kPromptRow, layout::kPromptFieldColumn, layout::kPromptFieldLength, true});
  // Leaving the prompt empty exits with kDone, not kEntryRefused, and is tested before the text is
  // read as a number.
  if (text.empty()) console.ProgramExit(exit_status::kDone);
  return TakeNodeNumber(console, text, kPromptRefusal);
}
}  // namespace

NodeChoice SelectNodes(Console& console, const std::string& commandLine) {
  const std::string text = CommandLineText(commandLine);
  if (text.empty()) return AskForNode(console);
  // Tested before the number reading, which would otherwise get a word such as ALL. The 0 only
  // fills the number's place beside the true flag.
  if (NamesAllNodes(text)) return NodeChoice{true, 0};
  return TakeNodeNumber(console, text, kCommandLineRefusal);
}

}  // namespace baudstat
