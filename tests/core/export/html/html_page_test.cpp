// The HTML page read back with an XML reader: it must be well-formed, show
// the audit's own figures in its charts and tables, and keep every name
// from the logs as text.
#include "core/export/html/html_page.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <cmath>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "core/export/html/chart_series.h"
#include "core/cp437.h"
#include "core/export/json_export.h"
#include "core/export/html/markup_text.h"
#include "core/export/html/share_chart.h"
#include "core/export/html/page_reading.h"
#include "core/export/html/xml_reader.h"
#include "support/case_name.h"
#include "support/example_audit.h"

namespace baudstat {
namespace {

ProtocolFigures Protocol(const std::string& name, int32_t shareTenths, const std::vector<SpeedFigures>& speeds) {
  return {name, shareTenths, speeds};
}

// Three protocols with downloads at different speeds, one at a single speed.
AuditReport SampleReport() {
  AuditReport report;
  report.bbsName = "THE TEST BOARD";
  report.combined = true;
  report.firstDate = "12/30/99";
  report.lastDate = "01/02/00";
  report.logsRead = 2;
  report.figures.protocols = {
      Protocol("Zmodem", 571, {{2400, 3, 810, 270}, {14400, 1, 1700, 1700}, {28800, 4, 16000, 4000}}),
      Protocol("Kermit", 286, {{9600, 2, 2001, 1000}, {33600, 2, 7000, 3500}}),
      Protocol("Ymodem-G", 143, {{1200, 2, 300, 150}}),
  };
  report.figures.otherSpeeds = {Protocol("Zmodem", 1000, {{115200, 3, 36000, 12000}})};
  report.figures.downloadLines = 1234 + 14 + 3;
  report.figures.counted = 14;
  report.figures.otherSpeedDownloads = 3;
  report.figures.notCounted = {1000, 0, 200, 0, 34};
  NodeAudit first{1, "ACTIVITY.1", {}};
  first.figures.counted = 10;
  first.figures.otherSpeedDownloads = 3;
  first.figures.notCounted = {1000, 0, 0, 0, 0};
  NodeAudit second{12, "ACTIVITY.12", {}};
  second.figures.counted = 4;
  second.figures.notCounted = {0, 0, 200, 0, 34};
  report.nodes = {first, second};
  ActivityFigures& activity = report.figures.activity;
  activity.calls = 9;
  activity.callsBySpeed = {{2400, 3, 2}, {14400, 1, 1}, {115200, 5, 1}};
  activity.days = {{CalendarDate{1999, 12, 30}, 4, 10}, {CalendarDate{2000, 1, 2}, 5, 7}};
  activity.hours[9] = 12;
  activity.hours[23] = 5;
  activity.files = {{"DOOM19S.ZIP", 0, 11, CalendarDate{2000, 1, 2}}, {"TELIX.ZIP", 0, 6, std::nullopt}};
  activity.callers = {{"ED BROWN", 6, 12, std::nullopt}, {"SUE", 3, 5, std::nullopt}};
  return report;
}

std::vector<std::vector<std::string>> ExpectedFigureRows(const std::vector<ProtocolFigures>& protocols) {
  std::vector<std::vector<std::string>> rows;
  for (const ProtocolFigures& protocol : protocols) {
    for (const SpeedFigures& speed : protocol.speeds) {
      rows.push_back({Cp437ToUtf8(protocol.name), GroupedNumber(speed.bps), GroupedNumber(speed.downloads),
                      GroupedNumber(speed.cpsAverage)});
    }
  }
  return rows;
}

TEST(HtmlPageTest, TheFiguresTablesHoldTheAuditsFigures) {
  const AuditReport report = SampleReport();
  const XmlDocument page = Page(report);
  const XmlElement* counted = WithId(page.root, "cps-table");
  const XmlElement* other = WithId(page.root, "other-speeds-table");
  ASSERT_NE(counted, nullptr);
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(BodyRows(*counted), ExpectedFigureRows(report.figures.protocols));
  EXPECT_EQ(BodyRows(*other), ExpectedFigureRows(report.figures.otherSpeeds));
}

// The page's tables read back against the JSON export of the same audit.
std::vector<std::vector<std::string>> JsonFigureRows(const nlohmann::json& protocols) {
  std::vector<std::vector<std::string>> rows;
  for (const auto& protocol : protocols) {
    for (const auto& speed : protocol["speeds"]) {
      rows.push_back({protocol["name"].get<std::string>(), GroupedNumber(speed["bps"].get<int64_t>()),
                      GroupedNumber(speed["downloads"].get<int64_t>()), GroupedNumber(speed["cps_average"].get<int64_t>())});
    }
  }
  return rows;
}

TEST(HtmlPageTest, TheFiguresOnThePageAreTheJsonExports) {
  for (const AuditReport& report : {testing::WorkedExampleAudit(), testing::CombinedAudit()}) {
    const nlohmann::json exported = nlohmann::json::parse(JsonExport(report));
    const XmlDocument page = Page(report);
    const XmlElement* counted = WithId(page.root, "cps-table");
    ASSERT_NE(counted, nullptr);
    EXPECT_EQ(BodyRows(*counted), JsonFigureRows(exported["protocols"]));
    if (const XmlElement* other = WithId(page.root, "other-speeds-table")) {
      EXPECT_EQ(BodyRows(*other), JsonFigureRows(exported["other_speeds"]));
    } else {
      EXPECT_TRUE(exported["other_speeds"].empty());
    }
    std::vector<std::string> bars;
    for (const XmlElement* bar : WithClass(page.root, "share-bar")) bars.push_back(AttributeOf(*bar, "data-share-tenths"));
    std::vector<std::string> shares;
    for (const auto& protocol : exported["protocols"]) {
      shares.push_back(std::to_string(std::lround(protocol["share_percent"].get<double>() * 10)));
    }
    EXPECT_EQ(bars, shares);
  }
}

TEST(HtmlPageTest, EachShareBarIsItsShareOfTheFullScale) {
  const AuditReport report = SampleReport();
  const XmlDocument page = Page(report);
  const XmlElement* chart = WithId(page.root, "share-chart");
  ASSERT_NE(chart, nullptr);
  const auto rows = WithClass(*chart, "share-row");
  ASSERT_EQ(rows.size(), report.figures.protocols.size());
  for (size_t slot = 0; slot < rows.size(); ++slot) {
    const ProtocolFigures& protocol = report.figures.protocols[slot];
    EXPECT_EQ(AttributeOf(*rows[slot], "data-protocol"), protocol.name);
    const auto bars = WithClass(*rows[slot], "share-bar");
    const auto tracks = WithClass(*rows[slot], "share-track");
    ASSERT_EQ(bars.size(), 1u);
    ASSERT_EQ(tracks.size(), 1u);
    EXPECT_EQ(AttributeOf(*bars[0], "data-share-tenths"), std::to_string(protocol.shareTenths));
    EXPECT_EQ(AttributeOf(*tracks[0], "width"), Decimal(kShareFullScale));
    EXPECT_EQ(AttributeOf(*bars[0], "width"), Decimal(kShareFullScale * protocol.shareTenths / 1000.0));
    EXPECT_EQ(WithClass(*rows[slot], "share-value")[0]->text, PercentText(protocol.shareTenths) + "%");
  }
}

TEST(HtmlPageTest, OneCpsLinePerProtocolWithAPointPerSpeedWithDownloads) {
  const AuditReport report = SampleReport();
  const XmlDocument page = Page(report);
  const XmlElement* chart = WithId(page.root, "cps-chart");
  ASSERT_NE(chart, nullptr);
  const auto lines = WithClass(*chart, "cps-line");
  ASSERT_EQ(lines.size(), report.figures.protocols.size());
  for (size_t slot = 0; slot < lines.size(); ++slot) {
    const ProtocolFigures& protocol = report.figures.protocols[slot];
    EXPECT_EQ(AttributeOf(*lines[slot], "data-protocol"), protocol.name);
    const std::string vertices = AttributeOf(*lines[slot], "points");
    EXPECT_EQ(static_cast<size_t>(std::count(vertices.begin(), vertices.end(), ',')), protocol.speeds.size());
    const auto points = FindAll(*chart, [&](const XmlElement& e) {
      return e.HasClass("cps-point") && AttributeOf(e, "data-protocol") == protocol.name;
    });
    ASSERT_EQ(points.size(), protocol.speeds.size()) << protocol.name;
    for (size_t index = 0; index < points.size(); ++index) {
      EXPECT_EQ(AttributeOf(*points[index], "data-bps"), std::to_string(protocol.speeds[index].bps));
      EXPECT_EQ(AttributeOf(*points[index], "data-cps"), std::to_string(protocol.speeds[index].cpsAverage));
      EXPECT_EQ(AttributeOf(*points[index], "d"), kMarkerPaths[SeriesLookOf(slot).marker]);
    }
  }
  EXPECT_EQ(WithClass(*chart, "ceiling").size(), 1u);
}

TEST(HtmlPageTest, AxisLabelsUseThousandsSeparators) {
  const XmlDocument page = Page(SampleReport());
  std::vector<std::string> speeds;
  std::vector<std::string> rates;
  for (const XmlElement* label : WithClass(page.root, "x-tick")) speeds.push_back(label->text);
  for (const XmlElement* label : WithClass(page.root, "y-tick")) rates.push_back(label->text);
  // Speeds to 33,600 and rates to its ceiling of 5,040.
  EXPECT_EQ(speeds, (std::vector<std::string>{"0", "10,000", "20,000", "30,000"}));
  EXPECT_EQ(rates, (std::vector<std::string>{"0", "1,000", "2,000", "3,000", "4,000", "5,000"}));
}

TEST(HtmlPageTest, NotCountedListsEachReasonThatHasLines) {
  const AuditReport report = SampleReport();
  const XmlDocument page = Page(report);
  const XmlElement* table = WithId(page.root, "not-counted-table");
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(BodyRows(*table), (std::vector<std::vector<std::string>>{
                                  {"CPS above the ceiling", "1,000"}, {"No protocol named", "200"},
                                  {"Not inside a call", "34"}}));
  const auto reasons = FindAll(*table, [](const XmlElement& e) { return e.Attribute("data-reason") != nullptr; });
  ASSERT_EQ(reasons.size(), 3u);
  EXPECT_EQ(AttributeOf(*reasons[0], "data-reason"), kNotCountedNames[0]);
  EXPECT_EQ(Named(*table, "tfoot")[0]->text, "All not counted1,234");
}

TEST(HtmlPageTest, CombinedRunsListTheNodes) {
  const XmlDocument page = Page(SampleReport());
  const XmlElement* table = WithId(page.root, "nodes-table");
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(BodyRows(*table), (std::vector<std::vector<std::string>>{{"1", "ACTIVITY.1", "10", "3", "1,000"},
                                                                     {"12", "ACTIVITY.12", "4", "0", "234"}}));
  EXPECT_NE(Named(page.root, "p")[0]->text.find("combined nodes"), std::string::npos);
}

struct SectionCase {
  std::string name;
  std::function<void(AuditReport&)> change;
  std::vector<std::string> present;
  std::vector<std::string> absent;
};

std::ostream& operator<<(std::ostream& out, const SectionCase& c) { return out << c.name; }

class HtmlPageSectionTest : public ::testing::TestWithParam<SectionCase> {};

TEST_P(HtmlPageSectionTest, ShowsWhatTheAuditHasAndNothingElse) {
  AuditReport report = SampleReport();
  GetParam().change(report);
  const XmlDocument page = Page(report);
  for (const std::string& id : GetParam().present) EXPECT_NE(WithId(page.root, id), nullptr) << id;
  for (const std::string& id : GetParam().absent) EXPECT_EQ(WithId(page.root, id), nullptr) << id;
}

INSTANTIATE_TEST_SUITE_P(
    Audits, HtmlPageSectionTest,
    ::testing::ValuesIn(std::vector<SectionCase>{
        {"Everything", [](AuditReport&) {},
         {"share-chart", "cps-chart", "cps-table", "other-speeds", "not-counted", "nodes"}, {}},
        {"SingleNode",
         [](AuditReport& r) {
           r.combined = false;
           r.node = 7;
         },
         {"share-chart", "cps-chart"}, {"nodes"}},
        {"NoOtherSpeeds", [](AuditReport& r) { r.figures.otherSpeeds.clear(); }, {"not-counted"}, {"other-speeds"}},
        {"AllCounted", [](AuditReport& r) { r.figures.notCounted = {}; }, {"other-speeds"}, {"not-counted"}},
        {"NoDownloads",
         [](AuditReport& r) {
           r.figures = {};
           r.nodes.clear();
         },
         {"shares"}, {"share-chart", "cps-chart", "cps-table", "other-speeds", "not-counted", "nodes"}},
    }),
    CaseName());

TEST(HtmlPageTest, SingleNodeHeadingNamesTheNode) {
  AuditReport report = SampleReport();
  report.combined = false;
  report.node = 7;
  const XmlDocument page = Page(report);
  const auto subtitle = WithClass(page.root, "subtitle");
  ASSERT_EQ(subtitle.size(), 1u);
  EXPECT_EQ(subtitle[0]->text, "Download activity for node 7");
}

// Twenty-one protocols at all sixteen speeds: the fullest page there is.
AuditReport FullReport() {
  AuditReport report = SampleReport();
  report.figures.protocols.clear();
  const int32_t speeds[] = {300, 1200, 2400, 4800, 7200, 9600, 12000, 14400,
                            16800, 19200, 21600, 24000, 26400, 28800, 31200, 33600};
  for (int32_t slot = 0; slot < 21; ++slot) {
    ProtocolFigures protocol{"P" + std::to_string(slot), 48, {}};
    for (const int32_t bps : speeds) protocol.speeds.push_back({bps, 1, bps / 10, bps / 10});
    report.figures.protocols.push_back(protocol);
  }
  return report;
}

TEST(HtmlPageTest, EverySvgHasATitleAndADescriptionFirst) {
  const XmlDocument page = Page(FullReport());
  const auto svgs = Named(page.root, "svg");
  ASSERT_GT(svgs.size(), 21u);  // two charts and the legend's marks
  for (const XmlElement* svg : svgs) {
    ASSERT_GE(svg->children.size(), 2u);
    EXPECT_EQ(svg->children[0].name, "title");
    EXPECT_EQ(svg->children[1].name, "desc");
    EXPECT_FALSE(svg->children[0].text.empty());
    EXPECT_FALSE(svg->children[1].text.empty());
    EXPECT_EQ(AttributeOf(*svg, "xmlns"), "http://www.w3.org/2000/svg");
  }
  for (const char* chart : {"share-chart", "cps-chart"}) {
    ASSERT_NE(WithId(page.root, chart), nullptr);
    EXPECT_EQ(AttributeOf(*WithId(page.root, chart), "width"), "100%");
    EXPECT_NE(AttributeOf(*WithId(page.root, chart), "viewBox"), "(none)");
  }
  EXPECT_EQ(WithClass(page.root, "cps-point").size(), 21u * 16u);
}

TEST(HtmlPageTest, SelfContainedWithoutScript) {
  const std::string html = HtmlPage(FullReport());
  const XmlDocument page = Page(FullReport());
  EXPECT_EQ(page.root.name, "html");
  EXPECT_EQ(AttributeOf(page.root, "xmlns"), "http://www.w3.org/1999/xhtml");
  const auto fetching = FindAll(page.root, [](const XmlElement& e) {
    return e.name == "script" || e.name == "link" || e.name == "img" || e.name == "iframe" ||
           e.Attribute("src") != nullptr || e.Attribute("href") != nullptr || e.Attribute("style") != nullptr;
  });
  EXPECT_TRUE(fetching.empty());
  const auto styles = Named(page.root, "style");
  ASSERT_EQ(styles.size(), 1u);
  for (const char* fetch : {"url(", "@import", "@font-face"}) EXPECT_EQ(styles[0]->text.find(fetch), std::string::npos);
  EXPECT_NE(styles[0]->text.find("prefers-color-scheme: dark"), std::string::npos);
  EXPECT_NE(styles[0]->text.find("@media print"), std::string::npos);
  EXPECT_EQ(html.rfind("<!DOCTYPE html>\n", 0), 0u);
}

struct HostileCase {
  std::string name;
  std::string bbsName;
  std::string protocolName;
};

std::ostream& operator<<(std::ostream& out, const HostileCase& c) { return out << c.name; }

class HtmlPageHostileTest : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HtmlPageHostileTest, NamesStayText) {
  AuditReport report = SampleReport();
  report.bbsName = GetParam().bbsName;
  report.figures.protocols[1].name = GetParam().protocolName;
  report.nodes[0].logName = GetParam().protocolName;
  report.firstDate = GetParam().protocolName;
  report.figures.activity.files[0].name = GetParam().protocolName;
  report.figures.activity.callers[1].name = GetParam().bbsName;
  const XmlDocument page = Page(report);
  ASSERT_TRUE(page.wellFormed);
  const std::string bbs = Cp437ToUtf8(GetParam().bbsName);
  const std::string protocol = Cp437ToUtf8(GetParam().protocolName);
  EXPECT_TRUE(FindAll(page.root, [](const XmlElement& e) {
                return e.name == "script" || e.name == "b" || e.name == "img" || e.Attribute("onload") != nullptr;
              }).empty());
  EXPECT_EQ(Named(page.root, "h1")[0]->text, bbs);
  EXPECT_EQ(Named(page.root, "title")[0]->text, bbs + ": download activity for combined nodes");
  const auto named = FindAll(page.root, [&](const XmlElement& e) { return AttributeOf(e, "data-protocol") == protocol; });
  // Its share row, its series group, line and points, its row of the
  // protocol-by-speed table and its body of the list.
  EXPECT_EQ(named.size(), 1u + 2u + report.figures.protocols[1].speeds.size() + 1u + 1u);
  EXPECT_EQ(WithClass(page.root, "share-name")[1]->text, protocol);
  EXPECT_EQ(BodyRows(*WithId(page.root, "nodes-table"))[0][1], protocol);
  EXPECT_EQ(BodyRows(*WithId(page.root, "top-files-table"))[0][1], protocol);
  EXPECT_EQ(FindAll(page.root, [&](const XmlElement& e) { return AttributeOf(e, "data-name") == protocol; }).size(), 1u);
  EXPECT_EQ(BodyRows(*WithId(page.root, "top-callers-table"))[1][1], bbs);
}

INSTANTIATE_TEST_SUITE_P(
    Names, HtmlPageHostileTest,
    ::testing::ValuesIn(std::vector<HostileCase>{
        {"ScriptTag", "<script>alert(1)</script>", "<b>bold</b>"},
        {"Ampersands", "Bits & Bytes", "&amp;Z&#60;"},
        {"QuotesBreakingAttributes", "\"x\" onload=\"y", "Z\" onload=\"x"},
        {"SingleQuotes", "Joe's BBS", "'Z'"},
        {"CdataEnd", "]]> end", "]]>"},
        {"Cp437Bytes", "\x81" "ber \xC9\xCD\xBB BBS", "Zm\x82" "dem\x01"},
        {"CommentMarkers", "<!-- x -->", "--"},
    }),
    CaseName());

}  // namespace
}  // namespace baudstat
