// The calculations give the same bits whatever the x87 precision control is when they
// start, and leave it as they found it. Windows starts the threads it creates at 53 bits,
// and any library may lower it further.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "calc/bmi.h"
#include "calc/extended.h"
#include "calc/ideal_weight.h"
#include "calc/numbers.h"
#include "test_support.h"

namespace sveltara {
namespace {

using namespace testing;

#if defined(__i386__) || defined(__x86_64__)

std::uint16_t ControlWord() {
  std::uint16_t word = 0;
  __asm__ volatile("fnstcw %0" : "=m"(word) : : "memory");
  return word;
}
void SetControlWord(std::uint16_t word) {
  __asm__ volatile("fldcw %0" : : "m"(word) : "memory");
}

// Everything the window shows after both calculations and an advice, with the exact bits
// of the working values.
std::vector<std::string> Results() {
  const BmiCalculation bmi = CalculateBmi("62", "175", U'.');
  const IdealWeightCalculation ideal = CalculateIdealWeight({"180", "17", "24", "90"}, U',');
  const AdviceCalculation advice = CalculateAdvice("75,3", ideal.text, "", U',');
  return {HexBits(BitsOf(bmi.heightSquared)),
          HexBits(BitsOf(bmi.bmi)),
          bmi.text,
          std::to_string(bmi.band),
          HexBits(BitsOf(ideal.bmi)),
          HexBits(BitsOf(ideal.idealWeight)),
          ideal.text,
          HexBits(BitsOf(advice.weight)),
          Hex(advice.difference),
          advice.text,
          HexBits(BitsOf(StrToFloat("68.30000000000000000001e-300", U'.'))),
          FloatToStr(StrToFloat("0.1", U'.'), U'.'),
          FormatCommaDecimal(StrToFloat("24.99999925", U'.'))};
}

TEST(PrecisionControlTest, ResultsAreBitExactAtAnyPrecisionAndTheWordIsKept) {
  const std::uint16_t original = ControlWord();
  ASSERT_EQ(original & 0x0300, 0x0300) << "the test starts at 64-bit precision";
  const std::vector<std::string> expected = Results();
  struct Setting {
    const char* name;
    std::uint16_t precisionBits;
  };
  for (const Setting s : {Setting{"53 bits", 0x0200}, Setting{"24 bits", 0x0000}}) {
    const auto lowered = static_cast<std::uint16_t>((original & ~0x0300) | s.precisionBits);
    SetControlWord(lowered);
    const std::vector<std::string> got = Results();
    const std::uint16_t after = ControlWord();
    SetControlWord(original);
    EXPECT_EQ(got, expected) << s.name;
    EXPECT_EQ(after, lowered) << s.name << ": the control word was not put back";
  }
  EXPECT_EQ(ControlWord(), original);
}

// The hazard the guard is for is real where the x87 computes: unguarded, 1 + 2^-63 is 1.
TEST(PrecisionControlTest, UnguardedX87ArithmeticLosesBitsAt53) {
  if (fp::kArithmetic != "x87") GTEST_SKIP() << "the software form has no precision control";
  const std::uint16_t original = ControlWord();
  SetControlWord(static_cast<std::uint16_t>((original & ~0x0300) | 0x0200));
  const bool active = fp::ExtendedPrecisionActive();
  SetControlWord(original);
  EXPECT_FALSE(active);
  EXPECT_TRUE(fp::ExtendedPrecisionActive());
}

#else

TEST(PrecisionControlTest, NoX87Here) {
  EXPECT_EQ(fp::kArithmetic, "software");
}

#endif

}  // namespace
}  // namespace sveltara
