// The ideal weight and then the advice on any five texts and any decimal separator. Input:
// the separator's line, then one line each for height, wrist, ankle and legs, then the
// present weight (see fuzz_support.h).

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "calc/errors.h"
#include "calc/ideal_weight.h"
#include "calc/numbers.h"
#include "tests/fuzz/fuzz_support.h"

namespace sveltara::fuzz {
namespace {

void CheckAdvice(const AdviceCalculation& a, std::string_view shownIdealWeight,
                 char32_t separator) {
  // The ideal weight is compared as shown, read with the result form's ",".
  Check(L(a.idealWeight) == L(StrToFloat(shownIdealWeight, kResultSeparator)),
        "the advice did not read back " + Shown(shownIdealWeight));
  const float d = a.difference;
  if (d > 0.0f) {
    Check(L(a.weight) > L(a.idealWeight) && a.prefix == kAdviceDrop, "a positive difference");
  } else if (d < 0.0f) {
    Check(L(a.weight) < L(a.idealWeight) && a.prefix == kAdviceAdd, "a negative difference");
  } else {
    Check(a.prefix.empty(), "a zero difference changed the prefix");
  }
  const float magnitude = d < 0.0f ? -d : d;
  std::string expected;
  if (magnitude == 0.0f) {
    expected = kAdviceOptimal;
  } else if (magnitude < 0.5f) {
    expected = kAdviceAlmostOptimal;
  } else {
    expected = a.prefix + FloatToStr(fp::Widen(magnitude), separator) + std::string(kAdviceUnit);
  }
  Check(a.text == expected, "advice " + Shown(a.text) + ", expected " + Shown(expected));
}

void Run(const Input& input) {
  const std::string_view height = input.texts[0], wrist = input.texts[1], ankle = input.texts[2],
                         legs = input.texts[3], weight = input.texts[4];
  IdealWeightCalculation ideal;
  try {
    ideal = CalculateIdealWeight({height, wrist, ankle, legs}, input.separator);
  } catch (const Exception& error) {
    CheckOwnFailure(error, {height, wrist, ankle, legs}, input.separator);
    return;
  }
  CheckResultForm(ideal.text, static_cast<float>(L(ideal.idealWeight)));

  AdviceCalculation advice;
  try {
    advice = CalculateAdvice(weight, ideal.text, "", input.separator);
  } catch (const Exception& error) {
    // Only the present weight can fail here: its text, or a difference beyond a float.
    Check(dynamic_cast<const EConvertError*>(&error) != nullptr ||
              dynamic_cast<const EOverflow*>(&error) != nullptr,
          "the advice failed with " + Shown(error.Message()));
    CheckOwnFailure(error, {weight}, input.separator);
    return;
  }
  CheckAdvice(advice, ideal.text, input.separator);
}

}  // namespace
}  // namespace sveltara::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace sveltara::fuzz;
  Guarded([&] { Run(Split(data, size, 5)); });
  return 0;
}
