#include "calc/extended.h"

namespace sveltara::fp {

bool ExtendedPrecisionActive() {
  // volatile keeps the compiler from folding the sum at build time.
  volatile std::uint64_t one = 1;
  const Extended sum = Ops::Add(FromUint64(one), Constant(1, -63));
  return !Ops::Equal(sum, FromUint64(1));
}

}  // namespace sveltara::fp
