// NumberValue on arbitrary bytes, compared with a plain reading of the same
// text.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "checks/number_checks.h"
#include "checks/require.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  baudstat::fuzz::Require(
      baudstat::fuzz::CheckNumberValue(std::string_view(reinterpret_cast<const char*>(data), size)));
  return 0;
}
