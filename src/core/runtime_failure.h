#pragma once
// Run-time failures: what the original's language runtime raised as numbered
// errors. Every one of them travels as this exception to the run's trap.
#include <cstdint>
#include <stdexcept>
#include <string>

namespace baudstat {

// The failure numbers the program knows.
namespace failure {
inline constexpr int kOverflow = 6;
inline constexpr int kOutOfMemory = 7;
inline constexpr int kDivisionByZero = 11;
inline constexpr int kOutOfTextSpace = 14;
inline constexpr int kFileNotFound = 53;
inline constexpr int kDeviceIo = 57;
inline constexpr int kDiskFull = 61;
inline constexpr int kTooManyFiles = 67;
inline constexpr int kPermissionDenied = 70;
inline constexpr int kDiskNotReady = 71;
inline constexpr int kMediaError = 72;
inline constexpr int kPathFileAccess = 75;
inline constexpr int kPathNotFound = 76;
}  // namespace failure

// A failure as the handler shows it: its number (0 for a run the program
// ends itself), the ECode of the file service called last (0 for none),
// shown after the failure's own lines, and the step's own message (empty
// for none).
struct Failure {
  int number = 0;
  int eCode = 0;
  std::string text;
};

struct RuntimeFailure : std::runtime_error {
  explicit RuntimeFailure(int failureNumber);
  explicit RuntimeFailure(Failure carried);
  // A failure of the host, which keeps its own error number for the line
  // that tells it.
  RuntimeFailure(int failureNumber, int hostErrorIn);
  RuntimeFailure(Failure carried, int hostErrorIn);
  // What the handler is to show.
  Failure Carried() const { return {number, eCode, text}; }
  int number;
  int eCode = 0;
  std::string text;
  int hostError = 0;  // the host's errno, 0 when the failure is no host error
};

// A short English description of a failure number, for the diagnostic line.
const char* FailureDescription(int failureNumber);

// Whole-number conversions and sums with the original's widths: a value that
// does not fit is failure 6.
int32_t ToInt32(int64_t value);
int16_t ToInt16(int64_t value);
int32_t CheckedAdd(int32_t a, int64_t b);

// Nearest whole number, halves to the even neighbour, into 32 bits.
int32_t RoundToInt32(double value);
// Greatest whole number not above the value, into 32 bits.
int32_t FloorToInt32(double value);

}  // namespace baudstat
