// The audit's tallies of downloads at other speeds: in the order the names
// first appear, and found through their index, so that many names cost a
// bounded number of comparisons each, however many there are.
#include "core/scan/audit_tallies.h"

#include <gtest/gtest.h>

#include <string>

#include "core/scan/audit_sink.h"
#include "core/scan/protocol_index.h"
#include "core/scan/vector_scan.h"
#include "support/board.h"

namespace baudstat {
namespace {

std::string Name(int i) { return "N" + std::to_string(i); }

TEST(AuditTallies, NamesAtOtherSpeedsKeepTheirFirstOrderAndSumsWhenAdded) {
  AuditTallies first;
  first.CountOther("Zmodem", 57600, 5000);
  first.CountOther("Ymodem", 57600, 4000);
  first.CountOther("Zmodem", 115200, 9000);
  AuditTallies second;
  second.CountOther("Kermit", 38400, 100);
  second.CountOther("Zmodem", 57600, 10);
  // Names the index keys by their bytes, up to fifteen, and longer ones.
  second.CountOther(std::string("Zmodem\0", 7), 57600, 1);
  second.CountOther("A protocol name of thirty bytes", 57600, 2);
  second.CountOther("A protocol name of thirty bytes", 57600, 3);
  first.Add(second);
  ASSERT_EQ(first.otherSpeeds.size(), 5u);
  EXPECT_EQ(first.otherSpeeds[3].name, std::string("Zmodem\0", 7));
  EXPECT_EQ(first.otherSpeeds[4].bySpeed.at(57600).cpsTotal, 5);
  EXPECT_EQ(first.otherSpeeds[0].name, "Zmodem");
  EXPECT_EQ(first.otherSpeeds[1].name, "Ymodem");
  EXPECT_EQ(first.otherSpeeds[2].name, "Kermit");
  EXPECT_EQ(first.otherSpeeds[0].bySpeed.at(57600).downloads, 2);
  EXPECT_EQ(first.otherSpeeds[0].bySpeed.at(57600).cpsTotal, 5010);
  EXPECT_EQ(first.otherSpeeds[0].bySpeed.at(115200).downloads, 1);
  EXPECT_EQ(first.OtherSpeedDownloads(), 8);
}

TEST(AuditTallies, AListChangedByHandIsIndexedAnew) {
  AuditTallies tallies;
  tallies.CountOther("Zmodem", 57600, 1);
  tallies.otherSpeeds.push_back(OtherSpeedProtocol{"Kermit", {}});
  tallies.CountOther("Kermit", 57600, 2);
  tallies.CountOther("Zmodem", 57600, 3);
  ASSERT_EQ(tallies.otherSpeeds.size(), 2u);
  EXPECT_EQ(tallies.otherSpeeds[1].bySpeed.at(57600).cpsTotal, 2);
  EXPECT_EQ(tallies.otherSpeeds[0].bySpeed.at(57600).cpsTotal, 4);
}

// 80,000 distinct names in one call at 57600 bps, as a hostile log had them,
// each seen twice: a few comparisons a download, where a walk of the list
// made billions.
TEST(AuditTallies, ManyNamesAtOtherSpeedsCostAFewComparisonsEach) {
  constexpr int kNames = 80000;
  std::string log = testing::ConnectLine("57600") + "\r\n";
  for (int round = 0; round < 2; ++round) {
    for (int i = 0; i < kNames; ++i) log += testing::DownloadLine(Name(i), "1650") + "\r\n";
  }
  TransferTallies tallies;
  CallState call;
  AuditTallies audit;
  OtherCall other;
  ProtocolIndex protocols(tallies);
  ReadAuditedLines(log, tallies, call, protocols, AuditSink(DateRange{}, audit, other));
  ASSERT_EQ(audit.otherSpeeds.size(), size_t{kNames});
  EXPECT_EQ(audit.otherSpeeds[kNames - 1].name, Name(kNames - 1));
  EXPECT_EQ(audit.OtherSpeedDownloads(), 2 * kNames);
  EXPECT_LE(audit.OtherSpeedNames().Comparisons(), uint64_t{4} * 2 * kNames);

  // Adding the lot to a run's total that holds them already costs the same.
  AuditTallies total = audit;
  const uint64_t before = total.OtherSpeedNames().Comparisons();
  total.Add(audit);
  EXPECT_EQ(total.OtherSpeedDownloads(), 4 * kNames);
  EXPECT_LE(total.OtherSpeedNames().Comparisons() - before, uint64_t{4} * kNames);
}

}  // namespace
}  // namespace baudstat
