#pragma once
// The run driver's choice of nodes and the file names built for them.
#include <cstdint>
#include <string>

namespace baudstat {

inline constexpr int32_t kFirstNode = 1;
inline constexpr int32_t kLastNode = 250;

struct RunSelection {
  int32_t NodeNumber = 0;
  bool CombinedReport = false;
  int16_t StartNode = 0;
  int16_t EndNode = 0;
  std::string LogExtension;
  std::string LogFileName;
};

}  // namespace baudstat
