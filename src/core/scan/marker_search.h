#pragma once
// The marker searches and line walks of the log scan, sixteen bytes at a
// time, for the line reader and for the scan on CPUs without AVX2. Inline,
// as they are called for every line read.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "core/scan/simd/byte_vectors.h"
#include "core/scan/log_markers.h"

namespace baudstat {

namespace scan16 {
namespace vectors = baudstat::vectors;
#include "core/scan/simd/marker_search_body.inc"
}  // namespace scan16

using scan16::FindCallMarker;
using scan16::FindConnectMarker;
using scan16::LineEndOf;
using scan16::LineStartOf;

}  // namespace baudstat
