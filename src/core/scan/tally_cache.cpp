#include "core/scan/tally_cache.h"

#include <bit>
#include <cstddef>
#include <cstring>

#include "core/scan/line_facts.h"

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

namespace {
constexpr uint64_t kHighBits = 0x8080808080808080u;
constexpr uint64_t EveryByte(uint8_t byte) { return 0x0101010101010101u * byte; }

// The eight bytes of `word` with their ASCII letters upper-cased: a byte
// below 0x80 from 'a' to 'z' loses its 0x20 bit.
uint64_t UpperCased(uint64_t word) {
  const uint64_t low7 = word & ~kHighBits;
  const uint64_t fromA = low7 + EveryByte(0x80 - 'a');
  const uint64_t pastZ = low7 + EveryByte(0x80 - 'z' - 1);
  const uint64_t lower = fromA & ~pastZ & ~word & kHighBits;
  return word ^ (lower >> 2);
}

uint64_t FirstBytes(uint64_t word, size_t count) {
  return count >= sizeof word ? word : word & ((uint64_t{1} << (count * 8)) - 1);
}
}  // namespace

ShortKey ShortKey::Grouped(std::string_view name, const char* readable) {
  constexpr size_t kWords = sizeof(uint64_t) * 2;
  if constexpr (std::endian::native == std::endian::little) {
    if (readable - name.data() >= static_cast<std::ptrdiff_t>(kWords)) {
      uint64_t low = 0;
      uint64_t high = 0;
      std::memcpy(&low, name.data(), sizeof low);
      std::memcpy(&high, name.data() + sizeof low, sizeof high);
      ShortKey packed;
      packed.low = UpperCased(FirstBytes(low, name.size()));
      packed.high = UpperCased(FirstBytes(high, name.size() > sizeof low ? name.size() - sizeof low : 0)) |
                    (uint64_t{name.size()} << (kLongest * 8 - sizeof low * 8));
      return packed;
    }
  }
  char bytes[kLongest] = {};
  for (size_t at = 0; at < name.size(); ++at) bytes[at] = GroupingByteOf(name[at]);
  return Of(std::string_view(bytes, name.size()));
}

void ShortKey::CopyTo(char (&bytes)[kLongest + 1]) const {
  std::memcpy(bytes, &low, sizeof low);
  std::memcpy(bytes + sizeof low, &high, sizeof high);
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
