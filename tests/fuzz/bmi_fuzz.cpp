// The BMI calculation on any two texts and any decimal separator. Input: the separator's
// line, the weight's line, then the height (see fuzz_support.h).

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "calc/bmi.h"
#include "calc/errors.h"
#include "calc/numbers.h"
#include "tests/fuzz/fuzz_support.h"

namespace sveltara::fuzz {
namespace {

void Run(const Input& input) {
  const std::string_view weight = input.texts[0];
  const std::string_view height = input.texts[1];
  BmiCalculation c;
  try {
    c = CalculateBmi(weight, height, input.separator);
  } catch (const Exception& error) {
    CheckOwnFailure(error, {weight, height}, input.separator);
    return;
  }
  CheckResultForm(c.text, c.bmi32);
  Check(c.band >= 0 && c.band < static_cast<int>(kBmiBands.size()), "band out of the table");
  Check(c.band == BmiBandIndex(c.bmi32), "band not that of the float BMI");
  // The text shown and the band beside it agree: the text, read back, lies in the band.
  const long double shown = L(StrToFloat(c.text, kResultSeparator));
  const auto band = static_cast<std::size_t>(c.band);
  const auto bound = [](std::size_t i) {
    return static_cast<long double>(kBmiBands[i].lowerBound);
  };
  Check(shown >= bound(band), Shown(c.text) + " lies below its band");
  Check(band + 1 == kBmiBands.size() || shown < bound(band + 1),
        Shown(c.text) + " lies above its band");
}

}  // namespace
}  // namespace sveltara::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace sveltara::fuzz;
  Guarded([&] { Run(Split(data, size, 2)); });
  return 0;
}
