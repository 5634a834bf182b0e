/*
 * Reads typed numbers and works out a BMI, an ideal weight and a weight advice with MPFR and GMP,
 * rounding after each step to the width that step is stored at. A text goes through ReadNumber
 * into a 64-bit Real, is held as a 24-bit float where the calculation keeps one, passes through
 * Add, Sub, Mul and Div, and leaves through FormatResult or WriteNumber. Steps hand back a
 * Checked, and Take joins them with && so that the first failure ends the calculation and supplies
 * its message. Extended needs the exponent range that ExtendedRange sets for the current thread,
 * so one must be open before any arithmetic.
 */
#include "verify/oracle.h"

#include <gmpxx.h>

#include <algorithm>
#include <cstdint>

namespace sveltara::oracle {

namespace {

// A binary format as MPFR sees it: a value is m * 2^e with 0.5 <= |m| < 1; emin is the e of
// the smallest subnormal (0.5 * 2^emin), emax the largest e of a finite value.
struct Format {
  mpfr_prec_t precision;
  mpfr_exp_t emin;
  mpfr_exp_t emax;
};

constexpr Format kExtended{64, -16444, 16384};  // 2^-16445 .. below 2^16384
constexpr Format kDouble{53, -1073, 1024};      // 2^-1074 .. below 2^1024
constexpr Format kSingle{24, -148, 128};        // 2^-149 .. below 2^128

// Every extended operation runs with MPFR's exponent range set to the extended format's, so
// that an overflow gives infinity and mpfr_subnormalize can round the subnormals once. All
// values in this file (floats and doubles too) lie inside that range.
class ExtendedRange {
 public:
  // Scopes nest: when BmiFromValues calls FormatResult, the inner scope saves a range that is
  // already the extended one and puts it back unchanged, and the outermost destructor restores the
  // caller's range on every return path.
  ExtendedRange() : emin_(mpfr_get_emin()), emax_(mpfr_get_emax()) {
    mpfr_set_emin(kExtended.emin);
    mpfr_set_emax(kExtended.emax);
  }
  ~ExtendedRange() {
    mpfr_set_emin(emin_);
    mpfr_set_emax(emax_);
  }
  ExtendedRange(const ExtendedRange&) = delete;
  ExtendedRange& operator=(const ExtendedRange&) = delete;

 private:
  mpfr_exp_t emin_;
  mpfr_exp_t emax_;
};

Failure NotANumber(std::string_view text) {
  return {Fault::kConvertError, "'" + std::string(text) + "' is not a valid floating point value"};
}

Failure Arithmetic(Fault fault) {
  switch (fault) {
    case Fault::kInvalidOp:
      return {fault, "Invalid floating point operation"};
    case Fault::kZeroDivide:
      return {fault, "Floating point division by zero"};
    case Fault::kOverflow:
      return {fault, "Floating point overflow"};
    // kConvertError gets its message from NotANumber instead, because that message has to quote
    // the text.
    case Fault::kNone:
    case Fault::kConvertError:
      break;
  }
  return {fault, "?"};
}

// The value stays default-made, and ok() looks at the fault alone, so a caller must test ok()
// before it uses the value.
template <class T>
Checked<T> Fail(Failure failure) {
  Checked<T> out;
  out.failure = std::move(failure);
  return out;
}

template <class T>
Checked<T> Ok(T value) {
  Checked<T> out;
  out.value = std::move(value);
  return out;
}

// Moves a step's value into `into`, or its failure into `failure`; true when it succeeded.
template <class T>
bool Take(Checked<T>&& step, T& into, Failure& failure) {
  if (!step.ok()) {
    failure = std::move(step.failure);
    return false;
  }
  // A Real moves with its precision, so a 64-bit variable that takes a 24-bit result becomes a
  // 24-bit one.
  into = std::move(step.value);
  return true;
}

std::string Utf8(char32_t c) {
  std::string out;
  const auto byte = [&out](std::uint32_t b) { out += static_cast<char>(b); };
  const auto u = static_cast<std::uint32_t>(c);
  // The lead byte tells the length and each later byte carries six bits: ',' stays the single byte
  // 2C, while U+066B becomes D9 AB.
  if (u < 0x80) {
    byte(u);
  } else if (u < 0x800) {
    byte(0xC0 | (u >> 6));
    byte(0x80 | (u & 0x3F));
  } else if (u < 0x10000) {
    byte(0xE0 | (u >> 12));
    byte(0x80 | ((u >> 6) & 0x3F));
    byte(0x80 | (u & 0x3F));
  } else {
    byte(0xF0 | (u >> 18));
    byte(0x80 | ((u >> 12) & 0x3F));
    byte(0x80 | ((u >> 6) & 0x3F));
    byte(0x80 | (u & 0x3F));
  }
  return out;
}

// ---------------------------------------------------------------------------------------
// Rounding into a format

// One extended operation on values inside the extended range: rounded once to 64 bits,
// subnormals as the format has them; infinity means it overflowed.
using Operation = int (*)(mpfr_ptr, mpfr_srcptr, mpfr_srcptr, mpfr_rnd_t);

Checked<Real> Extended(Operation operation, const Real& a, const Real& b) {
  Real r(kExtended.precision);
  // The ternary value tells which way the 64-bit rounding went. mpfr_subnormalize needs it to
  // round a subnormal result as if from the exact one; without it a tie made by the first rounding
  // could go the wrong way.
  const int ternary = operation(r.get(), a.get(), b.get(), MPFR_RNDN);
  mpfr_subnormalize(r.get(), ternary, MPFR_RNDN);
  if (mpfr_inf_p(r.get())) return Fail<Real>(Arithmetic(Fault::kOverflow));
  return Ok(std::move(r));
}

// The lambda captures nothing, so it converts to the plain function pointer that Extended takes;
// Sub, Mul and Div do the same.
Checked<Real> Add(const Real& a, const Real& b) {
  return Extended(
      [](mpfr_ptr r, mpfr_srcptr x, mpfr_srcptr y, mpfr_rnd_t m) { return mpfr_add(r, x, y, m); },
      a, b);
}

Checked<Real> Sub(const Real& a, const Real& b) {
  return Extended(
      [](mpfr_ptr r, mpfr_srcptr x, mpfr_srcptr y, mpfr_rnd_t m) { return mpfr_sub(r, x, y, m); },
      a, b);
}

Checked<Real> Mul(const Real& a, const Real& b) {
  return Extended(
      [](mpfr_ptr r, mpfr_srcptr x, mpfr_srcptr y, mpfr_rnd_t m) { return mpfr_mul(r, x, y, m); },
      a, b);
}

Checked<Real> Div(const Real& a, const Real& b) {
  // Zero divisors are sorted out before dividing, because MPFR would return NaN for 0 / 0, which
  // the infinity test lets through, and infinity for x / 0, which would be reported as an
  // overflow.
  if (mpfr_zero_p(b.get())) {
    return Fail<Real>(Arithmetic(mpfr_zero_p(a.get()) ? Fault::kInvalidOp : Fault::kZeroDivide));
  }
  return Extended(
      [](mpfr_ptr r, mpfr_srcptr x, mpfr_srcptr y, mpfr_rnd_t m) { return mpfr_div(r, x, y, m); },
      a, b);
}

// Holds an exact value in a narrower format: nearest, ties to even; beyond the largest
// finite value an overflow; below the normal range a fixed-point rounding to a multiple of
// the smallest subnormal, so the value is rounded once.
Checked<Real> HoldAs(const Format& format, const Real& x) {
  Real r(format.precision);
  if (!mpfr_regular_p(x.get())) {  // a zero keeps its sign
    mpfr_set(r.get(), x.get(), MPFR_RNDN);
    return Ok(std::move(r));
  }
  // The bound is the exponent of the smallest normal value. For a float it is -148 + 24 - 1 =
  // -125, and 0.5 * 2^-125 is 2^-126.
  if (mpfr_get_exp(x.get()) >= format.emin + format.precision - 1) {
    mpfr_set(r.get(), x.get(), MPFR_RNDN);
    // The test comes after rounding, since rounding can carry past the top: a value just under
    // 2^128 may round to 2^128, whose exponent 129 is above the float's 128.
    if (mpfr_inf_p(r.get()) || mpfr_get_exp(r.get()) > format.emax) {
      return Fail<Real>(Arithmetic(Fault::kOverflow));
    }
    return Ok(std::move(r));
  }
  const mpfr_exp_t quantum = format.emin - 1;  // the smallest subnormal is 2^quantum
  // One bit more than the wider of the two precisions lets the scaled value be held without loss,
  // so roundeven below does the one and only rounding.
  Real units(std::max(mpfr_get_prec(x.get()), format.precision) + 1);
  mpfr_mul_2si(units.get(), x.get(), -quantum, MPFR_RNDN);  // exact
  // For a float, 2^-150 is 0.5 units and goes to 0, while 3 * 2^-150 is 1.5 units and goes to 2,
  // that is 2^-148.
  mpfr_roundeven(units.get(), units.get());
  mpfr_mul_2si(r.get(), units.get(), quantum, MPFR_RNDN);  // exact: at most 2^precision units
  return Ok(std::move(r));
}

Checked<Real> HoldAsSingle(const Real& x) {
  return HoldAs(kSingle, x);
}

// ---------------------------------------------------------------------------------------
// Constants, at the width each is stored at

Real FromDecimal(const char* text, const Format& format) {
  // The width matters: 0.3 rounded to 53 bits and 0.3 rounded to 64 bits are different numbers,
  // and the difference can reach the results.
  Real r(format.precision);
  mpfr_strtofr(r.get(), text, nullptr, 10, MPFR_RNDN);  // all are normal in their format
  return r;
}

Real FromRatio(unsigned long numerator, long exponent2) {
  // 24 bits hold any numerator below 2^24, so keep to that limit when adding a constant.
  Real r(24);
  mpfr_set_ui_2exp(r.get(), numerator, exponent2, MPFR_RNDN);  // exact
  return r;
}

struct Constants {
  Real centimetresToMetres = FromDecimal("0.01", kExtended);
  Real referenceWrist = FromRatio(15, 0);
  Real referenceBmi = FromRatio(43, -1);  // 21.5
  Real referenceAnkle = FromRatio(21, 0);
  Real ankleWeight = FromDecimal("0.3", kDouble);
  Real referenceLegRatio = FromDecimal("0.485", kDouble);
  Real legRatioWeight = FromRatio(40, 0);
  Real half = FromRatio(1, -1);
  Real twoTo63 = FromRatio(1, 63);
};

const Constants& K() {
  // Built on the first call; C++ lets one thread do this while others wait, and afterwards the
  // constants are just read.
  static const Constants constants;
  return constants;
}

// ---------------------------------------------------------------------------------------
// Exact decimals

// 10^k as an integer, k >= 0.
mpz_class Pow10(unsigned long k) {
  mpz_class r;
  mpz_ui_pow_ui(r.get_mpz_t(), 10, k);
  return r;
}

// The magnitude of a non-zero value as an exact fraction num / den.
void AsFraction(const Real& value, mpz_class& num, mpz_class& den) {
  // The integer spans the full precision, so the fraction is not in lowest terms: 0.75 held in 24
  // bits gives 12582912 / 2^24. Sign is dropped here, and the callers write it themselves.
  const mpfr_exp_t e = mpfr_get_z_2exp(num.get_mpz_t(), value.get());
  num = abs(num);
  den = 1;
  if (e >= 0) {
    num <<= static_cast<mp_bitcnt_t>(e);
  } else {
    den <<= static_cast<mp_bitcnt_t>(-e);
  }
}

// num / den compared with 10^k.
int CompareWithPow10(const mpz_class& num, const mpz_class& den, long k) {
  // The power goes to whichever side keeps both numbers whole: for k = -2, num / den against 0.01
  // becomes num * 100 against den.
  if (k >= 0) return cmp(num, den * Pow10(static_cast<unsigned long>(k)));
  return cmp(num * Pow10(static_cast<unsigned long>(-k)), den);
}

// Significant digits of num / den, rounded to nearest with ties to even: the integer
// (between 10^(count-1) and 10^count - 1) and the decimal exponent of its first digit.
struct Digits {
  mpz_class digits;
  long exponent;
};

Digits RoundToDigits(const mpz_class& num, const mpz_class& den, long count) {
  // The digit counts give just a first guess at the decimal exponent; the loops move it until 10^d
  // <= num / den < 10^(d+1). For 1/8 the guess is 0, and 1 < 8 lowers it to -1. A zero num would
  // never leave the second loop, so callers must rule it out.
  long d = static_cast<long>(mpz_sizeinbase(num.get_mpz_t(), 10)) -
           static_cast<long>(mpz_sizeinbase(den.get_mpz_t(), 10));
  while (CompareWithPow10(num, den, d + 1) >= 0)
    ++d;
  while (CompareWithPow10(num, den, d) < 0)
    --d;
  const long shift = count - 1 - d;  // value * 10^shift has `count` whole digits
  mpz_class a = num;
  mpz_class b = den;
  if (shift >= 0) {
    a *= Pow10(static_cast<unsigned long>(shift));
  } else {
    b *= Pow10(static_cast<unsigned long>(-shift));
  }
  mpz_class q = a / b;
  // Twice the remainder against the divisor tells below, at or above half without leaving
  // integers; at exactly half an odd q goes up to the even one.
  const mpz_class twiceRemainder = 2 * (a - q * b);
  const int half = cmp(twiceRemainder, b);
  if (half > 0 || (half == 0 && mpz_odd_p(q.get_mpz_t()))) ++q;
  // Rounding up can carry into one digit more, as 99.97 to three digits gives 1000; that becomes
  // 100 with the exponent one higher.
  if (q == Pow10(static_cast<unsigned long>(count))) {
    q = Pow10(static_cast<unsigned long>(count - 1));
    ++d;
  }
  return {q, d};
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Real

Real::Real(mpfr_prec_t precision) {
  mpfr_init2(value_, precision);
  // mpfr_init2 leaves NaN, so the zero is set by hand; ReadNumber relies on it when a text has no
  // digit but 0.
  mpfr_set_zero(value_, 1);
}

Real::Real(const Real& other) {
  // Taking over the other's precision first makes the copy below exact.
  mpfr_init2(value_, mpfr_get_prec(other.value_));
  mpfr_set(value_, other.value_, MPFR_RNDN);
}

Real::Real(Real&& other) noexcept {
  // The smallest precision is enough here, since the swap gives it to the moved-from object, which
  // keeps an initialised number that its destructor can clear.
  mpfr_init2(value_, MPFR_PREC_MIN);
  mpfr_swap(value_, other.value_);
}

Real& Real::operator=(const Real& other) {
  // mpfr_set_prec throws the old value away, so copying an object onto itself would lose the
  // number.
  if (this != &other) {
    mpfr_set_prec(value_, mpfr_get_prec(other.value_));
    mpfr_set(value_, other.value_, MPFR_RNDN);
  }
  return *this;
}

Real& Real::operator=(Real&& other) noexcept {
  // Precision is swapped along with the value, and the other object's destructor releases what
  // this one held.
  mpfr_swap(value_, other.value_);
  return *this;
}

Real::~Real() {
  mpfr_clear(value_);
}

// ---------------------------------------------------------------------------------------

const char* FaultName(Fault fault) {
  switch (fault) {
    case Fault::kNone:
      return "none";
    case Fault::kConvertError:
      return "EConvertError";
    case Fault::kInvalidOp:
      return "EInvalidOp";
    case Fault::kZeroDivide:
      return "EZeroDivide";
    case Fault::kOverflow:
      return "EOverflow";
  }
  return "?";
}

std::string ExactDecimal(const Real& value) {
  const mpfr_srcptr v = value.get();
  if (mpfr_nan_p(v)) return "NaN";
  const std::string sign = mpfr_signbit(v) ? "-" : "";
  if (mpfr_inf_p(v)) return sign + "Infinity";
  if (mpfr_zero_p(v)) return sign + "0";
  mpz_class m;
  const mpfr_exp_t e = mpfr_get_z_2exp(m.get_mpz_t(), v);
  m = abs(m);
  if (e >= 0) return sign + mpz_class(m << static_cast<mp_bitcnt_t>(e)).get_str();
  // m / 2^k = m * 5^k / 10^k
  const auto k = static_cast<unsigned long>(-e);
  mpz_class five;
  mpz_ui_pow_ui(five.get_mpz_t(), 5, k);
  std::string digits = mpz_class(m * five).get_str();
  // Pads so that at least one digit stands before the point: 0.75 at 24 bits gives 24 digits for k
  // = 24, so one zero is put in front and the text becomes 0.75 once the trailing zeros go.
  if (digits.size() <= k) digits.insert(0, k + 1 - digits.size(), '0');
  std::string out = digits.substr(0, digits.size() - k) + "." + digits.substr(digits.size() - k);
  // The point is in the text at this stage, so the loop stops there at the latest and cannot eat
  // zeros of the whole part.
  while (out.back() == '0')
    out.pop_back();
  if (out.back() == '.') out.pop_back();
  return sign + out;
}

void ReleaseThreadCaches() {
  mpfr_free_cache();
}

Checked<Real> ReadNumber(std::string_view text, char32_t separator) {
  ExtendedRange range;
  const std::string sep = Utf8(separator);
  const std::size_t n = text.size();
  std::size_t i = 0;
  const auto isDigit = [&] { return i < n && text[i] >= '0' && text[i] <= '9'; };

  // Just spaces are skipped, here and at the end; a tab is left over and fails the final length
  // check.
  while (i < n && text[i] == ' ')
    ++i;
  bool negative = false;
  if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';

  std::string digits;  // every digit written, before and after the separator
  bool any = false;    // a digit or the separator before the exponent
  for (; isDigit(); ++i) {
    digits += text[i];
    any = true;
  }
  // Counts the digits after the separator so that all digits can be read as one integer: "12,5e3"
  // becomes "125" with exponent 3 - 1 = 2.
  long fractionDigits = 0;
  // Compared as a byte string, because a separator outside ASCII takes several bytes.
  if (text.substr(i).starts_with(sep)) {
    any = true;
    for (i += sep.size(); isDigit(); ++i) {
      digits += text[i];
      ++fractionDigits;
    }
  }
  // A separator alone is enough and reads as 0; an empty text or a lone sign is refused.
  if (!any) return Fail<Real>(NotANumber(text));

  long exponent = 0;  // as written, clamped: beyond it every value is far out of range
  // Digits after the e are optional: "1e" and "1e+" leave the exponent at 0 and read as 1.
  if (i < n && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    bool negativeExponent = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) negativeExponent = text[i++] == '-';
    for (; isDigit(); ++i)
      exponent = std::min(exponent * 10 + (text[i] - '0'), 1000000000L);
    if (negativeExponent) exponent = -exponent;
  }
  while (i < n && text[i] == ' ')
    ++i;
  if (i != n) return Fail<Real>(NotANumber(text));

  Real value(kExtended.precision);
  const std::size_t first = digits.find_first_not_of('0');
  // With no digit but 0, or no digit at all, the value keeps the zero it was made with, whatever
  // the exponent says.
  if (first != std::string::npos) {
    const std::string number =
        digits.substr(first) + "e" + std::to_string(exponent - fractionDigits);
    const int ternary = mpfr_strtofr(value.get(), number.c_str(), nullptr, 10, MPFR_RNDN);
    mpfr_subnormalize(value.get(), ternary, MPFR_RNDN);
    // A number too large for the extended format is a conversion error here, not kOverflow as in
    // the arithmetic steps.
    if (mpfr_inf_p(value.get())) return Fail<Real>(NotANumber(text));
  }
  if (negative) mpfr_neg(value.get(), value.get(), MPFR_RNDN);  // exact; "-0" gives -0
  return Ok(std::move(value));
}

std::string WriteNumber(const Real& value, char32_t separator) {
  // Covers -0 too, which is written without its sign, and keeps zero away from RoundToDigits.
  if (mpfr_zero_p(value.get())) return "0";
  std::string out = mpfr_signbit(value.get()) ? "-" : "";
  mpz_class num, den;
  AsFraction(value, num, den);

  // 18 digits to nearest, then 15 with a 16th digit of 5 or more rounding up.
  const Digits eighteen = RoundToDigits(num, den, 18);
  mpz_class fifteen = eighteen.digits / 1000;
  long d = eighteen.exponent;
  // Rounding twice can differ from rounding once: if the digits from the 16th on are 49996, the
  // 18-digit step turns them into 500 and the 15-digit step then goes up, where one direct
  // rounding would go down. A 5 goes up even after an even digit.
  if (mpz_class(eighteen.digits / 100) % 10 >= 5) ++fifteen;
  // The carry must be settled before the layout is chosen: 999999999999999.9 has d = 14, rounds to
  // 10^15, and is therefore written as 1E15.
  if (fifteen == Pow10(15)) {
    fifteen = Pow10(14);
    ++d;
  }

  std::string digits = fifteen.get_str();
  while (digits.size() > 1 && digits.back() == '0')
    digits.pop_back();
  const std::string sep = Utf8(separator);
  if (d >= -4 && d <= 14) {
    if (d < 0) {
      // For 0.00012, d is -4 and the digits are "12", so three zeros follow the separator.
      out += "0" + sep + std::string(static_cast<std::size_t>(-d - 1), '0') + digits;
    } else {
      // The whole part has d + 1 digits: "7" with d = 2 is filled up to 700, and "1234" with d = 1
      // is split after two digits.
      const auto whole = static_cast<std::size_t>(d + 1);
      if (digits.size() <= whole) {
        out += digits + std::string(whole - digits.size(), '0');
      } else {
        out += digits.substr(0, whole) + sep + digits.substr(whole);
      }
    }
  } else {
    out += digits.substr(0, 1);
    if (digits.size() > 1) out += sep + digits.substr(1);
    out += "E" + std::to_string(d);  // a negative exponent brings its own "-"
  }
  return out;
}

Checked<ResultForm> FormatResult(const Real& q) {
  ExtendedRange range;
  // The whole part's integer conversion of Q comes first.
  if (mpfr_cmpabs(q.get(), K().twoTo63.get()) >= 0) {
    return Fail<ResultForm>(Arithmetic(Fault::kInvalidOp));
  }
  ResultForm form;
  Failure failure;
  // Q is below 2^63 in size here, far from the float's limit, so this step does not overflow.
  if (!Take(HoldAsSingle(q), form.single, failure)) return Fail<ResultForm>(failure);
  // Holding Q as a float can reach the limit although Q did not: 2^63 - 1 fits in 64 bits but
  // rounds to 2^63 in 24.
  if (mpfr_cmpabs(form.single.get(), K().twoTo63.get()) >= 0) {
    return Fail<ResultForm>(Arithmetic(Fault::kInvalidOp));
  }
  // F truncated toward zero to tenths, from its exact value.
  Real tenfold(64);
  mpfr_mul_ui(tenfold.get(), form.single.get(), 10, MPFR_RNDN);  // exact: 24 + 4 bits
  mpz_class tenths;
  // Cutting off works on the float's exact value, not on the decimal it stands for: 24.9 as a
  // float is 24.8999996..., so tenfold is 248.99... and the text is "24,8".
  mpfr_get_z(tenths.get_mpz_t(), tenfold.get(), MPFR_RNDZ);
  // The sign comes from the truncated tenths, so -0.05 gives "0,0" without a minus. The comma
  // below is fixed, whatever separator the input used.
  if (tenths < 0) form.text = "-";
  const mpz_class magnitude = abs(tenths);
  form.text += mpz_class(magnitude / 10).get_str() + "," + mpz_class(magnitude % 10).get_str();
  return Ok(std::move(form));
}

Checked<Real> BmiWeight(std::string_view text, char32_t separator) {
  ExtendedRange range;
  Real read;
  Failure failure;
  if (!Take(ReadNumber(text, separator), read, failure)) return Fail<Real>(failure);
  return HoldAsSingle(read);
}

Checked<Real> BmiHeight(std::string_view text, char32_t separator) {
  ExtendedRange range;
  Real read, metres;
  Failure failure;
  if (!Take(ReadNumber(text, separator), read, failure) ||
      !Take(Mul(read, K().centimetresToMetres), metres, failure)) {
    return Fail<Real>(failure);
  }
  return HoldAsSingle(metres);
}

Checked<BmiResult> BmiFromValues(const Real& weight, const Real& height) {
  ExtendedRange range;
  BmiResult result;
  Real squared;
  ResultForm form;
  Failure failure;
  // A zero height shows up in the division: with a zero weight it is kInvalidOp, with any other
  // weight kZeroDivide.
  if (!Take(Mul(height, height), squared, failure) ||
      !Take(Div(weight, squared), result.q, failure) ||
      !Take(FormatResult(result.q), form, failure)) {
    return Fail<BmiResult>(failure);
  }
  result.text = std::move(form.text);
  result.single = std::move(form.single);
  // The lower bounds of bands 1 to 7 as m * 2^e: 15, 16, 18.5, 25, 30, 35, 40.
  constexpr struct {
    unsigned long m;
    long e;
  } kBounds[] = {{15, 0}, {16, 0}, {37, -1}, {25, 0}, {30, 0}, {35, 0}, {40, 0}};
  // Counts the lower bounds that the float has reached, so a value equal to a bound belongs to the
  // higher band: below 15 is band 0, exactly 25 is band 4, and 40 or more is band 7. The float is
  // compared, not the text.
  for (const auto& bound : kBounds) {
    if (mpfr_cmp_ui_2exp(result.single.get(), bound.m, bound.e) < 0) break;
    ++result.band;
  }
  return Ok(std::move(result));
}

Checked<BmiResult> Bmi(std::string_view weightText, std::string_view heightText,
                       char32_t separator) {
  Real weight, height;
  Failure failure;
  // The weight is read first, so when both texts are bad the message names the weight.
  if (!Take(BmiWeight(weightText, separator), weight, failure) ||
      !Take(BmiHeight(heightText, separator), height, failure)) {
    return Fail<BmiResult>(failure);
  }
  return BmiFromValues(weight, height);
}

Checked<IdealResult> IdealWeight(const IdealInput& input, char32_t separator) {
  ExtendedRange range;
  const Constants& k = K();
  // The 64-bit defaults do not fix the widths: Take brings the precision along, so h, w, a and l
  // become 24-bit values while the terms stay at 64.
  Real h, w, a, l, wRead, aRead;
  Real squared, wristTerm, ankleTerm, ratio, legTerm, b;
  IdealResult result;
  ResultForm form;
  Failure failure;
  // The order of the steps decides both the rounding and which failure is shown. With H = 1.80, W
  // = 17, A = 23 and L = 0.90: 2 + 21.5 = 23.5, plus 2 * 0.3 gives 24.1, minus (0.5 - 0.485) * 40
  // gives 23.5, and times 3.24 that is about 76.14, shown as "76,1".
  const bool ok =
      Take(BmiHeight(input.height, separator), h, failure) &&
      Take(ReadNumber(input.wrist, separator), wRead, failure) &&
      Take(HoldAsSingle(wRead), w, failure) &&
      Take(ReadNumber(input.ankle, separator), aRead, failure) &&
      Take(HoldAsSingle(aRead), a, failure) &&
      Take(BmiHeight(input.legsLength, separator), l, failure) &&  // the same steps as H
      Take(Mul(h, h), squared, failure) &&
      // ((W - 15) + 21.5)
      Take(Sub(w, k.referenceWrist), wristTerm, failure) &&
      Take(Add(wristTerm, k.referenceBmi), wristTerm, failure) &&
      // + (A - 21) * 0.3
      Take(Sub(a, k.referenceAnkle), ankleTerm, failure) &&
      Take(Mul(ankleTerm, k.ankleWeight), ankleTerm, failure) &&
      Take(Add(ankleTerm, wristTerm), ankleTerm, failure) &&
      // - ((L / H) - 0.485) * 40
      Take(Div(l, h), ratio, failure) && Take(Sub(ratio, k.referenceLegRatio), legTerm, failure) &&
      Take(Mul(legTerm, k.legRatioWeight), legTerm, failure) &&
      Take(Sub(ankleTerm, legTerm), b, failure) && Take(Mul(squared, b), result.q, failure) &&
      Take(FormatResult(result.q), form, failure);
  if (!ok) return Fail<IdealResult>(failure);
  result.text = std::move(form.text);
  return Ok(std::move(result));
}

Checked<AdviceResult> Advice(std::string_view weightText, std::string_view idealText,
                             std::string_view prefix, char32_t separator) {
  ExtendedRange range;
  Real g, i, d, single;
  Failure failure;
  // The ideal weight is read with a fixed comma because FormatResult writes one; the typed weight
  // uses the caller's separator. Both stay at 64 bits, and just their difference is held as a
  // float.
  if (!Take(ReadNumber(weightText, separator), g, failure) ||
      !Take(ReadNumber(idealText, U','), i, failure) || !Take(Sub(g, i), d, failure) ||
      !Take(HoldAsSingle(d), single, failure)) {
    return Fail<AdviceResult>(failure);
  }
  AdviceResult result;
  // The prefix passed in survives when the difference is zero. Any other difference replaces it,
  // even one too small to be shown in the text.
  result.prefix = prefix;
  const int sign = mpfr_sgn(single.get());  // 0 for either zero
  if (sign > 0) result.prefix = "You have to drop ";
  if (sign < 0) result.prefix = "You have to add ";
  Real magnitude(24);
  mpfr_abs(magnitude.get(), single.get(), MPFR_RNDN);  // exact
  // Half a kilogram already counts as a real difference. The float is written to 15 digits, so 80
  // against "76,1" gives "3,90000009536743 kg.", while 70 against "69,7" is almost optimal.
  if (sign == 0) {
    result.text = "Your weight is optimal";
  } else if (mpfr_cmp(magnitude.get(), K().half.get()) >= 0) {
    result.text = result.prefix + WriteNumber(magnitude, separator) + " kg.";
  } else {
    result.text = "Your weight is almost optimal";
  }
  return Ok(std::move(result));
}

}  // namespace sveltara::oracle
