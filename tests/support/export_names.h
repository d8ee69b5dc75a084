#pragma once
// Protocol and BBS names that the writers must carry whole: commas, quotes,
// and code page 437 bytes, control bytes among them.
#include <ostream>
#include <string>
#include <vector>

namespace baudstat::testing {

struct NameCase {
  std::string name;
  std::string bytes;     // as the log holds it
  std::string utf8;      // as the exports give it
  std::string csvField;  // the UTF-8 text as a CSV field
};

inline std::ostream& operator<<(std::ostream& out, const NameCase& c) { return out << c.name; }

inline std::vector<NameCase> HostileNames() {
  return {
      {"Plain", "Zmodem", "Zmodem", "Zmodem"},
      {"Comma", "Z,modem", "Z,modem", "\"Z,modem\""},
      {"Quote", "Z\"modem", "Z\"modem", "\"Z\"\"modem\""},
      {"QuotesAtBothEnds", "\"Zmodem\"", "\"Zmodem\"", "\"\"\"Zmodem\"\"\""},
      {"CommaAndQuotes", "a,\"b\"", "a,\"b\"", "\"a,\"\"b\"\"\""},
      {"BlanksKeptUnquoted", " Z ", " Z ", " Z "},
      {"Backslash", "Z\\modem", "Z\\modem", "Z\\modem"},
      {"AccentedLetters", "Z\x81m\xE1", "Z\xC3\xBCm\xC3\x9F", "Z\xC3\xBCm\xC3\x9F"},
      {"BoxDrawing", "\xCD\xCD", "\xE2\x95\x90\xE2\x95\x90", "\xE2\x95\x90\xE2\x95\x90"},
      {"HighByteAndComma", "\xE1,x", "\xC3\x9F,x", "\"\xC3\x9F,x\""},
      {"ControlBytesAsGlyphs", "\x01\x7F", "\xE2\x98\xBA\xE2\x8C\x82", "\xE2\x98\xBA\xE2\x8C\x82"},
      {"LineBreakBytesAsGlyphs", "a\r\nb", "a\xE2\x99\xAA\xE2\x97\x99" "b", "a\xE2\x99\xAA\xE2\x97\x99" "b"},
      {"ByteZeroAsABlank", std::string("a\0b", 3), "a b", "a b"},
  };
}

}  // namespace baudstat::testing
