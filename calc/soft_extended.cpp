#include "calc/soft_extended.h"

#include <utility>

namespace sveltara::fp::soft {

namespace {

using detail::U128;

// A finite non-zero operand with its significand normalised: value = m * 2^(e - 16383 - 63),
// bit 63 of m set. A denormal gets an exponent below 1.
struct Unpacked {
  bool negative;
  int e;
  std::uint64_t m;
};

[[gnu::always_inline]] inline Unpacked Unpack(SoftExtended x) {
  int e = ExponentField(x);
  std::uint64_t m = x.significand;
  if (e == 0) e = 1;  // a denormal has the scale of the smallest exponent
  const int shift = std::countl_zero(m);
  return {SignBit(x), e - shift, m << shift};
}

// The x87's choice between NaN operands: a NaN operand is returned made quiet; of two, the
// one with the larger significand (the first on a tie).
SoftExtended PropagateNaN(SoftExtended a, SoftExtended b) {
  constexpr std::uint64_t kQuiet = kIntegerBit >> 1;
  a.significand |= kQuiet;
  b.significand |= kQuiet;
  if (!IsNaN(a)) return b;
  if (!IsNaN(b)) return a;
  return b.significand > a.significand ? b : a;
}

[[gnu::always_inline]] inline SoftExtended AddMagnitudes(bool negative, Unpacked a, Unpacked b) {
  if (a.e < b.e) std::swap(a, b);
  const U128 aligned = detail::ShiftRightJam({b.m, 0}, a.e - b.e);
  std::uint64_t sum = a.m + aligned.hi;
  std::uint64_t extra = aligned.lo;
  int e = a.e;
  if (sum < a.m) {  // carried out of 64 bits: one more bit of exponent
    extra = (sum << 63) | (extra >> 1) | (extra & 1U);
    sum = (sum >> 1) | kIntegerBit;
    ++e;
  }
  return RoundPack(negative, e, sum, extra);
}

// |a| - |b| with the sign of the larger. When more than one bit of b is shifted out, the
// difference needs at most one bit of normalisation, so the sticky bit stays below the
// rounding bit; with less, nothing is lost.
[[gnu::always_inline]] inline SoftExtended SubMagnitudes(bool negative, Unpacked a, Unpacked b) {
  if (a.e < b.e || (a.e == b.e && a.m < b.m)) {
    std::swap(a, b);
    negative = !negative;
  }
  if (a.e == b.e && a.m == b.m) return Zero(false);  // x - x is +0 when rounding to nearest
  const U128 aligned = detail::ShiftRightJam({b.m, 0}, a.e - b.e);
  U128 difference{a.m - aligned.hi - (aligned.lo != 0 ? 1U : 0U), 0U - aligned.lo};
  const int shift = detail::CountLeadingZeros(difference);
  difference = detail::ShiftLeft(difference, shift);
  return RoundPack(negative, a.e - shift, difference.hi, difference.lo);
}

SoftExtended AddSigned(SoftExtended a, SoftExtended b, bool negateB) {
  if (IsNaN(a) || IsNaN(b)) return PropagateNaN(a, b);
  const bool signA = SignBit(a);
  const bool signB = SignBit(b) != negateB;
  if (IsInf(a)) return IsInf(b) && signA != signB ? DefaultNaN() : Infinity(signA);
  if (IsInf(b)) return Infinity(signB);
  if (IsZero(b)) return IsZero(a) ? Zero(signA && signB) : a;
  if (IsZero(a)) return negateB ? Neg(b) : b;
  const Unpacked ua = Unpack(a);
  Unpacked ub = Unpack(b);
  ub.negative = signB;
  return signA == signB ? AddMagnitudes(signA, ua, ub) : SubMagnitudes(signA, ua, ub);
}

float Bits32(std::uint64_t bits) {
  return BitCast<float>(static_cast<std::uint32_t>(bits));
}
double Bits64(std::uint64_t bits) {
  return BitCast<double>(bits);
}

// The bits of x rounded to a binary format with `precision` significand bits (the hidden
// bit included) and `exponentBits` exponent bits.
std::uint64_t Narrow(SoftExtended x, int precision, int exponentBits) {
  const int fractionBits = precision - 1;
  const int maxField = (1 << exponentBits) - 1;
  const int bias = maxField >> 1;
  const std::uint64_t sign = SignBit(x) ? std::uint64_t{1} << (fractionBits + exponentBits) : 0U;
  const std::uint64_t infinity = static_cast<std::uint64_t>(maxField) << fractionBits;
  if (IsNaN(x)) {
    const std::uint64_t payload = (x.significand << 1) >> (64 - fractionBits);
    return sign | infinity | payload | (std::uint64_t{1} << (fractionBits - 1));
  }
  if (IsInf(x)) return sign | infinity;
  if (IsZero(x)) return sign;

  const Unpacked u = Unpack(x);
  int field = u.e - kBias + bias;
  if (field >= maxField) return sign | infinity;
  int shift = 64 - precision;
  if (field < 1) {  // a denormal of the narrow format, or zero
    shift += 1 - field;
    field = 1;
  }
  std::uint64_t kept = 0;
  bool roundUp = false;
  if (shift < 64) {
    kept = u.m >> shift;
    const std::uint64_t rest = u.m & ((std::uint64_t{1} << shift) - 1U);
    const std::uint64_t half = std::uint64_t{1} << (shift - 1);
    roundUp = rest > half || (rest == half && (kept & 1U) != 0);
  } else if (shift == 64) {
    roundUp = u.m > kIntegerBit;  // kept is 0: a tie goes to it
  }
  kept += roundUp ? 1U : 0U;
  // `kept` carries its leading bit into the exponent field: a carry out of the significand
  // or a denormal rounded up to the smallest normal both come out right.
  const std::uint64_t magnitude = (static_cast<std::uint64_t>(field - 1) << fractionBits) + kept;
  if ((magnitude >> fractionBits) >= static_cast<std::uint64_t>(maxField)) return sign | infinity;
  return sign | magnitude;
}

}  // namespace

SoftExtended Add(SoftExtended a, SoftExtended b) {
  return AddSigned(a, b, false);
}

SoftExtended Sub(SoftExtended a, SoftExtended b) {
  return AddSigned(a, b, true);
}

SoftExtended Mul(SoftExtended a, SoftExtended b) {
  if (IsNaN(a) || IsNaN(b)) return PropagateNaN(a, b);
  const bool negative = SignBit(a) != SignBit(b);
  if (IsInf(a) || IsInf(b)) return IsZero(a) || IsZero(b) ? DefaultNaN() : Infinity(negative);
  if (IsZero(a) || IsZero(b)) return Zero(negative);
  const Unpacked ua = Unpack(a);
  const Unpacked ub = Unpack(b);
  // The product of two significands in [2^63, 2^64) lies in [2^126, 2^128).
  U128 product = detail::MulWide(ua.m, ub.m);
  int e = ua.e + ub.e - kBias + 1;
  if ((product.hi & kIntegerBit) == 0) {
    product = detail::ShiftLeft(product, 1);
    --e;
  }
  return RoundPack(negative, e, product.hi, product.lo);
}

SoftExtended Div(SoftExtended a, SoftExtended b) {
  if (IsNaN(a) || IsNaN(b)) return PropagateNaN(a, b);
  const bool negative = SignBit(a) != SignBit(b);
  if (IsInf(a)) return IsInf(b) ? DefaultNaN() : Infinity(negative);
  if (IsInf(b)) return Zero(negative);
  if (IsZero(b)) return IsZero(a) ? DefaultNaN() : Infinity(negative);
  if (IsZero(a)) return Zero(negative);
  const Unpacked ua = Unpack(a);
  const Unpacked ub = Unpack(b);
  // The numerator is placed so that the quotient has exactly 64 bits.
  int e = ua.e - ub.e + kBias;
  U128 numerator{ua.m, 0};
  if (ua.m >= ub.m) {
    numerator = detail::ShiftRightJam(numerator, 1);
  } else {
    --e;
  }
  const detail::QuotientRemainder qr = detail::DivWide(numerator.hi, numerator.lo, ub.m);
  // The rounding bit is whether twice the remainder reaches the divisor; anything left over
  // is sticky.
  const bool half = qr.remainder >= ub.m - qr.remainder;
  const std::uint64_t left = half ? qr.remainder - (ub.m - qr.remainder) : qr.remainder;
  const std::uint64_t extra = (half ? kIntegerBit : 0U) | (left != 0 ? 1U : 0U);
  return RoundPack(negative, e, qr.quotient, extra);
}

float ToFloat(SoftExtended x) {
  return Bits32(Narrow(x, 24, 8));
}

double ToDouble(SoftExtended x) {
  return Bits64(Narrow(x, 53, 11));
}

std::int64_t TruncateInRange(SoftExtended x) {
  if (IsZero(x)) return 0;
  const Unpacked u = Unpack(x);
  const int exponent = u.e - kBias;  // |x| lies in [2^exponent, 2^(exponent + 1))
  if (exponent < 0) return 0;
  const auto magnitude = static_cast<std::int64_t>(u.m >> (63 - exponent));
  return u.negative ? -magnitude : magnitude;
}

Ordering Compare(SoftExtended a, SoftExtended b) {
  if (IsNaN(a) || IsNaN(b)) return Ordering::kUnordered;
  if (IsZero(a) && IsZero(b)) return Ordering::kEqual;
  const bool signA = SignBit(a);
  if (signA != SignBit(b)) return signA ? Ordering::kLess : Ordering::kGreater;
  const auto key = [](SoftExtended x) {
    return std::pair<int, std::uint64_t>{ExponentField(x), x.significand};
  };
  if (key(a) == key(b)) return Ordering::kEqual;
  return (key(a) < key(b)) != signA ? Ordering::kLess : Ordering::kGreater;
}

Decomposed Decompose(SoftExtended x) {
  const Unpacked u = Unpack(x);
  return {u.m, u.e - kBias - 63};
}

}  // namespace sveltara::fp::soft
