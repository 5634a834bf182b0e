/*
 * Checks the BMI calculation from typed text to displayed text and band. CalculateBmi turns weight
 * and height into floats, with centimetres becoming metres, then squares and divides in extended
 * precision and rounds the quotient to a float, from which the text and the band follow. Its
 * result carries the intermediate values too, so one test can compare them bit for bit while the
 * table tests look only at text and band. The table tests for results and errors run once per
 * decimal separator, and the band table is also tested on its own.
 */
#include "calc/bmi.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <limits>
#include <span>
#include <string>

#include "test_support.h"

namespace sveltara {
namespace {

using namespace testing;

struct Row {
  std::string weight;  // typed with "."; the "," runs type it with ","
  std::string height;
  // Cut after one decimal, not rounded: 81.6 kg at 200 cm gives 20.39999... and so "20,3". The
  // comma stays in both separator runs, since this field never goes through Typed.
  std::string text;
  // Zero-based index into kBmiBands, 0 to 7. Zero and negative results belong to band 0.
  int band;
};

// The worked examples, and the open points of the result form.
const Row kRows[] = {
    {"62", "175", "20,2", 3},   {"56.6", "175", "18,4", 2},
    {"74", "200", "18,5", 3},  // on a bound: the band above
    {"100", "200", "25,0", 4},  {"40", "100", "40,0", 7},
    {"90", "150", "40,0", 7},   {"160", "200", "40,0", 7},
    {"81.6", "200", "20,3", 3},  // w held as 81.59999847...
    {"36", "120", "24,9", 3},    // h held as 1.20000004...
    {"0", "175", "0,0", 0},     {".", "175", "0,0", 0},
    {"62", "-95", "68,6", 7},   {"6e1", "1e2", "60,0", 7},
    {" 62 ", "175", "20,2", 3}, {"64", "160", "25,0", 4},  // Q just below 25, F = 25
    {"16", "80", "25,0", 4},    {"12.1", "55", "40,0", 7},
    {"-62", "175", "-20,2", 0}, {"1e19", "175", "3265305992669167616,0", 7},
};

// At 200 cm the BMI is exactly a quarter of the weight: each bound between bands with a row
// on it and one just below, so that a bound moved either way shows.
const Row kBoundRows[] = {
    {"59.9", "200", "14,9", 0},  {"60", "200", "15,0", 1},    {"63.9", "200", "15,9", 1},
    {"64", "200", "16,0", 2},    {"73.9", "200", "18,4", 2},  {"74", "200", "18,5", 3},
    {"99.9", "200", "24,9", 3},  {"100", "200", "25,0", 4},   {"119.9", "200", "29,9", 4},
    {"120", "200", "30,0", 5},   {"139.9", "200", "34,9", 5}, {"140", "200", "35,0", 6},
    {"159.9", "200", "39,9", 6}, {"160", "200", "40,0", 7},
};

class BmiRowsTest : public ::testing::TestWithParam<char32_t> {};

// The separator changes only how the input is typed, so both runs must give identical text and
// band.
TEST_P(BmiRowsTest, WorkedExamples) {
  const char32_t separator = GetParam();
  // The two arrays differ in length and so in type; as spans they share one type and fit in one
  // list.
  for (const auto& rows : {std::span<const Row>(kRows), std::span<const Row>(kBoundRows)}) {
    for (const Row& row : rows) {
      const std::string weight = Typed(row.weight, separator);
      const std::string height = Typed(row.height, separator);
      const BmiCalculation c = CalculateBmi(weight, height, separator);
      EXPECT_EQ(c.text, row.text) << weight << " kg, " << height << " cm";
      EXPECT_EQ(c.band, row.band) << weight << " kg, " << height << " cm";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Separators, BmiRowsTest, ::testing::Values(U'.', U','),
                         testing::SeparatorName);

// Displayed text hides small errors, so this compares the bits of each stage. For 64 kg at 160 cm
// the quotient is about 7.5e-7 below 25, less than half the float spacing there (about 9.5e-7), so
// f is exactly 25 and the band is 4.
TEST(BmiTest, WorkingValuesAreBitExact) {
  struct Named {
    const char* weight;
    const char* height;
    float w;
    float h;
    // Written as a full 64-bit significand, since a double would lose the last 11 bits.
    long double q;
    float f;
  };
  const Named rows[] = {
      {"62", "175", 62.0f, 1.75f, 0xA1F58D0FAC687D63p-59L, 20.2448978424072265625f},
      {"56.6", "175", 56.59999847412109375f, 1.75f, 0x93DA61F58D0FAC68p-59L,
       18.481632232666015625f},
      {"81.6", "200", 81.59999847412109375f, 2.0f, 0xA333330000000000p-59L,
       20.3999996185302734375f},
      {"36", "120", 36.0f, 1.2000000476837158203125f, 0xC7FFFEF555566000p-59L,
       24.9999980926513671875f},
      {"64", "160", 64.0f, 1.60000002384185791015625f, 0xC7FFFF9C00002580p-59L, 25.0f},
  };
  for (const Named& r : rows) {
    const BmiCalculation c = CalculateBmi(r.weight, r.height, U'.');
    EXPECT_EQ(Hex(c.weight), Hex(r.w)) << r.weight;
    EXPECT_EQ(Hex(c.height), Hex(r.h)) << r.height;
    // The square comes from the held float, not from the typed centimetres. Two 24-bit
    // significands multiply to at most 48 bits, so the expected product is exact in extended.
    EXPECT_EQ(Hex(c.heightSquared),
              Hex(static_cast<long double>(r.h) * static_cast<long double>(r.h)))
        << r.height;
    EXPECT_EQ(Hex(c.bmi), Hex(r.q)) << r.weight << " / " << r.height;
    EXPECT_EQ(Hex(c.bmi32), Hex(r.f)) << r.weight << " / " << r.height;
  }
}

TEST(BmiTest, HeightsOfUpToThreeCharactersAreTheNearestFloatOfTheMetres) {
  // h * 100 is exact in extended, so "nearest" can be checked exactly against both
  // neighbouring floats.
  for (int cm = -99; cm <= 999; ++cm) {
    // A zero height makes the division raise, so there would be no held height to look at.
    if (cm == 0) continue;
    const std::string text = std::to_string(cm);
    const float h = CalculateBmi("1", text, U'.').height;
    const auto distance = [cm](float x) {
      return std::fabs(100.0L * static_cast<long double>(x) - cm);
    };
    const float up = std::nextafter(h, std::numeric_limits<float>::infinity());
    const float down = std::nextafter(h, -std::numeric_limits<float>::infinity());
    // Strictly less on both sides: a tie with a neighbour would fail too. Stepping towards each
    // infinity finds both neighbours for negative heights as well.
    ASSERT_LT(distance(h), distance(up)) << text;
    ASSERT_LT(distance(h), distance(down)) << text;
  }
}

class BmiErrorsTest : public ::testing::TestWithParam<char32_t> {};

// When both inputs are bad, the error shows which step ran first. "9e99" reads as a number but
// exceeds the float range, so it overflows before "abc" is looked at. 1e20 kg at 175 cm passes the
// division, but its quotient of about 3.3e19 is beyond the 2^63 limit of truncation to an integer.
TEST_P(BmiErrorsTest, ErrorsComeInTheOrderOfTheSteps) {
  const char32_t separator = GetParam();
  const auto typed = [separator](const std::string& text) { return Typed(text, separator); };
  struct Failure {
    std::string weight;  // typed with "."
    std::string height;
    std::string error;  // "" for "not a number", naming the text that fails
    std::string failing = {};
  };
  const Failure failures[] = {
      {"", "175", "", ""},
      {"abc", "0", "", "abc"},  // the weight's text is read first
      {"abc", "abc", "", "abc"},
      {"9e99", "175", kOverflow},
      {"9e99", "abc", kOverflow},  // the weight is held before the height is read
      {"62", "", "", ""},
      {"62", "x1", "", "x1"},
      {"62.5", "1.7.5", "", "1.7.5"},
      {"62", "1e99", kOverflow},
      {"62", "0", kZeroDivide},
      {"62", "0.0", kZeroDivide},
      {"62", "-0", kZeroDivide},
      {"62", ".", kZeroDivide},
      {"0", "0", kInvalidOp},
      {".", "-.", kInvalidOp},
      {"1e20", "175", kInvalidOp},
      {"-1e20", "175", kInvalidOp},
  };
  for (const Failure& f : failures) {
    const std::string weight = typed(f.weight), height = typed(f.height);
    // The failing text is converted like the input, because the message quotes what was typed:
    // "1.7.5" is expected as "1,7,5" in the comma run.
    const std::string expected = f.error.empty() ? NotANumber(typed(f.failing)) : f.error;
    EXPECT_EQ(ErrorOf([&] { CalculateBmi(weight, height, separator); }), expected)
        << "'" << weight << "' kg, '" << height << "' cm";
    // Nothing is left behind: the next calculation is exact again.
    const BmiCalculation next = CalculateBmi("62", "175", separator);
    EXPECT_EQ(next.text, "20,2");
    EXPECT_EQ(Hex(next.bmi), Hex(0xA1F58D0FAC687D63p-59L));
  }
}

INSTANTIATE_TEST_SUITE_P(Separators, BmiErrorsTest, ::testing::Values(U'.', U','),
                         testing::SeparatorName);

// The foreign separator must fail the whole text, not end the number early at 62 or be skipped to
// give 625.
TEST(BmiTest, EachSeparatorRefusesTheOther) {
  EXPECT_EQ(ErrorOf([] { CalculateBmi("62.5", "175", U','); }), NotANumber("62.5"));
  EXPECT_EQ(ErrorOf([] { CalculateBmi("62,5", "175", U'.'); }), NotANumber("62,5"));
}

TEST(BmiTest, CommaLocale) {
  const BmiCalculation c = CalculateBmi("62,5", "175", U',');
  EXPECT_EQ(c.text, "20,4");
  EXPECT_EQ(c.band, 3);
}

TEST(BmiTest, EachBandHasItsCaptions) {
  const struct {
    const char* caption;
    const char* result;
  } expected[] = {
      {"< 15.0", "Very severely underweight"}, {"15.0 - 16.0", "Severely underweight"},
      {"16.0 - 18.5", "Underweight"},          {"18.5 - 25", "Normal weight"},
      {"25.0 - 30.0", "Overweight"},           {"30.0 - 35.0", "Moderately obese"},
      {"35.0 - 40.0", "Severely obese"},       {"> 40.0", "Very severely obese"},
  };
  // Stops the test on a mismatch, because the loop below runs to the size of kBmiBands and would
  // otherwise read past the end of expected.
  ASSERT_EQ(std::size(expected), kBmiBands.size());
  for (std::size_t i = 0; i < kBmiBands.size(); ++i) {
    EXPECT_STREQ(kBmiBands[i].caption, expected[i].caption) << i;
    EXPECT_STREQ(kBmiBands[i].result, expected[i].result) << i;
  }
}

TEST(BmiTest, BandBoundsBelongToTheBandAbove) {
  // Starts at 1 because the check just below a bound needs a band underneath.
  for (int i = 1; i < static_cast<int>(kBmiBands.size()); ++i) {
    const float bound = kBmiBands[static_cast<std::size_t>(i)].lowerBound;
    EXPECT_EQ(BmiBandIndex(bound), i) << bound;
    // The bounds are positive, so a step towards zero is the next float down: for 18.5 about
    // 18.499998, which must still be band 2.
    EXPECT_EQ(BmiBandIndex(std::nextafter(bound, 0.0f)), i - 1) << bound;
  }
  // The outer bands are open-ended, so the lookup must give a valid index for the extremes too.
  EXPECT_EQ(BmiBandIndex(-std::numeric_limits<float>::infinity()), 0);
  EXPECT_EQ(BmiBandIndex(-20.0f), 0);
  EXPECT_EQ(BmiBandIndex(std::numeric_limits<float>::max()), 7);
}

}  // namespace
}  // namespace sveltara
