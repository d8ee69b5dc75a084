#include "host/board_directory.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <limits>

#include "core/options/command_options.h"

namespace baudstat {

std::optional<std::string> EnterBoardDirectory(const std::string& directory) {
  if (chdir(directory.c_str()) == 0) return std::nullopt;
  const int error = errno;
  return "baudstat: cannot enter the board directory '" +
         EchoedText(directory, std::numeric_limits<size_t>::max()) + "': " + std::strerror(error);
}

}  // namespace baudstat
