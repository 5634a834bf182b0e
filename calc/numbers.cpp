#include "calc/numbers.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>

#include "calc/big_uint.h"
#include "calc/errors.h"
#include "calc/extended.h"
#include "calc/u128.h"

namespace sveltara {

namespace {

using detail::BigUint;
using detail::Quotient64;
using fp::Extended;

// One character's UTF-8 bytes, held without allocating: the separator is encoded on every
// reading and writing.
class Utf8Char {
 public:
  explicit Utf8Char(char32_t c) {
    if (c < 0x80) {
      Put(c);
    } else if (c < 0x800) {
      Put(0xC0 | (c >> 6));
      Put(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      Put(0xE0 | (c >> 12));
      Put(0x80 | ((c >> 6) & 0x3F));
      Put(0x80 | (c & 0x3F));
    } else {
      Put(0xF0 | (c >> 18));
      Put(0x80 | ((c >> 12) & 0x3F));
      Put(0x80 | ((c >> 6) & 0x3F));
      Put(0x80 | (c & 0x3F));
    }
  }
  std::string_view View() const { return {bytes_.data(), size_}; }

 private:
  void Put(char32_t byte) { bytes_[size_++] = static_cast<char>(byte); }

  std::array<char, 4> bytes_{};
  std::size_t size_ = 0;
};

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

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// ---------------------------------------------------------------------------------------
// Reading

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

// ---------------------------------------------------------------------------------------
// Writing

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
  const fp::PrecisionGuard guard;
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

std::string FloatToStr(Extended value, char32_t decimalSeparator) {
  const fp::PrecisionGuard guard;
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
  const fp::PrecisionGuard guard;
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
