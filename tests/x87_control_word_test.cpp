// The calculations give the same bits whatever the x87's precision control is: they compute
// in software, and the control word is the processor's only state that could change a
// digit. Windows starts the threads it creates at 53 bits, and any DLL may lower it. Built
// where the x87 is there.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "calc/bmi.h"
#include "calc/ideal_weight.h"
#include "calc/numbers.h"
#include "test_support.h"

namespace sveltara {
namespace {

using namespace testing;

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
  return {Hex(bmi.heightSquared),
          Hex(bmi.bmi),
          bmi.text,
          std::to_string(bmi.band),
          Hex(ideal.bmi),
          Hex(ideal.idealWeight),
          ideal.text,
          Hex(advice.weight),
          Hex(advice.difference),
          advice.text,
          Hex(StrToFloat("68.30000000000000000001e-300", U'.')),
          FloatToStr(StrToFloat("0.1", U'.'), U'.'),
          FormatCommaDecimal(StrToFloat("24.99999925", U'.'))};
}

TEST(X87ControlWordTest, ChangesNoResult) {
  const std::uint16_t original = ControlWord();
  ASSERT_EQ(original & 0x0300, 0x0300) << "the test starts at 64-bit precision";
  const std::vector<std::string> expected = Results();
  struct Setting {
    const char* name;
    std::uint16_t precisionBits;
  };
  for (const Setting s : {Setting{"53 bits", 0x0200}, Setting{"24 bits", 0x0000}}) {
    SetControlWord(static_cast<std::uint16_t>((original & ~0x0300) | s.precisionBits));
    const std::vector<std::string> got = Results();
    SetControlWord(original);
    EXPECT_EQ(got, expected) << s.name;
  }
}

}  // namespace
}  // namespace sveltara
