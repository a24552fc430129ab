// Wheel and typed-text events through the headless path, and the drawn diagonal cursors.
#include <gtest/gtest.h>

#include <memory>

#include <zo/backend/HeadlessWindowSystem.h>
#include <zo/rtl/Windows.h>
#include "backend/ResizeCursors.h"

using namespace zo;
using namespace zo::backend;

namespace {

TEST(HeadlessInput, WheelAndTextCarryThePointerAndTheHeldKeys) {
  HeadlessWindowSystem display;
  display.CreateWindow({});
  display.MouseMove(30, 40);
  display.KeyDown(VK_CONTROL);
  display.MouseWheel(-2);
  display.TypeText("x\xC3\xA9");
  Event e;
  ASSERT_TRUE(display.PollEvent(e));  // the move
  ASSERT_TRUE(display.PollEvent(e));  // Ctrl
  ASSERT_TRUE(display.PollEvent(e));
  EXPECT_EQ(e.Kind, EventKind::MouseWheel);
  EXPECT_EQ(e.WheelDelta, -2);
  EXPECT_EQ(e.X, 30);
  EXPECT_EQ(e.Y, 40);
  EXPECT_TRUE(e.Mods.Ctrl);
  ASSERT_TRUE(display.PollEvent(e));
  EXPECT_EQ(e.Kind, EventKind::Text);
  EXPECT_EQ(e.Text, "x\xC3\xA9");
}

// Each diagonal cursor points into the two corners of its own diagonal and not into the others.
TEST(ResizeCursors, DoubleArrowsPointAlongTheirDiagonal) {
  constexpr int N = ResizeCursorSize;
  struct Row {
    bool NorthWest;
    int Ax, Ay, Bx, By;  // the arrowheads' corners
    int Cx, Cy;          // a corner that stays clear
  };
  for (const Row r : {Row{true, 2, 2, N - 3, N - 3, N - 3, 2}, Row{false, N - 3, 2, 2, N - 3, 2, 2}}) {
    const auto pixels = DiagonalResizeCursor(r.NorthWest);
    ASSERT_EQ(pixels.size(), static_cast<size_t>(N * N));
    auto at = [&](int X, int Y) { return pixels[static_cast<size_t>(Y * N + X)]; };
    EXPECT_EQ(at(r.Ax, r.Ay), 0xFF000000u) << r.NorthWest;
    EXPECT_EQ(at(r.Bx, r.By), 0xFF000000u) << r.NorthWest;
    EXPECT_EQ(at(r.Cx, r.Cy), 0u) << r.NorthWest;
    EXPECT_EQ(at(ResizeCursorHotSpot, ResizeCursorHotSpot), 0xFF000000u);  // the shaft's middle
    // Every black pixel has no clear neighbour: a white outline surrounds the arrow.
    for (int y = 0; y < N; ++y)
      for (int x = 0; x < N; ++x) {
        if (at(x, y) != 0xFF000000u) continue;
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) {
            const int nx = x + dx, ny = y + dy;
            if (nx >= 0 && ny >= 0 && nx < N && ny < N) {
              EXPECT_NE(at(nx, ny), 0u) << x << "," << y;
            }
          }
      }
  }
}

}  // namespace
