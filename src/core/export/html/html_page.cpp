// The page's parts in reading order: heading, shares, CPS by speed, the
// figures as a table, then what the fixed report leaves out.
#include "core/export/html/html_page.h"

#include "core/export/html/cps_chart.h"
#include "core/export/html/html_style.h"
#include "core/export/html/html_tables.h"
#include "core/export/html/markup_text.h"
#include "core/export/html/share_chart.h"

namespace baudstat {

namespace {
std::string ScopeText(const AuditReport& report) {
  return report.combined ? "combined nodes" : "node " + std::to_string(report.node);
}

std::string DateRangeText(const AuditReport& report) {
  if (report.firstDate.empty() && report.lastDate.empty()) return "no dates";
  return Cp437Markup(report.firstDate) + " to " + Cp437Markup(report.lastDate);
}

std::string Fact(const char* term, const std::string& value) {
  return std::string("<dt>") + term + "</dt><dd>" + value + "</dd>\n";
}

std::string Heading(const AuditReport& report) {
  const AuditFigures& figures = report.figures;
  std::string heading = "<header>\n<h1>" + Cp437Markup(report.bbsName) + "</h1>\n";
  heading += "<p class=\"subtitle\">Protocol analysis for " + ScopeText(report) + "</p>\n<dl class=\"facts\">\n";
  heading += Fact("Date range", DateRangeText(report));
  heading += Fact("Logs read", GroupedNumber(report.logsRead));
  heading += Fact("Downloads counted", GroupedNumber(figures.counted) + " of " + GroupedNumber(figures.downloadLines) +
                                           " download lines");
  return heading + "</dl>\n</header>\n";
}

std::string Section(const char* id, const char* title, const std::string& body) {
  return std::string("<section id=\"") + id + "\">\n<h2>" + title + "</h2>\n" + body + "</section>\n";
}

std::string Charts(const AuditReport& report) {
  const std::vector<ProtocolFigures>& protocols = report.figures.protocols;
  if (protocols.empty()) {
    return Section("shares", "Protocol shares", "<p class=\"note\">No downloads were counted.</p>\n");
  }
  return Section("shares", "Protocol shares", ShareChart(protocols)) +
         Section("cps", "Average CPS by connect speed", CpsChart(protocols) + CpsLegend(protocols)) +
         Section("figures", "Downloads and average CPS",
                 FiguresTable("cps-table", "Downloads and average CPS per protocol and speed", protocols));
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
}  // namespace

std::string HtmlPage(const AuditReport& report) {
  std::string page = "<!DOCTYPE html>\n<html xmlns=\"http://www.w3.org/1999/xhtml\" lang=\"en\" xml:lang=\"en\">\n<head>\n";
  page += "<meta charset=\"utf-8\"/>\n<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\"/>\n";
  page += "<title>" + Cp437Markup(report.bbsName) + ": protocol analysis for " + ScopeText(report) + "</title>\n";
  page += "<style>\n" + PageStyle() + "</style>\n</head>\n<body>\n";
  page += Heading(report);
  page += "<main>\n" + Charts(report) + OtherSpeeds(report.figures) + NotCounted(report.figures) + Nodes(report) +
          "</main>\n";
  page += "<footer><p>Written by baudstat from the board's activity logs.</p></footer>\n</body>\n</html>\n";
  return page;
}

}  // namespace baudstat
