#pragma once
// Reading one node's activity log into the run's tallies.
namespace baudstat {

struct Baudstat;
void ScanActivityLog(Baudstat& program);

}  // namespace baudstat
