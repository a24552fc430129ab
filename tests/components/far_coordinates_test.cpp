// Lines pushed to the ends of the coordinate range: their extension control follows them with
// wrapping arithmetic, never an overflow (the sanitizer build traps one).
#include <gtest/gtest.h>

#include <limits>

#include <zo/components/zoGPResizeLine.h>
#include "support/SurfaceFixture.h"

using namespace zo;

namespace {

constexpr Integer Min = std::numeric_limits<Integer>::min();
constexpr Integer Max = std::numeric_limits<Integer>::max();

class FarCoordinates : public SurfaceFixture {};

TEST_F(FarCoordinates, ExtensionControlFollowsALineAtTheEndsOfTheRange) {
  struct Case { const char* Name; Integer Left, Top, Width, Height; };
  for (const Case c : {Case{"right end", Max - 50, 10, 100, 40}, Case{"bottom end", 10, Max - 20, 40, 100},
                       Case{"left end", Min + 20, 10, 100, 40}, Case{"width to the end", 10, 10, Max - 5, 40}}) {
    SCOPED_TRACE(c.Name);
    Surface->DeleteAllCtrls();
    auto* line = Place<TzoGPResizeLine>(10, 10, 50, 50);
    line->SetBounds(c.Left, c.Top, c.Width, c.Height);
    Pump();
    const TzoExtendResizeLine* ext = line->ExtendCtrl();
    EXPECT_EQ(ext->Left(), WrappingSub(line->Left(), 150));
    EXPECT_EQ(ext->Top(), WrappingSub(line->Top(), 150));
    EXPECT_EQ(ext->Width(), WrappingAdd(line->Width(), 300));
    EXPECT_EQ(ext->Height(), WrappingAdd(line->Height(), 300));
    // Still an element of the surface: restacking and selecting it work as anywhere.
    Surface->SelectAllCtrls();
    Surface->SendToBackCtrl(0);
    Pump();
  }
}

}  // namespace
