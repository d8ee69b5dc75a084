#include "core/log_text_scan.h"

#include "core/log_line_rules.h"
#include "core/marker_search.h"

namespace baudstat {

void ReadLogLines(std::string_view text, TransferTallies& tallies, CallState& call) {
  for (size_t pos = 0; pos < text.size();) {
    const size_t hit = call.CallOpen ? FindCallMarker(text, pos) : FindConnectMarker(text, pos);
    if (hit == std::string_view::npos) return;
    const size_t start = LineStartOf(text, pos, hit);
    const size_t end = LineEndOf(text, hit);
    ReadLogLine(std::string_view(text.data() + start, end - start), tallies, call);
    // On past the line end; the LF of a CR LF then reads as an empty line,
    // which changes nothing.
    pos = end + 1;
  }
}

}  // namespace baudstat
