#pragma once

// The operations the calculations use, with the three error conditions checked at the
// operation that fails. One definition for the software form and for the x87 it is checked
// against (verify/), so that each error is decided by the same test on the same result
// bits. Explicit checks rather than the FPU's sticky flags: they hold at every optimisation
// level, and a failed calculation leaves no state behind.

#include <cmath>
#include <cstdint>

#include "calc/errors.h"

namespace sveltara::fp {

template <class Ops>
struct CheckedArithmetic {
  using Value = typename Ops::Value;

  static Value Add(Value a, Value b) { return Finite(Ops::Add(a, b)); }
  static Value Sub(Value a, Value b) { return Finite(Ops::Sub(a, b)); }
  static Value Mul(Value a, Value b) { return Finite(Ops::Mul(a, b)); }

  static Value Div(Value a, Value b) {
    if (Ops::IsZero(b)) {
      if (Ops::IsZero(a)) throw EInvalidOp();
      throw EZeroDivide();
    }
    return Finite(Ops::Div(a, b));
  }

  // Holds a value as a 32-bit float: rounded to nearest, ties to even. A value that rounds
  // beyond the float range is an overflow; one too small becomes a denormal or zero.
  static float ToSingle(Value x) {
    const float f = Ops::ToFloat(x);
    if (std::isinf(f)) throw EOverflow();
    return f;
  }

  // Truncation toward zero into a signed 64-bit integer. Magnitudes of 2^63 and more are an
  // invalid operation (checked before converting, which would otherwise be undefined).
  static std::int64_t Trunc64(Value x) {
    if (!Ops::Less(Ops::Abs(x), kTwoTo63)) throw EInvalidOp();
    return Ops::TruncateInRange(x);
  }

 private:
  static constexpr Value kTwoTo63 = Ops::Constant(1, 63);

  static Value Finite(Value r) {
    if (Ops::IsInf(r)) throw EOverflow();
    return r;
  }
};

}  // namespace sveltara::fp
