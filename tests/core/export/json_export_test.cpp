#include "core/export/json_export.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>

#include "support/export_names.h"
#include "support/case_name.h"
#include "support/example_audit.h"
#include "support/schema_check.h"

namespace baudstat {
namespace {

// Parsed keeping the key order, so that equal documents also list their
// keys alike.
using Json = nlohmann::ordered_json;

constexpr const char* kNoneNotCounted =
    R"({"cps_above_ceiling": 0, "no_cps_value": 0, "no_protocol": 0, "protocol_table_full": 0, "outside_call": 0,
        "outside_range": 0})";

// The call figures of a run or node without calls.
constexpr const char* kNoActivity = R"("calls": 0, "calls_by_speed": [], "days": [],
    "undated": {"calls": 0, "downloads": 0}, "hours": [0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0],
    "downloads_without_hour": 0, "files": [], "callers": [])";

// The JSON export, held to the schema too.
std::string Exported(const AuditReport& report) {
  const std::string document = JsonExport(report);
  testing::KeepForSchemaCheck(document);
  return document;
}

TEST(JsonExportTest, TheWorkedExampleGivesTheFixedReportsFigures) {
  const Json expected = Json::parse(std::string(R"({
    "schema": 2, "generator": {"name": "baudstat", "version": "1.20"}, "generated": "1996-03-27T08:00:00Z",
    "bbs": "EXAMPLE BBS", "wildcat_version": 4, "range": {"since": null, "until": null}, "scope": "node", "node": 3,
    "first_date": "1996-03-01", "first_date_text": "03/01/96", "last_date": "1996-03-26", "last_date_text": "03/26/96",
    "logs_read": 1,
    "download_lines": 21, "counted": 21,
    "protocols": [
      {"name": "Zmodem", "share_percent": 85.7, "speeds": [
        {"bps": 14400, "downloads": 5, "cps_total": 8260, "cps_average": 1652},
        {"bps": 28800, "downloads": 12, "cps_total": 37230, "cps_average": 3102},
        {"bps": 33600, "downloads": 1, "cps_total": 3312, "cps_average": 3312}]},
      {"name": "Xmodem-1K", "share_percent": 14.3, "speeds": [
        {"bps": 2400, "downloads": 3, "cps_total": 641, "cps_average": 213}]}],
    "other_speeds": [],
    "not_counted": )") + kNoneNotCounted + "," + kNoActivity + "}");
  const std::string document = Exported(testing::WorkedExampleAudit());
  EXPECT_EQ(Json::parse(document), expected) << document;
  EXPECT_EQ(document.back(), '\n');
}

TEST(JsonExportTest, AnAllRunGivesNodeAllAndEveryNodeRead) {
  const Json expected = Json::parse(std::string(R"({
    "schema": 2, "generator": {"name": "baudstat", "version": "1.20"}, "generated": "2000-01-03T00:00:00Z",
    "bbs": "EXAMPLE BBS", "wildcat_version": 3, "range": {"since": null, "until": null}, "scope": "all", "node": null,
    "first_date": "1999-12-30", "first_date_text": "12/30/99", "last_date": "2000-01-02", "last_date_text": "01/02/00",
    "logs_read": 2,
    "download_lines": 12, "counted": 3,
    "protocols": [
      {"name": "Zmodem", "share_percent": 66.7, "speeds": [
        {"bps": 28800, "downloads": 2, "cps_total": 5000, "cps_average": 2500}]},
      {"name": "Ymodem-G", "share_percent": 33.3, "speeds": [
        {"bps": 14400, "downloads": 1, "cps_total": 1600, "cps_average": 1600}]}],
    "other_speeds": [
      {"name": "Zmodem", "share_percent": 0.0, "speeds": [
        {"bps": 57600, "downloads": 2, "cps_total": 11000, "cps_average": 5500},
        {"bps": 115200, "downloads": 1, "cps_total": 11500, "cps_average": 11500}]}],
    "not_counted": {"cps_above_ceiling": 1, "no_cps_value": 1, "no_protocol": 1,
                    "protocol_table_full": 0, "outside_call": 2, "outside_range": 0},
    )") + kNoActivity + R"(,
    "nodes": [
      {"node": 1, "log": "ACTIVITY.1",
       "protocols": [{"name": "Zmodem", "share_percent": 100.0, "speeds": [
         {"bps": 28800, "downloads": 2, "cps_total": 5000, "cps_average": 2500}]}],
       "other_speeds": [], "download_lines": 3, "counted": 2,
       "not_counted": {"cps_above_ceiling": 1, "no_cps_value": 0, "no_protocol": 0,
                       "protocol_table_full": 0, "outside_call": 0, "outside_range": 0},
       )" + kNoActivity + R"(},
      {"node": 4, "log": "ACTIVITY.4",
       "protocols": [{"name": "Ymodem-G", "share_percent": 100.0, "speeds": [
         {"bps": 14400, "downloads": 1, "cps_total": 1600, "cps_average": 1600}]}],
       "other_speeds": [{"name": "Zmodem", "share_percent": 0.0, "speeds": [
         {"bps": 57600, "downloads": 2, "cps_total": 11000, "cps_average": 5500},
         {"bps": 115200, "downloads": 1, "cps_total": 11500, "cps_average": 11500}]}],
       "download_lines": 9, "counted": 1,
       "not_counted": {"cps_above_ceiling": 0, "no_cps_value": 1, "no_protocol": 1,
                       "protocol_table_full": 0, "outside_call": 2, "outside_range": 0},
       )" + kNoActivity + R"(}]
  })");
  const std::string document = Exported(testing::CombinedAudit());
  EXPECT_EQ(Json::parse(document), expected) << document;
}

TEST(JsonExportTest, ARunWithNothingCountedStillListsEveryKey) {
  AuditReport report;
  report.generated = "1970-01-01T00:00:00Z";
  report.node = 250;
  report.logsRead = 1;
  const Json expected = Json::parse(std::string(R"({
    "schema": 2, "generator": {"name": "baudstat", "version": ""}, "generated": "1970-01-01T00:00:00Z",
    "bbs": "", "wildcat_version": 0, "range": {"since": null, "until": null}, "scope": "node", "node": 250,
    "first_date": null, "first_date_text": "", "last_date": null, "last_date_text": "", "logs_read": 1,
    "download_lines": 0, "counted": 0, "protocols": [], "other_speeds": [],
    "not_counted": )") + kNoneNotCounted + "," + kNoActivity + "}");
  EXPECT_EQ(Json::parse(Exported(report)), expected);
}

TEST(JsonExportTest, AnAllRunWithNoNodeReadHasAnEmptyNodeList) {
  AuditReport report;
  report.generated = "1970-01-01T00:00:00Z";
  report.combined = true;
  const Json document = Json::parse(Exported(report));
  EXPECT_EQ(document.at("scope"), "all");
  EXPECT_EQ(document.at("node"), nullptr);
  EXPECT_EQ(document.at("nodes"), Json::array());
}

TEST(JsonExportTest, CountsBeyond32BitsStayWhole) {
  AuditReport report = testing::WorkedExampleAudit();
  report.figures.downloadLines = int64_t{1} << 40;
  report.figures.protocols[0].speeds[0].cpsTotal = (int64_t{1} << 33) + 1;
  const Json document = Json::parse(Exported(report));
  EXPECT_EQ(document.at("download_lines").get<int64_t>(), int64_t{1} << 40);
  EXPECT_EQ(document.at("protocols")[0].at("speeds")[0].at("cps_total").get<int64_t>(), (int64_t{1} << 33) + 1);
}

// The call figures, the range asked for and dates the logs do not write as
// dates, as the document gives them.
TEST(JsonExportTest, GivesTheCallFiguresTheRangeAndIsoDates) {
  AuditReport report = testing::WorkedExampleAudit();
  report.range.since = CalendarDate{1996, 3, 2};
  report.lastDate = "99/99/96";
  ActivityFigures& activity = report.figures.activity;
  activity.calls = 3;
  activity.callsBySpeed = {{2400, 1, 0}, {57600, 2, 1}};
  activity.days = {{CalendarDate{1996, 3, 2}, 2, 1}, {CalendarDate{2000, 1, 1}, 0, 4}};
  activity.undatedCalls = 1;
  activity.undatedDownloads = 2;
  activity.hours[0] = 3;
  activity.hours[23] = 1;
  activity.downloadsWithoutHour = 3;
  activity.files = {{"DOOM19S.ZIP", 0, 5, CalendarDate{2000, 1, 1}}, {"(unknown)", 0, 2, std::nullopt}};
  activity.callers = {{"Ed Brown", 2, 5, std::nullopt}, {"(unknown)", 1, 2, std::nullopt}};
  const Json document = Json::parse(Exported(report));
  EXPECT_EQ(document.at("range"), Json::parse(R"({"since": "1996-03-02", "until": null})"));
  EXPECT_EQ(document.at("last_date"), nullptr);
  EXPECT_EQ(document.at("last_date_text"), "99/99/96");
  EXPECT_EQ(document.at("calls"), 3);
  EXPECT_EQ(document.at("calls_by_speed"), Json::parse(R"([{"bps": 2400, "calls": 1, "calls_with_downloads": 0},
      {"bps": 57600, "calls": 2, "calls_with_downloads": 1}])"));
  EXPECT_EQ(document.at("days"), Json::parse(R"([{"date": "1996-03-02", "calls": 2, "downloads": 1},
      {"date": "2000-01-01", "calls": 0, "downloads": 4}])"));
  EXPECT_EQ(document.at("undated"), Json::parse(R"({"calls": 1, "downloads": 2})"));
  EXPECT_EQ(document.at("hours"), Json::parse("[3,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,1]"));
  EXPECT_EQ(document.at("downloads_without_hour"), 3);
  EXPECT_EQ(document.at("files"), Json::parse(R"json([{"name": "DOOM19S.ZIP", "downloads": 5, "latest_date": "2000-01-01"},
      {"name": "(unknown)", "downloads": 2, "latest_date": null}])json"));
  EXPECT_EQ(document.at("callers"), Json::parse(R"json([{"name": "Ed Brown", "calls": 2, "downloads": 5},
      {"name": "(unknown)", "calls": 1, "downloads": 2}])json"));
}

// One decimal, as the report rounds: the tenths divided by ten.
TEST(JsonExportTest, SharesArePercentagesWithOneDecimal) {
  AuditReport report = testing::WorkedExampleAudit();
  report.figures.protocols[0].shareTenths = 1000;
  report.figures.protocols[1].shareTenths = 1;
  const std::string text = Exported(report);
  EXPECT_NE(text.find("\"share_percent\": 100.0,"), std::string::npos) << text;
  EXPECT_NE(text.find("\"share_percent\": 0.1,"), std::string::npos) << text;
}

class JsonNamesTest : public ::testing::TestWithParam<testing::NameCase> {};

TEST_P(JsonNamesTest, TextsComeBackAsUtf8) {
  AuditReport report = testing::CombinedAudit();
  report.bbsName = GetParam().bytes;
  report.figures.protocols[1].name = GetParam().bytes;
  report.figures.otherSpeeds[0].name = GetParam().bytes;
  report.nodes[1].logName = GetParam().bytes;
  report.firstDate = GetParam().bytes;
  const Json document = Json::parse(Exported(report));  // throws on UTF-8 that is not
  EXPECT_EQ(document.at("bbs"), GetParam().utf8);
  EXPECT_EQ(document.at("first_date_text"), GetParam().utf8);
  EXPECT_EQ(document.at("first_date"), nullptr);
  EXPECT_EQ(document.at("protocols")[1].at("name"), GetParam().utf8);
  EXPECT_EQ(document.at("other_speeds")[0].at("name"), GetParam().utf8);
  EXPECT_EQ(document.at("nodes")[1].at("log"), GetParam().utf8);
  EXPECT_EQ(document.at("protocols")[0].at("name"), "Zmodem");
}

INSTANTIATE_TEST_SUITE_P(Names, JsonNamesTest, ::testing::ValuesIn(testing::HostileNames()), CaseName());

}  // namespace
}  // namespace baudstat
