#include "run/export_run.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <variant>

#include "console/screen_layout.h"
#include "core/cp437.h"
#include "doubles/memory_platform.h"
#include "support/schema_check.h"

namespace baudstat::testing {

namespace {
constexpr const char* kLineEnd = "\r\n";
// Counted from 0, so this is the sixth line, and the rule that closes the heading is at index 8.
constexpr size_t kDateLineIndex = 5;
constexpr size_t kHeadingLines = 9;  // up to the rule under the column heading
// Holds the report's own CP437 bytes, and is compared with lines that have not been converted to
// UTF-8.
const std::string kRule = std::string(8, ' ') + std::string(61, '\xCD');
const std::string kBlankLine = " ";
const std::string kDateLineStart = std::string(23, ' ') + "Date range: ";

// The columns of a detail line and a share line.
constexpr size_t kDetailNameAt = 14;
// The name fills columns 14 to 25 and the speed starts right behind it at 26. The numbers are
// right-aligned: the speed ends before 36, the count before 46 and the average before 59.
constexpr size_t kDetailNameWidth = 12;
constexpr size_t kBaudAt = 26;
constexpr size_t kBaudWidth = 10;
constexpr size_t kCountAt = 39;
constexpr size_t kCountWidth = 7;
constexpr size_t kAverageAt = 46;
constexpr size_t kAverageWidth = 13;
// The share field is just wide enough for "100.0".
constexpr size_t kShareNameAt = 25;
constexpr size_t kShareNameWidth = 14;
constexpr size_t kShareAt = 39;
constexpr size_t kShareWidth = 5;

// A missing file and an empty one both come back as an empty string.
std::string Contents(const MemoryPlatform& mp, const std::string& path) {
  return mp.files.Exists(path) ? mp.files.Contents(path) : std::string();
}

std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Only CR and LF together end a line, and text after the last such pair is dropped.
std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end = text.find(kLineEnd); end != std::string::npos; end = text.find(kLineEnd, start)) {
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

// A column of the report as a number: its thousands separators dropped.
int64_t NumberIn(const std::string& line, size_t at, size_t width) {
  // Dropping the point as well turns a share of 14.3 into 143 tenths. A minus sign is kept. A
  // column without digits makes stoll throw.
  std::string digits;
  for (const char c : line.substr(at, width)) {
    if (c != ',' && c != ' ' && c != '.') digits += c;
  }
  return std::stoll(digits);
}

// The name field of the report in UTF-8: the name and the blanks that pad
// it to the field's width, one blank for each character missing.
std::string PaddedName(const std::string& utf8Name, size_t width) {
  // Counts every byte that does not continue a UTF-8 character, since the width is in characters
  // and not in bytes. A name wider than the field is returned uncut, and the test on the width
  // keeps the unsigned subtraction from wrapping.
  const size_t characters =
      static_cast<size_t>(std::count_if(utf8Name.begin(), utf8Name.end(), [](char c) { return (c & 0xC0) != 0x80; }));
  return utf8Name + std::string(width > characters ? width - characters : 0, ' ');
}

struct ReportDetail {
  std::string name;  // the field, in UTF-8
  int64_t bps;
  int64_t count;
  std::string average;  // the column's text: a long negative value loses its sign to the width
};

struct ReportShare {
  std::string name;
  int64_t tenths;
};

// The same index in protocols and shares stands for the same protocol.
struct ReadReport {
  std::string dateLine;
  std::vector<std::vector<ReportDetail>> protocols;  // one block of detail lines per used slot
  std::vector<ReportShare> shares;
};

// Reads the heading, then the detail blocks up to the next rule, then the shares. A report that
// breaks off after the heading gives short lists, which the size checks in
// ExpectJsonAgreesWithReport catch.
ReadReport ReadFixedReport(const std::string& report) {
  const std::vector<std::string> lines = LinesOf(report);
  ReadReport read;
  if (lines.size() < kHeadingLines) {
    ADD_FAILURE() << "the report is cut short:\n" << report;
    return read;
  }
  read.dateLine = lines[kDateLineIndex];
  EXPECT_EQ(lines[kHeadingLines - 1], kRule);
  size_t index = kHeadingLines;
  std::vector<ReportDetail> block;
  for (; index < lines.size() && lines[index] != kRule; ++index) {
    const std::string& line = lines[index];
    if (line == kBlankLine) {
      read.protocols.push_back(std::move(block));
      // A moved-from vector has no promised content, so it is cleared before the next block.
      block.clear();
      continue;
    }
    // The fields are cut out before conversion: in CP437 a character is one byte, while in UTF-8
    // an accented letter would shift the columns behind it.
    block.push_back(ReportDetail{Cp437ToUtf8(line.substr(kDetailNameAt, kDetailNameWidth)),
                                 NumberIn(line, kBaudAt, kBaudWidth), NumberIn(line, kCountAt, kCountWidth),
                                 Trimmed(line.substr(kAverageAt))});
  }
  EXPECT_TRUE(block.empty()) << "each protocol's detail lines end with a blank line";
  // The rule, PERCENTAGES, the rule, a blank line; the shares; a blank line.
  index += 4;
  // Stops one short of the end to leave out the closing blank line.
  for (; index + 1 < lines.size(); ++index) {
    const std::string& line = lines[index];
    read.shares.push_back(
        ReportShare{Cp437ToUtf8(line.substr(kShareNameAt, kShareNameWidth)), NumberIn(line, kShareAt, kShareWidth)});
  }
  return read;
}

// The average column's text for a value: thousands separated, cut to the
// column's rightmost characters.
std::string AverageText(int64_t value) {
  // A comma goes before a digit when a multiple of three digits remains, as in 1,234,567. For
  // -1234567890 the text is 14 characters long, and the cut to 13 takes the minus sign away, as
  // the report's column does.
  const std::string digits = std::to_string(value < 0 ? -value : value);
  std::string text;
  for (size_t index = 0; index < digits.size(); ++index) {
    if (index > 0 && (digits.size() - index) % 3 == 0) text += ',';
    text += digits[index];
  }
  if (value < 0) text.insert(0, 1, '-');
  return text.size() > kAverageWidth ? text.substr(text.size() - kAverageWidth) : text;
}

// Rounded toward minus infinity.
int64_t FloorQuotient(int64_t total, int64_t count) {
  // Division in C++ rounds toward zero, so a negative total with a remainder goes down by one: -7
  // over 2 gives -3, then -4. The count must be positive.
  int64_t quotient = total / count;
  if (total % count != 0 && total < 0) --quotient;
  return quotient;
}
}  // namespace

ExportRun RunExportBoard(const ExportBoard& board, const RunRequest& request, const ScanSettings& settings,
                         MemoryFileSystem::Views views) {
  MemoryPlatform mp;
  mp.files.GiveViews(views);
  mp.files.SetCurrentDirectory("/bbs");
  mp.files.AddDirectory("/exports");
  mp.files.AddFile("/bbs/MAKEWILD.DAT", MakeConfig(board.config));
  for (const auto& [name, bytes] : board.logs) mp.files.AddFile("/bbs/" + name, bytes);
  Baudstat program(mp.platform);
  program.scanSettings = settings;
  program.request = request;
  program.request.nodeText = board.commandLine;
  ExportRun run;
  run.status = program.Run();
  for (int row = 1; row <= mp.screen.Rows(); ++row) {
    for (int column = 1; column <= 80; ++column) {
      run.screen += static_cast<char>(mp.screen.At(row, column).character);
      run.screen += static_cast<char>(mp.screen.At(row, column).attribute);
    }
  }
  run.screen += "cursor " + std::to_string(mp.screen.CursorRow()) + "," + std::to_string(mp.screen.CursorColumn());
  if (!program.record.reportName.empty()) run.report = Contents(mp, "/bbs/" + program.record.reportName);
  run.json = Contents(mp, kJsonPath);
  run.csv = Contents(mp, kCsvPath);
  run.standardOutput = program.record.standardOutput;
  if (!run.json.empty()) KeepForSchemaCheck(run.json);
  if (nlohmann::json::accept(run.standardOutput)) KeepForSchemaCheck(run.standardOutput);
  // The final screen has moved up one row from where the run wrote it.
  run.liveCount = Trimmed(mp.screen.TextAt(layout::kCountRow - 1, layout::kCountColumn, 12));
  for (const auto& tone : mp.speaker.tones) run.tones.push_back(tone.frequency);
  run.slept = mp.clock.Slept();
  run.openFiles = mp.platform.textFiles.OpenCount();
  return run;
}

RunRequest WithExports(const ExportRequest& exports, const DateRange& range) {
  RunRequest request;
  request.exports = exports;
  request.dates = range;
  return request;
}

RunRequest JsonAndCsvFiles(const DateRange& range) {
  return WithExports(ExportRequest{kJsonPath, kCsvPath, std::nullopt}, range);
}

// A refusal is recorded as a failure and default options are returned, so the caller goes on but
// the test cannot pass.
RunOptions OptionsOf(const std::vector<std::string>& arguments) {
  const auto read = ReadRunOptions(arguments);
  if (const auto* refused = std::get_if<OptionsError>(&read)) {
    ADD_FAILURE() << refused->line;
    return {};
  }
  return std::get<RunOptions>(read);
}

void ExpectJsonAgreesWithReport(const ExportRun& run, int32_t logsRead) {
  ASSERT_EQ(run.status, 0);
  ASSERT_FALSE(run.json.empty()) << "no JSON written";
  const nlohmann::json json = nlohmann::json::parse(run.json);
  const ReadReport report = ReadFixedReport(run.report);

  EXPECT_EQ(Cp437ToUtf8(report.dateLine), kDateLineStart + json["first_date_text"].get<std::string>() + " to " +
                                              json["last_date_text"].get<std::string>());
  EXPECT_EQ(json["logs_read"], logsRead);
  EXPECT_EQ(std::to_string(json["counted"].get<int64_t>()), run.liveCount);

  const nlohmann::json& protocols = json["protocols"];
  ASSERT_EQ(protocols.size(), report.protocols.size()) << "one entry per protocol the report lists";
  ASSERT_EQ(protocols.size(), report.shares.size());
  int64_t downloads = 0;
  for (size_t slot = 0; slot < protocols.size(); ++slot) {
    const nlohmann::json& protocol = protocols[slot];
    const std::string name = protocol["name"].get<std::string>();
    const std::vector<ReportDetail>& details = report.protocols[slot];
    const nlohmann::json& speeds = protocol["speeds"];
    ASSERT_EQ(speeds.size(), details.size()) << name;
    for (size_t line = 0; line < details.size(); ++line) {
      const nlohmann::json& speed = speeds[line];
      const std::string where = name + " at " + std::to_string(details[line].bps);
      EXPECT_EQ(PaddedName(name, kDetailNameWidth), details[line].name) << where;
      EXPECT_EQ(speed["bps"], details[line].bps) << where;
      EXPECT_EQ(speed["downloads"], details[line].count) << where;
      EXPECT_EQ(AverageText(speed["cps_average"]), details[line].average) << where;
      EXPECT_EQ(speed["cps_average"], FloorQuotient(speed["cps_total"], speed["downloads"])) << where;
      downloads += speed["downloads"].get<int64_t>();
    }
    EXPECT_EQ(PaddedName(name, kShareNameWidth), report.shares[slot].name);
    EXPECT_DOUBLE_EQ(protocol["share_percent"].get<double>(), static_cast<double>(report.shares[slot].tenths) / 10.0) << name;
  }
  EXPECT_EQ(json["counted"], downloads) << "counted is the sum of the report's counts";
}

int64_t DownloadLinesIn(const std::string& log) {
  // Without a Ctrl-Z, find returns npos and the whole log is kept.
  const std::string text = log.substr(0, log.find('\x1A'));
  int64_t lines = 0;
  size_t start = 0;
  // A CR LF pair yields an empty line in between, which adds nothing. The last line counts even
  // without a line end, and a line that holds the words twice counts once.
  while (start <= text.size()) {
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string::npos) end = text.size();
    if (text.substr(start, end - start).find("downloaded from") != std::string::npos) ++lines;
    start = end + 1;
  }
  return lines;
}

}  // namespace baudstat::testing
