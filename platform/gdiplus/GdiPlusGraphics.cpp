// TGPGraphics: stroking paths with arrow caps and drawing images, on a canvas or into an image.
#include <algorithm>
#include <cmath>

#include "rtl/GdiObjects.h"
#include "gdiplus/GdiPlusInternal.h"
#include "gdiplus/GdiPlusOutline.h"

namespace zo {

// Draws paths and images through a cairo context, made for a device context or an image, and
// measures what a pen's stroke covers. A constructor that fails records the reason in FStatus, and
// the drawing methods ask Usable before touching the context. DrawPath and GetBounds build the
// same shapes from the path's figures, the pen's caps and its width, so the bounds follow what is
// painted. Drawing changes the context between cairo_save and cairo_restore, so the clip and
// origin set at construction hold for the next call.
TGPGraphics::TGPGraphics(HDC dc) : FData(std::make_unique<TGPGraphicsData>()), FStatus(Ok) {
  if (!dc || !dc->Surface) {
    FStatus = InvalidParameter;
    return;
  }
  // Either branch yields one reference for this object to own. A shared context belongs to the dc
  // as well, so its state is saved before the clip and origin change it, and Borrowed records
  // that.
  cairo_t* cr = dc->Shared ? cairo_reference(dc->Shared) : cairo_create(dc->Surface);
  FStatus = StatusFromCairo(cairo_status(cr));
  if (FStatus != Ok) {
    cairo_destroy(cr);
    return;
  }
  if (dc->Shared) cairo_save(cr);
  FData->Borrowed = dc->Shared != nullptr;
  const TRect& clip = dc->Clip;
  // An empty clip becomes a rectangle of no size, which hides all drawing; leaving the clip out
  // would open the whole surface.
  if (clip.IsEmpty())
    cairo_rectangle(cr, 0, 0, 0, 0);
  else
    cairo_rectangle(cr, clip.Left, clip.Top, double(clip.Right) - clip.Left, double(clip.Bottom) - clip.Top);
  cairo_clip(cr);
  // The clip is in coordinates without the origin; translating first would shift it by OriginX and
  // OriginY.
  cairo_translate(cr, dc->OriginX, dc->OriginY);
  FData->Context = cr;
  FData->Clip = clip;
  FData->OriginX = dc->OriginX;
  FData->OriginY = dc->OriginY;
}

TGPGraphics::TGPGraphics(TGPImage* image) : FData(std::make_unique<TGPGraphicsData>()), FStatus(Ok) {
  if (!image) {
    FStatus = InvalidParameter;
    return;
  }
  if (image->GetLastStatus() != Ok) {
    FStatus = image->GetLastStatus();
    return;
  }
  cairo_t* cr = cairo_create(GPImageSurface(image));
  FStatus = StatusFromCairo(cairo_status(cr));
  if (FStatus != Ok) {
    cairo_destroy(cr);
    return;
  }
  FData->Context = cr;
  // Shared so that Usable can see when LockBits holds the image, whose pixels then have straight
  // rather than premultiplied colours.
  FData->Target = GPImageDataOf(*image);
  FData->Clip = Rect(0, 0, static_cast<Integer>(image->GetWidth()), static_cast<Integer>(image->GetHeight()));
}

TGPGraphics::~TGPGraphics() = default;

Status TGPGraphics::Usable() const {
  if (FStatus != Ok) return FStatus;
  return FData->Target && FData->Target->Locked ? ObjectBusy : Ok;
}

Status TGPGraphics::SetSmoothingMode(SmoothingMode smoothingMode) {
  if (FStatus != Ok) return FStatus;
  if (smoothingMode < SmoothingModeDefault || smoothingMode > SmoothingModeAntiAlias) return InvalidParameter;
  FSmoothingMode = smoothingMode;
  return Ok;
}

// Measures the stroke in pixel coordinates, within the rows rowsFrom to rowsTo when rowsFrom is
// smaller, otherwise in full. A transparent pen or a stroke that misses those rows gives an empty
// rectangle and Ok.
Status TGPGraphicsPath::GetBounds(TGPRectF& bounds, const TGPPen* pen, double rowsFrom, double rowsTo) const {
  bounds = {};
  if (!pen) return InvalidParameter;
  if ((pen->GetColor() >> 24) == 0) return Ok;
  const TStrokeShapes shapes = ShapesOf(FFigures, pen->FStartCap.get(), pen->FEndCap.get(), pen->GetWidth());
  // Integer coordinates are pixel centres: a point at (x, y) lies half a pixel into pixel (x, y).
  const bool slab = rowsFrom < rowsTo;
  const double from = rowsFrom - 0.5, to = rowsTo - 0.5;
  // Start inside out: if cover accepts no point, left stays above right and the test before the
  // result keeps bounds empty.
  double left = INFINITY, top = INFINITY, right = -INFINITY, bottom = -INFINITY;
  auto cover = [&](double AX, double AY, double AMargin) {
    if (slab && (AY + AMargin < from || AY - AMargin > to)) return;
    left = std::min(left, AX - AMargin);
    right = std::max(right, AX + AMargin);
    top = std::min(top, slab ? std::max(AY - AMargin, from) : AY - AMargin);
    bottom = std::max(bottom, slab ? std::min(AY + AMargin, to) : AY + AMargin);
  };
  // An edge can cross the rows without having a corner in them. From (0, 0) to (10, 20) with a
  // slab side at y = 5, the crossing is at x = 0 + 10 * 5 / 20 = 2.5.
  for (const TPolyline& polygon : shapes.Polygons)
    for (std::size_t i = 0; i < polygon.size(); ++i) {
      const TVec& a = polygon[i];
      const TVec& b = polygon[(i + 1) % polygon.size()];
      cover(a.X, a.Y, 0);
      // Where the edge crosses the slab's sides.
      for (const double y : {from, to})
        if (slab && (a.Y - y) * (b.Y - y) < 0) cover(a.X + (b.X - a.X) * (y - a.Y) / (b.Y - a.Y), y, 0);
    }
  for (const TPolyline& line : shapes.Lines)
    for (const TVec& p : line) cover(p.X, p.Y, MiterReach(shapes.PenWidth));
  if (!(left <= right && top <= bottom)) return Ok;
  bounds = {static_cast<Single>(left + 0.5), static_cast<Single>(top + 0.5), static_cast<Single>(right - left),
            static_cast<Single>(bottom - top)};
  return Ok;
}

Status TGPGraphics::DrawPath(const TGPPen* pen, const TGPGraphicsPath* path) {
  if (Status status = Usable(); status != Ok) return status;
  if (!pen || !path) return InvalidParameter;
  if ((pen->GetColor() >> 24) == 0) return Ok;

  const double width = pen->GetWidth();
  const TStrokeShapes shapes = ShapesOf(path->FFigures, pen->FStartCap.get(), pen->FEndCap.get(), width);
  if (shapes.Polygons.empty() && shapes.Lines.empty()) return Ok;

  cairo_t* cr = FData->Context;
  cairo_save(cr);
  cairo_translate(cr, 0.5, 0.5);  // integer coordinates are pixel centres
  // The failure path restores too, or the half-pixel shift would add up over calls.
  if (!WithinDeviceRange(cr, shapes)) {
    cairo_restore(cr);
    return ValueOverflow;
  }
  const bool antiAlias = FSmoothingMode == SmoothingModeAntiAlias || FSmoothingMode == SmoothingModeHighQuality;
  cairo_set_antialias(cr, antiAlias ? CAIRO_ANTIALIAS_GRAY : CAIRO_ANTIALIAS_NONE);
  SetSourceColor(cr, pen->GetColor());
  PaintShapes(cr, shapes);
  cairo_restore(cr);
  return StatusFromCairo(cairo_status(cr));
}

Status TGPGraphicsPath::GetOutline(const TGPPen* pen, TGPOutline& outline) const {
  outline = {};
  if (!pen) return InvalidParameter;
  if ((pen->GetColor() >> 24) == 0) return Ok;
  const TStrokeShapes& shapes = OutlineOf(pen);
  // Polygons turn one way, as DrawPath fills them, so that the non-zero rule joins overlaps.
  for (const TPolyline& polygon : shapes.Polygons) {
    const double area = TwiceSignedArea(polygon);
    if (area == 0) continue;
    std::vector<TGPPointD>& points = outline.Polygons.emplace_back();
    for (const TVec& p : polygon) points.push_back({p.X, p.Y});
    // Under the non-zero rule, overlapping polygons of opposite turn would count +1 - 1 = 0 and
    // leave a hole.
    if (area < 0) std::reverse(points.begin(), points.end());
  }
  for (const TPolyline& line : shapes.Lines) {
    std::vector<TGPPointD>& points = outline.Lines.emplace_back();
    for (const TVec& p : line) points.push_back({p.X, p.Y});
  }
  outline.PenWidth = shapes.PenWidth;
  return Ok;
}

Status TGPGraphics::DrawImage(const TGPImage* image, Integer x, Integer y) {
  if (!image) return InvalidParameter;
  return DrawImage(image, TGPRect(x, y, static_cast<Integer>(image->GetWidth()),
                                  static_cast<Integer>(image->GetHeight())),
                   0, 0, static_cast<Integer>(image->GetWidth()), static_cast<Integer>(image->GetHeight()),
                   UnitPixel);
}

Status TGPGraphics::DrawImage(const TGPImage* image, const TGPRect& dest, Integer srcx, Integer srcy,
                              Integer srcwidth, Integer srcheight, Unit srcUnit) {
  if (Status status = Usable(); status != Ok) return status;
  if (!image) return InvalidParameter;
  cairo_surface_t* source = GPImageSurface(image);
  if (!source) return image->GetLastStatus() != Ok ? image->GetLastStatus() : InvalidParameter;
  if (GPImageDataOf(*image)->Locked) return ObjectBusy;
  if (srcUnit != UnitPixel) return NotImplemented;
  if (dest.Width <= 0 || dest.Height <= 0 || srcwidth <= 0 || srcheight <= 0) return InvalidParameter;

  cairo_t* cr = FData->Context;
  const TPolyline corners = {{double(dest.X), double(dest.Y)},
                             {double(dest.X) + dest.Width, double(dest.Y) + dest.Height}};
  if (!WithinDeviceRange(cr, {corners}, 0)) return ValueOverflow;

  cairo_save(cr);
  // Without this clip cairo_paint would also show parts of the image outside the source rectangle.
  cairo_rectangle(cr, dest.X, dest.Y, dest.Width, dest.Height);
  cairo_clip(cr);
  cairo_translate(cr, dest.X, dest.Y);
  const bool unscaled = dest.Width == srcwidth && dest.Height == srcheight;
  if (!unscaled) cairo_scale(cr, double(dest.Width) / srcwidth, double(dest.Height) / srcheight);
  // Places source pixel (srcx, srcy) at the corner of dest. With dest.X = 100, srcx = 10 and a
  // scale of 2, source column 15 lands at 100 + (15 - 10) * 2 = 110.
  cairo_set_source_surface(cr, source, -double(srcx), -double(srcy));
  // The filter belongs to the pattern that cairo_set_source_surface has just made, so it is set
  // afterwards. Equal sizes need no blending between pixels.
  cairo_pattern_set_filter(cairo_get_source(cr), unscaled ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_GOOD);
  cairo_paint(cr);
  cairo_restore(cr);
  return StatusFromCairo(cairo_status(cr));
}

}  // namespace zo
