#pragma once
// Whether the logs are coming from the disk, and so whether hints that ask
// the kernel to read the next ones ahead are worth what they cost. On a
// warm page cache a hint brings nothing, and the kernel walks every cached
// page of its range for it, a cost a run of many logs feels. So a hint is
// given for the first log hinted, to look, and then only for a few logs
// after a read has found bytes missing from the page cache or a hinted log
// was found uncached.
#include <sys/types.h>

#include <atomic>
#include <cstddef>

namespace baudstat {

class ColdCacheWatch {
 public:
  // Whether to give the next hint, counting it.
  bool TakeHint() {
    if (left_.load(std::memory_order_relaxed) <= 0) return false;
    left_.fetch_sub(1, std::memory_order_relaxed);
    return true;
  }
  // Bytes were found missing from the page cache (on any thread).
  void SawCold() { left_.store(kHintsAfterCold, std::memory_order_relaxed); }

  // Reads `count` bytes of `fd` into `at`, from `offset` (-1: from the
  // file's position, as read does), asking first for what the page cache
  // holds alone, so that a read that waits for the disk is seen. Such a read
  // copies a little slower than a plain one, so callers ask this only of a
  // file's first read.
  ssize_t ReadSeeingCold(int fd, char* at, size_t count, off_t offset);
  // Asks the kernel to read the first bytes of the regular file `fd` (the
  // caller has made sure it is one) ahead, unless the first of them is
  // cached; an uncached one is seen as cold.
  void Hint(int fd);

 private:
  // Hints given after cold bytes were last seen: twice the logs that the
  // scan names ahead.
  static constexpr int kHintsAfterCold = 8;
  std::atomic<int> left_{1};
  std::atomic<bool> nowaitReads_{true};  // false where the host has no such reads
};

}  // namespace baudstat
