#include "core/export/csv_export.h"

#include <gtest/gtest.h>

#include <string>

#include "support/export_names.h"
#include "support/case_name.h"
#include "support/example_audit.h"

namespace baudstat {
namespace {

constexpr const char* kHeader = "node,protocol,bps,downloads,cps_total,cps_average,kind\r\n";

TEST(CsvExportTest, TheWorkedExampleGivesOneRowPerProtocolAndSpeed) {
  EXPECT_EQ(CsvExport(testing::WorkedExampleAudit()), std::string(kHeader) +
                                                          "3,Zmodem,14400,5,8260,1652,counted\r\n"
                                                          "3,Zmodem,28800,12,37230,3102,counted\r\n"
                                                          "3,Zmodem,33600,1,3312,3312,counted\r\n"
                                                          "3,Xmodem-1K,2400,3,641,213,counted\r\n");
}

TEST(CsvExportTest, AnAllRunGivesItsRowsThenEachNodesRows) {
  EXPECT_EQ(CsvExport(testing::CombinedAudit()), std::string(kHeader) +
                                                     "all,Zmodem,28800,2,5000,2500,counted\r\n"
                                                     "all,Ymodem-G,14400,1,1600,1600,counted\r\n"
                                                     "all,Zmodem,57600,2,11000,5500,other_speed\r\n"
                                                     "all,Zmodem,115200,1,11500,11500,other_speed\r\n"
                                                     "1,Zmodem,28800,2,5000,2500,counted\r\n"
                                                     "4,Ymodem-G,14400,1,1600,1600,counted\r\n"
                                                     "4,Zmodem,57600,2,11000,5500,other_speed\r\n"
                                                     "4,Zmodem,115200,1,11500,11500,other_speed\r\n");
}

TEST(CsvExportTest, NothingCountedGivesTheHeaderAlone) {
  AuditReport report;
  report.node = 12;
  EXPECT_EQ(CsvExport(report), kHeader);
}

class CsvNamesTest : public ::testing::TestWithParam<testing::NameCase> {};

TEST_P(CsvNamesTest, NamesAreUtf8AndQuotedWhenTheyHoldACommaOrAQuote) {
  AuditReport report = testing::WorkedExampleAudit();
  report.figures.protocols[1].name = GetParam().bytes;
  EXPECT_EQ(CsvExport(report), std::string(kHeader) +
                                   "3,Zmodem,14400,5,8260,1652,counted\r\n"
                                   "3,Zmodem,28800,12,37230,3102,counted\r\n"
                                   "3,Zmodem,33600,1,3312,3312,counted\r\n"
                                   "3," + GetParam().csvField + ",2400,3,641,213,counted\r\n");
}

INSTANTIATE_TEST_SUITE_P(Names, CsvNamesTest, ::testing::ValuesIn(testing::HostileNames()), CaseName());

}  // namespace
}  // namespace baudstat
