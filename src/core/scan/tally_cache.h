#pragma once
// The tallies of one NamedTallies found again by a short name's bytes: an
// open-addressing table of pointers into it, so that a name met again costs
// two word compares and no text is hashed or compared. The tallies' nodes
// stay where they are while the table holding them grows, so the pointers
// stay good for as long as that NamedTallies lives.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/scan/call_figures.h"

namespace baudstat {

// A grouping key of up to kLongest bytes as its bytes and its length:
// equal keys are equal names.
struct ShortKey {
  static constexpr size_t kLongest = 15;
  uint64_t low = 0;
  uint64_t high = 0;
  bool operator==(const ShortKey&) const = default;
  // `key` must be at most kLongest bytes.
  static ShortKey Of(std::string_view key);
};

class TallyCache {
 public:
  // The tally of the grouping key `key` in `tallies`, made with `shown`
  // when there is none yet; `tallies` must be the same each time.
  NamedTally& TallyOf(NamedTallies& tallies, std::string_view key, std::string_view shown);

  // The tally held for `key`, or nullptr.
  NamedTally* Find(const ShortKey& key) const;
  void Put(const ShortKey& key, NamedTally* tally);

 private:
  struct Cell {
    ShortKey key;
    NamedTally* tally = nullptr;
  };
  static constexpr size_t kFirstCells = 64;
  size_t CellOf(const ShortKey& key) const;
  void Grow();

  std::vector<Cell> cells_;  // a power of two of them, at most half full
  size_t count_ = 0;
};

}  // namespace baudstat
