#pragma once
// Tallies found again by a short name's bytes: an open-addressing table of
// pointers to them, so that a name met again costs two word compares and no
// text is hashed or compared.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace baudstat {

struct NamedTally;

// A grouping key of up to kLongest bytes as its bytes and its length:
// equal keys are equal names.
struct ShortKey {
  static constexpr size_t kLongest = 15;
  uint64_t low = 0;
  uint64_t high = 0;
  bool operator==(const ShortKey&) const = default;
  // `key` must be at most kLongest bytes.
  static ShortKey Of(std::string_view key);
  // The key of `name`'s grouping key (its ASCII letters upper-cased), for a
  // name of at most kLongest bytes; the bytes up to `readable` may be read.
  static ShortKey Grouped(std::string_view name, const char* readable);
  // The key's bytes, `length` of them: the grouping key it was made of.
  void CopyTo(char (&bytes)[kLongest + 1]) const;
};

class TallyCache {
 public:
  // The tally held for `key`, or nullptr.
  NamedTally* Find(const ShortKey& key) const;
  void Put(const ShortKey& key, NamedTally* tally);
  void Clear();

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
  int shift_ = 64;  // the hash's top bits pick the cell
};

}  // namespace baudstat
