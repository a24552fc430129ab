#pragma once
// Lines between the drawing at 100 % and the view at a zoom. The view is always derived from the
// drawing, never the other way round, so no sequence of zooms moves a line; an edit made in the
// view is mapped back once, and only in the values it changed.
#include "Drawing.h"

namespace zo::designer {

// A position or size of the drawing at AZoom percent, rounded to the nearest pixel.
Integer ToView(Integer AValue, Integer AZoom);
// A position or size of the view at AZoom percent, in drawing pixels.
Integer ToDrawing(Integer AValue, Integer AZoom);

// How ALine of the drawing shows at AZoom.
TLineState ViewOf(const TLineState& ALine, Integer AZoom);
// The line of the drawing a new line AView of the view stands for.
TLineState DrawingOf(const TLineState& AView, Integer AZoom);
// ALine of the drawing after the view changed it from AWas (its ViewOf) to ANow. A value the edit
// left alone keeps its exact drawing value; a line moved but not resized keeps its size, and one
// resized by one edge keeps the other edge.
TLineState EditedLine(const TLineState& ALine, const TLineState& AWas, const TLineState& ANow, Integer AZoom);

// The largest zoom, at most AUpTo, at which every line of ADrawing is still drawn: a line's
// picture is at most MaxLineSide pixels a side. Never below AAtLeast.
Integer MaxDrawnZoom(const TDrawing& ADrawing, Integer AAtLeast, Integer AUpTo);
constexpr Integer MaxLineSide = 32767;

}  // namespace zo::designer
