/*
 * Does exact unsigned arithmetic on 32-bit limbs, lowest limb first, in a fixed array. Trim drops
 * zero limbs from the top, and BitLength and Compare rely on a non-zero top limb. The
 * multiplications and ShiftLeft grow a number and throw when it would outgrow the array. Divide
 * and DivideByPow2 reduce one to a 64-bit quotient and the remainder's side of half, which is
 * enough to round correctly.
 */
#include "calc/big_uint.h"

#include <bit>
#include <cassert>
#include <cstring>
#include <stdexcept>

namespace sveltara::detail {

namespace {

// The capacity is sized for every input the conversions accept; running out would be a
// fault in their range checks, not a user error.
[[noreturn]] void CapacityExceeded() {
  throw std::length_error("BigUint capacity exceeded");
}

}  // namespace

BigUint::BigUint(std::uint64_t value) {
  limbs_[0] = static_cast<std::uint32_t>(value);
  limbs_[1] = static_cast<std::uint32_t>(value >> 32);
  size_ = 2;
  Trim();
}

// Copies just the limbs in use, as those above size_ may never have been set; a short number is
// spared most of the 8 KB array.
BigUint& BigUint::operator=(const BigUint& other) {
  if (this != &other) {
    size_ = other.size_;
    std::memcpy(limbs_.data(), other.limbs_.data(), static_cast<std::size_t>(size_) * 4);
  }
  return *this;
}

void BigUint::Trim() {
  while (size_ > 0 && limbs_[static_cast<std::size_t>(size_ - 1)] == 0)
    --size_;
}

int BigUint::BitLength() const {
  if (size_ == 0) return 0;
  const std::uint32_t top = limbs_[static_cast<std::size_t>(size_ - 1)];
  // 2^32 is held as limbs 0 and 1, so this gives 32 + 1 = 33.
  return (size_ - 1) * 32 + static_cast<int>(std::bit_width(top));
}

bool BigUint::Bit(int index) const {
  const int limb = index / 32;
  if (index < 0 || limb >= size_) return false;
  return ((limbs_[static_cast<std::size_t>(limb)] >> (index % 32)) & 1U) != 0;
}

bool BigUint::AnyBitBelow(int index) const {
  if (index <= 0) return false;
  const int full = index / 32;
  for (int i = 0; i < full && i < size_; ++i) {
    if (limbs_[static_cast<std::size_t>(i)] != 0) return true;
  }
  // For index 40, limb 0 was checked whole and the mask 0xFF picks the low 8 bits of limb 1.
  const int rest = index % 32;
  if (rest != 0 && full < size_) {
    const std::uint32_t mask = (1U << rest) - 1U;
    if ((limbs_[static_cast<std::size_t>(full)] & mask) != 0) return true;
  }
  return false;
}

std::uint64_t BigUint::Bits64(int low) const {
  const auto limb = [this](int i) -> std::uint64_t {
    return (i >= 0 && i < size_) ? limbs_[static_cast<std::size_t>(i)] : 0U;
  };
  const int first = low / 32;
  const int offset = low % 32;
  const std::uint64_t lower = limb(first) | (limb(first + 1) << 32);
  // Offset 0 has to leave here, because the shift by 64 - offset below would be by the full width,
  // which is undefined.
  if (offset == 0) return lower;
  return (lower >> offset) | (limb(first + 2) << (64 - offset));
}

// Zero has no limbs, so there the addend simply becomes the first one. A non-zero factor keeps the
// top limb non-zero, so no Trim is needed.
void BigUint::MulAddSmall(std::uint32_t factor, std::uint32_t addend) {
  std::uint64_t carry = addend;
  for (int i = 0; i < size_; ++i) {
    const auto idx = static_cast<std::size_t>(i);
    // Cannot overflow: (2^32 - 1)^2 plus a carry below 2^32 is still under 2^64.
    const std::uint64_t product = std::uint64_t{limbs_[idx]} * factor + carry;
    limbs_[idx] = static_cast<std::uint32_t>(product);
    carry = product >> 32;
  }
  if (carry != 0) {
    if (size_ == kCapacity) CapacityExceeded();
    limbs_[static_cast<std::size_t>(size_++)] = static_cast<std::uint32_t>(carry);
  }
}

void BigUint::MulPow5(int exponent) {
  constexpr std::uint32_t kPow5_13 = 1220703125;  // the largest power of 5 below 2^32
  // Takes 13 powers per pass over the limbs: an exponent of 30 becomes 13 + 13 + 4, the last a
  // factor of 625.
  while (exponent >= 13) {
    MulAddSmall(kPow5_13, 0);
    exponent -= 13;
  }
  std::uint32_t rest = 1;
  while (exponent-- > 0)
    rest *= 5;
  if (rest != 1) MulAddSmall(rest, 0);
}

void BigUint::MulPow10(int exponent) {
  // 10^n is 5^n * 2^n, and the power of 2 costs one shift.
  MulPow5(exponent);
  ShiftLeft(exponent);
}

void BigUint::ShiftLeft(int bits) {
  if (size_ == 0 || bits == 0) return;
  const int limbShift = bits / 32;
  const int bitShift = bits % 32;
  const int newSize = size_ + limbShift + 1;
  if (newSize > kCapacity) CapacityExceeded();
  limbs_[static_cast<std::size_t>(newSize - 1)] = 0;
  // Runs from the top down so that a limb is read before it is overwritten. The |= adds to the low
  // part the previous round stored there, or to the limb cleared above.
  for (int i = size_ - 1; i >= 0; --i) {
    const std::uint64_t wide = std::uint64_t{limbs_[static_cast<std::size_t>(i)]} << bitShift;
    limbs_[static_cast<std::size_t>(i + limbShift + 1)] |= static_cast<std::uint32_t>(wide >> 32);
    limbs_[static_cast<std::size_t>(i + limbShift)] = static_cast<std::uint32_t>(wide);
  }
  for (int i = 0; i < limbShift; ++i)
    limbs_[static_cast<std::size_t>(i)] = 0;
  size_ = newSize;
  Trim();
}

void BigUint::ShiftRightOne() {
  for (int i = 0; i < size_; ++i) {
    const auto idx = static_cast<std::size_t>(i);
    std::uint32_t next = (i + 1 < size_) ? limbs_[idx + 1] : 0U;
    limbs_[idx] = (limbs_[idx] >> 1) | (next << 31);
  }
  Trim();
}

void BigUint::Subtract(const BigUint& other) {
  assert(Compare(*this, other) >= 0);
  std::int64_t borrow = 0;
  for (int i = 0; i < size_; ++i) {
    const auto idx = static_cast<std::size_t>(i);
    std::int64_t diff = std::int64_t{limbs_[idx]} - borrow;
    if (i < other.size_) diff -= other.limbs_[idx];
    borrow = diff < 0 ? 1 : 0;
    // A negative diff borrows 2^32 from the next limb: -1 is stored as 0xFFFFFFFF.
    limbs_[idx] = static_cast<std::uint32_t>(diff + (borrow << 32));
  }
  Trim();
}

int Compare(const BigUint& a, const BigUint& b) {
  if (a.size_ != b.size_) return a.size_ < b.size_ ? -1 : 1;
  for (int i = a.size_ - 1; i >= 0; --i) {
    const auto idx = static_cast<std::size_t>(i);
    if (a.limbs_[idx] != b.limbs_[idx]) return a.limbs_[idx] < b.limbs_[idx] ? -1 : 1;
  }
  return 0;
}

Quotient64 Divide(BigUint& num, BigUint& den) {
  // Restoring division, one quotient bit at a time: the quotient has at most 64 bits, and
  // this path only runs for numbers far outside everyday use.
  std::uint64_t quotient = 0;
  // Needs a non-zero den with room for 63 more bits. As the quotient is below 2^64, one
  // subtraction per bit is enough.
  den.ShiftLeft(63);
  for (int bit = 63; bit >= 0; --bit) {
    if (Compare(num, den) >= 0) {
      num.Subtract(den);
      quotient |= std::uint64_t{1} << bit;
    }
    if (bit > 0) den.ShiftRightOne();
  }
  // den is back to its original value; num is the remainder.
  num.ShiftLeft(1);
  // Doubling the remainder avoids halving den, which would lose an odd bit. 7 / 2 leaves 1,
  // doubled 2, equal to den: exactly half.
  return {quotient, Compare(num, den)};
}

Quotient64 DivideByPow2(const BigUint& num, int shift) {
  assert(num.BitLength() - shift <= 64);
  const std::uint64_t quotient = num.Bits64(shift);
  if (shift == 0) return {quotient, -1};
  // The highest dropped bit is worth half the divisor, and lower ones break the tie: 10 / 4 drops
  // binary 10, giving 0, and 11 / 4 drops 11, giving 1.
  const bool half = num.Bit(shift - 1);
  const bool below = num.AnyBitBelow(shift - 1);
  return {quotient, !half ? -1 : (below ? 1 : 0)};
}

}  // namespace sveltara::detail
