#pragma once
// The report's lines, each composed into a line the caller reuses: the
// column layout and nothing else.
#include <cstdint>
#include <string>

namespace baudstat {

// The text cut or padded on the right with blanks to exactly `width`.
std::string Fitted(const std::string& text, size_t width);

// cpsTotal / count rounded down (toward minus infinity); 0 for a count not above 0.
int32_t AverageCps(int32_t cpsTotal, int32_t count);

// Four characters: the tenths right-aligned, with a 0 before a lone digit.
std::string ShareText(int32_t shareTenths);

void ComposeCentredName(std::string& line, const std::string& bbsName);
void ComposeDetailLine(std::string& line, const std::string& protocolName, int32_t speed, int32_t count,
                       int32_t average);
void ComposeShareLine(std::string& line, const std::string& protocolName, int32_t shareTenths);

}  // namespace baudstat
