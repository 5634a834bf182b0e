#pragma once

// The arithmetic every calculation runs in: 80-bit extended precision, rounded to nearest
// (ties to even) after each operation, computed in software (soft_extended.h) on every
// processor. The result bits are the x87's (verify/extended_ops compares them op by op),
// and no processor state, such as the x87's precision control that Windows and its DLLs
// may lower, can change a digit.

#include <cfloat>
#include <cstdint>
#include <limits>

#include "calc/checked_arithmetic.h"
#include "calc/soft_extended.h"

static_assert(std::numeric_limits<float>::is_iec559 && std::numeric_limits<double>::is_iec559,
              "32-bit float and 64-bit double must be IEEE 754 binary32 and binary64");
static_assert(FLT_EVAL_METHOD == 0,
              "a value held as a 32-bit float must really be rounded to 32 bits where it is held");

namespace sveltara::fp {

using Ops = SoftwareOps;

using Extended = Ops::Value;
using Arithmetic = CheckedArithmetic<Ops>;

// A narrower value entering the arithmetic: always exact.
inline Extended Widen(float x) {
  return Ops::FromFloat(x);
}
inline Extended Widen(double x) {
  return Ops::FromDouble(x);
}
inline Extended FromInt64(std::int64_t i) {
  return Ops::FromInt64(i);
}
inline Extended FromUint64(std::uint64_t m) {
  return Ops::FromUint64(m);
}
// m * 2^k for a constant with a normal value, at compile time.
constexpr Extended Constant(std::uint64_t m, int k) {
  return Ops::Constant(m, k);
}

inline Extended Compose(bool negative, std::uint64_t m, int k) {
  return Ops::Compose(negative, m, k);
}
// A finite non-zero x as m * 2^k with bit 63 of m set.
inline Decomposed Decompose(Extended x) {
  return Ops::Decompose(x);
}

inline Extended Neg(Extended x) {
  return Ops::Neg(x);
}
inline bool IsNaN(Extended x) {
  return Ops::IsNaN(x);
}
inline bool IsInf(Extended x) {
  return Ops::IsInf(x);
}
inline bool IsZero(Extended x) {
  return Ops::IsZero(x);
}
inline bool SignBit(Extended x) {
  return Ops::SignBit(x);
}

inline Extended Add(Extended a, Extended b) {
  return Arithmetic::Add(a, b);
}
inline Extended Sub(Extended a, Extended b) {
  return Arithmetic::Sub(a, b);
}
inline Extended Mul(Extended a, Extended b) {
  return Arithmetic::Mul(a, b);
}
inline Extended Div(Extended a, Extended b) {
  return Arithmetic::Div(a, b);
}
inline float ToSingle(Extended x) {
  return Arithmetic::ToSingle(x);
}
inline std::int64_t Trunc64(Extended x) {
  return Arithmetic::Trunc64(x);
}

}  // namespace sveltara::fp
