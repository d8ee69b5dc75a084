// The columns of the report's lines.
#include "core/report/report_lines.h"

#include <algorithm>

#include "core/number_text.h"
#include "core/report/report_numbers.h"

namespace baudstat {

namespace {
constexpr int64_t kLineWidth = 80;
constexpr size_t kDetailIndent = 14;
constexpr size_t kDetailNameWidth = 12;
constexpr size_t kShareIndent = 25;
constexpr size_t kShareNameWidth = 14;
}  // namespace

std::string Fitted(const std::string& text, size_t width) {
  std::string fitted = text.substr(0, width);
  fitted.resize(width, ' ');
  return fitted;
}

int32_t AverageCps(int32_t cpsTotal, int32_t count) {
  if (count <= 0) return 0;
  int32_t average = cpsTotal / count;
  if (cpsTotal % count != 0 && cpsTotal < 0) --average;
  return average;
}

std::string ShareText(int32_t shareTenths) {
  std::string text = "   " + NumberText(shareTenths);
  text.erase(0, text.size() - 4);
  if (text[2] == ' ') text[2] = '0';
  return text;
}

void ComposeCentredName(std::string& line, const std::string& bbsName) {
  const int64_t indent = std::max<int64_t>(1, (kLineWidth - static_cast<int64_t>(bbsName.size())) / 2);
  line.assign(static_cast<size_t>(indent), ' ');
  line += bbsName;
}

void ComposeDetailLine(std::string& line, const std::string& protocolName, int32_t speed, int32_t count,
                       int32_t average) {
  line.assign(kDetailIndent, ' ');
  line += Fitted(protocolName, kDetailNameWidth);
  line += FormatThousands(speed).substr(3, 10);
  line += "   ";
  line += FormatThousands(count).substr(6, 7);
  line += FormatThousands(average);
}

void ComposeShareLine(std::string& line, const std::string& protocolName, int32_t shareTenths) {
  const std::string share = ShareText(shareTenths);
  line.assign(kShareIndent, ' ');
  line += Fitted(protocolName, kShareNameWidth);
  line.append(share, 0, 3);
  line += '.';
  line += share[3];
  line += " percent.";
}

}  // namespace baudstat
