/*
 * Checks the ideal weight calculation and the advice built on it, from typed text to shown text.
 * The row tests run the two in sequence, so the text of the first result is what the second one
 * compares the weight with. Other tests look at single steps: the exact bits of the working
 * values, the prefix carried from one advice to the next, and which error wins when several inputs
 * are bad. The row and error tables are written with "." and run once per decimal separator.
 */
#include "calc/ideal_weight.h"

#include <gtest/gtest.h>

#include <string>

#include "calc/numbers.h"
#include "test_support.h"

namespace sveltara {
namespace {

using namespace testing;

const std::string kDrop(kAdviceDrop);
const std::string kAdd(kAdviceAdd);
const std::string kOptimal(kAdviceOptimal);
const std::string kAlmostOptimal(kAdviceAlmostOptimal);

struct Row {
  std::string height, wrist, ankle, legs, weight;  // typed with "."
  // Has a comma under both separators, so it is compared as it stands and never goes through
  // typed().
  std::string idealWeight;
  std::string advice;       // the prefix, or the whole text when there is no amount
  std::string amount = {};  // written with "."
};

const Row kRows[] = {
    {"175", "16", "23", "88", "62", "68,5", kAdd, "6.5"},
    {"175", "16", "23", "88", "68.5", "68,5", kOptimal},  // the shown value is compared
    {"175", "16", "23", "88", "68", "68,5", kAdd, "0.5"},
    {"175", "16", "23", "88", "68.3", "68,5", kAlmostOptimal},
    {"175", "16", "23", "88", "68.6", "68,5", kAlmostOptimal},
    {"175", "16", "23", "88", "69.1", "68,5", kDrop, "0.600000023841858"},
    {"175", "16", "23", "88", "100", "68,5", kDrop, "31.5"},
    {"175", "16", "23", "88", "80", "68,5", kDrop, "11.5"},
    {"175", "16", "23", "88", "1e16", "68,5", kDrop, "1.00000002725642E16"},
    {"175", "16.5", "23", "88", "62", "70,0", kAdd, "8"},
    {"180", "17", "24", "90", "75", "77,1", kAdd, "2.09999990463257"},
    {"160", "15", "21", "75", "55", "56,7", kAdd, "1.70000004768372"},
    // Open points of the result form: the float's text, read back as written.
    {"175", "15", "18", "85", "62", "63,0", kAdd, "1"},
    {"175", "0", "0", "88", "62", "-1,5", kDrop, "63.5"},
    {"175", "16", "23", "200", "62", "-9,8", kDrop, "71.8000030517578"},
    {"175", "1e17", "23", "88", "62", "306249997341425664,0", kAdd, "3.06249997341426E17"},
};

class IdealWeightRowsTest : public ::testing::TestWithParam<char32_t> {};

TEST_P(IdealWeightRowsTest, WorkedExamples) {
  const char32_t separator = GetParam();
  const auto typed = [separator](const std::string& text) { return Typed(text, separator); };
  for (const Row& row : kRows) {
    const std::string height = typed(row.height), wrist = typed(row.wrist),
                      ankle = typed(row.ankle), legs = typed(row.legs), weight = typed(row.weight);
    const IdealWeightCalculation ideal =
        CalculateIdealWeight({height, wrist, ankle, legs}, separator);
    EXPECT_EQ(ideal.text, row.idealWeight) << height << "/" << wrist << "/" << ankle << "/" << legs;
    // The ideal weight goes in with its comma even when the separator is ".", so only the weight
    // has to follow the separator.
    const AdviceCalculation advice = CalculateAdvice(weight, ideal.text, "", separator);
    // Under "," the amount "6.5" becomes "6,5" before " kg." is added. An empty amount means that
    // the advice is already the whole text.
    const std::string expected =
        row.amount.empty() ? row.advice : row.advice + typed(row.amount) + " kg.";
    EXPECT_EQ(advice.text, expected) << weight << " kg against " << ideal.text;
  }
}

INSTANTIATE_TEST_SUITE_P(Separators, IdealWeightRowsTest, ::testing::Values(U'.', U','),
                         testing::SeparatorName);

TEST(IdealWeightTest, WorkingValuesAreBitExact) {
  const IdealWeightCalculation c = CalculateIdealWeight({"175", "16", "23", "88"}, U'.');
  EXPECT_EQ(Hex(c.height), Hex(1.75f));
  EXPECT_EQ(Hex(c.wrist), Hex(16.0f));
  EXPECT_EQ(Hex(c.ankle), Hex(23.0f));
  EXPECT_EQ(Hex(c.legsLength), Hex(0.87999999523162841796875f));
  EXPECT_EQ(Hex(c.bmi), Hex(0xB315F16DB6DB6C76p-59L));          // 22.3857143947056356...
  EXPECT_EQ(Hex(c.idealWeight), Hex(0x891CCCD7FFFFFF0Ap-57L));  // 68.5562503337860090...
  EXPECT_EQ(Hex(static_cast<float>(L(c.idealWeight))), Hex(68.55625152587890625f));

  const IdealWeightCalculation tall = CalculateIdealWeight({"180", "17", "24", "90"}, U'.');
  EXPECT_EQ(Hex(tall.height), Hex(1.7999999523162841796875f));
  EXPECT_EQ(Hex(tall.bmi), Hex(0xBE66666666666520p-59L));          // 23.7999999999999994...
  EXPECT_EQ(Hex(tall.idealWeight), Hex(0x9A3957874BC6C55Ep-57L));  // 77.1119959144592807...

  const IdealWeightCalculation small = CalculateIdealWeight({"160", "15", "21", "75"}, U'.');
  EXPECT_EQ(Hex(small.idealWeight), Hex(0xE2D0E601A9FC0010p-58L));  // 56.7040024051666478...

  // Explains the "63,0" in kRows: floats just below 63 are about 0.0000038 apart, so 62.99999833
  // becomes 63 as a float before the decimals are cut. Cutting the unrounded value would give
  // "62,9".
  const IdealWeightCalculation justBelow = CalculateIdealWeight({"175", "15", "18", "85"}, U'.');
  EXPECT_EQ(Hex(justBelow.idealWeight), Hex(0xFBFFFF8FFFFFFE47p-58L));  // 62.9999983310699...

  // Zero wrist and ankle are accepted and the negative result is not clamped. -1.57499... is shown
  // as "-1,5", cut towards zero.
  const IdealWeightCalculation negative = CalculateIdealWeight({"175", "0", "0", "88"}, U'.');
  EXPECT_EQ(Hex(negative.bmi), Hex(-0x83A838AF8AF8C530p-64L));
  EXPECT_EQ(Hex(negative.idealWeight), Hex(-0xC99996CCCCCCEDF2p-63L));  // -1.5749996662...
}

TEST(IdealWeightTest, AdviceComparesTheShownValue) {
  const AdviceCalculation drop = CalculateAdvice("69.1", "68,5", "", U'.');
  EXPECT_EQ(Hex(drop.weight), Hex(StrToFloat("69.1", U'.')));
  EXPECT_EQ(Hex(drop.idealWeight), Hex(68.5L));
  // 69.1 - 68.5 held as a 32-bit float. Against the unrounded 68.556 the difference would be about
  // 0.544.
  EXPECT_EQ(Hex(drop.difference), Hex(0.60000002384185791015625f));
  EXPECT_EQ(drop.prefix, kDrop);

  const AdviceCalculation add = CalculateAdvice("75", "77,1", "", U'.');
  EXPECT_EQ(Hex(add.difference), Hex(-2.099999904632568359375f));
  EXPECT_EQ(add.prefix, kAdd);
}

TEST(IdealWeightTest, PrefixChangesOnlyWithANonZeroDifference) {
  // An exact match keeps whatever prefix was there; the text never shows it.
  const AdviceCalculation optimal = CalculateAdvice("68.5", "68,5", kDrop, U'.');
  EXPECT_EQ(optimal.text, kOptimal);
  EXPECT_EQ(optimal.prefix, kDrop);
  // A small difference sets the prefix although the text does not use it.
  const AdviceCalculation almost = CalculateAdvice("68.3", "68,5", kDrop, U'.');
  EXPECT_EQ(almost.text, kAlmostOptimal);
  // 68.3 - 68.5 is negative, so kAdd replaces the kDrop passed in.
  EXPECT_EQ(almost.prefix, kAdd);
  // The amount always comes with the prefix of the same calculation.
  const AdviceCalculation drop = CalculateAdvice("80", "68,5", kAdd, U'.');
  EXPECT_EQ(drop.text, kDrop + "11.5 kg.");
}

class IdealWeightErrorsTest : public ::testing::TestWithParam<char32_t> {};

TEST_P(IdealWeightErrorsTest, ErrorsComeInTheOrderOfTheSteps) {
  const char32_t separator = GetParam();
  const auto typed = [separator](const std::string& text) { return Typed(text, separator); };
  struct Failure {
    std::string height, wrist, ankle, legs;  // typed with "."
    // The first two rows leave both strings empty or name a text; either way an empty error
    // selects NotANumber(failing), so an overflow or division row must fill this field.
    std::string error;                       // "" for "not a number", naming the text
    std::string failing = {};
  };
  // Rows with two bad fields pin the reading order: with "abc" and "x" the height is reported.
  // 1e99 is a readable number but too large for a 32-bit float. A zero height gives a division by
  // zero, except with zero legs, where 0 / 0 is an invalid operation. A wrist of 9e19 fits a
  // float, but the result, about 2.8e20, is beyond the 2^63 limit of the shown form; 1e17 in kRows
  // stays below it.
  const Failure failures[] = {
      {"", "16", "23", "88", "", ""},          {"abc", "x", "23", "88", "", "abc"},
      {"175", "x", "y", "88", "", "x"},        {"175", "16", "y", "z", "", "y"},
      {"175", "16", "23", "", "", ""},         {"175", "16.5.", "23", "88", "", "16.5."},
      {"1e99", "x", "23", "88", kOverflow},  // H is held before the wrist is read
      {"175", "9e99", "23", "88", kOverflow},  {"175", "16", "-9e99", "88", kOverflow},
      {"175", "16", "23", "1e99", kOverflow},  {"0", "16", "23", "88", kZeroDivide},
      {".", "16", "23", "88", kZeroDivide},    {"0", "16", "23", "0", kInvalidOp},
      {"175", "9e19", "23", "88", kInvalidOp},
  };
  for (const Failure& f : failures) {
    const std::string height = typed(f.height), wrist = typed(f.wrist), ankle = typed(f.ankle),
                      legs = typed(f.legs);
    const IdealWeightInput input{height, wrist, ankle, legs};
    // The message quotes the text as typed, so "16.5." is expected as "16,5," under the comma.
    const std::string expected = f.error.empty() ? NotANumber(typed(f.failing)) : f.error;
    EXPECT_EQ(ErrorOf([&] { CalculateIdealWeight(input, separator); }), expected)
        << input.height << "/" << input.wrist << "/" << input.ankle << "/" << input.legsLength;
    // A good calculation after each failure shows that the error left nothing behind that spoils
    // the next one.
    EXPECT_EQ(CalculateIdealWeight({"175", "16", "23", "88"}, separator).text, "68,5");
  }
}

INSTANTIATE_TEST_SUITE_P(Separators, IdealWeightErrorsTest, ::testing::Values(U'.', U','),
                         testing::SeparatorName);

TEST(IdealWeightTest, EachSeparatorRefusesTheOther) {
  // The wrist is refused whole, not read as 16 up to the unknown character.
  EXPECT_EQ(ErrorOf([] {
              CalculateIdealWeight({"175", "16.5", "23", "88"}, U',');
            }),
            NotANumber("16.5"));
  EXPECT_EQ(ErrorOf([] {
              CalculateIdealWeight({"175", "16,5", "23", "88"}, U'.');
            }),
            NotANumber("16,5"));
}

TEST(IdealWeightTest, AdviceErrorsComeAfterTheIdealWeightIsShown) {
  // The window shows the ideal weight before the weight is read; these fail only then.
  EXPECT_EQ(ErrorOf([] { CalculateAdvice("abc", "68,5", kDrop, U'.'); }), NotANumber("abc"));
  EXPECT_EQ(ErrorOf([] { CalculateAdvice("", "68,5", kDrop, U'.'); }), NotANumber(""));
  // The same "68,5" is refused as a weight under "." but accepted as the ideal weight beside it.
  EXPECT_EQ(ErrorOf([] { CalculateAdvice("68,5", "68,5", kDrop, U'.'); }), NotANumber("68,5"));
  EXPECT_EQ(ErrorOf([] { CalculateAdvice("9e99", "68,5", kDrop, U'.'); }), kOverflow);
  // Overflow goes by magnitude, so a huge negative weight fails like a huge positive one.
  EXPECT_EQ(ErrorOf([] { CalculateAdvice("-9e99", "-1,5", kDrop, U'.'); }), kOverflow);
  // After the failures above, a normal advice still works, here starting from an empty prefix.
  EXPECT_EQ(CalculateAdvice("62", "68,5", "", U'.').text, kAdd + "6.5 kg.");
}

}  // namespace
}  // namespace sveltara
