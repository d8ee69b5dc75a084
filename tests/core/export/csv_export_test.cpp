#include "core/export/csv_export.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/export_names.h"
#include "support/case_name.h"
#include "support/example_audit.h"

namespace baudstat {
namespace {

constexpr const char* kHeader = "scope,node,protocol,bps,downloads,cps_total,cps_average,kind\r\n";

TEST(CsvExportTest, TheWorkedExampleGivesOneRowPerProtocolAndSpeed) {
  EXPECT_EQ(CsvExport(testing::WorkedExampleAudit()), std::string(kHeader) +
                                                          "node,3,Zmodem,14400,5,8260,1652,counted\r\n"
                                                          "node,3,Zmodem,28800,12,37230,3102,counted\r\n"
                                                          "node,3,Zmodem,33600,1,3312,3312,counted\r\n"
                                                          "node,3,Xmodem-1K,2400,3,641,213,counted\r\n");
}

TEST(CsvExportTest, AnAllRunGivesItsRowsThenEachNodesRows) {
  EXPECT_EQ(CsvExport(testing::CombinedAudit()), std::string(kHeader) +
                                                     "all,all,Zmodem,28800,2,5000,2500,counted\r\n"
                                                     "all,all,Ymodem-G,14400,1,1600,1600,counted\r\n"
                                                     "all,all,Zmodem,57600,2,11000,5500,other_speed\r\n"
                                                     "all,all,Zmodem,115200,1,11500,11500,other_speed\r\n"
                                                     "node,1,Zmodem,28800,2,5000,2500,counted\r\n"
                                                     "node,4,Ymodem-G,14400,1,1600,1600,counted\r\n"
                                                     "node,4,Zmodem,57600,2,11000,5500,other_speed\r\n"
                                                     "node,4,Zmodem,115200,1,11500,11500,other_speed\r\n");
}

// One filter on the first column gives the run's rows alone: each download
// is in them once.
TEST(CsvExportTest, TheScopeColumnPicksTheTotalsWithoutCountingTwice) {
  const std::string csv = CsvExport(testing::CombinedAudit());
  int64_t all = 0;
  int64_t nodes = 0;
  for (size_t start = csv.find("\r\n") + 2; start < csv.size();) {
    const size_t end = csv.find("\r\n", start);
    const std::string row = csv.substr(start, end - start);
    std::vector<std::string> fields;
    for (size_t from = 0;;) {
      const size_t comma = row.find(',', from);
      fields.push_back(row.substr(from, comma - from));
      if (comma == std::string::npos) break;
      from = comma + 1;
    }
    ASSERT_EQ(fields.size(), 8u) << row;
    (fields[0] == "all" ? all : nodes) += std::stoll(fields[4]);
    EXPECT_TRUE(fields[0] == "all" || fields[0] == "node") << row;
    start = end + 2;
  }
  EXPECT_EQ(all, 6);
  EXPECT_EQ(nodes, all);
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
                                   "node,3,Zmodem,14400,5,8260,1652,counted\r\n"
                                   "node,3,Zmodem,28800,12,37230,3102,counted\r\n"
                                   "node,3,Zmodem,33600,1,3312,3312,counted\r\n"
                                   "node,3," + GetParam().csvField + ",2400,3,641,213,counted\r\n");
}

INSTANTIATE_TEST_SUITE_P(Names, CsvNamesTest, ::testing::ValuesIn(testing::HostileNames()), CaseName());

// Texts a spreadsheet would run as formulas, and their neighbours that it
// would not.
struct CellCase {
  const char* name;
  std::string text;
  std::string cell;
};

void PrintTo(const CellCase& c, std::ostream* out) { *out << c.name; }

class CsvTextCellTest : public ::testing::TestWithParam<CellCase> {};

TEST_P(CsvTextCellTest, AFormulaStartIsQuotedAwayAndNothingElseIs) {
  EXPECT_EQ(CsvTextCell(GetParam().text), GetParam().cell);
}

INSTANTIATE_TEST_SUITE_P(
    Cells, CsvTextCellTest,
    ::testing::Values(CellCase{"Equals", "=1+1", "'=1+1"},
                      CellCase{"HyperlinkWithQuotes", "=HYPERLINK(\"http://x\",\"y\")",
                               "\"'=HYPERLINK(\"\"http://x\"\",\"\"y\"\")\""},
                      CellCase{"Plus", "+SUM(1+1)", "'+SUM(1+1)"}, CellCase{"Minus", "-2+3", "'-2+3"},
                      CellCase{"At", "@SUM(A1)", "'@SUM(A1)"}, CellCase{"Tab", "\t=1", "'\t=1"},
                      CellCase{"CarriageReturn", "\r=1", "\"'\r=1\""},
                      CellCase{"FormulaWithComma", "=A1,B1", "\"'=A1,B1\""},
                      CellCase{"SignsInsideStayAsTheyAre", "Z-modem+=@", "Z-modem+=@"},
                      CellCase{"BlankFirstIsNoFormula", " =1", " =1"}, CellCase{"Empty", "", ""},
                      CellCase{"QuoteFirstIsLeftAlone", "'x", "'x"}),
    CaseName());

TEST(CsvExportTest, AFormulaNameIsQuotedAwayWhileTheNumbersBesideItAreNot) {
  AuditReport report = testing::WorkedExampleAudit();
  report.figures.protocols[1].name = "-SUM(A1)";
  const std::string csv = CsvExport(report);
  EXPECT_NE(csv.find("\r\nnode,3,'-SUM(A1),2400,3,641,213,counted\r\n"), std::string::npos) << csv;
  EXPECT_NE(csv.find("\r\nnode,3,Zmodem,14400,5,8260,1652,counted\r\n"), std::string::npos) << csv;
}

}  // namespace
}  // namespace baudstat
