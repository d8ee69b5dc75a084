#pragma once
#include <cstdint>

namespace baudstat {

// The result variable the file services leave behind and the failure
// handler shows.
struct FileServiceState {
  int16_t ECode = 0;
};

}  // namespace baudstat
