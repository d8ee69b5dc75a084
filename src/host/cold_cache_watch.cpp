#include "host/cold_cache_watch.h"

#include <fcntl.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>

namespace baudstat {

#if defined(RWF_NOWAIT)
namespace {
// The kernel's own read-ahead takes over once reading begins.
constexpr off_t kHinted = off_t{16} << 20;
}  // namespace
#endif

ssize_t ColdCacheWatch::ReadSeeingCold(int fd, char* at, size_t count, off_t offset) {
#if defined(RWF_NOWAIT)
  if (nowaitReads_.load(std::memory_order_relaxed)) {
    iovec room{at, count};
    const ssize_t cached = ::preadv2(fd, &room, 1, offset, RWF_NOWAIT);
    if (cached >= 0) return cached;
    if (errno == EAGAIN) {
      SawCold();
    } else if (errno != EINTR) {
      nowaitReads_.store(false, std::memory_order_relaxed);  // plain reads from here on
    }
  }
#endif
  return offset < 0 ? ::read(fd, at, count) : ::pread(fd, at, count, offset);
}

// Where reads cannot ask for the cached bytes alone (Linux's RWF_NOWAIT),
// a cold cache is never seen, and no hint is given.
void ColdCacheWatch::Hint(int fd) {
#if defined(RWF_NOWAIT)
  if (!nowaitReads_.load(std::memory_order_relaxed)) return;
  char first = 0;
  iovec room{&first, 1};
  if (::preadv2(fd, &room, 1, 0, RWF_NOWAIT) >= 0) return;
  if (errno != EAGAIN) {
    if (errno != EINTR) nowaitReads_.store(false, std::memory_order_relaxed);
    return;
  }
  ::posix_fadvise(fd, 0, kHinted, POSIX_FADV_WILLNEED);
  SawCold();
#else
  (void)fd;
#endif
}

}  // namespace baudstat
