#pragma once
// What a signal that ends the program must still do: give the terminal
// back and remove the files that were being written. Every signal whose
// default action ends the process is caught (INT, TERM, HUP, QUIT, ABRT,
// USR1, USR2, ALRM, VTALRM, PROF, XCPU, IO, PWR, SYS and the real-time
// ones); the handler writes the restore bytes prepared here, puts back the
// saved terminal mode, unlinks the files being written, and lets the signal
// end the program with its default action, so the exit status still says
// which signal it was. Ctrl-Z gives the terminal back the same way while the
// program is stopped, and takes it again when it goes on. SIGXFSZ is
// ignored, so that a file-size limit makes a write fail (EFBIG) as a full
// disk does, and SIGPIPE, so that a closed output makes writes fail. One at
// a time.
#include <signal.h>
#include <termios.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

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

  // A file the handler removes if a signal ends the program; false when
  // there is no room for it (too many, or a path too long).
  bool WatchFile(const std::string& path);
  void ForgetFile(const std::string& path);

  // While one lives, an ending signal waits: a file can be renamed and
  // forgotten with no signal seeing the one without the other.
  class Hold {
   public:
    Hold();
    ~Hold();
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;

   private:
    sigset_t saved_{};
  };

  // What the handler restores; defined with the handler.
  struct Rescue;

 private:
  std::unique_ptr<Rescue> rescue_;
};

// The signals whose default action ends the process, all caught.
std::vector<int> EndingSignals();

}  // namespace baudstat
