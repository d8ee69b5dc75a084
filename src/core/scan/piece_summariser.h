#pragma once
// Makes a piece's summary from its text fed in chunks, as it is read, so
// that each chunk is read by the rules while it is still in the cache: the
// same summary SummarisePiece gives for the whole text at once, up to its
// first Ctrl-Z, which ends the text.
#include <cstddef>
#include <string>
#include <string_view>

#include "core/scan/piece_summary.h"
#include "core/scan/protocol_index.h"

namespace baudstat {

class PieceSummariser {
 public:
  // The body is read with the audit beside the rules when `auditRange` is
  // given; at most `keptPrefix` bytes of the prefix are kept.
  PieceSummariser(const DateRange* auditRange, size_t keptPrefix);

  // The next bytes of the piece's text; `last` with its final bytes.
  void Feed(std::string_view bytes, bool last);

  const PieceSummary& summary() const { return summary_; }
  // The prefix's bytes, when it was no longer than the bytes kept.
  bool PrefixKept() const { return prefixKept_; }
  const std::string& prefix() const { return prefix_; }
  // The bytes held back because their line has not ended yet.
  size_t Pending() const { return carry_.size(); }
  // A Ctrl-Z ended the text: what was fed after it was not read.
  bool EndsText() const { return endsText_; }

 private:
  // Reads what it can of `data` and holds back the rest.
  void FeedPart(std::string_view data, bool last);
  size_t FeedPrefix(std::string_view data, bool last);
  size_t FeedBody(std::string_view data, bool last);
  void KeepPrefix(std::string_view bytes);
  // The bytes before a Ctrl-Z, which ends the text; all of them when they
  // hold none.
  std::string_view CutAtCtrlZ(std::string_view bytes);

  const DateRange* auditRange_;
  size_t keptPrefix_;
  PieceSummary summary_;
  // The body's protocol names, kept from chunk to chunk: only its scan
  // takes them.
  ProtocolIndex protocols_{summary_.body};
  std::string prefix_;
  bool prefixKept_ = true;
  bool inBody_ = false;
  bool endsText_ = false;
  std::string carry_;
};

}  // namespace baudstat
