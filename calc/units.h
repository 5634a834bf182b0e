#pragma once

#include "calc/extended.h"

namespace sveltara {

// Centimetres to metres: the extended value nearest to 0.01 (not the double nearest to it).
// It takes part at this width, and the last bits of both results depend on it.
inline constexpr fp::Extended kCentimetresToMetres = fp::Constant(0xA3D70A3D70A3D70A, -70);

}  // namespace sveltara
