#include "host/terminal_signals.h"

#include <limits.h>
#include <poll.h>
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
// Those of the default action "terminate" or "core" that come from outside
// or from a limit. SIGABRT too: an abort (a failed check, a sanitizer's
// report) must not leave the terminal raw either. The faults a program
// causes itself (SEGV, BUS, FPE, ILL, TRAP) are left to whoever handles
// them (a sanitizer, a debugger). SIGPIPE and SIGXFSZ are ignored instead.
constexpr int kFixedEndingSignals[] = {
    SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGABRT, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU, SIGIO,
#ifdef SIGPWR
    SIGPWR,
#endif
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
    SIGSYS,
};

// Signals ignored while the object lives, each with the reason above.
constexpr std::array<int, 2> kIgnoredSignals = {SIGPIPE, SIGXFSZ};

// Without allocating: the Ctrl-Z handler builds its action anew with it.
sigset_t EndingSignalSet() {
  sigset_t set;
  sigemptyset(&set);
  for (const int signalNumber : kFixedEndingSignals) sigaddset(&set, signalNumber);
  for (int signalNumber = SIGRTMIN; signalNumber <= SIGRTMAX; ++signalNumber) sigaddset(&set, signalNumber);
  return set;
}
}  // namespace

std::vector<int> EndingSignals() {
  const sigset_t set = EndingSignalSet();
  std::vector<int> signals;
  for (int signalNumber = 1; signalNumber < NSIG; ++signalNumber) {
    if (sigismember(&set, signalNumber) == 1) signals.push_back(signalNumber);
  }
  return signals;
}

struct TerminalSignals::Rescue {
  static constexpr size_t kCapacity = 192;
  static constexpr size_t kWatchedFiles = 4;
  // Written only while the ending signals are blocked, so the handler never
  // sees a half-made change.
  char bytes[kCapacity] = {};
  size_t byteCount = 0;
  int outputFd = -1;
  bool haveMode = false;
  int inputFd = -1;
  termios mode{};
  // The files being written, each a path and whether the slot is in use.
  std::array<std::array<char, PATH_MAX>, kWatchedFiles> watched{};
  std::array<bool, kWatchedFiles> watchedInUse{};
  std::array<bool, NSIG> installed{};
  std::array<struct sigaction, NSIG> previous{};
  std::array<struct sigaction, kIgnoredSignals.size()> previousIgnored{};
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
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      // An output left non-blocking and full or paused: wait, as a blocking
      // one makes the write wait, so that the restore is never dropped.
      pollfd waitFor{rescue->outputFd, POLLOUT, 0};
      if (poll(&waitFor, 1, -1) >= 0 || errno == EINTR) continue;
    }
    if (n <= 0) break;
    written += static_cast<size_t>(n);
  }
  if (rescue->haveMode) tcsetattr(rescue->inputFd, TCSANOW, &rescue->mode);
}

// The unfinished files go: the old ones of their names stay as they were.
void RemoveWatchedFiles(const TerminalSignals::Rescue* rescue) {
  if (rescue == nullptr) return;
  for (size_t slot = 0; slot < rescue->watched.size(); ++slot) {
    if (rescue->watchedInUse[slot]) unlink(rescue->watched[slot].data());
  }
}

extern "C" void RescueTerminal(int signalNumber) {
  const int savedErrno = errno;
  const TerminalSignals::Rescue* rescue = activeRescue.load();
  GiveTerminalBack(rescue);
  RemoveWatchedFiles(rescue);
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
  action.sa_mask = EndingSignalSet();
  return action;
}
}  // namespace

// Blocks the ending signals and Ctrl-Z for the life of the object.
TerminalSignals::Hold::Hold() {
  sigset_t block = EndingSignalSet();
  sigaddset(&block, SIGTSTP);
  sigprocmask(SIG_BLOCK, &block, &saved_);
}

TerminalSignals::Hold::~Hold() { sigprocmask(SIG_SETMASK, &saved_, nullptr); }

TerminalSignals::TerminalSignals() : rescue_(std::make_unique<Rescue>()) {
  const Hold hold;
  Rescue* expected = nullptr;
  if (!activeRescue.compare_exchange_strong(expected, rescue_.get())) {
    throw std::logic_error("only one TerminalSignals at a time");
  }
  struct sigaction action {};
  action.sa_handler = RescueTerminal;
  action.sa_mask = EndingSignalSet();
  action.sa_flags = SA_RESETHAND;
  for (const int signalNumber : EndingSignals()) {
    sigaction(signalNumber, nullptr, &rescue_->previous[signalNumber]);
    // A signal ignored when we started (nohup, a background job) stays
    // ignored, as the one who started us asked.
    if (rescue_->previous[signalNumber].sa_handler == SIG_IGN) continue;
    sigaction(signalNumber, &action, nullptr);
    rescue_->installed[signalNumber] = true;
  }
  sigaction(SIGTSTP, nullptr, &rescue_->previousSuspend);
  if (rescue_->previousSuspend.sa_handler != SIG_IGN) {
    const struct sigaction suspend = SuspendAction();
    sigaction(SIGTSTP, &suspend, nullptr);
    rescue_->suspendInstalled = true;
  }
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  for (size_t index = 0; index < kIgnoredSignals.size(); ++index) {
    sigaction(kIgnoredSignals[index], &ignore, &rescue_->previousIgnored[index]);
  }
}

TerminalSignals::~TerminalSignals() {
  const Hold hold;
  for (int signalNumber = 0; signalNumber < NSIG; ++signalNumber) {
    if (rescue_->installed[signalNumber]) sigaction(signalNumber, &rescue_->previous[signalNumber], nullptr);
  }
  for (size_t index = 0; index < kIgnoredSignals.size(); ++index) {
    sigaction(kIgnoredSignals[index], &rescue_->previousIgnored[index], nullptr);
  }
  if (rescue_->suspendInstalled) sigaction(SIGTSTP, &rescue_->previousSuspend, nullptr);
  activeRescue.store(nullptr);
}

void TerminalSignals::SetOutputRestore(int fileDescriptor, std::string_view bytes) {
  const Hold hold;
  const size_t count = std::min(bytes.size(), Rescue::kCapacity);
  std::memcpy(rescue_->bytes, bytes.data(), count);
  rescue_->byteCount = count;
  rescue_->outputFd = fileDescriptor;
}

void TerminalSignals::ClearOutputRestore() {
  const Hold hold;
  rescue_->byteCount = 0;
}

void TerminalSignals::SetModeRestore(int fileDescriptor, const termios& mode) {
  const Hold hold;
  rescue_->mode = mode;
  rescue_->inputFd = fileDescriptor;
  rescue_->haveMode = true;
}

bool TerminalSignals::TakeRepaintRequest() { return rescue_->repaintWanted.exchange(false); }

void TerminalSignals::ClearModeRestore() {
  const Hold hold;
  rescue_->haveMode = false;
}

bool TerminalSignals::WatchFile(const std::string& path) {
  if (path.empty() || path.size() >= PATH_MAX || path.find('\0') != std::string::npos) return false;
  const Hold hold;
  for (size_t slot = 0; slot < Rescue::kWatchedFiles; ++slot) {
    if (rescue_->watchedInUse[slot]) continue;
    std::memcpy(rescue_->watched[slot].data(), path.c_str(), path.size() + 1);
    rescue_->watchedInUse[slot] = true;
    return true;
  }
  return false;
}

void TerminalSignals::ForgetFile(const std::string& path) {
  const Hold hold;
  for (size_t slot = 0; slot < Rescue::kWatchedFiles; ++slot) {
    if (rescue_->watchedInUse[slot] && path == rescue_->watched[slot].data()) rescue_->watchedInUse[slot] = false;
  }
}

}  // namespace baudstat
