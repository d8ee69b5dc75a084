// Numbers right-aligned with thousands separators, as the report's columns
// show them.
#include <cstddef>
#include <string>

#include "core/report/report_numbers.h"

namespace baudstat {

namespace {
constexpr size_t kFieldWidth = 13;

std::string GroupedDigits(const std::string& digits) {
  std::string grouped;
  grouped.reserve(digits.size() + digits.size() / 3);
  for (size_t index = 0; index < digits.size(); ++index) {
    if (index > 0 && (digits.size() - index) % 3 == 0) grouped.push_back(',');
    grouped.push_back(digits[index]);
  }
  return grouped;
}
}  // namespace

std::string FormatThousands(int32_t value) {
  // Widened first, so that the magnitude of the most negative value fits.
  const int64_t wide = value;
  std::string text = GroupedDigits(std::to_string(wide < 0 ? -wide : wide));
  if (wide < 0) text.insert(0, 1, '-');
  // A text longer than the field keeps its rightmost characters.
  if (text.size() > kFieldWidth) return text.substr(text.size() - kFieldWidth);
  text.insert(0, kFieldWidth - text.size(), ' ');
  return text;
}

}  // namespace baudstat
