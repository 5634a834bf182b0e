// A sample of typeable inputs through both Calculate handlers, every answer folded into one
// digest that must be the same in every build: Linux and Windows on x86-64, arm64,
// WebAssembly.
// The sweeps (verify/) prove the answers right against an oracle where GNU MPFR is; this
// carries their verdict to builds without it. Set SVELTARA_ANSWERS_OUT to a file name to
// get the answers as text, for comparing two builds line by line.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "handlers/handlers.h"

namespace sveltara {
namespace {

// The digest of the answers the sweeps check against the oracle (the errors as shown, with
// their full stop).
constexpr std::uint64_t kExpectedDigest = 0x753E1E01A3176EBF;

class Answers {
 public:
  Answers() {
    if (const char* path = std::getenv("SVELTARA_ANSWERS_OUT")) out_.open(path);
  }

  void Add(const std::string& question, const std::string& answer) {
    for (const char c : question + '\n' + answer + '\n') {
      digest_ = (digest_ ^ static_cast<unsigned char>(c)) * 0x100000001B3u;  // 64-bit FNV-1a
    }
    if (out_) out_ << question << " -> " << answer << '\n';
  }

  std::uint64_t Digest() const { return digest_; }

 private:
  std::uint64_t digest_ = 0xCBF29CE484222325u;
  std::ofstream out_;
};

std::string Shown(const std::optional<std::string>& text) {
  return text ? '"' + *text + '"' : std::string("-");
}

std::vector<std::string> Numbers(int from, int to, int step) {
  std::vector<std::string> texts;
  for (int n = from; n <= to; n += step)
    texts.push_back(std::to_string(n));
  return texts;
}

TEST(SampleAnswers, AreTheSameInEveryBuild) {
  Answers answers;
  // BMI: whole weights and heights, decimals under both separators, and texts that fail.
  std::vector<std::string> weights = Numbers(-5, 400, 1);
  std::vector<std::string> heights = Numbers(-5, 260, 1);
  for (const char* odd : {"", ".", "62.5", "0.01", "1e3", "9e99", "1e20", "abc", "7,5", "+8"}) {
    weights.emplace_back(odd);
    heights.emplace_back(odd);
  }
  for (const char32_t separator : {U'.', U','}) {
    for (const std::string& w : weights) {
      for (const std::string& h : heights) {
        const BmiWrites r = BmiClick(w, h, separator);
        answers.Add("bmi " + w + " " + h + " " + std::to_string(separator),
                    Shown(r.bmiResult) + " " + std::to_string(r.bmiCategory.value_or(-1)) + " " +
                        Shown(r.error));
      }
    }
  }
  // Ideal weight and advice over a grid of measurements and present weights.
  for (const std::string& height : Numbers(140, 212, 4)) {
    for (const std::string& wrist : Numbers(13, 21, 2)) {
      for (const std::string& ankle : Numbers(18, 28, 2)) {
        for (const std::string& legs : Numbers(70, 106, 6)) {
          for (const std::string& weight : Numbers(40, 130, 9)) {
            const IdealWeightWrites r =
                IdealWeightClick({height, wrist, ankle, legs, weight, "You have to drop "}, U'.');
            answers.Add("ideal " + height + " " + wrist + " " + ankle + " " + legs + " " + weight,
                        Shown(r.svResult) + " " + Shown(r.advicePrefix) + " " +
                            Shown(r.editWeightDiff) + " " + Shown(r.error));
          }
        }
      }
    }
  }
  EXPECT_EQ(answers.Digest(), kExpectedDigest)
      << "the answers differ from the checked ones; compare two builds' with SVELTARA_ANSWERS_OUT";
}

}  // namespace
}  // namespace sveltara
