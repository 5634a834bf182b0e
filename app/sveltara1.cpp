/*
 * Builds the shared state on first call; a reset assigns defaults in place, so references already
 * held stay valid.
 */
#include "app/sveltara1.h"

namespace sveltara {

UnitState& Sveltara1() {
  static UnitState state;
  return state;
}

void ResetSveltara1() {
  Sveltara1() = UnitState{};
}

}  // namespace sveltara
