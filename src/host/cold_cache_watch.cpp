#include "host/cold_cache_watch.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>

namespace baudstat {

namespace {
// The kernel's own read-ahead takes over once reading begins.
constexpr off_t kHinted = off_t{16} << 20;
}  // namespace

ssize_t ColdCacheWatch::ReadSeeingCold(int fd, char* at, size_t count, off_t offset) {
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
  return offset < 0 ? ::read(fd, at, count) : ::pread(fd, at, count, offset);
}

void ColdCacheWatch::Hint(int fd) {
  struct stat status {};
  if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) return;
  char first = 0;
  iovec room{&first, 1};
  // A host without such reads says no here, and the file is hinted.
  if (::preadv2(fd, &room, 1, 0, RWF_NOWAIT) >= 0) return;
  ::posix_fadvise(fd, 0, kHinted, POSIX_FADV_WILLNEED);
  SawCold();
}

}  // namespace baudstat
