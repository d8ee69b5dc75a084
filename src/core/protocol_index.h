#pragma once
// Finds the slot of a protocol name through a small hash table instead of
// comparing the names of the slots in turn, with the same outcome as that
// walk: the first slot holding the name, else the lowest free slot, which
// takes it, else none.
#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "core/transfer_tallies.h"

namespace baudstat {

namespace protocol_keys {
// The bytes of a name of each length within its key's two words: taken
// from a table, as a branch on the length is mispredicted as often as
// protocols of different lengths follow each other.
struct Masks {
  uint64_t low = 0;
  uint64_t high = 0;
};
static_assert(kProtocolNameLength <= 12, "a key holds twelve bytes of a name");
inline constexpr std::array<Masks, kProtocolNameLength + 1> kMasks = [] {
  std::array<Masks, kProtocolNameLength + 1> masks{};
  for (size_t length = 0; length <= kProtocolNameLength; ++length) {
    for (size_t i = 0; i < length; ++i) {
      (i < 8 ? masks[length].low : masks[length].high) |= uint64_t{0xFF} << (8 * (i % 8));
    }
  }
  return masks;
}();
}  // namespace protocol_keys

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
    if (table_[entry] != 0) return table_[entry] - size_t{1};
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
    bool operator==(const Key&) const = default;
  };
  static constexpr size_t kTableSize = 64;  // a power of two, three times the slots

  static Key KeyOf(const char* bytes, size_t length) {
    uint64_t low;
    uint32_t high;
    std::memcpy(&low, bytes, sizeof low);
    std::memcpy(&high, bytes + sizeof low, sizeof high);
    const protocol_keys::Masks& masks = protocol_keys::kMasks[length];
    return {low & masks.low, (high & masks.high) | uint64_t{length} << 32};
  }
  static size_t HashOf(const Key& key) {
    const uint64_t mixed = (key.low ^ std::rotl(key.high * 0xC2B2AE3D27D4EB4FULL, 29)) * 0x9E3779B97F4A7C15ULL;
    return static_cast<size_t>(mixed >> 58);
  }
  static_assert(kTableSize == size_t{1} << 6, "HashOf gives six bits");
  // Where the key stands in the table, or the empty entry where it would go.
  size_t EntryOf(const Key& key) const {
    size_t entry = HashOf(key);
    while (table_[entry] != 0 && !(keys_[table_[entry] - 1] == key)) entry = (entry + 1) % kTableSize;
    return entry;
  }
  // Gives the lowest free slot to a name not yet indexed, whose key belongs
  // at `entry`; kProtocolSlots when none is free. Out of line: it runs once
  // per name, and would cost the lookup above its registers.
  size_t TakeFreeSlot(const char* bytes, size_t length, const Key& key, size_t entry, TransferTallies& tallies);
  // Moves `free_` past the filled slots, indexing the names they hold.
  void SkipFilled(const TransferTallies& tallies);

  std::array<Key, kProtocolSlots> keys_{};
  std::array<uint8_t, kTableSize> table_{};  // slot + 1; 0: an empty entry
  size_t free_ = 0;                          // the lowest free slot
};

}  // namespace baudstat
