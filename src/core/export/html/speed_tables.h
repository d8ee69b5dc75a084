#pragma once
// The connect speeds as tables: the protocols by speed, each cell shaded by
// how near its average CPS comes to the line's speed, and the calls at each
// speed with the part that downloaded.
#include <string>
#include <vector>

#include "core/audit/audit_report.h"

namespace baudstat {

// The shades a cell of the protocol-by-speed table takes.
inline constexpr int kEfficiencyShades = 5;

// An average CPS against a speed over ten (about a byte of ten bits per
// character on the line), in whole percent, rounded down.
int EfficiencyPercent(int32_t cpsAverage, int32_t bps);
// Which of the shades a cell takes: 0 for the least efficient.
int EfficiencyShade(int efficiencyPercent);

// <table id="protocol-speed-table">: one row per protocol, a column per
// speed with downloads; a td[data-efficiency] per cell with downloads.
std::string ProtocolSpeedTable(const std::vector<ProtocolFigures>& protocols);
// <table id="calls-by-speed-table">: a tr[data-bps] per speed with calls.
std::string CallsBySpeedTable(const ActivityFigures& activity);

}  // namespace baudstat
