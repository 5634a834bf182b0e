#pragma once
// Makes writes to regular files fail beyond `bytes` while it lives, as a full disk would:
// the process's file-size limit, with the signal that would otherwise end it ignored.
#include <sys/resource.h>

#include <csignal>
#include <cstdint>

namespace sveltara::testing {

class WriteLimit {
 public:
  static constexpr bool kSupported = true;
  static constexpr std::uint64_t kNone = RLIM_INFINITY;

  explicit WriteLimit(rlim_t bytes) {
    previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &previous_);
    rlimit limit = previous_;
    limit.rlim_cur = bytes;
    active_ = setrlimit(RLIMIT_FSIZE, &limit) == 0;
  }
  ~WriteLimit() {
    setrlimit(RLIMIT_FSIZE, &previous_);
    std::signal(SIGXFSZ, previousHandler_);
  }
  WriteLimit(const WriteLimit&) = delete;
  WriteLimit& operator=(const WriteLimit&) = delete;

  bool Active() const { return active_; }

 private:
  rlimit previous_{};
  void (*previousHandler_)(int) = nullptr;
  bool active_ = false;
};

}  // namespace sveltara::testing
