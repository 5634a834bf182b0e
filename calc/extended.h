#pragma once

// The arithmetic every calculation runs in: 80-bit extended precision, rounded to nearest
// (ties to even) after each operation, with the three error conditions checked explicitly
// at the operation that fails. Explicit checks rather than reading the FPU's sticky flags:
// they hold at every optimisation level, and a failed calculation leaves no state behind.

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>

#include "calc/errors.h"

static_assert(std::numeric_limits<long double>::digits == 64 &&
                  std::numeric_limits<long double>::max_exponent == 16384,
              "Sveltara computes in the 80-bit extended format (64-bit mantissa); this platform's "
              "long double is another format and would print other digits");
static_assert(std::numeric_limits<float>::is_iec559 && std::numeric_limits<double>::is_iec559,
              "32-bit float and 64-bit double must be IEEE 754 binary32 and binary64");
static_assert(FLT_EVAL_METHOD == 0,
              "a value held as a 32-bit float must really be rounded to 32 bits where it is held");

namespace sveltara::fp {

// A narrower value entering the arithmetic: always exact.
inline long double Widen(float x) {
  return static_cast<long double>(x);
}
inline long double Widen(double x) {
  return static_cast<long double>(x);
}

inline long double Add(long double a, long double b) {
  const long double r = a + b;
  if (std::isinf(r)) throw EOverflow();
  return r;
}

inline long double Sub(long double a, long double b) {
  const long double r = a - b;
  if (std::isinf(r)) throw EOverflow();
  return r;
}

inline long double Mul(long double a, long double b) {
  const long double r = a * b;
  if (std::isinf(r)) throw EOverflow();
  return r;
}

inline long double Div(long double a, long double b) {
  if (b == 0.0L) {
    if (a == 0.0L) throw EInvalidOp();
    throw EZeroDivide();
  }
  const long double r = a / b;
  if (std::isinf(r)) throw EOverflow();
  return r;
}

// Holds a value as a 32-bit float: rounded to nearest, ties to even. A value that rounds
// beyond the float range is an overflow; one too small becomes a denormal or zero.
inline float ToSingle(long double x) {
  const float f = static_cast<float>(x);
  if (std::isinf(f)) throw EOverflow();
  return f;
}

// Truncation toward zero into a signed 64-bit integer. Magnitudes of 2^63 and more are an
// invalid operation (checked before the cast, which would otherwise be undefined).
inline std::int64_t Trunc64(long double x) {
  if (!(std::fabs(x) < 0x1p63L)) throw EInvalidOp();
  return static_cast<std::int64_t>(x);
}

// True when the FPU really rounds to a 64-bit mantissa. Some runtimes set the x87 precision
// control to 53 bits; the calculations would then silently give other digits.
bool ExtendedPrecisionActive();

}  // namespace sveltara::fp
