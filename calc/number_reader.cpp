// StrToFloat: a typed number to the nearest extended value.

#include "calc/numbers.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "calc/big_uint.h"
#include "calc/errors.h"
#include "calc/extended.h"
#include "calc/utf8_char.h"

namespace sveltara {

namespace {

using detail::BigUint;
using detail::Quotient64;
using detail::Utf8Char;
using fp::Extended;

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Exact powers of ten: 10^p = 5^p * 2^p and 5^27 < 2^64, so each is exact in extended.
constexpr std::array<Extended, 28> kExactPow10 = [] {
  std::array<Extended, 28> powers{};
  std::uint64_t five = 1;
  for (int p = 0; p < 28; ++p, five *= 5)
    powers[static_cast<std::size_t>(p)] = fp::Constant(five, p);
  return powers;
}();

// Extended range, in decimal and binary exponents.
constexpr int kMaxDecimalLead = 4932;         // below 10^4933 > the largest extended value
constexpr int kMinDecimalEnd = -4951;         // 10^-4952 lies below half the smallest denormal
constexpr int kMaxBinaryExponent = 16383;     // the largest extended value is below 2^16384
constexpr int kDenormalUlpExponent = -16445;  // the smallest denormal is 2^-16445

// Digits beyond this many significant digits cannot change the rounding: every value
// halfway between two extended numbers has fewer significant digits (about 11,500 at the
// bottom of the denormal range). The rest is kept as one sticky non-zero digit.
constexpr int kMaxSignificantDigits = 12000;

// The exponent as written is clamped: anything beyond this is far outside the range.
constexpr std::int64_t kExponentClamp = 1000000000;

// The significant digits of a written number: value = digits * 10^exponent, with no
// leading or trailing zeros in digits. `digits` walks two spans (before and after the
// separator) as one sequence.
class DecimalDigits {
 public:
  DecimalDigits(std::string_view whole, std::string_view fraction, std::int64_t writtenExponent)
      : whole_(whole), fraction_(fraction) {
    const int total = Total();
    while (first_ < total && At(first_) == 0)
      ++first_;
    last_ = total - 1;
    while (last_ >= first_ && At(last_) == 0)
      --last_;
    exponent_ = writtenExponent - static_cast<std::int64_t>(fraction_.size()) + (total - 1 - last_);
  }

  bool IsZero() const { return last_ < first_; }
  int Count() const { return last_ - first_ + 1; }
  std::int64_t Exponent() const { return exponent_; }
  int Digit(int i) const { return At(first_ + i); }

 private:
  int Total() const { return static_cast<int>(whole_.size() + fraction_.size()); }
  int At(int i) const {
    const auto index = static_cast<std::size_t>(i);
    const char c = index < whole_.size() ? whole_[index] : fraction_[index - whole_.size()];
    return c - '0';
  }

  std::string_view whole_;
  std::string_view fraction_;
  int first_ = 0;
  int last_ = -1;
  std::int64_t exponent_ = 0;
};

// The extended value nearest to digits * 10^exponent, for the digits of up to 19 and a
// power of ten that extended holds exactly: one correctly rounded operation.
bool TryFastPath(const DecimalDigits& d, Extended& result) {
  if (d.Count() > 19 || d.Exponent() < -27 || d.Exponent() > 27) return false;
  std::uint64_t mantissa = 0;
  for (int i = 0; i < d.Count(); ++i)
    mantissa = mantissa * 10 + static_cast<unsigned>(d.Digit(i));
  const Extended m = fp::FromUint64(mantissa);
  if (d.Exponent() == 0) {  // a whole number: m is exact, and m * 1 is m
    result = m;
    return true;
  }
  const auto power = static_cast<std::size_t>(d.Exponent() < 0 ? -d.Exponent() : d.Exponent());
  result = d.Exponent() < 0 ? fp::Div(m, kExactPow10[power]) : fp::Mul(m, kExactPow10[power]);
  return true;
}

enum class ReadStatus { kOk, kOverflow };

// Exact rounding with big integers, for everything the fast path does not cover.
ReadStatus SlowPath(const DecimalDigits& d, Extended& result) {
  // With more digits than can matter, keep the first ones and one sticky digit 1 for the
  // rest: the value stays strictly between the same two neighbours.
  const bool sticky = d.Count() > kMaxSignificantDigits;
  const int count = sticky ? kMaxSignificantDigits : d.Count();
  const int significant = sticky ? kMaxSignificantDigits + 1 : count;
  const std::int64_t exponent = d.Exponent() + (d.Count() - significant);
  if (significant - 1 + exponent > kMaxDecimalLead) return ReadStatus::kOverflow;
  if (significant + exponent < kMinDecimalEnd) {
    result = fp::FromUint64(0);
    return ReadStatus::kOk;
  }

  BigUint num(0);
  int i = 0;
  while (i < count) {
    int chunk = 0;
    std::uint32_t factor = 1;
    std::uint32_t value = 0;
    for (; chunk < 9 && i < count; ++chunk, ++i) {
      factor *= 10;
      value = value * 10 + static_cast<std::uint32_t>(d.Digit(i));
    }
    num.MulAddSmall(factor, value);
  }
  if (sticky) num.MulAddSmall(10, 1);

  BigUint den(1);
  const int e10 = static_cast<int>(exponent);
  if (e10 >= 0) {
    num.MulPow10(e10);
  } else {
    den.MulPow10(-e10);
  }

  // The binary exponent e of the value: 2^e <= value < 2^(e+1).
  int e = num.BitLength() - den.BitLength();
  {
    BigUint a = num;
    BigUint b = den;
    if (e >= 0) {
      b.ShiftLeft(e);
    } else {
      a.ShiftLeft(-e);
    }
    if (Compare(a, b) < 0) --e;
  }
  if (e > kMaxBinaryExponent) return ReadStatus::kOverflow;

  // Scale so that the quotient holds the 64 mantissa bits (fewer among the denormals).
  int k = std::max(e - 63, kDenormalUlpExponent);
  Quotient64 q{};
  if (k >= 0 && e10 >= 0) {
    q = detail::DivideByPow2(num, k);
  } else {
    if (k >= 0) {
      den.ShiftLeft(k);
    } else {
      num.ShiftLeft(-k);
    }
    q = detail::Divide(num, den);
  }

  std::uint64_t mantissa = q.quotient;
  if (q.remainderVsHalf > 0 || (q.remainderVsHalf == 0 && (mantissa & 1U) != 0)) {
    ++mantissa;
    if (mantissa == 0) {  // carried out of 64 bits
      mantissa = std::uint64_t{1} << 63;
      ++k;
    }
  }
  if (k + 63 > kMaxBinaryExponent) return ReadStatus::kOverflow;
  result = fp::Compose(false, mantissa, k);
  return ReadStatus::kOk;
}

// The number `text` writes with `decimalSeparator`, or nothing when it writes none (or one
// beyond the extended range).
std::optional<Extended> ReadNumber(std::string_view text, char32_t decimalSeparator) {
  const auto fail = []() -> std::optional<Extended> { return std::nullopt; };
  const Utf8Char separatorChar(decimalSeparator);
  const std::string_view separator = separatorChar.View();
  const std::size_t n = text.size();
  std::size_t pos = 0;
  const auto skipDigits = [&] {
    while (pos < n && IsDigit(text[pos]))
      ++pos;
  };

  while (pos < n && text[pos] == ' ')
    ++pos;
  bool negative = false;
  if (pos < n && (text[pos] == '+' || text[pos] == '-')) negative = text[pos++] == '-';

  const std::size_t wholeBegin = pos;
  skipDigits();
  const std::string_view whole = text.substr(wholeBegin, pos - wholeBegin);

  std::string_view fraction;
  bool hasSeparator = false;
  if (text.substr(pos).starts_with(separator)) {
    hasSeparator = true;
    pos += separator.size();
    const std::size_t fractionBegin = pos;
    skipDigits();
    fraction = text.substr(fractionBegin, pos - fractionBegin);
  }
  if (whole.empty() && !hasSeparator) return fail();

  std::int64_t exponent = 0;
  if (pos < n && (text[pos] == 'E' || text[pos] == 'e')) {
    ++pos;
    bool negativeExponent = false;
    if (pos < n && (text[pos] == '+' || text[pos] == '-')) negativeExponent = text[pos++] == '-';
    for (; pos < n && IsDigit(text[pos]); ++pos) {
      if (exponent < kExponentClamp) exponent = exponent * 10 + (text[pos] - '0');
    }
    if (negativeExponent) exponent = -exponent;
  }

  while (pos < n && text[pos] == ' ')
    ++pos;
  if (pos != n) return fail();

  const DecimalDigits digits(whole, fraction, exponent);
  Extended magnitude = fp::FromUint64(0);
  if (!digits.IsZero() && !TryFastPath(digits, magnitude) &&
      SlowPath(digits, magnitude) == ReadStatus::kOverflow) {
    return fail();
  }
  return negative ? fp::Neg(magnitude) : magnitude;
}

}  // namespace

Extended StrToFloat(std::string_view text, DecimalSeparator decimalSeparator) {
  std::optional<Extended> value = ReadNumber(text, decimalSeparator.regional);
  if (!value && decimalSeparator.alsoPointOrComma) {
    for (const char32_t other : {U'.', U','}) {
      if (other != decimalSeparator.regional && (value = ReadNumber(text, other))) break;
    }
  }
  if (!value)
    throw EConvertError("'" + std::string(text) + "' is not a valid floating point value");
  return *value;
}

}  // namespace sveltara
