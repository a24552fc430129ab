// Encoders, saving images, start-up bookkeeping.
#include <cairo.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "rtl/BmpCodec.h"
#include "gdiplus/GdiPlusTestSupport.h"
#include "support/TempDir.h"

using namespace zo;

namespace {

TEST(EncoderTest, LookUpByMimeType) {
  // Expected is the encoder's index in the list, or -1 when there is none. Index 0 is a success,
  // so callers have to test for >= 0.
  struct TCase {
    const char* Mime;
    int Expected;
  } cases[] = {{"image/bmp", 0}, {"image/png", 1}, {"image/gif", -1}, {"", -1}};
  CLSID bmp, png;
  ASSERT_EQ(GetEncoderClsid("image/bmp", bmp), 0);
  ASSERT_EQ(GetEncoderClsid("image/png", png), 1);
  EXPECT_FALSE(bmp == png);
  for (const TCase& c : cases) {
    CLSID clsid;
    EXPECT_EQ(GetEncoderClsid(c.Mime, clsid), c.Expected) << c.Mime;
  }
}

TEST(EncoderTest, ListNeedsTheSizeItWasGiven) {
  UINT count = 0, size = 0;
  ASSERT_EQ(GetImageEncodersSize(count, size), Ok);
  ASSERT_EQ(count, 2u);
  // One entry more than the list needs, so the call with count + 1 below stays within the buffer
  // whatever it does.
  std::vector<ImageCodecInfo> infos(count + 1);
  EXPECT_EQ(GetImageEncoders(count, size, infos.data()), Ok);
  EXPECT_STREQ(infos[0].MimeType, "image/bmp");
  EXPECT_STREQ(infos[1].FilenameExtension, "*.PNG");
  // Count and size must both be passed back as they were given: a size one byte short is an
  // insufficient buffer, a count off by one in either direction an invalid parameter.
  EXPECT_EQ(GetImageEncoders(count, size - 1, infos.data()), InsufficientBuffer);
  EXPECT_EQ(GetImageEncoders(count - 1, size, infos.data()), InvalidParameter);
  EXPECT_EQ(GetImageEncoders(count + 1, size, infos.data()), InvalidParameter);
  EXPECT_EQ(GetImageEncoders(count, size, nullptr), InvalidParameter);
}

class SaveTest : public testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp makes gtest skip the test body, so no test runs without its
    // directory, encoders or image.
    ASSERT_FALSE(Dir.Path().empty());
    ASSERT_GE(GetEncoderClsid("image/bmp", Bmp), 0);
    ASSERT_GE(GetEncoderClsid("image/png", Png), 0);
    // an anti-aliased translucent line: every level of alpha from 0 to 0xC0
    TGPPen pen(0xC0FF8020, 3.0f);
    ASSERT_EQ(StrokeLine(Image, pen, 2, 3, 17, 9, true), Ok);
  }

  // gtest builds a new fixture for each test, so Entries() lists only what the running test has
  // saved.
  TTempDir Dir;
  CLSID Bmp, Png;
  TGPBitmap Image{20, 12};
};

TEST_F(SaveTest, BmpReadsBackWithTheSamePixelsAndAlpha) {
  const std::string path = Dir.File("line.bmp");
  ASSERT_EQ(Image.Save(path, Bmp), Ok);
  const TPixelImage read = ReadBmp(path);
  ASSERT_EQ(read.Width, 20);
  ASSERT_EQ(read.Height, 12);
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 20; ++x) {
      ARGB expected = 0;
      ASSERT_EQ(Image.GetPixel(x, y, expected), Ok);
      // The pixels are stored row by row from the top, 20 to a row. GetPixel gives straight alpha,
      // and the file must return the same value without any tolerance.
      EXPECT_EQ(read.Pixels[y * 20 + x], expected) << x << "," << y;
    }
  EXPECT_EQ(Dir.Entries(), std::vector<std::string>{"line.bmp"});  // no temporary left
}

TEST_F(SaveTest, FullyTransparentBmpStaysTransparent) {
  TGPBitmap empty(3, 2);
  const std::string path = Dir.File("empty.bmp");
  ASSERT_EQ(empty.Save(path, Bmp), Ok);
  const TPixelImage read = ReadBmp(path);
  // A reader that took a BMP with no alpha anywhere for an opaque one would return 0xFF000000 for
  // these six pixels.
  EXPECT_EQ(read.Pixels, std::vector<std::uint32_t>(6, 0));
}

TEST_F(SaveTest, PngReadsBackThroughCairo) {
  const std::string path = Dir.File("line.png");
  ASSERT_EQ(Image.Save(path, Png), Ok);
  cairo_surface_t* read = cairo_image_surface_create_from_png(path.c_str());
  ASSERT_EQ(cairo_surface_status(read), CAIRO_STATUS_SUCCESS);
  EXPECT_EQ(cairo_image_surface_get_width(read), 20);
  EXPECT_EQ(cairo_image_surface_get_height(read), 12);
  cairo_surface_flush(read);
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 20; ++x) {
      const auto* row = cairo_image_surface_get_data(read) + y * cairo_image_surface_get_stride(read);
      const std::uint32_t premultiplied = reinterpret_cast<const std::uint32_t*>(row)[x];
      // Only alpha is compared: cairo's colours are premultiplied and GetPixel's are not, but the
      // alpha is the same in both.
      EXPECT_EQ(static_cast<int>(premultiplied >> 24), AlphaAt(Image, x, y)) << x << "," << y;
    }
  cairo_surface_destroy(read);
}

TEST_F(SaveTest, OverwritesAnExistingFileKeepingItsMode) {
  const std::string path = Dir.File("again.bmp");
  ASSERT_EQ(TGPBitmap(1, 1).Save(path, Bmp), Ok);
  // Sets a mode that a newly created file would not usually get, so a save that replaced the file
  // without carrying the mode over shows up.
  ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
  ASSERT_EQ(Image.Save(path, Bmp), Ok);
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  // st_mode also holds the file type; the mask leaves just the permission bits.
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  // A width of 20 proves that the second image replaced the 1 x 1 one.
  EXPECT_EQ(ReadBmp(path).Width, 20);
}

TEST_F(SaveTest, UnwritableTargetFailsAndLeavesNoFile) {
  const std::string readOnly = Dir.File("readonly");
  const std::string directory = Dir.File("adir");
  // Mode 0500 lets the owner list and enter the directory but not create files in it.
  ASSERT_EQ(::mkdir(readOnly.c_str(), 0500), 0);
  ASSERT_EQ(::mkdir(directory.c_str(), 0700), 0);
  struct TCase {
    const char* Name;
    std::string Path;
    bool NeedsNonRoot;  // root writes into read-only directories
  } cases[] = {
      {"missing directory", Dir.File("missing/sub/out.bmp"), false},
      {"read-only directory", readOnly + "/out.bmp", true},
      {"path is a directory", directory, false},
  };
  for (const TCase& c : cases) {
    if (c.NeedsNonRoot && ::geteuid() == 0) continue;
    for (const CLSID& encoder : {Bmp, Png}) {
      EXPECT_NE(Image.Save(c.Path, encoder), Ok) << c.Name;
      // One of the paths is an existing directory, so the check asks for a regular file and not
      // for mere existence.
      EXPECT_FALSE(std::filesystem::is_regular_file(c.Path)) << c.Name;
    }
  }
  // A failed save must not leave a temporary file behind either, in the directories or next to
  // them; the two entries counted below are the directories themselves.
  EXPECT_TRUE(std::filesystem::is_empty(readOnly));
  EXPECT_TRUE(std::filesystem::is_empty(directory));
  EXPECT_EQ(Dir.Entries().size(), 2u);
  ::chmod(readOnly.c_str(), 0700);
}

TEST_F(SaveTest, RefusesUnknownEncoderParametersAndEmptyName) {
  CLSID unknown;
  unknown.D1 = 0x12345678;
  int parameters = 0;
  EXPECT_EQ(Image.Save(Dir.File("x.bmp"), unknown), InvalidParameter);
  // A non-null parameter pointer is enough for the refusal.
  EXPECT_EQ(Image.Save(Dir.File("x.bmp"), Bmp, &parameters), NotImplemented);
  EXPECT_EQ(Image.Save("", Bmp), InvalidParameter);
  // None of the refused calls may have created a file.
  EXPECT_TRUE(Dir.Entries().empty());
}

TEST(StartupTest, AcceptsVersionOneOnly) {
  // A value other than zero, so the check below shows that a failed start clears the token.
  std::uintptr_t token = 99;
  GdiplusStartupInput input;
  input.GdiplusVersion = 2;
  EXPECT_EQ(GdiplusStartup(token, &input, nullptr), UnsupportedGdiplusVersion);
  EXPECT_EQ(token, 0u);
  EXPECT_EQ(GdiplusStartup(token, nullptr, nullptr), InvalidParameter);
  input.GdiplusVersion = 1;
  ASSERT_EQ(GdiplusStartup(token, &input, nullptr), Ok);
  EXPECT_NE(token, 0u);
  EXPECT_TRUE(GdiplusStarted());
  // Ends what the successful start began, so the process is left in the stopped state for whatever
  // runs next.
  GdiplusShutdown(token);
  EXPECT_FALSE(GdiplusStarted());
}

}  // namespace
