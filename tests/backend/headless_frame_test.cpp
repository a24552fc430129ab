// The headless window's frame: creation, presenting dirty rectangles, pixels, screenshots.
#include <gtest/gtest.h>

#include <cairo.h>

#include <filesystem>
#include <memory>
#include <vector>

#include <zo/backend/HeadlessWindowSystem.h>
#include <zo/rtl/SysUtils.h>
#include "support/TempDir.h"

using namespace zo;

using namespace backend;

namespace {

// A back buffer filled with one premultiplied B, G, R, A pixel.
struct Buffer {
  // The size_t cast comes before the multiplication, so the pixel count is computed in size_t and
  // not in int. Both sides must be non-negative.
  Buffer(int AWidth, int AHeight, std::uint32_t APixel)
      : Width(AWidth), Height(AHeight), Pixels(static_cast<std::size_t>(AWidth) * AHeight, APixel) {}
  // The view points into Pixels and is valid only while the Buffer lives. A call such as
  // Ws.Present(Buffer(8, 6, Red).View(), ...) works because the temporary survives until the end
  // of the full expression. Rows carry no padding, so the stride is exactly Width * 4 bytes.
  FrameView View() const {
    return {reinterpret_cast<const std::uint8_t*>(Pixels.data()), Width * 4, Width, Height};
  }
  int Width, Height;
  std::vector<std::uint32_t> Pixels;  // native 0xAARRGGBB, as Cairo's ARGB32
};

// Both colours are fully opaque, so their premultiplied and straight forms are equal and PixelAt
// can be compared with them directly.
constexpr std::uint32_t Red = 0xFFFF0000, Blue = 0xFF0000FF;

TEST(HeadlessWindow, CreateKeepsTheClientAreaOnScreen) {
  struct Row { Integer Left, Top, Width, Height, WantLeft, WantTop; };
  // The third row shows the clamping: a 640 x 480 window asked for at (1900, 1000) is pulled back
  // to (1280, 600), which puts its far corner at (1920, 1080). The top-left limit wins over the
  // bottom-right one, so the oversized window starts at (0, 0) and still keeps its requested size.
  const Row Rows[] = {
      {100, 50, 640, 480, 100, 50},
      {-50, -10, 640, 480, 0, 0},
      {1900, 1000, 640, 480, 1280, 600},
      {1280, 600, 640, 480, 1280, 600},  // exactly fits
      {10, 10, 3000, 2000, 0, 0},        // larger than the screen
  };
  for (const Row& R : Rows) {
    SCOPED_TRACE(testing::Message() << R.Left << "," << R.Top);
    HeadlessWindowSystem Ws;
    Ws.CreateWindow({"t", R.Width, R.Height, R.Left, R.Top});
    EXPECT_EQ(Ws.ClientOrigin(), Point(R.WantLeft, R.WantTop));
    EXPECT_EQ(Ws.FrameWidth(), R.Width);
    EXPECT_EQ(Ws.FrameHeight(), R.Height);
    EXPECT_EQ(Ws.PixelAt(0, 0), 0u);  // nothing presented yet
  }
}

TEST(HeadlessWindow, AbsurdSizesThrow) {
  // A side must lie between 1 and 16384, and one bad side is enough to refuse the window. The rows
  // try zero, negative and one-too-large values on each axis.
  const TPoint Sizes[] = {{0, 10}, {10, 0}, {-1, 5}, {5, -100000}, {16385, 10}, {10, 16385}};
  for (TPoint S : Sizes) {
    SCOPED_TRACE(testing::Message() << S.X << " x " << S.Y);
    HeadlessWindowSystem Ws;
    EXPECT_THROW(Ws.CreateWindow({"t", S.X, S.Y}), Exception);
    EXPECT_FALSE(Ws.HasWindow());
  }
  HeadlessWindowSystem Ws;
  // The largest width and the smallest height are both still accepted. This window also serves as
  // the state that the failing resize below must leave alone.
  Ws.CreateWindow({"t", 16384, 1});
  EXPECT_TRUE(Ws.HasWindow());
  // A plain try block replaces EXPECT_THROW because the message is checked too: it has to name the
  // refused size.
  try {
    Ws.Resize(0, 20);
    FAIL() << "no exception";
  } catch (const Exception& E) {
    EXPECT_NE(E.Message().find("0 x 20"), std::string::npos) << E.Message();
  }
  EXPECT_EQ(Ws.FrameWidth(), 16384);  // the failed resize changed nothing
}

TEST(HeadlessWindow, PresentCopiesOnlyTheDirtyRectangles) {
  HeadlessWindowSystem Ws;
  Ws.CreateWindow({"t", 8, 6});
  // Right and bottom are exclusive, so this rectangle covers columns 1 and 2 of rows 1 and 2.
  Ws.Present(Buffer(8, 6, Red).View(), {Rect(1, 1, 3, 3)});
  // Two of these rectangles reach outside the 8 x 6 frame: clipping leaves the single pixel (0, 0)
  // of one and (7, 5) of the other.
  Ws.Present(Buffer(8, 6, Blue).View(), {Rect(2, 2, 4, 4), Rect(-5, -5, 1, 1), Rect(7, 5, 100, 100)});

  struct Row { Integer X, Y; std::uint32_t Want; };
  const Row Rows[] = {
      {1, 1, Red}, {2, 1, Red}, {1, 2, Red},    // first present, not covered again
      {2, 2, Blue}, {3, 3, Blue},               // second present
      {3, 1, 0}, {4, 4, 0}, {1, 3, 0},          // right and bottom edges are outside
      {0, 0, Blue}, {7, 5, Blue},               // rectangles clipped to the frame
      {6, 5, 0}, {7, 4, 0},
  };
  for (const Row& R : Rows) EXPECT_EQ(Ws.PixelAt(R.X, R.Y), R.Want) << R.X << "," << R.Y;
  // The count goes up once per Present call, however many rectangles the call carries, and
  // LastPresented holds the list of the latest call.
  EXPECT_EQ(Ws.PresentCount(), 2);
  EXPECT_EQ(Ws.LastPresented().size(), 3u);
  EXPECT_EQ(Ws.LastPresented()[0], Rect(2, 2, 4, 4));
}

TEST(HeadlessWindow, PresentOfASmallerBufferCopiesWhatItHas) {
  HeadlessWindowSystem Ws;
  Ws.CreateWindow({"t", 8, 6});
  // The dirty rectangle is larger than the 4 x 3 source, so copying has to stop at the source's
  // edges as well. Pixel (3, 2) is the last one available; its neighbours to the right and below
  // stay 0.
  Ws.Present(Buffer(4, 3, Red).View(), {Rect(0, 0, 8, 6)});
  EXPECT_EQ(Ws.PixelAt(3, 2), Red);
  EXPECT_EQ(Ws.PixelAt(4, 2), 0u);
  EXPECT_EQ(Ws.PixelAt(3, 3), 0u);
}

TEST(HeadlessWindow, PixelAtReturnsStraightAlpha) {
  struct Row { std::uint32_t Premultiplied, Want; };
  // Each channel is multiplied by 255, divided by alpha and rounded. For 0x80804020 that gives
  // 0x80 -> 255, 0x40 -> 127.5 -> 0x80 and 0x20 -> 63.75 -> 0x40. Alpha 0 has no quotient and
  // yields plain 0.
  const Row Rows[] = {
      {0xFF123456, 0xFF123456},
      {0x80804020, 0x80FF8040},  // half alpha doubles the channels
      {0x40200000, 0x40800000},
      {0x01010101, 0x01FFFFFF},
      {0x00000000, 0x00000000},
  };
  for (const Row& R : Rows) {
    HeadlessWindowSystem Ws;
    Ws.CreateWindow({"t", 2, 2});
    Ws.Present(Buffer(2, 2, R.Premultiplied).View(), {Rect(0, 0, 2, 2)});
    EXPECT_EQ(Ws.PixelAt(1, 1), R.Want) << std::hex << R.Premultiplied;
  }
  HeadlessWindowSystem Ws;
  Ws.CreateWindow({"t", 2, 2});
  Ws.Present(Buffer(2, 2, Red).View(), {Rect(0, 0, 2, 2)});
  // Each point lies one pixel beyond a different edge of the 2 x 2 frame. Reading there gives 0
  // and no exception.
  for (TPoint P : {Point(-1, 0), Point(0, -1), Point(2, 0), Point(0, 2)})
    EXPECT_EQ(Ws.PixelAt(P.X, P.Y), 0u) << P.X << "," << P.Y;
}

TEST(HeadlessWindow, ResizeKeepsTheTopLeftContent) {
  HeadlessWindowSystem Ws;
  Ws.CreateWindow({"t", 4, 4});
  Ws.Present(Buffer(4, 4, Red).View(), {Rect(0, 0, 4, 4)});
  // One side grows while the other shrinks, so a single call covers both the added columns and the
  // lost rows.
  Ws.Resize(6, 2);
  EXPECT_EQ(Ws.FrameWidth(), 6);
  EXPECT_EQ(Ws.FrameHeight(), 2);
  EXPECT_EQ(Ws.PixelAt(3, 1), Red);
  EXPECT_EQ(Ws.PixelAt(4, 1), 0u);  // new area is transparent
  EXPECT_EQ(Ws.PixelAt(3, 2), 0u);  // cut off
}

TEST(HeadlessWindow, WithoutAWindowNothingIsPresented) {
  HeadlessWindowSystem Ws;
  // Presenting without a window is ignored and not counted, and a screenshot reports failure by
  // returning false, whereas Resize throws.
  Ws.Present(Buffer(2, 2, Red).View(), {Rect(0, 0, 2, 2)});
  EXPECT_EQ(Ws.PresentCount(), 0);
  EXPECT_EQ(Ws.PixelAt(0, 0), 0u);
  EXPECT_THROW(Ws.Resize(10, 10), Exception);
  EXPECT_FALSE(Ws.SaveScreenshot("/tmp/never-written.png"));
}

// A whole frame presented as kept is the window's picture until the window takes its own copy;
// a partial one is copied at once. A frame no longer kept is never read again.
TEST(HeadlessWindow, AKeptFrameIsShownUntilTheWindowTakesItsOwnCopy) {
  // The step taken between presenting the first frame and reading a pixel back.
  enum class Then { Nothing, Release, Expose, Resize, CopiedPresent, Destroy };
  const TRect Whole = Rect(0, 0, 4, 4), Corner = Rect(0, 0, 1, 1);
  struct Row { const char* Name; TRect First; Then Step; TPoint At; std::uint32_t Want; };
  const Row Rows[] = {
      {"kept", Whole, Then::Nothing, {1, 1}, Red},
      {"released", Whole, Then::Release, {1, 1}, Red},
      {"exposed", Whole, Then::Expose, {1, 1}, 0},
      {"resized", Whole, Then::Resize, {1, 1}, Red},
      {"resized, new area", Whole, Then::Resize, {5, 5}, 0},
      {"copied present, outside it", Whole, Then::CopiedPresent, {1, 1}, Red},
      {"copied present, inside it", Whole, Then::CopiedPresent, {3, 3}, Blue},
      {"destroyed", Whole, Then::Destroy, {1, 1}, 0},
      {"partial, inside it", Corner, Then::Nothing, {0, 0}, Red},
      {"partial, outside it", Corner, Then::Nothing, {2, 2}, 0},
  };
  for (const Row& R : Rows) {
    SCOPED_TRACE(R.Name);
    HeadlessWindowSystem Ws;
    Ws.CreateWindow({"t", 4, 4});
    // Held by pointer so that the pixels can be freed while the window is still alive.
    auto first = std::make_unique<Buffer>(4, 4, Red);
    FrameView kept = first->View();
    kept.Kept = true;
    Ws.Present(kept, {R.First});
    Buffer second(4, 4, Blue);
    switch (R.Step) {
      case Then::Nothing: break;
      case Then::Release: Ws.ReleaseKeptFrame(); break;
      case Then::Expose: Ws.Expose(); break;
      case Then::Resize: Ws.Resize(6, 6); break;
      // The window must take over the kept red picture before it applies this partial blue one,
      // otherwise (1, 1) outside the rectangle would lose its colour.
      case Then::CopiedPresent: Ws.Present(second.View(), {Rect(2, 2, 4, 4)}); break;
      case Then::Destroy: Ws.DestroyWindow(); break;
    }
    // The frame is freed before the pixel is read, which proves that the window no longer depends
    // on it. The row "kept" is the exception: there the window still shows the buffer itself, so
    // freeing it would leave PixelAt reading released memory.
    if (R.Step != Then::Nothing || R.First != Whole) first.reset();
    EXPECT_EQ(Ws.PixelAt(R.At.X, R.At.Y), R.Want);
  }
}

class Screenshot : public testing::Test {
 protected:
  // FPath is built from FTemp in its initialiser, so FTemp has to stay declared first.
  TTempDir FTemp;
  std::string FPath = FTemp.File("shot.png");
};

TEST_F(Screenshot, WritesAPngCairoReadsBack) {
  HeadlessWindowSystem Ws;
  Ws.CreateWindow({"t", 7, 5});
  Ws.Present(Buffer(7, 5, Red).View(), {Rect(0, 0, 7, 5)});
  // A single blue pixel in the last corner makes a mirrored, shifted or truncated image fail the
  // comparison.
  Ws.Present(Buffer(7, 5, Blue).View(), {Rect(6, 4, 7, 5)});
  ASSERT_TRUE(Ws.SaveScreenshot(FPath));

  cairo_surface_t* S = cairo_image_surface_create_from_png(FPath.c_str());
  // Cairo reports a failed load through the surface's status and not through a null pointer.
  ASSERT_EQ(cairo_surface_status(S), CAIRO_STATUS_SUCCESS);
  EXPECT_EQ(cairo_image_surface_get_width(S), 7);
  EXPECT_EQ(cairo_image_surface_get_height(S), 5);
  // Cairo requires a flush before the pixel memory is accessed directly.
  cairo_surface_flush(S);
  const auto* Data = cairo_image_surface_get_data(S);
  const int Stride = cairo_image_surface_get_stride(S);
  // Rows are found through Cairo's stride, which is given in bytes, hence the arithmetic on the
  // byte pointer before the cast.
  auto At = [&](int X, int Y) { return *reinterpret_cast<const std::uint32_t*>(Data + Y * Stride + X * 4); };
  EXPECT_EQ(At(0, 0), Red);
  EXPECT_EQ(At(6, 4), Blue);
  cairo_surface_destroy(S);
}

TEST_F(Screenshot, FailsOnAnUnwritablePath) {
  HeadlessWindowSystem Ws;
  Ws.CreateWindow({"t", 2, 2});
  EXPECT_FALSE(Ws.SaveScreenshot("/nonexistent-dir/x/shot.png"));
}

}  // namespace
