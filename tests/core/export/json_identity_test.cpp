// The direct JSON writer against the nlohmann tree dumped with an indent of
// two: the same bytes for every audit, whatever its texts and numbers.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "checks/board_run.h"
#include "core/audit/audit_builder.h"
#include "core/export/json_export.h"
#include "core/export/json_reference.h"
#include "support/case_name.h"
#include "support/example_audit.h"
#include "support/read_file.h"

namespace baudstat {
namespace {

constexpr int64_t kMost = std::numeric_limits<int64_t>::max();
constexpr int64_t kLeast = std::numeric_limits<int64_t>::min();
constexpr int32_t kMost32 = std::numeric_limits<int32_t>::max();
constexpr int32_t kLeast32 = std::numeric_limits<int32_t>::min();

void ExpectSameBytes(const AuditReport& report) {
  const std::string direct = JsonExport(report);
  const std::string reference = testing::ReferenceJsonExport(report);
  ASSERT_EQ(direct.size(), reference.size());
  EXPECT_EQ(direct, reference);
}

// Every byte but the ones a text of the logs cannot hold, in code page 437.
std::string EveryCp437Byte() {
  std::string bytes;
  for (int byte = 1; byte < 256; ++byte) bytes += static_cast<char>(byte);
  return bytes;
}

// Bytes that are written as escapes: quotes, backslashes and every control
// character, between plain ASCII and UTF-8.
std::string EveryEscape() {
  std::string text = "a\"b\\c/d";
  for (int byte = 0; byte < 0x20; ++byte) text += static_cast<char>(byte);
  return text + "\x7F" + "\xC3\xA9 \xE2\x95\x90";
}

AuditReport WithEveryText(const std::string& cp437, const std::string& utf8) {
  AuditReport report = testing::CombinedAudit();
  report.generatorVersion = utf8;
  report.generated = utf8;
  report.bbsName = cp437;
  report.firstDate = cp437;
  report.lastDate = "\"" + cp437;
  report.figures.protocols[0].name = cp437;
  report.figures.otherSpeeds[0].name = cp437 + "\\";
  report.nodes[1].logName = cp437;
  report.figures.activity.files = {{cp437, 0, 1, CalendarDate{1999, 12, 31}}, {"", 0, 0, std::nullopt}};
  report.figures.activity.callers = {{cp437, 2, 1, std::nullopt}};
  report.nodes[0].figures.activity.callers = {{"\\\"", 1, 0, std::nullopt}};
  return report;
}

AuditReport WithExtremeNumbers() {
  AuditReport report = testing::CombinedAudit();
  report.wildcatVersion = kLeast32;
  report.node = kMost32;
  report.logsRead = -1;
  report.figures.downloadLines = kMost;
  report.figures.counted = kLeast;
  report.figures.notCounted = {kMost, kLeast, -1, 0, 1, int64_t{1} << 53};
  report.figures.protocols[0].shareTenths = kLeast32;
  report.figures.protocols[1].shareTenths = kMost32;
  report.figures.protocols[0].speeds = {{kLeast32, kMost32, kLeast, kLeast32}, {-1, -9, (int64_t{1} << 53) + 1, 0}};
  ActivityFigures& activity = report.nodes[1].figures.activity;
  activity.calls = kLeast;
  activity.callsBySpeed = {{kMost32, kMost, kLeast}};
  activity.days = {{CalendarDate{9999, 12, 31}, kMost, -10}};
  activity.undatedCalls = kLeast;
  activity.undatedDownloads = kMost;
  activity.hours.fill(kLeast);
  activity.hours[23] = kMost;
  activity.downloadsWithoutHour = -100;
  activity.files = {{"F", 0, kLeast, std::nullopt}};
  activity.callers = {{"C", kMost, kLeast, std::nullopt}};
  return report;
}

AuditReport SingleNode() {
  AuditReport report = testing::WorkedExampleAudit();
  report.range = {CalendarDate{1996, 3, 2}, CalendarDate{1996, 3, 20}};
  report.figures.activity.days = {{CalendarDate{1996, 3, 2}, 4, 2}};
  return report;
}

AuditReport AllWithoutNodes() {
  AuditReport report;
  report.combined = true;
  return report;
}

// The shares of tenths from -100.0 to 1000.0 and at the ends of their range,
// one protocol each.
AuditReport WithEveryShare() {
  AuditReport report;
  std::vector<int32_t> shares = {kLeast32, kLeast32 + 1, kMost32, kMost32 - 1, 99999999, 100000000, -99999999};
  for (int32_t tenths = -1000; tenths <= 10000; ++tenths) shares.push_back(tenths);
  for (const int32_t tenths : shares) report.figures.protocols.push_back({"P", tenths, {}});
  return report;
}

struct AuditCase {
  std::string name;
  std::function<AuditReport()> make;
};

void PrintTo(const AuditCase& audit, std::ostream* out) { *out << audit.name; }

const std::vector<AuditCase> kAuditCases = {
    {"WorkedExample", testing::WorkedExampleAudit},
    {"Combined", testing::CombinedAudit},
    {"EmptyNodeRun", [] { return AuditReport{}; }},
    {"AllRunWithoutNodes", AllWithoutNodes},
    {"SingleNodeWithRange", SingleNode},
    {"EveryEscapeAndCp437Byte", [] { return WithEveryText(EveryCp437Byte(), EveryEscape()); }},
    {"EmptyTexts", [] { return WithEveryText("", ""); }},
    {"ExtremeNumbers", WithExtremeNumbers},
    {"EveryShare", WithEveryShare},
};

class JsonIdentityTest : public ::testing::TestWithParam<AuditCase> {};

TEST_P(JsonIdentityTest, TheDirectWriterGivesTheTreesBytes) { ExpectSameBytes(GetParam().make()); }

INSTANTIATE_TEST_SUITE_P(Audits, JsonIdentityTest, ::testing::ValuesIn(kAuditCases), CaseName());

// Random audits: every list empty or not, texts of any bytes, any numbers.
class RandomAudit {
 public:
  explicit RandomAudit(uint32_t seed) : random_(seed) {}

  AuditReport Make() {
    AuditReport report;
    report.generatorVersion = Text(true);
    report.generated = Text(true);
    report.range = {Date(), Date()};
    report.bbsName = Text(false);
    report.wildcatVersion = Number32();
    report.combined = Chance();
    report.node = Number32();
    report.firstDate = Chance() ? "03/01/96" : Text(false);
    report.lastDate = Chance() ? "12/31/79" : Text(false);
    report.logsRead = Number32();
    report.figures = Figures();
    const size_t nodes = Count();
    for (size_t index = 0; index < nodes; ++index) report.nodes.push_back({Number32(), Text(false), Figures()});
    return report;
  }

 private:
  bool Chance() { return random_() % 2 == 0; }
  size_t Count() { return random_() % 4 == 0 ? 0 : random_() % 6; }

  int64_t Number() {
    switch (random_() % 4) {
      case 0: return static_cast<int64_t>(random_() % 100);
      case 1: return static_cast<int64_t>(random_() % 2000) - 1000;
      case 2: return std::uniform_int_distribution<int64_t>(kLeast, kMost)(random_);
      default: return random_() % 2 == 0 ? kLeast : kMost;
    }
  }
  int32_t Number32() { return static_cast<int32_t>(random_()); }

  std::optional<CalendarDate> Date() {
    if (Chance()) return std::nullopt;
    return CalendarDate{static_cast<int32_t>(1980 + random_() % 100), static_cast<int32_t>(1 + random_() % 12),
                        static_cast<int32_t>(1 + random_() % 28)};
  }

  // Any bytes for code page 437 texts; ASCII and control characters for the
  // texts that are UTF-8 already, which the tree refuses when invalid.
  std::string Text(bool ascii) {
    std::string text(random_() % 12, ' ');
    for (char& c : text) c = static_cast<char>(ascii ? random_() % 0x80 : random_() % 0x100);
    return text;
  }

  std::vector<ProtocolFigures> Protocols() {
    std::vector<ProtocolFigures> protocols(Count());
    for (ProtocolFigures& protocol : protocols) {
      protocol.name = Text(false);
      protocol.shareTenths = Chance() ? static_cast<int32_t>(random_() % 1001) : Number32();
      protocol.speeds.resize(Count());
      for (SpeedFigures& speed : protocol.speeds) speed = {Number32(), Number32(), Number(), Number32()};
    }
    return protocols;
  }

  std::vector<NamedFigures> Named() {
    std::vector<NamedFigures> named(Count());
    for (NamedFigures& one : named) one = {Text(false), Number(), Number(), Date()};
    return named;
  }

  AuditFigures Figures() {
    AuditFigures figures;
    figures.protocols = Protocols();
    figures.otherSpeeds = Protocols();
    figures.downloadLines = Number();
    figures.counted = Number();
    for (int64_t& count : figures.notCounted) count = Number();
    ActivityFigures& activity = figures.activity;
    activity.calls = Number();
    activity.callsBySpeed.resize(Count());
    for (SpeedCallFigures& speed : activity.callsBySpeed) speed = {Number32(), Number(), Number()};
    activity.days.resize(Count());
    for (DayFigures& day : activity.days) day = {Date().value_or(CalendarDate{2000, 2, 29}), Number(), Number()};
    activity.undatedCalls = Number();
    activity.undatedDownloads = Number();
    for (int64_t& calls : activity.hours) calls = Number();
    activity.downloadsWithoutHour = Number();
    activity.files = Named();
    activity.callers = Named();
    return figures;
  }

  std::mt19937 random_;
};

TEST(JsonIdentityRandomTest, RandomAuditsGiveTheTreesBytes) {
  for (uint32_t seed = 1; seed <= 400; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    ExpectSameBytes(RandomAudit(seed).Make());
    if (HasFailure()) return;
  }
}

// The demo board through a whole run: the audit it made gives the tree's
// bytes, and the file it wrote is the tree's dump of its own contents.
class JsonIdentityDemoTest : public ::testing::TestWithParam<std::string> {};

TEST_P(JsonIdentityDemoTest, TheDemoBoardsAuditGivesTheTreesBytes) {
  const std::string demo = std::string(BAUDSTAT_SOURCE_DIR) + "/examples/demo-bbs/";
  fuzz::FuzzBoard board;
  board.config = testing::ReadFile(demo + "MAKEWILD.DAT");
  for (const char* log : {"ACTIVITY.1", "ACTIVITY.2", "ACTIVITY.3", "ACTIVITY.7"}) {
    board.logs.emplace_back(log, testing::ReadFile(demo + log));
    ASSERT_FALSE(board.logs.back().second.empty()) << log;
  }
  board.commandLine = GetParam();
  board.exports.jsonPath = "/bbs/audit.json";
  fuzz::BoardRun run;
  ASSERT_EQ(fuzz::RunBoard(run, board), "");
  ASSERT_EQ(run.status, 0);

  const std::string written = run.mp.files.Contents("/bbs/audit.json");
  EXPECT_EQ(written, nlohmann::ordered_json::parse(written).dump(2) + "\n");
  const RunRecord& record = run.program->record;
  const AuditReport report = BuildAuditReport(AuditSource{record.config, record.choice.CombinedReport,
                                                          record.choice.NodeNumber, record.tallies, *record.audit,
                                                          ExportStamp{"9.99", "2027-01-04T00:00:00Z"}});
  EXPECT_GT(report.figures.counted, 0);
  ExpectSameBytes(report);
}

INSTANTIATE_TEST_SUITE_P(Runs, JsonIdentityDemoTest, ::testing::Values("ALL", "7"));

}  // namespace
}  // namespace baudstat
