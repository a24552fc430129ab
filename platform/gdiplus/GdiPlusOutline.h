#pragma once
// The outline of a stroke: what a pen with its caps paints along a path, as filled polygons and
// stroked polylines in user coordinates. Built once per stroke and shared by drawing, the
// geometric bounds and the pixel bounds. Internal to the drawing layer: it brings in Cairo.
#include <cairo.h>

#include <cmath>
#include <vector>

#include <zo/gdiplus/GdiPlus.h>

namespace zo {

struct TVec {
  double X = 0;
  double Y = 0;
};
inline TVec operator+(TVec a, TVec b) { return {a.X + b.X, a.Y + b.Y}; }
inline TVec operator-(TVec a, TVec b) { return {a.X - b.X, a.Y - b.Y}; }
inline TVec operator*(TVec a, double k) { return {a.X * k, a.Y * k}; }

using TPolyline = std::vector<TVec>;

// What one stroke paints: polygons filled together (so that touching pieces show no seam) and
// open polylines stroked with the pen.
struct TStrokeShapes {
  std::vector<TPolyline> Polygons;
  std::vector<TPolyline> Lines;
  double PenWidth = 0;
  bool Empty() const { return Polygons.empty() && Lines.empty(); }
};

// Positive when the polygon turns one way, negative the other, 0 when it encloses nothing.
double TwiceSignedArea(const TPolyline& polygon);

// Adds what stroking one figure paints.
void AddFigure(const std::vector<TVec>& figure, const TGPCustomLineCap* startCap, const TGPCustomLineCap* endCap,
               double penWidth, TStrokeShapes& shapes);

// What a stroke of the figures with a pen of this width and caps paints.
template <typename TFigures>
TStrokeShapes ShapesOf(const TFigures& figures, const TGPCustomLineCap* startCap, const TGPCustomLineCap* endCap,
                       double penWidth) {
  TStrokeShapes shapes;
  shapes.PenWidth = penWidth;
  std::vector<TVec> points;
  for (const auto& figure : figures) {
    points.clear();
    for (const auto& p : figure) points.push_back({p.X, p.Y});
    AddFigure(points, startCap, endCap, penWidth, shapes);
  }
  return shapes;
}

// A mitred join may reach five pen widths out (Cairo's miter limit is 10).
inline double MiterReach(double penWidth) { return 5.0 * penWidth; }

// True when every point of the shapes, with the polylines' mitre reach, maps inside the range of
// device coordinates Cairo draws exactly.
bool WithinDeviceRange(cairo_t* cr, const TStrokeShapes& shapes);
bool WithinDeviceRange(cairo_t* cr, const std::vector<TPolyline>& lines, double margin);
// The same where user coordinates map to device ones by adding offset.
bool WithinDeviceRange(const TStrokeShapes& shapes, TVec offset);

// Paints the shapes with the context's source, antialias mode and transformation.
void PaintShapes(cairo_t* cr, const TStrokeShapes& shapes);

void SetSourceColor(cairo_t* cr, ARGB color);

}  // namespace zo
