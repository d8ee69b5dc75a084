#pragma once
// Taking the board directory of -C / --board as the current one, before
// anything else is done, as make -C and git -C do: every relative path the
// run meets is then taken from there.
#include <optional>
#include <string>

namespace baudstat {

// Nothing when `directory` is now the current one; else the line (no line
// end) that refuses it, naming it and the system's reason.
std::optional<std::string> EnterBoardDirectory(const std::string& directory);

}  // namespace baudstat
