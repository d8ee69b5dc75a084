#pragma once
// The frame every chart on the page shares: an inline SVG that scales with
// the page's width, named for screen readers by its title and description.
#include <string>

namespace baudstat {

// The opening tag, the <title> and the <desc>; texts already escaped.
std::string SvgStart(const std::string& id, const std::string& classes, double width, double height,
                     const std::string& title, const std::string& description);
inline constexpr const char* kSvgEnd = "</svg>\n";

}  // namespace baudstat
