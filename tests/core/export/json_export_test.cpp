#include "core/export/json_export.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <array>
#include <string>
#include <vector>

#include "core/cp437.h"

#include "support/export_names.h"
#include "support/case_name.h"
#include "support/example_audit.h"

namespace baudstat {
namespace {

// Parsed keeping the key order, so that equal documents also list their
// keys alike.
using Json = nlohmann::ordered_json;

constexpr const char* kNoneNotCounted =
    R"({"cps_above_ceiling": 0, "no_cps_value": 0, "no_protocol": 0, "protocol_table_full": 0, "outside_call": 0})";

// The document as nlohmann's printer lays it out, built as a tree of
// values: the writer, which writes the text straight out, is held to it
// byte for byte.
Json ReferenceSpeeds(const std::vector<SpeedFigures>& speeds) {
  Json list = Json::array();
  for (const SpeedFigures& speed : speeds) {
    list.push_back({{"bps", speed.bps},
                    {"downloads", speed.downloads},
                    {"cps_total", speed.cpsTotal},
                    {"cps_average", speed.cpsAverage}});
  }
  return list;
}

Json ReferenceProtocols(const std::vector<ProtocolFigures>& protocols) {
  Json list = Json::array();
  for (const ProtocolFigures& protocol : protocols) {
    list.push_back({{"name", Cp437ToUtf8(protocol.name)},
                    {"share_tenths", protocol.shareTenths},
                    {"speeds", ReferenceSpeeds(protocol.speeds)}});
  }
  return list;
}

Json ReferenceNotCounted(const std::array<int64_t, kNotCountedReasons>& counts) {
  Json reasons = Json::object();
  for (size_t reason = 0; reason < kNotCountedReasons; ++reason) reasons[kNotCountedNames[reason]] = counts[reason];
  return reasons;
}

std::string ReferenceDocument(const AuditReport& report) {
  Json document = Json::object();
  document["schema"] = 1;
  document["bbs"] = Cp437ToUtf8(report.bbsName);
  document["wildcat_version"] = report.wildcatVersion;
  document["node"] = report.combined ? Json("all") : Json(report.node);
  document["first_date"] = Cp437ToUtf8(report.firstDate);
  document["last_date"] = Cp437ToUtf8(report.lastDate);
  document["logs_read"] = report.logsRead;
  document["download_lines"] = report.figures.downloadLines;
  document["counted"] = report.figures.counted;
  document["protocols"] = ReferenceProtocols(report.figures.protocols);
  document["other_speeds"] = ReferenceProtocols(report.figures.otherSpeeds);
  document["not_counted"] = ReferenceNotCounted(report.figures.notCounted);
  if (report.combined) {
    Json nodes = Json::array();
    for (const NodeAudit& node : report.nodes) {
      nodes.push_back({{"node", node.node},
                       {"log", Cp437ToUtf8(node.logName)},
                       {"protocols", ReferenceProtocols(node.figures.protocols)},
                       {"other_speeds", ReferenceProtocols(node.figures.otherSpeeds)},
                       {"download_lines", node.figures.downloadLines},
                       {"counted", node.figures.counted},
                       {"not_counted", ReferenceNotCounted(node.figures.notCounted)}});
    }
    document["nodes"] = std::move(nodes);
  }
  return document.dump(2) + "\n";
}

struct LayoutCase {
  const char* name;
  void (*change)(AuditReport&);
};

class JsonLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(JsonLayoutTest, IsThePrettyPrintersToTheByte) {
  AuditReport report = testing::CombinedAudit();
  GetParam().change(report);
  EXPECT_EQ(JsonExport(report), ReferenceDocument(report));
}

INSTANTIATE_TEST_SUITE_P(
    Reports, JsonLayoutTest,
    ::testing::Values(
        LayoutCase{"Combined", [](AuditReport&) {}},
        LayoutCase{"SingleNode", [](AuditReport& r) { r = testing::WorkedExampleAudit(); }},
        LayoutCase{"NoNodes", [](AuditReport& r) { r.nodes.clear(); }},
        LayoutCase{"NothingAtAll", [](AuditReport& r) { r = AuditReport{}; r.combined = true; }},
        LayoutCase{"NegativeAndLargeNumbers",
                   [](AuditReport& r) {
                     r.figures.downloadLines = int64_t{1} << 40;
                     r.figures.protocols[0].speeds[0].cpsTotal = -2147483648LL;
                     r.figures.notCounted[0] = -1;
                   }},
        LayoutCase{"TextsToEscape",
                   [](AuditReport& r) {
                     r.bbsName = std::string("Q\"B\\S\x7f\x80\xff", 9);
                     r.firstDate = std::string("\0\b\t\n\f\r\x1b\x1f", 8);
                     r.figures.protocols[0].name = "\x01\x02\xe1\xfe";
                   }}),
    testing::CaseName{});

TEST(JsonExportTest, TheWorkedExampleGivesTheFixedReportsFigures) {
  const Json expected = Json::parse(std::string(R"({
    "schema": 1, "bbs": "EXAMPLE BBS", "wildcat_version": 4, "node": 3,
    "first_date": "03/01/96", "last_date": "03/26/96", "logs_read": 1,
    "download_lines": 21, "counted": 21,
    "protocols": [
      {"name": "Zmodem", "share_tenths": 857, "speeds": [
        {"bps": 14400, "downloads": 5, "cps_total": 8260, "cps_average": 1652},
        {"bps": 28800, "downloads": 12, "cps_total": 37230, "cps_average": 3102},
        {"bps": 33600, "downloads": 1, "cps_total": 3312, "cps_average": 3312}]},
      {"name": "Xmodem-1K", "share_tenths": 143, "speeds": [
        {"bps": 2400, "downloads": 3, "cps_total": 641, "cps_average": 213}]}],
    "other_speeds": [],
    "not_counted": )") + kNoneNotCounted + "}");
  const std::string document = JsonExport(testing::WorkedExampleAudit());
  EXPECT_EQ(Json::parse(document), expected) << document;
  EXPECT_EQ(document.back(), '\n');
}

TEST(JsonExportTest, AnAllRunGivesNodeAllAndEveryNodeRead) {
  const Json expected = Json::parse(R"({
    "schema": 1, "bbs": "EXAMPLE BBS", "wildcat_version": 3, "node": "all",
    "first_date": "12/30/99", "last_date": "01/02/00", "logs_read": 2,
    "download_lines": 12, "counted": 3,
    "protocols": [
      {"name": "Zmodem", "share_tenths": 667, "speeds": [
        {"bps": 28800, "downloads": 2, "cps_total": 5000, "cps_average": 2500}]},
      {"name": "Ymodem-G", "share_tenths": 333, "speeds": [
        {"bps": 14400, "downloads": 1, "cps_total": 1600, "cps_average": 1600}]}],
    "other_speeds": [
      {"name": "Zmodem", "share_tenths": 0, "speeds": [
        {"bps": 57600, "downloads": 2, "cps_total": 11000, "cps_average": 5500},
        {"bps": 115200, "downloads": 1, "cps_total": 11500, "cps_average": 11500}]}],
    "not_counted": {"cps_above_ceiling": 1, "no_cps_value": 1, "no_protocol": 1,
                    "protocol_table_full": 0, "outside_call": 2},
    "nodes": [
      {"node": 1, "log": "ACTIVITY.1",
       "protocols": [{"name": "Zmodem", "share_tenths": 1000, "speeds": [
         {"bps": 28800, "downloads": 2, "cps_total": 5000, "cps_average": 2500}]}],
       "other_speeds": [], "download_lines": 3, "counted": 2,
       "not_counted": {"cps_above_ceiling": 1, "no_cps_value": 0, "no_protocol": 0,
                       "protocol_table_full": 0, "outside_call": 0}},
      {"node": 4, "log": "ACTIVITY.4",
       "protocols": [{"name": "Ymodem-G", "share_tenths": 1000, "speeds": [
         {"bps": 14400, "downloads": 1, "cps_total": 1600, "cps_average": 1600}]}],
       "other_speeds": [{"name": "Zmodem", "share_tenths": 0, "speeds": [
         {"bps": 57600, "downloads": 2, "cps_total": 11000, "cps_average": 5500},
         {"bps": 115200, "downloads": 1, "cps_total": 11500, "cps_average": 11500}]}],
       "download_lines": 9, "counted": 1,
       "not_counted": {"cps_above_ceiling": 0, "no_cps_value": 1, "no_protocol": 1,
                       "protocol_table_full": 0, "outside_call": 2}}]
  })");
  const std::string document = JsonExport(testing::CombinedAudit());
  EXPECT_EQ(Json::parse(document), expected) << document;
}

TEST(JsonExportTest, ARunWithNothingCountedStillListsEveryKey) {
  AuditReport report;
  report.node = 250;
  report.logsRead = 1;
  const Json expected = Json::parse(std::string(R"({
    "schema": 1, "bbs": "", "wildcat_version": 0, "node": 250,
    "first_date": "", "last_date": "", "logs_read": 1,
    "download_lines": 0, "counted": 0, "protocols": [], "other_speeds": [],
    "not_counted": )") + kNoneNotCounted + "}");
  EXPECT_EQ(Json::parse(JsonExport(report)), expected);
}

TEST(JsonExportTest, AnAllRunWithNoNodeReadHasAnEmptyNodeList) {
  AuditReport report;
  report.combined = true;
  const Json document = Json::parse(JsonExport(report));
  EXPECT_EQ(document.at("node"), "all");
  EXPECT_EQ(document.at("nodes"), Json::array());
}

TEST(JsonExportTest, CountsBeyond32BitsStayWhole) {
  AuditReport report = testing::WorkedExampleAudit();
  report.figures.downloadLines = int64_t{1} << 40;
  report.figures.protocols[0].speeds[0].cpsTotal = (int64_t{1} << 33) + 1;
  const Json document = Json::parse(JsonExport(report));
  EXPECT_EQ(document.at("download_lines").get<int64_t>(), int64_t{1} << 40);
  EXPECT_EQ(document.at("protocols")[0].at("speeds")[0].at("cps_total").get<int64_t>(), (int64_t{1} << 33) + 1);
}

class JsonNamesTest : public ::testing::TestWithParam<testing::NameCase> {};

TEST_P(JsonNamesTest, TextsComeBackAsUtf8) {
  AuditReport report = testing::CombinedAudit();
  report.bbsName = GetParam().bytes;
  report.figures.protocols[1].name = GetParam().bytes;
  report.figures.otherSpeeds[0].name = GetParam().bytes;
  report.nodes[1].logName = GetParam().bytes;
  report.firstDate = GetParam().bytes;
  const Json document = Json::parse(JsonExport(report));  // throws on UTF-8 that is not
  EXPECT_EQ(document.at("bbs"), GetParam().utf8);
  EXPECT_EQ(document.at("first_date"), GetParam().utf8);
  EXPECT_EQ(document.at("protocols")[1].at("name"), GetParam().utf8);
  EXPECT_EQ(document.at("other_speeds")[0].at("name"), GetParam().utf8);
  EXPECT_EQ(document.at("nodes")[1].at("log"), GetParam().utf8);
  EXPECT_EQ(document.at("protocols")[0].at("name"), "Zmodem");
}

INSTANTIATE_TEST_SUITE_P(Names, JsonNamesTest, ::testing::ValuesIn(testing::HostileNames()), CaseName());

}  // namespace
}  // namespace baudstat
