/*
 * Reads pixels back one at a time through GetPixel and reduces them to an alpha value, a bounding
 * box or a covered area. The box and area probes both go through AlphaAt, so a failed read becomes
 * a test failure that names its coordinates. StrokeLine supplies a drawing for these probes to
 * measure.
 */
#pragma once
// Pixel probes for drawing-layer tests.
#include <gtest/gtest.h>

#include <zo/gdiplus/GdiPlus.h>

namespace zo {

inline int AlphaAt(const TGPBitmap& ABitmap, int X, int Y) {
  ARGB color = 0;
  EXPECT_EQ(ABitmap.GetPixel(X, Y, color), Ok) << "pixel " << X << "," << Y;
  return static_cast<int>(color >> 24);
}

// The inclusive box of pixels with non-zero alpha.
struct TAlphaExtent {
  bool Empty = true;
  int Left = 0, Top = 0, Right = -1, Bottom = -1;
  int Width() const { return Empty ? 0 : Right - Left + 1; }
  int Height() const { return Empty ? 0 : Bottom - Top + 1; }
};

inline TAlphaExtent AlphaExtent(const TGPBitmap& ABitmap) {
  TAlphaExtent e;
  for (int y = 0; y < static_cast<int>(ABitmap.GetHeight()); ++y)
    for (int x = 0; x < static_cast<int>(ABitmap.GetWidth()); ++x) {
      if (AlphaAt(ABitmap, x, y) == 0) continue;
      // The first hit replaces the whole box: min against the initial zeros would pin Left and Top
      // at 0.
      if (e.Empty) e = {false, x, y, x, y};
      e.Left = std::min(e.Left, x), e.Right = std::max(e.Right, x);
      e.Top = std::min(e.Top, y), e.Bottom = std::max(e.Bottom, y);
    }
  return e;
}

// Covered area in pixels: the sum of alpha / 255.
inline double CoveredArea(const TGPBitmap& ABitmap) {
  double sum = 0;
  for (int y = 0; y < static_cast<int>(ABitmap.GetHeight()); ++y)
    for (int x = 0; x < static_cast<int>(ABitmap.GetWidth()); ++x) sum += AlphaAt(ABitmap, x, y);
  // Partial coverage adds up: two pixels of alpha 128 and 127 count as one.
  return sum / 255.0;
}

inline bool AllTransparent(const TGPBitmap& ABitmap) { return AlphaExtent(ABitmap).Empty; }

// Strokes one segment into the bitmap.
inline Status StrokeLine(TGPBitmap& ATarget, const TGPPen& APen, Single X1, Single Y1, Single X2, Single Y2,
                         bool AAntiAlias) {
  TGPGraphics graphics(&ATarget);
  if (AAntiAlias) graphics.SetSmoothingMode(SmoothingModeAntiAlias);
  TGPGraphicsPath path;
  path.AddLine(X1, Y1, X2, Y2);
  return graphics.DrawPath(&APen, &path);
}

}  // namespace zo
