#include "core/options/node_choice.h"

#include <algorithm>

#include "core/number_value.h"
#include "core/runtime_failure.h"

namespace baudstat {

std::string CommandLineText(const std::string& commandLine) {
  std::string text = commandLine.substr(std::min(commandLine.find_first_not_of(' '), commandLine.size()));
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

bool NamesAllNodes(const std::string& text) { return text == "*" || text == "ALL"; }

NodeReading ReadNodeNumber(const std::string& text) {
  NodeReading reading;
  reading.NodeNumber = FloorToInt32(NumberValue(text));
  if (reading.NodeNumber == 0) {
    reading.refusal = NodeRefusal::kNodeZero;
  } else if (reading.NodeNumber < kFirstNode || reading.NodeNumber > kLastNode) {
    reading.refusal = NodeRefusal::kOutOfRange;
  }
  return reading;
}

}  // namespace baudstat
