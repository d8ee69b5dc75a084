/*
 * Appends the arguments in order and unquoted; an empty list gives an empty line.
 */
#include "files/environment.h"

namespace baudstat {

std::string JoinArguments(const std::vector<std::string>& arguments) {
  std::string line;
  for (size_t index = 0; index < arguments.size(); ++index) {
    if (index > 0) line += ' ';
    line += arguments[index];
  }
  return line;
}

}  // namespace baudstat
