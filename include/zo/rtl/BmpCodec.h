#pragma once
// Reading and writing BMP files as straight-alpha ARGB pixels.
#include <zo/rtl/HostMacrosBegin.h>

#include <cstdint>
#include <string>
#include <vector>

namespace zo {

struct TPixelImage {
  int Width = 0;
  int Height = 0;
  std::vector<std::uint32_t> Pixels;  // 0xAARRGGBB, straight alpha, rows top-down
};

// Writes a 32-bit BMP that keeps alpha. The file appears complete or not at all: the data goes to
// a temporary file in the same directory that then replaces APath (keeping an existing file's
// permissions). Returns false with a reason in AError on failure.
bool WriteBmp32(const std::string& APath, const TPixelImage& AImage, std::string& AError);

// Reads a BMP file (1, 4, 8, 16, 24 or 32 bits). Throws EFOpenError naming the file and the reason
// for a missing, unreadable, truncated, malformed or absurdly large file.
TPixelImage ReadBmp(const std::string& APath);

// Writes ABytes to APath atomically as WriteBmp32 does; shared by the file encoders.
bool WriteFileAtomically(const std::string& APath, const std::vector<std::uint8_t>& ABytes,
                         std::string& AError);

}  // namespace zo

#include <zo/rtl/HostMacrosEnd.h>
