#include "core/scan/tally_cache.h"

#include <bit>
#include <cstring>

namespace baudstat {

ShortKey ShortKey::Of(std::string_view key) {
  char bytes[sizeof(uint64_t) * 2] = {};
  std::memcpy(bytes, key.data(), key.size());
  bytes[kLongest] = static_cast<char>(key.size());
  ShortKey packed;
  std::memcpy(&packed.low, bytes, sizeof packed.low);
  std::memcpy(&packed.high, bytes + sizeof packed.low, sizeof packed.high);
  return packed;
}

size_t TallyCache::CellOf(const ShortKey& key) const {
  const uint64_t mixed = ((key.low * 0x9E3779B97F4A7C15u) ^ key.high) * 0xC2B2AE3D27D4EB4Fu;
  return static_cast<size_t>(mixed >> shift_);
}

NamedTally* TallyCache::Find(const ShortKey& key) const {
  if (cells_.empty()) return nullptr;
  for (size_t cell = CellOf(key);; cell = (cell + 1) & (cells_.size() - 1)) {
    if (cells_[cell].tally == nullptr) return nullptr;
    if (cells_[cell].key == key) return cells_[cell].tally;
  }
}

void TallyCache::Put(const ShortKey& key, NamedTally* tally) {
  if ((count_ + 1) * 2 > cells_.size()) Grow();
  size_t cell = CellOf(key);
  while (cells_[cell].tally != nullptr) cell = (cell + 1) & (cells_.size() - 1);
  cells_[cell] = Cell{key, tally};
  ++count_;
}

void TallyCache::Clear() {
  cells_.clear();
  count_ = 0;
  shift_ = 64;
}

void TallyCache::Grow() {
  std::vector<Cell> held = std::move(cells_);
  cells_.assign(held.empty() ? kFirstCells : held.size() * 2, Cell{});
  shift_ = 64 - std::countr_zero(cells_.size());
  count_ = 0;
  for (const Cell& cell : held) {
    if (cell.tally != nullptr) Put(cell.key, cell.tally);
  }
}

}  // namespace baudstat
