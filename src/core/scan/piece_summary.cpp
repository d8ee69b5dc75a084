#include "core/scan/piece_summary.h"

#include <array>
#include <cstdint>
#include <limits>

#include "core/scan/log_markers.h"
#include "core/scan/vector_scan.h"
#include "core/scan/marker_search.h"
#include "core/runtime_failure.h"

namespace baudstat {

namespace {

bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

// The end of the line that starts at `start`, past its line end.
size_t PastLineEnd(std::string_view text, size_t start, bool& ended) {
  const size_t end = LineEndOf(text, start);
  ended = end < text.size();
  if (!ended) return end;
  if (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') return end + 2;
  return end + 1;
}

bool FitsInt32(int64_t value) { return value <= std::numeric_limits<int32_t>::max(); }

// The slots of the summary's protocols among those of the tallies, new
// ones taking the lowest free slots in their order (`taken` names the body's
// name each such slot takes); false when they do not all fit or the body may
// have met a full table of its own.
bool MapSlots(const TransferTallies& body, const TransferTallies& tallies, std::array<int, kProtocolSlots>& slotOf,
              std::array<const std::string*, kProtocolSlots>& taken) {
  taken.fill(nullptr);
  if (!body.ProtocolNames[kProtocolSlots - 1].empty()) return false;
  for (int local = 0; local < kProtocolSlots; ++local) {
    const std::string& name = body.ProtocolNames[local];
    slotOf[local] = -1;
    if (name.empty()) continue;
    for (int slot = 0; slot < kProtocolSlots; ++slot) {
      const std::string& held = taken[slot] != nullptr ? *taken[slot] : tallies.ProtocolNames[slot];
      if (held.empty()) taken[slot] = &name;
      if (held.empty() || held == name) {
        slotOf[local] = slot;
        break;
      }
    }
    if (slotOf[local] < 0) return false;
  }
  return true;
}
}  // namespace

bool IsSeparatorLine(std::string_view line) {
  return line.starts_with(markers::kSeparator) && line.find(markers::kDownload) == std::string_view::npos;
}

size_t PrefixLengthOf(std::string_view text) {
  for (size_t start = 0; start < text.size();) {
    bool ended = false;
    const size_t next = PastLineEnd(text, start, ended);
    if (!ended) return std::string_view::npos;
    const std::string_view line = text.substr(start, LineEndOf(text, start) - start);
    if (IsSeparatorLine(line)) return next;
    // On to the next line that starts with a hyphen.
    size_t hyphen = next;
    for (;;) {
      hyphen = text.find('-', hyphen);
      if (hyphen == std::string_view::npos) return std::string_view::npos;
      if (hyphen == 0 || IsLineEnd(text[hyphen - 1])) break;
      ++hyphen;
    }
    start = hyphen;
  }
  return std::string_view::npos;
}

PieceSummary SummarisePiece(std::string_view text, const DateRange* auditRange) {
  PieceSummary summary;
  const size_t prefix = PrefixLengthOf(text);
  if (prefix == std::string_view::npos) {
    summary.prefixLength = text.size();
    return summary;
  }
  summary.prefixLength = prefix;
  summary.hasBody = prefix < text.size();
  if (!summary.hasBody) return summary;
  summary.body.LastDate = kNoDateTaken;
  summary.audited = auditRange != nullptr;
  const ScanRules rules = summary.audited ? ScanRules(summary.body, summary.endCall,
                                                      AuditScan{&summary.audit, &summary.endOther, auditRange})
                                          : ScanRules(summary.body, summary.endCall);
  try {
    rules.Read(text.substr(prefix));
  } catch (const RuntimeFailure&) {
    summary.bodyFailed = true;
  }
  summary.bodyTookDate = summary.body.LastDate != kNoDateTaken;
  return summary;
}

bool FoldBody(const PieceSummary& summary, const ScanRules& rules) {
  if (!summary.hasBody) return true;
  TransferTallies& tallies = rules.tallies();
  CallState& call = rules.call();
  const TransferTallies& body = summary.body;
  if (summary.bodyFailed || body.negativeCpsCounted || call.CallOpen) return false;
  if (summary.audited != rules.Audited() || (rules.Audited() && rules.audit().other->open)) return false;
  std::array<int, kProtocolSlots> slotOf{};
  std::array<const std::string*, kProtocolSlots> taken{};
  if (!MapSlots(body, tallies, slotOf, taken)) return false;
  // Every value added is at least 0, so a sum overflows exactly when its
  // final value does.
  if (!FitsInt32(int64_t{tallies.DownloadsShown} + body.DownloadsShown)) return false;
  for (int local = 0; local < kProtocolSlots; ++local) {
    if (slotOf[local] < 0) continue;
    for (int speed = 0; speed < kSpeedCount; ++speed) {
      const int slot = slotOf[local];
      if (!FitsInt32(int64_t{tallies.DownloadCount[slot][speed]} + body.DownloadCount[local][speed])) return false;
      if (!FitsInt32(int64_t{tallies.CpsTotal[slot][speed]} + body.CpsTotal[local][speed])) return false;
    }
  }
  // Downloads of a slot without a name cannot come from a body read afresh.
  for (int slot = 0; slot < kProtocolSlots; ++slot) {
    if (taken[slot] != nullptr) tallies.ProtocolNames[slot] = *taken[slot];
  }
  for (int local = 0; local < kProtocolSlots; ++local) {
    if (slotOf[local] < 0) continue;
    const int slot = slotOf[local];
    for (int speed = 0; speed < kSpeedCount; ++speed) {
      tallies.DownloadCount[slot][speed] += body.DownloadCount[local][speed];
      tallies.CpsTotal[slot][speed] += body.CpsTotal[local][speed];
    }
  }
  tallies.DownloadsShown += body.DownloadsShown;
  if (tallies.FirstDate.empty()) tallies.FirstDate = body.FirstDate;
  if (summary.bodyTookDate) tallies.LastDate = body.LastDate;
  call = summary.endCall;
  if (rules.Audited()) {
    rules.audit().audit->Add(summary.audit);
    *rules.audit().other = summary.endOther;
  }
  return true;
}

}  // namespace baudstat
