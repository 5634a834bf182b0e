// One calculation of each tab, from the typed texts to the texts shown; then what "Save
// Results" does after its dialog: the report's lines and bytes, and the write of the file.
#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include "calc/bmi.h"
#include "calc/errors.h"
#include "calc/ideal_weight.h"
#include "calc/numbers.h"
#include "report/report.h"
#include "report/report_file.h"
#include "tests/report/golden.h"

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
  const fp::Extended huge = StrToFloat("1.2345e4000", U'.');
  for (auto _ : state)
    benchmark::DoNotOptimize(FloatToStr(huge, U'.'));
}
BENCHMARK(BM_FloatToStrHuge);

// The lines of one layout and their bytes, as they go to the file, for the texts the
// window quotes after both calculations of its defaults: the golden reports' own.
void BM_BuildReport(benchmark::State& state, ReportLayout layout) {
  const ReportValues values = testing::CalculatedValues();
  for (auto _ : state) {
    ReportLines lines;
    BuildReport(layout, values, lines);
    QByteArray bytes = ReportBytes(lines);
    benchmark::DoNotOptimize(bytes);
  }
}
BENCHMARK_CAPTURE(BM_BuildReport, text, ReportLayout::Text);
BENCHMARK_CAPTURE(BM_BuildReport, html, ReportLayout::Html);

// One report file written in a temporary folder, replacing the one before: a new file
// beside it, every byte on the disk, then the rename. Bound by the disk, not the processor.
void BM_WriteReport(benchmark::State& state) {
  const QTemporaryDir folder;
  if (!folder.isValid()) {
    state.SkipWithError("no temporary folder");
    return;
  }
  ReportLines lines;
  BuildReport(ReportLayout::Html, testing::CalculatedValues(), lines);
  const QString path = folder.filePath(QStringLiteral("report.html"));
  try {
    for (auto _ : state) {
      WriteReport(lines, path);
    }
  } catch (const Exception& e) {
    state.SkipWithError(e.what());
  }
}
BENCHMARK(BM_WriteReport)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
