#include "backend/ResizeCursors.h"

#include <cstdlib>

namespace zo::backend {

namespace {

constexpr std::uint32_t Black = 0xFF000000, White = 0xFFFFFFFF, Clear = 0;

// The north-west to south-east arrow: a one-pixel shaft on the diagonal and a filled triangle
// at each end, its right angle in the corner.
bool OnArrow(int X, int Y) {
  constexpr int First = 1, Last = ResizeCursorSize - 2, Head = 6;
  if (X < First || Y < First || X > Last || Y > Last) return false;
  if (X == Y) return true;
  return X + Y <= 2 * First + Head || X + Y >= 2 * Last - Head;
}

}  // namespace

std::vector<std::uint32_t> DiagonalResizeCursor(bool ANorthWest) {
  constexpr int N = ResizeCursorSize;
  std::vector<std::uint32_t> pixels(static_cast<size_t>(N * N), Clear);
  auto at = [&](int X, int Y) -> std::uint32_t& { return pixels[static_cast<size_t>(Y * N + X)]; };
  for (int y = 0; y < N; ++y)
    for (int x = 0; x < N; ++x)
      if (OnArrow(ANorthWest ? x : N - 1 - x, y)) at(x, y) = Black;
  // Outline: every clear pixel next to the arrow turns white, so the cursor shows on black too.
  std::vector<std::uint32_t> outlined = pixels;
  for (int y = 0; y < N; ++y)
    for (int x = 0; x < N; ++x) {
      if (at(x, y) != Clear) continue;
      bool near = false;
      for (int dy = -1; dy <= 1 && !near; ++dy)
        for (int dx = -1; dx <= 1 && !near; ++dx) {
          const int nx = x + dx, ny = y + dy;
          near = nx >= 0 && ny >= 0 && nx < N && ny < N && at(nx, ny) == Black;
        }
      if (near) outlined[static_cast<size_t>(y * N + x)] = White;
    }
  return outlined;
}

}  // namespace zo::backend
