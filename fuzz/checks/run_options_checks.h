#pragma once
// What every reading of the command line's arguments must satisfy. The
// input's bytes are the arguments, each ended by a NUL as argv gives them
// (the last one by the input's end).
// Each check gives an empty text when the input was handled, or what went
// wrong.
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/options/command_options.h"

namespace baudstat::fuzz {

// The arguments the input's bytes stand for.
std::vector<std::string> ArgumentsOf(const std::string& bytes);

// The arguments read the plain way: those starting with "--" are options,
// and so are "-h", "-C" and "-j", the last two also with a value joined on
// ("-j4", "-j=4"); "--" alone ends the options; an option that takes a
// value and has none joined on takes the next argument unless that is an
// option too. Every other argument is a node word.
struct GivenOption {
  std::string name;   // the long name; an unknown one as given
  std::string value;  // after the "=", or the next argument when taken
  bool withEquals = false;
};

struct ReferenceReading {
  std::vector<std::string> nodeWords;
  std::optional<Command> information;  // the first --help, -h or --version
  std::vector<GivenOption> options;
  bool anyOption = false;
};

// The arguments read the plain way.
ReferenceReading ReadReference(const std::vector<std::string>& arguments);

// The reading never throws; a refusal is a line naming the problem, with
// no control byte, under 80 columns; an acceptance holds the node words joined by single
// blanks and exactly the options given.
std::string CheckRunOptionsReading(const std::vector<std::string>& arguments,
                                   const std::variant<RunOptions, OptionsError>& read);

// The check of the reading of the arguments the bytes stand for.
std::string CheckRunOptions(const std::string& bytes);

}  // namespace baudstat::fuzz
