#include "core/runtime_failure.h"

#include <cerrno>
#include <cmath>
#include <limits>
#include <string>

namespace baudstat {

RuntimeFailure::RuntimeFailure(int failureNumber)
    : std::runtime_error("run-time failure " + std::to_string(failureNumber)), number(failureNumber) {}

RuntimeFailure::RuntimeFailure(int failureNumber, int hostErrorIn)
    : RuntimeFailure(failureNumber) {
  hostError = hostErrorIn;
}

namespace {
struct ErrnoMapping {
  int hostError;
  int failureNumber;
};

constexpr ErrnoMapping kErrnoTable[] = {
    {ENOENT, failure::kFileNotFound},     {ENOTDIR, failure::kPathNotFound},
    {ENAMETOOLONG, failure::kPathNotFound}, {ELOOP, failure::kPathNotFound},
    {EACCES, failure::kPermissionDenied}, {EPERM, failure::kPermissionDenied},
    {EROFS, failure::kPermissionDenied},  {ETXTBSY, failure::kPermissionDenied},
    {ENOSPC, failure::kDiskFull},         {EDQUOT, failure::kDiskFull},
    {EFBIG, failure::kDiskFull},          {EMFILE, failure::kTooManyFiles},
    {ENFILE, failure::kTooManyFiles},     {ENOMEDIUM, failure::kDiskNotReady},
    {ENXIO, failure::kDiskNotReady},      {ENODEV, failure::kDiskNotReady},
    {EMEDIUMTYPE, failure::kMediaError},  {EISDIR, failure::kPathFileAccess},
    {EINVAL, failure::kPathFileAccess},   {ENOMEM, failure::kOutOfMemory},
};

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

int FailureNumberForErrno(int hostError) {
  for (const auto& entry : kErrnoTable) {
    if (entry.hostError == hostError) return entry.failureNumber;
  }
  return failure::kDeviceIo;
}

const char* FailureDescription(int failureNumber) {
  for (const auto& entry : kDescriptions) {
    if (entry.failureNumber == failureNumber) return entry.text;
  }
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

int32_t CheckedAdd(int32_t a, int64_t b) { return ToInt32(static_cast<int64_t>(a) + b); }

namespace {
int32_t WholeToInt32(double whole) {
  // The range test is done on the double so that infinities and huge values
  // never reach an integer conversion.
  if (!(whole >= -2147483648.0 && whole <= 2147483647.0)) throw RuntimeFailure(failure::kOverflow);
  return static_cast<int32_t>(whole);
}
}  // namespace

int32_t RoundToInt32(double value) {
  // std::nearbyint rounds halves to even in the default rounding mode.
  return WholeToInt32(std::nearbyint(value));
}

int32_t FloorToInt32(double value) { return WholeToInt32(std::floor(value)); }

}  // namespace baudstat
