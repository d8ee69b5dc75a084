#include "host/mapped_file_view.h"

#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <mutex>
#include <string_view>

#include "host/large_page_probe.h"

namespace baudstat {

namespace {
// Views mapped at once at the most. The parallel scan keeps at most 64 logs
// open ahead of its fold; a view beyond these is not made.
constexpr size_t kGuards = 128;

// The pages of one view. `begin` 0 is a free guard; a guard is taken by
// setting it, and `end` is set after it, so that the handler never matches
// an address against a half-made guard.
struct Guard {
  std::atomic<uintptr_t> begin{0};
  std::atomic<uintptr_t> end{0};  // past the view's last page
  std::atomic<bool> damaged{false};
};

// The one piece of process-wide state of the views: a SIGBUS handler learns
// only the address that failed, and finds the view it falls in here.
struct Guards {
  std::array<Guard, kGuards> views;
  struct sigaction previous {};
  uintptr_t pageSize = 4096;
};
constinit Guards guards{};
constinit std::once_flag handlerInstalled;

static_assert(std::atomic<uintptr_t>::is_always_lock_free, "the handler may only touch lock-free atomics");

// A SIGBUS that is no view's goes where it would have gone without us: to
// the handler before ours (a sanitizer's, say), or to the default action,
// which ends the program with the signal's status.
void PassOn(int signalNumber, siginfo_t* info, void* context) {
  const struct sigaction& previous = guards.previous;
  if ((previous.sa_flags & SA_SIGINFO) != 0 && previous.sa_sigaction != nullptr) {
    previous.sa_sigaction(signalNumber, info, context);
    return;
  }
  if (previous.sa_handler != SIG_DFL && previous.sa_handler != SIG_IGN && previous.sa_handler != nullptr) {
    previous.sa_handler(signalNumber);
    return;
  }
  signal(signalNumber, SIG_DFL);
  raise(signalNumber);
}

extern "C" void OnBusError(int signalNumber, siginfo_t* info, void* context) {
  const int savedErrno = errno;
  const auto address = reinterpret_cast<uintptr_t>(info->si_addr);
  // Only a fault the kernel raised names an address; one sent by a process
  // (kill, raise) is passed on as it came.
  const bool fault = info->si_code > 0;
  for (Guard& guard : guards.views) {
    if (!fault) break;
    const uintptr_t begin = guard.begin.load();
    const uintptr_t end = guard.end.load();
    if (begin == 0 || address < begin || address >= end) continue;
    guard.damaged.store(true);
    // Zeros from the page that failed to the view's end, in place of the
    // file's pages: the read goes on, and no later page of it fails again.
    const uintptr_t page = address & ~(guards.pageSize - 1);
    if (mmap(reinterpret_cast<void*>(page), end - page, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) !=
        MAP_FAILED) {
      errno = savedErrno;
      return;
    }
    break;
  }
  errno = savedErrno;
  PassOn(signalNumber, info, context);
}

void InstallHandler() {
  guards.pageSize = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  struct sigaction action {};
  action.sa_sigaction = OnBusError;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_SIGINFO;
  sigaction(SIGBUS, &action, &guards.previous);
}

Guard* TakeGuard(uintptr_t begin, uintptr_t end) {
  for (Guard& guard : guards.views) {
    uintptr_t free = 0;
    if (!guard.begin.compare_exchange_strong(free, begin)) continue;
    guard.damaged.store(false);
    guard.end.store(end);
    return &guard;
  }
  return nullptr;
}

void ReleaseGuard(Guard& guard) {
  guard.end.store(0);
  guard.begin.store(0);
}

class MappedFileView : public FileView {
 public:
  MappedFileView(const char* data, size_t size, size_t mapped, Guard& guard)
      : data_(data), size_(size), mapped_(mapped), guard_(guard) {}
  // The guard goes first: once the pages are unmapped, a new mapping may
  // take their addresses, and a fault there is not this view's.
  ~MappedFileView() override {
    ReleaseGuard(guard_);
    munmap(const_cast<char*>(data_), mapped_);
  }
  MappedFileView(const MappedFileView&) = delete;
  MappedFileView& operator=(const MappedFileView&) = delete;

  std::string_view Bytes() const override { return {data_, size_}; }
  bool Damaged() const override { return guard_.damaged.load(); }
  // Whole pages of 2 MiB only, so that none that maps whole is split.
  size_t Release(size_t from, size_t to) const override {
    const size_t end = to & ~(kLargePage - 1);
    if (end < from + kReleasedAtOnce) return from;
    madvise(const_cast<char*>(data_) + from, end - from, MADV_DONTNEED);
    return end;
  }

 private:
  const char* data_;
  size_t size_;
  size_t mapped_;
  Guard& guard_;
};
}  // namespace

std::shared_ptr<const FileView> MapFileView(int fd, uint64_t size, ViewWhen when, int& error) {
  error = 0;
  std::call_once(handlerInstalled, InstallHandler);
  if (size == 0 || size > SIZE_MAX) {
    error = EINVAL;
    return nullptr;
  }
  const auto length = static_cast<size_t>(size);
  void* mapped = mmap(nullptr, length, PROT_READ, MAP_PRIVATE, fd, 0);
  if (mapped == MAP_FAILED) {
    error = errno;
    return nullptr;
  }
  const size_t pages = (length + guards.pageSize - 1) & ~(guards.pageSize - 1);
  const auto begin = reinterpret_cast<uintptr_t>(mapped);
  Guard* guard = TakeGuard(begin, begin + pages);
  if (guard == nullptr) {
    munmap(mapped, length);
    return nullptr;
  }
  auto view = std::make_shared<MappedFileView>(static_cast<const char*>(mapped), length, pages, *guard);
  // The places are touched under the view's guard: a file cut short
  // meanwhile leaves it damaged, not the program ended.
  if (when == ViewWhen::kInLargePages && !MostlyInLargePages(view->Bytes().data(), length)) return nullptr;
  return view;
}

}  // namespace baudstat
