// Escaping, number groups and coordinates for the HTML page.
#include "core/export/html/markup_text.h"

#include <array>
#include <cmath>
#include <utility>

#include "core/cp437.h"

namespace baudstat {

namespace {
constexpr std::array<std::pair<char, const char*>, 5> kReferences = {{
    {'&', "&amp;"}, {'<', "&lt;"}, {'>', "&gt;"}, {'"', "&quot;"}, {'\'', "&#39;"}}};

const char* ReferenceFor(char character) {
  for (const auto& [plain, reference] : kReferences) {
    if (plain == character) return reference;
  }
  return nullptr;
}

std::string GroupedDigits(uint64_t magnitude) {
  const std::string digits = std::to_string(magnitude);
  std::string grouped;
  for (size_t index = 0; index < digits.size(); ++index) {
    if (index > 0 && (digits.size() - index) % 3 == 0) grouped.push_back(',');
    grouped.push_back(digits[index]);
  }
  return grouped;
}
}  // namespace

std::string EscapedMarkup(const std::string& utf8) {
  std::string escaped;
  escaped.reserve(utf8.size());
  for (const char character : utf8) {
    const char* reference = ReferenceFor(character);
    if (reference != nullptr) {
      escaped += reference;
    } else {
      escaped.push_back(character);
    }
  }
  return escaped;
}

std::string Cp437Markup(const std::string& cp437) { return EscapedMarkup(Cp437ToUtf8(cp437)); }

std::string GroupedNumber(int64_t value) {
  // The magnitude is taken unsigned, so that the most negative value has one.
  const uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  return (value < 0 ? "-" : "") + GroupedDigits(magnitude);
}

std::string PercentText(int32_t shareTenths) {
  return std::to_string(shareTenths / 10) + "." + std::to_string(std::abs(shareTenths % 10));
}

std::string Decimal(double value) {
  const long long hundredths = std::llround(value * 100.0);
  const long long magnitude = hundredths < 0 ? -hundredths : hundredths;
  std::string text = (hundredths < 0 ? "-" : "") + std::to_string(magnitude / 100);
  const long long fraction = magnitude % 100;
  if (fraction != 0) {
    text += '.';
    text += static_cast<char>('0' + fraction / 10);
    if (fraction % 10 != 0) text += static_cast<char>('0' + fraction % 10);
  }
  return text;
}

}  // namespace baudstat
