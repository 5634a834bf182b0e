// One calculation of each tab, from the typed texts to the texts shown.
#include <benchmark/benchmark.h>

#include "calc/bmi.h"
#include "calc/ideal_weight.h"
#include "calc/numbers.h"

namespace {

using namespace sveltara;

void BM_Bmi(benchmark::State& state) {
  for (auto _ : state) {
    BmiCalculation c = CalculateBmi("62", "175", U'.');
    benchmark::DoNotOptimize(c);
  }
}
BENCHMARK(BM_Bmi);

void BM_IdealWeightAndAdvice(benchmark::State& state) {
  for (auto _ : state) {
    IdealWeightCalculation ideal = CalculateIdealWeight({"180", "17", "24", "90"}, U'.');
    AdviceCalculation advice = CalculateAdvice("75", ideal.text, "", U'.');
    benchmark::DoNotOptimize(ideal);
    benchmark::DoNotOptimize(advice);
  }
}
BENCHMARK(BM_IdealWeightAndAdvice);

// The slow paths, for scale: a reading that needs exact big-integer rounding, and a
// writing at the far end of the extended range.
void BM_StrToFloatLongText(benchmark::State& state) {
  for (auto _ : state)
    benchmark::DoNotOptimize(StrToFloat("68.30000000000000000001e-300", U'.'));
}
BENCHMARK(BM_StrToFloatLongText);

void BM_FloatToStrHuge(benchmark::State& state) {
  for (auto _ : state)
    benchmark::DoNotOptimize(FloatToStr(1.2345e4000L, U'.'));
}
BENCHMARK(BM_FloatToStrHuge);

}  // namespace

BENCHMARK_MAIN();
