#pragma once
// The page's one style sheet, inline: light and dark colours, print, and
// the charts' look.
#include <string>

namespace baudstat {

std::string PageStyle();

}  // namespace baudstat
