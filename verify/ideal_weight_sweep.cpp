// The ideal weight and the advice, checked against the oracle on random typeable inputs:
// five boxes are too many to exhaust. The inputs come from a fixed seed, weighted toward
// realistic measurements (mostly whole numbers) and toward the weights where the advice
// changes (the shown ideal weight itself, 0.5 kg either side, the whole numbers around it),
// with some special and some random typeable texts in every box.
//
//   ideal_weight_sweep --full          10^7 inputs (minutes)
//   ideal_weight_sweep [--count N]     N inputs (default 100,000: what CI runs)
//   options: --seed S                  another fixed seed (default 7)
//            --threads N               worker threads (default: every core)
//
// Input i depends on the seed and i only, so any thread count checks the same inputs.
// Exit status 0 when no input mismatches.

#include <array>
#include <cstdint>
#include <iostream>
#include <string>
#include <vector>

#include "calc/ideal_weight.h"
#include "verify/oracle.h"
#include "verify/sweep_support.h"

namespace sveltara::verify {
namespace {

constexpr std::uint64_t kDefaultCount = 100000;
constexpr std::uint64_t kFullCount = 10000000;
constexpr std::uint64_t kDefaultSeed = 7;
constexpr std::size_t kHeightLength = 3;
constexpr std::size_t kOtherLength = 4;  // wrist, ankle, legs, weight

const std::string kDrop = "You have to drop ";
const std::string kAdd = "You have to add ";

struct Input {
  char separator = '.';
  std::string height, wrist, ankle, legs, weight, prefix;
};

// A number of tenths as typed: with one decimal when it has one (or now and then ".0"),
// whole otherwise; "" when it does not fit the box.
std::string TypedTenths(std::int64_t tenths, char separator, std::size_t limit, bool pointZero) {
  const std::uint64_t magnitude =
      tenths < 0 ? static_cast<std::uint64_t>(-tenths) : static_cast<std::uint64_t>(tenths);
  std::string text = (tenths < 0 ? "-" : "") + std::to_string(magnitude / 10);
  if (magnitude % 10 != 0 || pointZero) text += separator + std::to_string(magnitude % 10);
  return text.size() <= limit ? text : "";
}

// Spaces, a "+" or a leading zero where the box has room: other texts of the same number.
std::string Decorate(Random& random, std::string text, std::size_t limit) {
  if (text.size() >= limit || !random.Percent(15)) return text;
  switch (random.Next() % 4) {
    case 0:
      return " " + text;
    case 1:
      return text + " ";
    case 2:
      return text[0] == '-' ? text : "+" + text;
    default:
      return text[0] == '-' ? text : "0" + text;
  }
}

// A measurement of a real person, in tenths: mostly whole numbers.
std::string Realistic(Random& random, char separator, std::size_t limit, std::int64_t low,
                      std::int64_t high) {
  for (;;) {
    std::int64_t tenths = random.Between(low, high);
    if (random.Percent(60)) tenths -= tenths % 10;
    const std::string text = TypedTenths(tenths, separator, limit, random.Percent(5));
    if (!text.empty()) return Decorate(random, text, limit);
  }
}

const std::array<const char*, 40> kSpecial = {
    "0",    "-0",   ".",    "-.",    "+.",   "00",   "0.0",  "-0.0", "1e2", "1E2",
    "9e9",  "9e99", "1e19", "9e19",  "1e-9", "-1e9", "-5",   "+5",   " 5",  "5 ",
    "5e",   "5e-",  "5E+",  "",      " ",    "e",    "-",    "+",    ".e",  "1.5.",
    "2e38", "3e38", "4e38", "-4e38", "1e-4", "999",  "9999", "-999", "1e0", ".5"};

std::string Special(Random& random, char separator, std::size_t limit) {
  for (;;) {
    std::string text = random.Pick(kSpecial);
    if (text.size() > limit) continue;
    for (char& c : text) {
      if (c == '.') c = separator;
    }
    return text;
  }
}

std::string RandomTypeable(Random& random, char separator, std::size_t limit) {
  const std::string alphabet = TypeableCharacters(separator);
  std::string text;
  const auto length = static_cast<std::size_t>(random.Next() % (limit + 1));
  for (std::size_t i = 0; i < length; ++i)
    text += alphabet[random.Next() % alphabet.size()];
  return text;
}

// The shown ideal weight in tenths ("68,5" is 685), when it is small enough to aim at.
bool ShownTenths(const std::string& shown, std::int64_t& tenths) {
  if (shown.size() > 8) return false;
  const std::size_t start = shown[0] == '-' ? 1 : 0;
  const std::size_t comma = shown.find(',');
  tenths = std::stoll(shown.substr(start, comma - start)) * 10 + (shown[comma + 1] - '0');
  if (start == 1) tenths = -tenths;
  return true;
}

// A weight where the advice changes: the shown ideal weight, 0.1 to 0.6 kg either side
// (0.5 being the least amount), 1 or 1.5 kg away, or the whole numbers around it.
std::string WeightNearIdeal(Random& random, char separator, const Input& in) {
  const oracle::Checked<oracle::IdealResult> ideal = oracle::IdealWeight(
      {in.height, in.wrist, in.ankle, in.legs}, static_cast<char32_t>(separator));
  std::int64_t shown = 0;
  if (!ideal.ok() || !ShownTenths(ideal.value.text, shown)) return "";
  const std::int64_t below = ((shown % 10) + 10) % 10;  // tenths above the whole number below
  const std::array<std::int64_t, 18> offsets = {0,  0, 1,  -1, 2,  -2, 4,   -4,     5,
                                                -5, 5, -5, 6,  -6, 10, -15, -below, 10 - below};
  const std::int64_t tenths = shown + random.Pick(offsets);
  std::string text = TypedTenths(tenths, separator, kOtherLength, random.Percent(10));
  if (text.empty()) text = TypedTenths(tenths - tenths % 10, separator, kOtherLength, false);
  return text;
}

Input Generate(std::uint64_t seed, std::uint64_t index) {
  Random random(seed ^ (index * 0xD1B54A32D192ED03ULL));
  Input in;
  in.separator = random.Percent(50) ? '.' : ',';
  const char sep = in.separator;
  // 0: all realistic; 1: each box realistic, special or random; 2: mostly random.
  const int mode = random.Percent(55) ? 0 : random.Percent(67) ? 1 : 2;
  const auto box = [&](std::size_t limit, std::int64_t low, std::int64_t high) {
    const int realistic = mode == 0 ? 100 : mode == 1 ? 60 : 30;
    if (random.Percent(realistic)) return Realistic(random, sep, limit, low, high);
    if (random.Percent(50)) return Special(random, sep, limit);
    return RandomTypeable(random, sep, limit);
  };
  in.height = box(kHeightLength, 1400, 2100);
  if (random.Percent(15)) in.height = box(kHeightLength, 1000, 2500);
  in.wrist = box(kOtherLength, 120, 220);
  in.ankle = box(kOtherLength, 180, 280);
  in.legs = box(kOtherLength, 600, 1100);
  if (random.Percent(50)) in.weight = WeightNearIdeal(random, sep, in);
  if (in.weight.empty()) in.weight = box(kOtherLength, 400, 1500);
  const std::array<const std::string*, 3> prefixes = {nullptr, &kDrop, &kAdd};
  const std::string* prefix = random.Pick(prefixes);
  in.prefix = prefix == nullptr ? "" : *prefix;
  return in;
}

// What the user sees after one click: the ideal weight, then the advice when it got that far.
struct ClickAnswer {
  Answer ideal;
  Answer advice;
  bool operator==(const ClickAnswer&) const = default;
};

ClickAnswer FromCalc(const Input& in) {
  ClickAnswer out;
  const char32_t sep = static_cast<char32_t>(in.separator);
  std::string shown;
  if (CatchCalc(out.ideal, [&] {
        shown = CalculateIdealWeight({in.height, in.wrist, in.ankle, in.legs}, sep).text;
        out.ideal.SetText(shown);
      })) {
    CatchCalc(out.advice, [&] {
      const AdviceCalculation a = CalculateAdvice(in.weight, shown, in.prefix, sep);
      out.advice.SetText(a.text);
      out.advice.prefix = a.prefix;
    });
  }
  return out;
}

ClickAnswer FromOracle(const Input& in) {
  ClickAnswer out;
  const char32_t sep = static_cast<char32_t>(in.separator);
  const oracle::Checked<oracle::IdealResult> ideal =
      oracle::IdealWeight({in.height, in.wrist, in.ankle, in.legs}, sep);
  if (!ideal.ok()) {
    out.ideal.SetFailure(ideal.failure);
    return out;
  }
  out.ideal.SetText(ideal.value.text);
  const oracle::Checked<oracle::AdviceResult> advice =
      oracle::Advice(in.weight, ideal.value.text, in.prefix, sep);
  if (!advice.ok()) {
    out.advice.SetFailure(advice.failure);
  } else {
    out.advice.SetText(advice.value.text);
    out.advice.prefix = advice.value.prefix;
  }
  return out;
}

std::string DescribeClick(const ClickAnswer& a) {
  std::string out = "ideal " + Describe(a.ideal);
  if (a.ideal.fault == Fault::kNone) out += ", advice " + Describe(a.advice);
  return out;
}

// How far the inputs got, from the oracle's answers: shows that the sweep reaches every
// outcome, not only the first error.
struct Coverage {
  std::array<std::atomic<std::uint64_t>, 5> idealFaults{};   // by Fault
  std::array<std::atomic<std::uint64_t>, 5> adviceFaults{};  // by Fault; kNone: advised
  std::atomic<std::uint64_t> optimal{0}, almostOptimal{0}, leastAmount{0}, otherAmount{0};

  void Count(const ClickAnswer& a) {
    const auto index = [](Fault f) { return static_cast<std::size_t>(f); };
    ++idealFaults[index(a.ideal.fault)];
    if (a.ideal.fault != Fault::kNone) return;
    ++adviceFaults[index(a.advice.fault)];
    if (a.advice.fault != Fault::kNone) return;
    if (a.advice.text == "Your weight is optimal") {
      ++optimal;
    } else if (a.advice.text == "Your weight is almost optimal") {
      ++almostOptimal;
    } else if (a.advice.text.ends_with(" 0.5 kg.") || a.advice.text.ends_with(" 0,5 kg.")) {
      ++leastAmount;
    } else {
      ++otherAmount;
    }
  }

  void Print() const {
    const auto faults = [](const std::array<std::atomic<std::uint64_t>, 5>& counts) {
      std::string out;
      for (std::size_t f = 1; f < counts.size(); ++f) {
        out += std::string(f == 1 ? "" : ", ") + oracle::FaultName(static_cast<Fault>(f)) + " " +
               Grouped(counts[f].load());
      }
      return out;
    };
    std::cout << "  ideal weight shown: " << Grouped(idealFaults[0].load())
              << "; failed: " << faults(idealFaults) << "\n"
              << "  advice: optimal " << Grouped(optimal.load()) << ", almost optimal "
              << Grouped(almostOptimal.load()) << ", amount 0.5 " << Grouped(leastAmount.load())
              << ", other amounts " << Grouped(otherAmount.load())
              << "; failed: " << faults(adviceFaults) << "\n";
  }
};

int Main(int argc, char** argv) {
  Arguments args(argc, argv);
  const bool full = args.Flag("--full");
  const std::uint64_t count = full ? kFullCount : args.Number("--count", kDefaultCount);
  const std::uint64_t seed = args.Number("--seed", kDefaultSeed);
  const int threads =
      static_cast<int>(args.Number("--threads", static_cast<std::uint64_t>(DefaultThreads())));
  if (!args.AllUsed() || threads <= 0) {
    std::cerr << "usage: ideal_weight_sweep [--full | --count N] [--seed S] [--threads N]\n";
    return 2;
  }
  if (!full) {
    std::cout << "Sampled run: " << Grouped(count) << " inputs (ideal_weight_sweep --full checks "
              << Grouped(kFullCount) << ")\n";
  }

  Progress progress("Ideal weight and advice", count);
  Coverage coverage;
  constexpr std::uint64_t kBlock = 1024;
  std::atomic<std::uint64_t> next{0};
  RunParallel(threads, progress, [&] {
    for (std::uint64_t begin = next.fetch_add(kBlock); begin < count;
         begin = next.fetch_add(kBlock)) {
      const std::uint64_t end = std::min(count, begin + kBlock);
      std::uint64_t mismatches = 0;
      for (std::uint64_t i = begin; i < end; ++i) {
        const Input in = Generate(seed, i);
        const ClickAnswer expected = FromOracle(in);
        const ClickAnswer got = FromCalc(in);
        coverage.Count(expected);
        if (!(got == expected)) {
          ++mismatches;
          PrintMismatch("input " + std::to_string(i) + " separator '" + in.separator + "' height " +
                        Quote(in.height) + " wrist " + Quote(in.wrist) + " ankle " +
                        Quote(in.ankle) + " legs " + Quote(in.legs) + " weight " +
                        Quote(in.weight) + " prefix " + Quote(in.prefix) + ": calc " +
                        DescribeClick(got) + "; oracle " + DescribeClick(expected));
        }
      }
      progress.Add(end - begin, mismatches);
    }
  });

  std::cout << "Ideal weight and advice, seed " << seed << ": " << Grouped(progress.checked())
            << " inputs checked, " << Grouped(progress.mismatches()) << " mismatches, "
            << Seconds(progress.Seconds()) << " on " << threads << " threads\n";
  coverage.Print();
  std::cout << std::flush;
  oracle::ReleaseThreadCaches();
  return progress.mismatches() == 0 ? 0 : 1;
}

}  // namespace
}  // namespace sveltara::verify

int main(int argc, char** argv) {
  return sveltara::verify::Main(argc, argv);
}
