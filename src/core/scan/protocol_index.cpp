#include "core/scan/protocol_index.h"

#include <string>

namespace baudstat {

ProtocolIndex::ProtocolIndex(const TransferTallies& tallies) { SkipFilled(tallies); }

void ProtocolIndex::CatchUp(const TransferTallies& tallies) { SkipFilled(tallies); }

size_t ProtocolIndex::TakeFreeSlot(const char* bytes, size_t length, const Key& key, size_t entry, TransferTallies& tallies) {
  if (free_ == kProtocolSlots) return kProtocolSlots;
  const size_t slot = free_;
  tallies.ProtocolNames[slot].assign(bytes, length);
  Put(entry, key, slot);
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
    if (entries_[entry].high != 0) continue;
    Put(entry, key, free_);
  }
}

}  // namespace baudstat
