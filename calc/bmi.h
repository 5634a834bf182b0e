#pragma once

// The body mass index from a weight in kilograms and a height in centimetres, and the band
// of the BMI table it falls in.

#include <array>
#include <limits>
#include <string>
#include <string_view>

#include "calc/extended.h"
#include "calc/numbers.h"

namespace sveltara {

struct BmiBand {
  float lowerBound;     // included; -infinity for the first band
  const char* caption;  // the "BMI" column of the table
  const char* result;   // the "Result" column
};

// The eight bands, in index order. A band holds every F from its lower bound up to the
// next band's lower bound (excluded).
inline constexpr std::array<BmiBand, 8> kBmiBands = {{
    {-std::numeric_limits<float>::infinity(), "< 15.0", "Very severely underweight"},
    {15.0f, "15.0 - 16.0", "Severely underweight"},
    {16.0f, "16.0 - 18.5", "Underweight"},
    {18.5f, "18.5 - 25", "Normal weight"},
    {25.0f, "25.0 - 30.0", "Overweight"},
    {30.0f, "30.0 - 35.0", "Moderately obese"},
    {35.0f, "35.0 - 40.0", "Severely obese"},
    {40.0f, "> 40.0", "Very severely obese"},
}};

// The index (0 to 7) of the band that holds the 32-bit BMI f.
int BmiBandIndex(float f);

// One BMI calculation with its working values.
struct BmiCalculation {
  float weight;                // w, kilograms
  float height;                // h, metres
  fp::Extended heightSquared;  // h * h, exact
  fp::Extended bmi;            // Q = w / h^2, unrounded
  float bmi32;                 // F, Q rounded to a 32-bit float: decides the band
  std::string text;            // FormatCommaDecimal(Q)
  int band;                    // BmiBandIndex(F)
};

// Reads the weight text, then the height text (under the decimal separator), and computes.
// Throws EConvertError, EInvalidOp, EZeroDivide or EOverflow at the first step that fails.
BmiCalculation CalculateBmi(std::string_view weightText, std::string_view heightText,
                            DecimalSeparator decimalSeparator);

}  // namespace sveltara
