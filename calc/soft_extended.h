#pragma once

// The 80-bit extended format in software, on every processor: a sign, a 15-bit biased
// exponent and a 64-bit significand whose integer bit is explicit, exactly as the x87 stores
// it. Every operation takes finite or infinite operands, is rounded once, to nearest
// with ties to even, on the whole 64-bit significand (denormal results included), and gives
// the x87's result bits: infinity on overflow, its default NaN for an invalid operation. It
// raises nothing: the checked operations (checked_arithmetic.h) decide what is an error, the
// same way for this type and for the x87's. verify/extended_ops compares every operation
// here with the x87, bit for bit.

#include <cstdint>

#include "calc/bit_cast.h"
#include "calc/decomposed.h"
#include "calc/u128.h"

namespace sveltara::fp {

struct SoftExtended {
  std::uint16_t signExponent = 0;  // sign in bit 15, biased exponent in bits 0 to 14
  std::uint64_t significand = 0;   // bit 63 is the integer bit
};

namespace soft {

inline constexpr int kBias = 16383;
inline constexpr int kInfiniteExponent = 0x7FFF;
inline constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;

constexpr bool SignBit(SoftExtended x) {
  return (x.signExponent & 0x8000U) != 0;
}
constexpr int ExponentField(SoftExtended x) {
  return x.signExponent & 0x7FFF;
}
constexpr bool IsNaN(SoftExtended x) {
  return ExponentField(x) == kInfiniteExponent && (x.significand << 1) != 0;
}
constexpr bool IsInf(SoftExtended x) {
  return ExponentField(x) == kInfiniteExponent && (x.significand << 1) == 0;
}
constexpr bool IsZero(SoftExtended x) {
  return ExponentField(x) == 0 && x.significand == 0;
}
constexpr SoftExtended Neg(SoftExtended x) {
  x.signExponent ^= 0x8000U;
  return x;
}
constexpr SoftExtended Abs(SoftExtended x) {
  x.signExponent &= 0x7FFFU;
  return x;
}

constexpr SoftExtended Pack(bool negative, int exponentField, std::uint64_t significand) {
  return {
      static_cast<std::uint16_t>((negative ? 0x8000U : 0U) | static_cast<unsigned>(exponentField)),
      significand};
}
constexpr SoftExtended Zero(bool negative) {
  return Pack(negative, 0, 0);
}
constexpr SoftExtended Infinity(bool negative) {
  return Pack(negative, kInfiniteExponent, kIntegerBit);
}
// What the x87 gives for an invalid operation ("real indefinite").
constexpr SoftExtended DefaultNaN() {
  return Pack(true, kInfiniteExponent, kIntegerBit | (kIntegerBit >> 1));
}

// The inner steps are always inlined into the operations: where a compiler passes small
// structures through memory (WebAssembly), a call per step costs more than the step.

// The one rounding step. The value is (significand + extra / 2^64) * 2^(exponent - 16383 -
// 63): bit 63 of `extra` is the rounding bit, any other bit set in it means "more below".
// `significand` has its bit 63 set, or `exponent` is 1 and the value is a denormal already.
// Exponents below 1 are shifted into the denormal range first, and rounded there; an
// exponent too large for the format gives infinity.
[[gnu::always_inline]] constexpr SoftExtended RoundPack(bool negative, int exponent,
                                                        std::uint64_t significand,
                                                        std::uint64_t extra) {
  if (exponent < 1) {
    const detail::U128 shifted = detail::ShiftRightJam({significand, extra}, 1 - exponent);
    significand = shifted.hi;
    extra = shifted.lo;
    exponent = 1;
  }
  if (extra > kIntegerBit || (extra == kIntegerBit && (significand & 1U) != 0)) {
    ++significand;
    if (significand == 0) {
      significand = kIntegerBit;
      ++exponent;
    }
  }
  if ((significand & kIntegerBit) == 0) exponent = 0;  // a denormal or zero
  if (exponent >= kInfiniteExponent) return Infinity(negative);
  return Pack(negative, exponent, significand);
}

// m * 2^k, rounded (exact whenever the format holds it).
constexpr SoftExtended Compose(bool negative, std::uint64_t m, int k) {
  if (m == 0) return Zero(negative);
  const int shift = std::countl_zero(m);
  return RoundPack(negative, k - shift + kBias + 63, m << shift, 0);
}

constexpr SoftExtended FromUint64(std::uint64_t m) {
  return Compose(false, m, 0);
}
constexpr SoftExtended FromInt64(std::int64_t i) {
  const bool negative = i < 0;
  const std::uint64_t magnitude =
      negative ? ~static_cast<std::uint64_t>(i) + 1U : static_cast<std::uint64_t>(i);
  return Compose(negative, magnitude, 0);
}

// Exact, like the x87's load. A signalling NaN is made quiet, as the x87 does.
constexpr SoftExtended FromBinary(std::uint64_t bits, int fractionBits, int exponentBits) {
  const bool negative = (bits >> (fractionBits + exponentBits)) != 0;
  const int maxField = (1 << exponentBits) - 1;
  const int bias = maxField >> 1;
  const auto field = static_cast<int>((bits >> fractionBits) & static_cast<unsigned>(maxField));
  const std::uint64_t fraction = bits & ((std::uint64_t{1} << fractionBits) - 1U);
  if (field == maxField) {
    if (fraction == 0) return Infinity(negative);
    return Pack(negative, kInfiniteExponent,
                kIntegerBit | (kIntegerBit >> 1) | (fraction << (63 - fractionBits)));
  }
  if (field == 0) return Compose(negative, fraction, 1 - bias - fractionBits);
  return Pack(negative, field - bias + kBias, kIntegerBit | (fraction << (63 - fractionBits)));
}
constexpr SoftExtended FromFloat(float x) {
  return FromBinary(BitCast<std::uint32_t>(x), 23, 8);
}
constexpr SoftExtended FromDouble(double x) {
  return FromBinary(BitCast<std::uint64_t>(x), 52, 11);
}

SoftExtended Add(SoftExtended a, SoftExtended b);
SoftExtended Sub(SoftExtended a, SoftExtended b);
SoftExtended Mul(SoftExtended a, SoftExtended b);
SoftExtended Div(SoftExtended a, SoftExtended b);

// Rounded to the narrower format, as the x87 stores it: infinity beyond its range,
// denormals and zero below.
float ToFloat(SoftExtended x);
double ToDouble(SoftExtended x);

// Toward zero; only for finite values of magnitude below 2^63.
std::int64_t TruncateInRange(SoftExtended x);

enum class Ordering { kLess, kEqual, kGreater, kUnordered };
Ordering Compare(SoftExtended a, SoftExtended b);

// A finite non-zero x as m * 2^k with bit 63 of m set.
Decomposed Decompose(SoftExtended x);

}  // namespace soft

// The operations under the names the checked arithmetic (checked_arithmetic.h) uses.
struct SoftwareOps {
  using Value = SoftExtended;

  static constexpr Value FromFloat(float x) { return soft::FromFloat(x); }
  static constexpr Value FromDouble(double x) { return soft::FromDouble(x); }
  static constexpr Value FromInt64(std::int64_t i) { return soft::FromInt64(i); }
  static constexpr Value FromUint64(std::uint64_t m) { return soft::FromUint64(m); }
  static constexpr Value Compose(bool negative, std::uint64_t m, int k) {
    return soft::Compose(negative, m, k);
  }
  static constexpr Value Constant(std::uint64_t m, int k) { return soft::Compose(false, m, k); }

  static Value Add(Value a, Value b) { return soft::Add(a, b); }
  static Value Sub(Value a, Value b) { return soft::Sub(a, b); }
  static Value Mul(Value a, Value b) { return soft::Mul(a, b); }
  static Value Div(Value a, Value b) { return soft::Div(a, b); }
  static constexpr Value Neg(Value x) { return soft::Neg(x); }
  static constexpr Value Abs(Value x) { return soft::Abs(x); }

  static float ToFloat(Value x) { return soft::ToFloat(x); }
  static double ToDouble(Value x) { return soft::ToDouble(x); }
  static std::int64_t TruncateInRange(Value x) { return soft::TruncateInRange(x); }

  static constexpr bool IsNaN(Value x) { return soft::IsNaN(x); }
  static constexpr bool IsInf(Value x) { return soft::IsInf(x); }
  static constexpr bool IsZero(Value x) { return soft::IsZero(x); }
  static constexpr bool SignBit(Value x) { return soft::SignBit(x); }
  static bool Less(Value a, Value b) { return soft::Compare(a, b) == soft::Ordering::kLess; }
  static bool Equal(Value a, Value b) { return soft::Compare(a, b) == soft::Ordering::kEqual; }
  static Decomposed Decompose(Value x) { return soft::Decompose(x); }
};
}  // namespace sveltara::fp
