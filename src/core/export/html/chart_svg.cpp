// The charts' common opening.
#include "core/export/html/chart_svg.h"

#include "core/export/html/markup_text.h"

namespace baudstat {

std::string SvgStart(const std::string& id, const std::string& classes, double width, double height,
                     const std::string& title, const std::string& description) {
  std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" id=\"" + id + "\" class=\"" + classes +
                    "\" viewBox=\"0 0 " + Decimal(width) + " " + Decimal(height) +
                    "\" width=\"100%\" role=\"img\" aria-labelledby=\"" + id + "-title " + id + "-desc\">\n";
  svg += "<title id=\"" + id + "-title\">" + title + "</title>\n";
  svg += "<desc id=\"" + id + "-desc\">" + description + "</desc>\n";
  return svg;
}

}  // namespace baudstat
