#pragma once
// Which node the user asks for: from the command line's text or the prompt's.
#include <cstdint>
#include <string>

namespace baudstat {

inline constexpr int32_t kFirstNode = 1;
inline constexpr int32_t kLastNode = 250;

struct NodeChoice {
  bool CombinedReport = false;  // all nodes, 1 to 250
  int32_t NodeNumber = 0;
};

enum class NodeRefusal { kNone, kNodeZero, kOutOfRange };

struct NodeReading {
  int32_t NodeNumber = 0;
  NodeRefusal refusal = NodeRefusal::kNone;
};

// The command line as the node rules read it: leading blanks dropped,
// letters upper-cased.
std::string CommandLineText(const std::string& commandLine);
// "*" or "ALL".
bool NamesAllNodes(const std::string& text);
// The whole number a text names, rounded down (an overflow is failure 6),
// and whether it is refused: 0 has no protocol transfers, and only 1 to 250
// are nodes.
NodeReading ReadNodeNumber(const std::string& text);

}  // namespace baudstat
