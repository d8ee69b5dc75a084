#pragma once
// The environment block, and the command line's arguments joined.
#include <optional>
#include <string>
#include <vector>

namespace baudstat {

struct Environment {
  std::optional<std::string> path;  // the PATH variable, absent when unset
  char pathSeparator = ':';
};

// The arguments after the program's name joined by single blanks.
std::string JoinArguments(const std::vector<std::string>& arguments);

}  // namespace baudstat
