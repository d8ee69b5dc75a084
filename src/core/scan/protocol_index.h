#pragma once
// Finds the slot of a protocol name through a small hash table instead of
// comparing the names of the slots in turn, with the same outcome as that
// walk: the first slot holding the name, else the lowest free slot, which
// takes it, else none.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "core/transfer_tallies.h"

namespace baudstat {

static_assert(kProtocolNameLength <= 12, "a key holds twelve bytes of a name");

class ProtocolIndex {
 public:
  // Indexes the names the tallies already hold.
  explicit ProtocolIndex(const TransferTallies& tallies);

  // The slot of the name (at most kProtocolNameLength characters, not
  // empty), taking the lowest free one when no slot holds it yet;
  // kProtocolSlots when none is free. `bytes` holds the name and at least
  // sixteen bytes from its start may be read there.
  size_t SlotOf(const char* bytes, size_t length, TransferTallies& tallies) {
    const Key key = KeyOf(bytes, length);
    const size_t entry = EntryOf(key);
    if (entries_[entry].high != 0) return static_cast<size_t>(entries_[entry].high >> kSlotShift) - 1;
    return TakeFreeSlot(bytes, length, key, entry, tallies);
  }

  // Takes in a slot that the tallies filled without the index (the line
  // rules read a line): it can only be the lowest free one.
  void CatchUp(const TransferTallies& tallies);

 private:
  // A name as the twelve bytes it may have, zero beyond its length, and its
  // length; equal keys are equal names.
  struct Key {
    uint64_t low = 0;
    uint64_t high = 0;
  };
  static constexpr size_t kTableSize = 64;  // a power of two, three times the slots

  // The bytes beyond the name are cut off by shifts rather than a branch on
  // its length, which protocols of different lengths in turn would
  // mispredict.
  static Key KeyOf(const char* bytes, size_t length) {
    uint64_t low;
    uint32_t high;
    std::memcpy(&low, bytes, sizeof low);
    std::memcpy(&high, bytes + sizeof low, sizeof high);
    const size_t lowBytes = std::min<size_t>(length, 8);
    const size_t highBytes = length - lowBytes;
    return {low & (~uint64_t{0} >> (64 - 8 * lowBytes)),
            (uint64_t{high} & ((uint64_t{1} << (8 * highBytes)) - 1)) | uint64_t{length} << 32};
  }
  static size_t HashOf(const Key& key) {
    return static_cast<size_t>(((key.low ^ key.high) * 0x9E3779B97F4A7C15ULL) >> 58);
  }
  static_assert(kTableSize == size_t{1} << 6, "HashOf gives six bits");

  // A table entry holds its key and, above the key's bits, its slot + 1, so
  // that one load finds both; an empty entry is all zeros, which no key is,
  // as a key holds its name's length.
  struct Entry {
    uint64_t low = 0;
    uint64_t high = 0;
  };
  static constexpr int kSlotShift = 48;
  static constexpr uint64_t kKeyBits = (uint64_t{1} << kSlotShift) - 1;
  static bool Holds(const Entry& entry, const Key& key) {
    return entry.low == key.low && (entry.high & kKeyBits) == key.high;
  }

  // Where the key stands in the table, or the empty entry where it would go.
  size_t EntryOf(const Key& key) const {
    size_t entry = HashOf(key);
    while (entries_[entry].high != 0 && !Holds(entries_[entry], key)) entry = (entry + 1) % kTableSize;
    return entry;
  }
  void Put(size_t entry, const Key& key, size_t slot) {
    entries_[entry] = {key.low, key.high | uint64_t{slot + 1} << kSlotShift};
  }

  // Gives the lowest free slot to a name not yet indexed, whose key belongs
  // at `entry`; kProtocolSlots when none is free. Out of line: it runs once
  // per name, and would cost the lookup above its registers.
  size_t TakeFreeSlot(const char* bytes, size_t length, const Key& key, size_t entry, TransferTallies& tallies);
  // Moves `free_` past the filled slots, indexing the names they hold.
  void SkipFilled(const TransferTallies& tallies);

  std::array<Entry, kTableSize> entries_{};
  size_t free_ = 0;  // the lowest free slot
};

}  // namespace baudstat
