// BMP files: reading through stb_image after our own checks of signature, size and length;
// writing 32-bit files with a BITMAPV4 header whose alpha mask keeps the alpha channel.
#include "rtl/BmpCodec.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>

#include <zo/rtl/SysUtils.h>
#include <zo/rtl/Windows.h>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wpedantic"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wunused-function"
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_BMP
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace zo {

namespace {

constexpr long long MaxSide = 65535;
// A decoded pixel takes four bytes, so this keeps the pixel buffer within MaxImageBytes.
constexpr long long MaxPixels = MaxImageBytes / 4;
constexpr std::uint32_t FileHeaderSize = 14;
constexpr std::uint32_t V4HeaderSize = 108;
constexpr std::size_t MaxHeaderBytes = FileHeaderSize + 124 + 12;  // V5 header, or masks after V3

// Little-endian reads byte by byte, so neither alignment nor the machine's byte order matters. The
// top byte in Le32 is widened to unsigned before its shift, because as an int it could run into
// the sign bit.
std::uint32_t Le16(const std::uint8_t* p) { return p[0] | p[1] << 8; }
std::uint32_t Le32(const std::uint8_t* p) {
  return p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// Closes the descriptor on each way out of the scope that holds it, exceptions included; -1 means
// there is nothing to close.
struct TFileDescriptor {
  int Fd = -1;
  ~TFileDescriptor() {
    if (Fd >= 0) ::close(Fd);
  }
};

// Reads exactly ACount bytes from AOffset on; false (errno set, 0 at end of file) when fewer
// arrive.
bool ReadAt(int AFd, std::uint8_t* ABuffer, std::size_t ACount, long long AOffset = 0) {
  std::size_t done = 0;
  while (done < ACount) {
    // pread may return fewer bytes than asked for, so each round continues at AOffset + done. It
    // takes an explicit offset and leaves the file position alone, which lets ReadBmp read the
    // header and then any other part of the file independently.
    const ssize_t n = ::pread(AFd, ABuffer + done, ACount - done, static_cast<off_t>(AOffset + static_cast<long long>(done)));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A zero errno tells ReadFailure that the file ended early, as opposed to a read error.
      if (n == 0) errno = 0;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// Must be called straight after a failed ReadAt, before anything else can change errno.
std::string ReadFailure(const char* AWhat) {
  return errno == 0 ? std::string("truncated: ") + AWhat + " ends early"
                    : std::string("cannot read ") + AWhat + ": " + std::strerror(errno);
}

// Put16 and Put32 append the low byte first, as BMP fields are stored: Put32 of 122 appends 7A 00
// 00 00.
void Put16(std::vector<std::uint8_t>& AOut, std::uint32_t AValue) {
  AOut.push_back(AValue & 0xFF);
  AOut.push_back((AValue >> 8) & 0xFF);
}
void Put32(std::vector<std::uint8_t>& AOut, std::uint32_t AValue) {
  Put16(AOut, AValue & 0xFFFF);
  Put16(AOut, AValue >> 16);
}

mode_t CurrentUmask() {
  // There is no way to read the mask without setting it; the process is single-threaded where
  // files are written.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return mask;
}

// Seeded once per process, on first use. The value only has to make name clashes in
// WriteFileAtomically unlikely; O_EXCL is what detects one.
std::uint64_t RandomSuffix() {
  static std::mt19937_64 generator = [] {
    std::uint64_t seed = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
                         (static_cast<std::uint64_t>(::getpid()) << 32);
    try {
      std::random_device device;
      seed ^= (static_cast<std::uint64_t>(device()) << 32) | device();
    } catch (...) {
      // the clock and the process id are enough together with O_EXCL
    }
    return std::mt19937_64(seed);
  }();
  return generator();
}

bool WriteAll(int AFd, const std::uint8_t* AData, std::size_t ACount) {
  std::size_t done = 0;
  while (done < ACount) {
    const ssize_t n = ::write(AFd, AData + done, ACount - done);
    if (n < 0 && errno == EINTR) continue;
    // A write that takes nothing without an error is reported as a full disk; otherwise the loop
    // could go round forever without progress.
    if (n == 0) errno = ENOSPC;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

struct THeaderLayout {
  std::uint32_t BitsPerPixel;
  long long MinPixelOffset;  // where the palette, or else the pixels, may start
  long long EntrySize;       // of a palette entry; 0 without a palette
};

// The bit depth, compression and planes of the info header, refused unless stb_image decodes them
// with every row stored in full.
THeaderLayout CheckLayout(const std::string& APath, const std::uint8_t* AHeader, std::uint32_t AInfoSize) {
  const bool os2 = AInfoSize == 12;
  // Offsets count from the start of the file, so they include the 14-byte file header. The 12-byte
  // info header holds width and height in 16 bits each, which puts planes and depth four bytes
  // earlier, and it has no compression field.
  const std::uint32_t planes = Le16(AHeader + (os2 ? 22 : 26));
  const std::uint32_t bits = Le16(AHeader + (os2 ? 24 : 28));
  const std::uint32_t compression = os2 ? 0 : Le32(AHeader + 30);
  if (planes != 1) throw EFOpenError(APath, "malformed BMP: " + std::to_string(planes) + " planes");
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
    throw EFOpenError(APath, "unsupported bit depth " + std::to_string(bits));
  // Run-length rows vary in length, so the file's size would no longer bound the image as
  // CheckHeader requires.
  if (compression == 1 || compression == 2) throw EFOpenError(APath, "unsupported compression: RLE");
  if (compression != 0 && compression != 3)
    throw EFOpenError(APath, "unsupported compression " + std::to_string(compression));
  if (compression == 3 && bits != 16 && bits != 32)
    throw EFOpenError(APath, "malformed BMP: bit fields with " + std::to_string(bits) + " bits per pixel");
  // A 40-byte header with bit fields is followed by three masks.
  const long long masks = AInfoSize == 40 && compression == 3 ? 12 : 0;
  // For an 8-bit image with a 40-byte header this gives offset 54 and 4-byte palette entries; with
  // a 12-byte header, offset 26 and 3-byte entries. A 16-bit image with a 40-byte header and bit
  // fields starts at 66 at the earliest, after its masks. Depths of 16 and above get entry size 0,
  // which skips the palette check.
  return {bits, FileHeaderSize + AInfoSize + masks, bits < 16 ? (os2 ? 3 : 4) : 0};
}

}  // namespace

namespace {

// The result of CheckHeader, on which the allocations and reads below rely: sides from 1 to
// MaxSide, no more than MaxPixels in total, and a file at least Needed bytes long.
struct TBmpExtent {
  int Width;
  long long Height;
  long long Needed;       // bytes of the file the pixels end at
  long long PixelOffset;
  bool TopDown;
  bool Bgra32;            // 32 bits with the masks of 0xAARRGGBB: rows are pixels as they are
};

// What the writer produces: 32 bits, bit fields in a V4 or V5 header, masks B, G, R, A.
bool IsBgra32(const std::uint8_t* AHeader, std::uint32_t AInfoSize) {
  // The size test comes first because it guarantees that the mask fields up to offset 70 belong to
  // the header. A 32-bit file with other masks or without an alpha mask goes through stb_image
  // instead.
  return (AInfoSize == 108 || AInfoSize == 124) && Le16(AHeader + 28) == 32 && Le32(AHeader + 30) == 3 &&
         Le32(AHeader + 54) == 0x00FF0000u && Le32(AHeader + 58) == 0x0000FF00u && Le32(AHeader + 62) == 0x000000FFu &&
         Le32(AHeader + 66) == 0xFF000000u;
}

// Turns the rows of a plain 32-bit file, read straight into the pixels, top-down.
void FinishBgra32(TPixelImage& AImage, bool ATopDown) {
  static_assert(std::endian::native == std::endian::little, "the rows are copied as they are");
  const std::size_t width = static_cast<std::size_t>(AImage.Width);
  // Rows are swapped in place from both ends, so no second buffer is needed; with three rows, 0
  // and 2 change places and 1 stays. CheckHeader has ensured a height of at least 1, without which
  // Height - 1 would wrap around.
  if (!ATopDown)
    for (std::size_t top = 0, bottom = static_cast<std::size_t>(AImage.Height) - 1; top < bottom; ++top, --bottom)
      std::swap_ranges(AImage.Pixels.begin() + top * width, AImage.Pixels.begin() + (top + 1) * width,
                       AImage.Pixels.begin() + bottom * width);
}

// Checks what sizes an allocation against the file's size before anything is allocated: every
// supported layout stores each row in full, so the file bounds the image.
TBmpExtent CheckHeader(const std::string& AName, const std::uint8_t* AHeader, std::size_t AHeaderBytes,
                       long long AFileSize) {
  // The checks go from short to long, each proving the bytes that the next one reads: two for the
  // signature, 26 for the info header's size and the smallest header, then the whole info header
  // before CheckLayout and IsBgra32 look into it.
  if (AHeaderBytes < 2) throw EFOpenError(AName, "not a BMP file (too short)");
  if (AHeader[0] != 'B' || AHeader[1] != 'M') throw EFOpenError(AName, "not a BMP file (no \"BM\" signature)");
  if (AHeaderBytes < FileHeaderSize + 12) throw EFOpenError(AName, "truncated: the header ends early");
  const std::uint32_t infoSize = Le32(AHeader + 14);
  if (infoSize != 12 && infoSize != 40 && infoSize != 56 && infoSize != 108 && infoSize != 124)
    throw EFOpenError(AName, "unsupported BMP header of " + std::to_string(infoSize) + " bytes");
  if (AHeaderBytes < std::min<std::size_t>(FileHeaderSize + infoSize, MaxHeaderBytes))
    throw EFOpenError(AName, "truncated: the header ends early");
  const THeaderLayout layout = CheckLayout(AName, AHeader, infoSize);

  int width = 0, rawHeight = 0, components = 0;
  // The header bytes are enough here, since only the dimensions are wanted; stb_image also gets to
  // refuse a header it can't handle before the pixels are read.
  if (!stbi_info_from_memory(AHeader, static_cast<int>(AHeaderBytes), &width, &rawHeight, &components))
    throw EFOpenError(AName, std::string("unsupported or malformed BMP: ") + stbi_failure_reason());
  // Widened before taking the absolute value, because the lowest int has no positive counterpart
  // in int.
  const long long height = std::llabs(static_cast<long long>(rawHeight));  // negative: rows top-down
  if (width <= 0 || height <= 0 || width > MaxSide || height > MaxSide || width * height > MaxPixels)
    throw EFOpenError(AName, "absurd image size " + std::to_string(width) + " x " + std::to_string(rawHeight));

  const long long pixelOffset = Le32(AHeader + 10);
  // Rows are padded to a multiple of four bytes. Three pixels of 24 bits are 72 bits: (72 + 31) /
  // 32 = 3 words, or 12 bytes, of which 9 hold pixels.
  const long long rowBytes = (width * static_cast<long long>(layout.BitsPerPixel) + 31) / 32 * 4;
  const long long needed = pixelOffset + rowBytes * height;
  if (pixelOffset < layout.MinPixelOffset)
    throw EFOpenError(AName, "malformed BMP: pixel data overlaps the header");
  if (layout.EntrySize > 0) {
    // The palette's length is taken from the gap before the pixels, not from the header's own
    // count. With offset 1078 and a 40-byte header, (1078 - 54) / 4 = 256 entries, the most
    // accepted.
    const long long entries = (pixelOffset - layout.MinPixelOffset) / layout.EntrySize;
    if (entries < 1 || entries > 256)
      throw EFOpenError(AName, "malformed BMP: a palette of " + std::to_string(entries) + " entries");
  }
  // Bytes after the pixels are allowed and ignored; only a file that is too short is refused.
  if (AFileSize < needed)
    throw EFOpenError(AName, "truncated: " + std::to_string(AFileSize) + " bytes, the pixels need " +
                                 std::to_string(needed));
  return {width, height, needed, pixelOffset, rawHeight < 0, IsBgra32(AHeader, infoSize)};
}

// Turns a failed allocation into the EFOpenError that the other read failures use, so callers have
// one kind of exception to handle.
TPixelImage AllocateImage(const std::string& AName, const TBmpExtent& AExtent) {
  TPixelImage image;
  try {
    image.Pixels.resize(static_cast<std::size_t>(AExtent.Width * AExtent.Height));
  } catch (const std::bad_alloc&) {
    throw EFOpenError(AName, "out of memory");
  }
  image.Width = AExtent.Width;
  image.Height = static_cast<int>(AExtent.Height);
  return image;
}

// Only the first Needed bytes are given to stb_image. It is asked for four channels whatever the
// file holds, so the loop below can step through the result four bytes at a time.
TPixelImage DecodeWithStb(const std::uint8_t* AData, const TBmpExtent& AExtent, const std::string& AName) {
  int decodedWidth = 0, decodedHeight = 0, components = 0;
  stbi_uc* rgba = stbi_load_from_memory(AData, static_cast<int>(AExtent.Needed), &decodedWidth, &decodedHeight,
                                        &components, 4);
  if (!rgba) throw EFOpenError(AName, std::string("cannot decode: ") + stbi_failure_reason());
  // Owns stb_image's buffer from here on, so the size check and a failed allocation can throw
  // without leaking it.
  const std::unique_ptr<stbi_uc, void (*)(void*)> decoded(rgba, stbi_image_free);
  if (decodedWidth != AExtent.Width || decodedHeight != AExtent.Height)
    throw EFOpenError(AName, "malformed BMP: inconsistent size");
  TPixelImage image = AllocateImage(AName, AExtent);
  for (std::size_t i = 0; i < image.Pixels.size(); ++i) {
    const stbi_uc* p = rgba + 4 * i;
    // stb_image delivers R, G, B, A in that byte order. The bytes 10 20 30 FF become 0xFF102030.
    image.Pixels[i] = static_cast<std::uint32_t>(p[3]) << 24 | p[0] << 16 | p[1] << 8 | p[2];
  }
  return image;
}

}  // namespace

TPixelImage DecodeBmp(const std::uint8_t* AData, std::size_t ASize, const std::string& AName) {
  const TBmpExtent extent =
      CheckHeader(AName, AData, std::min(ASize, MaxHeaderBytes), static_cast<long long>(ASize));
  if (extent.Bgra32) {
    TPixelImage image = AllocateImage(AName, extent);
    // CheckHeader has shown that the data reaches to Needed, and 32-bit rows have no padding, so
    // width * height * 4 bytes can be copied in one go.
    std::memcpy(image.Pixels.data(), AData + extent.PixelOffset, image.Pixels.size() * 4);
    FinishBgra32(image, extent.TopDown);
    return image;
  }
  return DecodeWithStb(AData, extent, AName);
}

// Like DecodeBmp with the same header checks, but files in the writer's own layout go through
// stb_image too instead of being copied directly.
TPixelImage DecodeBmpGeneral(const std::uint8_t* AData, std::size_t ASize, const std::string& AName) {
  return DecodeWithStb(AData, CheckHeader(AName, AData, std::min(ASize, MaxHeaderBytes), static_cast<long long>(ASize)),
                       AName);
}

TPixelImage ReadBmp(const std::string& APath) {
  // O_NONBLOCK: opening a FIFO must not wait for a writer; it is refused below anyway.
  TFileDescriptor file{::open(APath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)};
  if (file.Fd < 0)
    throw EFOpenError(APath, errno == ENOENT ? "file not found" : std::string("cannot open: ") + std::strerror(errno));
  struct stat st {};
  if (::fstat(file.Fd, &st) != 0) throw EFOpenError(APath, std::string("cannot stat: ") + std::strerror(errno));
  // From here on st_size is the length that the header is checked against, which holds for regular
  // files and not for pipes or devices.
  if (!S_ISREG(st.st_mode)) throw EFOpenError(APath, "not a regular file");
  const long long fileSize = st.st_size;

  // The header alone first: a hostile one costs nothing beyond it.
  std::uint8_t header[MaxHeaderBytes] = {};
  const std::size_t headerBytes = static_cast<std::size_t>(std::min<long long>(fileSize, MaxHeaderBytes));
  // A file of fewer than two bytes isn't read at all; CheckHeader then reports it as too short.
  if (headerBytes >= 2 && !ReadAt(file.Fd, header, headerBytes)) throw EFOpenError(APath, ReadFailure("the header"));
  const TBmpExtent extent = CheckHeader(APath, header, headerBytes, fileSize);
  if (extent.Bgra32) {
    // The rows go straight into the pixels: no copy of the file, no second decoding buffer.
    TPixelImage image = AllocateImage(APath, extent);
    if (!ReadAt(file.Fd, reinterpret_cast<std::uint8_t*>(image.Pixels.data()), image.Pixels.size() * 4,
                extent.PixelOffset))
      throw EFOpenError(APath, ReadFailure("the pixel data"));
    FinishBgra32(image, extent.TopDown);
    return image;
  }

  std::vector<std::uint8_t> bytes;
  try {
    // The general path needs the file from its start, header and palette included, but nothing
    // beyond the last pixel.
    bytes.resize(static_cast<std::size_t>(extent.Needed));
  } catch (const std::bad_alloc&) {
    throw EFOpenError(APath, "out of memory");
  }
  if (!ReadAt(file.Fd, bytes.data(), bytes.size())) throw EFOpenError(APath, ReadFailure("the pixel data"));
  // DecodeBmp checks the header again, on the bytes just read, so the extent it decodes with
  // belongs to this buffer even if the file changed after the first read.
  return DecodeBmp(bytes.data(), bytes.size(), APath);
}

namespace {

// Sets both error channels, the text and the last-error code, and returns false so that callers
// can return its result directly.
bool Fail(std::string& AError, const std::string& AReason, int AErrno) {
  AError = AReason;
  SetLastError(static_cast<Cardinal>(AErrno));
  return false;
}

// Bottom-up rows of B, G, R, A: the in-memory layout of 0xAARRGGBB on a little-endian machine.
void PutRow(std::uint8_t* AOut, const std::uint32_t* ARow, int AWidth) {
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(AOut, ARow, static_cast<std::size_t>(AWidth) * 4);
  } else {
    for (int x = 0; x < AWidth; ++x)
      for (int b = 0; b < 4; ++b) AOut[4 * x + b] = static_cast<std::uint8_t>(ARow[x] >> (8 * b));
  }
}

constexpr std::size_t BlockBytes = 1 << 20;

}  // namespace

// Returns false with AError and the last error set when the image is inconsistent, too large or
// can't be written. The header is built in memory first, then WriteFileAtomically pulls header and
// rows through a sink, so the whole file is never held in memory a second time.
bool WriteBmp32(const std::string& APath, const TPixelImage& AImage, std::string& AError) {
  if (AImage.Width <= 0 || AImage.Height <= 0) return Fail(AError, "invalid image size", EINVAL);
  const std::uint64_t pixels = static_cast<std::uint64_t>(AImage.Width) * static_cast<std::uint64_t>(AImage.Height);
  if (AImage.Pixels.size() != pixels) return Fail(AError, "the pixel count does not match the image size", EINVAL);
  const std::uint64_t dataSize = pixels * 4;
  const std::uint32_t pixelOffset = FileHeaderSize + V4HeaderSize;
  // The file size field has 32 bits and counts the headers too: 14 + 108 = 122 bytes before the
  // pixels.
  if (dataSize + pixelOffset > 0xFFFFFFFFu) return Fail(AError, "image too large for a BMP file", EFBIG);
  std::vector<std::uint8_t> header;
  header.reserve(pixelOffset);
  // BITMAPFILEHEADER
  header.push_back('B');
  header.push_back('M');
  Put32(header, static_cast<std::uint32_t>(pixelOffset + dataSize));
  Put32(header, 0);
  Put32(header, pixelOffset);
  // BITMAPV4HEADER: bottom-up, 32 bits, BI_BITFIELDS with an alpha mask, sRGB
  Put32(header, V4HeaderSize);
  Put32(header, static_cast<std::uint32_t>(AImage.Width));
  // A positive height declares bottom-up rows, which is why the loop below runs from the last row
  // to the first.
  Put32(header, static_cast<std::uint32_t>(AImage.Height));
  Put16(header, 1);
  Put16(header, 32);
  // Compression 3 means bit fields; together with the four masks below it makes IsBgra32 recognise
  // the file and take the direct path when reading.
  Put32(header, 3);
  Put32(header, static_cast<std::uint32_t>(dataSize));
  Put32(header, 3780);  // 96 dpi
  Put32(header, 3780);
  Put32(header, 0);
  Put32(header, 0);
  for (std::uint32_t mask : {0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0xFF000000u}) Put32(header, mask);
  Put32(header, 0x73524742);  // 'sRGB'
  // Brings the header to exactly pixelOffset bytes: 74 written so far plus 48 zeros make 122. A
  // field added or dropped above would shift the pixels away from the offset stored in the file
  // header.
  header.resize(header.size() + 36 + 12, 0);  // end points and gamma, unused with sRGB

  const std::size_t rowBytes = static_cast<std::size_t>(AImage.Width) * 4;
  std::vector<std::uint8_t> block;
  try {
    // At least one whole row always fits, even one wider than BlockBytes. For a width of 1000 a
    // row has 4000 bytes, and 262 rows are gathered before each write.
    block.resize(std::max(BlockBytes, rowBytes));
  } catch (const std::bad_alloc&) {
    return Fail(AError, "out of memory", ENOMEM);
  }
  return WriteFileAtomically(
      APath,
      [&](const TByteSink& AWrite) {
        if (!AWrite(header.data(), header.size())) return false;
        std::size_t used = 0;
        for (int y = AImage.Height - 1; y >= 0; --y) {
          // The block is written out only when the next row wouldn't fit, so rows are never split
          // and the last write after the loop always has at least one row.
          if (used + rowBytes > block.size()) {
            if (!AWrite(block.data(), used)) return false;
            used = 0;
          }
          PutRow(block.data() + used, AImage.Pixels.data() + static_cast<std::size_t>(y) * AImage.Width, AImage.Width);
          used += rowBytes;
        }
        return AWrite(block.data(), used);
      },
      AError);
}

// For content that is already complete in memory: the producer passes it to the sink in a single
// call.
bool WriteFileAtomically(const std::string& APath, const std::vector<std::uint8_t>& ABytes,
                         std::string& AError) {
  return WriteFileAtomically(
      APath, [&](const TByteSink& AWrite) { return AWrite(ABytes.data(), ABytes.size()); }, AError);
}

// AProduce writes the content through the sink into a temporary file, which replaces APath only
// after everything has succeeded. If the producer returns false or a later step fails, the
// temporary file is removed and an existing file at APath keeps its old content.
bool WriteFileAtomically(const std::string& APath, const std::function<bool(const TByteSink&)>& AProduce,
                         std::string& AError) {
  const std::size_t slash = APath.rfind('/');
  // The temporary file goes into the target's own directory, because rename can't move a file
  // across file systems. "a.bmp" gives ".", "/a.bmp" gives "/" and "/x/a.bmp" gives "/x".
  const std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : APath.substr(0, slash);
  const std::string name = slash == std::string::npos ? APath : APath.substr(slash + 1);
  if (name.empty() || name == "." || name == "..")
    return Fail(AError, "\"" + APath + "\" does not name a file", EINVAL);

  std::string temp;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    char suffix[17];
    std::snprintf(suffix, sizeof suffix, "%016llx", static_cast<unsigned long long>(RandomSuffix()));
    // The name is cut to 200 bytes so that the dots, the 16 hex digits and ".tmp" still fit: 222
    // bytes at most, under the usual limit of 255.
    temp = dir + "/." + name.substr(0, 200) + "." + suffix + ".tmp";
    // O_EXCL makes an existing name fail with EEXIST, the one error that leads to another attempt.
    // The file stays private to its owner until fchmod below sets the final mode.
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0 && errno != EEXIST) {
      const int error = errno;
      return Fail(AError, "cannot create a temporary file in \"" + dir + "\": " + std::strerror(error), error);
    }
  }
  if (fd < 0) return Fail(AError, "cannot find a free temporary file name in \"" + dir + "\"", EEXIST);

  // errno is saved first because close and unlink may overwrite it.
  auto fail = [&](const std::string& AWhat) {
    const int error = errno != 0 ? errno : EIO;
    if (fd >= 0) ::close(fd);
    ::unlink(temp.c_str());
    return Fail(AError, AWhat + " \"" + temp + "\": " + std::strerror(error), error);
  };
  // Cleared so that a producer that fails without a system error is reported as EIO and not with a
  // stale code.
  errno = 0;
  if (!AProduce([fd](const std::uint8_t* AData, std::size_t ACount) { return WriteAll(fd, AData, ACount); }))
    return fail("cannot write");
  struct stat st {};
  // An existing regular file passes its permission bits on to its replacement; otherwise a new
  // file gets 0666 less the umask, so 0644 with a umask of 022. lstat doesn't follow a symbolic
  // link, which therefore counts as a new file, and rename replaces the link itself.
  const mode_t mode = ::lstat(APath.c_str(), &st) == 0 && S_ISREG(st.st_mode) ? (st.st_mode & 07777)
                                                                              : (0666 & ~CurrentUmask());
  if (::fchmod(fd, mode) != 0) return fail("cannot set the permissions of");
  // The content has to reach the disk before the rename, or a crash could leave the final name
  // pointing at an incomplete file.
  if (::fsync(fd) != 0) return fail("cannot flush");
  const int closed = ::close(fd);
  // The descriptor is gone even when close reports an error, so fail must not close it again; the
  // number could already belong to another file.
  fd = -1;
  if (closed != 0) return fail("cannot close");
  if (::rename(temp.c_str(), APath.c_str()) != 0) {
    const int error = errno;
    ::unlink(temp.c_str());
    return Fail(AError, "cannot replace \"" + APath + "\": " + std::strerror(error), error);
  }
  return true;
}

}  // namespace zo
