// libFuzzer target for the BMP reader. Besides crashes, leaks (LeakSanitizer) and allocations
// above -malloc_limit_mb, an input that takes more than ZO_FUZZ_SLOW_MS (100) of CPU time to
// read fails.
#include <cstdint>
#include <cstdlib>

#include <zo/rtl/SysUtils.h>
#include "rtl/BmpCodec.h"

#include "SlowInput.h"

using namespace zo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* AData, std::size_t ASize) {
  const fuzz::TSlowInputGuard guard(ASize);
  try {
    const TPixelImage image = DecodeBmp(AData, ASize, "input");
    if (image.Width <= 0 || image.Height <= 0 ||
        image.Pixels.size() != static_cast<std::size_t>(image.Width) * static_cast<std::size_t>(image.Height))
      std::abort();
  } catch (const EFOpenError&) {
    // refused with a reason: as it should be
  }
  return 0;
}
