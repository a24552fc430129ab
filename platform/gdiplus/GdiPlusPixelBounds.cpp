// The pixels a stroke colours, found without rendering it whole: the outline is built once; a
// side of the coloured box is read from it where a pixel on the outline's outermost row or column
// is sure to be coloured, and otherwise found by rendering the few rows that decide it.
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
// A stroke with a sliver is rendered whole up to this many pixels.
constexpr long long MaxWholeSliverPixels = 1LL << 22;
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

Integer Clamped(double AValue, Integer ALimit) {
  return static_cast<Integer>(std::clamp(AValue, 0.0, static_cast<double>(ALimit)));
}

// The outline in device pixels, as the finder reads it: pixel (i, j) spans i to i + 1, and
// integer coordinates are pixel centres.
struct TDeviceOutline {
  std::vector<TPolyline> Hulls;    // the pieces, and boxes holding each stroked segment
  std::vector<TPolyline> Painted;  // the filled pieces Cairo paints (those enclosing something)
  TSpan Xs, Ys;                    // of the hulls
  TSpan PaintedXs, PaintedYs;
  bool Sliver = false;  // a painted piece less than an eighth of a pixel high over its longest side
};

// The polyline after the first AUsed of AList, kept from the last build with its storage.
TPolyline& Reused(std::vector<TPolyline>& AList, std::size_t& AUsed) {
  if (AUsed == AList.size()) AList.emplace_back();
  return AList[AUsed++];
}

// Rebuilt in place, in the storage of the last outline.
void BuildDeviceOutline(const TStrokeShapes& AShapes, TDeviceOutline& AOutline) {
  std::size_t hulls = 0, painted = 0;
  AOutline.PaintedXs = AOutline.PaintedYs = AOutline.Xs = AOutline.Ys = TSpan();
  AOutline.Sliver = false;
  for (const TPolyline& source : AShapes.Polygons) {
    TPolyline& polygon = Reused(AOutline.Hulls, hulls);
    polygon.clear();
    for (const TVec& p : source) polygon.push_back(p + TVec{0.5, 0.5});
    const double area = std::fabs(TwiceSignedArea(polygon));
    if (area == 0) continue;
    double longest = 0;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
      const TVec d = polygon[(i + 1) % polygon.size()] - polygon[i];
      longest = std::max(longest, d.X * d.X + d.Y * d.Y);
    }
    AOutline.Sliver = AOutline.Sliver || area * area < longest / 64;
    for (const TVec& p : polygon) AOutline.PaintedXs.Add(p.X), AOutline.PaintedYs.Add(p.Y);
    Reused(AOutline.Painted, painted) = polygon;
  }
  // A stroked polyline lies within the boxes of its segments grown by the mitre reach.
  const double m = MiterReach(AShapes.PenWidth);
  for (const TPolyline& line : AShapes.Lines)
    for (std::size_t i = 0; i + 1 < line.size(); ++i) {
      const double l = std::min(line[i].X, line[i + 1].X) + 0.5 - m, r = std::max(line[i].X, line[i + 1].X) + 0.5 + m;
      const double t = std::min(line[i].Y, line[i + 1].Y) + 0.5 - m, b = std::max(line[i].Y, line[i + 1].Y) + 0.5 + m;
      Reused(AOutline.Hulls, hulls) = {{l, t}, {r, t}, {r, b}, {l, b}};
    }
  AOutline.Hulls.resize(hulls);
  AOutline.Painted.resize(painted);
  for (const TPolyline& hull : AOutline.Hulls)
    for (const TVec& p : hull) AOutline.Xs.Add(p.X), AOutline.Ys.Add(p.Y);
}

// Bumped whenever the kept outline is rebuilt, so that its device form is rebuilt with it.
thread_local std::uint64_t OutlineGeneration = 0;

const TDeviceOutline& DeviceOutline(const TStrokeShapes& AShapes) {
  thread_local const TStrokeShapes* source = nullptr;
  thread_local std::uint64_t generation = 0;
  thread_local TDeviceOutline outline;
  if (source != &AShapes || generation != OutlineGeneration) {
    source = nullptr;
    BuildDeviceOutline(AShapes, outline);
    source = &AShapes;
    generation = OutlineGeneration;
  }
  return outline;
}

class TPixelBoundsFinder {
 public:
  TPixelBoundsFinder(const TStrokeShapes& AShapes, ARGB AColor, bool AAntiAlias, Integer AWidth, Integer AHeight)
      : FShapes(AShapes), FOutline(DeviceOutline(AShapes)), FColor(AColor),
        FAntiAlias(AAntiAlias), FWidth(AWidth), FHeight(AHeight) {}

  // Every pixel the outline can touch, with one to spare on each side.
  TRect Reach() const {
    const TSpan &xs = FOutline.Xs, &ys = FOutline.Ys;
    if (xs.Empty()) return {};
    return {Clamped(std::floor(xs.Lo) - 1, FWidth), Clamped(std::floor(ys.Lo) - 1, FHeight),
            Clamped(std::ceil(xs.Hi) + 1, FWidth), Clamped(std::ceil(ys.Hi) + 1, FHeight)};
  }

  TRect Find() {
    const TRect reach = Reach();
    if (reach.IsEmpty()) return {};
    // Cairo strokes a polyline clipped to a band of rows with joins of its own, and rounds a
    // sliver's faint pixels in a band otherwise than in the whole: such a stroke is rendered
    // whole, over all it can reach (a sliver only within a bound, beyond which bands do).
    const bool wholeSliver = FOutline.Sliver && std::int64_t{reach.Width()} * reach.Height() <= MaxWholeSliverPixels;
    if (!FShapes.Lines.empty() || wholeSliver) return Render(reach);
    if (const std::optional<TRect> outer = PaintedExtremes(); outer && !FOutline.Sliver) return FromExtremes(*outer);
    return InBands(reach);
  }

 private:
  // The top and the bottom rows with colour, each band below (above) the last, then the columns
  // beyond them.
  TRect InBands(const TRect& reach) {
    TRect box;
    Integer y = reach.Top;
    for (Integer rows = FirstBandRows; y < reach.Bottom && box.IsEmpty(); y += rows, rows *= 2)
      box = InkInRows(y, std::min<long long>(std::int64_t{y} + rows, reach.Bottom));
    if (box.IsEmpty()) return {};
    for (Integer bottom = reach.Bottom, rows = FirstBandRows; bottom > box.Bottom; bottom -= rows, rows *= 2) {
      const TRect ink = InkInRows(std::max<long long>(std::int64_t{bottom} - rows, box.Bottom), bottom);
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

  // The rows and columns the painted pieces reach, when they are all filled, drawn with
  // antialiasing and within the bitmap, where Cairo neither clips nor folds anything: nothing is
  // coloured beyond them.
  std::optional<TRect> PaintedExtremes() const {
    if (!FAntiAlias || !FShapes.Lines.empty()) return std::nullopt;
    const TSpan &xs = FOutline.PaintedXs, &ys = FOutline.PaintedYs;
    if (xs.Empty() || xs.Lo < 0 || ys.Lo < 0 || xs.Hi > FWidth || ys.Hi > FHeight) return std::nullopt;
    return TRect{static_cast<Integer>(std::floor(xs.Lo)), static_cast<Integer>(std::floor(ys.Lo)),
                 static_cast<Integer>(std::ceil(xs.Hi)), static_cast<Integer>(std::ceil(ys.Hi))};
  }

  // Each side of the box is the outermost row or column the outline reaches when a pixel there
  // is sure to be coloured; otherwise the few rows that decide it are rendered.
  TRect FromExtremes(const TRect& AOuter) {
    TRect box = AOuter;
    if (!SurelyColours(box.Top, false)) {
      TRect ink;
      for (Integer y = AOuter.Top, rows = FirstBandRows; y < AOuter.Bottom && ink.IsEmpty(); y += rows, rows *= 2)
        ink = InkInRows(y, std::min<long long>(std::int64_t{y} + rows, AOuter.Bottom));
      if (ink.IsEmpty()) return {};
      box.Top = ink.Top;
    }
    if (!SurelyColours(box.Bottom - 1, false)) {
      TRect ink;
      for (Integer y = AOuter.Bottom, rows = FirstBandRows; y > box.Top && ink.IsEmpty(); y -= rows, rows *= 2)
        ink = InkInRows(std::max<long long>(std::int64_t{y} - rows, box.Top), y);
      box.Bottom = ink.Bottom;
    }
    for (const bool left : {true, false}) {
      if (SurelyColours(left ? box.Left : box.Right - 1, true)) continue;
      // Columns short of x can be coloured only in rows where the outline reaches short of it.
      for (Integer reach = 1; reach < 2 * AOuter.Width(); reach *= 2) {
        const double x = left ? double(AOuter.Left) + reach : double(AOuter.Right) - reach;
        const TSpan rows = RowsBeyond(x, left);
        if (rows.Empty()) continue;
        const Integer top = std::max(box.Top, Clamped(std::floor(rows.Lo) - 1, FHeight));
        const Integer bottom = std::min(box.Bottom, Clamped(std::ceil(rows.Hi) + 1, FHeight));
        if (top >= bottom) continue;
        const TRect ink = InkInRows(top, bottom);
        if (ink.IsEmpty() || (left ? ink.Left >= x : ink.Right <= x)) continue;
        (left ? box.Left : box.Right) = left ? ink.Left : ink.Right;
        break;
      }
    }
    return box;
  }

  // Whether some pixel of row ALine (of column ALine) is sure to be coloured: it holds a
  // rectangle of one filled piece large enough that Cairo's coverage of it, however the
  // piece's corners are rounded to its grid, gives alpha above 0.
  bool SurelyColours(Integer ALine, bool AColumn) const {
    if (!SureAlpha(1, 1)) return false;  // a pen too faint for even a whole pixel to be sure
    const double lo = ALine, hi = lo + 1;
    for (const TPolyline& polygon : FOutline.Painted) {
      TSpan across;
      for (const TVec& p : polygon) across.Add(AColumn ? p.X : p.Y);
      const double from = std::max(lo, across.Lo), to = std::min(hi, across.Hi);
      if (!(to - from >= 3 / 15.0)) continue;  // too shallow for any sure rectangle
      // Rectangles reaching into the line from either side of the piece, of growing depth.
      for (int k = 3; k <= 15; ++k) {
        const double depth = std::min(k / 15.0, to - from);
        for (const double start : {from, to - depth}) {
          const TSpan a = Slice(polygon, start, AColumn), b = Slice(polygon, start + depth, AColumn);
          const double alongLo = std::max(a.Lo, b.Lo), alongHi = std::min(a.Hi, b.Hi);
          if (!(alongLo < alongHi)) continue;
          // The best single pixel along the line.
          double along = 0;
          for (double c = std::floor(alongLo); c < alongHi && along < 1; ++c)
            along = std::max(along, std::min(alongHi, c + 1) - std::max(alongLo, c));
          if (AColumn ? SureAlpha(along, depth) : SureAlpha(depth, along)) return true;
        }
        if (depth < k / 15.0) break;
      }
    }
    return false;
  }

  // Whether a rectangle of AHeight x AWidth within one pixel colours it. Cairo samples 15 rows a
  // pixel, after rounding corners by up to half a row, with columns in 1/256 px: at least
  // floor(15 h) - 2 rows cross the rectangle whole, each covering nearly its width.
  bool SureAlpha(double AHeight, double AWidth) const {
    const double rows = std::floor(15 * AHeight + 1e-9) - 2;
    if (rows <= 0 || AWidth <= 1.0 / 64) return false;
    const double coverage = rows * (AWidth - 1.0 / 64) / 15;
    const double alpha = std::floor(coverage * 255);
    // Twice what any rounding of coverage times the pen's alpha needs to stay above 0.
    return alpha * (FColor >> 24) >= 2 * 255;
  }

  // Where a convex polygon crosses the line across = AAt: its extent along the other axis.
  static TSpan Slice(const TPolyline& APolygon, double AAt, bool AColumn) {
    auto across = [AColumn](const TVec& p) { return AColumn ? p.X : p.Y; };
    auto along = [AColumn](const TVec& p) { return AColumn ? p.Y : p.X; };
    TSpan span;
    for (std::size_t i = 0; i < APolygon.size(); ++i) {
      const TVec& a = APolygon[i];
      const TVec& b = APolygon[(i + 1) % APolygon.size()];
      if (across(a) == AAt) span.Add(along(a));
      if ((across(a) - AAt) * (across(b) - AAt) < 0)
        span.Add(along(a) + (along(b) - along(a)) * (AAt - across(a)) / (across(b) - across(a)));
    }
    return span;
  }

  // Where along one axis the outline lies within the slab [ALo, AHi] of the other: of rows
  // (AOfColumns false) it gives columns, of columns the rows.
  TSpan Within(double ALo, double AHi, bool AOfColumns) const {
    auto across = [AOfColumns](const TVec& p) { return AOfColumns ? p.X : p.Y; };
    auto along = [AOfColumns](const TVec& p) { return AOfColumns ? p.Y : p.X; };
    TSpan span;
    for (const TPolyline& hull : FOutline.Hulls)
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
  // Rows rendered before are read from what they held, so no row is rendered twice.
  TRect InkInRows(Integer ATop, Integer ABottom) {
    TRect ink;
    for (Integer y = ATop; y < ABottom;) {
      Integer next = ABottom;
      const TRenderedRows* held = nullptr;
      for (const TRenderedRows& band : FRendered) {
        if (band.Top <= y && y < band.Bottom()) held = &band;
        if (band.Top > y) next = std::min(next, band.Top);
      }
      if (!held) {
        ink = UnionOf(ink, RenderRows(y, next));
        y = next;
        continue;
      }
      for (const Integer end = std::min(ABottom, held->Bottom()); y < end; ++y) {
        const TRowInk& row = held->Rows[static_cast<std::size_t>(y - held->Top)];
        if (row.Left < row.Right) ink = UnionOf(ink, {row.Left, y, row.Right, y + 1});
      }
    }
    return ink;
  }

  TRect RenderRows(Integer ATop, Integer ABottom) {
    const TSpan xs = ColumnsWithin(ATop, ABottom);
    if (xs.Empty()) return {};
    const Integer left = Clamped(std::floor(xs.Lo) - 1, FWidth), right = Clamped(std::ceil(xs.Hi) + 1, FWidth);
    if (right <= left) return {};
    if (std::int64_t{right - left} * (ABottom - ATop) > MaxBandPixels && ABottom - ATop > 1) {
      const Integer middle = ATop + (ABottom - ATop) / 2;
      TRect ink = RenderRows(ATop, middle);
      ink = UnionOf(ink, RenderRows(middle, ABottom));
      return ink;
    }
    return Render({left, ATop, right, ABottom});
  }

  // The stroke rendered into a fresh bitmap of just ABand, and where within it alpha is not 0. A
  // fresh one, as the reference's is: Cairo composites onto a surface known to be clear with
  // other rounding than onto one that only happens to be.
  TRect Render(const TRect& ABand) {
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

    TRect ink;
    const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
    TRenderedRows& rendered = FRendered.emplace_back();
    rendered.Top = ABand.Top;
    rendered.Rows.resize(static_cast<std::size_t>(h));
    for (int y = 0; y < h; ++y) {
      const std::uint32_t* row = SurfacePixel(surface, 0, y);
      int x = 0;
      while (x < w && (row[x] >> 24) == 0) ++x;
      if (x == w) continue;
      int last = w - 1;
      while ((row[last] >> 24) == 0) --last;
      rendered.Rows[static_cast<std::size_t>(y)] = {ABand.Left + x, ABand.Left + last + 1};
      ink = UnionOf(ink, {ABand.Left + x, ABand.Top + y, ABand.Left + last + 1, ABand.Top + y + 1});
    }
    cairo_surface_destroy(surface);
    return ink;
  }

  // The coloured columns [Left, Right) of one rendered row.
  struct TRowInk {
    Integer Left = 0, Right = 0;
  };
  struct TRenderedRows {
    Integer Top = 0;
    std::vector<TRowInk> Rows;
    Integer Bottom() const { return Top + static_cast<Integer>(Rows.size()); }
  };

  const TStrokeShapes& FShapes;
  const TDeviceOutline& FOutline;
  ARGB FColor;
  bool FAntiAlias;
  Integer FWidth, FHeight;
  std::vector<TRenderedRows> FRendered;
};

TGPRect ToRect(const TRect& ABox) {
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
    ++OutlineGeneration;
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
