#pragma once
// What the tests and the fuzz targets share about calc/: extended values written as long
// double literals, their exact bits as text, and calc's errors as text. No test framework
// here: the fuzz targets have none.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>

#include "calc/errors.h"
#include "calc/extended.h"
#include "calc/soft_extended.h"

namespace sveltara::testing {

// The tests write extended values as long double literals (hex literals where the last bit
// matters). X carries a literal across, rounded to the extended format (exact for every
// extended value wherever long double holds them all: the x87 and IEEE binary128), and L
// carries a result back.
inline fp::Extended X(long double v) {
  const bool negative = std::signbit(v);
  if (std::isnan(v)) return fp::soft::Pack(negative, 0x7FFF, 0xC000000000000000U);
  if (std::isinf(v)) return fp::soft::Infinity(negative);
  if (v == 0) return fp::soft::Zero(negative);
  int e = 0;
  const long double scaled = std::ldexp(std::frexp(std::fabs(v), &e), 64);  // [2^63, 2^64)
  const long double whole = std::floor(scaled);
  const long double rest = scaled - whole;
  auto m = static_cast<std::uint64_t>(whole);
  int k = e - 64;
  if (rest > 0.5L || (rest == 0.5L && (m & 1U) != 0)) {
    if (++m == 0) {
      m = std::uint64_t{1} << 63;
      ++k;
    }
  }
  return fp::soft::Compose(negative, m, k);
}
inline long double L(fp::Extended x) {
  const bool negative = fp::SignBit(x);
  long double v = 0;
  if (fp::IsNaN(x)) {
    v = std::numeric_limits<long double>::quiet_NaN();
  } else if (fp::IsInf(x)) {
    v = std::numeric_limits<long double>::infinity();
  } else if (!fp::IsZero(x)) {
    const auto [m, k] = fp::Decompose(x);
    v = std::ldexp(static_cast<long double>(m), k);
  }
  return negative ? -v : v;
}

// The extended format's limits, whatever long double is here.
inline constexpr long double kExtendedMax = 0xf.fffffffffffffffp+16380L;
inline constexpr long double kExtendedMinNormal = 0x8p-16385L;
inline constexpr long double kExtendedDenormMin = 0x1p-16445L;

// An extended value as the C library's "%La" prints an x87 long double: the first four
// significand bits before the point, the other sixty after it without trailing zeros, and
// the exponent of the first digit's lowest bit. Exact, unlike GoogleTest's 6 digits, so a
// one-bit miss shows; and the same text on every processor.
inline std::string Hex(fp::Extended bits) {
  const bool negative = fp::soft::SignBit(bits);
  const int field = fp::soft::ExponentField(bits);
  std::string out = negative ? "-" : "";
  if (field == 0x7FFF) return out + ((bits.significand << 1) != 0 ? "nan" : "inf");
  if (field == 0 && bits.significand == 0) return out + "0x0p+0";
  char digits[24];
  std::snprintf(digits, sizeof digits, "%016llx",
                static_cast<unsigned long long>(bits.significand));
  std::string fraction(digits + 1);
  while (!fraction.empty() && fraction.back() == '0')
    fraction.pop_back();
  const int exponent = (field == 0 ? 1 : field) - 16383 - 3;
  out += "0x" + std::string(1, digits[0]) + (fraction.empty() ? "" : "." + fraction) + "p" +
         (exponent < 0 ? "-" : "+") + std::to_string(exponent < 0 ? -exponent : exponent);
  return out;
}
inline std::string Hex(long double value) {
  return Hex(X(value));
}
inline std::string Hex(float value) {
  return Hex(fp::Widen(value));
}

// One of calc's errors as "ClassName: message", the form every expectation below is written
// in.
inline std::string ErrorText(const Exception& error) {
  const char* name = dynamic_cast<const EConvertError*>(&error) != nullptr ? "EConvertError"
                     : dynamic_cast<const EInvalidOp*>(&error) != nullptr  ? "EInvalidOp"
                     : dynamic_cast<const EZeroDivide*>(&error) != nullptr ? "EZeroDivide"
                     : dynamic_cast<const EOverflow*>(&error) != nullptr   ? "EOverflow"
                                                                           : "Exception";
  return std::string(name) + ": " + error.Message();
}

// What a call raised, as ErrorText gives it; "" when it returned normally.
template <class Call>
std::string ErrorOf(Call&& call) {
  try {
    call();
  } catch (const Exception& e) {
    return ErrorText(e);
  }
  return "";
}

inline const std::string kInvalidOp = "EInvalidOp: Invalid floating point operation";
inline const std::string kZeroDivide = "EZeroDivide: Floating point division by zero";
inline const std::string kOverflow = "EOverflow: Floating point overflow";
inline std::string NotANumber(const std::string& text) {
  return "EConvertError: '" + text + "' is not a valid floating point value";
}

}  // namespace sveltara::testing
