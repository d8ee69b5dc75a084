// Arbitrary bytes as the activity log of a whole in-memory run.
#include <cstddef>
#include <cstdint>
#include <string>

#include "checks/activity_log_checks.h"
#include "checks/require.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  baudstat::fuzz::Require(
      baudstat::fuzz::CheckActivityLog(std::string(reinterpret_cast<const char*>(data), size)));
  return 0;
}
