#pragma once
// The pieces every table on the page is made of: numbers right-aligned and
// grouped, header cells scoped, and a bar drawn inside a cell.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/export/html/markup_text.h"

namespace baudstat {

inline std::string HeaderCell(const char* text, bool number) {
  return std::string("<th scope=\"col\"") + (number ? " class=\"number\"" : "") + ">" + text + "</th>";
}

inline std::string NumberCell(int64_t value) { return "<td class=\"number\">" + GroupedNumber(value) + "</td>"; }

inline std::string Head(const std::vector<std::pair<const char*, bool>>& columns) {
  std::string head = "<thead><tr>";
  for (const auto& [text, number] : columns) head += HeaderCell(text, number);
  return head + "</tr></thead>\n";
}

inline std::string TableStart(const std::string& id, const std::string& caption) {
  return "<table id=\"" + id + "\">\n<caption>" + caption + "</caption>\n";
}

// A bar as long as `part` of `whole`, with an inner bar for `inner` of it
// when given; the numbers stand in the cells beside it. An SVG stretched to
// the cell, so that the page needs no style attribute.
inline std::string BarCell(int64_t part, int64_t whole, int64_t inner = -1) {
  const auto percent = [](int64_t value, int64_t of) {
    return of > 0 ? 100.0 * static_cast<double>(value) / static_cast<double>(of) : 0.0;
  };
  const std::string length = Decimal(percent(part, whole));
  std::string description = GroupedNumber(part) + " of " + GroupedNumber(whole);
  if (inner >= 0) description += ", of which " + GroupedNumber(inner);
  std::string cell = "<td class=\"bar-cell\"><svg xmlns=\"http://www.w3.org/2000/svg\" class=\"row-bar\" viewBox=\"0 0 100 10\" "
                     "preserveAspectRatio=\"none\" width=\"100%\" height=\"12\" role=\"img\">"
                     "<title>" + GroupedNumber(part) + "</title><desc>" + description + "</desc>"
                     "<rect class=\"row-bar-whole\" x=\"0\" y=\"0\" width=\"" + length + "\" height=\"10\"/>";
  if (inner >= 0) {
    cell += "<rect class=\"row-bar-part\" x=\"0\" y=\"0\" width=\"" + Decimal(percent(inner, whole)) +
            "\" height=\"10\"/>";
  }
  return cell + "</svg></td>";
}

}  // namespace baudstat
