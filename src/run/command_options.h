#pragma once
// The few arguments that ask about the program instead of running it.
#include <optional>
#include <string>
#include <vector>

namespace baudstat {

// For --help, -h, /? and --version: the text to print; otherwise nothing,
// and the arguments keep their meaning as a node choice.
std::optional<std::string> InformationRequest(const std::vector<std::string>& arguments);

}  // namespace baudstat
