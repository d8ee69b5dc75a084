#include "core/export/html/dashboard_tiles.h"

#include "core/export/html/html_tables.h"
#include "core/export/html/markup_text.h"

namespace baudstat {

namespace {
std::string Tile(const char* key, const char* label, const std::string& value, const std::string& detail) {
  return std::string("<div class=\"tile\" data-tile=\"") + key + "\"><p class=\"tile-label\">" + label +
         "</p><p class=\"tile-value\">" + value + "</p><p class=\"tile-detail\">" + detail + "</p></div>\n";
}

// A date as ISO when the logs' text reads as one, as written otherwise.
std::string DateText(const std::string& logText) {
  const std::optional<CalendarDate> date = ReadLogDate(logText);
  return date ? IsoDateText(*date) : Cp437Markup(logText);
}

std::string DatesTile(const AuditReport& report) {
  if (report.firstDate.empty() && report.lastDate.empty()) return Tile("dates", "Dates", "none", "no call was counted");
  return Tile("dates", "Dates", DateText(report.firstDate), "to " + DateText(report.lastDate));
}

std::string BusiestTile(const AuditFigures& figures) {
  const ProtocolFigures* busiest = nullptr;
  for (const ProtocolFigures& protocol : figures.protocols) {
    if (busiest == nullptr || protocol.shareTenths > busiest->shareTenths) busiest = &protocol;
  }
  if (busiest == nullptr) return Tile("busiest", "Busiest protocol", "none", "no download was counted");
  return Tile("busiest", "Busiest protocol", Cp437Markup(busiest->name),
              PercentText(busiest->shareTenths) + "% of the counted downloads");
}

std::string NotCountedTile(const AuditFigures& figures) {
  const int64_t lines = figures.downloadLines;
  const int64_t notCounted = NotCountedTotal(figures);
  // In tenths of a percent, to the nearest.
  const int64_t tenths = lines > 0 ? (notCounted * 1000 + lines / 2) / lines : 0;
  return Tile("not-counted", "Not counted", PercentText(static_cast<int32_t>(tenths)) + "%",
              GroupedNumber(notCounted) + " of " + GroupedNumber(lines) + " download lines");
}
}  // namespace

std::string DashboardTiles(const AuditReport& report) {
  const AuditFigures& figures = report.figures;
  std::string tiles = "<div id=\"tiles\" class=\"tiles\">\n";
  tiles += Tile("downloads", "Downloads counted", GroupedNumber(figures.counted),
                "and " + GroupedNumber(figures.otherSpeedDownloads) + " at other speeds");
  tiles += Tile("calls", "Calls", GroupedNumber(figures.activity.calls),
                "from " + GroupedNumber(report.logsRead) + (report.logsRead == 1 ? " log" : " logs"));
  tiles += DatesTile(report) + BusiestTile(figures) + NotCountedTile(figures);
  return tiles + "</div>\n";
}

}  // namespace baudstat
