#pragma once
// How a run ends: ProgramExit throws this to the outermost caller, which
// returns the status from main (or hands it to a test). Nothing else in the
// program ends the process.
namespace baudstat {

namespace exit_status {
inline constexpr int kDone = 0;        // report written, or the prompt left empty
inline constexpr int kNoLogFound = 1;
inline constexpr int kEntryRefused = 2;
inline constexpr int kFatalFailure = 3;
}  // namespace exit_status

struct EndOfRun {
  int status;
};

}  // namespace baudstat
