// Arbitrary bytes as the program's arguments, each ended by a NUL.
#include <cstddef>
#include <cstdint>
#include <string>

#include "checks/run_options_checks.h"
#include "checks/require.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  baudstat::fuzz::Require(baudstat::fuzz::CheckRunOptions(std::string(reinterpret_cast<const char*>(data), size)));
  return 0;
}
