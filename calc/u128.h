#pragma once

// Unsigned 128-bit steps for the software extended format: a product of two significands,
// a quotient of a double-width numerator, and shifts that keep lost bits as a sticky bit.
// Written with 64-bit halves so that any C++20 compiler builds it; where the compiler has
// a 128-bit integer, the product and the quotient use it (the two forms are compared in
// the unit tests).

#include <bit>
#include <cstdint>

namespace sveltara::fp::detail {

struct U128 {
  std::uint64_t hi;
  std::uint64_t lo;
};

// a * b, from four 32-bit partial products.
constexpr U128 MulWidePortable(std::uint64_t a, std::uint64_t b) {
  const std::uint64_t a0 = a & 0xFFFFFFFFU, a1 = a >> 32;
  const std::uint64_t b0 = b & 0xFFFFFFFFU, b1 = b >> 32;
  const std::uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
  const std::uint64_t middle = (p00 >> 32) + (p01 & 0xFFFFFFFFU) + (p10 & 0xFFFFFFFFU);
  return {p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32), (middle << 32) | (p00 & 0xFFFFFFFFU)};
}

// floor((hi:lo) / d) and the remainder, for hi < d (so that the quotient fits 64 bits), one
// quotient bit a step.
struct QuotientRemainder {
  std::uint64_t quotient;
  std::uint64_t remainder;
};
constexpr QuotientRemainder DivWidePortable(std::uint64_t hi, std::uint64_t lo, std::uint64_t d) {
  std::uint64_t r = hi;
  std::uint64_t q = 0;
  for (int i = 0; i < 64; ++i) {
    const bool carry = (r >> 63) != 0;
    r = (r << 1) | (lo >> 63);
    lo <<= 1;
    q <<= 1;
    if (carry || r >= d) {
      r -= d;
      q |= 1U;
    }
  }
  return {q, r};
}

#if defined(__SIZEOF_INT128__)
__extension__ using Native128 = unsigned __int128;

constexpr U128 MulWide(std::uint64_t a, std::uint64_t b) {
  const Native128 p = static_cast<Native128>(a) * b;
  return {static_cast<std::uint64_t>(p >> 64), static_cast<std::uint64_t>(p)};
}
constexpr QuotientRemainder DivWide(std::uint64_t hi, std::uint64_t lo, std::uint64_t d) {
  const Native128 n = (static_cast<Native128>(hi) << 64) | lo;
  const auto q = static_cast<std::uint64_t>(n / d);
  // The remainder is below d, so its low 64 bits are all of it: one division, not two
  // (where 128-bit division is a library call, as in WebAssembly, that halves the cost).
  return {q, lo - q * d};
}
#else
constexpr U128 MulWide(std::uint64_t a, std::uint64_t b) {
  return MulWidePortable(a, b);
}
constexpr QuotientRemainder DivWide(std::uint64_t hi, std::uint64_t lo, std::uint64_t d) {
  return DivWidePortable(hi, lo, d);
}
#endif

// (hi:lo) >> n, with every bit shifted out ORed into the lowest bit: enough for rounding,
// as long as the lowest bit lies below the rounding bit.
constexpr U128 ShiftRightJam(U128 x, int n) {
  if (n <= 0) return x;
  if (n < 64) {
    const bool lost = (x.lo << (64 - n)) != 0;
    return {x.hi >> n, (x.hi << (64 - n)) | (x.lo >> n) | (lost ? 1U : 0U)};
  }
  if (n == 64) return {0, x.hi | (x.lo != 0 ? 1U : 0U)};
  if (n < 128) {
    const bool lost = (x.hi << (128 - n)) != 0 || x.lo != 0;
    return {0, (x.hi >> (n - 64)) | (lost ? 1U : 0U)};
  }
  return {0, (x.hi | x.lo) != 0 ? 1U : 0U};
}

constexpr U128 ShiftLeft(U128 x, int n) {
  if (n <= 0) return x;
  if (n < 64) return {(x.hi << n) | (x.lo >> (64 - n)), x.lo << n};
  if (n < 128) return {x.lo << (n - 64), 0};
  return {0, 0};
}

constexpr int CountLeadingZeros(U128 x) {
  return x.hi != 0 ? std::countl_zero(x.hi) : 64 + std::countl_zero(x.lo);
}

}  // namespace sveltara::fp::detail
