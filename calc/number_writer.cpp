// FloatToStr and FormatCommaDecimal: extended values to texts.

#include "calc/numbers.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

#include "calc/big_uint.h"
#include "calc/extended.h"
#include "calc/u128.h"
#include "calc/utf8_char.h"

namespace sveltara {

namespace {

using detail::BigUint;
using detail::Quotient64;
using detail::Utf8Char;
using fp::Extended;

// A short text built in place: every number this file writes fits, so a result costs one
// allocation, when it is returned.
class TextBuffer {
 public:
  void Append(char c) { chars_[size_++] = c; }
  void Append(std::string_view text) {
    std::copy(text.begin(), text.end(), chars_.data() + size_);
    size_ += text.size();
  }
  void Append(std::size_t count, char c) {
    std::fill_n(chars_.data() + size_, count, c);
    size_ += count;
  }
  void AppendUnsigned(std::uint64_t value) {
    size_ = static_cast<std::size_t>(
        std::to_chars(chars_.data() + size_, chars_.data() + chars_.size(), value).ptr -
        chars_.data());
  }
  std::string ToString() const { return {chars_.data(), size_}; }

 private:
  // The longest: "-0", a 4-byte separator, 3 zeros and 15 digits; or 15 digits, a
  // separator, "E-" and a 4-digit exponent.
  std::array<char, 48> chars_{};
  std::size_t size_ = 0;
};

// 10^p for p = 0..19: every one is below 2^64.
constexpr std::array<std::uint64_t, 20> kPow10 = [] {
  std::array<std::uint64_t, 20> powers{};
  std::uint64_t power = 1;
  for (std::size_t p = 0; p < powers.size(); ++p, power *= 10)
    powers[p] = power;
  return powers;
}();

constexpr std::uint64_t kPow10_14 = kPow10[14];
constexpr std::uint64_t kPow10_15 = kPow10[15];
constexpr std::uint64_t kPow10_17 = kPow10[17];
constexpr std::uint64_t kPow10_18 = kPow10[18];

struct DecimalForm {
  std::uint64_t digits;  // a fixed number of significant digits
  int exponent;          // decimal exponent of the first digit
};

// floor(mantissa * 10^s / 2^shift), known to be below 2^64, with the remainder compared
// with half the divisor: the big-integer steps below in 128 bits, for 0 <= s <= 19 and
// 0 < shift < 128 (values from about 0.01 to 10^18: the numbers people write).
Quotient64 ScaleDown(std::uint64_t mantissa, int s, int shift) {
  const fp::detail::U128 p = fp::detail::MulWide(mantissa, kPow10[static_cast<std::size_t>(s)]);
  std::uint64_t quotient = 0;
  bool half = false;   // the bit just below the quotient
  bool below = false;  // any bit under that one
  if (shift < 64) {
    quotient = (p.hi << (64 - shift)) | (p.lo >> shift);
    half = ((p.lo >> (shift - 1)) & 1U) != 0;
    below = (p.lo & ((std::uint64_t{1} << (shift - 1)) - 1U)) != 0;
  } else if (shift == 64) {
    quotient = p.hi;
    half = (p.lo >> 63) != 0;
    below = (p.lo << 1) != 0;
  } else {
    const int h = shift - 64;
    quotient = p.hi >> h;
    half = ((p.hi >> (h - 1)) & 1U) != 0;
    below = p.lo != 0 || (p.hi & ((std::uint64_t{1} << (h - 1)) - 1U)) != 0;
  }
  return {quotient, !half ? -1 : (below ? 1 : 0)};
}

// The same for any mantissa * 2^k * 10^s, with big integers.
Quotient64 ExactlyScaled(std::uint64_t mantissa, int k, int s) {
  BigUint num(mantissa);
  BigUint den(1);
  if (k >= 0) num.ShiftLeft(k);
  if (s >= 0) {
    num.MulPow10(s);
  } else {
    den.MulPow10(-s);
  }
  if (k < 0 && s >= 0) return detail::DivideByPow2(num, -k);
  if (k < 0) den.ShiftLeft(-k);
  return detail::Divide(num, den);
}

// mantissa * 2^k rounded to 18 significant digits, to nearest, ties to even. `estimate` is
// the decimal exponent of the value or one below it, which keeps every quotient below 2^64.
DecimalForm EighteenDigits(std::uint64_t mantissa, int k, int estimate) {
  int d = estimate;
  for (;;) {
    const int s = 17 - d;
    const Quotient64 q = k < 0 && -k < 128 && s >= 0 && s < static_cast<int>(kPow10.size())
                             ? ScaleDown(mantissa, s, -k)
                             : ExactlyScaled(mantissa, k, s);
    if (q.quotient >= kPow10_18) {
      ++d;
      continue;
    }
    if (q.quotient < kPow10_17) {
      --d;
      continue;
    }
    std::uint64_t digits = q.quotient;
    if (q.remainderVsHalf > 0 || (q.remainderVsHalf == 0 && (digits & 1U) != 0)) ++digits;
    if (digits == kPow10_18) {
      digits = kPow10_17;
      ++d;
    }
    return {digits, d};
  }
}

DecimalForm FifteenDigits(Extended value) {
  const auto [mantissa, k] = fp::Decompose(value);
  // floor(log10(2^(k + 63))): the value's decimal exponent or one below it.
  const int estimate = static_cast<int>(std::floor((k + 63) * 0.30102999566398119521));
  const DecimalForm eighteen = EighteenDigits(mantissa, k, estimate);

  std::uint64_t digits = eighteen.digits / 1000;
  int exponent = eighteen.exponent;
  if ((eighteen.digits / 100) % 10 >= 5) ++digits;
  if (digits == kPow10_15) {
    digits = kPow10_14;
    ++exponent;
  }
  return {digits, exponent};
}

}  // namespace

std::string FloatToStr(Extended value, char32_t decimalSeparator) {
  if (fp::IsNaN(value)) return "NAN";
  if (fp::IsInf(value)) return fp::SignBit(value) ? "-INF" : "INF";
  if (fp::IsZero(value)) return "0";

  TextBuffer out;
  if (fp::SignBit(value)) out.Append('-');
  const DecimalForm form = FifteenDigits(value);

  std::array<char, 20> digitChars{};
  const char* digitsEnd =
      std::to_chars(digitChars.data(), digitChars.data() + digitChars.size(), form.digits).ptr;
  std::string_view digits(digitChars.data(),
                          static_cast<std::size_t>(digitsEnd - digitChars.data()));
  while (digits.size() > 1 && digits.back() == '0')
    digits.remove_suffix(1);
  const Utf8Char separator(decimalSeparator);
  const int d = form.exponent;

  if (d >= -4 && d < 15) {
    if (d < 0) {
      out.Append('0');
      out.Append(separator.View());
      out.Append(static_cast<std::size_t>(-d - 1), '0');
      out.Append(digits);
    } else {
      const auto wholeCount = static_cast<std::size_t>(d + 1);
      if (digits.size() <= wholeCount) {
        out.Append(digits);
        out.Append(wholeCount - digits.size(), '0');
      } else {
        out.Append(digits.substr(0, wholeCount));
        out.Append(separator.View());
        out.Append(digits.substr(wholeCount));
      }
    }
  } else {
    out.Append(digits[0]);
    if (digits.size() > 1) {
      out.Append(separator.View());
      out.Append(digits.substr(1));
    }
    out.Append('E');
    if (d < 0) out.Append('-');
    out.AppendUnsigned(static_cast<std::uint64_t>(d < 0 ? -d : d));
  }
  return out.ToString();
}

std::string FormatCommaDecimal(Extended q) {
  // The whole part's conversion of Q comes first, so a Q out of range fails before F exists.
  static_cast<void>(fp::Trunc64(q));
  const float f = fp::ToSingle(q);
  const std::int64_t whole = fp::Trunc64(fp::Widen(f));
  // Both steps are exact: F has 24 significant bits, so F - whole and its tenfold fit in
  // the 64-bit mantissa, and the tenths figure lies in -9..9.
  const Extended fraction = fp::Sub(fp::Widen(f), fp::FromInt64(whole));
  const auto tenths = static_cast<int>(fp::Trunc64(fp::Mul(fraction, fp::FromUint64(10))));

  TextBuffer out;
  if (whole < 0 || tenths < 0) out.Append('-');
  out.AppendUnsigned(static_cast<std::uint64_t>(whole < 0 ? -whole : whole));
  out.Append(',');
  out.Append(static_cast<char>('0' + (tenths < 0 ? -tenths : tenths)));
  return out.ToString();
}

}  // namespace sveltara
