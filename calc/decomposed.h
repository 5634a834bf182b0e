#pragma once

#include <cstdint>

namespace sveltara::fp {

// A finite non-zero value of the extended format as m * 2^k with bit 63 of m set: the same
// answer from the software form (soft_extended.h) and from the x87 it is checked against
// (verify/x87_ops.h).
struct Decomposed {
  std::uint64_t m;
  int k;
};

}  // namespace sveltara::fp
