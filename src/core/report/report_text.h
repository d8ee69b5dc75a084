#pragma once
// The report file's text: a heading, the downloads and average CPS of every
// protocol by connect speed, and each protocol's share of all downloads.
// Lines go to a sink one at a time, without their line ends, so that a
// failure part way (an overflow of the totals) leaves what came before it.
#include <cstdint>
#include <string>
#include <string_view>

#include "core/transfer_tallies.h"

namespace baudstat {

struct ReportHeading {
  std::string BbsName;
  bool CombinedReport = false;
  int32_t NodeNumber = 0;
};

class ReportLineSink {
 public:
  virtual ~ReportLineSink() = default;
  virtual void Emit(std::string_view line) = 0;
};

void WriteReportText(const ReportHeading& heading, const TransferTallies& tallies, ReportLineSink& sink);

// The downloads of one slot over every speed; an overflow is failure 6.
int32_t ProtocolTotalOf(const TransferTallies& tallies, int slot);
// The downloads of every slot, used or not; an overflow is failure 6.
int32_t GrandTotalOf(const TransferTallies& tallies);
// A used slot's share as the report shows it: at least 1.
int32_t ShownShareTenths(const TransferTallies& tallies, int slot, int32_t grandTotal);

}  // namespace baudstat
