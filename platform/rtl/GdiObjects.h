#pragma once
// Definitions of the drawing handles, shared by the control library and the drawing layer.
// Private: only their implementation files include it; public headers see opaque types.
#include <cairo.h>

#include <zo/rtl/Windows.h>

namespace zo {

// A canvas's drawing target: a Cairo image surface (ARGB32, premultiplied), the device position
// of the canvas's logical (0, 0), and the clip rectangle in device coordinates.
struct DeviceContext {
  cairo_surface_t* Surface = nullptr;  // not owned
  Integer OriginX = 0;
  Integer OriginY = 0;
  TRect Clip;
  // During a paint pass, the one Cairo context of the pass (not owned): drawing saves its state,
  // clips and translates, and restores it afterwards instead of making a context of its own.
  cairo_t* Shared = nullptr;
};

// A 32-bit bitmap with alpha; owns its surface.
struct BitmapHandle {
  cairo_surface_t* Surface = nullptr;
  ~BitmapHandle() {
    if (Surface) cairo_surface_destroy(Surface);
  }
};

// Largest bitmap the platform allocates (in pixels); larger requests fail cleanly.
constexpr long long MaxBitmapPixels = 1LL << 28;

inline bool IsSaneBitmapSize(long long AWidth, long long AHeight) {
  return AWidth > 0 && AHeight > 0 && AWidth <= 65535 && AHeight <= 65535 &&
         AWidth * AHeight <= MaxBitmapPixels;
}

}  // namespace zo
