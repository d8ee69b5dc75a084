#pragma once
// Code page 437 as Unicode: every one of the 256 characters has a glyph, so
// no byte of a log or a configuration file reaches a terminal as a control
// code.
#include <cstdint>
#include <string>

namespace baudstat {

char32_t Cp437ToUnicode(uint8_t character);
// Appends the UTF-8 form of a code page 437 character.
void AppendUtf8(std::string& out, uint8_t character);
std::string Cp437ToUtf8(const std::string& text);

}  // namespace baudstat
