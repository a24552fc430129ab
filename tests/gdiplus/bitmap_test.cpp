// Bitmaps: locking, copies, bitmap handles, images drawn into images and onto canvases, bitmaps
// that hold no image, regions.
#include <cairo.h>

#include <memory>

#include "rtl/GdiObjects.h"
#include "gdiplus/GdiPlusInternal.h"
#include "gdiplus/GdiPlusTestSupport.h"

using namespace zo;

namespace {

// Fills the bitmap with straight-alpha colours through a write lock.
void Fill(TGPBitmap& ABitmap, ARGB (*AColorAt)(int X, int Y)) {
  TBitmapData data;
  // ASSERT_EQ returns from this helper only, so after a failed lock the bitmap stays unfilled and
  // the calling test runs on.
  ASSERT_EQ(ABitmap.LockBits(TGPRect(0, 0, ABitmap.GetWidth(), ABitmap.GetHeight()), ImageLockModeWrite,
                             PixelFormat32bppARGB, data),
            Ok);
  for (UINT y = 0; y < data.Height; ++y) {
    // Stride counts bytes, so the row offset is added to a byte pointer before the cast to ARGB.
    auto* row = reinterpret_cast<ARGB*>(static_cast<std::uint8_t*>(data.Scan0) + y * data.Stride);
    for (UINT x = 0; x < data.Width; ++x) row[x] = AColorAt(x, y);
  }
  ASSERT_EQ(ABitmap.UnlockBits(data), Ok);
}

// Opaque, with red growing by column and green by row, so a shift by one pixel shows: Pattern(2,
// 1) is 0xFF201040. Coordinates must stay below 16, or X * 16 and Y * 16 spill into the channel
// above.
ARGB Pattern(int X, int Y) { return 0xFF000000u | (X * 16) << 16 | (Y * 16) << 8 | 0x40; }

ARGB PixelOf(const TGPBitmap& ABitmap, int X, int Y) {
  ARGB color = 0;
  EXPECT_EQ(ABitmap.GetPixel(X, Y, color), Ok);
  return color;
}

TEST(LockBitsTest, HandsOutRowsOfStraightAlpha) {
  for (ARGB color : {0x80FF0000u, 0x40336699u, 0xFF00FF00u, 0xC0123456u, 0x01FFFFFFu}) {
    TGPBitmap bitmap(7, 5);
    // A pen 5 wide along row 2 of a bitmap 5 rows high puts the pixel probed below inside the
    // stroke, away from its edges.
    TGPPen pen(color, 5.0f);
    ASSERT_EQ(StrokeLine(bitmap, pen, 0, 2, 7, 2, false), Ok);
    TBitmapData data;
    ASSERT_EQ(bitmap.LockBits(TGPRect(0, 0, 7, 5), ImageLockModeRead, PixelFormat32bppARGB, data), Ok);
    EXPECT_EQ(data.Width, 7u);
    EXPECT_EQ(data.Height, 5u);
    EXPECT_EQ(data.Stride, 7 * 4);
    EXPECT_EQ(data.PixelFormat, PixelFormat32bppARGB);
    // Byte offset of pixel (4, 3): three rows of 28 bytes and four pixels of 4 bytes, 84 + 16 =
    // 100. The bytes of a little-endian ARGB word lie in the order blue, green, red, alpha.
    const auto* pixel = static_cast<const std::uint8_t*>(data.Scan0) + 3 * data.Stride + 4 * 4;
    const int alpha = color >> 24;
    // The lower the alpha, the coarser the stored colour. Alpha 255 allows a difference of 255 /
    // 255 + 1 = 2, alpha 0x40 allows 3 + 1 = 4, and alpha 1 allows 256, which leaves its colour in
    // effect unchecked.
    const int tolerance = 255 / alpha + 1;  // premultiplied storage loses low bits
    EXPECT_EQ(pixel[3], alpha);
    EXPECT_NEAR(pixel[2], (color >> 16) & 255, tolerance) << std::hex << color;
    EXPECT_NEAR(pixel[1], (color >> 8) & 255, tolerance) << std::hex << color;
    EXPECT_NEAR(pixel[0], color & 255, tolerance) << std::hex << color;
    ASSERT_EQ(bitmap.UnlockBits(data), Ok);
  }
}

// Locks convert the bitmap in place, so the conversion must be lossless for every
// premultiplied value.
TEST(LockBitsTest, ConversionRoundTripsEveryPremultipliedPixel) {
  for (std::uint32_t a = 0; a <= 255; ++a)
    for (std::uint32_t c = 0; c <= a; ++c) {
      // A premultiplied channel cannot exceed its alpha, which is why c stops at a. Green and blue
      // stay in that range too: a = 128 and c = 100 give red 100, green 28 and blue 50.
      const std::uint32_t p = a << 24 | c << 16 | (a - c) << 8 | c / 2;
      ASSERT_EQ(Premultiply(Unpremultiply(p)), p) << std::hex << p;
    }
}

TEST(LockBitsTest, SubRectangleAndWriteBack) {
  TGPBitmap bitmap(8, 6);
  Fill(bitmap, Pattern);
  TBitmapData data;
  // With both modes set, the buffer starts out holding the current pixels, so those the test
  // leaves alone are written back unchanged.
  ASSERT_EQ(bitmap.LockBits(TGPRect(2, 1, 3, 4), ImageLockModeRead | ImageLockModeWrite, PixelFormat32bppARGB, data),
            Ok);
  auto* first = static_cast<ARGB*>(data.Scan0);
  EXPECT_EQ(first[0], Pattern(2, 1));
  // The last pixel of the 3 x 4 rectangle: row 3, column 2 of the buffer is (2 + 2, 1 + 3) = (4,
  // 4) in the bitmap. Scan0 points at the rectangle's corner, not at the bitmap's.
  EXPECT_EQ(reinterpret_cast<ARGB*>(static_cast<std::uint8_t*>(data.Scan0) + 3 * data.Stride)[2], Pattern(4, 4));
  // Column 1 of the buffer's first row is bitmap pixel (3, 1). Full red at alpha 128 is stored as
  // 128 and comes back as 255, so the exact comparison below holds.
  first[1] = 0x80FF0000;
  ASSERT_EQ(bitmap.UnlockBits(data), Ok);
  EXPECT_EQ(PixelOf(bitmap, 3, 1), 0x80FF0000u);
  EXPECT_EQ(PixelOf(bitmap, 2, 1), Pattern(2, 1));
}

TEST(LockBitsTest, RefusesBadRequests) {
  // The bitmap below is 8 x 4. "outside" ends at column 5 + 4 = 9, one too far. In "overflowing",
  // 1 + 0x7FFFFFFF does not fit a signed 32-bit integer, so a bounds check that simply added X and
  // Width could wrap and let it through.
  struct TCase {
    const char* Name;
    TGPRect Rect;
    UINT Flags;
    PixelFormat Format;
    Status Expected;
  } cases[] = {
      {"outside", TGPRect(5, 0, 4, 4), ImageLockModeRead, PixelFormat32bppARGB, InvalidParameter},
      {"negative origin", TGPRect(-1, 0, 2, 2), ImageLockModeRead, PixelFormat32bppARGB, InvalidParameter},
      {"empty", TGPRect(0, 0, 0, 4), ImageLockModeRead, PixelFormat32bppARGB, InvalidParameter},
      {"overflowing", TGPRect(1, 1, 0x7FFFFFFF, 1), ImageLockModeRead, PixelFormat32bppARGB, InvalidParameter},
      {"no mode", TGPRect(0, 0, 8, 4), 0, PixelFormat32bppARGB, InvalidParameter},
      {"other format", TGPRect(0, 0, 8, 4), ImageLockModeRead, 0x21808, InvalidParameter},
  };
  TGPBitmap bitmap(8, 4);
  for (const TCase& c : cases) {
    TBitmapData data;
    EXPECT_EQ(bitmap.LockBits(c.Rect, c.Flags, c.Format, data), c.Expected) << c.Name;
  }
  // None of the refused requests may leave a lock behind, so there is nothing to unlock here.
  TBitmapData unlocked;
  EXPECT_EQ(bitmap.UnlockBits(unlocked), WrongState);
}

TEST(LockBitsTest, LockedBitmapIsBusy) {
  TGPBitmap bitmap(8, 4), other(8, 4);
  // Both graphics exist before the lock, so what fails below is the drawing and not their
  // construction.
  TGPGraphics onBitmap(&bitmap), onOther(&other);
  TBitmapData data, second;
  ASSERT_EQ(bitmap.LockBits(TGPRect(0, 0, 8, 4), ImageLockModeRead, PixelFormat32bppARGB, data), Ok);
  EXPECT_EQ(bitmap.LockBits(TGPRect(0, 0, 8, 4), ImageLockModeRead, PixelFormat32bppARGB, second), WrongState);
  TGPPen pen(0xFF000000, 2.0f);
  TGPGraphicsPath path;
  path.AddLine(0, 1, 8, 1);
  // A locked bitmap is busy as a drawing target and, on the next line, as the source of a drawing
  // on another bitmap.
  EXPECT_EQ(onBitmap.DrawPath(&pen, &path), ObjectBusy);
  EXPECT_EQ(onOther.DrawImage(&bitmap, 0, 0), ObjectBusy);
  TBitmapData stranger;
  // UnlockBits takes only data whose Reserved value matches the current lock. The refusal keeps
  // the lock in place, as the successful unlock after it shows.
  stranger.Reserved = data.Reserved + 1;
  EXPECT_EQ(bitmap.UnlockBits(stranger), InvalidParameter);
  ASSERT_EQ(bitmap.UnlockBits(data), Ok);
  EXPECT_EQ(onBitmap.DrawPath(&pen, &path), Ok);
  EXPECT_TRUE(AllTransparent(other));
}

TEST(CloneTest, CopyIsIndependentOfItsSource) {
  TGPBitmap source(10, 10);
  TGPPen pen(0xFF0000FF, 1.0f);
  ASSERT_EQ(StrokeLine(source, pen, 0, 2, 10, 2, false), Ok);
  std::unique_ptr<TGPImage> image(source.Clone());
  // Clone returns the base type and leaves the caller to delete it; the cast checks that the copy
  // of a bitmap is a bitmap again.
  auto* copy = dynamic_cast<TGPBitmap*>(image.get());
  ASSERT_NE(copy, nullptr);
  ASSERT_EQ(copy->GetLastStatus(), Ok);
  EXPECT_EQ(copy->GetWidth(), 10u);
  EXPECT_EQ(copy->GetHeight(), 10u);
  EXPECT_EQ(PixelOf(*copy, 5, 2), 0xFF0000FFu);

  // Both sides are drawn on after the copy, row 5 in the source and row 8 in the copy. If they
  // shared pixel memory, each stroke would show up in the other.
  ASSERT_EQ(StrokeLine(source, pen, 0, 5, 10, 5, false), Ok);
  ASSERT_EQ(StrokeLine(*copy, pen, 0, 8, 10, 8, false), Ok);
  EXPECT_EQ(AlphaAt(*copy, 5, 5), 0);
  EXPECT_EQ(AlphaAt(source, 5, 8), 0);
}

TEST(HBitmapTest, KeepsAlphaOrCompositesOverTheBackground) {
  struct TCase {
    ARGB Background;
    std::uint32_t ExpectedCorner;  // premultiplied, where the source is transparent
  } cases[] = {{0, 0}, {0xFF0000FF, 0xFF0000FF}};
  for (const TCase& c : cases) {
    TGPBitmap bitmap(6, 4);
    TGPPen pen(0x80FF0000, 1.0f);
    ASSERT_EQ(StrokeLine(bitmap, pen, 0, 1, 6, 1, false), Ok);
    HBITMAP handle = nullptr;
    ASSERT_EQ(bitmap.GetHBITMAP(c.Background, handle), Ok);
    // The caller owns the handle, so it is freed at the end of each pass, even when an ASSERT
    // leaves early.
    std::unique_ptr<BitmapHandle> owned(handle);
    ASSERT_NE(owned->Surface, nullptr);
    EXPECT_EQ(cairo_image_surface_get_width(owned->Surface), 6);
    EXPECT_EQ(cairo_image_surface_get_height(owned->Surface), 4);
    EXPECT_EQ(cairo_image_surface_get_format(owned->Surface), CAIRO_FORMAT_ARGB32);
    // Cairo requires a flush before the pixel memory is read directly.
    cairo_surface_flush(owned->Surface);
    auto pixel = [&](int x, int y) {
      const auto* row = cairo_image_surface_get_data(owned->Surface) + y * cairo_image_surface_get_stride(owned->Surface);
      return reinterpret_cast<const std::uint32_t*>(row)[x];
    };
    // Row 3 lies below the stroke on row 1, so only the background reaches this pixel.
    EXPECT_EQ(pixel(0, 3), c.ExpectedCorner) << std::hex << c.Background;
    // Without a background the line keeps its alpha of 0x80. Over opaque blue it becomes 128 + 255
    // * (1 - 128 / 255) = 255.
    if (c.Background == 0) EXPECT_EQ(pixel(3, 1) >> 24, 0x80u);
    else EXPECT_EQ(pixel(3, 1) >> 24, 0xFFu);
  }
}

TEST(DrawImageTest, PlacesTheTopLeftPixelExactlyUnscaled) {
  TGPBitmap source(4, 3), target(16, 16);
  Fill(source, Pattern);
  TGPGraphics graphics(&target);
  ASSERT_EQ(graphics.DrawImage(&source, 5, 6), Ok);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      // A 4 x 3 image at (5, 6) covers columns 5 to 8 and rows 6 to 8. All 256 target pixels are
      // compared exactly, so a half-pixel shift or a blended edge fails.
      const bool inside = x >= 5 && x < 9 && y >= 6 && y < 9;
      EXPECT_EQ(PixelOf(target, x, y), inside ? Pattern(x - 5, y - 6) : 0u) << x << "," << y;
    }
}

TEST(DrawImageTest, CopiesTheSourceRectangleOneToOne) {
  TGPBitmap source(8, 8), target(3, 2);
  Fill(source, Pattern);
  TGPGraphics graphics(&target);
  // Source and destination are both 3 x 2, so nothing is scaled: target (0, 0) takes source (2,
  // 5), which is 0xFF205040.
  ASSERT_EQ(graphics.DrawImage(&source, TGPRect(0, 0, 3, 2), 2, 5, 3, 2, UnitPixel), Ok);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(PixelOf(target, x, y), Pattern(x + 2, y + 5));
  EXPECT_EQ(graphics.DrawImage(&source, TGPRect(0, 0, 3, 2), 2, 5, 3, 2, UnitWorld), NotImplemented);
  // A source rectangle of zero width has no scale to the destination, so it is refused.
  EXPECT_EQ(graphics.DrawImage(&source, TGPRect(0, 0, 3, 2), 2, 5, 0, 2, UnitPixel), InvalidParameter);
}

TEST(DrawImageTest, ScalesToTheDestination) {
  TGPBitmap source(2, 2), target(10, 10);
  Fill(source, [](int, int) { return ARGB{0xFF00FF00}; });
  TGPGraphics graphics(&target);
  // The 2 x 2 source becomes twice as wide and three times as high. AlphaExtent counts even alpha
  // 1, so a faint fringe outside the destination rectangle would fail the checks below.
  ASSERT_EQ(graphics.DrawImage(&source, TGPRect(2, 3, 4, 6), 0, 0, 2, 2, UnitPixel), Ok);
  const TAlphaExtent e = AlphaExtent(target);
  EXPECT_EQ(e.Left, 2);
  EXPECT_EQ(e.Top, 3);
  EXPECT_EQ(e.Width(), 4);
  EXPECT_EQ(e.Height(), 6);
}

TEST(DrawImageTest, CompositesOverWhatIsThere) {
  TGPBitmap source(1, 1), target(1, 1);
  Fill(source, [](int, int) { return ARGB{0x80FF0000}; });
  Fill(target, [](int, int) { return ARGB{0xFF0000FF}; });
  TGPGraphics graphics(&target);
  ASSERT_EQ(graphics.DrawImage(&source, 0, 0), Ok);
  const ARGB result = PixelOf(target, 0, 0);
  EXPECT_EQ(result >> 24, 0xFFu);
  // Red contributes 255 * 128 / 255 = 128, and blue keeps 255 * (1 - 128 / 255) = 127. One step
  // either way is left for rounding.
  EXPECT_NEAR((result >> 16) & 255, 128, 1);
  EXPECT_NEAR(result & 255, 127, 1);
}

TEST(CanvasGraphicsTest, DrawsWithTheOriginAndClipOfTheCanvas) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 32, 32);
  DeviceContext dc;
  dc.Surface = surface;
  dc.OriginX = 10;
  dc.OriginY = 5;
  // The clip is in surface coordinates, not relative to the origin, and its right and bottom edges
  // are exclusive: columns 10 to 19, rows 5 to 14.
  dc.Clip = Rect(10, 5, 20, 15);
  {
    // The inner scope ends the graphics before the surface is read and destroyed.
    TGPGraphics graphics(&dc);
    ASSERT_EQ(graphics.GetLastStatus(), Ok);
    TGPPen pen(0xFF000000, 1.0f);
    TGPGraphicsPath path;
    // The origin moves the line to columns 5 to 40 of the surface, so the clip cuts it at both
    // ends, and to row 2 + 5 = 7.
    path.AddLine(-5, 2, 30, 2);
    ASSERT_EQ(graphics.DrawPath(&pen, &path), Ok);
  }
  cairo_surface_flush(surface);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      const auto* row = cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface);
      const std::uint32_t alpha = reinterpret_cast<const std::uint32_t*>(row)[x] >> 24;
      EXPECT_EQ(alpha, (y == 7 && x >= 10 && x < 20) ? 255u : 0u) << x << "," << y;
    }
  cairo_surface_destroy(surface);

  // The cast picks the device context constructor, since a bare nullptr would fit the one for
  // bitmaps as well.
  TGPGraphics none(static_cast<HDC>(nullptr));
  EXPECT_EQ(none.GetLastStatus(), InvalidParameter);
}

TEST(GraphicsTest, OutlivesItsBitmap) {
  auto bitmap = std::make_unique<TGPBitmap>(8, 8);
  TGPGraphics graphics(bitmap.get());
  // The graphics has to keep its drawing surface alive without the bitmap object, or the stroke
  // below would write to freed memory.
  bitmap.reset();
  TGPPen pen(0xFF000000, 1.0f);
  TGPGraphicsPath path;
  path.AddLine(0, 0, 7, 7);
  EXPECT_EQ(graphics.DrawPath(&pen, &path), Ok);
}

// Sizes that give a bitmap without an image: everything on it or with it fails, draws nothing.
class BadBitmapTest : public testing::TestWithParam<std::pair<Integer, Integer>> {};

TEST_P(BadBitmapTest, EveryOperationFailsAndDrawsNothing) {
  const auto [width, height] = GetParam();
  TGPBitmap bad(width, height);
  // The checks ask for a failure and not for one particular status, because zero, negative and
  // oversized dimensions all run through them.
  EXPECT_NE(bad.GetLastStatus(), Ok);
  EXPECT_EQ(bad.GetWidth(), 0u);
  EXPECT_EQ(bad.GetHeight(), 0u);

  TBitmapData data;
  EXPECT_NE(bad.LockBits(TGPRect(0, 0, 1, 1), ImageLockModeRead, PixelFormat32bppARGB, data), Ok);
  EXPECT_NE(bad.UnlockBits(data), Ok);
  ARGB color = 0;
  EXPECT_NE(bad.GetPixel(0, 0, color), Ok);
  // A non-null start value, so that the null check below proves that a failed call clears the
  // handle.
  HBITMAP handle = reinterpret_cast<HBITMAP>(1);
  EXPECT_NE(bad.GetHBITMAP(0, handle), Ok);
  EXPECT_EQ(handle, nullptr);
  // Clone still returns an object for the caller to delete; the failure shows in the status of the
  // copy.
  std::unique_ptr<TGPImage> clone(bad.Clone());
  ASSERT_NE(clone, nullptr);
  EXPECT_NE(clone->GetLastStatus(), Ok);
  CLSID bmp;
  ASSERT_GE(GetEncoderClsid("image/bmp", bmp), 0);
  // The directory should not exist, so no file is left behind even if Save got as far as opening
  // one.
  EXPECT_NE(bad.Save("/nonexistent-zo-dir/never.bmp", bmp), Ok);

  // A graphics on a bad bitmap carries the failure on: drawing fails, and so does merely setting a
  // mode.
  TGPGraphics onBad(&bad);
  EXPECT_NE(onBad.GetLastStatus(), Ok);
  TGPPen pen(0xFF000000, 3.0f);
  TGPGraphicsPath path;
  path.AddLine(0, 0, 5, 5);
  EXPECT_NE(onBad.DrawPath(&pen, &path), Ok);
  EXPECT_NE(onBad.SetSmoothingMode(SmoothingModeAntiAlias), Ok);

  // The reverse case, a bad source on a good target: both DrawImage overloads must fail without
  // colouring a pixel.
  TGPBitmap good(8, 8);
  TGPGraphics onGood(&good);
  EXPECT_NE(onGood.DrawImage(&bad, 0, 0), Ok);
  EXPECT_NE(onGood.DrawImage(&bad, TGPRect(0, 0, 4, 4), 0, 0, 4, 4, UnitPixel), Ok);
  EXPECT_TRUE(AllTransparent(good));
}

// 65536 x 1 needs little memory and still fails, so the length of a side is limited by itself. At
// 4 bytes a pixel, 40000 x 40000 comes to 6400000000 bytes, more than 32 bits can count.
INSTANTIATE_TEST_SUITE_P(Sizes, BadBitmapTest,
                         testing::Values(std::pair{0, 10}, std::pair{10, 0}, std::pair{-1, 10},
                                         std::pair{10, -5}, std::pair{65536, 1}, std::pair{100000, 100000},
                                         std::pair{40000, 40000}));

TEST(BadBitmapTest, OtherPixelFormatHoldsNoImage) {
  // The size is a good one, so the refusal comes from the pixel format alone.
  TGPBitmap bitmap(4, 4, 0x21808);
  EXPECT_EQ(bitmap.GetLastStatus(), InvalidParameter);
  EXPECT_EQ(bitmap.GetWidth(), 0u);
}

TEST(RegionTest, BoundsCoverEveryUnitedRectangle) {
  // In "runs of a scan" the left edge comes from the second run (8), the right from the third (20
  // + 1 = 21), the top from the first (2) and the bottom from the last (7 + 1 = 8), which gives 13
  // x 6. Rectangles with a zero or negative side must not stretch the box.
  struct TCase {
    const char* Name;
    std::vector<TGPRect> Rects;
    TGPRect Expected;
  } cases[] = {
      {"empty", {}, TGPRect(0, 0, 0, 0)},
      {"one run", {TGPRect(3, 4, 5, 1)}, TGPRect(3, 4, 5, 1)},
      {"runs of a scan",
       {TGPRect(10, 2, 3, 1), TGPRect(8, 3, 6, 1), TGPRect(20, 3, 1, 1), TGPRect(9, 7, 2, 1)},
       TGPRect(8, 2, 13, 6)},
      {"negative coordinates", {TGPRect(-4, -2, 2, 1), TGPRect(1, 1, 1, 1)}, TGPRect(-4, -2, 6, 4)},
      {"empty rectangles add nothing", {TGPRect(5, 5, 0, 3), TGPRect(1, 1, 2, 2), TGPRect(9, 9, 3, -1)},
       TGPRect(1, 1, 2, 2)},
  };
  // GetBounds needs a graphics, but its 1 x 1 bitmap does not clip the result: the expected boxes
  // reach far beyond it.
  TGPBitmap bitmap(1, 1);
  TGPGraphics graphics(&bitmap);
  for (const TCase& c : cases) {
    TGPRegion region;
    for (const TGPRect& r : c.Rects) ASSERT_EQ(region.Union(r), Ok);
    // Starts non-empty, so the empty region has to overwrite it.
    TGPRect bounds(1, 1, 1, 1);
    ASSERT_EQ(region.GetBounds(bounds, &graphics), Ok) << c.Name;
    EXPECT_EQ(bounds, c.Expected) << c.Name;
  }
}

TEST(RegionTest, MakeEmptyAndMissingGraphics) {
  TGPBitmap bitmap(1, 1);
  TGPGraphics graphics(&bitmap);
  TGPRegion region;
  region.Union(TGPRect(1, 2, 3, 4));
  TGPRect bounds;
  // A graphics is required even though the region holds a plain rectangle.
  EXPECT_EQ(region.GetBounds(bounds, nullptr), InvalidParameter);
  ASSERT_EQ(region.MakeEmpty(), Ok);
  ASSERT_EQ(region.GetBounds(bounds, &graphics), Ok);
  EXPECT_EQ(bounds, TGPRect(0, 0, 0, 0));
  region.Union(TGPRect(2147483000, 0, 600, 1));  // right edge beyond 32 bits
  region.Union(TGPRect(-2147483000, 0, 1, 1));
  // The united box would run from -2147483000 to 2147483600. Its width of 4294966600 does not fit
  // a signed 32-bit integer, so the call reports an overflow instead of a wrapped box.
  EXPECT_EQ(region.GetBounds(bounds, &graphics), ValueOverflow);
}

}  // namespace
