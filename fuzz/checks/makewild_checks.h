#pragma once
// Arbitrary bytes as MAKEWILD.DAT: refused with the right message, or read
// with the right version and name, as a plain decoding says.
// Each check gives an empty text when the input was handled, or what went
// wrong.
#include <cstdint>
#include <string>

namespace baudstat::fuzz {

struct ConfigVerdict {
  int status = 0;
  std::string errorText;  // what row 20 shows on a refusal
  int16_t version = 0;
  std::string bbsName;
};

// The decoding of the first 1280 bytes, written out plainly.
ConfigVerdict ReferenceConfig(const std::string& bytes);

// Arbitrary bytes as MAKEWILD.DAT of a board with a small log: refused with
// the right message, or read with the right version and name.
std::string CheckMakewild(const std::string& bytes);

}  // namespace baudstat::fuzz
