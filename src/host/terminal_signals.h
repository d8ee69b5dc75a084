#pragma once
// Gives the terminal back when a signal ends the program (SIGINT, SIGTERM,
// SIGHUP, SIGQUIT, SIGABRT): the handler writes the restore bytes prepared here,
// puts back the saved terminal mode, and lets the signal end the program
// with its default action, so the exit status still says which signal it
// was. Ctrl-Z gives the terminal back the same way while the program is
// stopped, and takes it again when it goes on. Installed only while the
// program draws on a terminal; one at a time.
#include <termios.h>

#include <memory>
#include <string_view>

namespace baudstat {

class TerminalSignals {
 public:
  TerminalSignals();
  ~TerminalSignals();
  TerminalSignals(const TerminalSignals&) = delete;
  TerminalSignals& operator=(const TerminalSignals&) = delete;

  // Bytes for the output once something has been drawn; longer ones are cut
  // to what fits the handler's fixed buffer.
  void SetOutputRestore(int fileDescriptor, std::string_view bytes);
  void ClearOutputRestore();
  // The mode to put back on the terminal while the program holds it raw.
  void SetModeRestore(int fileDescriptor, const termios& mode);
  void ClearModeRestore();
  // Whether the program went on after a stop (Ctrl-Z) since the last call:
  // the terminal then holds the shell's lines and needs a whole new frame.
  bool TakeRepaintRequest();

  // What the handler restores; defined with the handler.
  struct Rescue;

 private:
  std::unique_ptr<Rescue> rescue_;
};

}  // namespace baudstat
