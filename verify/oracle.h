#pragma once

// An independent reference for the number conventions and both body calculations, to check
// calc/ against. It shares no code with calc/ and does none of its arithmetic in hardware
// floating point: every value is a GNU MPFR number rounded to the precision and exponent
// range of the format it stands for (the 64-bit-mantissa extended format, the 53-bit double,
// the 24-bit float, subnormals included), and every decimal text is made from exact GMP
// integers. It is slow and plain on purpose: each rule is written the way it reads.
//
// Every function is safe to call from several threads at once (MPFR keeps its exponent
// range per thread, and each call sets and restores it).

#include <mpfr.h>

#include <string>
#include <string_view>
#include <utility>

namespace sveltara::oracle {

// What the user is shown when a step fails: the class of the error and its exact message.
enum class Fault { kNone, kConvertError, kInvalidOp, kZeroDivide, kOverflow };

struct Failure {
  Fault fault = Fault::kNone;
  std::string message;
};

// "EConvertError", "EInvalidOp", ...
const char* FaultName(Fault fault);

// A binary floating-point number of a given precision, owned.
class Real {
 public:
  explicit Real(mpfr_prec_t precision = 64);
  Real(const Real& other);
  Real(Real&& other) noexcept;
  Real& operator=(const Real& other);
  Real& operator=(Real&& other) noexcept;
  ~Real();

  mpfr_ptr get() { return value_; }
  mpfr_srcptr get() const { return value_; }

 private:
  mpfr_t value_;
};

// Either a value or the failure of the step that stopped the calculation.
template <class T>
struct Checked {
  Failure failure;
  T value{};

  bool ok() const { return failure.fault == Fault::kNone; }
};

// The exact value in plain decimal, every digit written out ("-0", "0.87999999523162841796875").
// For messages and tests.
std::string ExactDecimal(const Real& value);

// Releases MPFR's caches of the calling thread; call before a worker thread ends.
void ReleaseThreadCaches();

// ---------------------------------------------------------------------------------------
// The number conventions

// The reading of a typed text: the extended value nearest to the number written, or
// EConvertError naming the text.
Checked<Real> ReadNumber(std::string_view text, char32_t separator);

// The writing of an extended value with 15 significant digits.
std::string WriteNumber(const Real& value, char32_t separator);

// The result form of both calculations, and the 32-bit float F it is made from.
struct ResultForm {
  std::string text;
  Real single{24};
};
Checked<ResultForm> FormatResult(const Real& q);

// ---------------------------------------------------------------------------------------
// The BMI, in the steps the sweep caches separately

// w: the weight text read and held as a 32-bit float.
Checked<Real> BmiWeight(std::string_view text, char32_t separator);
// h: the height text read, times the extended 0.01, held as a 32-bit float.
Checked<Real> BmiHeight(std::string_view text, char32_t separator);

struct BmiResult {
  std::string text;
  int band = 0;
  Real q{64};
  Real single{24};
};
Checked<BmiResult> BmiFromValues(const Real& weight, const Real& height);
Checked<BmiResult> Bmi(std::string_view weightText, std::string_view heightText,
                       char32_t separator);

// ---------------------------------------------------------------------------------------
// The ideal weight and the advice

struct IdealInput {
  std::string_view height, wrist, ankle, legsLength;
};

struct IdealResult {
  std::string text;
  Real q{64};
};
Checked<IdealResult> IdealWeight(const IdealInput& input, char32_t separator);

struct AdviceResult {
  std::string text;
  std::string prefix;  // the prefix kept after this calculation
};
Checked<AdviceResult> Advice(std::string_view weightText, std::string_view idealText,
                             std::string_view prefix, char32_t separator);

}  // namespace sveltara::oracle
