#pragma once

// The extended format on the x87 itself: long double, where the compiler gives it the x87's
// 80-bit format. Only the checks use it: extended_ops compares the product's software form
// (calc/soft_extended.h) with these operations one for one, bit for bit.

#include <cmath>
#include <cstdint>
#include <limits>

#include "calc/decomposed.h"

namespace sveltara::verify {

static_assert(std::numeric_limits<long double>::digits == 64 &&
                  std::numeric_limits<long double>::max_exponent == 16384,
              "x87_ops.h needs long double in the x87's 80-bit format");

struct X87Ops {
  using Value = long double;

  static Value FromFloat(float x) { return static_cast<Value>(x); }    // exact
  static Value FromDouble(double x) { return static_cast<Value>(x); }  // exact
  static Value FromInt64(std::int64_t i) { return static_cast<Value>(i); }
  static Value FromUint64(std::uint64_t m) { return static_cast<Value>(m); }
  // m * 2^k, exact for any value the format holds.
  static Value Compose(bool negative, std::uint64_t m, int k) {
    const Value v = std::ldexp(static_cast<Value>(m), k);
    return negative ? -v : v;
  }
  // The same for constants: m * 2^k with a normal result, at compile time.
  static constexpr Value Constant(std::uint64_t m, int k) {
    Value v = static_cast<Value>(m);
    for (; k > 0; --k)
      v *= 2;
    for (; k < 0; ++k)
      v /= 2;
    return v;
  }

  static Value Add(Value a, Value b) { return a + b; }
  static Value Sub(Value a, Value b) { return a - b; }
  static Value Mul(Value a, Value b) { return a * b; }
  static Value Div(Value a, Value b) { return a / b; }
  static Value Neg(Value x) { return -x; }
  static Value Abs(Value x) { return std::fabs(x); }

  static float ToFloat(Value x) { return static_cast<float>(x); }
  static double ToDouble(Value x) { return static_cast<double>(x); }
  static std::int64_t TruncateInRange(Value x) { return static_cast<std::int64_t>(x); }

  static bool IsNaN(Value x) { return std::isnan(x); }
  static bool IsInf(Value x) { return std::isinf(x); }
  static bool IsZero(Value x) { return x == 0; }
  static bool SignBit(Value x) { return std::signbit(x); }
  static bool Less(Value a, Value b) { return a < b; }
  static bool Equal(Value a, Value b) { return a == b; }

  // A finite non-zero x as m * 2^k with bit 63 of m set.
  static fp::Decomposed Decompose(Value x) {
    int e = 0;
    const Value fraction = std::frexp(std::fabs(x), &e);  // in [0.5, 1)
    return {static_cast<std::uint64_t>(std::ldexp(fraction, 64)), e - 64};
  }
};

// True when the x87 rounds to its whole 64-bit significand (its precision control at 64
// bits, Linux's default): the reference means nothing otherwise.
inline bool X87PrecisionIs64Bits() {
  std::uint16_t word = 0;
  __asm__ volatile("fnstcw %0" : "=m"(word) : : "memory");
  return (word & 0x0300) == 0x0300;
}

}  // namespace sveltara::verify
