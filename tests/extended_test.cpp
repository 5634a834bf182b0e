#include "calc/extended.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <functional>
#include <limits>
#include <random>

#include "calc/u128.h"
#include "test_support.h"

namespace sveltara {
namespace {

using namespace testing;

TEST(ExtendedTest, RoundsToA64BitMantissa) {
  // 1 + 2^-63 is not 1: the whole 64-bit significand is kept.
  EXPECT_EQ(Hex(fp::Add(X(1.0L), fp::Constant(1, -63))), "0x8.000000000000001p-3");
  // The extended value nearest to 0.01, not the double nearest to it.
  EXPECT_EQ(Hex(0.01L), "0xa.3d70a3d70a3d70ap-10");
  EXPECT_EQ(Hex(fp::Constant(0xA3D70A3D70A3D70A, -70)), "0xa.3d70a3d70a3d70ap-10");
}

TEST(ExtendedTest, OperationsRaiseAtTheFailingStep) {
  static const fp::Extended kMax = X(kExtendedMax);
  struct Case {
    const char* name;
    std::function<void()> call;
    std::string error;
  };
  const Case cases[] = {
      {"1 / 0", [] { fp::Div(X(1.0L), X(0.0L)); }, kZeroDivide},
      {"-1 / -0", [] { fp::Div(X(-1.0L), X(-0.0L)); }, kZeroDivide},
      {"0 / 0", [] { fp::Div(X(0.0L), X(0.0L)); }, kInvalidOp},
      {"-0 / 0", [] { fp::Div(X(-0.0L), X(0.0L)); }, kInvalidOp},
      {"max * 2", [] { fp::Mul(kMax, X(2.0L)); }, kOverflow},
      {"max + max", [] { fp::Add(kMax, kMax); }, kOverflow},
      {"-max - max", [] { fp::Sub(fp::Neg(kMax), kMax); }, kOverflow},
      {"max / 0.5", [] { fp::Div(kMax, X(0.5L)); }, kOverflow},
      {"1e99 as float", [] { fp::ToSingle(X(1e99L)); }, kOverflow},
      {"-1e39 as float", [] { fp::ToSingle(X(-1e39L)); }, kOverflow},
      {"trunc 2^63", [] { fp::Trunc64(X(0x1p63L)); }, kInvalidOp},
      {"trunc -2^63", [] { fp::Trunc64(X(-0x1p63L)); }, kInvalidOp},
      {"trunc 1e300", [] { fp::Trunc64(X(1e300L)); }, kInvalidOp},
      // Underflow and inexact raise nothing.
      {"tiny * tiny", [] { fp::Mul(X(0x1p-16000L), X(0x1p-1000L)); }, ""},
      {"1e-50 as float", [] { fp::ToSingle(X(1e-50L)); }, ""},
      {"1 / 3", [] { fp::Div(X(1.0L), X(3.0L)); }, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ErrorOf(c.call), c.error) << c.name;
}

TEST(ExtendedTest, FloatRangeEdgeRoundsAsIeee) {
  constexpr long double kFltMax = static_cast<long double>(FLT_MAX);
  constexpr long double kHalfUlp = 0x1p103L;  // half the spacing of floats near FLT_MAX
  EXPECT_EQ(fp::ToSingle(X(kFltMax + kHalfUlp - 0x1p70L)), FLT_MAX);
  // Exactly halfway between FLT_MAX and 2^128 rounds to even, which is 2^128: overflow.
  EXPECT_EQ(ErrorOf([&] { fp::ToSingle(X(kFltMax + kHalfUlp)); }), kOverflow);
  EXPECT_EQ(Hex(fp::ToSingle(X(0x1p-150L))), Hex(0.0f));  // a tie with zero: to even
  EXPECT_EQ(Hex(fp::ToSingle(X(0x1.8p-150L))), Hex(0x1p-149f));
}

TEST(ExtendedTest, TruncationIsTowardZeroUpTo2To63) {
  EXPECT_EQ(fp::Trunc64(X(-1.9L)), -1);
  EXPECT_EQ(fp::Trunc64(X(0x1p63L - 1.0L)), std::numeric_limits<std::int64_t>::max());
  EXPECT_EQ(fp::Trunc64(X(-(0x1p63L - 1.0L))), -std::numeric_limits<std::int64_t>::max());
}

TEST(ExtendedTest, ErrorsLeaveNoStateBehind) {
  EXPECT_EQ(ErrorOf([] { fp::Div(X(1.0L), X(0.0L)); }), kZeroDivide);
  EXPECT_EQ(ErrorOf([] { fp::Mul(X(kExtendedMax), X(4.0L)); }), kOverflow);
  EXPECT_EQ(Hex(fp::Div(X(62.0L), X(3.0625L))), "0xa.1f58d0fac687d63p+1");
  EXPECT_EQ(ErrorOf([] { fp::ToSingle(X(1.5L)); }), "");
}

// One rounding step at each boundary the format has, with the exact bits expected: what the
// software form must give where no x87 is there to compare with.
TEST(ExtendedTest, RoundingAtTheEdgesOfTheFormat) {
  struct Case {
    const char* name;
    fp::Extended (*op)(fp::Extended, fp::Extended);
    long double a;
    long double b;
    const char* expected;
  };
  const auto add = [](fp::Extended a, fp::Extended b) { return fp::Add(a, b); };
  const auto sub = [](fp::Extended a, fp::Extended b) { return fp::Sub(a, b); };
  const auto mul = [](fp::Extended a, fp::Extended b) { return fp::Mul(a, b); };
  const auto div = [](fp::Extended a, fp::Extended b) { return fp::Div(a, b); };
  const Case cases[] = {
      {"tie to even, down", add, 1.0L, 0x1p-64L, "0x8p-3"},
      {"tie to even, up", add, 1.0L + 0x1p-63L, 0x1p-64L, "0x8.000000000000002p-3"},
      {"just above a tie", add, 1.0L, 0x1p-64L + 0x1p-120L, "0x8.000000000000001p-3"},
      {"carry out of the significand", add, 0xf.fffffffffffffffp-3L, 0x1p-64L, "0x8p-2"},
      {"cancellation", sub, 1.0L, 0xf.fffffffffffffffp-4L, "0x8p-67"},
      {"x - x is +0", sub, -3.0L, -3.0L, "0x0p+0"},
      {"-0 + -0", add, -0.0L, -0.0L, "-0x0p+0"},
      {"far below the last bit", sub, 1.0L, 0x1p-200L, "0x8p-3"},
      {"1 / 3", div, 1.0L, 3.0L, "0xa.aaaaaaaaaaaaaabp-5"},
      {"denormal product", mul, 0x1p-16400L, 0x1.8p-40L, "0x0.00000000000003p-16385"},
      {"denormal tie to even", mul, 0x1p-16445L, 0.5L, "0x0p+0"},
      {"denormal 1.5 units", mul, 0x1p-16445L, 1.5L, "0x0.000000000000002p-16385"},
      {"denormal to the smallest normal", add, 0x7.fffffffffffffffp-16385L,
       0x0.000000000000001p-16385L, "0x8p-16385"},
      {"the largest value", mul, 0xf.fffffffffffffffp+16379L, 2.0L, "0xf.fffffffffffffffp+16380"},
      {"overflow is infinity", add, kExtendedMax, 0x1p16320L, "inf"},
  };
  for (const Case& c : cases) {
    fp::Extended result{};
    const std::string error = ErrorOf([&] { result = c.op(X(c.a), X(c.b)); });
    EXPECT_EQ(error.empty() ? Hex(result) : "inf", c.expected) << c.name;
  }
}

TEST(ExtendedTest, ConversionsToNarrowerFormatsRoundOnce) {
  struct Case {
    long double value;
    const char* asFloat;
    const char* asDouble;
  };
  const Case cases[] = {
      {1.0L + 0x1p-24L, "0x8p-3", "0x8.000008p-3"},  // a float tie goes to even
      {1.0L + 0x1.8p-24L, "0x8.00001p-3", "0x8.00000cp-3"},
      {1.0L + 0x1p-53L, "0x8p-3", "0x8p-3"},  // a double tie goes to even
      {1.0L + 0x1.8p-53L, "0x8p-3", "0x8.0000000000008p-3"},
      {0x1p-1075L, "0x0p+0", "0x0p+0"},  // half the smallest double denormal: to even
      {0x1.8p-1075L, "0x0p+0", "0x8p-1077"},
      {0x1p-150L, "0x0p+0", "0x8p-153"},  // half the smallest float denormal
      {0x1.8p-150L, "0x8p-152", "0xcp-153"},
      {0xf.fffffffffffffffp+1020L, "inf", "inf"},  // rounds up beyond the double range
      {0x1.fffffffffffff8p+1023L, "inf", "inf"},   // a tie with 2^1024: to even, so beyond
  };
  for (const Case& c : cases) {
    std::string asFloat = "inf";
    ErrorOf([&] { asFloat = Hex(fp::ToSingle(X(c.value))); });
    EXPECT_EQ(asFloat, c.asFloat) << Hex(c.value);
    EXPECT_EQ(Hex(fp::Widen(fp::Ops::ToDouble(X(c.value)))), c.asDouble) << Hex(c.value);
  }
}

// Where long double is the x87 format, the test's own hex text is the C library's.
TEST(ExtendedTest, HexTextIsTheCLibrarys) {
  if (std::numeric_limits<long double>::digits != 64) GTEST_SKIP() << "long double is not x87";
  const long double values[] = {0.0L,
                                -0.0L,
                                1.0L,
                                -3.0L,
                                0.01L,
                                kExtendedMax,
                                kExtendedMinNormal,
                                kExtendedDenormMin,
                                0x1p-16440L,
                                0x1.8p-16444L,
                                std::numeric_limits<long double>::infinity()};
  for (const long double v : values) {
    char printed[64];
    std::snprintf(printed, sizeof printed, "%La", v);
    EXPECT_EQ(Hex(v), printed);
  }
}

// The portable 128-bit steps against the compiler's own 128-bit integer.
TEST(ExtendedTest, WideStepsAgreeWithTheCompilersInteger) {
  std::mt19937_64 random(128);
  for (int i = 0; i < 100000; ++i) {
    const std::uint64_t a = random() >> (random() % 64);
    const std::uint64_t b = random() | 1U;
    const fp::detail::U128 p = fp::detail::MulWidePortable(a, b);
    const fp::detail::U128 q = fp::detail::MulWide(a, b);
    ASSERT_EQ(p.hi, q.hi);
    ASSERT_EQ(p.lo, q.lo);
    const std::uint64_t hi = a % b;  // below the divisor: the quotient fits 64 bits
    const fp::detail::QuotientRemainder d1 = fp::detail::DivWidePortable(hi, a, b);
    const fp::detail::QuotientRemainder d2 = fp::detail::DivWide(hi, a, b);
    ASSERT_EQ(d1.quotient, d2.quotient);
    ASSERT_EQ(d1.remainder, d2.remainder);
  }
}

}  // namespace
}  // namespace sveltara
