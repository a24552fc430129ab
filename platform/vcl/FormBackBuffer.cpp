#include "vcl/FormBackBuffer.h"

#include <algorithm>

namespace zo {

namespace {

bool CoversSurface(cairo_surface_t* ASurface, const std::vector<TRect>& ARects) {
  const TRect all = Rect(0, 0, cairo_image_surface_get_width(ASurface), cairo_image_surface_get_height(ASurface));
  return std::any_of(ARects.begin(), ARects.end(), [&](const TRect& r) { return r.Encloses(all); });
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
  return sx == 1 && sy == 1 && CoversSurface(Surface, AShown);
}

bool TFormBackBuffer::PrepareToDraw(const std::vector<TRect>& AOverwritten) {
  if (!FLent) return false;
  FLent = false;
  return !CoversSurface(Surface, AOverwritten);
}

}  // namespace zo
