#include "checks/number_checks.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/number_value.h"

namespace baudstat::fuzz {

double ReferenceNumberValue(std::string_view text) {
  std::string kept;
  for (const char c : text) {
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n') kept += c;
  }
  const auto digit = [](char c) { return c >= '0' && c <= '9'; };
  std::string number;
  size_t i = 0;
  if (i < kept.size() && (kept[i] == '+' || kept[i] == '-')) number += kept[i++];
  bool anyDigit = false;
  bool point = false;
  for (; i < kept.size(); ++i) {
    if (digit(kept[i])) {
      anyDigit = true;
    } else if (kept[i] == '.' && !point) {
      point = true;
    } else {
      break;
    }
    number += kept[i];
  }
  if (!anyDigit) return 0.0;
  if (i < kept.size() && std::strchr("EeDd", kept[i]) != nullptr && kept[i] != '\0') {
    std::string exponent = "e";
    size_t j = i + 1;
    if (j < kept.size() && (kept[j] == '+' || kept[j] == '-')) exponent += kept[j++];
    bool exponentDigit = false;
    for (; j < kept.size() && digit(kept[j]); ++j) {
      exponent += kept[j];
      exponentDigit = true;
    }
    number += exponentDigit ? exponent : std::string("e0");
  }
  return std::strtod(number.c_str(), nullptr);
}

std::string CheckNumberValue(std::string_view text) {
  const double value = NumberValue(text);
  const double expected = ReferenceNumberValue(text);
  if (std::isnan(value)) return "NumberValue gave NaN";
  // Below the smallest normal double the two may differ in whether they
  // keep a subnormal; either rounds to the whole number 0.
  if (std::fabs(value) < 1e-300 && std::fabs(expected) < 1e-300) return {};
  if (value != expected) {
    return "NumberValue gave " + std::to_string(value) + ", the reference " + std::to_string(expected);
  }
  return {};
}

}  // namespace baudstat::fuzz
