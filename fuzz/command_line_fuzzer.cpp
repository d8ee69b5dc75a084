// Arbitrary bytes as the command line and the keys typed at the prompt.
#include <cstddef>
#include <cstdint>
#include <string>

#include "checks/command_line_checks.h"
#include "checks/require.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  baudstat::fuzz::Require(baudstat::fuzz::CheckCommandLine(std::string(reinterpret_cast<const char*>(data), size)));
  return 0;
}
