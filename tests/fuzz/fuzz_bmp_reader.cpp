// libFuzzer target for the BMP reader. Besides crashes, leaks (LeakSanitizer) and allocations
// above -malloc_limit_mb, an input that takes more than ZO_FUZZ_SLOW_MS (100) of CPU time to
// read fails.
#include <time.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include <zo/rtl/BmpCodec.h>
#include <zo/rtl/SysUtils.h>

using namespace zo;

namespace {

double CpuMilliseconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

const double SlowMilliseconds = [] {
  const char* value = std::getenv("ZO_FUZZ_SLOW_MS");
  return value && *value ? std::atof(value) : 100.0;
}();

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* AData, std::size_t ASize) {
  const double start = CpuMilliseconds();
  try {
    const TPixelImage image = DecodeBmp(AData, ASize, "input");
    if (image.Width <= 0 || image.Height <= 0 ||
        image.Pixels.size() != static_cast<std::size_t>(image.Width) * static_cast<std::size_t>(image.Height))
      std::abort();
  } catch (const EFOpenError&) {
    // refused with a reason: as it should be
  }
  const double spent = CpuMilliseconds() - start;
  if (spent > SlowMilliseconds) {
    std::fprintf(stderr, "slow input: %.1f ms of CPU time for %zu bytes\n", spent, ASize);
    std::abort();
  }
  return 0;
}
