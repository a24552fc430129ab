// Brushes, and the rectangle fill and outline of TGPGraphics.
#include "gdiplus/GdiPlusInternal.h"
#include "gdiplus/GdiPlusOutline.h"

namespace zo {

TGPBrush::~TGPBrush() = default;

Status TGPSolidBrush::SetColor(ARGB color) {
  FColor = color;
  return Ok;
}

void TGPSolidBrush::Select(TGPGraphicsData& AData) const { SetSourceColor(AData.Context, FColor); }

Status TGPGraphics::FillRectangle(const TGPBrush* brush, Integer x, Integer y, Integer width, Integer height) {
  if (Status status = Usable(); status != Ok) return status;
  if (!brush) return InvalidParameter;
  if (width <= 0 || height <= 0) return Ok;
  cairo_t* cr = FData->Context;
  // Pixel (x, y) spans x to x + 1 in the context's coordinates.
  const TPolyline corners = {{double(x), double(y)}, {double(x) + width, double(y) + height}};
  if (!WithinDeviceRange(cr, {corners}, 0)) return ValueOverflow;
  cairo_save(cr);
  cairo_new_path(cr);
  cairo_rectangle(cr, x, y, width, height);
  brush->Select(*FData);
  cairo_fill(cr);
  cairo_restore(cr);
  return StatusFromCairo(cairo_status(cr));
}

Status TGPGraphics::DrawRectangle(const TGPPen* pen, Integer x, Integer y, Integer width, Integer height) {
  if (Status status = Usable(); status != Ok) return status;
  if (!pen) return InvalidParameter;
  if (width < 0 || height < 0 || (pen->GetColor() >> 24) == 0) return Ok;
  cairo_t* cr = FData->Context;
  cairo_save(cr);
  cairo_translate(cr, 0.5, 0.5);  // integer coordinates are pixel centres
  const TPolyline corners = {{double(x), double(y)}, {double(x) + width, double(y) + height}};
  if (!WithinDeviceRange(cr, {corners}, MiterReach(pen->GetWidth()))) {
    cairo_restore(cr);
    return ValueOverflow;
  }
  const bool antiAlias = FSmoothingMode == SmoothingModeAntiAlias || FSmoothingMode == SmoothingModeHighQuality;
  cairo_set_antialias(cr, antiAlias ? CAIRO_ANTIALIAS_GRAY : CAIRO_ANTIALIAS_NONE);
  cairo_new_path(cr);
  cairo_rectangle(cr, x, y, width, height);
  cairo_set_line_width(cr, pen->GetWidth());
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
  SetSourceColor(cr, pen->GetColor());
  cairo_stroke(cr);
  cairo_restore(cr);
  return StatusFromCairo(cairo_status(cr));
}

}  // namespace zo
