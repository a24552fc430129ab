/*
 * Turns the selected lines of a surface into outlines and writes them with Cairo as SVG or PDF
 * bytes. SelectedOutlines builds each line's segment and lets its pen widen that into polygons and
 * stroked lines; VectorPicture opens a stream surface that appends to a string and draws through
 * PaintOutlines, which takes the list in order, so later lines cover earlier ones.
 */
#include "VectorExport.h"

#include <cairo-pdf.h>
#include <cairo-svg.h>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <utility>

#include <zo/components/zoContainerPanel.h>
#include <zo/components/zoGPResizeLine.h>

namespace zo::designer {

namespace {

// The segment the line strokes, in surface coordinates: corner to corner of its bounds, the
// middle for a horizontal or vertical line.
void AddSegment(TzoGPResizeLine& ALine, TPoint AOrigin, TGPGraphicsPath& APath) {
  // Widened to 64 bits so that the sums below cannot overflow Integer.
  std::int64_t l = ALine.Left(), t = ALine.Top();
  std::int64_t r = l + ALine.Width(), b = t + ALine.Height();
  // One swap picks the other diagonal; both together keep the diagonal but reverse its direction,
  // and with it which end the path starts from.
  if (ALine.InverseHolz()) std::swap(l, r);
  if (ALine.InverseVert()) std::swap(t, b);
  // With Top 10 and Height 5, t = 10 and b = 15, so both ends get y = 12.
  if (ALine.LineType() == ltHorz) t = b = (t + b) / 2;
  if (ALine.LineType() == ltVert) l = r = (l + r) / 2;
  APath.AddLine(static_cast<Single>(l - AOrigin.X), static_cast<Single>(t - AOrigin.Y),
                static_cast<Single>(r - AOrigin.X), static_cast<Single>(b - AOrigin.Y));
}

cairo_status_t Append(void* AClosure, const unsigned char* AData, unsigned int ALength) {
  static_cast<std::string*>(AClosure)->append(reinterpret_cast<const char*>(AData), ALength);
  return CAIRO_STATUS_SUCCESS;
}

void Paint(cairo_t* cr, const TOutlinedLine& ALine) {
  const ARGB c = ALine.Color;
  // ARGB has alpha in the top byte: 0xFF008000 gives red 0, green 128 / 255, blue 0 and alpha 1.
  cairo_set_source_rgba(cr, ((c >> 16) & 255) / 255.0, ((c >> 8) & 255) / 255.0, (c & 255) / 255.0, (c >> 24) / 255.0);
  auto trace = [cr](const std::vector<TGPPointD>& APoints) {
    for (std::size_t i = 0; i < APoints.size(); ++i)
      (i == 0 ? cairo_move_to : cairo_line_to)(cr, APoints[i].X, APoints[i].Y);
  };
  // The polygons form one path filled once, so a translucent colour is not laid on twice where
  // they overlap.
  if (!ALine.Outline.Polygons.empty()) {
    cairo_new_path(cr);
    for (const std::vector<TGPPointD>& polygon : ALine.Outline.Polygons) {
      trace(polygon);
      cairo_close_path(cr);
    }
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_fill(cr);
  }
  if (!ALine.Outline.Lines.empty()) {
    cairo_new_path(cr);
    for (const std::vector<TGPPointD>& line : ALine.Outline.Lines) trace(line);
    cairo_set_line_width(cr, ALine.Outline.PenWidth);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
    cairo_stroke(cr);
  }
}

}  // namespace

void PaintOutlines(cairo_t* cr, const std::vector<TOutlinedLine>& ALines) {
  for (const TOutlinedLine& line : ALines) Paint(cr, line);
}

std::vector<TOutlinedLine> SelectedOutlines(TzoContainerPanel& ASurface, TPoint AOrigin) {
  std::vector<TOutlinedLine> result;
  for (int i = 0; i < ASurface.CtrlList()->Count(); ++i) {
    auto* line = dynamic_cast<TzoGPResizeLine*>(ASurface.CtrlList()->Items(i));
    if (!line || !line->Visible() || !line->Selected()) continue;
    line->ExtendRect();  // brings the pen up to date with the line
    const TGPPen* pen = line->GPPen();
    // A line without a pen, or whose outline fails below, is left out, so the result can be
    // shorter than the selection.
    if (!pen) continue;
    TGPGraphicsPath path;
    AddSegment(*line, AOrigin, path);
    TOutlinedLine outlined;
    outlined.Color = pen->GetColor();
    if (path.GetOutline(pen, outlined.Outline) == Ok) result.push_back(std::move(outlined));
  }
  return result;
}

std::string VectorPicture(const std::vector<TOutlinedLine>& ALines, Integer AWidth, Integer AHeight,
                          TVectorFormat AFormat) {
  std::string bytes;
  cairo_surface_t* surface = nullptr;
  if (AFormat == TVectorFormat::Svg) {
    surface = cairo_svg_surface_create_for_stream(Append, &bytes, AWidth, AHeight);
    cairo_svg_surface_set_document_unit(surface, CAIRO_SVG_UNIT_PX);
  } else {
    surface = cairo_pdf_surface_create_for_stream(Append, &bytes, AWidth, AHeight);
  }
  // Declared after bytes and so destroyed before it: Append never writes to a dead string, even
  // when the throw below leaves early.
  const std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> owned(surface, cairo_surface_destroy);
  cairo_t* cr = cairo_create(surface);
  cairo_translate(cr, 0.5, 0.5);  // integer coordinates are pixel centres
  PaintOutlines(cr, ALines);
  // Read before the context is destroyed, as the status goes with it. Finishing the surface then
  // writes out what is still pending, so bytes is complete, and a write error known, only after
  // that call.
  const cairo_status_t drawn = cairo_status(cr);
  cairo_destroy(cr);
  cairo_surface_finish(surface);
  const cairo_status_t finished = cairo_surface_status(surface);
  if (drawn != CAIRO_STATUS_SUCCESS || finished != CAIRO_STATUS_SUCCESS)
    throw std::runtime_error(cairo_status_to_string(drawn != CAIRO_STATUS_SUCCESS ? drawn : finished));
  return bytes;
}

}  // namespace zo::designer
