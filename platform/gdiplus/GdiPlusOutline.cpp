// The outline of a stroke: the body of each figure trimmed where filled arrowheads begin, the
// arrowheads, and how Cairo paints them.
#include "gdiplus/GdiPlusOutline.h"

#include <algorithm>

namespace zo {

// Shoelace sum over the edges; the modulo closes the polygon from its last point back to its
// first. The unit square (0,0), (1,0), (1,1), (0,1) gives 2, the reverse order gives -2.
double TwiceSignedArea(const TPolyline& polygon) {
  double area = 0;
  for (std::size_t i = 0; i < polygon.size(); ++i) {
    const TVec& a = polygon[i];
    const TVec& b = polygon[(i + 1) % polygon.size()];
    area += a.X * b.Y - b.X * a.Y;
  }
  return area;
}

namespace {

// Cairo keeps coordinates in 24.8 fixed point; stay well inside it.
constexpr double MaxDeviceCoordinate = 4194304.0;

double Length(TVec a) { return std::hypot(a.X, a.Y); }
// Needs a non-zero vector, since it divides by the length.
TVec Normalized(TVec a) { return a * (1.0 / Length(a)); }
TVec Normal(TVec unit) { return {-unit.Y, unit.X}; }

// An arrowhead: tip on the figure's end, base Length behind it.
struct TCap {
  bool Present = false;
  bool Filled = false;
  double Length = 0;
  TVec Tip, Left, Right;
};

// A null cap, or one that is not an adjustable arrow, gives a TCap with Present false. Height and
// width count in pen widths: height 3 and width 4 with a pen of 2 put the base 6 behind the tip,
// reaching 4 to either side.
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
  // i is the first point that stays. Trimming 6 from points at x = 0, 4, 10 uses up the first
  // segment, then moves the point at 4 to 6, leaving 6 and 10.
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

// Emits the polygon counter-clockwise (in device terms), so that all polygons of one fill have
// the same orientation and unite under the winding rule.
void AddPolygon(cairo_t* cr, const TPolyline& polygon) {
  const double area = TwiceSignedArea(polygon);
  if (area == 0) return;
  // Under the winding rule, overlapping pieces of opposite orientation would cancel to 0 and leave
  // a hole.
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

}  // namespace

void AddFigure(const std::vector<TVec>& figure, const TGPCustomLineCap* startCap, const TGPCustomLineCap* endCap,
               double penWidth, TStrokeShapes& shapes) {
  // Consecutive equal points are dropped because MakeCap normalizes the difference of neighbours,
  // which must not be zero.
  TPolyline line;
  for (const TVec& p : figure)
    if (line.empty() || p.X != line.back().X || p.Y != line.back().Y) line.push_back(p);
  if (line.size() < 2) return;

  // Made before trimming, so that tips and directions come from the figure's own ends.
  const TCap caps[] = {MakeCap(startCap, line[0], line[1], penWidth),
                       MakeCap(endCap, line.back(), line[line.size() - 2], penWidth)};
  if (caps[0].Present && caps[0].Filled) TrimFront(line, caps[0].Length);
  // Works on what the front trim left: a line of 10 with two heads of length 6 keeps 4, which this
  // uses up. No body is added then, but both heads still are.
  if (caps[1].Present && caps[1].Filled) TrimBack(line, caps[1].Length);

  // A straight body becomes a rectangle, so that it joins the filled heads in one fill. From (0,0)
  // to (10,0) with a pen of 2, its corners are (0,1), (10,1), (10,-1), (0,-1).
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

namespace {

template <typename TToDevice>
bool PointsWithin(const std::vector<TPolyline>& lines, double margin, TToDevice toDevice) {
  for (const TPolyline& line : lines)
    for (TVec p : line) {
      toDevice(p);
      // Written as a negated test so that a NaN coordinate also counts as out of range.
      if (!(std::fabs(p.X) + margin <= MaxDeviceCoordinate && std::fabs(p.Y) + margin <= MaxDeviceCoordinate))
        return false;
    }
  return true;
}

}  // namespace

bool WithinDeviceRange(cairo_t* cr, const std::vector<TPolyline>& lines, double margin) {
  return PointsWithin(lines, margin, [cr](TVec& p) { cairo_user_to_device(cr, &p.X, &p.Y); });
}

bool WithinDeviceRange(cairo_t* cr, const TStrokeShapes& shapes) {
  // Fills end at their points and need no margin; strokes can reach past theirs at the joins.
  return WithinDeviceRange(cr, shapes.Polygons, 0) && WithinDeviceRange(cr, shapes.Lines, MiterReach(shapes.PenWidth));
}

bool WithinDeviceRange(const TStrokeShapes& shapes, TVec offset) {
  auto shift = [offset](TVec& p) { p = p + offset; };
  return PointsWithin(shapes.Polygons, 0, shift) && PointsWithin(shapes.Lines, MiterReach(shapes.PenWidth), shift);
}

// Replaces the context's current path and leaves its fill rule, line width, cap and join changed.
void PaintShapes(cairo_t* cr, const TStrokeShapes& shapes) {
  if (!shapes.Polygons.empty()) {
    cairo_new_path(cr);
    for (const TPolyline& polygon : shapes.Polygons) AddPolygon(cr, polygon);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_fill(cr);
  }
  if (!shapes.Lines.empty()) {
    cairo_new_path(cr);
    for (const TPolyline& line : shapes.Lines) {
      // Relies on no polyline being empty; AddFigure adds none with fewer than three points.
      cairo_move_to(cr, line[0].X, line[0].Y);
      for (std::size_t i = 1; i < line.size(); ++i) cairo_line_to(cr, line[i].X, line[i].Y);
    }
    cairo_set_line_width(cr, shapes.PenWidth);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
    cairo_stroke(cr);
  }
}

void SetSourceColor(cairo_t* cr, ARGB color) {
  // Cairo takes straight, not premultiplied, components here, so the colour channels are not
  // scaled by alpha.
  cairo_set_source_rgba(cr, ((color >> 16) & 255) / 255.0, ((color >> 8) & 255) / 255.0, (color & 255) / 255.0,
                        (color >> 24) / 255.0);
}

}  // namespace zo
