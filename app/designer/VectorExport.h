#pragma once
// Pictures of lines as vector files: each line's stroke as the outline the raster picture fills
// and strokes, arrowheads included, so both show the same geometry.
#include <cairo.h>

#include <string>
#include <vector>

#include <zo/gdiplus/GdiPlus.h>
#include <zo/rtl/Types.h>

namespace zo {
class TzoContainerPanel;
}

namespace zo::designer {

struct TOutlinedLine {
  TGPOutline Outline;  // in the picture's pixels, (x, y) the centre of pixel (x, y)
  ARGB Color = 0;
};

enum class TVectorFormat { Svg, Pdf };

// The outlines of the surface's selected lines, back first, in a picture whose top-left pixel is
// AOrigin (surface coordinates).
std::vector<TOutlinedLine> SelectedOutlines(TzoContainerPanel& ASurface, TPoint AOrigin);

// Fills and strokes the lines in cr's user space, back first.
void PaintOutlines(cairo_t* cr, const std::vector<TOutlinedLine>& ALines);

// The file's bytes: a picture AWidth x AHeight pixels (points in PDF) with a transparent
// background. Throws std::runtime_error when Cairo cannot make it.
std::string VectorPicture(const std::vector<TOutlinedLine>& ALines, Integer AWidth, Integer AHeight,
                          TVectorFormat AFormat);

}  // namespace zo::designer
