#pragma once

// What the sweeps share: the typeable texts, one form for what calc/ and the oracle answer,
// a parallel runner with a progress line, and command-line reading.

#include <array>
#include <atomic>
#include <chrono>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/errors.h"
#include "verify/oracle.h"

namespace sveltara::verify {

using oracle::Fault;

// What the user would see after one calculation: an error with its message, or the texts
// written (and the band of a BMI, the advice prefix kept after an advice).
struct Answer {
  Fault fault = Fault::kNone;
  std::string message;
  std::string text;
  int band = -1;
  std::string prefix;

  bool operator==(const Answer&) const = default;

  void SetFailure(Fault f, std::string_view m);
  void SetFailure(const oracle::Failure& failure) { SetFailure(failure.fault, failure.message); }
  void SetText(std::string_view t);  // a success: clears the error
};

// "EConvertError: '1e' ...", or "\"20,2\" band 3", for a mismatch line.
std::string Describe(const Answer& answer);

// A text as typed, quoted, so that spaces and the empty text show.
std::string Quote(std::string_view text);

// Runs `call` and records calc's error, if any, in `out`; true when it returned normally.
// Apart from the tests' reading of calc's errors (ErrorText in tests/calc_support.h) on
// purpose: the sweeps judge calc/ in the oracle's own terms (oracle::Fault and the message),
// and this is the one place where calc's classes meet them. Were it built on the tests'
// helper, a fault there would be shared by the tests and the sweeps, and the sweeps would
// no longer check it independently.
template <class Call>
bool CatchCalc(Answer& out, Call&& call) {
  try {
    call();
    return true;
  } catch (const EConvertError& e) {
    out.SetFailure(Fault::kConvertError, e.what());
  } catch (const EInvalidOp& e) {
    out.SetFailure(Fault::kInvalidOp, e.what());
  } catch (const EZeroDivide& e) {
    out.SetFailure(Fault::kZeroDivide, e.what());
  } catch (const EOverflow& e) {
    out.SetFailure(Fault::kOverflow, e.what());
  } catch (const std::exception& e) {
    // No class the user can meet: never equal to an oracle answer.
    out.SetFailure(Fault::kNone, std::string("unexpected exception: ") + e.what());
  }
  return false;
}

// The characters a number can be typed with: the ten digits, the decimal separator, "+",
// "-", "e", "E" and the space.
std::string TypeableCharacters(char separator);

// Every text of 0 to maxLength typeable characters, shortest first.
std::vector<std::string> TypeableTexts(int maxLength, char separator);

// splitmix64: small, fast, and the same sequence on every platform, so that a seed names
// the same cases everywhere.
class Random {
 public:
  explicit Random(std::uint64_t state) : state_(state) {}
  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }
  template <std::integral T>
  T Between(T low, T high) {  // both included
    return low + static_cast<T>(Next() % static_cast<std::uint64_t>(high - low + 1));
  }
  bool Percent(int p) { return static_cast<int>(Next() % 100) < p; }
  template <class T, std::size_t N>
  const T& Pick(const std::array<T, N>& items) {
    return items[Next() % N];
  }

 private:
  std::uint64_t state_;
};

// "1,234,567"
std::string Grouped(std::uint64_t n);

// "12.3 s"
std::string Seconds(double seconds);

// Counts of one run, updated by the workers, shown by the progress line.
class Progress {
 public:
  Progress(std::string label, std::uint64_t total);

  void Add(std::uint64_t checked, std::uint64_t mismatches) {
    checked_.fetch_add(checked, std::memory_order_relaxed);
    mismatches_.fetch_add(mismatches, std::memory_order_relaxed);
  }
  std::uint64_t checked() const { return checked_.load(); }
  std::uint64_t mismatches() const { return mismatches_.load(); }
  double Seconds() const;

  // The progress line on stderr: redrawn in place on a terminal, a line now and then
  // otherwise (so that logs stay short).
  void Show(bool last);

 private:
  std::string label_;
  std::uint64_t total_;
  std::atomic<std::uint64_t> checked_{0};
  std::atomic<std::uint64_t> mismatches_{0};
  std::chrono::steady_clock::time_point start_;
  std::chrono::steady_clock::time_point lastShown_;
  bool terminal_;
};

// Runs `work` on `threads` threads (each ends by releasing its MPFR caches) while this
// thread shows the progress once a second.
void RunParallel(int threads, Progress& progress, const std::function<void()>& work);

// Prints one mismatch line on stdout; safe from any thread.
void PrintMismatch(const std::string& line);

// The command line, "--name value" and "--flag".
class Arguments {
 public:
  Arguments(int argc, char** argv);
  bool Flag(const std::string& name);
  std::uint64_t Number(const std::string& name, std::uint64_t fallback);
  std::string Text(const std::string& name, const std::string& fallback);
  // False (after printing why) when an argument was not asked for.
  bool AllUsed() const;

 private:
  std::vector<std::string> args_;
  std::vector<bool> used_;
};

// Worker threads to use by default: every core.
int DefaultThreads();

}  // namespace sveltara::verify
