#pragma once
// The program's main sequence: the frame, the node choice, the configuration,
// the scan of the chosen logs and the report.
namespace baudstat {

struct Baudstat;
void RunDriver(Baudstat& program);

}  // namespace baudstat
