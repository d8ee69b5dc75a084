#pragma once
// Choosing the node (or all nodes) from the command line or the prompt.
namespace baudstat {

struct Baudstat;
// Leaves NodeNumber (0 for all nodes) and CombinedReport set, or ends the
// run with a refusal or, on an empty prompt, quietly.
void SelectNodes(Baudstat& program);

}  // namespace baudstat
