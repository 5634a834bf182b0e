#pragma once

// The extended format on the x87 itself: long double, where the compiler gives it the x87's
// 80-bit format. The operations match soft_extended.h one for one (see verify/), and the
// precision guard holds the x87 at its 64-bit significand for the length of a calculation.

#include <cmath>
#include <cstdint>
#include <limits>

#include "calc/decomposed.h"

namespace sveltara::fp {

static_assert(std::numeric_limits<long double>::digits == 64 &&
                  std::numeric_limits<long double>::max_exponent == 16384,
              "hardware_extended.h needs long double in the x87's 80-bit format");

struct HardwareOps {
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
  static Decomposed Decompose(Value x) {
    int e = 0;
    const Value fraction = std::frexp(std::fabs(x), &e);  // in [0.5, 1)
    return {static_cast<std::uint64_t>(std::ldexp(fraction, 64)), e - 64};
  }
};

// Holds the x87 precision control at 64 bits while it lives, and puts back what it found.
// A thread the system starts runs at 53 bits on Windows, and any library may lower it;
// every figure would then silently change.
class X87PrecisionGuard {
 public:
  X87PrecisionGuard() {
    __asm__ volatile("fnstcw %0" : "=m"(saved_) : : "memory");
    if ((saved_ & kPrecisionMask) != kPrecision64) {
      const std::uint16_t wanted = static_cast<std::uint16_t>(saved_ | kPrecision64);
      __asm__ volatile("fldcw %0" : : "m"(wanted) : "memory");
      changed_ = true;
    }
  }
  ~X87PrecisionGuard() {
    if (changed_) __asm__ volatile("fldcw %0" : : "m"(saved_) : "memory");
  }
  X87PrecisionGuard(const X87PrecisionGuard&) = delete;
  X87PrecisionGuard& operator=(const X87PrecisionGuard&) = delete;

 private:
  static constexpr std::uint16_t kPrecisionMask = 0x0300;
  static constexpr std::uint16_t kPrecision64 = 0x0300;
  std::uint16_t saved_ = 0;
  bool changed_ = false;
};

}  // namespace sveltara::fp
