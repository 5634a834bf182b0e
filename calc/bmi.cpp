/*
 * Turns a typed weight and height into a BMI, formats the text from the extended-precision
 * quotient, and picks the band from that quotient rounded to float.
 */
#include "calc/bmi.h"

#include "calc/extended.h"
#include "calc/numbers.h"
#include "calc/units.h"

namespace sveltara {

int BmiBandIndex(float f) {
  int index = 0;
  // A value equal to a bound moves up, so 18.5 gives index 3; the size test stops at the last
  // band.
  while (index + 1 < static_cast<int>(kBmiBands.size()) &&
         f >= kBmiBands[static_cast<std::size_t>(index + 1)].lowerBound) {
    ++index;
  }
  return index;
}

BmiCalculation CalculateBmi(std::string_view weightText, std::string_view heightText,
                            DecimalSeparator decimalSeparator) {
  BmiCalculation c{};
  c.weight = fp::ToSingle(StrToFloat(weightText, decimalSeparator));
  c.height = fp::ToSingle(fp::Mul(StrToFloat(heightText, decimalSeparator), kCentimetresToMetres));
  c.heightSquared = fp::Mul(fp::Widen(c.height), fp::Widen(c.height));
  c.bmi = fp::Div(fp::Widen(c.weight), c.heightSquared);
  c.text = FormatCommaDecimal(c.bmi);
  c.bmi32 = fp::ToSingle(c.bmi);
  c.band = BmiBandIndex(c.bmi32);
  return c;
}

}  // namespace sveltara
