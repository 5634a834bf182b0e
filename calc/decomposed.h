#pragma once

#include <cstdint>

namespace sveltara::fp {

// A finite non-zero value of the extended format as m * 2^k with bit 63 of m set: the same
// answer from both forms of the format (hardware_extended.h, soft_extended.h).
struct Decomposed {
  std::uint64_t m;
  int k;
};

}  // namespace sveltara::fp
