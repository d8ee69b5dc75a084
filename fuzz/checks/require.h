#pragma once
// For the fuzz targets: a problem a check found is a crash.
#include <string>

namespace baudstat::fuzz {

// Aborts with the problem on standard error; nothing when it is empty.
void Require(const std::string& problem);

}  // namespace baudstat::fuzz
