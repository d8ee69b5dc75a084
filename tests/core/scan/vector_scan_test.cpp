#include "core/scan/vector_scan.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "files/log_line_reader.h"
#include "core/scan/log_line_rules.h"
#include "core/scan/protocol_index.h"
#include "doubles/memory_file_system.h"
#include "core/runtime_failure.h"
#include "files/text_files.h"
#include "support/expect_tallies.h"
#include "support/speed_index.h"

namespace baudstat {
namespace {

using testing::SpeedIndexOf;

// The widths of the scan that this CPU runs; the sixteen-byte one runs
// everywhere.
std::vector<ScanWidth> Widths() {
  std::vector<ScanWidth> widths;
  for (const ScanWidth width : {ScanWidth::k16, ScanWidth::k32, ScanWidth::k64}) {
    if (CpuRuns(width)) widths.push_back(width);
  }
  return widths;
}

// What a scan leaves behind: the tallies, the call, and the failure that
// ended it (0 when it ran to the end).
struct Outcome {
  TransferTallies tallies;
  CallState call;
  int failure = 0;
};

void ExpectSame(const Outcome& lineByLine, const Outcome& fast, const std::string& log) {
  const std::string where = "log " + ::testing::PrintToString(log);
  EXPECT_EQ(lineByLine.failure, fast.failure) << where;
  EXPECT_EQ(lineByLine.call.CallOpen, fast.call.CallOpen) << where;
  EXPECT_EQ(lineByLine.call.SpeedIndex, fast.call.SpeedIndex) << where;
  testing::ExpectSameTallies(lineByLine.tallies, fast.tallies, where);
}

class ScanPathsTest : public ::testing::Test {
 protected:
  // Every line through ReadLogLine, as the rules are written.
  Outcome LineByLine(const std::string& log, const Outcome& start, size_t blockSize) {
    Outcome outcome = start;
    Read(log, blockSize, [&](LogLineReader& reader) {
      std::string_view line;
      while (reader.Next(line)) ReadLogLine(line, outcome.tallies, outcome.call);
    }, outcome);
    return outcome;
  }

  // Runs of lines through the scan that reads only the lines that matter,
  // with vectors of the given width; the scan ends the text at a Ctrl-Z, and
  // one index of the protocol names serves every run, as a run reads its
  // logs.
  Outcome Fast(const std::string& log, const Outcome& start, size_t blockSize, ScanWidth width) {
    Outcome outcome = start;
    Read(log, blockSize, [&](LogLineReader& reader) {
      ProtocolIndex protocols(outcome.tallies);
      std::string_view lines;
      while (reader.NextLines(lines)) {
        if (ReadLogLinesWith(width, lines, outcome.tallies, outcome.call, protocols) < lines.size()) break;
      }
    }, outcome, CtrlZ::kCallerEnds);
    return outcome;
  }

  template <class Body>
  void Read(const std::string& log, size_t blockSize, Body body, Outcome& outcome,
            CtrlZ ctrlZ = CtrlZ::kReaderEnds) {
    fs.AddFile("/LOG", log);
    const int fileNumber = files.OpenInput("LOG");
    try {
      LogLineReader reader(files, fileNumber, blockSize, ctrlZ);
      body(reader);
    } catch (const RuntimeFailure& failure) {
      outcome.failure = failure.number;
    }
    files.Close(fileNumber);
    fs.Remove("/LOG");
  }

  // The rules against the scan at every width this CPU runs.
  void ExpectBothPathsAgree(const std::string& log, const Outcome& start, size_t blockSize) {
    const Outcome lineByLine = LineByLine(log, start, blockSize);
    for (const ScanWidth width : Widths()) ExpectSame(lineByLine, Fast(log, start, blockSize, width), log);
  }

  MemoryFileSystem fs;
  TextFiles files{fs};
};

// Line ends, the end-of-text character, NUL and pieces of every marker.
const std::vector<std::string> kPieces = {
    "\r\n", "\n", "\r", "\n\r", "\x1a", std::string("\0", 1), "\t", " ", "x", "10:15 ",
    "bps on", "bps o", " at ", " at", "14400", "2400bps", "115200 ", "9600", " bps on Fri, 03/01/96",
    "downloaded from", "downloaded fro", "ownloaded from", " via ", " via  ", "Zmodem", "Zmodem 8k", "ZMODEM",
    "Ymodem-G", "HyperProtocolX", "(CPS = ", "(CPS =", "1650)", "2161", "-12", "2160.5", "1 650", "3e9", "99999999999",
    "------", "-----", "-", "------------------------------------------------------------"};

// Whole lines as the BBS writes them, to be mixed with the pieces.
const std::vector<std::string> kLines = {
    "10:15 JOHN SMITH connected at 14400 bps on Fri, 03/01/96",
    "10:15 MARY JONES connected at 2400 bps on Sat, 03/02/96",
    "10:15 BOB WILSON connected at 115200 bps on Sun, 03/03/96",
    "10:17 DSZ.ZIP downloaded from area 3 via Zmodem (CPS = 1650)",
    "10:17 DSZ.ZIP downloaded from area 3 via Ymodem-G (CPS = 230)",
    "10:18 Read 12 messages in conference 2",
    "------------------------------------------------------------"};

std::string RandomLog(std::mt19937& random) {
  std::uniform_int_distribution<size_t> length(0, 40);
  std::uniform_int_distribution<size_t> piece(0, kPieces.size() - 1);
  std::uniform_int_distribution<size_t> line(0, kLines.size() - 1);
  std::bernoulli_distribution wholeLine(0.3);
  std::bernoulli_distribution endOfText(0.05);
  std::string log;
  for (size_t n = length(random); n > 0; --n) {
    if (wholeLine(random)) {
      log += kLines[line(random)] + "\r\n";
    } else if (const std::string& p = kPieces[piece(random)]; p != "\x1a" || endOfText(random)) {
      log += p;
    }
  }
  return log;
}

// Start states: a fresh run, a call left open by the log before, and every
// protocol slot but one already taken.
std::vector<Outcome> StartStates() {
  Outcome fresh;
  Outcome open;
  open.call.CallOpen = true;
  open.call.SpeedIndex = SpeedIndexOf(14400);
  open.tallies.FirstDate = "02/29/96";
  Outcome full = open;
  for (int slot = 0; slot + 1 < kProtocolSlots; ++slot) full.tallies.ProtocolNames[slot] = "P" + std::to_string(slot);
  return {fresh, open, full};
}

TEST_F(ScanPathsTest, RandomLogsGiveTheSameTalliesAndCallOnBothPaths) {
  std::mt19937 random(1996);
  const std::vector<Outcome> starts = StartStates();
  std::uniform_int_distribution<size_t> tinyBlock(1, 80);
  for (int round = 0; round < 4000; ++round) {
    const std::string log = RandomLog(random);
    const Outcome& start = starts[static_cast<size_t>(round) % starts.size()];
    ExpectBothPathsAgree(log, start, tinyBlock(random));
    ExpectBothPathsAgree(log, start, kLogBlockSize);
    if (HasFailure()) return;  // one log to look at is enough
  }
}

// Logs built to put each marker, line end and CR LF across a block boundary
// at every offset, and long lines that make the reader grow its room.
TEST_F(ScanPathsTest, MarkersAcrossBlockBoundariesGiveTheSameResult) {
  const std::vector<std::string> logs = {
      "10:15 A connected at 14400 bps on Fri, 03/01/96\r\n10:17 X downloaded from area 3 via Zmodem (CPS = 1650)\r\n"
      "------\r\n10:17 Y downloaded from area 3 via Zmodem (CPS = 1651)\r\n",
      "10:15 A connected at 2400 bps on Fri, 03/01/96\r------\r\r\n\n------ downloaded from via Kermit (CPS = 7)\r",
      "bps on at 300\n" + std::string(300, '-') + "\nbps on at 300 downloaded from via " + std::string(5000, 'Q') +
          " (CPS = 1)\n------\n",
      "x at 1200 bps on 01/02/03\n" + std::string(3000, 'y') + " downloaded from via Z (CPS = 9)\n-------\x1a------\n"};
  const Outcome fresh;
  for (const std::string& log : logs) {
    for (size_t blockSize = 1; blockSize <= 130; ++blockSize) ExpectBothPathsAgree(log, fresh, blockSize);
  }
}

// The lines whose fields the fast path reads by position, each with the
// field cut by the line end, unusual numbers and names, and the markers in
// an unusual order.
const std::vector<std::string> kEdgeLines = {
    // where the download markers stand
    "10:17 X downloaded from area 3 via Zmodem (CPS = 1650)",
    "10:17 X downloaded from area 3 via Zmodem (CPS = 1650",
    "10:17 X downloaded from area 3 via Zmodem (CPS = ",
    "10:17 X downloaded from area 3 via Zmodem (CPS =",
    "10:17 X downloaded from area 3 via Zmodem",
    "10:17 X downloaded from area 3 via ",
    "10:17 X downloaded from area 3 via",
    "downloaded from via Zmodem (CPS = 7)",
    "via Zmodem (CPS = 9) downloaded from area 3 via Kermit (CPS = 8)",
    "(CPS = 11) downloaded from via Kermit (CPS = 12)",
    "v( downloaded from via Kermit (CPS = 13)",
    std::string(40, 'v') + " downloaded from via Kermit (CPS = 14)",
    std::string(40, 'x') + " downloaded from via Kermit (CPS = 15)",
    "downloaded from downloaded from via via Kermit (CPS = (CPS = 16)",
    // protocol names
    "downloaded from via ABCDEFGHIJKL (CPS = 17)",
    "downloaded from via ABCDEFGHIJKLMNOP (CPS = 18)",
    "downloaded from via ABCDEFGHIJK (CPS = 19)",
    "downloaded from via  Zmodem (CPS = 20)",
    "downloaded from via \tZmodem\t8k (CPS = 21)",
    std::string("downloaded from via Z\0modem (CPS = 22)", 39),
    "downloaded from via HS/Link",
    "downloaded from via Z",
    // CPS values
    "downloaded from via Zmodem (CPS = 0001650)",
    "downloaded from via Zmodem (CPS = 1650.4)",
    "downloaded from via Zmodem (CPS = 1650.5)",
    "downloaded from via Zmodem (CPS = 16 50)",
    "downloaded from via Zmodem (CPS = 1650\t)",
    "downloaded from via Zmodem (CPS = 1650e1)",
    "downloaded from via Zmodem (CPS = 1650d)",
    "downloaded from via Zmodem (CPS = 1650E)",
    "downloaded from via Zmodem (CPS =   12)",
    "downloaded from via Zmodem (CPS = -5)",
    "downloaded from via Zmodem (CPS = +5)",
    "downloaded from via Zmodem (CPS = .5e3)",
    "downloaded from via Zmodem (CPS = 12345678)",
    "downloaded from via Zmodem (CPS = 123456789)",
    "downloaded from via Zmodem (CPS = 00000000000000000012)",
    "downloaded from via Zmodem (CPS = 99999999999)",
    "downloaded from via Zmodem (CPS = 1e400)",
    "downloaded from via Zmodem (CPS = x12)",
    // connect lines
    "10:15 A connected at 14400 bps on Fri, 03/01/96",
    "10:15 A connected at 14400 bps on Fri, 03/0",
    "10:15 A connected at 14400 bps on",
    "10:15 A connected at 14400 bps on Fri",
    "10:15 A connected at 14400 bps on Fri, ",
    "10:15 A connected at 2400",
    "bps on 03/01/96 at 2400",
    "10:15 A connected at 2400 5 bps on Fri, 03/01/96",
    "10:15 A connected at 24 00 bps on Fri, 03/01/96",
    "10:15 A connected at 2400.0 bps on Fri, 03/01/96",
    "10:15 A connected at 1200e0 bps on Fri, 03/01/96",
    "10:15 A connected at 0300 bps on Fri, 03/01/96",
    "10:15 A connected at +2400 bps on Fri, 03/01/96",
    "10:15 A connected at \t2400 bps on Fri, 03/01/96",
    "10:15 A connected at 2400\t\tbps on Fri, 03/01/96",
    "10:15 A connected at 115200 bps on Fri, 03/01/96",
    "10:15 A connected at 33600bps on Fri, 03/01/96",
    "10:15 A connected at 9999 bps on Fri, 03/01/96",
    // the bytes before "bps on" those of a known speed, the line's first " at " elsewhere
    "10:15 PAT at HOME connected at 2400 bps on Fri, 03/01/96",
    "10:15 A connected at at 2400 bps on Fri, 03/01/96",
    "10:15 A connected at 12400 bps on Fri, 03/01/96",
    " at 300 bps on Fri, 03/01/96",
    "at 300 bps on Fri, 03/01/96",
    "------ connected at 2400 bps on Fri, 03/01/96 downloaded from via Zmodem (CPS = 99)",
    "at 2400 bps on 03/01/96 downloaded from via Zmodem (CPS = 98)",
    // separators
    "------",
    "-----",
    "------------------------------------------------------------------------------------------ downloaded from via "
    "Zmodem (CPS = 97)",
    "------ downloaded from via Zmodem",
    "------downloaded from via Zmodem (CPS = 96)"};

const std::vector<std::string> kLineEnds = {"\r\n", "\n", "\r", "\n\r"};

// Each edge line inside a call and after a separator, with every line end,
// at offsets that put its markers at every place in a vector, read in runs
// of many sizes, so that lines also meet the end of a run; with lines after
// them or without, as the fast path leaves the last bytes of a run to the
// rules.
TEST_F(ScanPathsTest, EdgeLinesGiveTheSameResultWhereverTheyStand) {
  const std::vector<Outcome> starts = StartStates();
  const std::vector<size_t> blockSizes = {1, 2, 3, 7, 16, 31, 32, 33, 64, 97, 128, kLogBlockSize};
  size_t round = 0;
  for (const std::string& edge : kEdgeLines) {
    for (const std::string& end : kLineEnds) {
      std::string filler;
      for (int line = 0; line < 5; ++line) filler += "10:18 Read 12 messages in conference 2" + end;
      for (size_t shift = 0; shift < 66; shift += 3, ++round) {
        const std::string pad(shift, ' ');
        const std::string body = "10:15 A connected at 14400 bps on Fri, 03/01/96" + end + pad + edge + end +
                                 "------" + end + pad + edge + end + pad + edge;
        const Outcome& start = starts[round % starts.size()];
        for (const std::string& log : {body, body + end + filler, body + end + pad + edge + end + filler}) {
          for (const size_t blockSize : blockSizes) ExpectBothPathsAgree(log, start, blockSize);
        }
        if (HasFailure()) return;
      }
    }
  }
}

// The scan tracks where lines start as it moves on a block at a time: lines
// of every length up to a few blocks in front of the lines that matter put
// their starts, their markers and the near misses of both ("-" inside a
// line, a "d" or "b" that starts no marker) at every place in a block and
// in the blocks before the one that holds the marker.
TEST_F(ScanPathsTest, LinesOfEveryLengthBeforeTheMarkersGiveTheSameResult) {
  const std::vector<std::string> fillers = {"x", "-d-b-", "downloaded fro", "bps o ------"};
  const std::string tail(400, 'z');
  const Outcome fresh;
  for (const std::string& filler : fillers) {
    for (const std::string& end : kLineEnds) {
      for (size_t length = 0; length <= 200; ++length) {
        std::string before;
        while (before.size() < length) before += filler;
        before.resize(length);
        const std::string log = before + end + before + " connected at 14400 bps on Fri, 03/01/96" + end + before +
                                " downloaded from area 3 via Zmodem (CPS = 1650)" + end + before + end +
                                "------" + before + end + before + " at 2400 bps on 03/02/96" + end + tail;
        for (const size_t blockSize : {size_t{7}, size_t{64}, kLogBlockSize}) ExpectBothPathsAgree(log, fresh, blockSize);
        if (HasFailure()) return;
      }
    }
  }
}

// The lines of `text` up to its first Ctrl-Z through ReadLogLine, cut at
// every CR and LF.
Outcome RulesUpToCtrlZ(std::string_view text) {
  Outcome outcome;
  text = text.substr(0, text.find('\x1a'));
  size_t lineStart = 0;
  for (size_t pos = 0; pos <= text.size(); ++pos) {
    if (pos < text.size() && text[pos] != '\r' && text[pos] != '\n') continue;
    ReadLogLine(text.substr(lineStart, pos - lineStart), outcome.tallies, outcome.call);
    lineStart = pos + 1;
  }
  return outcome;
}

// Runs handed to ReadLogLines directly, cut anywhere: the last line of a run
// may end without a line end, its digits or name right at the run's end.
TEST_F(ScanPathsTest, RunsCutAnywhereGiveTheSameResultAsTheirLines) {
  const std::string log =
      "10:15 A connected at 14400 bps on Fri, 03/01/96\r\n10:17 X downloaded from area 3 via Zmodem (CPS = 1650)\r\n"
      "10:17 Y downloaded from area 3 via Ymodem-G (CPS = 987)\n------\r10:15 B connected at 2400 bps on Sat, "
      "03/02/96\n------ downloaded from via Kermit (CPS = 12)\r\n";
  for (size_t cut = 0; cut <= log.size(); ++cut) {
    for (const std::string_view run : {std::string_view(log).substr(0, cut), std::string_view(log).substr(cut)}) {
      const Outcome lineByLine = RulesUpToCtrlZ(run);
      for (const ScanWidth width : Widths()) {
        Outcome fast;
        ReadLogLinesWith(width, run, fast.tallies, fast.call);
        ExpectSame(lineByLine, fast, std::string(run));
      }
    }
    if (HasFailure()) return;
  }
}

// A Ctrl-Z ends the text wherever it stands: in a line that is read or one
// passed over, in a marker, a number or a name, at a line's start or end,
// far from the text's end or near it, with lines that would count after
// it. The scan reads the lines before it and says where it stands.
TEST_F(ScanPathsTest, ACtrlZEndsTheTextWhereverItStands) {
  std::string call =
      "10:15 A connected at 14400 bps on Fri, 03/01/96\r\n10:16 Read 2 messages\r\n"
      "10:17 X downloaded from area 3 via Zmodem (CPS = 1650)\r\n"
      "10:18 Y downloaded from area 3 via Ymodem-G (CPS = 987)\n------\r\n";
  std::string log;
  while (log.size() < 5000) log += call;
  for (size_t at = 0; at <= log.size(); ++at) {
    const std::string text = log.substr(0, at) + "\x1a" + log.substr(at);
    const Outcome rules = RulesUpToCtrlZ(text);
    for (const ScanWidth width : Widths()) {
      Outcome fast;
      EXPECT_EQ(ReadLogLinesWith(width, text, fast.tallies, fast.call), at) << "Ctrl-Z at " << at;
      ExpectSame(rules, fast, "Ctrl-Z at " + std::to_string(at));
    }
    if (HasFailure()) return;
  }
  // Without one the whole text is read.
  Outcome fast;
  EXPECT_EQ(ReadLogLines(log, fast.tallies, fast.call), log.size());
  ExpectSame(RulesUpToCtrlZ(log), fast, "no Ctrl-Z");
}

// More protocols than slots, from a fresh start and from tallies that
// already hold names, some of them twice or past a free slot.
TEST_F(ScanPathsTest, MoreProtocolsThanSlotsGiveTheSameSlotsAndCounts) {
  std::string log = "10:15 A connected at 14400 bps on Fri, 03/01/96\r\n";
  for (int round = 0; round < 3; ++round) {
    for (int protocol = 0; protocol < 30; ++protocol) {
      log += "10:17 X downloaded from area 3 via P" + std::to_string(protocol * 7 % 30) + " (CPS = " +
             std::to_string(100 + protocol) + ")\r\n";
      if (protocol % 9 == 8) log += "------\r\n10:15 A connected at 2400 bps on Fri, 03/01/96\r\n";
    }
  }
  Outcome gaps;
  gaps.tallies.ProtocolNames[0] = "P3";
  gaps.tallies.ProtocolNames[2] = "P4";
  gaps.tallies.ProtocolNames[3] = "P3";
  gaps.tallies.ProtocolNames[4] = std::string(20, 'P');
  gaps.tallies.ProtocolNames[6] = "P9";
  std::vector<Outcome> starts = StartStates();
  starts.push_back(gaps);
  for (const Outcome& start : starts) {
    for (const size_t blockSize : {size_t{1}, size_t{100}, kLogBlockSize}) ExpectBothPathsAgree(log, start, blockSize);
  }
}

// A sum that overflows stops both paths at the same download, with the
// tallies as that download found them.
TEST_F(ScanPathsTest, AnOverflowStopsBothPathsAtTheSameDownload) {
  const std::string log =
      "10:15 A connected at 14400 bps on Fri, 03/01/96\r\n10:17 X downloaded from via Zmodem (CPS = 1000)\r\n"
      "10:17 X downloaded from via Kermit (CPS = 2000)\r\n10:17 X downloaded from via Zmodem (CPS = 3)\r\n";
  Outcome nearTotal;
  nearTotal.tallies.ProtocolNames[0] = "Zmodem";
  nearTotal.tallies.CpsTotal[0][7] = INT32_MAX - 1002;
  Outcome nearCount = nearTotal;
  nearCount.tallies.CpsTotal[0][7] = 0;
  nearCount.tallies.DownloadCount[0][7] = INT32_MAX - 1;
  Outcome nearShown;
  nearShown.tallies.DownloadsShown = INT32_MAX - 2;
  for (const Outcome& start : {nearTotal, nearCount, nearShown}) {
    for (const size_t blockSize : {size_t{5}, kLogBlockSize}) {
      const Outcome lineByLine = LineByLine(log, start, blockSize);
      EXPECT_EQ(lineByLine.failure, failure::kOverflow);
      for (const ScanWidth width : Widths()) ExpectSame(lineByLine, Fast(log, start, blockSize, width), log);
    }
  }
}

TEST_F(ScanPathsTest, TheRunsOfLinesHoldTheLinesOfNextInOrder) {
  std::mt19937 random(2024);
  for (int round = 0; round < 1000; ++round) {
    const std::string log = RandomLog(random);
    const size_t blockSize = 1 + static_cast<size_t>(round) % 70;
    std::vector<std::string> byLine;
    std::vector<std::string> byRun;
    Outcome unused;
    Read(log, blockSize, [&](LogLineReader& reader) {
      std::string_view line;
      while (reader.Next(line)) byLine.emplace_back(line);
    }, unused);
    Read(log, blockSize, [&](LogLineReader& reader) {
      std::string_view lines;
      while (reader.NextLines(lines)) {
        // Cut the run as Next cuts: CR LF is one line end (the reader drops
        // the LF of a CR that ends a run).
        size_t start = 0;
        for (size_t pos = 0; pos < lines.size(); ++pos) {
          if (lines[pos] != '\n' && lines[pos] != '\r') continue;
          byRun.emplace_back(lines.substr(start, pos - start));
          if (lines[pos] == '\r' && pos + 1 < lines.size() && lines[pos + 1] == '\n') ++pos;
          start = pos + 1;
        }
        if (start < lines.size()) byRun.emplace_back(lines.substr(start));
      }
    }, unused);
    ASSERT_EQ(byRun, byLine) << "log " << ::testing::PrintToString(log) << ", block size " << blockSize;
  }
}

}  // namespace
}  // namespace baudstat
