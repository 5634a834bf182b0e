#include "calc/extended.h"

namespace sveltara::fp {

bool ExtendedPrecisionActive() {
  // volatile keeps the compiler from folding the sum at build time.
  volatile long double one = 1.0L;
  volatile long double tiny = 0x1p-63L;
  const long double sum = one + tiny;
  return sum != 1.0L;
}

}  // namespace sveltara::fp
