#include "core/scan/audit_tallies.h"

#include <algorithm>

namespace baudstat {

void AuditTallies::Add(const AuditTallies& more) {
  downloadLines += more.downloadLines;
  for (size_t reason = 0; reason < kNotCountedReasons; ++reason) notCounted[reason] += more.notCounted[reason];
  for (const OtherSpeedProtocol& protocol : more.otherSpeeds) {
    for (const auto& [bps, cell] : protocol.bySpeed) {
      auto found = std::find_if(otherSpeeds.begin(), otherSpeeds.end(),
                                [&](const OtherSpeedProtocol& held) { return held.name == protocol.name; });
      if (found == otherSpeeds.end()) found = otherSpeeds.insert(otherSpeeds.end(), OtherSpeedProtocol{protocol.name, {}});
      OtherSpeedCell& into = found->bySpeed[bps];
      into.downloads += cell.downloads;
      into.cpsTotal += cell.cpsTotal;
    }
  }
  calls.Add(more.calls);
}

void AuditTallies::CountOther(const std::string& name, int32_t bps, int32_t cps) {
  auto found = std::find_if(otherSpeeds.begin(), otherSpeeds.end(),
                            [&](const OtherSpeedProtocol& held) { return held.name == name; });
  if (found == otherSpeeds.end()) found = otherSpeeds.insert(otherSpeeds.end(), OtherSpeedProtocol{name, {}});
  OtherSpeedCell& cell = found->bySpeed[bps];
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
