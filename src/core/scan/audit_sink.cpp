#include "core/scan/audit_sink.h"

#include <cstring>

#include "core/scan/short_numbers.h"
#include "core/scan/tally_steps.h"

namespace baudstat {

bool AuditSink::TestDate(std::string_view date) {
  const bool admitted = AdmitsLogDate(*range_, date);
  lastDateHeld_ = date.size() == kDateLength;
  if (lastDateHeld_) std::memcpy(lastDate_, date.data(), kDateLength);
  lastAdmitted_ = admitted;
  return admitted;
}

void AuditSink::CallLeftOut(std::string_view, std::string_view speed) {
  // It opens no call, but a call at a known speed began all the same: one
  // at another speed before it is over. Only the audit reads this speed, so
  // a value too large to be one is no failure of the run.
  int32_t bps = 0;
  if (!short_numbers::ValueFits(speed, bps)) return;
  const bool known = SpeedIndexOf(bps) >= 0;
  if (known) other_->open = false;
  // Its downloads are left out with it.
  if (known || (bps > 0 && !other_->open)) StartLeftOutCall(other_->facts);
}

void AuditSink::CallAtOtherSpeed(std::string_view line, std::string_view speed) {
  // The scan has read this speed already, with the failure on overflow.
  int32_t bps = 0;
  short_numbers::ValueFits(speed, bps);
  if (bps <= 0 || other_->open) return;
  other_->open = true;
  other_->bps = bps;
  CallOpened(line, bps);
}

void AuditSink::DownloadOutsideCall(std::string_view line, std::string_view name, std::string_view cps) {
  ++audit_->downloadLines;
  if (!other_->open) {
    return audit_->NotCounted(other_->facts.leftOut ? NotCountedReason::kOutsideRange : NotCountedReason::kOutsideCall);
  }
  if (name.empty()) return audit_->NotCounted(NotCountedReason::kNoProtocol);
  if (cps.data() == nullptr) return audit_->NotCounted(NotCountedReason::kNoCpsValue);
  // Its ceiling is three twentieths of the call's speed.
  int32_t value = 0;
  if (!short_numbers::ValueFits(cps, value) || int64_t{value} * 20 > int64_t{other_->bps} * 3) {
    return audit_->NotCounted(NotCountedReason::kAboveCeiling);
  }
  CountOther(name, other_->bps, value);
  if (callFigures_) figures_.DownloadOfCall(other_->facts, line);
}

void AuditSink::CountOther(std::string_view name, int32_t bps, int32_t cps) {
  if (name.size() > ShortKey::kLongest) return audit_->CountOther(name, bps, cps);
  const ShortKey key = ShortKey::Of(name);
  const uint64_t mixed = (key.low ^ (key.high * 0xC2B2AE3D27D4EB4FULL) ^ static_cast<uint32_t>(bps)) * 0x9E3779B97F4A7C15ULL;
  RecentCell& recent = recent_[static_cast<size_t>(mixed >> 60) % kRecentCells];
  if (recent.cell == nullptr || !(recent.name == key) || recent.bps != bps) {
    recent = RecentCell{key, bps, &audit_->OtherSpeedCellOf(name, bps)};
  }
  ++recent.cell->downloads;
  recent.cell->cpsTotal += cps;
}

}  // namespace baudstat
