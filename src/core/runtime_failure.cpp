#include "core/runtime_failure.h"

#include <cmath>
#include <limits>
#include <string>
#include <utility>

namespace baudstat {

RuntimeFailure::RuntimeFailure(int failureNumber)
    : std::runtime_error("run-time failure " + std::to_string(failureNumber)), number(failureNumber) {}

RuntimeFailure::RuntimeFailure(Failure carried) : RuntimeFailure(carried.number) {
  eCode = carried.eCode;
  text = std::move(carried.text);
}

RuntimeFailure::RuntimeFailure(int failureNumber, int hostErrorIn) : RuntimeFailure(failureNumber) {
  hostError = hostErrorIn;
}

RuntimeFailure::RuntimeFailure(Failure carried, int hostErrorIn) : RuntimeFailure(std::move(carried)) {
  hostError = hostErrorIn;
}

namespace {
struct Description {
  int failureNumber;
  const char* text;
};

constexpr Description kDescriptions[] = {
    {failure::kOverflow, "overflow"},
    {failure::kOutOfMemory, "out of memory"},
    {failure::kDivisionByZero, "division by zero"},
    {failure::kOutOfTextSpace, "out of string space"},
    {failure::kFileNotFound, "file not found"},
    {failure::kDeviceIo, "device I/O error"},
    {failure::kDiskFull, "disk full"},
    {failure::kTooManyFiles, "too many files"},
    {failure::kPermissionDenied, "permission denied"},
    {failure::kDiskNotReady, "disk not ready"},
    {failure::kMediaError, "disk-media error"},
    {failure::kPathFileAccess, "path/file access error"},
    {failure::kPathNotFound, "path not found"},
};
}  // namespace

const char* FailureDescription(int failureNumber) {
  for (const auto& entry : kDescriptions) {
    if (entry.failureNumber == failureNumber) return entry.text;
  }
  // An unlisted number gets this general text and never a null pointer. The results are literals,
  // which nobody has to free.
  return "run-time failure";
}

int32_t ToInt32(int64_t value) {
  if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) {
    throw RuntimeFailure(failure::kOverflow);
  }
  return static_cast<int32_t>(value);
}

int16_t ToInt16(int64_t value) {
  if (value < std::numeric_limits<int16_t>::min() || value > std::numeric_limits<int16_t>::max()) {
    throw RuntimeFailure(failure::kOverflow);
  }
  return static_cast<int16_t>(value);
}

// Adding in 64 bits lets the sum of two 32-bit values exist before it is tested: 2147483647 + 1
// gives 2147483648, which ToInt32 refuses.
int32_t CheckedAdd(int32_t a, int64_t b) { return ToInt32(static_cast<int64_t>(a) + b); }

namespace {
// Expects a value already rounded. The negated test also refuses NaN, for which both comparisons
// are false.
int32_t WholeToInt32(double whole) {
  // The range test is done on the double so that infinities and huge values
  // never reach an integer conversion.
  if (!(whole >= -2147483648.0 && whole <= 2147483647.0)) throw RuntimeFailure(failure::kOverflow);
  return static_cast<int32_t>(whole);
}
}  // namespace

// Rounding comes before the range test, so 2147483647.5 becomes 2147483648 and is refused.
int32_t RoundToInt32(double value) {
  // std::nearbyint rounds halves to even in the default rounding mode.
  return WholeToInt32(std::nearbyint(value));
}

// -2.5 gives -3, where a bare cast would give -2.
int32_t FloorToInt32(double value) { return WholeToInt32(std::floor(value)); }

}  // namespace baudstat
