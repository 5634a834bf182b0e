// The oracle must reproduce every worked example before it may judge calc/. These tests
// use nothing of calc/: the oracle is built and checked on its own.

#include "verify/oracle.h"

#include <gtest/gtest.h>

#include <string>

namespace sveltara::oracle {
namespace {

// A worked example written with "." as typed under the separator.
std::string Typed(std::string text, char32_t separator) {
  if (separator == U',') {
    for (char& c : text) {
      if (c == '.') c = ',';
    }
  }
  return text;
}

std::string SeparatorName(const ::testing::TestParamInfo<char32_t>& param) {
  return param.param == U'.' ? "Point" : "Comma";
}

// "EConvertError: '...' is not a valid floating point value", or the result as text.
template <class T>
std::string Error(const Checked<T>& c) {
  return c.ok() ? "" : std::string(FaultName(c.failure.fault)) + ": " + c.failure.message;
}

const std::string kInvalidOp = "EInvalidOp: Invalid floating point operation";
const std::string kZeroDivide = "EZeroDivide: Floating point division by zero";
const std::string kOverflow = "EOverflow: Floating point overflow";
std::string NotANumber(const std::string& text) {
  return "EConvertError: '" + text + "' is not a valid floating point value";
}

Real Read(const std::string& text) {
  const Checked<Real> r = ReadNumber(text, U'.');
  EXPECT_TRUE(r.ok()) << text;
  return r.value;
}

Real Single(const std::string& text) {
  const Checked<Real> r = BmiWeight(text, U'.');  // read, then held as a 32-bit float
  EXPECT_TRUE(r.ok()) << text;
  return r.value;
}

// ---------------------------------------------------------------------------------------
// The BMI

class OracleBmiTest : public ::testing::TestWithParam<char32_t> {};

TEST_P(OracleBmiTest, WorkedExamples) {
  const char32_t separator = GetParam();
  struct Row {
    std::string weight, height, text;
    int band;
  };
  const Row rows[] = {
      {"62", "175", "20,2", 3},
      {"56.6", "175", "18,4", 2},
      {"74", "200", "18,5", 3},  // on a bound: the band above
      {"100", "200", "25,0", 4},
      {"40", "100", "40,0", 7},
      {"90", "150", "40,0", 7},
      {"160", "200", "40,0", 7},
      {"81.6", "200", "20,3", 3},
      {"36", "120", "24,9", 3},
      {"0", "175", "0,0", 0},
      {".", "175", "0,0", 0},
      {"62", "-95", "68,6", 7},
      {"6e1", "1e2", "60,0", 7},
      {" 62 ", "175", "20,2", 3},
      // The open points as our foundation fixed them: F truncated to one decimal.
      {"64", "160", "25,0", 4},  // Q just below 25
      {"16", "80", "25,0", 4},
      {"12.1", "55", "40,0", 7},
      {"-62", "175", "-20,2", 0},
      {"1e19", "175", "3265305992669167616,0", 7},
  };
  for (const Row& row : rows) {
    const std::string weight = Typed(row.weight, separator);
    const std::string height = Typed(row.height, separator);
    const Checked<BmiResult> r = Bmi(weight, height, separator);
    ASSERT_TRUE(r.ok()) << weight << " / " << height << ": " << Error(r);
    EXPECT_EQ(r.value.text, row.text) << weight << " / " << height;
    EXPECT_EQ(r.value.band, row.band) << weight << " / " << height;
  }
  const Checked<BmiResult> comma = Bmi(Typed("62.5", separator), "175", separator);
  EXPECT_EQ(comma.value.text, "20,4");
}

TEST_P(OracleBmiTest, ErrorsComeInTheOrderOfTheSteps) {
  const char32_t separator = GetParam();
  struct Row {
    std::string weight, height, error;
  };
  const Row rows[] = {
      {"", "175", NotANumber("")}, {"abc", "0", NotANumber("abc")},  // the weight is read first
      {"9e99", "abc", kOverflow},  // and held before the height is read
      {"62", "", NotANumber("")},  {"62", "1.7.5", NotANumber(Typed("1.7.5", separator))},
      {"62", "1e99", kOverflow},   {"62", "0", kZeroDivide},
      {"62", "-0", kZeroDivide},   {"62", ".", kZeroDivide},
      {"0", "0", kInvalidOp},      {".", "-.", kInvalidOp},
      {"1e20", "175", kInvalidOp}, {"-1e20", "175", kInvalidOp},
  };
  for (const Row& row : rows) {
    const std::string weight = Typed(row.weight, separator);
    const std::string height = Typed(row.height, separator);
    EXPECT_EQ(Error(Bmi(weight, height, separator)), row.error) << weight << " / " << height;
  }
  const char32_t other = separator == U'.' ? U',' : U'.';
  EXPECT_EQ(Error(Bmi(Typed("62.5", other), "175", separator)), NotANumber(Typed("62.5", other)));
}

INSTANTIATE_TEST_SUITE_P(Separators, OracleBmiTest, ::testing::Values(U'.', U','), SeparatorName);

TEST(OracleBmiTest, WorkingValuesAreThoseOfTheWorkedExamples) {
  struct Row {
    std::string weight, height;
    std::string w, h, q, f;  // exact decimals; q only its first digits
  };
  const Row rows[] = {
      {"62", "175", "62", "1.75", "20.244897959183673468", "20.2448978424072265625"},
      {"56.6", "175", "56.59999847412109375", "1.75", "18.48163", "18.481632232666015625"},
      {"81.6", "200", "81.59999847412109375", "2", "20.39999", "20.3999996185302734375"},
      {"36", "120", "36", "1.2000000476837158203125", "24.99999801317862591",
       "24.9999980926513671875"},
      {"64", "160", "64", "1.60000002384185791015625", "24.99999925494195696", "25"},
  };
  for (const Row& row : rows) {
    const Checked<BmiResult> r = Bmi(row.weight, row.height, U'.');
    ASSERT_TRUE(r.ok()) << row.weight << " / " << row.height;
    EXPECT_EQ(ExactDecimal(BmiWeight(row.weight, U'.').value), row.w);
    EXPECT_EQ(ExactDecimal(BmiHeight(row.height, U'.').value), row.h);
    EXPECT_EQ(ExactDecimal(r.value.q).substr(0, row.q.size()), row.q) << row.weight;
    EXPECT_EQ(ExactDecimal(r.value.single), row.f) << row.weight;
  }
}

// ---------------------------------------------------------------------------------------
// The ideal weight and the advice

class OracleIdealWeightTest : public ::testing::TestWithParam<char32_t> {};

TEST_P(OracleIdealWeightTest, WorkedExamples) {
  const char32_t separator = GetParam();
  const std::string drop = "You have to drop ", add = "You have to add ";
  struct Row {
    std::string height, wrist, ankle, legs, weight, idealWeight;
    std::string advice;       // the prefix, or the whole text when there is no amount
    std::string amount = {};  // written with "."
  };
  const Row rows[] = {
      {"175", "16", "23", "88", "62", "68,5", add, "6.5"},
      {"175", "16", "23", "88", "68.5", "68,5", "Your weight is optimal"},
      {"175", "16", "23", "88", "68", "68,5", add, "0.5"},
      {"175", "16", "23", "88", "68.3", "68,5", "Your weight is almost optimal"},
      {"175", "16", "23", "88", "68.6", "68,5", "Your weight is almost optimal"},
      {"175", "16", "23", "88", "69.1", "68,5", drop, "0.600000023841858"},
      {"175", "16", "23", "88", "100", "68,5", drop, "31.5"},
      {"175", "16", "23", "88", "80", "68,5", drop, "11.5"},
      {"175", "16", "23", "88", "1e16", "68,5", drop, "1.00000002725642E16"},
      {"175", "16.5", "23", "88", "62", "70,0", add, "8"},
      {"180", "17", "24", "90", "75", "77,1", add, "2.09999990463257"},
      {"160", "15", "21", "75", "55", "56,7", add, "1.70000004768372"},
      // The open points as our foundation fixed them, read back as written.
      {"175", "15", "18", "85", "62", "63,0", add, "1"},  // Q just below 63
      {"175", "0", "0", "88", "62", "-1,5", drop, "63.5"},
      {"175", "1e17", "23", "88", "62", "306249997341425664,0", add, "3.06249997341426E17"},
  };
  for (const Row& row : rows) {
    const std::string height = Typed(row.height, separator), wrist = Typed(row.wrist, separator),
                      ankle = Typed(row.ankle, separator), legs = Typed(row.legs, separator);
    const Checked<IdealResult> ideal = IdealWeight({height, wrist, ankle, legs}, separator);
    ASSERT_TRUE(ideal.ok()) << height << "/" << wrist << "/" << ankle << "/" << legs;
    EXPECT_EQ(ideal.value.text, row.idealWeight) << height << "/" << wrist << "/" << legs;
    const Checked<AdviceResult> advice =
        Advice(Typed(row.weight, separator), ideal.value.text, "", separator);
    ASSERT_TRUE(advice.ok()) << row.weight;
    const std::string expected =
        row.amount.empty() ? row.advice : row.advice + Typed(row.amount, separator) + " kg.";
    EXPECT_EQ(advice.value.text, expected) << row.weight;
  }
}

TEST_P(OracleIdealWeightTest, ErrorsComeInTheOrderOfTheSteps) {
  const char32_t separator = GetParam();
  struct Row {
    std::string height, wrist, ankle, legs, error;
  };
  const Row rows[] = {
      {"", "16", "23", "88", NotANumber("")},
      {"abc", "x", "23", "88", NotANumber("abc")},
      {"175", "x", "y", "88", NotANumber("x")},
      {"175", "16", "y", "z", NotANumber("y")},
      {"175", "16", "23", "", NotANumber("")},
      {"1e99", "x", "23", "88", kOverflow},  // H is held before the wrist is read
      {"175", "9e99", "23", "88", kOverflow},
      {"175", "16", "-9e99", "88", kOverflow},
      {"175", "16", "23", "1e99", kOverflow},
      {"0", "16", "23", "88", kZeroDivide},
      {".", "16", "23", "88", kZeroDivide},
      {"0", "16", "23", "0", kInvalidOp},
      {"175", "9e19", "23", "88", kInvalidOp},
  };
  for (const Row& row : rows) {
    const std::string height = Typed(row.height, separator), wrist = Typed(row.wrist, separator),
                      ankle = Typed(row.ankle, separator), legs = Typed(row.legs, separator);
    EXPECT_EQ(Error(IdealWeight({height, wrist, ankle, legs}, separator)), row.error)
        << height << "/" << wrist << "/" << ankle << "/" << legs;
  }
  // The advice fails only after the ideal weight is shown.
  EXPECT_EQ(Error(Advice("abc", "68,5", "", separator)), NotANumber("abc"));
  EXPECT_EQ(Error(Advice("", "68,5", "", separator)), NotANumber(""));
  EXPECT_EQ(Error(Advice("9e99", "68,5", "", separator)), kOverflow);
  EXPECT_EQ(Error(Advice("-9e99", "-1,5", "", separator)), kOverflow);
  const char32_t other = separator == U'.' ? U',' : U'.';
  EXPECT_EQ(Error(IdealWeight({"175", Typed("16.5", other), "23", "88"}, separator)),
            NotANumber(Typed("16.5", other)));
}

INSTANTIATE_TEST_SUITE_P(Separators, OracleIdealWeightTest, ::testing::Values(U'.', U','),
                         SeparatorName);

TEST(OracleIdealWeightTest, WorkingValuesAreThoseOfTheWorkedExamples) {
  EXPECT_EQ(ExactDecimal(BmiHeight("88", U'.').value), "0.87999999523162841796875");
  EXPECT_EQ(ExactDecimal(BmiHeight("180", U'.').value), "1.7999999523162841796875");
  const Checked<IdealResult> ideal = IdealWeight({"175", "16", "23", "88"}, U'.');
  EXPECT_EQ(ExactDecimal(ideal.value.q).substr(0, 20), "68.55625033378600903");
  EXPECT_EQ(ExactDecimal(FormatResult(ideal.value.q).value.single), "68.55625152587890625");
  const Checked<IdealResult> justBelow = IdealWeight({"175", "15", "18", "85"}, U'.');
  EXPECT_EQ(ExactDecimal(justBelow.value.q).substr(0, 16), "62.9999983310699");
}

TEST(OracleIdealWeightTest, PrefixChangesOnlyWithANonZeroDifference) {
  const std::string drop = "You have to drop ", add = "You have to add ";
  const Checked<AdviceResult> optimal = Advice("68.5", "68,5", drop, U'.');
  EXPECT_EQ(optimal.value.text, "Your weight is optimal");
  EXPECT_EQ(optimal.value.prefix, drop);
  const Checked<AdviceResult> almost = Advice("68.3", "68,5", drop, U'.');
  EXPECT_EQ(almost.value.text, "Your weight is almost optimal");
  EXPECT_EQ(almost.value.prefix, add);
}

// ---------------------------------------------------------------------------------------
// The number conventions

TEST(OracleReadingTest, AcceptedTextsAndTheirValues) {
  struct Row {
    std::string text;
    char32_t separator;
    std::string value;  // exact decimal, or the start of it
  };
  const Row rows[] = {
      {" 62 ", U'.', "62"},
      {"+5", U'.', "5"},
      {"1e2", U'.', "100"},
      {"1E+2", U'.', "100"},
      {"1e", U'.', "1"},  // an exponent without digits counts as 0
      {"1e-", U'.', "1"},
      {".", U'.', "0"},
      {".e5", U'.', "0"},
      {"-.", U'.', "-0"},
      {"-0", U'.', "-0"},
      {"5.", U'.', "5"},
      {",5", U',', "0.5"},
      {"1,000", U',', "1"},
      {"68.5", U'.', "68.5"},
      {"0.01", U'.', "0.0099999999999999999997967"},  // the extended value nearest to 0.01
      {"1e-999999999999", U'.', "0"},                 // the exponent is clamped
      {"-1e-99999", U'.', "-0"},
      // Above 2^64 the values are 2 apart: halfway rounds to the even mantissa, and a
      // 25th digit decides.
      {"18446744073709551617", U'.', "18446744073709551616"},
      {"18446744073709551619", U'.', "18446744073709551620"},
      {"18446744073709551617.0001", U'.', "18446744073709551618"},
      {"18446744073709551616.9999", U'.', "18446744073709551616"},
  };
  for (const Row& row : rows) {
    const Checked<Real> r = ReadNumber(row.text, row.separator);
    ASSERT_TRUE(r.ok()) << row.text;
    EXPECT_EQ(ExactDecimal(r.value).substr(0, row.value.size()), row.value) << row.text;
  }
}

TEST(OracleReadingTest, RefusedTexts) {
  for (const std::string text :
       {"", " ", "abc", "+", "-", "e5", "+e5", "1 e5", "1e5.", "--1", "+-1", "1..", "1,000",
        "1.5e+-2", "0x10", "1e4933", "1.2e4932", "1e999999999999"}) {
    EXPECT_EQ(Error(ReadNumber(text, U'.')), NotANumber(text)) << text;
  }
}

TEST(OracleReadingTest, TheEdgesOfTheExtendedRange) {
  // The largest extended value, (2^64 - 1) * 2^16320, reads back; just above it overflows.
  const Checked<Real> largest = ReadNumber("1.18973149535723176502e4932", U'.');
  ASSERT_TRUE(largest.ok());
  Real expected(64);
  mpfr_set_ui(expected.get(), 1, MPFR_RNDN);
  mpfr_mul_2si(expected.get(), expected.get(), 16384, MPFR_RNDN);  // 2^16384, in MPFR's range
  mpfr_nextbelow(expected.get());
  EXPECT_TRUE(mpfr_equal_p(largest.value.get(), expected.get()));
  // Subnormals: 1e-4950 is about 2.75 * 2^-16445, so it reads as 3 * 2^-16445; a quarter of
  // the smallest one reads as 0, three quarters as the smallest one.
  const Checked<Real> tiny = ReadNumber("1e-4950", U'.');
  mpfr_set_ui_2exp(expected.get(), 3, -16445, MPFR_RNDN);
  EXPECT_TRUE(mpfr_equal_p(tiny.value.get(), expected.get())) << ExactDecimal(tiny.value);
  EXPECT_TRUE(mpfr_zero_p(ReadNumber("9e-4952", U'.').value.get()));
  mpfr_set_ui_2exp(expected.get(), 1, -16445, MPFR_RNDN);
  EXPECT_TRUE(mpfr_equal_p(ReadNumber("3e-4951", U'.').value.get(), expected.get()));
}

TEST(OracleReadingTest, HeldAsSingleAtTheEdgesOfTheFloatRange) {
  // m * 2^e, or an overflow when m is 0.
  struct Row {
    std::string text;
    unsigned long m;
    long e;
  };
  const Row rows[] = {
      {"1.4e-45", 1, -149},               // the smallest subnormal
      {"7.1e-46", 1, -149},               // just above half of it
      {"7e-46", 0, 0},                    // just below half of it: zero
      {"2.1e-45", 1, -149},               // 1.499 units
      {"2.2e-45", 2, -149},               // 1.570 units
      {"1.1754942e-38", 0x7FFFFF, -149},  // the largest subnormal
      {"3.40282356e38", 0xFFFFFF, 104},   // the largest float, just below halfway above it
  };
  for (const Row& row : rows) {
    const Checked<Real> r = BmiWeight(row.text, U'.');
    ASSERT_TRUE(r.ok()) << row.text;
    Real expected(24);
    mpfr_set_ui_2exp(expected.get(), row.m, row.e, MPFR_RNDN);
    EXPECT_TRUE(mpfr_equal_p(r.value.get(), expected.get()))
        << row.text << " held as " << ExactDecimal(r.value);
  }
  EXPECT_EQ(Error(BmiWeight("3.4028236e38", U'.')), kOverflow);  // just beyond halfway
  EXPECT_EQ(Error(BmiWeight("-1e39", U'.')), kOverflow);
}

TEST(OracleWritingTest, FifteenDigits) {
  struct Row {
    Real value;
    char32_t separator;
    std::string text;
  };
  const Row rows[] = {
      {Read("20"), U'.', "20"},
      {Read("-3"), U'.', "-3"},
      {Read("-0"), U'.', "0"},
      {Single("0.6"), U'.', "0.600000023841858"},
      {Single("2.1"), U'.', "2.09999990463257"},
      {Read("1e15"), U'.', "1E15"},
      {Read("999999999999999"), U'.', "999999999999999"},
      {Read("6.5"), U',', "6,5"},
      {Read("8"), U'.', "8"},
      {Read("0.0001"), U'.', "0.0001"},
      {Read("0.00001"), U'.', "1E-5"},
      {Read("0.000123"), U',', "0,000123"},
      {Read("10000000272564224"), U'.', "1.00000002725642E16"},
      {Read("1.5e-300"), U'.', "1.5E-300"},
      // 18 digits first, then 15: ...3454999... becomes ...345500 and then rounds up.
      {Read("0.12345678901234549999"), U'.', "0.123456789012346"},
      {Read("0.12345678901234549"), U'.', "0.123456789012345"},
      // A 16th digit of 9 carries into a new first digit.
      {Read("9999999999999999"), U'.', "1E16"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(WriteNumber(row.value, row.separator), row.text) << ExactDecimal(row.value);
  }
}

TEST(OracleResultFormTest, FloatTruncatedToOneDecimal) {
  struct Row {
    std::string q;  // read as an extended value
    std::string text;
  };
  const Row rows[] = {
      {"68.5562503337860090", "68,5"},
      {"20.2448979", "20,2"},
      {"45", "45,0"},
      {"0.25", "0,2"},
      {"-0.25", "-0,2"},
      {"-0.05", "0,0"},  // never "-0,0"
      {"-0", "0,0"},
      {"24.9999992549419569", "25,0"},  // F is 25
      {"1e-50", "0,0"},                 // F is 0
      {"16777217", "16777216,0"},       // F ties to even
      {"3e9", "3000000000,0"},
      {"9223371487098961920", "9223371487098961920,0"},  // the largest F below 2^63
      {"-9223371487098961920", "-9223371487098961920,0"},
  };
  for (const Row& row : rows) {
    const Checked<ResultForm> r = FormatResult(Read(row.q));
    ASSERT_TRUE(r.ok()) << row.q << ": " << Error(r);
    EXPECT_EQ(r.value.text, row.text) << row.q;
  }
  // Q of 2^63 or more fails; so does a Q below it whose F reaches 2^63.
  for (const std::string q : {"9223372036854775808", "-9223372036854775808", "1e30",
                              "9223372036854775807", "-9223372036854775807"}) {
    EXPECT_EQ(Error(FormatResult(Read(q))), kInvalidOp) << q;
  }
}

}  // namespace
}  // namespace sveltara::oracle
