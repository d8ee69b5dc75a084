// Writes the HTML page of an audit shaped like the demo board's "ALL" run,
// and beside it the figures the page must show, in the JSON export's shape,
// for the browser test to check the page against.
//   make_sample_page PAGE.html FIGURES.json
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "core/audit.h"
#include "core/html_page.h"

namespace baudstat {
namespace {

// One speed's figures as typed in below; the CPS total is left out because Protocol works it out.
struct Row {
  int32_t bps;
  int32_t downloads;
  int32_t cpsAverage;
};

// The demo board's combined report, protocol by protocol. The report shows
// no CPS totals; the downloads times the average stand for them.
ProtocolFigures Protocol(const std::string& name, int32_t shareTenths, const std::vector<Row>& rows) {
  // The share is taken as given, in tenths of a percent, and is not checked against the rows.
  ProtocolFigures protocol{name, shareTenths, {}};
  for (const Row& row : rows) {
    // Widening the downloads first makes the product 64-bit. Five downloads averaging 276 give a
    // total of 1380.
    protocol.speeds.push_back({row.bps, row.downloads, int64_t{row.downloads} * row.cpsAverage, row.cpsAverage});
  }
  return protocol;
}

// Joins the two lists to the speeds by position. Each must hold at least eleven values, as the
// loop runs over kSpeeds and indexes both without a bounds check.
std::vector<Row> Rows(const std::vector<int32_t>& downloads, const std::vector<int32_t>& averages) {
  static const std::vector<int32_t> kSpeeds = {2400, 9600, 14400, 16800, 19200, 21600,
                                               24000, 26400, 28800, 31200, 33600};
  std::vector<Row> rows;
  for (size_t index = 0; index < kSpeeds.size(); ++index) rows.push_back({kSpeeds[index], downloads[index], averages[index]});
  return rows;
}

// Makes one node's audit from three counts; the lines neither counted nor at other speeds are
// derived, so lines must not be less than the other two together.
NodeAudit Node(int32_t node, int64_t lines, int64_t counted, int64_t otherSpeeds) {
  NodeAudit audit{node, "ACTIVITY." + std::to_string(node), {}};
  audit.figures.downloadLines = lines;
  audit.figures.counted = counted;
  audit.figures.otherSpeedDownloads = otherSpeeds;
  // The whole remainder goes to this one reason: node 1 has 111 lines, 84 counted and 10 at other
  // speeds, which leaves 17.
  audit.figures.notCounted[static_cast<size_t>(NotCountedReason::kAboveCeiling)] = lines - counted - otherSpeeds;
  return audit;
}

AuditReport DemoBoard() {
  AuditReport report;
  report.bbsName = "THE DEMO BOARD BBS";
  report.wildcatVersion = 4;
  report.combined = true;
  report.firstDate = "03/01/96";
  report.lastDate = "03/26/96";
  report.logsRead = 4;
  AuditFigures& figures = report.figures;
  // The shares are each protocol's part of the 430 counted downloads: Xmodem-1K has 73, which is
  // 169.8 tenths and is entered as 170. Rounded one by one, the five add up to 999. A change to a
  // download count therefore calls for new shares and new node counts.
  figures.protocols = {
      Protocol("Xmodem-1K", 170, Rows({5, 7, 3, 11, 4, 9, 7, 7, 9, 9, 2},
                                      {276, 1075, 1549, 1805, 2222, 2418, 2783, 3258, 3284, 3868, 3942})),
      Protocol("Kermit", 153, Rows({8, 3, 3, 8, 7, 9, 3, 2, 7, 11, 5},
                                   {288, 1055, 1750, 1987, 2300, 2730, 2452, 3424, 3153, 3469, 3460})),
      Protocol("Ymodem-G", 181, Rows({10, 6, 3, 7, 5, 6, 3, 7, 12, 11, 8},
                                     {262, 1026, 1905, 1862, 2155, 2516, 2444, 2917, 3405, 3479, 3883})),
      Protocol("Zmodem", 335, Rows({14, 15, 9, 10, 16, 12, 10, 14, 7, 26, 11},
                                   {254, 976, 1637, 1980, 2121, 2551, 2710, 3072, 3482, 3638, 3776})),
      Protocol("HS/Link", 160, Rows({9, 6, 7, 6, 7, 5, 4, 8, 6, 7, 4},
                                    {283, 909, 1719, 1731, 2309, 2350, 2603, 3176, 3386, 2824, 3960})),
  };
  // The demo board's callers at 115200 bps.
  figures.otherSpeeds = {
      Protocol("Zmodem", 371, {{115200, 13, 13614}}),     Protocol("Ymodem-G", 257, {{115200, 9, 13411}}),
      Protocol("Xmodem-1K", 143, {{115200, 5, 11846}}),  Protocol("HS/Link", 86, {{115200, 3, 10527}}),
      Protocol("Kermit", 143, {{115200, 5, 13241}}),
  };
  // These must agree with the tables above, and nothing here checks it: the counted figures add up
  // to 430, the downloads in the main tables, and the other speeds to 35, the downloads at 115200.
  // The number of nodes matches logsRead.
  report.nodes = {Node(1, 111, 84, 10), Node(2, 105, 83, 8), Node(3, 143, 120, 7), Node(7, 180, 143, 10)};
  // The board's totals are summed from the nodes rather than typed, so the two cannot differ: 539
  // lines, of which 74 were not counted.
  for (const NodeAudit& node : report.nodes) {
    figures.downloadLines += node.figures.downloadLines;
    figures.counted += node.figures.counted;
    figures.otherSpeedDownloads += node.figures.otherSpeedDownloads;
    for (size_t reason = 0; reason < kNotCountedReasons; ++reason) {
      figures.notCounted[reason] += node.figures.notCounted[reason];
    }
  }
  return report;
}

// The sample's names hold nothing a JSON string must escape.
std::string ProtocolsJson(const std::vector<ProtocolFigures>& protocols) {
  // Builds the text by hand, in the order of the vectors. Main passes only the main protocols, so
  // the 115200 figures do not reach the figures file.
  std::string json = "{\"protocols\": [";
  for (size_t slot = 0; slot < protocols.size(); ++slot) {
    const ProtocolFigures& protocol = protocols[slot];
    // The separator goes in front of every entry but the first, so no comma trails. Making it a
    // std::string first is needed because two character pointers cannot be added.
    json += std::string(slot == 0 ? "\n" : ",\n") + "  {\"name\": \"" + protocol.name +
            "\", \"share_tenths\": " + std::to_string(protocol.shareTenths) + ", \"speeds\": [";
    for (size_t index = 0; index < protocol.speeds.size(); ++index) {
      const SpeedFigures& speed = protocol.speeds[index];
      json += std::string(index == 0 ? "" : ", ") + "{\"bps\": " + std::to_string(speed.bps) +
              ", \"downloads\": " + std::to_string(speed.downloads) + ", \"cps_total\": " +
              std::to_string(speed.cpsTotal) + ", \"cps_average\": " + std::to_string(speed.cpsAverage) + "}";
    }
    json += "]}";
  }
  return json + "\n]}\n";
}

bool WriteFile(const std::string& path, const std::string& text) {
  // Binary mode keeps line ends as they are in the text on every host; a file already there is
  // replaced.
  std::ofstream out(path, std::ios::binary);
  out << text;
  // Flushing before the test brings out errors that buffering would hide until the destructor,
  // where they would be lost. A failed open also gives false.
  return static_cast<bool>(out.flush());
}

}  // namespace
}  // namespace baudstat

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: make_sample_page PAGE.html FIGURES.json\n";
    return 2;
  }
  // Both files come from this one report, so the page and the figures it is checked against
  // describe the same data.
  const baudstat::AuditReport report = baudstat::DemoBoard();
  // When the page cannot be written, the figures are not attempted. Either failure gives status 1,
  // while wrong arguments give 2.
  if (!baudstat::WriteFile(argv[1], baudstat::HtmlPage(report)) ||
      !baudstat::WriteFile(argv[2], baudstat::ProtocolsJson(report.figures.protocols))) {
    std::perror("make_sample_page");
    return 1;
  }
  return 0;
}
