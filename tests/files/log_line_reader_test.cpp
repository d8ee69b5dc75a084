#include "files/log_line_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "support/case_name.h"
#include "doubles/memory_file_system.h"
#include "files/text_files.h"

namespace baudstat {
namespace {

using testing::CaseName;

class LogLineReaderTest : public ::testing::Test {
 protected:
  // Each line is copied, since a view owns no bytes and the reader is gone on return. "LOG" finds
  // "/LOG" because the current directory starts at the root.
  std::vector<std::string> LinesOf(const std::string& text, size_t blockSize = kLogBlockSize) {
    fs.AddFile("/LOG", text);
    const int fileNumber = files.OpenInput("LOG");
    LogLineReader reader(files, fileNumber, blockSize);
    std::vector<std::string> lines;
    std::string_view line;
    while (reader.Next(line)) {
      lines.emplace_back(line);
      // Sampled after every line, so that room taken for one long line is seen before the reader
      // gives it back.
      largestRoom = std::max(largestRoom, reader.Capacity());
    }
    finalRoom = reader.Capacity();
    files.Close(fileNumber);
    return lines;
  }

  MemoryFileSystem fs;
  TextFiles files{fs};
  size_t largestRoom = 0;
  size_t finalRoom = 0;
};

using Lines = std::vector<std::string>;

struct SplitCase {
  const char* name;
  std::string text;
  Lines expected;
};
void PrintTo(const SplitCase& c, std::ostream* os) { *os << c.name; }


class LineEndTest : public LogLineReaderTest, public ::testing::WithParamInterface<SplitCase> {};

TEST_P(LineEndTest, CutsTheTextIntoLines) { EXPECT_EQ(LinesOf(GetParam().text), GetParam().expected); }

// The literals are split after \x1a because a hex escape would swallow a following "b" as one more
// digit. The NUL case gives its length, 5, or the string would end at the NUL. Text before a
// Ctrl-Z still counts as a line; a Ctrl-Z with nothing before it adds none.
INSTANTIATE_TEST_SUITE_P(
    Texts, LineEndTest,
    ::testing::Values(SplitCase{"EmptyText", "", {}}, SplitCase{"LastLineWithoutEnd", "a\r\nb", {"a", "b"}},
                      SplitCase{"CrLf", "a\r\nb\r\n", {"a", "b"}}, SplitCase{"LfOnly", "a\nb\n", {"a", "b"}},
                      SplitCase{"CrOnly", "a\rb\r", {"a", "b"}}, SplitCase{"EmptyLine", "\r\n", {""}},
                      SplitCase{"TwoCrsAreTwoEnds", "a\r\rb", {"a", "", "b"}},
                      SplitCase{"LfCrIsTwoEnds", "a\n\rb", {"a", "", "b"}},
                      SplitCase{"CtrlZEndsTheText", "a\x1a" "b\r\nc", {"a"}},
                      SplitCase{"CtrlZAfterLineEnd", "a\r\n\x1a" "b\r\n", {"a"}},
                      SplitCase{"CtrlZAlone", "\x1a", {}}, SplitCase{"CtrlZAfterCr", "a\r\x1a\n", {"a"}},
                      SplitCase{"NulIsACharacter", std::string("a\0b\r\n", 5), {std::string("a\0b", 3)}}),
    CaseName());

TEST_F(LogLineReaderTest, EveryBlockSizeGivesTheSameLines) {
  const std::string text = "first\r\nsecond\nthird\rfourth\r\n\r\nsixth\n\rlast";
  const Lines expected{"first", "second", "third", "fourth", "", "sixth", "", "last"};
  // The text is 41 bytes, so sizes run from 1, which parts every CR from its LF, to 42, which
  // takes it all in one block.
  for (size_t blockSize = 1; blockSize <= text.size() + 1; ++blockSize) {
    fs.Remove("/LOG");
    EXPECT_EQ(LinesOf(text, blockSize), expected) << "block size " << blockSize;
  }
}

TEST_F(LogLineReaderTest, ALineLongerThanTheBlockIsWholeAndTheRoomShrinksBack) {
  const size_t blockSize = 64;
  const std::string longLine(5000, 'x');
  std::string text = "short\r\n" + longLine + "\r\n";
  for (int i = 0; i < 2000; ++i) text += "line " + std::to_string(i) + "\r\n";
  const Lines lines = LinesOf(text, blockSize);
  ASSERT_EQ(lines.size(), 2002u);
  EXPECT_EQ(lines[1], longLine);
  EXPECT_EQ(lines[2001], "line 1999");
  // The whole text is over 25,000 bytes and the bound is 20,000, so a reader that gathered the
  // file instead of reusing its room would fail.
  EXPECT_LE(largestRoom, 4 * longLine.size());
  EXPECT_EQ(finalRoom, blockSize);
}

// Left to the caller, a Ctrl-Z in whole lines is handed out with them; one
// in a line that runs on past what was read ends the text there, so that
// the room does not grow through what follows it.
TEST_F(LogLineReaderTest, LeftToTheCallerACtrlZEndsOnlyARunningLine) {
  const size_t blockSize = 64;
  // The first 8 bytes are two whole lines, handed out with the Ctrl-Z among them. The line from
  // "d" on does not end within the first 64 bytes, so its Ctrl-Z cuts it to "d", and "e" is not
  // reached.
  const std::string text = "a\x1a" "b\r\nc\r\nd\x1a" + std::string(5000, 'x') + "\r\ne\r\n";
  fs.AddFile("/LOG", text);
  const int fileNumber = files.OpenInput("LOG");
  LogLineReader reader(files, fileNumber, blockSize, CtrlZ::kCallerEnds);
  std::string handedOut;
  std::string_view lines;
  while (reader.NextLines(lines)) {
    handedOut += lines;
    largestRoom = std::max(largestRoom, reader.Capacity());
  }
  files.Close(fileNumber);
  EXPECT_EQ(handedOut, "a\x1a" "b\r\nc\r\nd");
  EXPECT_LE(largestRoom, 2 * blockSize);
}

// The lines, one by one, and the runs of lines the reader hands out.
Lines EachLine(LogLineReader& reader) {
  Lines lines;
  for (std::string_view line; reader.Next(line);) lines.emplace_back(line);
  return lines;
}
// The runs' bytes, each LF after a CR left out: where the runs are cut
// follows the room the reader has, and so does whether the LF of a CR LF
// is handed out (an empty line, which no reader of lines counts).
std::string AllRuns(LogLineReader& reader) {
  std::string runs;
  for (std::string_view lines; reader.NextLines(lines);) {
    for (const char c : lines) {
      if (!(c == '\n' && !runs.empty() && runs.back() == '\r')) runs += c;
    }
  }
  return runs;
}

// A text held whole (a file's view) is cut as its file is, block by block,
// at every block size and whoever ends the text at a Ctrl-Z.
TEST_F(LogLineReaderTest, ATextHeldWholeGivesWhatItsFileGives) {
  const std::vector<std::string> texts = {
      "", "a\r\nb", "a\r\nb\r\n", "a\rb\r\n\n\r", "first\r\nsecond\nthird\rfourth\r\n\r\nsixth\n\rlast",
      "a\x1a" "b\r\nc\r\nd\x1a" + std::string(300, 'x') + "\r\ne\r\n", "a\r\n\x1a", "\x1a", "a\r\x1a\n",
      "short\r\n" + std::string(500, 'y') + "\r\nend"};
  for (const std::string& text : texts) {
    for (const size_t blockSize : {size_t{1}, size_t{2}, size_t{3}, size_t{7}, size_t{64}, kLogBlockSize}) {
      for (const CtrlZ ctrlZ : {CtrlZ::kReaderEnds, CtrlZ::kCallerEnds}) {
        fs.AddFile("/LOG", text);
        const int fileNumber = files.OpenInput("LOG");
        LogLineReader fromFile(files, fileNumber, blockSize, ctrlZ);
        const Lines fileLines = EachLine(fromFile);
        files.Close(fileNumber);
        const int again = files.OpenInput("LOG");
        LogLineReader runsFromFile(files, again, blockSize, ctrlZ);
        const std::string fileRuns = AllRuns(runsFromFile);
        files.Close(again);
        const MemoryFileView view(text, false);
        LogLineReader whole(view, blockSize, ctrlZ);
        LogLineReader runsWhole(view, blockSize, ctrlZ);
        const std::string where = "block size " + std::to_string(blockSize) + ", text of " +
                                  std::to_string(text.size()) + ", caller ends: " +
                                  std::to_string(ctrlZ == CtrlZ::kCallerEnds);
        EXPECT_EQ(EachLine(whole), fileLines) << where;
        EXPECT_EQ(AllRuns(runsWhole), fileRuns) << where;
      }
    }
  }
}

// A line far longer than a block, for a caller that ends the text at a
// Ctrl-Z: the running line is searched for one once, not again at every
// block uncovered or read, which made a long line quadratic.
TEST_F(LogLineReaderTest, ALongRunningLineIsSearchedForACtrlZOnce) {
  constexpr size_t kBlock = 4096;
  const std::string text = "first\r\n" + std::string(4 << 20, 'x') + "\r\nlast\x1a" + "after\r\n";
  fs.AddFile("/LOG", text);
  const int fileNumber = files.OpenInput("LOG");
  LogLineReader fromFile(files, fileNumber, kBlock, CtrlZ::kCallerEnds);
  const std::string fileRuns = AllRuns(fromFile);
  files.Close(fileNumber);
  const MemoryFileView view(text, false);
  LogLineReader whole(view, kBlock, CtrlZ::kCallerEnds);
  const std::string viewRuns = AllRuns(whole);
  EXPECT_EQ(viewRuns, fileRuns);
  for (const LogLineReader* reader : {&fromFile, &whole}) {
    EXPECT_LE(reader->RunningLineBytesSearched(), text.size() + kBlock);
    EXPECT_GT(reader->RunningLineBytesSearched(), size_t{4 << 20} / 2);
  }
}

}  // namespace
}  // namespace baudstat
