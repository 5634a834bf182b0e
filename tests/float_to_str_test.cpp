#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <string>

#include "calc/numbers.h"
#include "test_support.h"

namespace sveltara {
namespace {

using namespace testing;

struct Written {
  long double value;
  std::string text;
};

TEST(FloatToStrTest, WritesFifteenDigitsInTheGeneralForm) {
  constexpr long double kInf = std::numeric_limits<long double>::infinity();
  const Written cases[] = {
      {0.0L, "0"},
      {-0.0L, "0"},
      {20.0L, "20"},
      {-3.0L, "-3"},
      {8.0L, "8"},
      {6.5L, "6.5"},
      {0.5L, "0.5"},
      {static_cast<long double>(0.6f), "0.600000023841858"},
      {static_cast<long double>(2.1f), "2.09999990463257"},
      {static_cast<long double>(1.7f), "1.70000004768372"},
      {10000000272564224.0L, "1.00000002725642E16"},
      {1e15L, "1E15"},
      {999999999999999.0L, "999999999999999"},
      {999999999999999.5L, "1E15"},  // the rounded magnitude decides the notation
      {123456789012345678.0L, "1.23456789012346E17"},
      {0.0001L, "0.0001"},
      {0.00012345L, "0.00012345"},
      {0.0000999999999999999999L, "0.0001"},
      {0.00001L, "1E-5"},
      {-1.5e-7L, "-1.5E-7"},
      {1.0L / 3.0L, "0.333333333333333"},
      {2.0L / 3.0L, "0.666666666666667"},
      {100.0L, "100"},
      {kExtendedMax, "1.18973149535723E4932"},
      {kExtendedMinNormal, "3.36210314311209E-4932"},
      {kExtendedDenormMin, "3.64519953188247E-4951"},
      {static_cast<long double>(std::numeric_limits<float>::max()), "3.40282346638529E38"},
      {kInf, "INF"},
      {-kInf, "-INF"},
      {std::numeric_limits<long double>::quiet_NaN(), "NAN"},
  };
  for (const Written& c : cases)
    EXPECT_EQ(FloatToStr(X(c.value), U'.'), c.text) << Hex(c.value);
}

TEST(FloatToStrTest, CutsEighteenDigitsToFifteen) {
  // 1.000000000000004999...: 18 digits round up to ...0050, whose 16th digit 5 then rounds
  // the 15 digits up, although the value itself lies below the half.
  EXPECT_EQ(FloatToStr(StrToFloat("1.000000000000004999", U'.'), U'.'), "1.00000000000001");
  // 16th to 19th digits 4, 9, 4, 9: 18 digits give ...495, and a 16th digit of 4 stays.
  EXPECT_EQ(FloatToStr(StrToFloat("1.000000000000004949", U'.'), U'.'), "1");
}

TEST(FloatToStrTest, UsesTheDecimalSeparatorGiven) {
  EXPECT_EQ(FloatToStr(X(6.5L), U','), "6,5");
  EXPECT_EQ(FloatToStr(X(static_cast<long double>(0.6f)), U','), "0,600000023841858");
  EXPECT_EQ(FloatToStr(X(-1.5e-7L), U','), "-1,5E-7");
  // The separator's UTF-8 form in each of its lengths.
  EXPECT_EQ(FloatToStr(X(0.25L), U'\u066B'),
            "0\xD9\xAB"
            "25");
  EXPECT_EQ(FloatToStr(X(0.25L), U'\u2396'),
            "0\xE2\x8E\x96"
            "25");
  EXPECT_EQ(FloatToStr(X(0.25L), U'\U0001F538'),
            "0\xF0\x9F\x94\xB8"
            "25");
}

#if defined(__GLIBC__)

// glibc's printf gives the exact decimal expansion rounded to nearest (ties to even): its 18
// digits, cut to 15 by the 16th digit, are an independent oracle for the digits written.
// Returns the 15 significant digits as an integer and the decimal exponent of the first.
void OracleFifteenDigits(long double magnitude, std::uint64_t& digits, int& exponent) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.17Le", magnitude);
  const std::string text = buffer;  // d.ddddddddddddddddde[+-]x
  digits = 0;
  for (int i = 0; i < 16; ++i) {
    const char c = text[static_cast<std::size_t>(i == 0 ? 0 : i + 1)];
    if (i < 15) digits = digits * 10 + static_cast<std::uint64_t>(c - '0');
    if (i == 15 && c >= '5') ++digits;
  }
  exponent = std::stoi(text.substr(text.find('e') + 1));
  if (digits == 1000000000000000ULL) {
    digits /= 10;
    ++exponent;
  }
}

long double RandomValue(std::mt19937_64& random) {
  std::uniform_int_distribution<std::uint64_t> bits;
  const auto pick = [&random](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };
  const std::uint64_t mantissa = bits(random) | (std::uint64_t{1} << 63);
  switch (pick(0, 3)) {
    case 0:  // a 32-bit float of everyday size, as the advice writes them
      return static_cast<long double>(std::ldexp(static_cast<float>(mantissa >> 40), pick(-40, 0)));
    case 1:  // extended values around the notation boundaries
      return std::ldexp(static_cast<long double>(mantissa), pick(-63 - 20, -63 + 60));
    case 2:  // anywhere in the extended range, denormals included
      return std::ldexp(static_cast<long double>(mantissa), pick(-16445 - 63, 16383 - 63));
    default: {  // just around a 16-digit decimal, where the 16th digit is 4 or 5
      char text[64];
      std::snprintf(text, sizeof text, "%d.%014llu%d%de%d", pick(1, 9),
                    static_cast<unsigned long long>(bits(random) % 100000000000000ULL), pick(4, 5),
                    pick(0, 9), pick(-30, 30));
      return std::strtold(text, nullptr);
    }
  }
}

TEST(FloatToStrTest, MatchesTheCLibraryDigitsOnRandomValues) {
  const CLibraryReading oracle;
  std::mt19937_64 random(20261215);
  for (int i = 0; i < 40000; ++i) {
    long double value = L(X(RandomValue(random)));  // an extended value exactly
    if (i % 2 == 1) value = -value;
    const std::string text = FloatToStr(X(value), U'.');

    std::uint64_t digits = 0;
    int exponent = 0;
    OracleFifteenDigits(std::fabs(value), digits, exponent);
    // Two different decimals of 15 digits never read as the same extended value.
    const std::string expected =
        (value < 0 ? "-" : "") + std::to_string(digits) + "e" + std::to_string(exponent - 14);
    const long double readBack = oracle.Read(text);
    ASSERT_EQ(Hex(readBack), Hex(oracle.Read(expected))) << Hex(value) << " wrote " << text;

    // The written value lies within half a unit of its 15th digit, plus the 18-digit step.
    const long double unit = std::pow(10.0L, static_cast<long double>(exponent - 14));
    ASSERT_LE(std::fabs(readBack - value), 0.5006L * unit) << Hex(value) << " wrote " << text;
    const bool plain = exponent >= -4 && exponent < 15;
    ASSERT_EQ(text.find('E') == std::string::npos, plain) << text;
  }
}

#endif  // __GLIBC__

}  // namespace
}  // namespace sveltara
