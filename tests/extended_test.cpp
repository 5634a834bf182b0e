#include "calc/extended.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <functional>
#include <limits>

#include "test_support.h"

namespace sveltara {
namespace {

using namespace testing;

TEST(ExtendedTest, RoundsToA64BitMantissa) {
  EXPECT_TRUE(fp::ExtendedPrecisionActive());
  // The extended value nearest to 0.01, not the double nearest to it.
  EXPECT_EQ(Hex(0.01L), "0xa.3d70a3d70a3d70ap-10");
}

TEST(ExtendedTest, OperationsRaiseAtTheFailingStep) {
  constexpr long double kMax = std::numeric_limits<long double>::max();
  struct Case {
    const char* name;
    std::function<void()> call;
    std::string error;
  };
  const Case cases[] = {
      {"1 / 0", [] { fp::Div(1.0L, 0.0L); }, kZeroDivide},
      {"-1 / -0", [] { fp::Div(-1.0L, -0.0L); }, kZeroDivide},
      {"0 / 0", [] { fp::Div(0.0L, 0.0L); }, kInvalidOp},
      {"-0 / 0", [] { fp::Div(-0.0L, 0.0L); }, kInvalidOp},
      {"max * 2", [] { fp::Mul(kMax, 2.0L); }, kOverflow},
      {"max + max", [] { fp::Add(kMax, kMax); }, kOverflow},
      {"-max - max", [] { fp::Sub(-kMax, kMax); }, kOverflow},
      {"max / 0.5", [] { fp::Div(kMax, 0.5L); }, kOverflow},
      {"1e99 as float", [] { fp::ToSingle(1e99L); }, kOverflow},
      {"-1e39 as float", [] { fp::ToSingle(-1e39L); }, kOverflow},
      {"trunc 2^63", [] { fp::Trunc64(0x1p63L); }, kInvalidOp},
      {"trunc -2^63", [] { fp::Trunc64(-0x1p63L); }, kInvalidOp},
      {"trunc 1e300", [] { fp::Trunc64(1e300L); }, kInvalidOp},
      // Underflow and inexact raise nothing.
      {"tiny * tiny", [] { fp::Mul(0x1p-16000L, 0x1p-1000L); }, ""},
      {"1e-50 as float", [] { fp::ToSingle(1e-50L); }, ""},
      {"1 / 3", [] { fp::Div(1.0L, 3.0L); }, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ErrorOf(c.call), c.error) << c.name;
}

TEST(ExtendedTest, FloatRangeEdgeRoundsAsIeee) {
  constexpr long double kFltMax = FLT_MAX;
  constexpr long double kHalfUlp = 0x1p103L;  // half the spacing of floats near FLT_MAX
  EXPECT_EQ(fp::ToSingle(kFltMax + kHalfUlp - 0x1p70L), FLT_MAX);
  // Exactly halfway between FLT_MAX and 2^128 rounds to even, which is 2^128: overflow.
  EXPECT_EQ(ErrorOf([&] { fp::ToSingle(kFltMax + kHalfUlp); }), kOverflow);
  EXPECT_EQ(Hex(fp::ToSingle(0x1p-150L)), Hex(0.0f));  // a tie with zero: to even
  EXPECT_EQ(Hex(fp::ToSingle(0x1.8p-150L)), Hex(0x1p-149f));
}

TEST(ExtendedTest, TruncationIsTowardZeroUpTo2To63) {
  EXPECT_EQ(fp::Trunc64(-1.9L), -1);
  EXPECT_EQ(fp::Trunc64(0x1p63L - 1.0L), std::numeric_limits<std::int64_t>::max());
  EXPECT_EQ(fp::Trunc64(-(0x1p63L - 1.0L)), -std::numeric_limits<std::int64_t>::max());
}

TEST(ExtendedTest, ErrorsLeaveNoStateBehind) {
  EXPECT_EQ(ErrorOf([] { fp::Div(1.0L, 0.0L); }), kZeroDivide);
  EXPECT_EQ(ErrorOf([] { fp::Mul(std::numeric_limits<long double>::max(), 4.0L); }), kOverflow);
  EXPECT_EQ(Hex(fp::Div(62.0L, 3.0625L)), Hex(62.0L / 3.0625L));
  EXPECT_EQ(ErrorOf([] { fp::ToSingle(1.5L); }), "");
}

}  // namespace
}  // namespace sveltara
