#pragma once
// What the drawing layer's implementation files (and the control library's) share about images:
// the Cairo surface behind a TGPImage and the pixel conversions. Never include it from a public
// header: it brings in Cairo.
#include <cairo.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <zo/gdiplus/GdiPlus.h>

namespace zo {

// An image's pixels: an ARGB32 surface (premultiplied, B, G, R, A in memory) and its lock state.
// Shared by the image and the graphics objects drawing on it. While locked, the locked rectangle
// of the surface holds straight alpha (converted in place, which is lossless both ways) and
// nothing may draw on it or read it.
struct TGPImageData {
  cairo_surface_t* Surface = nullptr;  // owned
  bool Locked = false;
  TGPRect LockRect;
  UINT LockFlags = 0;
  std::uintptr_t LockId = 0;
  std::vector<std::pair<Integer, Integer>> LockSpans;  // per locked row: converted columns [first, last)

  TGPImageData() = default;
  TGPImageData(const TGPImageData&) = delete;
  TGPImageData& operator=(const TGPImageData&) = delete;
  ~TGPImageData() {
    if (Surface) cairo_surface_destroy(Surface);
  }
};

// A graphics object's context, and where it draws in its surface's pixels: the clip in device
// pixels, and the device pixel of its (0, 0) as long as nothing has transformed it.
struct TGPGraphicsData {
  cairo_t* Context = nullptr;
  bool Borrowed = false;                 // a paint pass's shared context, its state saved
  std::shared_ptr<TGPImageData> Target;  // set when drawing into an image
  TRect Clip;
  Integer OriginX = 0, OriginY = 0;

  TGPGraphicsData() = default;
  TGPGraphicsData(const TGPGraphicsData&) = delete;
  TGPGraphicsData& operator=(const TGPGraphicsData&) = delete;
  ~TGPGraphicsData() {
    if (!Context) return;
    if (Borrowed) {
      cairo_new_path(Context);
      cairo_restore(Context);
    }
    cairo_destroy(Context);
  }
};

const std::shared_ptr<TGPImageData>& GPImageDataOf(const TGPImage& image);

// The image's surface, or nullptr when it holds no image. Call cairo_surface_flush before reading
// its data and cairo_surface_mark_dirty after writing it; leave it alone while the image is
// locked.
inline cairo_surface_t* GPImageSurface(const TGPImage* image) {
  if (!image || image->GetLastStatus() != Ok) return nullptr;
  const auto& data = GPImageDataOf(*image);
  return data ? data->Surface : nullptr;
}

// A new, fully transparent ARGB32 surface; nullptr with the reason (InvalidParameter for a size
// out of range, OutOfMemory when Cairo cannot allocate it).
cairo_surface_t* NewImageSurface(long long width, long long height, Status& status);

// Maps a Cairo failure to a status.
inline Status StatusFromCairo(cairo_status_t status) {
  switch (status) {
    case CAIRO_STATUS_SUCCESS: return Ok;
    case CAIRO_STATUS_NO_MEMORY: return OutOfMemory;
    case CAIRO_STATUS_INVALID_SIZE:
    case CAIRO_STATUS_INVALID_MATRIX: return InvalidParameter;
    case CAIRO_STATUS_WRITE_ERROR: return Win32Error;
    default: return GenericError;
  }
}

// Premultiplied Cairo pixel to straight 0xAARRGGBB, and back (both rounding to nearest).
inline std::uint32_t Unpremultiply(std::uint32_t p) {
  const std::uint32_t a = p >> 24;
  if (a == 255) return p;
  if (a == 0) return 0;
  auto un = [a](std::uint32_t c) { return std::min<std::uint32_t>(255, (c * 255 + a / 2) / a); };
  return a << 24 | un((p >> 16) & 255) << 16 | un((p >> 8) & 255) << 8 | un(p & 255);
}

inline std::uint32_t Premultiply(std::uint32_t p) {
  const std::uint32_t a = p >> 24;
  if (a == 255) return p;
  if (a == 0) return 0;
  auto mul = [a](std::uint32_t c) {
    const std::uint32_t t = c * a + 128;
    return (t + (t >> 8)) >> 8;
  };
  return a << 24 | mul((p >> 16) & 255) << 16 | mul((p >> 8) & 255) << 8 | mul(p & 255);
}

// The pixel at (x, y) of an ARGB32 surface that has been flushed.
inline std::uint32_t* SurfacePixel(cairo_surface_t* surface, int x, int y) {
  auto* row = cairo_image_surface_get_data(surface) +
              static_cast<std::ptrdiff_t>(y) * cairo_image_surface_get_stride(surface);
  return reinterpret_cast<std::uint32_t*>(row) + x;
}

// The file encoders: the file appears complete or not at all; on failure AError says why.
Status SaveSurfaceAsBmp(cairo_surface_t* surface, const std::string& fileName, std::string& error);
Status SaveSurfaceAsPng(cairo_surface_t* surface, const std::string& fileName, std::string& error);

}  // namespace zo
