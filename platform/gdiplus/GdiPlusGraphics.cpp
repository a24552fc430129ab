// TGPGraphics: stroking paths with arrow caps and drawing images, on a canvas or into an image.
#include <algorithm>
#include <cmath>

#include "rtl/GdiObjects.h"
#include "gdiplus/GdiPlusInternal.h"

namespace zo {

namespace {

// Cairo keeps coordinates in 24.8 fixed point; stay well inside it.
constexpr double MaxDeviceCoordinate = 4194304.0;

struct TVec {
  double X = 0;
  double Y = 0;
};
TVec operator+(TVec a, TVec b) { return {a.X + b.X, a.Y + b.Y}; }
TVec operator-(TVec a, TVec b) { return {a.X - b.X, a.Y - b.Y}; }
TVec operator*(TVec a, double k) { return {a.X * k, a.Y * k}; }
double Length(TVec a) { return std::hypot(a.X, a.Y); }
TVec Normalized(TVec a) { return a * (1.0 / Length(a)); }
TVec Normal(TVec unit) { return {-unit.Y, unit.X}; }

using TPolyline = std::vector<TVec>;

// An arrowhead: tip on the figure's end, base Length behind it.
struct TCap {
  bool Present = false;
  bool Filled = false;
  double Length = 0;
  TVec Tip, Left, Right;
};

TCap MakeCap(const TGPCustomLineCap* cap, TVec tip, TVec neighbour, double penWidth) {
  const auto* arrow = dynamic_cast<const TGPAdjustableArrowCap*>(cap);
  if (!arrow) return {};
  const TVec along = Normalized(tip - neighbour);
  const TVec across = Normal(along) * (0.5 * arrow->GetWidth() * penWidth);
  TCap result;
  result.Present = true;
  result.Filled = arrow->IsFilled();
  result.Length = arrow->GetHeight() * penWidth;
  result.Tip = tip;
  const TVec base = tip - along * result.Length;
  result.Left = base + across;
  result.Right = base - across;
  return result;
}

// Removes the first `length` of the polyline; fewer than two points remain when it is used up.
void TrimFront(TPolyline& line, double length) {
  std::size_t i = 0;
  while (i + 1 < line.size() && length > 0) {
    const double segment = Length(line[i + 1] - line[i]);
    if (segment <= length) {
      length -= segment;
      ++i;
    } else {
      line[i] = line[i] + (line[i + 1] - line[i]) * (length / segment);
      length = 0;
    }
  }
  line.erase(line.begin(), line.begin() + static_cast<std::ptrdiff_t>(i));
}

void TrimBack(TPolyline& line, double length) {
  std::reverse(line.begin(), line.end());
  TrimFront(line, length);
  std::reverse(line.begin(), line.end());
}

// What one stroke paints: polygons filled together (so that touching pieces show no seam) and
// open polylines stroked with the pen.
struct TStrokeShapes {
  std::vector<TPolyline> Polygons;
  std::vector<TPolyline> Lines;
};

void AddFigure(const std::vector<TVec>& figure, const TGPCustomLineCap* startCap,
               const TGPCustomLineCap* endCap, double penWidth, TStrokeShapes& shapes) {
  TPolyline line;
  for (const TVec& p : figure)
    if (line.empty() || p.X != line.back().X || p.Y != line.back().Y) line.push_back(p);
  if (line.size() < 2) return;

  const TCap caps[] = {MakeCap(startCap, line[0], line[1], penWidth),
                       MakeCap(endCap, line.back(), line[line.size() - 2], penWidth)};
  if (caps[0].Present && caps[0].Filled) TrimFront(line, caps[0].Length);
  if (caps[1].Present && caps[1].Filled) TrimBack(line, caps[1].Length);

  if (line.size() == 2) {
    const TVec across = Normal(Normalized(line[1] - line[0])) * (0.5 * penWidth);
    shapes.Polygons.push_back({line[0] + across, line[1] + across, line[1] - across, line[0] - across});
  } else if (line.size() > 2) {
    shapes.Lines.push_back(std::move(line));
  }
  for (const TCap& cap : caps) {
    if (!cap.Present) continue;
    if (cap.Filled)
      shapes.Polygons.push_back({cap.Tip, cap.Left, cap.Right});
    else
      shapes.Lines.push_back({cap.Left, cap.Tip, cap.Right});
  }
}

// What a stroke of the figures with a pen of this width and caps paints.
template <typename TFigures>
TStrokeShapes ShapesOf(const TFigures& figures, const TGPCustomLineCap* startCap, const TGPCustomLineCap* endCap,
                       double penWidth) {
  TStrokeShapes shapes;
  for (const auto& figure : figures) {
    std::vector<TVec> points;
    points.reserve(figure.size());
    for (const auto& p : figure) points.push_back({p.X, p.Y});
    AddFigure(points, startCap, endCap, penWidth, shapes);
  }
  return shapes;
}

// Emits the polygon counter-clockwise (in device terms), so that all polygons of one fill have
// the same orientation and unite under the winding rule.
void AddPolygon(cairo_t* cr, const TPolyline& polygon) {
  double area = 0;
  for (std::size_t i = 0; i < polygon.size(); ++i) {
    const TVec& a = polygon[i];
    const TVec& b = polygon[(i + 1) % polygon.size()];
    area += a.X * b.Y - b.X * a.Y;
  }
  if (area == 0) return;
  const bool reverse = area < 0;
  for (std::size_t k = 0; k < polygon.size(); ++k) {
    const TVec& p = polygon[reverse ? polygon.size() - 1 - k : k];
    if (k == 0)
      cairo_move_to(cr, p.X, p.Y);
    else
      cairo_line_to(cr, p.X, p.Y);
  }
  cairo_close_path(cr);
}

// True when every point, grown by margin, maps inside the safe device range.
bool WithinDeviceRange(cairo_t* cr, const std::vector<TPolyline>& lines, double margin) {
  for (const TPolyline& line : lines) {
    for (TVec p : line) {
      cairo_user_to_device(cr, &p.X, &p.Y);
      if (!(std::fabs(p.X) + margin <= MaxDeviceCoordinate && std::fabs(p.Y) + margin <= MaxDeviceCoordinate))
        return false;
    }
  }
  return true;
}

void SetSourceColor(cairo_t* cr, ARGB color) {
  cairo_set_source_rgba(cr, ((color >> 16) & 255) / 255.0, ((color >> 8) & 255) / 255.0,
                        (color & 255) / 255.0, (color >> 24) / 255.0);
}

}  // namespace

TGPGraphics::TGPGraphics(HDC dc) : FData(std::make_unique<TGPGraphicsData>()), FStatus(Ok) {
  if (!dc || !dc->Surface) {
    FStatus = InvalidParameter;
    return;
  }
  cairo_t* cr = dc->Shared ? cairo_reference(dc->Shared) : cairo_create(dc->Surface);
  FStatus = StatusFromCairo(cairo_status(cr));
  if (FStatus != Ok) {
    cairo_destroy(cr);
    return;
  }
  if (dc->Shared) cairo_save(cr);
  FData->Borrowed = dc->Shared != nullptr;
  const TRect& clip = dc->Clip;
  if (clip.IsEmpty())
    cairo_rectangle(cr, 0, 0, 0, 0);
  else
    cairo_rectangle(cr, clip.Left, clip.Top, double(clip.Right) - clip.Left, double(clip.Bottom) - clip.Top);
  cairo_clip(cr);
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

Status TGPGraphicsPath::GetBounds(TGPRectF& bounds, const TGPPen* pen, double rowsFrom, double rowsTo) const {
  bounds = {};
  if (!pen) return InvalidParameter;
  if ((pen->GetColor() >> 24) == 0) return Ok;
  const TStrokeShapes shapes = ShapesOf(FFigures, pen->FStartCap.get(), pen->FEndCap.get(), pen->GetWidth());
  // Integer coordinates are pixel centres: a point at (x, y) lies half a pixel into pixel (x, y).
  const bool slab = rowsFrom < rowsTo;
  const double from = rowsFrom - 0.5, to = rowsTo - 0.5;
  double left = INFINITY, top = INFINITY, right = -INFINITY, bottom = -INFINITY;
  auto cover = [&](double AX, double AY, double AMargin) {
    if (slab && (AY + AMargin < from || AY - AMargin > to)) return;
    left = std::min(left, AX - AMargin);
    right = std::max(right, AX + AMargin);
    top = std::min(top, slab ? std::max(AY - AMargin, from) : AY - AMargin);
    bottom = std::max(bottom, slab ? std::min(AY + AMargin, to) : AY + AMargin);
  };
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
    for (const TVec& p : line) cover(p.X, p.Y, 5.0 * pen->GetWidth());  // a mitred join reaches five widths out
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
  // A mitred join may reach five pen widths out (Cairo's miter limit is 10).
  if (!WithinDeviceRange(cr, shapes.Polygons, 0) || !WithinDeviceRange(cr, shapes.Lines, 5 * width)) {
    cairo_restore(cr);
    return ValueOverflow;
  }
  const bool antiAlias = FSmoothingMode == SmoothingModeAntiAlias || FSmoothingMode == SmoothingModeHighQuality;
  cairo_set_antialias(cr, antiAlias ? CAIRO_ANTIALIAS_GRAY : CAIRO_ANTIALIAS_NONE);
  SetSourceColor(cr, pen->GetColor());
  if (!shapes.Polygons.empty()) {
    cairo_new_path(cr);
    for (const TPolyline& polygon : shapes.Polygons) AddPolygon(cr, polygon);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_fill(cr);
  }
  if (!shapes.Lines.empty()) {
    cairo_new_path(cr);
    for (const TPolyline& line : shapes.Lines) {
      cairo_move_to(cr, line[0].X, line[0].Y);
      for (std::size_t i = 1; i < line.size(); ++i) cairo_line_to(cr, line[i].X, line[i].Y);
    }
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
    cairo_stroke(cr);
  }
  cairo_restore(cr);
  return StatusFromCairo(cairo_status(cr));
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
  cairo_rectangle(cr, dest.X, dest.Y, dest.Width, dest.Height);
  cairo_clip(cr);
  cairo_translate(cr, dest.X, dest.Y);
  const bool unscaled = dest.Width == srcwidth && dest.Height == srcheight;
  if (!unscaled) cairo_scale(cr, double(dest.Width) / srcwidth, double(dest.Height) / srcheight);
  cairo_set_source_surface(cr, source, -double(srcx), -double(srcy));
  cairo_pattern_set_filter(cairo_get_source(cr), unscaled ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_GOOD);
  cairo_paint(cr);
  cairo_restore(cr);
  return StatusFromCairo(cairo_status(cr));
}

}  // namespace zo
