/*
 * Joins arguments with single spaces, adding no quotes.
 */
#include "platform/environment.h"

namespace baudstat {

std::string JoinArguments(const std::vector<std::string>& arguments) {
  std::string line;
  for (const auto& argument : arguments) {
    // The address test keeps the space after an empty first argument: "" and "A" give " A".
    if (!line.empty() || &argument != &arguments.front()) line += ' ';
    line += argument;
  }
  return line;
}

}  // namespace baudstat
