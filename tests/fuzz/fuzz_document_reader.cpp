// libFuzzer target for the designer's document reader. Besides crashes, leaks and allocations
// above -malloc_limit_mb, any exception but the reader's own refusal fails, and so does an input
// that takes more than ZO_FUZZ_SLOW_MS (100) of CPU time to read.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "DocumentFile.h"
#include "DocumentReader.h"
#include "SlowInput.h"

using namespace zo::designer;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* AData, std::size_t ASize) {
  const zo::fuzz::TSlowInputGuard guard(ASize);
  try {
    const TDocumentContent content = ReadDocument(std::string_view(reinterpret_cast<const char*>(AData), ASize));
    // What was read is what the designer writes: the same drawing comes back.
    if (ReadDocument(DrawingToJson(content.Drawing)).Drawing != content.Drawing) std::abort();
  } catch (const EDocumentError&) {
    // refused with a reason: as it should be
  }
  return 0;
}
