#pragma once

// The ideal body weight from height, wrist, ankle and leg length, and the advice that
// compares it with the present weight.

#include <string>
#include <string_view>

#include "calc/extended.h"
#include "calc/numbers.h"

namespace sveltara {

inline constexpr std::string_view kAdviceDrop = "You have to drop ";
inline constexpr std::string_view kAdviceAdd = "You have to add ";
inline constexpr std::string_view kAdviceOptimal = "Your weight is optimal";
inline constexpr std::string_view kAdviceAlmostOptimal = "Your weight is almost optimal";
inline constexpr std::string_view kAdviceUnit = " kg.";

// Views of the four typed texts; they must outlive the call.
struct IdealWeightInput {
  std::string_view height;      // cm
  std::string_view wrist;       // cm
  std::string_view ankle;       // cm
  std::string_view legsLength;  // cm
};

// One ideal-weight calculation with its working values.
struct IdealWeightCalculation {
  float height;              // H, metres
  float wrist;               // W, centimetres
  float ankle;               // A, centimetres
  float legsLength;          // L, metres
  fp::Extended bmi;          // B, the BMI the ideal weight has
  fp::Extended idealWeight;  // Q = H^2 * B, kilograms, unrounded
  std::string text;          // FormatCommaDecimal(Q), the text shown as the ideal weight
};

// Reads the four measurements in order and computes the ideal weight. Throws
// EConvertError, EInvalidOp, EZeroDivide or EOverflow at the first step that fails.
IdealWeightCalculation CalculateIdealWeight(const IdealWeightInput& input,
                                            DecimalSeparator decimalSeparator);

struct AdviceCalculation {
  fp::Extended weight;       // G, the present weight, kilograms
  fp::Extended idealWeight;  // I, the ideal weight as shown, read back
  float difference;          // D = G - I
  std::string prefix;        // the advice prefix after this calculation
  std::string text;          // the advice
};

// Compares the present weight (typed, under the decimal separator) with the ideal weight
// as shown (its result form, always read with ","). `prefix` is the advice prefix kept
// from earlier; it changes only when the difference is not zero. Throws EConvertError or
// EOverflow at the first step that fails; nothing is returned then.
AdviceCalculation CalculateAdvice(std::string_view weightText, std::string_view idealWeightText,
                                  std::string_view prefix, DecimalSeparator decimalSeparator);

}  // namespace sveltara
