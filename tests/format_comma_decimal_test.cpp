#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include "calc/numbers.h"
#include "test_support.h"

namespace sveltara {
namespace {

using namespace testing;

struct Case {
  long double q;
  std::string text;  // or the error
};

TEST(FormatCommaDecimalTest, TruncatesTheFloatToOneDecimal) {
  const Case cases[] = {
      {0x891CCCD7FFFFFF0Ap-57L, "68,5"},  // 68.5562503337860090...
      {0xA1F58D0FAC687D63p-59L, "20,2"},  // 20.2448979591836734...
      {45.0L, "45,0"},
      {0.25L, "0,2"},
      {0.0L, "0,0"},
      {-0.0L, "0,0"},
      {9.99L, "9,9"},  // F = 9.98999977...
      {0.95L, "0,9"},  // F = 0.949999988...
      {1e-40L, "0,0"},
      // Just below a whole number whose float is that number: the float's text.
      {0xFBFFFF8FFFFFFE47p-58L, "63,0"},  // 62.99999833... (height 175, wrist 15, ...)
      {0xC7FFFF9C00002580p-59L, "25,0"},  // 24.99999925... (64 kg at 160 cm)
      {0x9FFFFFE043B3D79Cp-58L, "40,0"},  // 39.99999952... (12.1 kg at 55 cm)
      // Negative values: one sign for the whole text, never "-0,0".
      {-0xC99996CCCCCCEDF2p-63L, "-1,5"},  // -1.57499966...
      {-0.25L, "-0,2"},
      {-0.05L, "0,0"},
      {-0.999999L, "-0,9"},
      {-20.2448979591836734L, "-20,2"},
      // From 2^24 on the float is a whole number: all its digits, then ",0".
      {16777216.0L, "16777216,0"},
      {16777217.0L, "16777216,0"},
      {2147483648.5L, "2147483648,0"},
      {3265306116083738080.75L, "3265305992669167616,0"},  // 1e19 kg at 175 cm
      {-3265306116083738080.75L, "-3265305992669167616,0"},
      {0x1p63L - 0x1p39L, "9223371487098961920,0"},  // the largest float below 2^63
      // Q or F of magnitude 2^63 or more.
      {0x1p63L - 1.0L, kInvalidOp},  // F rounds up to 2^63
      {0x1p63L, kInvalidOp},
      {-0x1p63L, kInvalidOp},
      {32653061160837380807.0L, kInvalidOp},  // 1e20 kg at 175 cm
      {1e300L, kInvalidOp},
  };
  for (const Case& c : cases) {
    std::string text;
    const std::string error = ErrorOf([&] { text = FormatCommaDecimal(X(c.q)); });
    EXPECT_EQ(error.empty() ? text : error, c.text) << Hex(c.q);
  }
}

TEST(FormatCommaDecimalTest, EveryTextReadsBackAsTheTruncatedFloat) {
  // The ideal weight is compared as shown: its text, read with ",", must lie within a tenth
  // of the float it came from, on the side of zero, and carry its sign.
  std::mt19937_64 random(20261215);
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  std::uniform_int_distribution<int> scale(-10, 62);
  for (int i = 0; i < 100000; ++i) {
    const long double q = std::ldexp(static_cast<long double>(unit(random)), scale(random));
    const std::string text = FormatCommaDecimal(X(q));
    long double shown = 0.0L;
    ASSERT_EQ(ErrorOf([&] { shown = L(StrToFloat(text, U',')); }), "") << text;
    const auto f = static_cast<long double>(static_cast<float>(q));
    ASSERT_LE(std::fabs(shown), std::fabs(f)) << text << " from " << Hex(q);
    ASSERT_LT(std::fabs(f) - std::fabs(shown), 0.1L) << text << " from " << Hex(q);
    ASSERT_TRUE(shown == 0.0L || std::signbit(shown) == std::signbit(f)) << text;
    ASSERT_EQ(text.find('-') == std::string::npos, shown >= 0.0L) << text;
  }
}

}  // namespace
}  // namespace sveltara
