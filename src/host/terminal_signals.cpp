#include "host/terminal_signals.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace baudstat {

namespace {
// SIGABRT too: an abort (a failed check, a sanitizer's report) must not
// leave the terminal raw either.
constexpr std::array<int, 5> kEndingSignals = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGABRT};
}  // namespace

struct TerminalSignals::Rescue {
  static constexpr size_t kCapacity = 192;
  // Written only while the ending signals are blocked, so the handler never
  // sees a half-made change.
  char bytes[kCapacity] = {};
  size_t byteCount = 0;
  int outputFd = -1;
  bool haveMode = false;
  int inputFd = -1;
  termios mode{};
  std::array<bool, kEndingSignals.size()> installed{};
  std::array<struct sigaction, kEndingSignals.size()> previous{};
  struct sigaction previousPipe {};
  bool suspendInstalled = false;
  struct sigaction previousSuspend {};
  // Set when the program goes on after a stop: the shell has written over
  // the frame, so the display paints it anew.
  std::atomic<bool> repaintWanted{false};
};

namespace {
// The one piece of process-wide state: a signal handler gets nothing but the
// signal's number, so it finds what to restore through this pointer. Set and
// cleared by the single TerminalSignals object, read only by the handler.
std::atomic<TerminalSignals::Rescue*> activeRescue{nullptr};
static_assert(std::atomic<TerminalSignals::Rescue*>::is_always_lock_free,
              "the handler may only touch a lock-free atomic");

// The restore bytes and the saved mode, with async-signal-safe calls only.
void GiveTerminalBack(const TerminalSignals::Rescue* rescue) {
  if (rescue == nullptr) return;
  for (size_t written = 0; written < rescue->byteCount;) {
    const ssize_t n = write(rescue->outputFd, rescue->bytes + written, rescue->byteCount - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    written += static_cast<size_t>(n);
  }
  if (rescue->haveMode) tcsetattr(rescue->inputFd, TCSANOW, &rescue->mode);
}

extern "C" void RescueTerminal(int signalNumber) {
  const int savedErrno = errno;
  GiveTerminalBack(activeRescue.load());
  // The default action ends the program once the handler returns and the
  // signal is no longer blocked, so the exit status names the signal.
  signal(signalNumber, SIG_DFL);
  raise(signalNumber);
  errno = savedErrno;
}

struct sigaction SuspendAction();

// Ctrl-Z: the shell gets its terminal back as it was while we are stopped;
// when we go on, the raw mode comes back and the frame is painted anew.
extern "C" void SuspendTerminal(int) {
  const int savedErrno = errno;
  TerminalSignals::Rescue* rescue = activeRescue.load();
  termios raw{};
  const bool haveRaw = rescue != nullptr && rescue->haveMode && tcgetattr(rescue->inputFd, &raw) == 0;
  GiveTerminalBack(rescue);
  // Stop for real: the default action, unblocked, right here.
  signal(SIGTSTP, SIG_DFL);
  sigset_t suspend;
  sigemptyset(&suspend);
  sigaddset(&suspend, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &suspend, nullptr);
  raise(SIGTSTP);
  // Going on after `fg`.
  const struct sigaction again = SuspendAction();
  sigaction(SIGTSTP, &again, nullptr);
  if (haveRaw) tcsetattr(rescue->inputFd, TCSANOW, &raw);
  if (rescue != nullptr) rescue->repaintWanted.store(true);
  errno = savedErrno;
}

struct sigaction SuspendAction() {
  struct sigaction action {};
  action.sa_handler = SuspendTerminal;
  sigemptyset(&action.sa_mask);
  for (const int signalNumber : kEndingSignals) sigaddset(&action.sa_mask, signalNumber);
  return action;
}

// Blocks the ending signals for the life of the object.
class SignalBlock {
 public:
  SignalBlock() {
    sigset_t block;
    sigemptyset(&block);
    for (const int signalNumber : kEndingSignals) sigaddset(&block, signalNumber);
    sigaddset(&block, SIGTSTP);
    sigprocmask(SIG_BLOCK, &block, &saved_);
  }
  ~SignalBlock() { sigprocmask(SIG_SETMASK, &saved_, nullptr); }
  SignalBlock(const SignalBlock&) = delete;
  SignalBlock& operator=(const SignalBlock&) = delete;

 private:
  sigset_t saved_{};
};
}  // namespace

TerminalSignals::TerminalSignals() : rescue_(std::make_unique<Rescue>()) {
  const SignalBlock block;
  Rescue* expected = nullptr;
  if (!activeRescue.compare_exchange_strong(expected, rescue_.get())) {
    throw std::logic_error("only one TerminalSignals at a time");
  }
  struct sigaction action {};
  action.sa_handler = RescueTerminal;
  sigemptyset(&action.sa_mask);
  for (const int signalNumber : kEndingSignals) sigaddset(&action.sa_mask, signalNumber);
  action.sa_flags = SA_RESETHAND;
  for (size_t index = 0; index < kEndingSignals.size(); ++index) {
    sigaction(kEndingSignals[index], nullptr, &rescue_->previous[index]);
    // A signal ignored when we started (nohup, a background job) stays
    // ignored, as the one who started us asked.
    if (rescue_->previous[index].sa_handler == SIG_IGN) continue;
    sigaction(kEndingSignals[index], &action, nullptr);
    rescue_->installed[index] = true;
  }
  sigaction(SIGTSTP, nullptr, &rescue_->previousSuspend);
  if (rescue_->previousSuspend.sa_handler != SIG_IGN) {
    const struct sigaction suspend = SuspendAction();
    sigaction(SIGTSTP, &suspend, nullptr);
    rescue_->suspendInstalled = true;
  }
  // A closed output must make writes fail, not end the program unrestored.
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGPIPE, &ignore, &rescue_->previousPipe);
}

TerminalSignals::~TerminalSignals() {
  {
    const SignalBlock block;
    for (size_t index = 0; index < kEndingSignals.size(); ++index) {
      if (rescue_->installed[index]) sigaction(kEndingSignals[index], &rescue_->previous[index], nullptr);
    }
    sigaction(SIGPIPE, &rescue_->previousPipe, nullptr);
    if (rescue_->suspendInstalled) sigaction(SIGTSTP, &rescue_->previousSuspend, nullptr);
    activeRescue.store(nullptr);
  }
}

void TerminalSignals::SetOutputRestore(int fileDescriptor, std::string_view bytes) {
  const SignalBlock block;
  const size_t count = std::min(bytes.size(), Rescue::kCapacity);
  std::memcpy(rescue_->bytes, bytes.data(), count);
  rescue_->byteCount = count;
  rescue_->outputFd = fileDescriptor;
}

void TerminalSignals::ClearOutputRestore() {
  const SignalBlock block;
  rescue_->byteCount = 0;
}

void TerminalSignals::SetModeRestore(int fileDescriptor, const termios& mode) {
  const SignalBlock block;
  rescue_->mode = mode;
  rescue_->inputFd = fileDescriptor;
  rescue_->haveMode = true;
}

bool TerminalSignals::TakeRepaintRequest() { return rescue_->repaintWanted.exchange(false); }

void TerminalSignals::ClearModeRestore() {
  const SignalBlock block;
  rescue_->haveMode = false;
}

}  // namespace baudstat
