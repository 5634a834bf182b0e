#pragma once
// Windows has no per-process file-size limit to stand in for a full disk, so the cases that
// need one run in the Linux build only.
#include <cstdint>

namespace sveltara::testing {

class WriteLimit {
 public:
  static constexpr bool kSupported = false;
  static constexpr std::uint64_t kNone = UINT64_MAX;

  explicit WriteLimit(std::uint64_t) {}
  WriteLimit(const WriteLimit&) = delete;
  WriteLimit& operator=(const WriteLimit&) = delete;

  bool Active() const { return true; }
};

}  // namespace sveltara::testing
