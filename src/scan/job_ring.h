#pragma once
// A bounded queue with one thread putting in and any number taking out,
// without a lock: a taker never makes the putter wait, where a mutex held
// by one of many spinning takers put the folding thread to sleep in the
// kernel, and it took tens of microseconds to be woken again.
//
// Each cell carries a sequence number that says whose turn it is: equal to
// the position for the putter, one past it for a taker, so neither ever
// touches a cell the other is still using.
#include <atomic>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>

namespace baudstat {

template <typename T>
class JobRing {
 public:
  // Room for at least `least` items.
  explicit JobRing(size_t least)
      : capacity_(std::bit_ceil(least < 2 ? size_t{2} : least)), cells_(std::make_unique<Cell[]>(capacity_)) {
    for (size_t i = 0; i < capacity_; ++i) cells_[i].sequence.store(i, std::memory_order_relaxed);
  }

  // The putter's only: false, and `value` left as it was, when full.
  bool Push(T& value) {
    const uint64_t position = tail_.load(std::memory_order_relaxed);
    Cell& cell = cells_[position & (capacity_ - 1)];
    if (cell.sequence.load(std::memory_order_acquire) != position) return false;
    cell.value = std::move(value);
    cell.sequence.store(position + 1, std::memory_order_release);
    tail_.store(position + 1, std::memory_order_release);
    return true;
  }

  // Any thread's: false when nothing is there.
  bool Pop(T& value) {
    uint64_t position = head_.load(std::memory_order_relaxed);
    for (;;) {
      Cell& cell = cells_[position & (capacity_ - 1)];
      // Behind the position: not filled yet (or a taker of the lap before
      // still busy with it), so the ring is empty; ahead: another taker
      // was first.
      const auto turn = static_cast<int64_t>(cell.sequence.load(std::memory_order_acquire) - (position + 1));
      if (turn == 0) {
        if (head_.compare_exchange_weak(position, position + 1, std::memory_order_relaxed)) {
          value = std::move(cell.value);
          cell.sequence.store(position + capacity_, std::memory_order_release);
          return true;
        }
      } else if (turn < 0) {
        return false;
      } else {
        position = head_.load(std::memory_order_relaxed);
      }
    }
  }

  // How many items wait; only a hint while other threads put and take.
  size_t Size() const {
    const uint64_t head = head_.load(std::memory_order_acquire);
    const uint64_t tail = tail_.load(std::memory_order_acquire);
    return tail > head ? static_cast<size_t>(tail - head) : 0;
  }

 private:
  struct Cell {
    std::atomic<uint64_t> sequence;
    T value;
  };
  const size_t capacity_;
  std::unique_ptr<Cell[]> cells_;
  // Apart, so that the takers' line is not the putter's.
  alignas(64) std::atomic<uint64_t> head_ = 0;
  alignas(64) std::atomic<uint64_t> tail_ = 0;
};

}  // namespace baudstat
