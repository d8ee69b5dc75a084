#pragma once
// Texts as the HTML page writes them: names escaped so that they stay text,
// numbers grouped in thousands as the report groups them, and coordinates.
#include <cstdint>
#include <string>

namespace baudstat {

// UTF-8 text with &, <, >, " and ' written as references, so it is safe both
// between tags and inside a quoted attribute.
std::string EscapedMarkup(const std::string& utf8);
// Code page 437 text (a name from the logs or MAKEWILD.DAT) as escaped UTF-8.
std::string Cp437Markup(const std::string& cp437);
// The value with a comma between groups of three digits: "1,234".
std::string GroupedNumber(int64_t value);
// A share in tenths of a percent as "33.5".
std::string PercentText(int32_t shareTenths);
// A coordinate rounded to hundredths, without trailing zeros: "12.5".
std::string Decimal(double value);

}  // namespace baudstat
