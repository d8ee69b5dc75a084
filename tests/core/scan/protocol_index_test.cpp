#include "core/scan/protocol_index.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/transfer_tallies.h"

namespace baudstat {
namespace {

// The walk the index stands for: the first slot holding the name, else the
// lowest free one, which takes it.
size_t WalkToSlot(TransferTallies& tallies, const std::string& name) {
  for (size_t slot = 0; slot < kProtocolSlots; ++slot) {
    if (tallies.ProtocolNames[slot] == name) return slot;
    if (tallies.ProtocolNames[slot].empty()) {
      tallies.ProtocolNames[slot] = name;
      return slot;
    }
  }
  return kProtocolSlots;
}

// Tallies that already hold names: none, a few, some twice, one too long to
// be matched, and names past a free slot.
std::vector<TransferTallies> StartTallies() {
  TransferTallies fresh;
  TransferTallies some;
  some.ProtocolNames[0] = "Zmodem";
  some.ProtocolNames[1] = "Kermit";
  TransferTallies odd = some;
  odd.ProtocolNames[2] = "Zmodem";
  odd.ProtocolNames[3] = std::string(20, 'Q');
  odd.ProtocolNames[5] = "N3";
  odd.ProtocolNames[6] = "N4";
  odd.ProtocolNames[9] = "N5";
  TransferTallies almostFull;
  for (size_t slot = 0; slot + 1 < kProtocolSlots; ++slot) almostFull.ProtocolNames[slot] = "F" + std::to_string(slot);
  return {fresh, some, odd, almostFull};
}

TEST(ProtocolIndexTest, GivesTheSlotsOfTheWalkInEveryOrder) {
  std::mt19937 random(2024);
  // Among them names that differ only in one of their last bytes, or only
  // in a byte's top bit, at each length around the key's two words.
  const std::vector<std::string> names = {"Zmodem", "Kermit", "N3", "N4", "N5", "F3", std::string(12, 'L'),
                                          std::string(11, 'L'), "ZMODEM", "Z", std::string("Z\0d", 3), "HS/Link",
                                          "Xmodem-1K", "Xmodem-1X", "Ymodem-G", "Ymodem-H", "ABCDEFGHIJKL",
                                          "ABCDEFGHIJKx", "ABCDEFGHIJ", "ABCDEFGHI", "ABCDEFGH", "ABCDEFG",
                                          "Zmodem-\x81\x82", "Zmodem-\x01\x82", "Zmodem-\x81\x02"};
  // What follows the name in the line: nothing the key may take in.
  const std::vector<std::string> afterName = {std::string(16, '\0'), " (CPS = 1650)\r\n  ", std::string(16, '\xFF')};
  std::uniform_int_distribution<size_t> pick(0, 50);
  for (const TransferTallies& start : StartTallies()) {
    for (int round = 0; round < 200; ++round) {
      TransferTallies walked = start;
      TransferTallies indexed = start;
      ProtocolIndex index(indexed);
      for (int lookup = 0; lookup < 60; ++lookup) {
        const size_t which = pick(random);
        const std::string name = which < names.size() ? names[which] : "P" + std::to_string(which);
        std::string room = name + afterName[static_cast<size_t>(lookup) % afterName.size()];
        ASSERT_EQ(index.SlotOf(room.data(), name.size(), indexed), WalkToSlot(walked, name)) << name;
        ASSERT_EQ(indexed.ProtocolNames, walked.ProtocolNames);
      }
    }
  }
}

TEST(ProtocolIndexTest, TellsApartNamesThatShareTheirFirstEightBytes) {
  // Twenty-one of them fill every slot: among that many entries some share
  // a place in the table, and the lookup must pass over the others.
  std::vector<std::string> names;
  for (size_t slot = 0; slot < kProtocolSlots; ++slot) {
    names.push_back("Xmodem-1" + std::string(1 + slot % 4, static_cast<char>('a' + slot)));
  }
  TransferTallies tallies;
  ProtocolIndex index(tallies);
  for (int pass = 0; pass < 2; ++pass) {
    for (size_t slot = 0; slot < names.size(); ++slot) {
      std::string room = names[slot] + std::string(16, ' ');
      ASSERT_EQ(index.SlotOf(room.data(), names[slot].size(), tallies), slot) << names[slot];
    }
  }
  std::string room = "Xmodem-1" + std::string(16, ' ');
  EXPECT_EQ(index.SlotOf(room.data(), 8, tallies), kProtocolSlots);
}

TEST(ProtocolIndexTest, CatchesUpWithASlotTakenWithoutIt) {
  TransferTallies tallies;
  tallies.ProtocolNames[0] = "Zmodem";
  tallies.ProtocolNames[2] = "Kermit";
  ProtocolIndex index(tallies);
  // The line rules fill the free slot; the index then also finds the name
  // that stood behind it.
  tallies.ProtocolNames[1] = "Ymodem";
  index.CatchUp(tallies);
  std::string room = std::string("Kermit") + std::string(16, '\0');
  EXPECT_EQ(index.SlotOf(room.data(), 6, tallies), 2u);
  room = std::string("Ymodem") + std::string(16, '\0');
  EXPECT_EQ(index.SlotOf(room.data(), 6, tallies), 1u);
  room = std::string("Xmodem") + std::string(16, '\0');
  EXPECT_EQ(index.SlotOf(room.data(), 6, tallies), 3u);
  EXPECT_EQ(tallies.ProtocolNames[3], "Xmodem");
}

}  // namespace
}  // namespace baudstat
