#include "core/number_value.h"

#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <system_error>

namespace baudstat {

namespace {
// More significant digits than this can never change a double once a sticky
// digit stands for the rest, so a run of any length needs only this buffer.
constexpr size_t kMaxSignificant = 800;
// Exponents are held far beyond any double's range, but bounded, so that no
// run of exponent digits can overflow the sum.
constexpr int64_t kExponentLimit = int64_t{1} << 40;
// Plain integers up to this many digits are exact in 64 bits.
constexpr int kFastDigits = 19;

bool IsSkipped(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsExponentMark(char c) { return c == 'E' || c == 'e' || c == 'D' || c == 'd'; }

int64_t Clamp(int64_t value) {
  if (value > kExponentLimit) return kExponentLimit;
  if (value < -kExponentLimit) return -kExponentLimit;
  return value;
}

// The text's characters with the skipped ones left out; NUL at the end,
// which can continue no number.
class Cursor {
 public:
  explicit Cursor(std::string_view text) : text_(text) {}
  char Peek() {
    while (pos_ < text_.size() && IsSkipped(text_[pos_])) ++pos_;
    return pos_ < text_.size() ? text_[pos_] : '\0';
  }
  void Take() { ++pos_; }

 private:
  std::string_view text_;
  size_t pos_ = 0;
};

// The digits read so far: value = digits x 10^exponent, without leading
// zeros; `sticky` stands for non-zero digits beyond the buffer.
struct Decimal {
  char digits[kMaxSignificant + 2];
  size_t count = 0;
  bool sticky = false;
  int64_t exponent = 0;
};

void AddDigit(Decimal& number, char digit, bool fraction) {
  if (number.count == 0 && digit == '0') {
    if (fraction) --number.exponent;
    return;
  }
  if (number.count < kMaxSignificant) {
    number.digits[number.count++] = digit;
    if (fraction) --number.exponent;
    return;
  }
  if (digit != '0') number.sticky = true;
  if (!fraction) number.exponent = Clamp(number.exponent + 1);
}

// Digits with at most one point; true when any digit was read.
bool ReadMantissa(Cursor& cursor, Decimal& number) {
  bool anyDigit = false;
  bool fraction = false;
  for (char c = cursor.Peek();; c = cursor.Peek()) {
    if (IsDigit(c)) {
      AddDigit(number, c, fraction);
      anyDigit = true;
    } else if (c == '.' && !fraction) {
      fraction = true;
    } else {
      return anyDigit;
    }
    cursor.Take();
  }
}

// After the mark: an optional sign and digits; no digits is exponent 0.
int64_t ReadExponent(Cursor& cursor) {
  bool negative = false;
  char c = cursor.Peek();
  if (c == '+' || c == '-') {
    negative = c == '-';
    cursor.Take();
    c = cursor.Peek();
  }
  int64_t value = 0;
  for (; IsDigit(c); c = cursor.Peek()) {
    value = Clamp(value * 10 + (c - '0'));
    cursor.Take();
  }
  return negative ? -value : value;
}

double Convert(Decimal& number) {
  if (number.sticky) {
    number.digits[number.count++] = '1';
    number.exponent = Clamp(number.exponent - 1);
  }
  char text[kMaxSignificant + 32];
  size_t length = number.count;
  for (size_t i = 0; i < length; ++i) text[i] = number.digits[i];
  text[length++] = 'e';
  const auto written = std::to_chars(text + length, text + sizeof text, number.exponent);
  double value = 0.0;
  const auto result = std::from_chars(text, written.ptr, value, std::chars_format::scientific);
  if (result.ec == std::errc::result_out_of_range) {
    // Too large is infinite, too small is zero, as the hardware would give.
    const bool large = static_cast<int64_t>(number.count) + number.exponent > 0;
    value = large ? HUGE_VAL : 0.0;
  }
  return value;
}

// The common case, a plain short integer, without the decimal machinery.
// Returns false, having read nothing that matters, when it is not one.
bool ReadPlainInteger(std::string_view text, double& value) {
  uint64_t whole = 0;
  int digits = 0;
  size_t pos = 0;
  while (pos < text.size() && IsSkipped(text[pos])) ++pos;
  for (; pos < text.size(); ++pos) {
    const char c = text[pos];
    if (IsDigit(c)) {
      if (++digits > kFastDigits) return false;
      whole = whole * 10 + static_cast<uint64_t>(c - '0');
    } else if (!IsSkipped(c)) {
      if (c == '.' || IsExponentMark(c) || digits == 0) return false;
      break;
    }
  }
  if (digits == 0) return false;
  value = static_cast<double>(whole);
  return true;
}
}  // namespace

double NumberValue(std::string_view text) {
  double plain = 0.0;
  if (ReadPlainInteger(text, plain)) return plain;

  Cursor cursor(text);
  bool negative = false;
  const char first = cursor.Peek();
  if (first == '+' || first == '-') {
    negative = first == '-';
    cursor.Take();
  }
  Decimal number;
  if (!ReadMantissa(cursor, number)) return 0.0;
  if (IsExponentMark(cursor.Peek())) {
    cursor.Take();
    number.exponent = Clamp(number.exponent + ReadExponent(cursor));
  }
  if (number.count == 0) return 0.0;
  const double value = Convert(number);
  return negative ? -value : value;
}

}  // namespace baudstat
