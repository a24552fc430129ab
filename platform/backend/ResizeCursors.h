#pragma once
// Pictures of the diagonal resize cursors. The X11 cursor font has no diagonal double arrow (SDL
// falls back to a corner glyph there, pointing one way only), so on X11 these are shown instead.
#include <cstdint>
#include <vector>

namespace zo::backend {

constexpr int ResizeCursorSize = 17;
constexpr int ResizeCursorHotSpot = ResizeCursorSize / 2;

// ResizeCursorSize x ResizeCursorSize pixels, 0xAARRGGBB, rows top to bottom: a black double
// arrow with a white outline on transparency. ANorthWest: from the top-left to the
// bottom-right corner (crSizeNWSE); otherwise from the top-right to the bottom-left one.
std::vector<std::uint32_t> DiagonalResizeCursor(bool ANorthWest);

}  // namespace zo::backend
