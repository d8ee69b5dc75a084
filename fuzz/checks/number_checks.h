#pragma once
// The lenient number reading held to a plain reading of the same text.
// Each check gives an empty text when the input was handled, or what went
// wrong.
#include <string>
#include <string_view>

namespace baudstat::fuzz {

// A plain reading of the lenient number for comparison: the skipped
// characters dropped, the longest prefix that forms a number, then strtod.
double ReferenceNumberValue(std::string_view text);

// NumberValue of the text against the plain reading.
std::string CheckNumberValue(std::string_view text);

}  // namespace baudstat::fuzz
