#pragma once
// std::bit_cast where the standard library has it. Some libraries that otherwise serve C++20
// well (emscripten 3.1.6's libc++) lack it; their compilers still provide the builtin that
// the standard one is made of.
#include <bit>

namespace sveltara {

template <class To, class From>
constexpr To BitCast(const From& from) noexcept {
#if defined(__cpp_lib_bit_cast)
  return std::bit_cast<To>(from);
#else
  static_assert(sizeof(To) == sizeof(From));
  return __builtin_bit_cast(To, from);
#endif
}

}  // namespace sveltara
