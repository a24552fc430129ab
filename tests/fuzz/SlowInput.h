#pragma once
// Fails a fuzz input that takes more than ZO_FUZZ_SLOW_MS (100) of CPU time to read.
#include <time.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>

namespace zo::fuzz {

inline double CpuMilliseconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// Started before the input is read, checked when it is done.
class TSlowInputGuard {
 public:
  explicit TSlowInputGuard(std::size_t ASize) : FSize(ASize) {}
  ~TSlowInputGuard() {
    static const double limit = [] {
      const char* value = std::getenv("ZO_FUZZ_SLOW_MS");
      return value && *value ? std::atof(value) : 100.0;
    }();
    const double spent = CpuMilliseconds() - FStart;
    if (spent <= limit) return;
    std::fprintf(stderr, "slow input: %.1f ms of CPU time for %zu bytes\n", spent, FSize);
    std::abort();
  }

 private:
  double FStart = CpuMilliseconds();
  std::size_t FSize;
};

}  // namespace zo::fuzz
