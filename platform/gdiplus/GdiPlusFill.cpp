// Brushes, and the rectangle fill and outline of TGPGraphics.
#include <algorithm>

#include "gdiplus/GdiPlusInternal.h"
#include "gdiplus/GdiPlusOutline.h"

namespace zo {

namespace {

// The corners (x0, y0) and (x1, y1), in user coordinates, moved into the clip grown by AMargin:
// what lies further out never shows, so a rectangle anywhere in the Integer range is drawn.
TPolyline WithinClip(cairo_t* cr, double x0, double y0, double x1, double y1, double AMargin) {
  double left = 0, top = 0, right = 0, bottom = 0;
  cairo_clip_extents(cr, &left, &top, &right, &bottom);
  auto cutX = [&](double x) { return std::clamp(x, left - AMargin, right + AMargin); };
  auto cutY = [&](double y) { return std::clamp(y, top - AMargin, bottom + AMargin); };
  return {{cutX(x0), cutY(y0)}, {cutX(x1), cutY(y1)}};
}

}  // namespace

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
  const TPolyline c = WithinClip(cr, x, y, double(x) + width, double(y) + height, 0);
  if (c[1].X <= c[0].X || c[1].Y <= c[0].Y) return Ok;
  cairo_save(cr);
  cairo_new_path(cr);
  cairo_rectangle(cr, c[0].X, c[0].Y, c[1].X - c[0].X, c[1].Y - c[0].Y);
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
  // A side moved to beyond the pen's reach outside the clip stays invisible, and so do its corners.
  const double reach = pen->GetWidth() + 2.0;
  const TPolyline c = WithinClip(cr, x, y, double(x) + width, double(y) + height, reach);
  if (!WithinDeviceRange(cr, {c}, reach)) {
    cairo_restore(cr);
    return ValueOverflow;
  }
  const bool antiAlias = FSmoothingMode == SmoothingModeAntiAlias || FSmoothingMode == SmoothingModeHighQuality;
  cairo_set_antialias(cr, antiAlias ? CAIRO_ANTIALIAS_GRAY : CAIRO_ANTIALIAS_NONE);
  cairo_new_path(cr);
  cairo_rectangle(cr, c[0].X, c[0].Y, c[1].X - c[0].X, c[1].Y - c[0].Y);
  cairo_set_line_width(cr, pen->GetWidth());
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
  SetSourceColor(cr, pen->GetColor());
  cairo_stroke(cr);
  cairo_restore(cr);
  return StatusFromCairo(cairo_status(cr));
}

}  // namespace zo
