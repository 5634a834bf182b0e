#pragma once

// A small unsigned big integer for exact decimal <-> binary conversion. Fixed capacity, no
// heap: the largest numbers the conversions build (a reading at the bottom of the denormal
// range, with its digits capped) fit in 2048 32-bit limbs. Only what the conversions need.

#include <array>
#include <cstddef>
#include <cstdint>

namespace sveltara::detail {

class BigUint {
 public:
  static constexpr int kCapacity = 2048;  // limbs of 32 bits: 65536 bits

  BigUint() = default;
  explicit BigUint(std::uint64_t value);
  BigUint(const BigUint& other) { *this = other; }
  BigUint& operator=(const BigUint& other);

  bool IsZero() const { return size_ == 0; }
  int BitLength() const;
  bool Bit(int index) const;
  // True when any bit below `index` is set.
  bool AnyBitBelow(int index) const;
  // Bits [low, low + 64) as an integer.
  std::uint64_t Bits64(int low) const;

  void MulAddSmall(std::uint32_t factor, std::uint32_t addend);
  void MulPow5(int exponent);
  void MulPow10(int exponent);
  void ShiftLeft(int bits);
  void ShiftRightOne();
  // *this -= other; requires *this >= other.
  void Subtract(const BigUint& other);

  friend int Compare(const BigUint& a, const BigUint& b);

 private:
  void Trim();

  std::array<std::uint32_t, kCapacity> limbs_;  // only [0, size_) is meaningful
  int size_ = 0;
};

// floor(num / den) when that quotient is known to be below 2^64, and the remainder compared
// with half the divisor: -1 below, 0 exactly half, +1 above. The inputs are consumed.
struct Quotient64 {
  std::uint64_t quotient;
  int remainderVsHalf;
};
Quotient64 Divide(BigUint& num, BigUint& den);
// The same for a divisor of 2^shift.
Quotient64 DivideByPow2(const BigUint& num, int shift);

}  // namespace sveltara::detail
