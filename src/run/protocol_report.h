#pragma once
// The report file: counts and average CPS per protocol and speed, then each
// protocol's share of all counted downloads.
#include "core/report_numbers.h"

namespace baudstat {

struct Baudstat;
void WriteProtocolReport(Baudstat& program);

}  // namespace baudstat
