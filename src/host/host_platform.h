#pragma once
// The platform of the machine the program runs on. It decides once whether
// standard output is a terminal; without one there are no control sequences,
// no waiting and no sound, and the final screen is printed as plain text.
#include <memory>
#include <string>

#include "console/platform.h"

namespace baudstat {

// The host's environment as the program reads it: PATH.
Environment HostEnvironment();

class HostPlatform {
 public:
  // With `screenShown` false, standard output is kept for an export: the
  // screen is then neither drawn there nor printed at the end.
  explicit HostPlatform(bool screenShown = true);
  ~HostPlatform();
  HostPlatform(const HostPlatform&) = delete;
  HostPlatform& operator=(const HostPlatform&) = delete;

  // The platform the program is given.
  Platform& ForProgram();
  // Gives the terminal back (idempotent) and writes the diagnostic of a
  // failed run to standard error.
  void Finish(int exitStatus, const std::string& diagnostic);
  // Writes an export to standard output once the screen is given back;
  // false, with the reason on standard error, when it cannot be written.
  bool WriteStandardOutput(const std::string& text);

 private:
  struct Parts;
  std::unique_ptr<Parts> parts_;
};

}  // namespace baudstat
