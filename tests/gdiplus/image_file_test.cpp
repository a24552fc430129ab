// Saving an image by its file name's extension.
#include <cairo.h>

#include <filesystem>
#include <fstream>

#include <zo/gdiplus/ImageFile.h>
#include <zo/rtl/SysUtils.h>
#include "rtl/BmpCodec.h"
#include "gdiplus/GdiPlusTestSupport.h"
#include "support/TempDir.h"

using namespace zo;

namespace {

// Saves a small bitmap with SaveImageToFile into a temporary directory and inspects what arrives
// there. The fixture strokes a line into the image before each test, and Failure turns a thrown
// Exception into its message so that success and refusal can both be compared as strings.
// Successful saves are checked by their leading bytes or by reading the pixels back, refused ones
// by their message and by the directory staying empty.
std::string Head(const std::string& APath, std::size_t ACount) {
  std::ifstream in(APath, std::ios::binary);
  std::string bytes(ACount, '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(ACount));
  // A file that is short or cannot be opened gives a shorter or empty string, which then fails the
  // comparison instead of matching padding.
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  return bytes;
}

class ImageFileTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(Dir.Path().empty());
    // Translucent and anti-aliased, so the pixels compared later include partial alpha.
    TGPPen pen(0xC0FF8020, 3.0f);
    ASSERT_EQ(StrokeLine(Image, pen, 2, 3, 17, 9, true), Ok);
  }
  // The message of what SaveImageToFile throws, or "" when it does not.
  static std::string Failure(const TGPImage& AImage, const std::string& APath) {
    try {
      SaveImageToFile(AImage, APath);
    } catch (const Exception& e) {
      return e.what();
    }
    return "";
  }

  TTempDir Dir;
  TGPBitmap Image{20, 12};
};

TEST_F(ImageFileTest, TheExtensionChoosesTheFormatInAnyCase) {
  struct TCase {
    const char* Name;
    const char* Magic;
  } cases[] = {{"a.png", "\x89PNG"}, {"b.PNG", "\x89PNG"}, {"c.bmp", "BM"}, {"d.Bmp", "BM"},
               {"dotted.name.png", "\x89PNG"}};
  for (const TCase& c : cases) {
    const std::string path = Dir.File(c.Name);
    ASSERT_EQ(Failure(Image, path), "") << c.Name;
    // The magic's own length sets how much is read: four bytes for PNG, two for BMP.
    EXPECT_EQ(Head(path, std::string(c.Magic).size()), c.Magic) << c.Name;
  }
}

TEST_F(ImageFileTest, BmpHoldsTheImagesPixels) {
  const std::string path = Dir.File("line.bmp");
  SaveImageToFile(Image, path);
  const TPixelImage read = ReadBmp(path);
  ASSERT_EQ(read.Width, 20);
  ASSERT_EQ(read.Height, 12);
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 20; ++x) {
      ARGB expected = 0;
      ASSERT_EQ(Image.GetPixel(x, y, expected), Ok);
      // Pixels are expected row by row from the top, so x = 2, y = 3 is index 62, with alpha kept
      // exactly.
      EXPECT_EQ(read.Pixels[y * 20 + x], expected) << x << "," << y;
    }
}

TEST_F(ImageFileTest, RefusalsNameTheFileAndTheReasonAndLeaveNothing) {
  const std::string missingDir = Dir.File("missing/out.png");
  struct TCase {
    std::string Path;
    const char* Reason;
  } cases[] = {
      {Dir.File("out.jpg"), "unknown extension '.jpg'; use .png or .bmp"},
      {Dir.File("out"), "the file name has no extension"},
      {Dir.File("dir.png/out"), "the file name has no extension"},
      {missingDir, "missing"},  // the writer's reason names the directory
  };
  for (const TCase& c : cases) {
    const std::string message = Failure(Image, c.Path);
    EXPECT_NE(message.find("'" + c.Path + "'"), std::string::npos) << message;
    EXPECT_NE(message.find(c.Reason), std::string::npos) << message;
  }
  // The missing directory must not have been created either.
  EXPECT_TRUE(Dir.Entries().empty());
}

TEST_F(ImageFileTest, AnImageWithoutPictureOrLockedIsRefused) {
  EXPECT_NE(Failure(TGPBitmap(0, 5), Dir.File("x.png")).find("holds no picture"), std::string::npos);
  TBitmapData data;
  // The lock is held across the save and released only afterwards; even a read lock must make the
  // save fail.
  ASSERT_EQ(Image.LockBits(TGPRect(0, 0, 20, 12), ImageLockModeRead, PixelFormat32bppARGB, data), Ok);
  EXPECT_NE(Failure(Image, Dir.File("x.bmp")).find("locked"), std::string::npos);
  ASSERT_EQ(Image.UnlockBits(data), Ok);
  EXPECT_TRUE(Dir.Entries().empty());
}

}  // namespace
