// BMP files: reading through stb_image after our own checks of signature, size and length;
// writing 32-bit files with a BITMAPV4 header whose alpha mask keeps the alpha channel.
#include <zo/rtl/BmpCodec.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>

#include <zo/rtl/SysUtils.h>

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
constexpr long long MaxPixels = 1LL << 28;
constexpr std::uint32_t FileHeaderSize = 14;
constexpr std::uint32_t V4HeaderSize = 108;
constexpr std::size_t MaxHeaderBytes = FileHeaderSize + 124 + 12;  // V5 header, or masks after V3

std::uint32_t Le16(const std::uint8_t* p) { return p[0] | p[1] << 8; }
std::uint32_t Le32(const std::uint8_t* p) {
  return p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

struct TFileDescriptor {
  int Fd = -1;
  ~TFileDescriptor() {
    if (Fd >= 0) ::close(Fd);
  }
};

// Reads exactly ACount bytes from the start of the file; false (errno set, 0 at end of file)
// when fewer arrive.
bool ReadAt(int AFd, std::uint8_t* ABuffer, std::size_t ACount) {
  std::size_t done = 0;
  while (done < ACount) {
    const ssize_t n = ::pread(AFd, ABuffer + done, ACount - done, static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = 0;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

std::string ReadFailure(const char* AWhat) {
  return errno == 0 ? std::string("truncated: ") + AWhat + " ends early"
                    : std::string("cannot read ") + AWhat + ": " + std::strerror(errno);
}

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

bool WriteAll(int AFd, const std::vector<std::uint8_t>& ABytes) {
  std::size_t done = 0;
  while (done < ABytes.size()) {
    const ssize_t n = ::write(AFd, ABytes.data() + done, ABytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

TPixelImage ReadBmp(const std::string& APath) {
  // O_NONBLOCK: opening a FIFO must not wait for a writer; it is refused below anyway.
  TFileDescriptor file{::open(APath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)};
  if (file.Fd < 0)
    throw EFOpenError(APath, errno == ENOENT ? "file not found" : std::string("cannot open: ") + std::strerror(errno));
  struct stat st {};
  if (::fstat(file.Fd, &st) != 0) throw EFOpenError(APath, std::string("cannot stat: ") + std::strerror(errno));
  if (!S_ISREG(st.st_mode)) throw EFOpenError(APath, "not a regular file");
  const long long fileSize = st.st_size;

  std::uint8_t header[MaxHeaderBytes] = {};
  const std::size_t headerBytes = static_cast<std::size_t>(std::min<long long>(fileSize, MaxHeaderBytes));
  if (headerBytes < 2 || !ReadAt(file.Fd, header, headerBytes))
    throw EFOpenError(APath, headerBytes < 2 ? "not a BMP file (too short)" : ReadFailure("the header"));
  if (header[0] != 'B' || header[1] != 'M') throw EFOpenError(APath, "not a BMP file (no \"BM\" signature)");
  if (headerBytes < FileHeaderSize + 12) throw EFOpenError(APath, "truncated: the header ends early");

  int width = 0, rawHeight = 0, components = 0;
  if (!stbi_info_from_memory(header, static_cast<int>(headerBytes), &width, &rawHeight, &components))
    throw EFOpenError(APath, std::string("unsupported or malformed BMP: ") + stbi_failure_reason());
  const long long height = std::llabs(static_cast<long long>(rawHeight));  // negative: rows top-down
  if (width <= 0 || height <= 0 || width > MaxSide || height > MaxSide || width * height > MaxPixels)
    throw EFOpenError(APath, "absurd image size " + std::to_string(width) + " x " + std::to_string(rawHeight));

  const std::uint32_t infoSize = Le32(header + 14);  // one of the sizes stb_image accepts
  if (headerBytes < std::min<std::size_t>(FileHeaderSize + infoSize, MaxHeaderBytes))
    throw EFOpenError(APath, "truncated: the header ends early");
  const std::uint32_t bitsPerPixel = Le16(header + (infoSize == 12 ? 24 : 28));
  const long long pixelOffset = Le32(header + 10);
  const long long rowBytes = (width * static_cast<long long>(bitsPerPixel) + 31) / 32 * 4;
  const long long needed = pixelOffset + rowBytes * height;
  if (pixelOffset < FileHeaderSize + infoSize) throw EFOpenError(APath, "malformed BMP: pixel data overlaps the header");
  if (fileSize < needed)
    throw EFOpenError(APath, "truncated: " + std::to_string(fileSize) + " bytes, the pixels need " +
                                 std::to_string(needed));

  std::vector<std::uint8_t> bytes;
  TPixelImage image;
  try {
    bytes.resize(static_cast<std::size_t>(needed));
    image.Pixels.resize(static_cast<std::size_t>(width * height));
  } catch (const std::bad_alloc&) {
    throw EFOpenError(APath, "out of memory");
  }
  if (!ReadAt(file.Fd, bytes.data(), bytes.size())) throw EFOpenError(APath, ReadFailure("the pixel data"));

  int decodedWidth = 0, decodedHeight = 0;
  stbi_uc* rgba = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &decodedWidth,
                                        &decodedHeight, &components, 4);
  if (!rgba) throw EFOpenError(APath, std::string("cannot decode: ") + stbi_failure_reason());
  if (decodedWidth != width || decodedHeight != height) {
    stbi_image_free(rgba);
    throw EFOpenError(APath, "malformed BMP: inconsistent size");
  }
  image.Width = width;
  image.Height = static_cast<int>(height);
  for (std::size_t i = 0; i < image.Pixels.size(); ++i) {
    const stbi_uc* p = rgba + 4 * i;
    image.Pixels[i] = static_cast<std::uint32_t>(p[3]) << 24 | p[0] << 16 | p[1] << 8 | p[2];
  }
  stbi_image_free(rgba);
  return image;
}

bool WriteBmp32(const std::string& APath, const TPixelImage& AImage, std::string& AError) {
  if (AImage.Width <= 0 || AImage.Height <= 0) {
    AError = "invalid image size";
    return false;
  }
  const std::uint64_t pixels = static_cast<std::uint64_t>(AImage.Width) * static_cast<std::uint64_t>(AImage.Height);
  if (AImage.Pixels.size() != pixels) {
    AError = "the pixel count does not match the image size";
    return false;
  }
  const std::uint64_t dataSize = pixels * 4;
  const std::uint32_t pixelOffset = FileHeaderSize + V4HeaderSize;
  if (dataSize + pixelOffset > 0xFFFFFFFFu) {
    AError = "image too large for a BMP file";
    return false;
  }
  std::vector<std::uint8_t> out;
  try {
    out.reserve(pixelOffset + dataSize);
  } catch (const std::bad_alloc&) {
    AError = "out of memory";
    return false;
  }
  // BITMAPFILEHEADER
  out.push_back('B');
  out.push_back('M');
  Put32(out, static_cast<std::uint32_t>(pixelOffset + dataSize));
  Put32(out, 0);
  Put32(out, pixelOffset);
  // BITMAPV4HEADER: bottom-up, 32 bits, BI_BITFIELDS with an alpha mask, sRGB
  Put32(out, V4HeaderSize);
  Put32(out, static_cast<std::uint32_t>(AImage.Width));
  Put32(out, static_cast<std::uint32_t>(AImage.Height));
  Put16(out, 1);
  Put16(out, 32);
  Put32(out, 3);
  Put32(out, static_cast<std::uint32_t>(dataSize));
  Put32(out, 3780);  // 96 dpi
  Put32(out, 3780);
  Put32(out, 0);
  Put32(out, 0);
  for (std::uint32_t mask : {0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0xFF000000u}) Put32(out, mask);
  Put32(out, 0x73524742);  // 'sRGB'
  out.resize(out.size() + 36 + 12, 0);  // end points and gamma, unused with sRGB

  for (int y = AImage.Height - 1; y >= 0; --y) {
    const std::uint32_t* row = AImage.Pixels.data() + static_cast<std::size_t>(y) * AImage.Width;
    for (int x = 0; x < AImage.Width; ++x) Put32(out, row[x]);  // B, G, R, A
  }
  return WriteFileAtomically(APath, out, AError);
}

bool WriteFileAtomically(const std::string& APath, const std::vector<std::uint8_t>& ABytes,
                         std::string& AError) {
  const std::size_t slash = APath.rfind('/');
  const std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : APath.substr(0, slash);
  const std::string name = slash == std::string::npos ? APath : APath.substr(slash + 1);
  if (name.empty() || name == "." || name == "..") {
    AError = "\"" + APath + "\" does not name a file";
    return false;
  }

  std::string temp;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    char suffix[17];
    std::snprintf(suffix, sizeof suffix, "%016llx", static_cast<unsigned long long>(RandomSuffix()));
    temp = dir + "/." + name.substr(0, 200) + "." + suffix + ".tmp";
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0 && errno != EEXIST) {
      AError = "cannot create a temporary file in \"" + dir + "\": " + std::strerror(errno);
      return false;
    }
  }
  if (fd < 0) {
    AError = "cannot find a free temporary file name in \"" + dir + "\"";
    return false;
  }

  auto fail = [&](const std::string& AWhat) {
    AError = AWhat + " \"" + temp + "\": " + std::strerror(errno);
    if (fd >= 0) ::close(fd);
    ::unlink(temp.c_str());
    return false;
  };
  if (!WriteAll(fd, ABytes)) return fail("cannot write");
  struct stat st {};
  const mode_t mode = ::lstat(APath.c_str(), &st) == 0 && S_ISREG(st.st_mode) ? (st.st_mode & 07777)
                                                                              : (0666 & ~CurrentUmask());
  if (::fchmod(fd, mode) != 0) return fail("cannot set the permissions of");
  if (::fsync(fd) != 0) return fail("cannot flush");
  const int closed = ::close(fd);
  fd = -1;
  if (closed != 0) return fail("cannot close");
  if (::rename(temp.c_str(), APath.c_str()) != 0) {
    const int error = errno;
    ::unlink(temp.c_str());
    AError = "cannot replace \"" + APath + "\": " + std::strerror(error);
    return false;
  }
  return true;
}

}  // namespace zo
