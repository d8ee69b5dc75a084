// The page as a dashboard: tiles with the figures read first, then the
// sections in a grid of one column on a phone and two or three on a wide
// screen: when, what and who, then the protocols and speeds, then what the
// fixed report leaves out.
#include "core/export/html/html_page.h"

#include "core/export/html/cps_chart.h"
#include "core/export/html/dashboard_tiles.h"
#include "core/export/html/day_chart.h"
#include "core/export/html/hour_chart.h"
#include "core/export/html/html_style.h"
#include "core/export/html/html_tables.h"
#include "core/export/html/markup_text.h"
#include "core/export/html/share_chart.h"
#include "core/export/html/speed_tables.h"
#include "core/export/html/top_tables.h"

namespace baudstat {

namespace {
std::string ScopeText(const AuditReport& report) {
  return report.combined ? "combined nodes" : "node " + std::to_string(report.node);
}

std::string RangeText(const DateRange& range) {
  if (!range.IsSet()) return "";
  const std::string since = range.since ? IsoDateText(*range.since) : "the first call";
  const std::string until = range.until ? IsoDateText(*range.until) : "the last call";
  return "<p class=\"range\">Calls from " + since + " to " + until + " only.</p>\n";
}

std::string Heading(const AuditReport& report) {
  std::string heading = "<header>\n<h1>" + Cp437Markup(report.bbsName) + "</h1>\n";
  heading += "<p class=\"subtitle\">Download activity for " + ScopeText(report) + "</p>\n";
  return heading + RangeText(report.range) + DashboardTiles(report) + "</header>\n";
}

// A section spans the whole row when `wide`.
std::string Section(const char* id, const char* title, const std::string& body, bool wide = false) {
  return std::string("<section id=\"") + id + "\"" + (wide ? " class=\"wide\"" : "") + ">\n<h2>" + title + "</h2>\n" +
         body + "</section>\n";
}

std::string Activity(const AuditFigures& figures) {
  const ActivityFigures& activity = figures.activity;
  const std::string key =
      activity.days.empty() ? ""
                            : "<p class=\"key\"><span class=\"key-bar\">\u25A0</span> downloads "
                              "<span class=\"key-point\">\u25CF</span> calls</p>\n";
  return Section("activity", "Downloads and calls over time", DayChart(activity) + key, true) +
         Section("hours", "Downloads by hour of day", HourChart(activity)) +
         Section("top-files", "Top files", TopFilesTable(activity)) +
         Section("top-callers", "Top callers", TopCallersTable(activity));
}

std::string Protocols(const AuditReport& report) {
  const std::vector<ProtocolFigures>& protocols = report.figures.protocols;
  if (protocols.empty()) {
    return Section("shares", "Protocol shares", "<p class=\"note\">No downloads were counted.</p>\n");
  }
  return Section("shares", "Protocol shares", ShareChart(protocols)) +
         Section("cps", "Average CPS by connect speed", CpsChart(protocols) + CpsLegend(protocols)) +
         Section("protocol-speeds", "Protocols by connect speed",
                 "<div class=\"scroll\">\n" + ProtocolSpeedTable(protocols) + "</div>\n" +
                     "<p class=\"note\">Each cell: downloads and average CPS. Its shade is the efficiency: the average "
                     "CPS against the speed over ten, darker from 90, 100, 110 and 120 percent.</p>\n",
                 true);
}

// The figures of the protocol-by-speed table again, a row each, for a
// reader who copies them out.
std::string FiguresList(const std::vector<ProtocolFigures>& protocols) {
  if (protocols.empty()) return "";
  return Section("figures", "Downloads and average CPS as a list",
                 "<details>\n<summary>Every protocol and speed, one row each</summary>\n" +
                     FiguresTable("cps-table", "Downloads and average CPS per protocol and speed", protocols) +
                     "</details>\n",
                 true);
}

std::string CallsBySpeed(const AuditFigures& figures) {
  return Section("calls-by-speed", "Calls by connect speed", CallsBySpeedTable(figures.activity));
}

std::string OtherSpeeds(const AuditFigures& figures) {
  if (figures.otherSpeeds.empty()) return "";
  return Section("other-speeds", "Calls at other speeds",
                 "<p>Calls at connect speeds outside the report's table: their " +
                     GroupedNumber(figures.otherSpeedDownloads) +
                     " downloads are counted here only, each against a ceiling of three twentieths of its speed.</p>\n" +
                     FiguresTable("other-speeds-table", "Downloads and average CPS at other speeds",
                                  figures.otherSpeeds));
}

std::string NotCounted(const AuditFigures& figures) {
  if (NotCountedTotal(figures) == 0) return "";
  return Section("not-counted", "Not counted", NotCountedTable(figures));
}

std::string Nodes(const AuditReport& report) {
  if (!report.combined || report.nodes.empty()) return "";
  return Section("nodes", "Nodes", NodesTable(report.nodes));
}

std::string Footer(const AuditReport& report) {
  std::string made = "Written by baudstat";
  if (!report.generatorVersion.empty()) made += " " + EscapedMarkup(report.generatorVersion);
  if (!report.generated.empty()) {
    made += " on <time datetime=\"" + EscapedMarkup(report.generated) + "\">" + EscapedMarkup(report.generated) +
            "</time>";
  }
  return "<footer><p id=\"made\">" + made + " from the board's activity logs.</p></footer>\n";
}
}  // namespace

std::string HtmlPage(const AuditReport& report) {
  std::string page = "<!DOCTYPE html>\n<html xmlns=\"http://www.w3.org/1999/xhtml\" lang=\"en\" xml:lang=\"en\">\n<head>\n";
  page += "<meta charset=\"utf-8\"/>\n<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\"/>\n";
  page += "<title>" + Cp437Markup(report.bbsName) + ": download activity for " + ScopeText(report) + "</title>\n";
  page += "<style>\n" + PageStyle() + "</style>\n</head>\n<body>\n";
  page += Heading(report);
  page += "<main>\n" + Activity(report.figures) + Protocols(report) + CallsBySpeed(report.figures) +
          OtherSpeeds(report.figures) + NotCounted(report.figures) + Nodes(report) +
          FiguresList(report.figures.protocols) + "</main>\n";
  page += Footer(report) + "</body>\n</html>\n";
  return page;
}

}  // namespace baudstat
