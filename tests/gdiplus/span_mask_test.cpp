// A span mask drawn against the image it was made from drawn with DrawImage: pixel for pixel,
// on backgrounds of every alpha, partly outside the target and within a canvas's clip.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "rtl/GdiObjects.h"
#include "gdiplus/GdiPlusInternal.h"
#include "gdiplus/GdiPlusTestSupport.h"

using namespace zo;

namespace {

// Premultiplied pixels written in place.
void FillRaw(TGPBitmap& ABitmap, const std::function<std::uint32_t(int, int)>& APixelAt) {
  cairo_surface_t* surface = GPImageSurface(&ABitmap);
  cairo_surface_flush(surface);
  for (int y = 0; y < static_cast<int>(ABitmap.GetHeight()); ++y)
    for (int x = 0; x < static_cast<int>(ABitmap.GetWidth()); ++x) *SurfacePixel(surface, x, y) = APixelAt(x, y);
  cairo_surface_mark_dirty(surface);
}

std::uint32_t RawAt(cairo_surface_t* ASurface, int X, int Y) {
  cairo_surface_flush(ASurface);
  return *SurfacePixel(ASurface, X, Y);
}

constexpr ARGB Green = 0xFF008000;

struct SourceCase {
  const char* Name;
  Integer Width, Height;
  std::function<void(TGPBitmap&)> Draw;
  bool PixelRows;  // whether some rows must be kept as pixels
};

void PrintTo(const SourceCase& ACase, std::ostream* AOut) { *AOut << ACase.Name; }

void Stroke(TGPBitmap& ABitmap, Single APen, bool AArrow, bool AAntiAlias, Single X1, Single Y1, Single X2, Single Y2) {
  TGPPen pen(Green, APen);
  TGPAdjustableArrowCap cap(4.5f, 3.3f, true);
  if (AArrow) pen.SetCustomStartCap(&cap);
  StrokeLine(ABitmap, pen, X1, Y1, X2, Y2, AAntiAlias);
}

const SourceCase Sources[] = {
    {"anti-aliased stroke with an arrowhead", 80, 70, [](TGPBitmap& B) { Stroke(B, 3.0f, true, true, 5, 5, 72, 62); },
     true},
    {"aliased 1 px line", 40, 30, [](TGPBitmap& B) { Stroke(B, 1.0f, false, false, 0, 0, 39, 29); }, false},
    {"fully covered", 6, 4, [](TGPBitmap& B) { FillRaw(B, [](int, int) { return Green; }); }, false},
    // Row 0 the colour at some coverage, row 1 empty, row 2 a pixel that is not the colour
    // times its alpha, row 3 full but for a hole in the middle.
    {"hand-made rows", 7, 4,
     [](TGPBitmap& B) {
       FillRaw(B, [](int x, int y) -> std::uint32_t {
         switch (y) {
           case 0: return x == 2 ? 0x80004000u : x == 4 ? 0x01000100u : 0;
           case 2: return x == 3 ? 0x40201000u : x == 5 ? 0xFF008000u : 0;
           case 3: return x == 3 ? 0 : Green;
           default: return 0;
         }
       });
     },
     true},
    {"translucent colour", 20, 20, [](TGPBitmap& B) { FillRaw(B, [](int x, int y) { return x == y ? 0x80400000u : 0; }); },
     true},
    {"nothing", 5, 5, [](TGPBitmap&) {}, false},
};

// A background of every alpha, opaque, translucent and transparent.
std::uint32_t Background(int X, int Y) {
  const std::uint32_t a = (X * 7 + Y * 13) % 4 == 0 ? 0 : (X * 37 + Y * 11) & 255;
  auto channel = [a](int v) { return static_cast<std::uint32_t>(v & 255) * a / 255; };
  return a << 24 | channel(X * 9) << 16 | channel(Y * 5) << 8 | channel(X + Y);
}

class SpanMask : public ::testing::TestWithParam<SourceCase> {
 protected:
  void SetUp() override {
    const SourceCase& c = GetParam();
    Source = std::make_unique<TGPBitmap>(c.Width, c.Height);
    c.Draw(*Source);
    ASSERT_TRUE(Mask.Assign(*Source, Green));
  }
  std::unique_ptr<TGPBitmap> Source;
  TGPSpanMask Mask;
};

TEST_P(SpanMask, KeepsTheRowsItNeeds) {
  const SourceCase& c = GetParam();
  const Integer pixelRows = Mask.GetPixelRowCount();
  EXPECT_EQ(pixelRows > 0, c.PixelRows);
  // A coverage row holds a byte per pixel of its run, a pixel row four; each row a run of four.
  const std::size_t table = 4u * c.Height;
  if (!c.PixelRows) {
    EXPECT_LE(Mask.GetByteSize(), std::size_t(c.Width) * c.Height + table);
  }
  EXPECT_LE(Mask.GetByteSize(), std::size_t(4) * c.Width * c.Height + 4u * c.Height);
}

TEST_P(SpanMask, DrawsAsTheImageIntoABitmap) {
  const TPoint places[] = {{10, 7}, {-5, -3}, {70, 60}, {-200, 40}, {300, 300}};
  for (const TPoint& at : places) {
    SCOPED_TRACE(std::to_string(at.X) + "," + std::to_string(at.Y));
    TGPBitmap expected(90, 80), got(90, 80);
    FillRaw(expected, Background);
    FillRaw(got, Background);
    {
      TGPGraphics graphics(&expected);
      graphics.DrawImage(Source.get(), at.X, at.Y);
    }
    {
      TGPGraphics graphics(&got);
      ASSERT_EQ(graphics.DrawSpanMask(&Mask, at.X, at.Y), Ok);
    }
    for (int y = 0; y < 80; ++y)
      for (int x = 0; x < 90; ++x)
        ASSERT_EQ(RawAt(GPImageSurface(&got), x, y), RawAt(GPImageSurface(&expected), x, y)) << x << "," << y;
  }
}

TEST_P(SpanMask, DrawsAsTheImageWithinACanvasClip) {
  auto paint = [&](bool AMask) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 60, 50);
    cairo_surface_flush(surface);
    for (int y = 0; y < 50; ++y)
      for (int x = 0; x < 60; ++x) *SurfacePixel(surface, x, y) = Background(x, y);
    cairo_surface_mark_dirty(surface);
    DeviceContext dc;
    dc.Surface = surface;
    dc.OriginX = 9;
    dc.OriginY = -4;
    dc.Clip = Rect(12, 3, 41, 70);  // beyond the surface's bottom
    TGPGraphics graphics(&dc);
    EXPECT_EQ(AMask ? graphics.DrawSpanMask(&Mask, -2, 5) : graphics.DrawImage(Source.get(), -2, 5), Ok);
    return surface;
  };
  cairo_surface_t* expected = paint(false);
  cairo_surface_t* got = paint(true);
  for (int y = 0; y < 50; ++y)
    for (int x = 0; x < 60; ++x) EXPECT_EQ(RawAt(got, x, y), RawAt(expected, x, y)) << x << "," << y;
  cairo_surface_destroy(expected);
  cairo_surface_destroy(got);
}

// Trimmed to the coloured box, found in the same pass: the box GetOpaqueBounds gives, drawn at
// its place as the whole image draws.
TEST_P(SpanMask, TrimmedToItsColouredBoxDrawsAsTheImage) {
  TGPSpanMask trimmed;
  TGPRect ink, opaque;
  ASSERT_TRUE(trimmed.AssignInk(*Source, Green, ink));
  ASSERT_EQ(Source->GetOpaqueBounds(opaque), Ok);
  EXPECT_EQ(ink.X, opaque.X);
  EXPECT_EQ(ink.Y, opaque.Y);
  EXPECT_EQ(ink.Width, opaque.Width);
  EXPECT_EQ(ink.Height, opaque.Height);
  EXPECT_EQ(trimmed.IsEmpty(), ink.Width == 0);
  if (trimmed.IsEmpty()) return;
  EXPECT_LE(trimmed.GetByteSize(), Mask.GetByteSize());
  TGPBitmap expected(90, 80), got(90, 80);
  FillRaw(expected, Background);
  FillRaw(got, Background);
  {
    TGPGraphics graphics(&expected);
    ASSERT_EQ(graphics.DrawSpanMask(&Mask, 3, 4), Ok);
  }
  {
    TGPGraphics graphics(&got);
    ASSERT_EQ(graphics.DrawSpanMask(&trimmed, 3 + ink.X, 4 + ink.Y), Ok);
  }
  for (int y = 0; y < 80; ++y)
    for (int x = 0; x < 90; ++x)
      ASSERT_EQ(RawAt(GPImageSurface(&got), x, y), RawAt(GPImageSurface(&expected), x, y)) << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(Sources, SpanMask, ::testing::ValuesIn(Sources), [](const auto& AInfo) {
  std::string name = AInfo.param.Name;
  for (char& ch : name)
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return name;
});

TEST(SpanMaskTest, RefusesWhatItCannotKeep) {
  TGPSpanMask mask;
  EXPECT_FALSE(mask.Assign(TGPBitmap(0, 0), Green));
  EXPECT_FALSE(mask.Assign(TGPBitmap(40000, 1), Green));  // beyond the platform's limit: no image
  EXPECT_FALSE(TGPSpanMask::SizeSupported(32768, 1));      // wider than a run can say
  EXPECT_TRUE(TGPSpanMask::SizeSupported(32767, 1));
  TGPBitmap locked(4, 4);
  TBitmapData data;
  ASSERT_EQ(locked.LockBits(TGPRect(0, 0, 4, 4), ImageLockModeRead, PixelFormat32bppARGB, data), Ok);
  EXPECT_FALSE(mask.Assign(locked, Green));
  locked.UnlockBits(data);
  EXPECT_TRUE(mask.IsEmpty());
  EXPECT_EQ(mask.GetByteSize(), 0u);

  TGPBitmap target(4, 4);
  TGPGraphics graphics(&target);
  EXPECT_EQ(graphics.DrawSpanMask(nullptr, 0, 0), InvalidParameter);
  EXPECT_EQ(graphics.DrawSpanMask(&mask, 0, 0), Ok);  // an empty mask draws nothing
  EXPECT_TRUE(AllTransparent(target));
}

}  // namespace
