// Opaque boxes written straight into the back buffer against Cairo drawing them: random shapes
// (solid, dotted and dashed pens of several widths, filled or hollow, partly outside the form)
// must give the same pixels both ways.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include <zo/vcl/ExtCtrls.h>
#include "support/HeadlessFixture.h"
#include "vcl/CanvasInternal.h"

using namespace zo;

namespace {

class DirectBoxes : public HeadlessFixture {
 protected:
  void TearDown() override {
    DirectBoxFills() = true;
    HeadlessFixture::TearDown();
  }

  std::vector<ARGB> Picture(bool ADirect) {
    DirectBoxFills() = ADirect;
    Form->Invalidate();
    Pump();
    std::vector<ARGB> pixels;
    for (Integer y = 0; y < Form->ClientHeight(); ++y)
      for (Integer x = 0; x < Form->ClientWidth(); ++x) pixels.push_back(Form->PixelAt(x, y));
    return pixels;
  }
};

TEST_F(DirectBoxes, PaintAsCairoDoes) {
  std::mt19937 rng(11);
  auto in = [&rng](int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng); };
  const TPenStyle styles[] = {psSolid, psDot, psDash, psDashDot, psClear};
  for (int i = 0; i < 120; ++i) {
    auto* shape = new TShape(Form);
    shape->Pen().SetStyle(styles[in(0, 4)]);
    shape->Pen().SetWidth(in(1, 4));
    shape->Pen().SetColor(static_cast<TColor>(in(0, 0xFFFFFF)));
    shape->Brush().SetStyle(in(0, 2) == 0 ? bsClear : bsSolid);
    shape->Brush().SetColor(static_cast<TColor>(in(0, 0xFFFFFF)));
    shape->SetBounds(in(-30, 400), in(-30, 300), in(0, 90), in(0, 70));
    shape->SetParent(Form);
  }
  EXPECT_EQ(Picture(true), Picture(false));
}

}  // namespace
