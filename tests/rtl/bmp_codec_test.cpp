// BMP reading and writing, and the atomic file replacement under them.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>

#include <filesystem>
#include <fstream>
#include <iterator>

#include <zo/rtl/SysUtils.h>
#include <zo/rtl/Windows.h>
#include "rtl/BmpCodec.h"
#include "support/TempDir.h"

using namespace zo;

namespace {

// A BMP with a 40-byte header, the given palette (0x00RRGGBB) and raw rows (padding included).
struct TBmpSpec {
  std::int32_t Width = 2;
  std::int32_t Height = 2;  // negative: rows top-down
  std::uint16_t Bits = 24;
  std::uint32_t Compression = 0;
  // Left empty for 24 and 32 bits; its length also moves the pixel data and goes into the header.
  std::vector<std::uint32_t> Palette;
  // Written to the file unchanged, so a case has to supply bytes in file order, with each row
  // padded to a multiple of 4.
  std::vector<std::uint8_t> Rows;
};

// BMP numbers are little-endian, so the low byte goes first: Put(out, 0x0102, 2) appends 02 01.
// ABytes may be at most 4, the width of the value.
void Put(std::vector<std::uint8_t>& AOut, std::uint32_t AValue, int ABytes) {
  for (int i = 0; i < ABytes; ++i) AOut.push_back((AValue >> (8 * i)) & 0xFF);
}

std::vector<std::uint8_t> Encode(const TBmpSpec& ASpec) {
  // The pixels follow the 14-byte file header, the 40-byte info header and 4 bytes per palette
  // entry. Without a palette that is 54; two entries make it 62.
  const std::uint32_t offset = 14 + 40 + 4 * static_cast<std::uint32_t>(ASpec.Palette.size());
  std::vector<std::uint8_t> out = {'B', 'M'};
  Put(out, offset + static_cast<std::uint32_t>(ASpec.Rows.size()), 4);
  Put(out, 0, 4);
  Put(out, offset, 4);
  Put(out, 40, 4);
  Put(out, static_cast<std::uint32_t>(ASpec.Width), 4);
  // The cast keeps the two's complement bits, so a height of -2 is stored as 0xFFFFFFFE and reads
  // back as negative.
  Put(out, static_cast<std::uint32_t>(ASpec.Height), 4);
  Put(out, 1, 2);
  Put(out, ASpec.Bits, 2);
  Put(out, ASpec.Compression, 4);
  Put(out, static_cast<std::uint32_t>(ASpec.Rows.size()), 4);
  Put(out, 2835, 4);
  Put(out, 2835, 4);
  Put(out, static_cast<std::uint32_t>(ASpec.Palette.size()), 4);
  Put(out, 0, 4);
  // Low byte first turns 0x00RRGGBB into blue, green, red, 0, the order of a palette entry in the
  // file.
  for (std::uint32_t color : ASpec.Palette) Put(out, color, 4);
  out.insert(out.end(), ASpec.Rows.begin(), ASpec.Rows.end());
  return out;
}

// 2 x 2, 24 bits, bottom-up: top row blue, white; bottom row red, green.
TBmpSpec Small24() {
  TBmpSpec spec;
  // Two pixels of 3 bytes make 6, so each row carries 2 bytes of padding. Channels are stored blue
  // first: 0, 0, 255 is red.
  spec.Rows = {0, 0, 255, 0, 255, 0, 0, 0,          // bottom: red, green, padding
               255, 0, 0, 255, 255, 255, 0, 0};     // top: blue, white, padding
  return spec;
}

void WriteBytes(const std::string& APath, const std::vector<std::uint8_t>& ABytes) {
  // The stream is a temporary, so it is flushed and closed at the end of the statement and the
  // file can be read as soon as this returns.
  std::ofstream(APath, std::ios::binary).write(reinterpret_cast<const char*>(ABytes.data()),
                                               static_cast<std::streamsize>(ABytes.size()));
}

std::string ReadText(const std::string& APath) {
  std::ifstream in(APath, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

mode_t CurrentUmask() {
  // The mask can only be read by setting it, so it is replaced and put back at once. It belongs to
  // the whole process; nothing that creates files may come between the two calls.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return mask;
}

struct TDecodeCase {
  // Also becomes the test's name through the generator below, so it has to be unique and made of
  // letters and digits.
  const char* Name;
  TBmpSpec Spec;
  std::vector<std::uint32_t> Expected;  // top-down 0xAARRGGBB
};

class BmpDecodeTest : public testing::TestWithParam<TDecodeCase> {};

TEST_P(BmpDecodeTest, DecodesToStraightArgbTopDown) {
  const TDecodeCase& c = GetParam();
  TTempDir dir;
  const std::string path = dir.File("in.bmp");
  WriteBytes(path, Encode(c.Spec));
  const TPixelImage image = ReadBmp(path);
  EXPECT_EQ(image.Width, c.Spec.Width);
  // The sign of the stored height gives only the order of the rows; the decoded image has a
  // positive height either way.
  EXPECT_EQ(image.Height, std::abs(c.Spec.Height));
  EXPECT_EQ(image.Pixels, c.Expected);
}

TBmpSpec TopDown24() {
  TBmpSpec spec = Small24();
  // The bytes stay the same and only the sign changes, so the row stored first, red and green,
  // becomes the top one.
  spec.Height = -2;
  return spec;
}

TBmpSpec Spec32(std::vector<std::uint8_t> ARows) {
  TBmpSpec spec;
  // A row of two 4-byte pixels already ends on a multiple of 4, so the cases pass 8 bytes and no
  // padding.
  spec.Width = 2, spec.Height = 1, spec.Bits = 32, spec.Rows = std::move(ARows);
  return spec;
}

TBmpSpec Palette(std::uint16_t ABits, std::vector<std::uint32_t> APalette, std::vector<std::uint8_t> ARows) {
  TBmpSpec spec;
  // Three pixels leave every row with unused space: 8 bits need 3 index bytes and 1 of padding, 1
  // bit needs 3 bits out of 4 bytes.
  spec.Width = 3, spec.Height = 1, spec.Bits = ABits, spec.Palette = std::move(APalette), spec.Rows = std::move(ARows);
  return spec;
}

// In 32 bits the bytes 1, 2, 3 are blue, green and red, hence 0x030201. If every alpha is 0 the
// image counts as opaque; a single other alpha, such as 0x80, makes all of them count, so the
// second pixel stays transparent. In Palette1 the byte 0xA0 starts with the bits 1, 0, 1, which
// select white, black, white.
INSTANTIATE_TEST_SUITE_P(
    Formats, BmpDecodeTest,
    testing::Values(
        TDecodeCase{"Bottom24", Small24(), {0xFF0000FF, 0xFFFFFFFF, 0xFFFF0000, 0xFF00FF00}},
        TDecodeCase{"TopDown24", TopDown24(), {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF}},
        TDecodeCase{"Rgb32ZeroAlphaIsOpaque", Spec32({1, 2, 3, 0, 4, 5, 6, 0}), {0xFF030201, 0xFF060504}},
        TDecodeCase{"Rgb32KeepsAlpha", Spec32({1, 2, 3, 0x80, 4, 5, 6, 0}), {0x80030201, 0x00060504}},
        TDecodeCase{"Palette8", Palette(8, {0x112233, 0x445566}, {1, 0, 1, 0}), {0xFF445566, 0xFF112233, 0xFF445566}},
        TDecodeCase{"Palette1", Palette(1, {0x000000, 0xFFFFFF}, {0xA0, 0, 0, 0}),
                    {0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF}}),
    [](const testing::TestParamInfo<TDecodeCase>& AInfo) { return AInfo.param.Name; });

// A bad file: how to make it from a valid one, and what the reason says.
struct TBadCase {
  const char* Name;
  // A plain function pointer is enough, since the lambdas in the table capture nothing.
  std::vector<std::uint8_t> (*Make)();
  // Only a part of the message is compared, so the rest of the wording may change freely.
  const char* Reason;
};

class BmpRejectTest : public testing::TestWithParam<TBadCase> {};

TEST_P(BmpRejectTest, ThrowsNamingFileAndReason) {
  const TBadCase& c = GetParam();
  TTempDir dir;
  const std::string path = dir.File("bad.bmp");
  WriteBytes(path, c.Make());
  try {
    ReadBmp(path);
    // Reached only if the bad file was accepted. Another type of exception is not caught here and
    // fails the test as well.
    FAIL() << "no exception";
  } catch (const EFOpenError& e) {
    EXPECT_EQ(e.FileName(), path);
    EXPECT_NE(e.Message().find(c.Reason), std::string::npos) << e.Message();
  }
}

// A bare header, 54 bytes with the Windows header and 26 with the OS/2 one, and nothing after.
std::vector<std::uint8_t> Hostile(std::uint32_t AInfoSize, std::uint32_t AWidth, std::uint32_t AHeight,
                                  std::uint16_t ABits, std::uint16_t APlanes = 1, std::uint32_t ACompression = 0) {
  // The stated file size and the pixel offset both equal the real length, so the header
  // contradicts the file only in the fields a case chooses.
  const std::uint32_t size = 14 + AInfoSize;
  std::vector<std::uint8_t> out = {'B', 'M'};
  Put(out, size, 4);
  Put(out, 0, 4);
  Put(out, size, 4);
  Put(out, AInfoSize, 4);
  // The 12-byte OS/2 header stores width and height in 2 bytes each, the longer one in 4.
  const int side = AInfoSize == 12 ? 2 : 4;
  Put(out, AWidth, side);
  Put(out, AHeight, side);
  Put(out, APlanes, 2);
  Put(out, ABits, 2);
  if (AInfoSize > 12) {
    Put(out, ACompression, 4);
    // The header's remaining fields, among them the image size and the palette count, become 0,
    // and the file ends right behind them.
    out.resize(size, 0);
  }
  return out;
}

// Spoils one field of a file that is otherwise valid, so the expected reason can come from that
// field alone. The offsets count from the start of the file: 10 is the pixel offset, 14 the
// header's size, 18 the width, 22 the height, 28 the bit depth and 30 the compression.
std::vector<std::uint8_t> WithHeaderField(std::size_t AOffset, std::uint32_t AValue, int ABytes) {
  std::vector<std::uint8_t> bytes = Encode(Small24());
  for (int i = 0; i < ABytes; ++i) bytes[AOffset + i] = (AValue >> (8 * i)) & 0xFF;
  return bytes;
}

// The valid file has 70 bytes: cutting it to 20 breaks the header, dropping one byte breaks the
// last row. The height 0x80000000 has no positive counterpart in 32 bits, so it has to be refused
// before its sign is turned. An 8192 x 8192 image passes the size limits, which lets the cases
// using it reach the later checks. A palette of 300 is more than the 256 colours an 8-bit index
// can address.
INSTANTIATE_TEST_SUITE_P(
    Files, BmpRejectTest,
    testing::Values(
        TBadCase{"Empty", [] { return std::vector<std::uint8_t>{}; }, "too short"},
        TBadCase{"WrongSignature", [] { return WithHeaderField(1, 'X', 1); }, "signature"},
        TBadCase{"HeaderCut", [] { auto b = Encode(Small24()); b.resize(20); return b; }, "truncated"},
        TBadCase{"PixelsCut", [] { auto b = Encode(Small24()); b.pop_back(); return b; }, "truncated"},
        TBadCase{"Rle", [] { return WithHeaderField(30, 1, 4); }, "unsupported"},
        TBadCase{"UnknownHeader", [] { return WithHeaderField(14, 64, 4); }, "unsupported"},
        TBadCase{"ZeroWidth", [] { return WithHeaderField(18, 0, 4); }, "absurd"},
        TBadCase{"TooWide", [] { return WithHeaderField(18, 70000, 4); }, "absurd"},
        TBadCase{"TooManyPixels",
                 [] { auto b = WithHeaderField(18, 40000, 4); for (int i = 0; i < 4; ++i) b[22 + i] = (40000 >> (8 * i)) & 0xFF; return b; },
                 "absurd"},
        TBadCase{"MostNegativeHeight", [] { return WithHeaderField(22, 0x80000000u, 4); }, "absurd"},
        TBadCase{"OffsetInsideHeader", [] { return WithHeaderField(10, 20, 4); }, "malformed"},
        TBadCase{"OddBitCount", [] { return WithHeaderField(28, 7, 2); }, "unsupported bit depth 7"},
        // Headers whose sizes say nothing about the file: refused before any allocation.
        TBadCase{"ZeroBitsHuge", [] { return Hostile(40, 8192, 8192, 0); }, "unsupported bit depth 0"},
        TBadCase{"ZeroBitsHugeOs2", [] { return Hostile(12, 8192, 8192, 0); }, "unsupported bit depth 0"},
        TBadCase{"ZeroPlanesHuge", [] { return Hostile(40, 8192, 8192, 24, 0); }, "0 planes"},
        TBadCase{"BitFieldsWith24Bits", [] { return Hostile(40, 8192, 8192, 24, 1, 3); }, "bit fields"},
        TBadCase{"Rle8Huge", [] { return Hostile(40, 8192, 8192, 8, 1, 1); }, "RLE"},
        TBadCase{"PaletteMissing", [] { return Hostile(40, 2, 2, 8); }, "palette of 0"},
        TBadCase{"HugeWithoutItsRows", [] { return Hostile(40, 8192, 8192, 24); }, "truncated"},
        TBadCase{"PaletteTooLong",
                 [] { auto b = Encode(Palette(8, std::vector<std::uint32_t>(300), std::vector<std::uint8_t>(8))); return b; },
                 "palette of 300"}),
    [](const testing::TestParamInfo<TBadCase>& AInfo) { return AInfo.param.Name; });

// The fuzzer's seeds cover every layout the reader takes, and each one reads.
TEST(BmpReadTest, EverySeedOfTheFuzzerReads) {
  // Found from this source file's own path, two levels up and then down into the fuzzer's folder,
  // so the source tree has to be there when the test runs.
  const std::filesystem::path corpus = std::filesystem::path(__FILE__).parent_path().parent_path() / "fuzz" / "corpus";
  int seeds = 0;
  for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
    SCOPED_TRACE(entry.path().filename().string());
    ++seeds;
    const TPixelImage image = ReadBmp(entry.path().string());
    // A seed added to the corpus has to be 3 x 2 pixels as well, or this test fails.
    EXPECT_EQ(image.Width, 3);
    EXPECT_EQ(image.Height, 2);
  }
  // An empty folder would otherwise pass without having read anything.
  EXPECT_GT(seeds, 0);
}

TEST(BmpReadTest, MissingFileAndDirectory) {
  TTempDir dir;
  const std::pair<std::string, const char*> cases[] = {{dir.File("none.bmp"), "not found"},
                                                       {dir.Path(), "not a regular file"}};
  for (const auto& [path, reason] : cases) {
    try {
      ReadBmp(path);
      // Unlike FAIL, this does not leave the test, so the second path is tried as well.
      ADD_FAILURE() << path;
    } catch (const EFOpenError& e) {
      EXPECT_EQ(e.FileName(), path);
      EXPECT_NE(e.Message().find(reason), std::string::npos) << e.Message();
    }
  }
}

TEST(BmpWriteTest, RoundTripKeepsEveryChannel) {
  TTempDir dir;
  TPixelImage image;
  image.Width = 7;
  image.Height = 5;
  // The large odd factor wraps in 32 bits and spreads the values over all four channels, so
  // swapped or lost bytes show up.
  for (int i = 0; i < 35; ++i) image.Pixels.push_back(static_cast<std::uint32_t>(i) * 2654435761u);
  // A writer that premultiplied, or cleared transparent pixels, would lose this colour.
  image.Pixels[3] = 0x00123456;  // transparent with colour
  std::string error;
  ASSERT_TRUE(WriteBmp32(dir.File("out.bmp"), image, error)) << error;
  const TPixelImage read = ReadBmp(dir.File("out.bmp"));
  EXPECT_EQ(read.Width, 7);
  EXPECT_EQ(read.Height, 5);
  EXPECT_EQ(read.Pixels, image.Pixels);
}

// The obvious writer, one byte at a time: the oracle of the block writer.
std::vector<std::uint8_t> ReferenceBmp32(const TPixelImage& AImage) {
  const std::uint32_t data = static_cast<std::uint32_t>(AImage.Pixels.size() * 4);
  std::vector<std::uint8_t> out = {'B', 'M'};
  // The pixels start at 122, which is the 14-byte file header and a 108-byte info header.
  Put(out, 122 + data, 4);
  Put(out, 0, 4);
  Put(out, 122, 4);
  for (std::uint32_t v : {108u, static_cast<std::uint32_t>(AImage.Width), static_cast<std::uint32_t>(AImage.Height)})
    Put(out, v, 4);
  Put(out, 1, 2);
  Put(out, 32, 2);
  // Compression 3 means bit fields, so the header names the masks of red, green, blue and alpha.
  // The alpha mask tells a reader that the top byte has a meaning.
  for (std::uint32_t v : {3u, data, 3780u, 3780u, 0u, 0u, 0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0xFF000000u,
                          0x73524742u})
    Put(out, v, 4);
  // The fields so far fill 74 bytes; 48 zeros complete the header to 122.
  out.resize(out.size() + 48, 0);
  // A positive height means that the bottom row comes first. Rows of 4-byte pixels need no
  // padding.
  for (int y = AImage.Height - 1; y >= 0; --y)
    for (int x = 0; x < AImage.Width; ++x) Put(out, AImage.Pixels[static_cast<std::size_t>(y) * AImage.Width + x], 4);
  return out;
}

TEST(BmpWriteTest, BlockWriterMatchesTheByteByByteOne) {
  // 700 x 400 crosses the 1 MB block between two rows.
  struct Size { int Width, Height; };
  // The single row of 300000 pixels takes 1200000 bytes and is longer than a whole block, so a row
  // has to be splittable. The two small sizes stay far within one block.
  for (const Size size : {Size{1, 1}, Size{3, 2}, Size{700, 400}, Size{300000, 1}}) {
    SCOPED_TRACE(testing::Message() << size.Width << " x " << size.Height);
    TTempDir dir;
    TPixelImage image;
    image.Width = size.Width;
    image.Height = size.Height;
    image.Pixels.resize(static_cast<std::size_t>(size.Width) * size.Height);
    for (std::size_t i = 0; i < image.Pixels.size(); ++i) image.Pixels[i] = static_cast<std::uint32_t>(i * 2654435761u);
    std::string error;
    ASSERT_TRUE(WriteBmp32(dir.File("out.bmp"), image, error)) << error;
    std::ifstream in(dir.File("out.bmp"), std::ios::binary);
    const std::vector<std::uint8_t> written{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // Compared inside EXPECT_TRUE, so that a mismatch does not print over a million bytes.
    EXPECT_TRUE(written == ReferenceBmp32(image));
  }
}

// Our own 32-bit files are read row by row straight into the pixels; the general decoder is the
// oracle.
TEST(BmpReadTest, DirectRowsOfOwnFilesMatchTheDecoder) {
  struct Case { const char* Name; bool TopDown; std::uint32_t AlphaMask; };
  // A mask of 0 clears the alpha of all pixels. These files carry an alpha mask, so the zeros must
  // stay transparent instead of counting as opaque the way they do in a plain 32-bit file.
  for (const Case& c : {Case{"bottom-up", false, 0xFF000000u}, Case{"top-down", true, 0xFF000000u},
                        Case{"transparent everywhere", false, 0u}}) {
    SCOPED_TRACE(c.Name);
    TTempDir dir;
    TPixelImage image;
    image.Width = 37;
    image.Height = 11;
    for (int i = 0; i < 37 * 11; ++i)
      image.Pixels.push_back((static_cast<std::uint32_t>(i) * 2654435761u) & (0x00FFFFFFu | c.AlphaMask));
    std::string error;
    ASSERT_TRUE(WriteBmp32(dir.File("own.bmp"), image, error)) << error;
    std::ifstream in(dir.File("own.bmp"), std::ios::binary);
    std::vector<std::uint8_t> own{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // Where the pixels begin in a file of our writer, and the bytes in one row of 37 pixels.
    constexpr std::size_t Row = 37 * 4, Pixels = 122;
    if (c.TopDown) {
      // The rows are copied out first, because reversing them in place would overwrite rows that
      // are still to be read.
      const std::vector<std::uint8_t> rows(own.begin() + Pixels, own.end());
      for (std::size_t y = 0; y < 11; ++y) std::copy_n(rows.begin() + (10 - y) * Row, Row, own.begin() + Pixels + y * Row);
      // The reversed rows and the negated height cancel out, so the top-down file still shows the
      // same image.
      const std::uint32_t negative = static_cast<std::uint32_t>(-11);
      for (int i = 0; i < 4; ++i) own[22 + i] = (negative >> (8 * i)) & 0xFF;
    }
    WriteBytes(dir.File("own.bmp"), own);

    const TPixelImage direct = ReadBmp(dir.File("own.bmp"));
    const TPixelImage decoded = DecodeBmpGeneral(own.data(), own.size(), "own");
    EXPECT_EQ(direct.Width, decoded.Width);
    EXPECT_EQ(direct.Height, decoded.Height);
    EXPECT_TRUE(direct.Pixels == decoded.Pixels);
    EXPECT_TRUE(DecodeBmp(own.data(), own.size(), "own").Pixels == decoded.Pixels);
    // The comparisons above only show that the readers agree; this one shows that they agree on
    // the right pixels.
    EXPECT_TRUE(direct.Pixels == image.Pixels);
  }
}

// A write the file system refuses keeps the system's reason, also in the last error.
TEST(BmpWriteTest, RefusedWriteKeepsTheReason) {
  TTempDir dir;
  TPixelImage image;
  image.Width = 64;
  image.Height = 64;
  image.Pixels.assign(64 * 64, 0xFF00FF00u);
  struct rlimit saved {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  // By default this signal ends the process when a file grows past the limit. Ignored, it lets the
  // write fail with EFBIG instead.
  void (*previous)(int) = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = saved;
  // The file needs 122 + 64 * 64 * 4 = 16506 bytes, far above 1024. Only the soft limit is
  // lowered, so it can be raised again afterwards.
  small.rlim_cur = 1024;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  std::string error;
  // Cleared so that the code checked below can only come from this write.
  SetLastError(0);
  const bool written = WriteBmp32(dir.File("out.bmp"), image, error);
  ::setrlimit(RLIMIT_FSIZE, &saved);
  // The limit and the signal are put back before any check, as both hold for the whole process and
  // could disturb the test's own output.
  std::signal(SIGXFSZ, previous);
  EXPECT_FALSE(written);
  EXPECT_NE(error.find(std::strerror(EFBIG)), std::string::npos) << error;
  EXPECT_EQ(GetLastError(), static_cast<Cardinal>(EFBIG));
  // The partly written file has to be gone too, whatever name it had while it was being written.
  EXPECT_TRUE(dir.Entries().empty());
}

TEST(BmpWriteTest, RefusesInconsistentImages) {
  TTempDir dir;
  TPixelImage empty;
  TPixelImage mismatched;
  // Four pixels are declared and three are there, so a writer trusting the dimensions would read
  // past the end.
  mismatched.Width = 2, mismatched.Height = 2, mismatched.Pixels = {1, 2, 3};
  for (const TPixelImage* image : {&empty, &mismatched}) {
    std::string error;
    EXPECT_FALSE(WriteBmp32(dir.File("out.bmp"), *image, error));
    EXPECT_FALSE(error.empty());
  }
  EXPECT_TRUE(dir.Entries().empty());
}

TEST(AtomicWriteTest, NewFileGetsTheUmaskMode) {
  TTempDir dir;
  const std::string path = dir.File("new.txt");
  std::string error;
  ASSERT_TRUE(WriteFileAtomically(path, {'h', 'i'}, error)) << error;
  EXPECT_EQ(ReadText(path), "hi");
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  // The mask 07777 leaves out the file type. With a umask of 022 the file must get 0644, not the
  // narrower mode that temporary files often have.
  EXPECT_EQ(st.st_mode & 07777, 0666u & ~CurrentUmask());
  // Besides the content, this shows that no temporary file stays next to the new one.
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{"new.txt"});
}

TEST(AtomicWriteTest, ReplacesAnExistingFileKeepingItsMode) {
  TTempDir dir;
  const std::string path = dir.File("old.txt");
  WriteBytes(path, {'o', 'l', 'd'});
  // An unusual mode that a umask such as 022 would not produce, so a match means it was taken over
  // from the old file.
  ASSERT_EQ(::chmod(path.c_str(), 0604), 0);
  std::string error;
  ASSERT_TRUE(WriteFileAtomically(path, {'n', 'e', 'w'}, error)) << error;
  EXPECT_EQ(ReadText(path), "new");
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0604u);
}

TEST(AtomicWriteTest, ReplacesASymlinkInsteadOfFollowingIt) {
  TTempDir dir;
  WriteBytes(dir.File("real.txt"), {'o', 'l', 'd'});
  // The target is relative and is resolved from the link's own folder, so it names real.txt beside
  // it.
  ASSERT_EQ(::symlink("real.txt", dir.File("link.txt").c_str()), 0);
  std::string error;
  ASSERT_TRUE(WriteFileAtomically(dir.File("link.txt"), {'n', 'e', 'w'}, error)) << error;
  struct stat st {};
  // lstat looks at the name itself; stat would follow a link that is still there and report a
  // regular file in either case.
  ASSERT_EQ(::lstat(dir.File("link.txt").c_str(), &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode));
  EXPECT_EQ(ReadText(dir.File("link.txt")), "new");
  EXPECT_EQ(ReadText(dir.File("real.txt")), "old");
}

TEST(AtomicWriteTest, FailureLeavesNothingBehind) {
  TTempDir dir;
  ASSERT_EQ(::mkdir(dir.File("sub").c_str(), 0700), 0);
  // A folder that does not exist, a name already taken by a directory, and a path with no file
  // name after the slash.
  const std::string cases[] = {dir.File("missing/x.txt"), dir.File("sub"), dir.Path() + "/"};
  for (const std::string& path : cases) {
    std::string error;
    EXPECT_FALSE(WriteFileAtomically(path, {'x'}, error)) << path;
    EXPECT_FALSE(error.empty()) << path;
  }
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{"sub"});
  // The target directory itself must stay as it was, with no temporary file left inside.
  EXPECT_TRUE(std::filesystem::is_empty(dir.File("sub")));
}

}  // namespace
