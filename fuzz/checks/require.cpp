#include "checks/require.h"

#include <cstdio>
#include <cstdlib>

namespace baudstat::fuzz {

void Require(const std::string& problem) {
  if (problem.empty()) return;
  std::fprintf(stderr, "baudstat fuzz check failed: %s\n", problem.c_str());
  std::abort();
}

}  // namespace baudstat::fuzz
