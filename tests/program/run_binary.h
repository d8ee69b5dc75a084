#pragma once
// Runs the built baudstat in a directory of its own, with standard input
// from a text (or none at all) and standard output and error caught in files.
#include <string>
#include <vector>

#include "support/temp_directory.h"

namespace baudstat::testing {

struct BinaryRun {
  int status = -1;          // exit status, or 128 + signal
  std::string output;       // standard output
  std::string errors;       // standard error
  long peakMemoryKb = 0;    // the child's peak resident size
  bool timedOut = false;    // killed after the request's time limit
};

// Copies the bundled demo board into `board`.
void CopyDemoBoard(const TempDirectory& board);

// A run with every knob: a time limit after which the program is killed
// (so a hang fails the test instead of stalling it), and the program run as
// user nobody when we are root, so that file permissions apply to it.
// Where standard output or error goes: a file the test reads, a pipe whose
// reader has already gone away, nowhere (the descriptor closed), or a
// device that is always full (/dev/full).
enum class Stream { kFile, kBrokenPipe, kClosed, kFull };

struct BinaryRequest {
  std::string directory;
  std::vector<std::string> arguments;
  const char* stdinText = "";  // nullptr: standard input is closed
  std::vector<std::string> environment;  // NAME=value, replacing an inherited NAME
  int timeoutSeconds = 0;  // 0: no limit
  bool asNobody = false;   // only takes effect when we are root
  // Shell commands run before the program in the same process, for limits:
  // "ulimit -f 8" (bash, after the change of user).
  std::string limits;
  Stream output = Stream::kFile;
  Stream errors = Stream::kFile;
};
BinaryRun RunBaudstat(const BinaryRequest& request);

// Whether runs asked to be made as nobody really change user.
bool RunsAsNobody();

// stdinText nullptr: standard input is closed.
BinaryRun RunBaudstat(const std::string& directory, const std::vector<std::string>& arguments,
                      const char* stdinText = "", const std::vector<std::string>& environment = {});

}  // namespace baudstat::testing
