// Protocol and BBS names with commas, quotes and code page 437 bytes,
// through a whole run: the CSV quotes them by RFC 4180, the JSON holds
// them as UTF-8, counted and at another speed, in total and per node.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "run/export_run.h"
#include "support/export_names.h"

namespace baudstat::testing {
namespace {

// A log line can carry the name whole when it fits the name's twelve
// characters and holds no blank (the name ends there) and no line break.
std::vector<NameCase> NamesALogCanCarry() {
  std::vector<NameCase> names;
  for (const NameCase& c : HostileNames()) {
    if (c.bytes.size() <= 12 && c.bytes.find_first_of(" \r\n") == std::string::npos) names.push_back(c);
  }
  return names;
}

class NamesThroughARun : public ::testing::TestWithParam<NameCase> {};

TEST_P(NamesThroughARun, LandWholeInTheCsvAndTheJson) {
  const NameCase& c = GetParam();
  ExportBoard board;
  board.config.bbsName = c.bytes;
  board.logs = {{"ACTIVITY.3", DosText({ConnectLine("14400"), DownloadLine(c.bytes, "1650"), SeparatorLine(),
                                        ConnectLine("57600"), DownloadLine(c.bytes, "5000"), SeparatorLine()})}};
  const ExportRun run = RunExportBoard(board, JsonAndCsvFiles());
  ASSERT_EQ(run.status, 0);

  EXPECT_EQ(run.csv, "scope,node,protocol,bps,downloads,cps_total,cps_average,kind\r\n"
                     "all,all," + c.csvField + ",14400,1,1650,1650,counted\r\n"
                     "all,all," + c.csvField + ",57600,1,5000,5000,other_speed\r\n"
                     "node,3," + c.csvField + ",14400,1,1650,1650,counted\r\n"
                     "node,3," + c.csvField + ",57600,1,5000,5000,other_speed\r\n");

  // The parser refuses bytes that are not UTF-8.
  const nlohmann::json json = nlohmann::json::parse(run.json);
  EXPECT_EQ(json["bbs"], c.utf8);
  EXPECT_EQ(json["protocols"][0]["name"], c.utf8);
  EXPECT_EQ(json["other_speeds"][0]["name"], c.utf8);
  EXPECT_EQ(json["nodes"][0]["protocols"][0]["name"], c.utf8);
  EXPECT_EQ(json["nodes"][0]["other_speeds"][0]["name"], c.utf8);
  ExpectJsonAgreesWithReport(run, 1);
}

INSTANTIATE_TEST_SUITE_P(Names, NamesThroughARun, ::testing::ValuesIn(NamesALogCanCarry()),
                         [](const ::testing::TestParamInfo<NameCase>& name) { return name.param.name; });

// The BBS name comes from MAKEWILD.DAT, where blanks and line breaks are
// bytes like any other.
class BbsNamesThroughARun : public ::testing::TestWithParam<NameCase> {};

TEST_P(BbsNamesThroughARun, LandWholeInTheJson) {
  ExportBoard board;
  board.config.bbsName = GetParam().bytes;
  board.logs = {{"ACTIVITY.3", DosText({ConnectLine("14400"), DownloadLine("Zmodem", "1650"), SeparatorLine()})}};
  board.commandLine = "3";
  const ExportRun run = RunExportBoard(board, JsonAndCsvFiles());
  ASSERT_EQ(run.status, 0);
  EXPECT_EQ(nlohmann::json::parse(run.json)["bbs"], GetParam().utf8);
}

INSTANTIATE_TEST_SUITE_P(Names, BbsNamesThroughARun, ::testing::ValuesIn(HostileNames()),
                         [](const ::testing::TestParamInfo<NameCase>& name) { return name.param.name; });

}  // namespace
}  // namespace baudstat::testing
