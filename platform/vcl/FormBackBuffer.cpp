/*
 * Tracks whether the window is using the form's back buffer as its own picture, and tells when it
 * must copy it before new drawing.
 */
#include "vcl/FormBackBuffer.h"

namespace zo {

namespace {

TRect WholeOf(cairo_surface_t* ASurface) {
  return Rect(0, 0, cairo_image_surface_get_width(ASurface), cairo_image_surface_get_height(ASurface));
}

}  // namespace

TFormBackBuffer::~TFormBackBuffer() {
  if (Surface) cairo_surface_destroy(Surface);
  cairo_region_destroy(Outside);
}

bool TFormBackBuffer::MayLend(const std::vector<TRect>& AShown) const {
  if (!Surface) return false;
  double sx = 1, sy = 1;
  cairo_surface_get_device_scale(Surface, &sx, &sy);
  // Surface sizes are device pixels and AShown is logical, so the two compare directly only at
  // scale 1.
  return sx == 1 && sy == 1 && AnyEncloses(AShown, WholeOf(Surface));
}

bool TFormBackBuffer::PrepareToDraw(const std::vector<TRect>& AOverwritten) {
  if (!FLent) return false;
  // Cleared before answering, so one loan asks for a copy at most once.
  FLent = false;
  return !AnyEncloses(AOverwritten, WholeOf(Surface));
}

}  // namespace zo
