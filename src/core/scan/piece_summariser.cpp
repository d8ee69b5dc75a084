#include "core/scan/piece_summariser.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "core/scan/log_markers.h"
#include "core/scan/marker_search.h"
#include "core/runtime_failure.h"

namespace baudstat {

PieceSummariser::PieceSummariser(const DateRange* auditRange, size_t keptPrefix)
    : auditRange_(auditRange), keptPrefix_(keptPrefix) {
  summary_.audited = auditRange != nullptr;
  summary_.body.LastDate = kNoDateTaken;
}

void PieceSummariser::Feed(std::string_view bytes, bool last) {
  if (endsText_) return;  // nothing after a Ctrl-Z is text
  if (!carry_.empty()) {
    // The line held back ends in these bytes: it is read with its end on
    // its own, so that the rest is read where it stands, not copied.
    size_t take = std::min(LineEndOf(bytes, 0) + 1, bytes.size());
    if (take < bytes.size() && bytes[take - 1] == '\r' && bytes[take] == '\n') ++take;
    std::string joined = std::move(carry_);
    carry_.clear();
    joined.append(bytes.substr(0, take));
    bytes.remove_prefix(take);
    FeedPart(joined, last && bytes.empty());
    if (endsText_) return;
    if (!carry_.empty()) {
      carry_.append(bytes);
      if (last) FeedPart(std::exchange(carry_, std::string()), true);
      return;
    }
  }
  FeedPart(bytes, last);
}

void PieceSummariser::FeedPart(std::string_view data, bool last) {
  const size_t used = inBody_ ? FeedBody(data, last) : FeedPrefix(data, last);
  carry_.assign(data.substr(used));
  if (last || endsText_) summary_.bodyTookDate = summary_.body.LastDate != kNoDateTaken;
}

void PieceSummariser::KeepPrefix(std::string_view bytes) {
  summary_.prefixLength += bytes.size();
  if (!prefixKept_) return;
  if (prefix_.size() + bytes.size() > keptPrefix_) {
    prefixKept_ = false;
    prefix_.clear();
    return;
  }
  prefix_.append(bytes);
}

// Line by line until the first separator line has ended; returns the bytes
// used, the rest waiting for more.
size_t PieceSummariser::FeedPrefix(std::string_view data, bool last) {
  size_t pos = 0;
  while (pos < data.size()) {
    const size_t end = LineEndOf(data, pos);
    if (end == data.size()) {
      if (!last) return pos;
      KeepPrefix(CutAtCtrlZ(data.substr(pos)));  // a last line without its end
      return data.size();
    }
    // A Ctrl-Z in the line ends the text, and the line, there.
    if (const std::string_view before = CutAtCtrlZ(data.substr(pos, end - pos)); endsText_) {
      KeepPrefix(before);
      return data.size();
    }
    // A CR at the end of what is here may yet be followed by its LF.
    if (data[end] == '\r' && end + 1 == data.size() && !last) return pos;
    size_t next = end + 1;
    if (data[end] == '\r' && next < data.size() && data[next] == '\n') ++next;
    KeepPrefix(data.substr(pos, next - pos));
    const bool separator = IsSeparatorLine(data.substr(pos, end - pos));
    pos = next;
    if (separator) {
      inBody_ = true;
      return pos + FeedBody(data.substr(pos), last);
    }
  }
  return pos;
}

// Whole lines to the rules; a line not yet ended waits for more.
size_t PieceSummariser::FeedBody(std::string_view data, bool last) {
  size_t cut = data.size();
  if (!last) {
    cut = LineStartOf(data, 0, data.size());
  }
  if (cut == 0) return 0;
  summary_.hasBody = true;
  if (!summary_.bodyFailed) {
    const ScanRules rules = (summary_.audited ? ScanRules(summary_.body, summary_.endCall,
                                                          AuditScan{&summary_.audit, &summary_.endOther, auditRange_})
                                              : ScanRules(summary_.body, summary_.endCall))
                                .KeepingIndex(protocols_);
    try {
      // The scan stops at a Ctrl-Z, which ends the text.
      if (rules.Read(data.substr(0, cut)) < cut) {
        endsText_ = true;
        return data.size();
      }
      return cut;
    } catch (const RuntimeFailure&) {
      summary_.bodyFailed = true;
    }
  }
  // A body that failed cannot be placed, and is read no further; its text
  // still ends at a Ctrl-Z, which stands after the failure.
  return CutAtCtrlZ(data.substr(0, cut)).size() < cut ? data.size() : cut;
}

std::string_view PieceSummariser::CutAtCtrlZ(std::string_view bytes) {
  const void* stop = std::memchr(bytes.data(), markers::kEndOfText, bytes.size());
  if (stop == nullptr) return bytes;
  endsText_ = true;
  return bytes.substr(0, static_cast<size_t>(static_cast<const char*>(stop) - bytes.data()));
}

}  // namespace baudstat
