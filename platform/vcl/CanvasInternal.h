#pragma once
// Cairo access for the control library's implementation files.
#include <cairo.h>

#include "rtl/GdiObjects.h"
#include <zo/vcl/Graphics.h>

namespace zo {

// A Cairo context on the device context, translated to its origin and clipped to its clip.
// Returns nullptr when the clip is empty. The caller hands it back to ReleaseCairo.
cairo_t* CreateCairo(const DeviceContext& AContext);
void ReleaseCairo(cairo_t* ACairo, const DeviceContext& AContext);

void SetSourceColor(cairo_t* ACairo, TColor AColor);

cairo_surface_t* BitmapSurface(const TBitmap& ABitmap);

// Whether canvases write opaque solid boxes straight into image pixels (the default) or draw
// them with Cairo, the oracle.
bool& DirectBoxFills();

// Straight 0xAARRGGBB of a premultiplied ARGB32 pixel.
ARGB UnpremultipliedPixel(cairo_surface_t* ASurface, Integer X, Integer Y);

}  // namespace zo
