#include "core/export/html/top_tables.h"

#include <algorithm>

#include "core/export/html/table_markup.h"

namespace baudstat {

namespace {
std::string NameRow(const NamedFigures& named, size_t rank) {
  const std::string name = Cp437Markup(named.name);
  return "<tr data-name=\"" + name + "\"><td class=\"number\">" + std::to_string(rank) +
         "</td><th scope=\"row\" class=\"name\">" + name + "</th>";
}

std::string MoreNote(size_t all, const char* noun) {
  if (all <= kTopRows) return "";
  return "<p class=\"note more\">and " + GroupedNumber(static_cast<int64_t>(all - kTopRows)) + " more " + noun +
         "</p>\n";
}

size_t Shown(const std::vector<NamedFigures>& list) { return std::min(list.size(), kTopRows); }

int64_t MostDownloads(const std::vector<NamedFigures>& list) { return list.empty() ? 0 : list.front().downloads; }
}  // namespace

std::string TopFilesTable(const ActivityFigures& activity) {
  if (activity.files.empty()) return "<p class=\"note\">No downloads were counted.</p>\n";
  std::string table = TableStart("top-files-table", "The most downloaded files");
  table += Head({{"#", true}, {"File", false}, {"Downloads", true}, {"", false}, {"Latest", false}});
  table += "<tbody>\n";
  const int64_t most = MostDownloads(activity.files);
  for (size_t index = 0; index < Shown(activity.files); ++index) {
    const NamedFigures& file = activity.files[index];
    table += NameRow(file, index + 1) + NumberCell(file.downloads) + BarCell(file.downloads, most) + "<td class=\"date\">" +
             (file.latest ? IsoDateText(*file.latest) : std::string("unknown")) + "</td></tr>\n";
  }
  return table + "</tbody>\n</table>\n" + MoreNote(activity.files.size(), "files");
}

std::string TopCallersTable(const ActivityFigures& activity) {
  if (activity.callers.empty()) return "<p class=\"note\">No calls were found.</p>\n";
  std::string table = TableStart("top-callers-table", "The callers who downloaded most");
  table += Head({{"#", true}, {"Caller", false}, {"Downloads", true}, {"", false}, {"Calls", true}});
  table += "<tbody>\n";
  const int64_t most = MostDownloads(activity.callers);
  for (size_t index = 0; index < Shown(activity.callers); ++index) {
    const NamedFigures& caller = activity.callers[index];
    table += NameRow(caller, index + 1) + NumberCell(caller.downloads) + BarCell(caller.downloads, most) +
             NumberCell(caller.calls) + "</tr>\n";
  }
  return table + "</tbody>\n</table>\n" + MoreNote(activity.callers.size(), "callers");
}

}  // namespace baudstat
