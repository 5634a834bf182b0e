/*
 * Checks how StrToFloat turns typed text into an extended value, and the exact error it raises
 * when it refuses. Fixed tables cover accepted texts, refused texts and separators; long decimals
 * then probe the rounding, and with glibc random texts are compared with the C library's reading.
 * Values are compared through Hex, so one wrong bit or a lost sign of zero fails, and errors
 * through the string ErrorOf builds. Inputs written with "." pass through Typed where a test runs
 * under both separators, so the expected message has to be built from the typed form.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <random>
#include <string>

#include "calc/numbers.h"
#include "test_support.h"

namespace sveltara {
namespace {

using namespace testing;

struct Accepted {
  std::string text;  // written with "."; also tried with "," as the separator
  long double value;
};

TEST(StrToFloatTest, AcceptedTextsOnBothSeparators) {
  // The long literals are the nearest 64-bit significands: 68.3 * 2^57 is 0x8899999999999999.99...
  // in hex, which rounds up to end in 9A. The last rows mark the range: a number too small for the
  // format reads as a zero that keeps its sign, while one too large belongs in the refused table
  // below.
  const Accepted cases[] = {
      {"62", 62.0L},
      {" 62 ", 62.0L},
      {"   62", 62.0L},
      {"+5", 5.0L},
      {"-3", -3.0L},
      {"1e2", 100.0L},
      {"6e1", 60.0L},
      {"1E-2", 0.01L},
      {"1e+2", 100.0L},
      {"1e", 1.0L},  // an exponent without digits counts as 0
      {"1e+", 1.0L},
      {"2.5E-", 2.5L},
      {".", 0.0L},  // a lone separator reads as 0
      {"-.", -0.0L},
      {".e5", 0.0L},
      {".5", 0.5L},
      {"5.", 5.0L},
      {"  -3.25e1  ", -32.5L},
      {"68.5", 68.5L},
      {"68.3", 0x889999999999999Ap-57L},
      {"0.1", 0xCCCCCCCCCCCCCCCDp-67L},
      {"007", 7.0L},
      {"0.000", 0.0L},
      {"0e999999999999999999999", 0.0L},
      {"-0", -0.0L},
      {"9999999999999999999", 9999999999999999999.0L},    // 19 digits
      {"18446744073709551615", 18446744073709551615.0L},  // 20 digits: 2^64 - 1
      {"1e4932", 1e4932L},
      {"1.18973149535723176502e4932", kExtendedMax},
      {"3.6451995318824746025e-4951", kExtendedDenormMin},
      {"1e-5000", 0.0L},
      {"-1e-999999999999", -0.0L},
  };
  for (const char32_t separator : {U'.', U','}) {
    for (const Accepted& c : cases) {
      const std::string text = Typed(c.text, separator);
      long double value = 0.0L;
      // ASSERT, because after a throw the lambda has assigned nothing and the next line would
      // compare the initial 0.0.
      ASSERT_EQ(ErrorOf([&] { value = L(StrToFloat(text, separator)); }), "") << text;
      // Comparing with == would let "-0" pass as 0; Hex gives "-0x0p+0" and "0x0p+0".
      EXPECT_EQ(Hex(value), Hex(c.value)) << "'" << text << "'";
    }
  }
}

TEST(StrToFloatTest, RefusedTextsNameTheWholeText) {
  // Spaces are accepted around a number but not inside it, and a tab or newline not even at the
  // ends. The last three lie just past the largest finite value, about 1.18973e4932.
  const std::string refused[] = {"",          " ",
                                 "abc",       "e5",
                                 "E",         "-",
                                 "+",         "+-1",
                                 "--1",       "1 e5",
                                 "1e5.",      "1.2.3",
                                 "1 000",     "1_000",
                                 "\t1",       "1\n",
                                 "0x10",      "inf",
                                 "nan",       "1d",
                                 "1f",        "1e5e5",
                                 "- 1",       "1-",
                                 "١",         "1.0e400000000000000000000",
                                 "1e4933",    "1.2e4932",
                                 "-1.19e4932"};
  for (const char32_t separator : {U'.', U','}) {
    for (const std::string& written : refused) {
      const std::string text = Typed(written, separator);
      // Under "," the text "1.2.3" is typed as "1,2,3", and the message must quote that form.
      EXPECT_EQ(ErrorOf([&] { StrToFloat(text, separator); }), NotANumber(text))
          << "'" << text << "'";
    }
  }
  // A NUL does not end the text the message names (found by fuzzing).
  const std::string withNul("1\0002", 3);  // "1", NUL, "2"
  EXPECT_EQ(ErrorOf([&] { StrToFloat(withNul, U'.'); }), NotANumber(withNul));
}

TEST(StrToFloatTest, ThousandsSeparatorsAreNotAccepted) {
  EXPECT_EQ(ErrorOf([] { StrToFloat("1,000", U'.'); }), NotANumber("1,000"));
  // Under "," this is one with three zero decimals, not a thousand.
  EXPECT_EQ(Hex(StrToFloat("1,000", U',')), Hex(1.0L));
  EXPECT_EQ(ErrorOf([] { StrToFloat("1.000,5", U','); }), NotANumber("1.000,5"));
  EXPECT_EQ(ErrorOf([] { StrToFloat("62.5", U','); }), NotANumber("62.5"));
}

// The web page's rule: "." and "," are read as well as the regional separator, where the
// text is otherwise a number. Texts the regional separator reads keep their value.
TEST(StrToFloatTest, PointOrCommaAlsoReadWhereAsked) {
  struct Case {
    char32_t regional;
    std::string text;
    std::optional<long double> value;  // nothing: refused
    const char* why;
  };
  // "5" stands in a literal of its own after \xAB because a hex escape takes in all hex digits
  // that follow it.
  const Case cases[] = {
      {U'.', "62,5", 62.5L, "a German region's keypad on an English page"},
      {U',', "62.5", 62.5L, "an English region's keypad on a German page"},
      {U',', "62,5", 62.5L, "the regional separator still reads"},
      {U'.', "68,3", 0x889999999999999Ap-57L, "the same nearest value as 68.3"},
      {U'.', " -3,25e1 ", -32.5L, "sign, exponent and spaces as with the regional one"},
      {U'.', ",", 0.0L, "a lone separator reads as 0"},
      {U'.', "1,000", 1.0L, "no thousands separators: one, as a comma region reads it"},
      {U'\u066B', "62.5", 62.5L, "a region with another separator takes both"},
      {U'\u066B', "62,5", 62.5L, ""},
      {U'\u066B',
       "62\xD9\xAB"
       "5",
       62.5L, ""},
      {U'.', "1.000,5", std::nullopt, "two separators are never a number"},
      {U',', "1,2.3", std::nullopt, ""},
      {U'.', "1,2,3", std::nullopt, ""},
      {U'.', "6,5x", std::nullopt, "otherwise not a number"},
      {U'.', "1,5e99999", std::nullopt, "beyond the range under either separator"},
      {U'.', "", std::nullopt, ""},
  };
  for (const Case& c : cases) {
    // The second argument turns on reading "." and "," beside the regional separator; the checks
    // after the loop pass false, or a bare separator, and get the strict rule.
    const DecimalSeparator separator(c.regional, true);
    if (c.value) {
      long double value = 0.0L;
      ASSERT_EQ(ErrorOf([&] { value = L(StrToFloat(c.text, separator)); }), "") << c.text;
      EXPECT_EQ(Hex(value), Hex(*c.value)) << "'" << c.text << "': " << c.why;
    } else {
      EXPECT_EQ(ErrorOf([&] { StrToFloat(c.text, separator); }), NotANumber(c.text))
          << "'" << c.text << "': " << c.why;
    }
  }
  // The desktop's rule stays the regional separator alone.
  EXPECT_EQ(ErrorOf([] { StrToFloat("62,5", DecimalSeparator(U'.', false)); }), NotANumber("62,5"));
  EXPECT_EQ(ErrorOf([] { StrToFloat("62.5", U','); }), NotANumber("62.5"));
}

TEST(StrToFloatTest, SeparatorOutsideAscii) {
  // The separator as UTF-8 bytes written out here, one row for each length of its form.
  const struct {
    char32_t separator;
    const char* text;
  } cases[] = {
      {U'\u066B',
       "62\xD9\xAB"
       "5"},  // ARABIC DECIMAL SEPARATOR
      {U'\u2396',
       "62\xE2\x8E\x96"
       "5"},  // DECIMAL SEPARATOR KEY SYMBOL
      {U'\U0001F538',
       "62\xF0\x9F\x94\xB8"
       "5"},  // beyond U+FFFF
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Hex(StrToFloat(c.text, c.separator)), Hex(62.5L)) << c.text;
    EXPECT_EQ(ErrorOf([&c] { StrToFloat("62.5", c.separator); }), NotANumber("62.5")) << c.text;
  }
}

TEST(StrToFloatTest, DigitsBeyondWhatMattersStillDecideTheRounding) {
  // 1 + 2^-64 lies exactly halfway between 1 and the next extended value. Its 64 decimals,
  // then thousands of zeros and a final 1, just above the tie: that last digit decides.
  const std::string half = "1.0000000000000000000542101086242752217003726400434970855712890625";
  // Puts the deciding 1 at decimal 64 + 13000 + 1 = 13065, so a reader that dropped digits past
  // some fixed count would see a tie and return 1.
  const std::string zeros(13000, '0');
  EXPECT_EQ(Hex(StrToFloat(half, U'.')), Hex(1.0L));  // the tie goes to even
  EXPECT_EQ(Hex(StrToFloat(half + zeros + "1", U'.')), Hex(1.0L + 0x1p-63L));
  // The same length ending in 0 is still a tie, so the extra digits alone must not tip the
  // rounding.
  EXPECT_EQ(Hex(StrToFloat(half + zeros + "0", U'.')), Hex(1.0L));
  // Many integer digits shift the exponent.
  EXPECT_EQ(Hex(StrToFloat("1" + zeros + "e-13000", U'.')), Hex(1.0L));
}

#if defined(__GLIBC__)

// Builds a text with at least one digit and at most one point, so a refusal can only come from the
// range. Both bounds of pick are inclusive.
std::string RandomNumberText(std::mt19937_64& random) {
  const auto pick = [&random](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };
  std::string text;
  if (pick(0, 3) == 0) text += pick(0, 1) != 0 ? '-' : '+';
  // Up to 19 digits fit a 64-bit integer; one text in four has 20 to 40 and may not.
  const int digits = pick(0, 3) == 0 ? pick(20, 40) : pick(1, 19);
  const int point = pick(-1, digits);  // -1: no separator
  for (int i = 0; i < digits; ++i) {
    if (i == point) text += '.';
    text += static_cast<char>('0' + (i == 0 && pick(0, 4) != 0 ? pick(1, 9) : pick(0, 9)));
  }
  // The loop stops before i reaches digits, so a trailing point, as in "123.", is added here.
  if (point == digits) text += '.';
  switch (pick(0, 9)) {
    case 0:
    case 1:
    case 2:
      text += 'e' + std::to_string(pick(-40, 40));
      break;
    case 3:
      // Reaches past both ends of the format, so some texts overflow and others become denormal or
      // zero.
      text += 'E' + std::to_string(pick(-4990, 4950));
      break;
    default:
      break;
  }
  return text;
}

TEST(StrToFloatTest, AgreesWithTheCLibraryOnRandomTexts) {
  const CLibraryReading oracle;
  std::mt19937_64 random(20261215);
  int compared = 0;
  for (int i = 0; i < 100000; ++i) {
    const std::string text = RandomNumberText(random);
    // The oracle reads the text with ".", as its "C" locale expects; only StrToFloat gets the
    // typed form.
    const long double expected = oracle.Read(text);
    // The generator never writes "inf", so an infinity here means overflow, which StrToFloat must
    // refuse. Underflow to zero counts as in range and is compared.
    const bool inRange = !fp::IsInf(X(expected));  // in the extended range
    const char32_t separator = i % 2 == 0 ? U'.' : U',';
    const std::string typed = Typed(text, separator);
    long double actual = 0.0L;
    const std::string error = ErrorOf([&] { actual = L(StrToFloat(typed, separator)); });
    if (!inRange) {
      ASSERT_EQ(error, NotANumber(typed));
      continue;
    }
    ASSERT_EQ(error, "") << typed;
    ASSERT_EQ(Hex(actual), Hex(expected)) << typed;
    ++compared;
  }
  // Guards against a run that skips its comparisons. Only the "E" branch, one text in ten, can
  // overflow: 40 digits with e40 stay below 1e80.
  EXPECT_GT(compared, 90000);
}

#endif  // __GLIBC__

}  // namespace
}  // namespace sveltara
