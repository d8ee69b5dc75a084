#include "core/scan/audit_tallies.h"

#include <bit>
#include <algorithm>
#include <functional>

namespace baudstat {

size_t NameIndex::Find(std::string_view name, const std::vector<OtherSpeedProtocol>& list) {
  if (count_ != list.size()) Rebuild(list);
  if (cells_.empty()) return list.size();
  for (size_t cell = CellOf(name);; cell = (cell + 1) & (cells_.size() - 1)) {
    if (cells_[cell] == kEmpty) return list.size();
    const size_t position = cells_[cell] - 1;
    ++comparisons_;
    if (list[position].name == name) return position;
  }
}

void NameIndex::Added(std::string_view name, size_t position) {
  if (count_ == kStale || 2 * (count_ + 1) > cells_.size()) {
    // Made anew, larger, by the next Find.
    count_ = kStale;
    return;
  }
  Put(name, position);
  ++count_;
}

size_t NameIndex::CellOf(std::string_view name) const {
  return std::hash<std::string_view>{}(name) & (cells_.size() - 1);
}

void NameIndex::Put(std::string_view name, size_t position) {
  size_t cell = CellOf(name);
  while (cells_[cell] != kEmpty) cell = (cell + 1) & (cells_.size() - 1);
  cells_[cell] = static_cast<uint32_t>(position + 1);
}

void NameIndex::Rebuild(const std::vector<OtherSpeedProtocol>& list) {
  // Four cells a name, so that the list can double before it is made anew;
  // a name held twice is found at its first position, entered first.
  cells_.assign(std::bit_ceil(std::max<size_t>(16, 4 * list.size())), kEmpty);
  for (size_t position = 0; position < list.size(); ++position) Put(list[position].name, position);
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
}

void AuditTallies::CountOther(std::string_view name, int32_t bps, int32_t cps) {
  OtherSpeedCell& cell = OtherSpeedOf(name).bySpeed[bps];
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
