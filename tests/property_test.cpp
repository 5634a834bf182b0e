// Relations that must hold for every accepted input of both calculations, checked on many
// random typeable inputs from a fixed seed, on the "." and on the "," separator.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <string_view>
#include <utility>

#include "calc/bmi.h"
#include "calc/ideal_weight.h"
#include "calc/numbers.h"
#include "test_support.h"

namespace sveltara {
namespace {

using namespace testing;

constexpr int kInputs = 100000;
constexpr std::array<char32_t, 2> kSeparators = {U'.', U','};

// Typeable inputs written with "." (Typed() puts in the other separator). mt19937_64 is
// the same everywhere; the draws are plain arithmetic on it, so a seed means one sequence.
class Inputs {
 public:
  explicit Inputs(std::uint64_t seed) : random_(seed) {}

  int Between(int low, int high) {  // both included
    return low + static_cast<int>(random_() % static_cast<std::uint64_t>(high - low + 1));
  }
  bool Percent(int p) { return Between(0, 99) < p; }

  // A measurement of about `low` to `high`, in whole units or tenths, within `limit`
  // characters; now and then any text of digits, separator, sign, exponent and spaces
  // that reads as a number.
  std::string Measurement(int low, int high, std::size_t limit) {
    if (Percent(10)) return AnyNumber(limit);
    const int whole = Between(low, high);
    std::string text = std::to_string(whole);
    if (Percent(40) && text.size() + 2 <= limit) text += "." + std::to_string(Between(0, 9));
    return text;
  }

  // Tenths written as a measurement ("68.5", "70"), or as whole units when the tenth would
  // not fit in `limit`.
  static std::string FromTenths(int tenths, std::size_t limit) {
    const std::string sign = tenths < 0 ? "-" : "";
    const int magnitude = std::abs(tenths);
    std::string text = sign + std::to_string(magnitude / 10);
    if (magnitude % 10 != 0) {
      const std::string withTenth = text + "." + std::to_string(magnitude % 10);
      text = withTenth.size() <= limit ? withTenth : sign + std::to_string((magnitude + 5) / 10);
    }
    return text;
  }

  std::string AnyNumber(std::size_t limit) {
    for (;;) {
      std::string text;
      if (Percent(10)) text += ' ';
      if (Percent(15)) text += Percent(50) ? '-' : '+';
      // At least one digit or the separator before the exponent.
      const int digits = Between(0, 3);
      const int point = Percent(30) || digits == 0 ? Between(0, digits) : -1;
      for (int i = 0; i <= digits; ++i) {
        if (i == point) text += '.';
        if (i < digits) text += static_cast<char>('0' + Between(0, 9));
      }
      if (Percent(15)) text += (Percent(50) ? "e" : "E") + std::to_string(Between(0, 2));
      if (Percent(10)) text += ' ';
      if (text.size() <= limit) return text;
    }
  }

 private:
  std::mt19937_64 random_;
};

struct BmiInput {
  std::string weight, height;  // written with "."
};

// Half ordinary measurements, half weights within a few tenths of a band bound for the
// height, where text and band could part.
BmiInput NextBmi(Inputs& in) {
  if (in.Percent(50)) return {in.Measurement(20, 180, 4), in.Measurement(100, 220, 3)};
  const int cm = in.Between(100, 220);
  const float bound = kBmiBands[static_cast<std::size_t>(in.Between(1, 7))].lowerBound;
  const double tenths = std::round(static_cast<double>(bound) * cm * cm / 1000.0);
  return {Inputs::FromTenths(static_cast<int>(tenths) + in.Between(-3, 3), 4), std::to_string(cm)};
}

std::string Describe(const BmiInput& input, char32_t separator) {
  return "'" + Typed(input.weight, separator) + "' kg at '" + Typed(input.height, separator) +
         "' cm, separator " + (separator == U'.' ? "." : ",");
}

// A calculation and what it raised ("" when it returned).
struct BmiOutcome {
  BmiCalculation c{};
  std::string error;
};

BmiOutcome Bmi(const std::string& weight, const std::string& height, char32_t separator) {
  BmiOutcome out;
  out.error = ErrorOf(
      [&] { out.c = CalculateBmi(Typed(weight, separator), Typed(height, separator), separator); });
  return out;
}

TEST(BmiPropertyTest, TheTextLiesInTheBandAndBothSeparatorsAgree) {
  Inputs in(20240601);
  int accepted = 0;
  for (int i = 0; i < kInputs; ++i) {
    const BmiInput input = NextBmi(in);
    const BmiOutcome point = Bmi(input.weight, input.height, U'.');
    const BmiOutcome comma = Bmi(input.weight, input.height, U',');
    // The same number typed under either separator is the same calculation.
    ASSERT_EQ(comma.error, Typed(point.error, U',')) << Describe(input, U'.');
    if (!point.error.empty()) continue;
    ++accepted;
    ASSERT_EQ(Hex(comma.c.bmi), Hex(point.c.bmi)) << Describe(input, U'.');
    ASSERT_EQ(comma.c.text, point.c.text) << Describe(input, U'.');
    ASSERT_EQ(comma.c.band, point.c.band) << Describe(input, U'.');

    // The text shown beside the band, read back as a number, lies in that band.
    const long double shown = L(StrToFloat(point.c.text, kResultSeparator));
    const auto band = static_cast<std::size_t>(point.c.band);
    ASSERT_LT(band, kBmiBands.size());
    ASSERT_GE(shown, static_cast<long double>(kBmiBands[band].lowerBound))
        << point.c.text << " in band " << band << ", " << Describe(input, U'.');
    if (band + 1 < kBmiBands.size()) {
      ASSERT_LT(shown, static_cast<long double>(kBmiBands[band + 1].lowerBound))
          << point.c.text << " in band " << band << ", " << Describe(input, U'.');
    }
  }
  EXPECT_GT(accepted, kInputs * 9 / 10);
}

TEST(BmiPropertyTest, AHeavierWeightNeverShowsLessOrAnEarlierBand) {
  Inputs in(20240602);
  int compared = 0;
  for (int i = 0; i < kInputs; ++i) {
    const BmiInput first = NextBmi(in);
    const std::string other = in.Measurement(20, 180, 4);
    const char32_t separator = kSeparators[static_cast<std::size_t>(i % 2)];
    BmiOutcome a = Bmi(first.weight, first.height, separator);
    BmiOutcome b = Bmi(other, first.height, separator);
    if (!a.error.empty() || !b.error.empty()) continue;
    if (a.c.weight > b.c.weight) std::swap(a, b);
    ++compared;
    const std::string pair = Describe(first, separator) + " and '" + other + "' kg";
    ASSERT_LE(a.c.bmi32, b.c.bmi32) << pair;
    ASSERT_LE(a.c.band, b.c.band) << pair;
    ASSERT_LE(L(StrToFloat(a.c.text, kResultSeparator)), L(StrToFloat(b.c.text, kResultSeparator)))
        << a.c.text << " and " << b.c.text << ", " << pair;
  }
  EXPECT_GT(compared, kInputs * 8 / 10);
}

struct IdealInput {
  std::string height, wrist, ankle, legs;  // written with "."
};

IdealInput NextIdeal(Inputs& in) {
  return {in.Measurement(140, 210, 3), in.Measurement(12, 22, 4), in.Measurement(17, 28, 4),
          in.Measurement(65, 110, 4)};
}

std::string Describe(const IdealInput& input, char32_t separator) {
  return "'" + Typed(input.height, separator) + "' / '" + Typed(input.wrist, separator) + "' / '" +
         Typed(input.ankle, separator) + "' / '" + Typed(input.legs, separator) + "', separator " +
         (separator == U'.' ? "." : ",");
}

struct IdealOutcome {
  IdealWeightCalculation c{};
  std::string error;
};

IdealOutcome Ideal(const IdealInput& input, char32_t separator) {
  const std::string height = Typed(input.height, separator), wrist = Typed(input.wrist, separator),
                    ankle = Typed(input.ankle, separator), legs = Typed(input.legs, separator);
  IdealOutcome out;
  out.error = ErrorOf([&] {
    out.c = CalculateIdealWeight({height, wrist, ankle, legs}, separator);
  });
  return out;
}

// The shown ideal weight as the user would type it under the separator.
std::string AsTyped(const std::string& shown, char32_t separator) {
  std::string text = shown;
  if (separator == U'.') text[text.find(',')] = '.';
  return text;
}

TEST(IdealWeightPropertyTest, BothSeparatorsGiveTheSameIdealWeight) {
  Inputs in(20240603);
  int accepted = 0;
  for (int i = 0; i < kInputs; ++i) {
    const IdealInput input = NextIdeal(in);
    const IdealOutcome point = Ideal(input, U'.');
    const IdealOutcome comma = Ideal(input, U',');
    ASSERT_EQ(comma.error, Typed(point.error, U',')) << Describe(input, U'.');
    if (!point.error.empty()) continue;
    ++accepted;
    ASSERT_EQ(Hex(comma.c.bmi), Hex(point.c.bmi)) << Describe(input, U'.');
    ASSERT_EQ(Hex(comma.c.idealWeight), Hex(point.c.idealWeight)) << Describe(input, U'.');
    ASSERT_EQ(comma.c.text, point.c.text) << Describe(input, U'.');
  }
  EXPECT_GT(accepted, kInputs * 9 / 10);
}

TEST(IdealWeightPropertyTest, TheShownWeightReadsBackAndTypedAsTheWeightIsOptimal) {
  Inputs in(20240604);
  int accepted = 0;
  for (int i = 0; i < kInputs; ++i) {
    const char32_t separator = kSeparators[static_cast<std::size_t>(i % 2)];
    const IdealInput input = NextIdeal(in);
    const IdealOutcome ideal = Ideal(input, separator);
    if (!ideal.error.empty()) continue;
    ++accepted;
    const std::string& shown = ideal.c.text;

    // The advice reads the shown text with "," whatever the separator; it lies within a
    // tenth of the float of the ideal weight, on the side of zero.
    long double readBack = 0.0L;
    ASSERT_EQ(ErrorOf([&] { readBack = L(StrToFloat(shown, kResultSeparator)); }), "")
        << Describe(input, separator);
    const auto f = static_cast<long double>(static_cast<float>(L(ideal.c.idealWeight)));
    ASSERT_LE(std::fabs(readBack), std::fabs(f)) << shown << ", " << Describe(input, separator);
    ASSERT_LT(std::fabs(f) - std::fabs(readBack), 0.1L)
        << shown << ", " << Describe(input, separator);

    // Typing the shown weight as the present weight gives no difference at all, and the
    // advice prefix stays as it was.
    for (const std::string_view prefix : {std::string_view(), kAdviceDrop, kAdviceAdd}) {
      AdviceCalculation advice;
      ASSERT_EQ(ErrorOf([&] {
                  advice = CalculateAdvice(AsTyped(shown, separator), shown, prefix, separator);
                }),
                "")
          << shown << ", " << Describe(input, separator);
      ASSERT_EQ(Hex(advice.idealWeight), Hex(readBack));
      ASSERT_EQ(advice.text, kAdviceOptimal) << shown << ", " << Describe(input, separator);
      ASSERT_EQ(advice.prefix, prefix);
    }
  }
  EXPECT_GT(accepted, kInputs * 9 / 10);
}

TEST(IdealWeightPropertyTest, TheAdviceSaysWhatTheDifferenceIs) {
  Inputs in(20240605);
  std::array<int, 3> outcomes{};  // optimal, almost optimal, an amount
  for (int i = 0; i < kInputs; ++i) {
    const char32_t separator = kSeparators[static_cast<std::size_t>(i % 2)];
    const IdealInput input = NextIdeal(in);
    const IdealOutcome ideal = Ideal(input, separator);
    if (!ideal.error.empty()) continue;
    // Mostly within a few kilograms of the shown weight, where the advice changes.
    const long double shownTenths = std::round(L(StrToFloat(ideal.c.text, U',')) * 10.0L);
    const std::string weight =
        in.Percent(80) ? Inputs::FromTenths(static_cast<int>(shownTenths) + in.Between(-30, 30), 4)
                       : in.Measurement(30, 150, 4);
    const std::string typed = Typed(weight, separator);
    const std::string context =
        "'" + typed + "' kg against " + ideal.c.text + ", " + Describe(input, separator);

    // The prefix kept from an earlier click never shows.
    AdviceCalculation advice;
    std::string text;
    for (const std::string_view earlier : {std::string_view(), kAdviceDrop, kAdviceAdd}) {
      ASSERT_EQ(ErrorOf([&] { advice = CalculateAdvice(typed, ideal.c.text, earlier, separator); }),
                "")
          << context;
      if (text.empty()) text = advice.text;
      ASSERT_EQ(advice.text, text) << context;
    }

    const float d = advice.difference;
    const float m = std::fabs(d);
    if (d != 0.0f) {
      ASSERT_EQ(advice.prefix, d > 0.0f ? kAdviceDrop : kAdviceAdd) << context;
      ASSERT_EQ(d > 0.0f, L(advice.weight) > L(advice.idealWeight)) << context;
    }
    if (m == 0.0f) {
      ASSERT_EQ(text, kAdviceOptimal) << context;
      ++outcomes[0];
    } else if (m < 0.5f) {
      ASSERT_EQ(text, kAdviceAlmostOptimal) << context;
      ++outcomes[1];
    } else {
      // The prefix, an amount that reads back (under the separator) as the float M, " kg.".
      ASSERT_TRUE(text.starts_with(advice.prefix) && text.ends_with(kAdviceUnit)) << context;
      const std::string amount = text.substr(
          advice.prefix.size(), text.size() - advice.prefix.size() - kAdviceUnit.size());
      float amountRead = 0.0f;
      ASSERT_EQ(ErrorOf([&] { amountRead = static_cast<float>(L(StrToFloat(amount, separator))); }),
                "")
          << context;
      ASSERT_EQ(Hex(amountRead), Hex(m)) << amount << ", " << context;
      ++outcomes[2];
    }
  }
  // Every branch of the advice was reached many times.
  for (const int count : outcomes)
    EXPECT_GT(count, kInputs / 100);
}

}  // namespace
}  // namespace sveltara
