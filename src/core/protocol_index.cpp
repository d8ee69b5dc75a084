#include "core/protocol_index.h"

#include <string>

namespace baudstat {

ProtocolIndex::ProtocolIndex(const TransferTallies& tallies) { SkipFilled(tallies); }

void ProtocolIndex::CatchUp(const TransferTallies& tallies) { SkipFilled(tallies); }

size_t ProtocolIndex::TakeFreeSlot(const char* bytes, size_t length, const Key& key, size_t entry, TransferTallies& tallies) {
  if (free_ == kProtocolSlots) return kProtocolSlots;
  const size_t slot = free_;
  tallies.ProtocolNames[slot].assign(bytes, length);
  keys_[slot] = key;
  table_[entry] = static_cast<uint8_t>(slot + 1);
  ++free_;
  SkipFilled(tallies);
  return slot;
}

void ProtocolIndex::SkipFilled(const TransferTallies& tallies) {
  for (; free_ < kProtocolSlots && !tallies.ProtocolNames[free_].empty(); ++free_) {
    const std::string& name = tallies.ProtocolNames[free_];
    // A longer name matches none read from a line; it only fills its slot.
    if (name.size() > kProtocolNameLength) continue;
    char bytes[16] = {};
    name.copy(bytes, name.size());
    const Key key = KeyOf(bytes, name.size());
    const size_t entry = EntryOf(key);
    // A name held twice is found in its first slot.
    if (table_[entry] != 0) continue;
    keys_[free_] = key;
    table_[entry] = static_cast<uint8_t>(free_ + 1);
  }
}

}  // namespace baudstat
