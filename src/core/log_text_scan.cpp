#include "core/log_text_scan.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "core/byte_vectors.h"
#include "core/line_marks.h"
#include "core/log_line_rules.h"
#include "core/marker_search.h"
#include "core/protocol_index.h"
#include "core/short_numbers.h"
#include "core/tally_steps.h"

namespace baudstat {

namespace {
using layout::Length;
constexpr size_t kNone = std::string_view::npos;

// The character that picks out each marker's candidates: one that is rare
// in the lines where the marker is looked for.
constexpr LineMarker kAt{layout::kAtMarker, Length(layout::kAtMarker), 1};                    // 'a'
constexpr LineMarker kDownload{layout::kDownloadMarker, Length(layout::kDownloadMarker), 2};  // 'w'
constexpr LineMarker kVia{layout::kViaMarker, Length(layout::kViaMarker), 1};                  // 'v'
constexpr LineMarker kCps{layout::kCpsMarker, Length(layout::kCpsMarker), 0};                  // '('

enum class Download { kNotCounted, kCounted, kNoFreeSlot };

// Reads the lines that matter, as ReadLogLine would, each in one pass over
// it from the place the marker search found. A line that comes too near the
// end of the text for the vector reads goes to ReadLogLine itself.
class FastScan {
 public:
  FastScan(std::string_view text, TransferTallies& tallies, CallState& call)
      : text_(text), data_(text.data()), tallies_(tallies), call_(call), protocols_(tallies) {}

  void Run() {
    for (size_t pos = 0; pos < text_.size();) {
      const size_t hit = call_.CallOpen ? FindCallMarker(text_, pos) : FindConnectMarker(text_, pos);
      if (hit == kNone) return;
      const size_t start = LineStartOf(text_, pos, hit);
      // On past the line end; the LF of a CR LF then reads as an empty line,
      // which changes nothing.
      pos = ReadLine(start, hit) + 1;
    }
  }

 private:
  // The line holding the marker found at `hit`; gives its end.
  size_t ReadLine(size_t start, size_t hit) {
    if (!call_.CallOpen) return ReadConnectLine(start, hit);
    // A call marker at a line start that is a hyphen is a separator.
    if (data_[hit] == '-') return ReadSeparatorLine(start);
    return ReadDownloadLine(start, hit);
  }

  // "bps on" at `connect`, its first place in the line, and no call open.
  size_t ReadConnectLine(size_t start, size_t connect) {
    LineMarks<2> marks;
    if (!MarkLine<kAt, kDownload>(text_, start, marks)) return ReadByRules(start);
    const size_t end = marks.end;
    const size_t at = marks.at[0];
    if (at == kNone) return end;
    const size_t date = connect + layout::kDateOffset;
    KeepDates(tallies_, date < end ? std::string_view(data_ + date, std::min(layout::kDateLength, end - date))
                                   : std::string_view());
    const int index = SpeedIndexOf(short_numbers::SpeedValue(data_ + at + Length(layout::kAtMarker), data_ + end));
    if (index < 0) return end;
    call_.SpeedIndex = index;
    call_.CallOpen = true;
    if (marks.at[1] != kNone && ReadDownloadIn(start) == Download::kNoFreeSlot) return end;
    if (end - start >= layout::kSeparator.size() && std::memcmp(data_ + start, layout::kSeparator.data(), layout::kSeparator.size()) == 0) {
      call_.CallOpen = false;
    }
    return end;
  }

  // A line that starts with "------" while a call is open. No marker starts
  // within its run of hyphens, so the pass begins after them.
  size_t ReadSeparatorLine(size_t start) {
    LineMarks<1> marks;
    const size_t from = EndOfRun(text_, start, '-');
    if (!MarkLine<kDownload>(text_, from, marks)) return ReadByRules(start);
    // A 22nd protocol passes the whole line over, its separator too.
    if (marks.at[0] != kNone && ReadDownloadIn(from) == Download::kNoFreeSlot) return marks.end;
    call_.CallOpen = false;
    return marks.end;
  }

  // A line with "downloaded from" at `download` while a call is open; it is
  // no separator, or the marker search would have stopped at its start.
  // Neither " via " nor "(CPS = " can start within "downloaded from", nor
  // run into it; so when the line before it holds none of their 'v' and
  // '(', the pass begins after it.
  size_t ReadDownloadLine(size_t start, size_t download) {
    const size_t from = NoneBefore(start, download) ? download + Length(layout::kDownloadMarker) : start;
    LineMarks<2> marks;
    if (!MarkLine<kVia, kCps>(text_, from, marks)) return ReadByRules(start);
    ReadDownload(marks);
    return marks.end;
  }

  // The download of a line already known to hold "downloaded from", by a
  // pass from where the pass that found it started: it reads the same
  // blocks, so it too stays clear of the text's end.
  Download ReadDownloadIn(size_t from) {
    LineMarks<2> marks;
    MarkLine<kVia, kCps>(text_, from, marks);
    return ReadDownload(marks);
  }

  Download ReadDownload(const LineMarks<2>& marks) {
    const size_t via = marks.at[0];
    const size_t cps = marks.at[1];
    // A download that names no protocol is not counted and takes no slot.
    if (via == kNone) return Download::kNotCounted;
    const size_t name = via + Length(layout::kViaMarker);
    const size_t length = NameLength(name, marks.end);
    if (length == 0) return Download::kNotCounted;
    const size_t slot = protocols_.SlotOf(data_ + name, length, tallies_);
    if (slot == layout::kNoSlot) return Download::kNoFreeSlot;
    if (cps == kNone) return Download::kNotCounted;
    const int32_t value = short_numbers::CpsValue(data_ + cps + Length(layout::kCpsMarker), data_ + marks.end);
    if (value > CpsCeilings[call_.SpeedIndex]) return Download::kNotCounted;
    CountDownload(tallies_, slot, call_.SpeedIndex, value);
    return Download::kCounted;
  }

  // Whether the bytes from `start` to `pos`, at most a block of them, hold
  // no 'v' and no '('; false when that is not known at a glance.
  bool NoneBefore(size_t start, size_t pos) const {
    using namespace vectors;
    using line_marks::kBlock;
    if (pos < kBlock || pos - start > kBlock) return false;
    const char* block = data_ + pos - kBlock;
    const auto hits = [](const char* at) { return MaskOf((Load(at) == Splat('v')) | (Load(at) == Splat('('))); };
    const uint64_t found = hits(block) | uint64_t{hits(block + kWidth)} << kWidth;
    // Bit i stands for the byte at pos - kBlock + i; only those from `start` on count.
    return found >> (start - (pos - kBlock)) == 0;
  }

  // The protocol name at `name`: up to kProtocolNameLength characters before
  // the line end, cut at a blank; a blank in front of it is part of it.
  size_t NameLength(size_t name, size_t end) const {
    using namespace vectors;
    const size_t room = std::min(kProtocolNameLength, end - name);
    if (room == 0 || data_[name] == ' ') return room;
    const uint32_t blanks = MaskOf(Load(data_ + name) == Splat(' ')) | uint32_t{1} << room;
    return static_cast<size_t>(std::countr_zero(blanks));
  }

  // The line at `start` through the rules themselves; gives its end.
  size_t ReadByRules(size_t start) {
    const size_t end = LineEndOf(text_, start);
    ReadLogLine(text_.substr(start, end - start), tallies_, call_);
    protocols_.CatchUp(tallies_);
    return end;
  }

  std::string_view text_;
  const char* data_;
  TransferTallies& tallies_;
  CallState& call_;
  ProtocolIndex protocols_;
};
}  // namespace

void ReadLogLines(std::string_view text, TransferTallies& tallies, CallState& call) {
  FastScan(text, tallies, call).Run();
}

}  // namespace baudstat
