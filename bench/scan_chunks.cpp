// Times the one-thread scan alone, as a run meets its text: each 256 KiB of
// whole lines of a board's logs is copied into one buffer, as a read would
// leave it, and only the scan of that buffer is timed. With --same the first
// chunk is scanned every time instead: the branch predictor then learns the
// text, which is why a scan of one text over and over says little of a run
// (it took three quarters of the time per byte of fresh chunks when this
// was written).
//
//   scan_chunks [--same] [--width 16|32|64] DIRECTORY [LOGS]
//
// Reads DIRECTORY/ACTIVITY.1 to ACTIVITY.LOGS (default 40) into memory, scans
// them three times over, and prints the scan's time per byte.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/scan/vector_scan.h"
#include "core/runtime_failure.h"
#include "core/transfer_tallies.h"

namespace {

using baudstat::ScanWidth;

constexpr size_t kChunk = size_t{256} << 10;
constexpr int kPasses = 3;

struct Request {
  std::string directory;
  int logs = 40;
  bool same = false;
  ScanWidth width = ScanWidth::k64;
};

std::optional<ScanWidth> WidthOf(std::string_view text) {
  if (text == "16") return ScanWidth::k16;
  if (text == "32") return ScanWidth::k32;
  if (text == "64") return ScanWidth::k64;
  return std::nullopt;
}

std::optional<Request> ParseArguments(int argc, char** argv) {
  Request request;
  std::vector<std::string_view> positional;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--same") {
      request.same = true;
    } else if (argument == "--width" && i + 1 < argc) {
      const std::optional<ScanWidth> width = WidthOf(argv[++i]);
      if (!width) return std::nullopt;
      request.width = *width;
    } else {
      positional.push_back(argument);
    }
  }
  if (positional.empty() || positional.size() > 2) return std::nullopt;
  request.directory = std::string(positional[0]);
  if (positional.size() == 2) request.logs = std::atoi(std::string(positional[1]).c_str());
  if (request.logs < 1) return std::nullopt;
  return request;
}

// The logs one after another; empty when one cannot be read.
std::string ReadLogs(const Request& request) {
  std::string text;
  for (int node = 1; node <= request.logs; ++node) {
    std::ifstream log(request.directory + "/ACTIVITY." + std::to_string(node), std::ios::binary);
    if (!log) return {};
    text.append(std::istreambuf_iterator<char>(log), std::istreambuf_iterator<char>());
  }
  return text;
}

// The length of the chunk from `from`: at most kChunk bytes, cut after a
// line end; the rest of the text when no line end is in reach.
size_t ChunkLength(std::string_view text, size_t from) {
  if (text.size() - from <= kChunk) return text.size() - from;
  const size_t end = text.rfind('\n', from + kChunk - 1);
  return end == std::string_view::npos || end < from ? kChunk : end + 1 - from;
}

struct Timing {
  std::chrono::steady_clock::duration scanning{};
  size_t scanned = 0;  // bytes
  int64_t downloads = 0;
};

// The passes over the text, each counting into tallies of its own.
Timing TimeScans(const Request& request, std::string_view text) {
  std::vector<char> buffer(kChunk);
  Timing timing;
  for (int pass = 0; pass < kPasses; ++pass) {
    baudstat::TransferTallies tallies;
    baudstat::CallState call;
    for (size_t from = 0; from < text.size();) {
      const size_t length = ChunkLength(text, from);
      const size_t copied = request.same ? ChunkLength(text, 0) : length;
      std::memcpy(buffer.data(), text.data() + (request.same ? 0 : from), copied);
      const auto start = std::chrono::steady_clock::now();
      baudstat::ReadLogLinesWith(request.width, std::string_view(buffer.data(), copied), tallies, call);
      timing.scanning += std::chrono::steady_clock::now() - start;
      timing.scanned += copied;
      from += length;
    }
    timing.downloads += tallies.DownloadsShown;
  }
  return timing;
}

}  // namespace

int main(int argc, char** argv) {
  const std::optional<Request> request = ParseArguments(argc, argv);
  if (!request) {
    std::fprintf(stderr, "usage: scan_chunks [--same] [--width 16|32|64] DIRECTORY [LOGS]\n");
    return 2;
  }
  if (!baudstat::CpuRuns(request->width)) {
    std::fprintf(stderr, "scan_chunks: this CPU lacks the vectors of that width\n");
    return 2;
  }
  const std::string text = ReadLogs(*request);
  if (text.empty()) {
    std::fprintf(stderr, "scan_chunks: cannot read ACTIVITY.1 to ACTIVITY.%d in %s\n", request->logs,
                 request->directory.c_str());
    return 1;
  }
  Timing timing;
  try {
    timing = TimeScans(*request, text);
  } catch (const baudstat::RuntimeFailure& failure) {
    std::fprintf(stderr, "scan_chunks: the tallies overflowed (failure %d): read fewer logs\n", failure.number);
    return 1;
  }
  const double seconds = std::chrono::duration<double>(timing.scanning).count();
  std::printf("%s: %.4f ns a byte over %.1f MB (%lld downloads counted)\n", request->same ? "same chunk" : "fresh chunks",
              seconds / static_cast<double>(timing.scanned) * 1e9, static_cast<double>(timing.scanned) / 1e6,
              static_cast<long long>(timing.downloads));
  return 0;
}
