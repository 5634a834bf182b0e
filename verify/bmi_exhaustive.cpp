// Every BMI a user can type, checked against the oracle: each weight text of up to 4
// typeable characters against each height text of up to 3, on the "." and on the ","
// separator, comparing the result text, the band and the exact error.
//
//   bmi_exhaustive --full            every pair (minutes)
//   bmi_exhaustive [--stride N]      one pair in N (the default, 997, is what CI runs)
//   options: --separator . or ,      one separator only (default: both)
//            --threads N             worker threads (default: every core)
//
// Exit status 0 when no pair mismatches.

#include <algorithm>
#include <cstdint>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "calc/bmi.h"
#include "verify/oracle.h"
#include "verify/sweep_support.h"

namespace sveltara::verify {
namespace {

constexpr int kWeightLength = 4;
constexpr int kHeightLength = 3;
constexpr std::uint64_t kDefaultStride = 997;  // a prime: every weight text meets varied heights

// The typeable texts of one box, each read by the oracle once. Texts that give the same
// value share it, so the oracle computes each pair of values only once.
struct Box {
  std::vector<std::string> texts;
  std::vector<int> valueOf;          // -1 when the text fails
  std::vector<Answer> failureOf;     // for the texts that fail
  std::vector<oracle::Real> values;  // the distinct values held as 32-bit floats
  std::vector<std::vector<int>> textsOfValue;
};

Box ReadBox(int maxLength, char separator, bool height) {
  Box box;
  box.texts = TypeableTexts(maxLength, separator);
  std::map<std::string, int> ids;  // by the exact value, so -0 and 0 stay apart
  for (const std::string& text : box.texts) {
    const oracle::Checked<oracle::Real> read =
        height ? oracle::BmiHeight(text, static_cast<char32_t>(separator))
               : oracle::BmiWeight(text, static_cast<char32_t>(separator));
    Answer failure;
    int id = -1;
    if (!read.ok()) {
      failure.SetFailure(read.failure);
    } else {
      const auto [it, added] =
          ids.emplace(oracle::ExactDecimal(read.value), static_cast<int>(box.values.size()));
      if (added) {
        box.values.push_back(read.value);
        box.textsOfValue.emplace_back();
      }
      id = it->second;
      box.textsOfValue[static_cast<std::size_t>(id)].push_back(
          static_cast<int>(box.valueOf.size()));
    }
    box.valueOf.push_back(id);
    box.failureOf.push_back(failure);
  }
  return box;
}

Answer OracleAnswer(const oracle::Real& weight, const oracle::Real& height) {
  Answer answer;
  const oracle::Checked<oracle::BmiResult> r = oracle::BmiFromValues(weight, height);
  if (!r.ok()) {
    answer.SetFailure(r.failure);
  } else {
    answer.SetText(r.value.text);
    answer.band = r.value.band;
  }
  return answer;
}

struct RunResult {
  std::uint64_t checked = 0;
  std::uint64_t mismatches = 0;
  double seconds = 0;
};

RunResult Sweep(char separator, std::uint64_t stride, int threads) {
  const char32_t sep = static_cast<char32_t>(separator);
  const Box weights = ReadBox(kWeightLength, separator, false);
  const Box heights = ReadBox(kHeightLength, separator, true);
  const std::uint64_t nW = weights.texts.size();
  const std::uint64_t nH = heights.texts.size();

  // Units of work: the weight texts of one value together (they share the oracle's row),
  // each failing weight text alone.
  std::vector<std::vector<int>> units = weights.textsOfValue;
  for (std::size_t w = 0; w < nW; ++w) {
    if (weights.valueOf[w] < 0) units.push_back({static_cast<int>(w)});
  }
  // In the order of the texts: the costly failing pairs spread over the run, so the ETA holds.
  std::sort(units.begin(), units.end(),
            [](const std::vector<int>& a, const std::vector<int>& b) { return a[0] < b[0]; });

  // The pairs checked: p = w * nH + h for every p divisible by the stride.
  const auto firstHeight = [&](std::uint64_t w) { return (stride - (w * nH) % stride) % stride; };
  std::uint64_t total = 0;
  for (std::uint64_t w = 0; w < nW; ++w) {
    const std::uint64_t first = firstHeight(w);
    if (first < nH) total += (nH - 1 - first) / stride + 1;
  }

  std::cerr << "Separator '" << separator << "': " << Grouped(nW) << " weight texts ("
            << Grouped(weights.values.size()) << " distinct values) x " << Grouped(nH)
            << " height texts (" << Grouped(heights.values.size()) << " distinct values), "
            << (stride == 1 ? "every pair" : "one pair in " + Grouped(stride)) << ": "
            << Grouped(total) << " pairs\n";

  Progress progress(std::string("BMI, separator '") + separator + "'", total);
  std::atomic<std::size_t> nextUnit{0};
  const auto work = [&] {
    std::vector<Answer> row(heights.values.size());
    std::vector<std::size_t> rowOf(heights.values.size(), SIZE_MAX);
    Answer got;
    for (std::size_t u = nextUnit++; u < units.size(); u = nextUnit++) {
      std::uint64_t checked = 0, mismatches = 0;
      for (const int wi : units[u]) {
        const auto w = static_cast<std::size_t>(wi);
        const std::string& weightText = weights.texts[w];
        const int wv = weights.valueOf[w];
        for (std::uint64_t h = firstHeight(w); h < nH; h += stride) {
          const std::string& heightText = heights.texts[h];
          const Answer* expected = &weights.failureOf[w];
          if (wv >= 0) {
            const int hv = heights.valueOf[h];
            if (hv < 0) {
              expected = &heights.failureOf[h];
            } else {
              const auto v = static_cast<std::size_t>(hv);
              if (rowOf[v] != u) {
                row[v] =
                    OracleAnswer(weights.values[static_cast<std::size_t>(wv)], heights.values[v]);
                rowOf[v] = u;
              }
              expected = &row[v];
            }
          }
          CatchCalc(got, [&] {
            const BmiCalculation c = CalculateBmi(weightText, heightText, sep);
            got.SetText(c.text);
            got.band = c.band;
          });
          ++checked;
          if (!(got == *expected)) {
            ++mismatches;
            PrintMismatch(std::string("separator '") + separator + "' weight " + Quote(weightText) +
                          " height " + Quote(heightText) + ": calc " + Describe(got) + ", oracle " +
                          Describe(*expected));
          }
        }
      }
      progress.Add(checked, mismatches);
    }
  };
  RunParallel(threads, progress, work);
  return {progress.checked(), progress.mismatches(), progress.Seconds()};
}

int Main(int argc, char** argv) {
  Arguments args(argc, argv);
  const bool full = args.Flag("--full");
  const std::uint64_t stride = full ? 1 : args.Number("--stride", kDefaultStride);
  const std::string only = args.Text("--separator", "");
  const int threads =
      static_cast<int>(args.Number("--threads", static_cast<std::uint64_t>(DefaultThreads())));
  if (!args.AllUsed() || stride == 0 || threads <= 0 ||
      !(only.empty() || only == "." || only == ",")) {
    std::cerr << "usage: bmi_exhaustive [--full | --stride N] [--separator . | ,] "
                 "[--threads N]\n";
    return 2;
  }
  if (!full) {
    std::cout << "Sampled run: one pair in " << Grouped(stride)
              << " (bmi_exhaustive --full checks every pair)\n";
  }

  RunResult sum;
  for (const char separator : {'.', ','}) {
    if (!only.empty() && only[0] != separator) continue;
    const RunResult r = Sweep(separator, stride, threads);
    std::cout << "BMI, separator '" << separator << "': " << Grouped(r.checked)
              << " pairs checked, " << Grouped(r.mismatches) << " mismatches, "
              << Seconds(r.seconds) << std::endl;
    sum.checked += r.checked;
    sum.mismatches += r.mismatches;
    sum.seconds += r.seconds;
  }
  std::cout << "BMI, total: " << Grouped(sum.checked) << " pairs checked, "
            << Grouped(sum.mismatches) << " mismatches, " << Seconds(sum.seconds) << " on "
            << threads << " threads" << std::endl;
  oracle::ReleaseThreadCaches();
  return sum.mismatches == 0 ? 0 : 1;
}

}  // namespace
}  // namespace sveltara::verify

int main(int argc, char** argv) {
  return sveltara::verify::Main(argc, argv);
}
