// libFuzzer target for the designer's document reader. Besides crashes, leaks and allocations
// above -malloc_limit_mb, any exception but the reader's own refusal fails, and so does an input
// that takes more than ZO_FUZZ_SLOW_MS (100) of CPU time to read.
#include <time.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "DocumentFile.h"
#include "DocumentReader.h"

using namespace zo::designer;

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
    const TDocumentContent content = ReadDocument(std::string_view(reinterpret_cast<const char*>(AData), ASize));
    // What was read is what the designer writes: the same drawing comes back.
    if (ReadDocument(DrawingToJson(content.Drawing)).Drawing != content.Drawing) std::abort();
  } catch (const EDocumentError&) {
    // refused with a reason: as it should be
  }
  const double spent = CpuMilliseconds() - start;
  if (spent > SlowMilliseconds) {
    std::fprintf(stderr, "slow input: %.1f ms of CPU time for %zu bytes\n", spent, ASize);
    std::abort();
  }
  return 0;
}
