#pragma once
// Reading and writing BMP files as straight-alpha ARGB pixels.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace zo {

/// The largest image read or written, in bytes of 32-bit pixels: 256 MB.
constexpr long long MaxImageBytes = 256LL << 20;

/// An image as straight-alpha ARGB pixels.
struct TPixelImage {
  /// Width in pixels.
  int Width = 0;
  /// Height in pixels.
  int Height = 0;
  /// Width * Height pixels, 0xAARRGGBB, straight alpha, rows top-down.
  std::vector<std::uint32_t> Pixels;  // 0xAARRGGBB, straight alpha, rows top-down
};

/// Writes a 32-bit BMP that keeps alpha. The file appears complete or not at all: the data goes to
/// a temporary file in the same directory that then replaces APath (keeping an existing file's
/// permissions). Returns false with a reason in AError on failure; GetLastError then holds the
/// system's error code. Time and memory are proportional to the image: rows go out in blocks.
bool WriteBmp32(const std::string& APath, const TPixelImage& AImage, std::string& AError);

/// Reads a BMP file (1, 4, 8, 16, 24 or 32 bits). Throws EFOpenError naming the file and the reason
/// for a missing, unreadable, truncated, malformed or absurdly large file.
TPixelImage ReadBmp(const std::string& APath);

/// ReadBmp for a BMP held in memory; AName names it in the errors.
TPixelImage DecodeBmp(const std::uint8_t* AData, std::size_t ASize, const std::string& AName);
/// The general decoder alone, without the direct path for the 32-bit layout WriteBmp32 produces:
/// the oracle of that path.
TPixelImage DecodeBmpGeneral(const std::uint8_t* AData, std::size_t ASize, const std::string& AName);

/// Writes ABytes to APath atomically as WriteBmp32 does; shared by the file encoders.
bool WriteFileAtomically(const std::string& APath, const std::vector<std::uint8_t>& ABytes,
                         std::string& AError);

// The same with the bytes produced piecewise: AProduce hands them to the sink it gets, which
// returns false (errno set) when a write fails; AProduce then returns false too.
/// Takes ACount bytes at AData; false (errno set) when the write fails.
using TByteSink = std::function<bool(const std::uint8_t* AData, std::size_t ACount)>;
/// WriteFileAtomically with the bytes produced piecewise: AProduce hands them to the sink it
/// gets and returns false when the sink does (or when it fails itself); nothing then replaces
/// APath.
bool WriteFileAtomically(const std::string& APath, const std::function<bool(const TByteSink&)>& AProduce,
                         std::string& AError);

}  // namespace zo
