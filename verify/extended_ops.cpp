// Every operation of the software extended format, the product's only arithmetic, against
// the x87 as the reference, bit for bit, with the error each checked operation raises.
// Operands come from a fixed seed and are drawn over the whole range (both signs, every
// exponent, denormals, zeros, the largest finite values) and toward the hard cases:
// operands whose exact result is a tie or lies within a unit of a rounding boundary, results
// that overflow or land among the denormals, cancellation in subtraction, and the edges of
// the float, double and 64-bit integer ranges for the conversions.
//
//   extended_ops --full            10^9 operations of every kind (see README for the time)
//   extended_ops [--count N]       N of every kind (default 1,000,000: what CI runs)
//   options: --kind NAME           one kind only (add, sub, mul, div, to_float, to_double,
//                                  from_float, from_double, from_int, trunc, compare,
//                                  compose, decompose)
//            --seed S              another fixed seed (default 11)
//            --threads N           worker threads (default: every core)
//
// Operation i of a kind depends on the seed, the kind and i only. Exit status 0 when no
// operation mismatches. Built only where long double is the x87 format.

#include <algorithm>
#include <array>
#include <atomic>
#include <cfloat>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <limits>
#include <string>
#include <string_view>

#include "calc/checked_arithmetic.h"
#include "calc/soft_extended.h"
#include "verify/sweep_support.h"
#include "verify/x87_ops.h"

namespace sveltara::verify {
namespace {

using fp::SoftExtended;
using Hard = X87Ops;
using Soft = fp::SoftwareOps;
using HardChecked = fp::CheckedArithmetic<Hard>;
using SoftChecked = fp::CheckedArithmetic<Soft>;

constexpr std::uint64_t kDefaultCount = 1000000;
constexpr std::uint64_t kFullCount = 1000000000;
constexpr std::uint64_t kDefaultSeed = 11;
constexpr int kBias = 16383;
constexpr int kMaxField = 0x7FFE;
constexpr std::uint64_t kTop = std::uint64_t{1} << 63;

// ---------------------------------------------------------------------------------------
// The two representations

SoftExtended ToSoft(long double x) {
  SoftExtended s;
  std::memcpy(&s.significand, &x, 8);
  std::memcpy(&s.signExponent, reinterpret_cast<const char*>(&x) + 8, 2);
  return s;
}

long double ToHard(SoftExtended s) {
  long double x = 0;
  std::memcpy(&x, &s.significand, 8);
  std::memcpy(reinterpret_cast<char*>(&x) + 8, &s.signExponent, 2);
  return x;
}

bool SameBits(SoftExtended a, SoftExtended b) {
  return a.signExponent == b.signExponent && a.significand == b.significand;
}

std::string Bits(SoftExtended x) {
  char text[40];
  std::snprintf(text, sizeof text, "%04x:%016" PRIx64, x.signExponent, x.significand);
  return text;
}

// The error a checked operation raised, or "" when it returned.
template <class Call>
std::string ErrorOf(Call&& call) {
  try {
    call();
  } catch (const EInvalidOp&) {
    return "EInvalidOp";
  } catch (const EZeroDivide&) {
    return "EZeroDivide";
  } catch (const EOverflow&) {
    return "EOverflow";
  }
  return "";
}

// ---------------------------------------------------------------------------------------
// Operands

SoftExtended Make(bool negative, int field, std::uint64_t significand) {
  if (field <= 0) return fp::soft::Pack(negative, 0, significand & ~kTop);  // denormal
  if (field > kMaxField) field = kMaxField;
  return fp::soft::Pack(negative, field, significand | kTop);
}

// A significand with a pattern that rounding finds hard: few bits, runs of ones, the
// integer bit alone, or random.
std::uint64_t Significand(Random& r) {
  switch (r.Between(0, 5)) {
    case 0: {  // a short significand: products and sums that tie
      const int bits = r.Between(1, 40);
      return (r.Next() | kTop) & ~((std::uint64_t{1} << (64 - bits)) - 1U);
    }
    case 1:
      return ~std::uint64_t{0} << r.Between(0, 63);  // a run of ones
    case 2:
      return kTop | (r.Next() >> r.Between(1, 63));  // the integer bit and a little more
    case 3:
      return kTop + static_cast<std::uint64_t>(r.Between(0, 3));
    default:
      return r.Next();
  }
}

SoftExtended Special(Random& r) {
  const bool negative = r.Percent(50);
  switch (r.Between(0, 11)) {
    case 0:
      return fp::soft::Zero(negative);
    case 1:
      return Make(negative, 0, 1);  // the smallest denormal
    case 2:
      return Make(negative, 0, kTop - 1);  // the largest denormal
    case 3:
      return Make(negative, 1, kTop);  // the smallest normal
    case 4:
      return Make(negative, kMaxField, ~std::uint64_t{0});  // the largest finite value
    case 5:
      return Make(negative, kBias, kTop);  // 1
    case 6:
      return ToSoft(negative ? -static_cast<long double>(FLT_MAX) : FLT_MAX);
    case 7:
      return ToSoft(negative ? -static_cast<long double>(DBL_MAX) : DBL_MAX);
    case 8:
      return ToSoft(negative ? -static_cast<long double>(FLT_TRUE_MIN) : FLT_TRUE_MIN);
    case 9:
      return ToSoft(negative ? -static_cast<long double>(DBL_TRUE_MIN) : DBL_TRUE_MIN);
    case 10:
      return Make(negative, kBias + 63, kTop);  // 2^63
    default:
      return Make(negative, r.Between(0, kMaxField), kTop);  // a power of two
  }
}

// One operand: anywhere in the range, near 1, or special.
SoftExtended Operand(Random& r) {
  const bool negative = r.Percent(50);
  const int pick = r.Between(0, 99);
  if (pick < 10) return Special(r);
  if (pick < 20) return Make(negative, 0, Significand(r));  // denormal
  if (pick < 45) return Make(negative, kBias + r.Between(-70, 70), Significand(r));
  return Make(negative, r.Between(1, kMaxField), Significand(r));
}

// A second operand whose exponent is tied to the first one's so that the result lands
// where rounding is interesting: aligned for addition (ties, cancellation), or near the
// top or the bottom of the range for multiplication and division.
SoftExtended Partner(Random& r, SoftExtended a, char op) {
  const bool negative = r.Percent(50);
  const int fieldA = std::max(1, fp::soft::ExponentField(a));
  switch (op) {
    case '+':
      return Make(negative, fieldA + r.Between(-66, 66), Significand(r));
    case '*': {
      // fieldA + fieldB - bias near the largest exponent or the denormal range.
      const int target = r.Percent(50) ? kMaxField + r.Between(-2, 2) : r.Between(-66, 2);
      return Make(negative, target - fieldA + kBias, Significand(r));
    }
    default: {  // '/': fieldA - fieldB + bias near the ends
      const int target = r.Percent(50) ? kMaxField + r.Between(-2, 2) : r.Between(-66, 2);
      return Make(negative, fieldA - target + kBias, Significand(r));
    }
  }
}

struct Pair {
  SoftExtended a;
  SoftExtended b;
};

// A division whose exact quotient lies within a unit in the last place of a tie: a is the
// product of b and q + 1/2, rounded to 64 bits.
Pair NearTieQuotient(Random& r) {
  const std::uint64_t b = r.Next() | kTop;
  const std::uint64_t q = r.Next() | kTop;
  // (2q + 1) * b / 2 = q * b + b / 2, as 128 bits.
  fp::detail::U128 product = fp::detail::MulWide(q, b);
  const std::uint64_t low = product.lo + (b >> 1);
  product.hi += low < product.lo ? 1U : 0U;
  product.lo = low;
  const int shift = 64 - fp::detail::CountLeadingZeros(product);
  std::uint64_t a = shift >= 64 ? product.hi : (product.hi << (64 - shift)) | (product.lo >> shift);
  a += static_cast<std::uint64_t>(r.Between(-1, 1));
  const int fieldB = r.Between(1, kMaxField);
  return {Make(r.Percent(50), std::clamp(fieldB + r.Between(-40, 40), 1, kMaxField), a | kTop),
          Make(r.Percent(50), fieldB, b)};
}

Pair Operands(Random& r, char op) {
  if (op == '/' && r.Percent(20)) return NearTieQuotient(r);
  const SoftExtended a = Operand(r);
  if (r.Percent(40)) return {a, Partner(r, a, op == '-' ? '+' : op)};
  return {a, Operand(r)};
}

// A value near the edges of a narrower format: its largest finite value, its smallest
// normal and denormal, with the significand bits just below its precision set toward a tie.
SoftExtended NearNarrowRange(Random& r, int precision, int maxExponent, int minExponent) {
  const bool negative = r.Percent(50);
  int exponent = 0;
  switch (r.Between(0, 3)) {
    case 0:
      exponent = maxExponent + r.Between(-1, 1);
      break;
    case 1:
      exponent = minExponent + r.Between(-2, 1);
      break;
    case 2:
      exponent = minExponent - precision + r.Between(-2, 2);  // the denormals' bottom
      break;
    default:
      exponent = r.Between(minExponent - precision - 2, maxExponent + 1);
  }
  std::uint64_t significand = Significand(r);
  if (r.Percent(40)) {
    // Bits below the narrow precision: exactly a tie, or one unit either side of it.
    const int cut = 64 - precision + r.Between(0, 3);
    const std::uint64_t half = std::uint64_t{1} << (cut - 1);
    significand = (significand & ~((half << 1) - 1U)) | half;
    significand += static_cast<std::uint64_t>(r.Between(-1, 1));
  }
  return Make(negative, exponent + kBias, significand);
}

// ---------------------------------------------------------------------------------------
// The kinds

struct Counts {
  std::uint64_t mismatches = 0;
};

void Mismatch(Counts& counts, std::string_view kind, std::uint64_t i, const std::string& what) {
  ++counts.mismatches;
  PrintMismatch(std::string(kind) + " #" + std::to_string(i) + ": " + what);
}

// The x87's own division, zero divisors included: the format defines them and comparing
// them is the point here, so the sanitizer build's check for them is off in this function
// alone (the calculations never divide by zero: their checked division refuses first).
__attribute__((no_sanitize("float-divide-by-zero"))) long double X87Div(long double a,
                                                                        long double b) {
  return a / b;
}

// Raising and catching costs a thousand times an operation: the checked operations run on
// one operation in this many (all of them decide by the tests compared on every one).
constexpr std::uint64_t kCheckedEvery = 32;
bool RunChecked(std::uint64_t i) {
  return i % kCheckedEvery == 0;
}

template <class HardOp, class SoftOp, class HardCheck, class SoftCheck>
void CheckBinary(Counts& counts, std::string_view kind, std::uint64_t i, Pair p, HardOp hardOp,
                 SoftOp softOp, HardCheck hardCheck, SoftCheck softCheck) {
  const long double ha = ToHard(p.a);
  const long double hb = ToHard(p.b);
  const SoftExtended expected = ToSoft(hardOp(ha, hb));
  const SoftExtended got = softOp(p.a, p.b);
  if (!SameBits(expected, got)) {
    Mismatch(counts, kind, i,
             Bits(p.a) + " , " + Bits(p.b) + ": x87 " + Bits(expected) + ", software " + Bits(got));
    return;
  }
  // The checked operations decide their errors by these tests of the operands and the
  // result, on every operation; the checked operations themselves run now and then.
  if (Hard::IsInf(ToHard(expected)) != Soft::IsInf(got) || Hard::IsZero(ha) != Soft::IsZero(p.a) ||
      Hard::IsZero(hb) != Soft::IsZero(p.b)) {
    Mismatch(counts, kind, i, Bits(p.a) + " , " + Bits(p.b) + ": the error tests differ");
    return;
  }
  if (!RunChecked(i)) return;
  const std::string hardError = ErrorOf([&] { hardCheck(ha, hb); });
  const std::string softError = ErrorOf([&] { softCheck(p.a, p.b); });
  if (hardError != softError) {
    Mismatch(counts, kind, i,
             Bits(p.a) + " , " + Bits(p.b) + ": x87 raises '" + hardError + "', software '" +
                 softError + "'");
  }
}

template <class T>
std::uint64_t NarrowBits(T x) {
  if constexpr (sizeof(T) == 4) {
    return std::bit_cast<std::uint32_t>(x);
  } else {
    return std::bit_cast<std::uint64_t>(x);
  }
}

enum class Kind {
  kAdd,
  kSub,
  kMul,
  kDiv,
  kToFloat,
  kToDouble,
  kFromFloat,
  kFromDouble,
  kFromInt,
  kTrunc,
  kCompare,
  kCompose,
  kDecompose
};

constexpr std::array<std::string_view, 13> kKinds = {
    "add",         "sub",      "mul",   "div",     "to_float", "to_double", "from_float",
    "from_double", "from_int", "trunc", "compare", "compose",  "decompose"};

// `stream` tells the kinds' operand sequences apart.
void CheckOne(Counts& counts, Kind which, std::uint64_t stream, std::uint64_t i) {
  const std::string_view kind = kKinds[static_cast<std::size_t>(which)];
  Random r(stream ^ (i * 0x9E3779B97F4A7C15ULL));
  r.Next();
  if (which == Kind::kAdd) {
    CheckBinary(
        counts, kind, i, Operands(r, '+'), Hard::Add, Soft::Add,
        [](long double a, long double b) { HardChecked::Add(a, b); },
        [](SoftExtended a, SoftExtended b) { SoftChecked::Add(a, b); });
  } else if (which == Kind::kSub) {
    CheckBinary(
        counts, kind, i, Operands(r, '-'), Hard::Sub, Soft::Sub,
        [](long double a, long double b) { HardChecked::Sub(a, b); },
        [](SoftExtended a, SoftExtended b) { SoftChecked::Sub(a, b); });
  } else if (which == Kind::kMul) {
    CheckBinary(
        counts, kind, i, Operands(r, '*'), Hard::Mul, Soft::Mul,
        [](long double a, long double b) { HardChecked::Mul(a, b); },
        [](SoftExtended a, SoftExtended b) { SoftChecked::Mul(a, b); });
  } else if (which == Kind::kDiv) {
    CheckBinary(
        counts, kind, i, Operands(r, '/'), X87Div, Soft::Div,
        [](long double a, long double b) { HardChecked::Div(a, b); },
        [](SoftExtended a, SoftExtended b) { SoftChecked::Div(a, b); });
  } else if (which == Kind::kToFloat || which == Kind::kToDouble) {
    const bool single = which == Kind::kToFloat;
    const SoftExtended x = r.Percent(70) ? (single ? NearNarrowRange(r, 24, 127, -126)
                                                   : NearNarrowRange(r, 53, 1023, -1022))
                                         : Operand(r);
    const std::uint64_t expected =
        single ? NarrowBits(Hard::ToFloat(ToHard(x))) : NarrowBits(Hard::ToDouble(ToHard(x)));
    const std::uint64_t got = single ? NarrowBits(Soft::ToFloat(x)) : NarrowBits(Soft::ToDouble(x));
    if (expected != got) {
      char text[80];
      std::snprintf(text, sizeof text, ": x87 %" PRIx64 ", software %" PRIx64, expected, got);
      Mismatch(counts, kind, i, Bits(x) + text);
    } else if (single && RunChecked(i)) {
      const std::string hardError = ErrorOf([&] { HardChecked::ToSingle(ToHard(x)); });
      const std::string softError = ErrorOf([&] { SoftChecked::ToSingle(x); });
      if (hardError != softError) {
        Mismatch(counts, kind, i,
                 Bits(x) + ": x87 raises '" + hardError + "', software '" + softError + "'");
      }
    }
  } else if (which == Kind::kFromFloat) {
    // Every float bit pattern once over 2^32 operations, in a scrambled order.
    const auto bits = static_cast<std::uint32_t>(i * 0x9E3779B1U);
    const float f = std::bit_cast<float>(bits);
    const SoftExtended expected = ToSoft(Hard::FromFloat(f));
    const SoftExtended got = Soft::FromFloat(f);
    if (!SameBits(expected, got)) {
      Mismatch(counts, kind, i,
               std::to_string(bits) + ": x87 " + Bits(expected) + ", software " + Bits(got));
    }
  } else if (which == Kind::kFromDouble) {
    std::uint64_t bits = r.Next();
    if (r.Percent(30)) bits &= 0x800FFFFFFFFFFFFFULL;  // denormals and zeros
    if (r.Percent(10)) bits |= 0x7FF0000000000000ULL;  // infinities and NaNs
    const double d = std::bit_cast<double>(bits);
    const SoftExtended expected = ToSoft(Hard::FromDouble(d));
    const SoftExtended got = Soft::FromDouble(d);
    if (!SameBits(expected, got)) {
      Mismatch(counts, kind, i,
               Bits(ToSoft(static_cast<long double>(d))) + ": x87 " + Bits(expected) +
                   ", software " + Bits(got));
    }
  } else if (which == Kind::kFromInt) {
    const std::uint64_t m = r.Next() >> r.Between(0, 63);
    const auto signedValue = static_cast<std::int64_t>(r.Percent(50) ? ~m + 1U : m);
    const SoftExtended expectedU = ToSoft(Hard::FromUint64(m));
    const SoftExtended expectedS = ToSoft(Hard::FromInt64(signedValue));
    if (!SameBits(expectedU, Soft::FromUint64(m)) ||
        !SameBits(expectedS, Soft::FromInt64(signedValue))) {
      Mismatch(counts, kind, i, std::to_string(m) + " / " + std::to_string(signedValue));
    }
  } else if (which == Kind::kTrunc) {
    SoftExtended x = Operand(r);
    if (r.Percent(70)) {
      // Around the integers and around 2^63.
      const int exponent = r.Percent(30) ? 63 + r.Between(-2, 1) : r.Between(-3, 62);
      x = Make(r.Percent(50), exponent + kBias, Significand(r));
    }
    const long double hx = ToHard(x);
    const bool hardInRange = Hard::Less(Hard::Abs(hx), 0x1p63L);
    const bool softInRange = Soft::Less(Soft::Abs(x), Soft::Constant(1, 63));
    std::int64_t hardValue = 0;
    std::int64_t softValue = 0;
    std::string hardError;
    std::string softError;
    if (RunChecked(i)) {
      hardError = ErrorOf([&] { hardValue = HardChecked::Trunc64(hx); });
      softError = ErrorOf([&] { softValue = SoftChecked::Trunc64(x); });
    } else if (hardInRange && softInRange) {
      hardValue = Hard::TruncateInRange(hx);
      softValue = Soft::TruncateInRange(x);
    }
    if (hardInRange != softInRange || hardError != softError || hardValue != softValue) {
      Mismatch(counts, kind, i,
               Bits(x) + ": x87 " + std::to_string(hardValue) + " '" + hardError + "', software " +
                   std::to_string(softValue) + " '" + softError + "'");
    }
  } else if (which == Kind::kCompare) {
    Pair p = Operands(r, '+');
    if (r.Percent(20)) p.b = r.Percent(50) ? p.a : fp::soft::Neg(p.a);
    if (r.Percent(5)) p = {fp::soft::Zero(r.Percent(50)), fp::soft::Zero(r.Percent(50))};
    const long double ha = ToHard(p.a);
    const long double hb = ToHard(p.b);
    if (Hard::Less(ha, hb) != Soft::Less(p.a, p.b) ||
        Hard::Equal(ha, hb) != Soft::Equal(p.a, p.b) ||
        Hard::Less(Hard::Abs(ha), hb) != Soft::Less(Soft::Abs(p.a), p.b)) {
      Mismatch(counts, kind, i, Bits(p.a) + " , " + Bits(p.b));
    }
  } else if (which == Kind::kCompose) {
    // m * 2^k as the number reader builds it: anywhere from beyond the top to below the
    // smallest denormal.
    const std::uint64_t m = Significand(r) >> r.Between(0, 63);
    const int k = r.Between(-16445 - 70, 16384 - 60);
    const bool negative = r.Percent(50);
    const SoftExtended expected = ToSoft(Hard::Compose(negative, m, k));
    const SoftExtended got = Soft::Compose(negative, m, k);
    if (!SameBits(expected, got)) {
      Mismatch(counts, kind, i,
               std::to_string(m) + " * 2^" + std::to_string(k) + ": x87 " + Bits(expected) +
                   ", software " + Bits(got));
    }
  } else if (which == Kind::kDecompose) {
    SoftExtended x = Operand(r);
    if (fp::soft::IsZero(x)) x = Make(false, 0, 1);
    const auto expected = Hard::Decompose(ToHard(x));
    const auto got = Soft::Decompose(x);
    if (expected.m != got.m || expected.k != got.k) {
      Mismatch(counts, kind, i, Bits(x));
    }
  }
}

int Main(int argc, char** argv) {
  Arguments args(argc, argv);
  const bool full = args.Flag("--full");
  const std::uint64_t count = full ? kFullCount : args.Number("--count", kDefaultCount);
  const std::uint64_t seed = args.Number("--seed", kDefaultSeed);
  const std::string only = args.Text("--kind", "");
  const int threads =
      static_cast<int>(args.Number("--threads", static_cast<std::uint64_t>(DefaultThreads())));
  const bool known = only.empty() || std::find(kKinds.begin(), kKinds.end(), only) != kKinds.end();
  if (!args.AllUsed() || threads <= 0 || !known) {
    std::cerr << "usage: extended_ops [--full | --count N] [--kind NAME] [--seed S] "
                 "[--threads N]\n";
    return 2;
  }
  if (!X87PrecisionIs64Bits()) {
    std::cerr << "extended_ops: the x87's precision control is below 64 bits\n";
    return 2;
  }
  if (!full) {
    std::cout << "Sampled run: " << Grouped(count) << " operations of each kind (extended_ops "
              << "--full checks " << Grouped(kFullCount) << ")\n";
  }

  std::uint64_t total = 0;
  for (std::size_t index = 0; index < kKinds.size(); ++index) {
    const std::string_view kind = kKinds[index];
    if (!only.empty() && kind != only) continue;
    const std::uint64_t stream = seed ^ ((index + 1) * 0x2545F4914F6CDD1DULL);
    Progress progress(std::string(kind), count);
    constexpr std::uint64_t kBlock = 65536;
    std::atomic<std::uint64_t> next{0};
    RunParallel(threads, progress, [&] {
      for (std::uint64_t begin = next.fetch_add(kBlock); begin < count;
           begin = next.fetch_add(kBlock)) {
        const std::uint64_t end = std::min(count, begin + kBlock);
        Counts counts;
        for (std::uint64_t i = begin; i < end; ++i)
          CheckOne(counts, static_cast<Kind>(index), stream, i);
        progress.Add(end - begin, counts.mismatches);
      }
    });
    std::cout << kind << ": " << Grouped(progress.checked()) << " operations, "
              << Grouped(progress.mismatches()) << " mismatches, " << Seconds(progress.Seconds())
              << "\n"
              << std::flush;
    total += progress.mismatches();
  }
  std::cout << "Software extended against the x87, seed " << seed << " on " << threads
            << " threads: " << Grouped(total) << " mismatches\n";
  return total == 0 ? 0 : 1;
}

}  // namespace
}  // namespace sveltara::verify

int main(int argc, char** argv) {
  return sveltara::verify::Main(argc, argv);
}
