#include "core/scan/marker_search.h"

#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <string>
#include <string_view>

#include "support/case_name.h"

namespace baudstat {
namespace {

using testing::CaseName;

constexpr size_t kNone = std::string_view::npos;

bool IsLineEnd(char c) { return c == '\n' || c == '\r'; }

// The searches as their comments state them, one place at a time.
size_t PlainConnect(std::string_view text, size_t from) { return text.find("bps on", from); }

size_t PlainCallMarker(std::string_view text, size_t from) {
  for (size_t pos = from; pos < text.size(); ++pos) {
    if (text.substr(pos).starts_with("downloaded from")) return pos;
    if ((pos == 0 || IsLineEnd(text[pos - 1])) && text.substr(pos).starts_with("------")) return pos;
  }
  return kNone;
}

size_t PlainLineStart(std::string_view text, size_t floor, size_t pos) {
  while (pos > floor && !IsLineEnd(text[pos - 1])) --pos;
  return pos;
}

size_t PlainLineEnd(std::string_view text, size_t pos) {
  while (pos < text.size() && !IsLineEnd(text[pos])) ++pos;
  return pos;
}

struct FindCase {
  const char* name;
  std::string text;
  size_t from;
  size_t connect;
  size_t callMarker;
};
void PrintTo(const FindCase& c, std::ostream* os) { *os << c.name; }

class MarkerSearchTest : public ::testing::TestWithParam<FindCase> {};

TEST_P(MarkerSearchTest, FindsTheFirstMarkerFromTheStart) {
  const FindCase& c = GetParam();
  EXPECT_EQ(FindConnectMarker(c.text, c.from), c.connect);
  EXPECT_EQ(FindCallMarker(c.text, c.from), c.callMarker);
}

const std::string kPadding(40, 'x');  // puts a marker behind whole vectors

INSTANTIATE_TEST_SUITE_P(
    Texts, MarkerSearchTest,
    ::testing::Values(FindCase{"Empty", "", 0, kNone, kNone},
                      FindCase{"SeparatorAtTheStartOfTheText", "------", 0, kNone, 0},
                      FindCase{"SeparatorAfterLf", "ab\n------", 0, kNone, 3},
                      FindCase{"SeparatorAfterCr", "ab\r------", 0, kNone, 3},
                      FindCase{"HyphensOffColumnOneAreNoSeparator", kPadding + " ------\n", 0, kNone, kNone},
                      FindCase{"FiveHyphensAreNoSeparator", kPadding + "\n-----x\n", 0, kNone, kNone},
                      FindCase{"TabBeforeHyphensIsNoLineEnd", kPadding + "\t------\n", 0, kNone, kNone},
                      FindCase{"DownloadMarkerAnywhere", kPadding + "downloaded from", 0, kNone, 40},
                      FindCase{"DownloadMarkerCutByTheEnd", kPadding + "downloaded fro", 0, kNone, kNone},
                      FindCase{"ConnectMarkerAtTheVeryEnd", kPadding + "bps on", 0, 40, kNone},
                      FindCase{"ConnectMarkerCutByTheEnd", kPadding + "bps o", 0, kNone, kNone},
                      FindCase{"SearchFromALaterLine", "------\nbps on\n------", 7, 7, 14},
                      FindCase{"FirstOfBothKinds", kPadding + "\n------ downloaded from", 0, kNone, 41}),
    CaseName());

// Texts made of marker pieces, line ends and filler, so that near misses,
// markers across vector boundaries and markers at the very end all come up.
std::string RandomText(std::mt19937& random) {
  static const std::string_view kPieces[] = {
      "bps on", "bps o", "ps on", "b", "n", "downloaded from", "downloaded fro", "ownloaded from", "d", "m",
      "------", "-----", "-", "\n", "\r", "\r\n", "\t", std::string_view("\0", 1), "\x1a", " ", "xyz", "0123456789"};
  std::uniform_int_distribution<size_t> piece(0, std::size(kPieces) - 1);
  std::uniform_int_distribution<size_t> count(0, 60);
  std::string text;
  for (size_t n = count(random); n > 0; --n) text += kPieces[piece(random)];
  return text;
}

TEST(MarkerSearchRandomTest, AgreesWithAPlainSearchFromEveryLineStart) {
  std::mt19937 random(1996);
  for (int round = 0; round < 3000; ++round) {
    const std::string text = RandomText(random);
    for (size_t from = 0; from <= text.size(); ++from) {
      if (from > 0 && !IsLineEnd(text[from - 1])) continue;
      ASSERT_EQ(FindConnectMarker(text, from), PlainConnect(text, from)) << "text " << ::testing::PrintToString(text);
      ASSERT_EQ(FindCallMarker(text, from), PlainCallMarker(text, from)) << "text " << ::testing::PrintToString(text);
    }
    for (size_t pos = 0; pos <= text.size(); ++pos) {
      ASSERT_EQ(LineEndOf(text, pos), PlainLineEnd(text, pos)) << "text " << ::testing::PrintToString(text);
      for (const size_t floor : {size_t{0}, pos / 2, pos > 20 ? pos - 20 : 0, pos > 0 ? pos - 1 : 0, pos}) {
        ASSERT_EQ(LineStartOf(text, floor, pos), PlainLineStart(text, floor, pos))
            << "text " << ::testing::PrintToString(text);
      }
    }
  }
}

}  // namespace
}  // namespace baudstat
