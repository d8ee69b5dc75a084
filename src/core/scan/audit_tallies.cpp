#include "core/scan/audit_tallies.h"

#include <bit>
#include <algorithm>
#include <functional>

namespace baudstat {

NameIndex::Key NameIndex::KeyOf(std::string_view name) {
  if (name.size() > kShortName) return Key{std::hash<std::string_view>{}(name), name.size() | uint64_t{1} << 63};
  return ShortKey::Of(name);
}

size_t NameIndex::CellOf(const Key& key) const {
  const uint64_t mixed = (key.low ^ (key.high * 0xC2B2AE3D27D4EB4FULL)) * 0x9E3779B97F4A7C15ULL;
  return static_cast<size_t>(mixed >> 32) & (cells_.size() - 1);
}

size_t NameIndex::Find(std::string_view name, const std::vector<OtherSpeedProtocol>& list) {
  if (count_ != list.size()) Rebuild(list);
  if (cells_.empty()) return list.size();
  const Key key = KeyOf(name);
  for (size_t cell = CellOf(key);; cell = (cell + 1) & (cells_.size() - 1)) {
    const Cell& held = cells_[cell];
    if (held.position == kEmpty) return list.size();
    ++comparisons_;
    if (held.key == key && (name.size() <= kShortName || list[held.position - 1].name == name)) {
      return held.position - 1;
    }
  }
}

void NameIndex::Added(std::string_view name, size_t position) {
  if (count_ == kStale || 2 * (count_ + 1) > cells_.size()) {
    // Made anew, larger, by the next Find.
    count_ = kStale;
    return;
  }
  Put(KeyOf(name), position);
  ++count_;
}

void NameIndex::Put(const Key& key, size_t position) {
  size_t cell = CellOf(key);
  while (cells_[cell].position != kEmpty) cell = (cell + 1) & (cells_.size() - 1);
  cells_[cell] = Cell{key, static_cast<uint32_t>(position + 1)};
}

void NameIndex::Rebuild(const std::vector<OtherSpeedProtocol>& list) {
  // Four cells a name, so that the list can double before it is made anew;
  // a name held twice is found at its first position, entered first.
  cells_.assign(std::bit_ceil(std::max<size_t>(16, 4 * list.size())), Cell{});
  for (size_t position = 0; position < list.size(); ++position) Put(KeyOf(list[position].name), position);
  count_ = list.size();
}

OtherSpeedProtocol& AuditTallies::OtherSpeedOf(std::string_view name) {
  const size_t position = names_.Find(name, otherSpeeds);
  if (position < otherSpeeds.size()) return otherSpeeds[position];
  otherSpeeds.push_back(OtherSpeedProtocol{std::string(name), {}});
  names_.Added(name, otherSpeeds.size() - 1);
  return otherSpeeds.back();
}

void AuditTallies::Add(const AuditTallies& more) {
  downloadLines += more.downloadLines;
  for (size_t reason = 0; reason < kNotCountedReasons; ++reason) notCounted[reason] += more.notCounted[reason];
  for (const OtherSpeedProtocol& protocol : more.otherSpeeds) {
    OtherSpeedProtocol& into = OtherSpeedOf(protocol.name);
    for (const auto& [bps, cell] : protocol.bySpeed) {
      OtherSpeedCell& sum = into.bySpeed[bps];
      sum.downloads += cell.downloads;
      sum.cpsTotal += cell.cpsTotal;
    }
  }
  calls.Add(more.calls);
}

OtherSpeedCell& AuditTallies::OtherSpeedCellOf(std::string_view name, int32_t bps) {
  return OtherSpeedOf(name).bySpeed[bps];
}

void AuditTallies::CountOther(std::string_view name, int32_t bps, int32_t cps) {
  OtherSpeedCell& cell = OtherSpeedCellOf(name, bps);
  ++cell.downloads;
  cell.cpsTotal += cps;
}

int64_t AuditTallies::OtherSpeedDownloads() const {
  int64_t total = 0;
  for (const OtherSpeedProtocol& protocol : otherSpeeds) {
    for (const auto& entry : protocol.bySpeed) total += entry.second.downloads;
  }
  return total;
}

}  // namespace baudstat
