// The pixels a stroke colours, found without rendering it whole: the outline is built once, and
// only bands of rows at the edges of the coloured box are rendered.
//
// Why bands of rows: Cairo clips rows exactly, so a band of rows rendered alone comes out as it
// does within the whole picture, as long as its columns hold every piece of the outline within
// those rows (or end where the picture ends). A band cut through the outline sideways does not:
// the rasteriser folds what lies beyond its side into the pixels beside it.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

#include "gdiplus/GdiPlusInternal.h"
#include "gdiplus/GdiPlusOutline.h"

namespace zo {

namespace {

// A band larger than this is rendered in parts, each with the columns of its own rows.
constexpr long long MaxBandPixels = 1LL << 18;
// Rows of the first band tried from the top and from the bottom; each further band is twice as high.
constexpr Integer FirstBandRows = 4;

struct TSpan {
  double Lo = INFINITY, Hi = -INFINITY;
  bool Empty() const { return !(Lo <= Hi); }
  void Add(double AValue) {
    Lo = std::min(Lo, AValue);
    Hi = std::max(Hi, AValue);
  }
};

// Integer pixel rectangle, right and bottom exclusive.
using TBox = TRect;

Integer Clamped(double AValue, Integer ALimit) {
  return static_cast<Integer>(std::clamp(AValue, 0.0, static_cast<double>(ALimit)));
}

class TPixelBoundsFinder {
 public:
  TPixelBoundsFinder(const TStrokeShapes& AShapes, ARGB AColor, bool AAntiAlias, Integer AWidth, Integer AHeight)
      : FShapes(AShapes), FColor(AColor), FAntiAlias(AAntiAlias), FWidth(AWidth), FHeight(AHeight) {
    // In device pixels: pixel (i, j) spans i to i + 1, and integer coordinates are pixel centres.
    for (TPolyline polygon : AShapes.Polygons) {
      for (TVec& p : polygon) p = p + TVec{0.5, 0.5};
      FHulls.push_back(std::move(polygon));
    }
    // A stroked polyline lies within the boxes of its segments grown by the mitre reach.
    const double m = MiterReach(AShapes.PenWidth);
    for (const TPolyline& line : AShapes.Lines)
      for (std::size_t i = 0; i + 1 < line.size(); ++i) {
        const double l = std::min(line[i].X, line[i + 1].X) + 0.5 - m, r = std::max(line[i].X, line[i + 1].X) + 0.5 + m;
        const double t = std::min(line[i].Y, line[i + 1].Y) + 0.5 - m, b = std::max(line[i].Y, line[i + 1].Y) + 0.5 + m;
        FHulls.push_back({{l, t}, {r, t}, {r, b}, {l, b}});
      }
  }

  // Every pixel the outline can touch, with one to spare on each side.
  TBox Reach() const {
    TSpan xs, ys;
    for (const TPolyline& hull : FHulls)
      for (const TVec& p : hull) xs.Add(p.X), ys.Add(p.Y);
    if (xs.Empty()) return {};
    return {Clamped(std::floor(xs.Lo) - 1, FWidth), Clamped(std::floor(ys.Lo) - 1, FHeight),
            Clamped(std::ceil(xs.Hi) + 1, FWidth), Clamped(std::ceil(ys.Hi) + 1, FHeight)};
  }

  TBox Find() {
    const TBox reach = Reach();
    if (reach.IsEmpty()) return {};
    // Cairo strokes a polyline clipped to a band of rows with joins of its own: such a stroke is
    // rendered whole, over all it can reach.
    if (!FShapes.Lines.empty()) return Render(reach);
    // The top and the bottom rows with colour, each band below (above) the last.
    TBox box;
    Integer y = reach.Top;
    for (Integer rows = FirstBandRows; y < reach.Bottom && box.IsEmpty(); y += rows, rows *= 2)
      box = InkInRows(y, std::min<long long>(std::int64_t{y} + rows, reach.Bottom));
    if (box.IsEmpty()) return {};
    for (Integer bottom = reach.Bottom, rows = FirstBandRows; bottom > box.Bottom; bottom -= rows, rows *= 2) {
      const TBox ink = InkInRows(std::max<long long>(std::int64_t{bottom} - rows, box.Bottom), bottom);
      if (ink.IsEmpty()) continue;
      box = UnionOf(box, ink);
      break;
    }
    // Columns left of the box (right of it) can hold colour only in rows where the outline
    // reaches there.
    for (const bool left : {true, false}) {
      const TSpan rows = RowsBeyond(left ? box.Left : box.Right, left);
      if (rows.Empty()) continue;
      const Integer top = std::max(box.Top, Clamped(std::floor(rows.Lo) - 1, FHeight));
      const Integer bottom = std::min(box.Bottom, Clamped(std::ceil(rows.Hi) + 1, FHeight));
      if (top < bottom) box = UnionOf(box, InkInRows(top, bottom));
    }
    return box;
  }

 private:
  // Where along one axis the outline lies within the slab [ALo, AHi] of the other: of rows
  // (AOfColumns false) it gives columns, of columns the rows.
  TSpan Within(double ALo, double AHi, bool AOfColumns) const {
    auto across = [AOfColumns](const TVec& p) { return AOfColumns ? p.X : p.Y; };
    auto along = [AOfColumns](const TVec& p) { return AOfColumns ? p.Y : p.X; };
    TSpan span;
    for (const TPolyline& hull : FHulls)
      for (std::size_t i = 0; i < hull.size(); ++i) {
        const TVec& a = hull[i];
        const TVec& b = hull[(i + 1) % hull.size()];
        if (across(a) >= ALo && across(a) <= AHi) span.Add(along(a));
        for (const double edge : {ALo, AHi})
          if (std::isfinite(edge) && (across(a) - edge) * (across(b) - edge) < 0)
            span.Add(along(a) + (along(b) - along(a)) * (edge - across(a)) / (across(b) - across(a)));
      }
    return span;
  }
  TSpan ColumnsWithin(double ATop, double ABottom) const { return Within(ATop, ABottom, false); }
  // The rows in which the outline lies left of AX (or right of it).
  TSpan RowsBeyond(double AX, bool ALeft) const {
    return ALeft ? Within(-INFINITY, AX, true) : Within(AX, INFINITY, true);
  }

  // The coloured pixels within the rows [ATop, ABottom), rendered with every column the outline
  // reaches there.
  TBox InkInRows(Integer ATop, Integer ABottom) {
    const TSpan xs = ColumnsWithin(ATop, ABottom);
    if (xs.Empty()) return {};
    const Integer left = Clamped(std::floor(xs.Lo) - 1, FWidth), right = Clamped(std::ceil(xs.Hi) + 1, FWidth);
    if (right <= left) return {};
    if (std::int64_t{right - left} * (ABottom - ATop) > MaxBandPixels && ABottom - ATop > 1) {
      const Integer middle = ATop + (ABottom - ATop) / 2;
      TBox ink = InkInRows(ATop, middle);
      ink = UnionOf(ink, InkInRows(middle, ABottom));
      return ink;
    }
    return Render({left, ATop, right, ABottom});
  }

  // The stroke rendered into a fresh bitmap of just ABand, and where within it alpha is not 0. A
  // fresh one, as the reference's is: Cairo composites onto a surface known to be clear with
  // other rounding than onto one that only happens to be.
  TBox Render(const TBox& ABand) {
    Status status = Ok;
    cairo_surface_t* surface = NewImageSurface(ABand.Right - ABand.Left, ABand.Bottom - ABand.Top, status);
    if (!surface) return {};
    cairo_t* cr = cairo_create(surface);
    cairo_translate(cr, 0.5 - ABand.Left, 0.5 - ABand.Top);
    cairo_set_antialias(cr, FAntiAlias ? CAIRO_ANTIALIAS_GRAY : CAIRO_ANTIALIAS_NONE);
    SetSourceColor(cr, FColor);
    PaintShapes(cr, FShapes);
    cairo_destroy(cr);
    cairo_surface_flush(surface);

    TBox ink;
    const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
    for (int y = 0; y < h; ++y) {
      const std::uint32_t* row = SurfacePixel(surface, 0, y);
      int x = 0;
      while (x < w && (row[x] >> 24) == 0) ++x;
      if (x == w) continue;
      int last = w - 1;
      while ((row[last] >> 24) == 0) --last;
      ink = UnionOf(ink, {ABand.Left + x, ABand.Top + y, ABand.Left + last + 1, ABand.Top + y + 1});
    }
    cairo_surface_destroy(surface);
    return ink;
  }

  const TStrokeShapes& FShapes;
  ARGB FColor;
  bool FAntiAlias;
  Integer FWidth, FHeight;
  std::vector<TPolyline> FHulls;  // device pixels
};

TGPRect ToRect(const TBox& ABox) {
  return ABox.IsEmpty() ? TGPRect() : TGPRect(ABox.Left, ABox.Top, ABox.Right - ABox.Left, ABox.Bottom - ABox.Top);
}

}  // namespace

// The outline of the stroke last asked for is kept: a change of a line is measured by its reach
// first, then by its box.
const TStrokeShapes& TGPGraphicsPath::OutlineOf(const TGPPen* pen) const {
  struct TCapKey {
    bool Arrow = false, Filled = false;
    Single Height = 0, Width = 0;
    bool operator==(const TCapKey&) const = default;
  };
  struct TKey {
    std::vector<std::vector<TPathPoint>> Figures;
    Single Width = 0;
    TCapKey Start, End;
    bool operator==(const TKey&) const = default;
  };
  auto capKey = [](const TGPCustomLineCap* ACap) {
    const auto* arrow = dynamic_cast<const TGPAdjustableArrowCap*>(ACap);
    return arrow ? TCapKey{true, arrow->IsFilled(), arrow->GetHeight(), arrow->GetWidth()} : TCapKey{};
  };
  thread_local std::optional<TKey> kept;
  thread_local TStrokeShapes shapes;
  const TCapKey start = capKey(pen->FStartCap.get()), end = capKey(pen->FEndCap.get());
  if (!kept || kept->Width != pen->GetWidth() || !(kept->Start == start) || !(kept->End == end) ||
      kept->Figures != FFigures) {
    kept.reset();
    shapes = ShapesOf(FFigures, pen->FStartCap.get(), pen->FEndCap.get(), pen->GetWidth());
    kept = TKey{FFigures, pen->GetWidth(), start, end};
  }
  return shapes;
}

const TStrokeShapes* TGPGraphicsPath::MeasuredOutline(const TGPPen* pen, Integer width, Integer height,
                                                     Status& status) const {
  status = Ok;
  if (!pen || !TGPBitmap::SizeSupported(width, height)) status = InvalidParameter;
  if (status != Ok || (pen->GetColor() >> 24) == 0) return nullptr;
  const TStrokeShapes& shapes = OutlineOf(pen);
  if (shapes.Empty()) return nullptr;
  // The range check DrawPath makes on a bitmap.
  if (!WithinDeviceRange(shapes, {0.5, 0.5})) status = ValueOverflow;
  return status == Ok ? &shapes : nullptr;
}

Status TGPGraphicsPath::GetPixelReach(TGPRect& reach, const TGPPen* pen, Integer width, Integer height) const {
  reach = {};
  Status status;
  if (const TStrokeShapes* shapes = MeasuredOutline(pen, width, height, status))
    reach = ToRect(TPixelBoundsFinder(*shapes, pen->GetColor(), false, width, height).Reach());
  return status;
}

Status TGPGraphicsPath::GetPixelBounds(TGPRect& bounds, const TGPPen* pen, SmoothingMode smoothingMode, Integer width,
                                       Integer height, TGPRect* reach) const {
  bounds = {};
  if (reach) *reach = {};
  Status status;
  const TStrokeShapes* shapes = MeasuredOutline(pen, width, height, status);
  if (!shapes) return status;
  const bool antiAlias = smoothingMode == SmoothingModeAntiAlias || smoothingMode == SmoothingModeHighQuality;
  TPixelBoundsFinder finder(*shapes, pen->GetColor(), antiAlias, width, height);
  if (reach) *reach = ToRect(finder.Reach());
  bounds = ToRect(finder.Find());
  return Ok;
}

}  // namespace zo
