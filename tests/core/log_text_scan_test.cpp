#include "core/log_text_scan.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "files/log_line_reader.h"
#include "core/log_line_rules.h"
#include "doubles/memory_file_system.h"
#include "core/runtime_failure.h"
#include "files/text_files.h"
#include "support/speed_index.h"

namespace baudstat {
namespace {

using testing::SpeedIndexOf;

// What a scan leaves behind: the tallies, the call, and the failure that
// ended it (0 when it ran to the end).
struct Outcome {
  TransferTallies tallies;
  CallState call;
  int failure = 0;
};

void ExpectSame(const Outcome& lineByLine, const Outcome& fast, const std::string& log) {
  const auto& a = lineByLine.tallies;
  const auto& b = fast.tallies;
  const std::string where = "log " + ::testing::PrintToString(log);
  EXPECT_EQ(lineByLine.failure, fast.failure) << where;
  EXPECT_EQ(lineByLine.call.CallOpen, fast.call.CallOpen) << where;
  EXPECT_EQ(lineByLine.call.SpeedIndex, fast.call.SpeedIndex) << where;
  EXPECT_EQ(a.ProtocolNames, b.ProtocolNames) << where;
  for (int slot = 0; slot < kProtocolSlots; ++slot) {
    for (int speed = 0; speed < kSpeedCount; ++speed) {
      EXPECT_EQ(a.DownloadCount[slot][speed], b.DownloadCount[slot][speed]) << where;
      EXPECT_EQ(a.CpsTotal[slot][speed], b.CpsTotal[slot][speed]) << where;
    }
  }
  EXPECT_EQ(a.FirstDate, b.FirstDate) << where;
  EXPECT_EQ(a.LastDate, b.LastDate) << where;
  EXPECT_EQ(a.DownloadsShown, b.DownloadsShown) << where;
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

  // Runs of lines through the scan that reads only the lines that matter.
  Outcome Fast(const std::string& log, const Outcome& start, size_t blockSize) {
    Outcome outcome = start;
    Read(log, blockSize, [&](LogLineReader& reader) {
      std::string_view lines;
      while (reader.NextLines(lines)) ReadLogLines(lines, outcome.tallies, outcome.call);
    }, outcome);
    return outcome;
  }

  template <class Body>
  void Read(const std::string& log, size_t blockSize, Body body, Outcome& outcome) {
    fs.AddFile("/LOG", log);
    const int fileNumber = files.OpenInput("LOG");
    try {
      LogLineReader reader(files, fileNumber, blockSize);
      body(reader);
    } catch (const RuntimeFailure& failure) {
      outcome.failure = failure.number;
    }
    files.Close(fileNumber);
    fs.Remove("/LOG");
  }

  void ExpectBothPathsAgree(const std::string& log, const Outcome& start, size_t blockSize) {
    ExpectSame(LineByLine(log, start, blockSize), Fast(log, start, blockSize), log);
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
