/*
 * Computes an ideal weight from four typed measurements and words the advice for a present weight.
 * The two functions share no state. CalculateAdvice reads the ideal weight from text, so its
 * difference follows the one decimal that CalculateIdealWeight formats, not the unrounded product.
 */
#include "calc/ideal_weight.h"

#include "calc/extended.h"
#include "calc/numbers.h"
#include "calc/units.h"

namespace sveltara {

namespace {

// Each constant takes part at the width it is stored at: the last bits of Q depend on it.
constexpr float kReferenceWrist = 15.0f;
constexpr float kReferenceBmi = 21.5f;
constexpr float kReferenceAnkle = 21.0f;
constexpr double kAnkleWeight = 0.3;
constexpr double kReferenceLegRatio = 0.485;
constexpr float kLegRatioWeight = 40.0f;
constexpr float kZero = 0.0f;
constexpr float kSmallestAdvisedDifference = 0.5f;

}  // namespace

IdealWeightCalculation CalculateIdealWeight(const IdealWeightInput& input,
                                            DecimalSeparator decimalSeparator) {
  using namespace fp;
  IdealWeightCalculation c{};
  c.height = ToSingle(Mul(StrToFloat(input.height, decimalSeparator), kCentimetresToMetres));
  c.wrist = ToSingle(StrToFloat(input.wrist, decimalSeparator));
  c.ankle = ToSingle(StrToFloat(input.ankle, decimalSeparator));
  c.legsLength =
      ToSingle(Mul(StrToFloat(input.legsLength, decimalSeparator), kCentimetresToMetres));

  const Extended heightSquared = Mul(Widen(c.height), Widen(c.height));
  // Wrist 17 gives 23.5 here; ankle 23 raises it to about 24.1; legs at half the height take off
  // about 0.6, leaving a BMI near 23.5.
  const Extended wristTerm = Add(Sub(Widen(c.wrist), Widen(kReferenceWrist)), Widen(kReferenceBmi));
  const Extended ankleTerm =
      Add(Mul(Sub(Widen(c.ankle), Widen(kReferenceAnkle)), Widen(kAnkleWeight)), wristTerm);
  // A zero height throws in this division: EZeroDivide, or EInvalidOp when the leg length is zero
  // too.
  const Extended legTerm =
      Mul(Sub(Div(Widen(c.legsLength), Widen(c.height)), Widen(kReferenceLegRatio)),
          Widen(kLegRatioWeight));
  c.bmi = Sub(ankleTerm, legTerm);
  c.idealWeight = Mul(heightSquared, c.bmi);
  c.text = FormatCommaDecimal(c.idealWeight);
  return c;
}

AdviceCalculation CalculateAdvice(std::string_view weightText, std::string_view idealWeightText,
                                  std::string_view prefix, DecimalSeparator decimalSeparator) {
  AdviceCalculation c{};
  c.weight = StrToFloat(weightText, decimalSeparator);
  c.idealWeight = StrToFloat(idealWeightText, kResultSeparator);
  c.difference = fp::ToSingle(fp::Sub(c.weight, c.idealWeight));

  c.prefix = prefix;
  if (c.difference > kZero) c.prefix = kAdviceDrop;
  if (c.difference < kZero) c.prefix = kAdviceAdd;

  const float magnitude = c.difference < kZero ? -c.difference : c.difference;
  // Zero is tested first, since it would otherwise fall through to the almost-optimal text.
  if (magnitude == kZero) {
    c.text = kAdviceOptimal;
  } else if (magnitude >= kSmallestAdvisedDifference) {
    // The prefix carries the direction, so the amount has no sign: 80 against 76,5 gives "You have
    // to drop 3.5 kg." with a point as separator.
    const std::string amount = FloatToStr(fp::Widen(magnitude), decimalSeparator.regional);
    c.text.reserve(c.prefix.size() + amount.size() + kAdviceUnit.size());
    c.text.append(c.prefix).append(amount).append(kAdviceUnit);
  } else {
    c.text = kAdviceAlmostOptimal;
  }
  return c;
}

}  // namespace sveltara
