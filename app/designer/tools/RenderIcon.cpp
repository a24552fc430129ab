// Draws the designer's icon (the picture of data/zo-designer.svg) with Cairo as a PNG of a given
// size, for the icon theme's fixed sizes. Usage: zo-designer-icon SIZE OUT.png
#include <cairo.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Takes 0xRRGGBB; a top byte would be ignored, as the colour is set opaque.
void SetColor(cairo_t* cr, unsigned ARgb) {
  cairo_set_source_rgb(cr, ((ARgb >> 16) & 0xFF) / 255.0, ((ARgb >> 8) & 0xFF) / 255.0, (ARgb & 0xFF) / 255.0);
}

// Cairo's y axis points down, so growing angles run clockwise: the arcs go top right, bottom
// right, bottom left, top left. Each arc is joined to the one before by a straight line, which
// draws the sides.
void RoundedBox(cairo_t* cr, double x, double y, double w, double h, double r) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -1.5708, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, 1.5708);
  cairo_arc(cr, x + r, y + h - r, r, 1.5708, 3.14159);
  cairo_arc(cr, x + r, y + r, r, 3.14159, 4.71239);
  cairo_close_path(cr);
}

void Handle(cairo_t* cr, double x, double y) {
  cairo_rectangle(cr, x, y, 8, 8);
  SetColor(cr, 0xFFFFFF);
  cairo_fill_preserve(cr);
  SetColor(cr, 0x000000);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
}

}  // namespace

int main(int argc, char** argv) {
  // A wrong argument count, or text that is not a number, gives 0 and so ends in the usage
  // message.
  const int size = argc == 3 ? std::atoi(argv[1]) : 0;
  if (size < 8 || size > 1024) {
    std::fputs("usage: zo-designer-icon SIZE OUT.png (SIZE 8 to 1024)\n", stderr);
    return 2;
  }
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
  cairo_t* cr = cairo_create(surface);
  // Everything below is in units of a 64 x 64 picture: at SIZE 32 the scale is 0.5 and the frame's
  // 2-unit line is one pixel wide.
  cairo_scale(cr, size / 64.0, size / 64.0);  // the SVG's view box
  RoundedBox(cr, 4, 4, 56, 56, 6);
  SetColor(cr, 0xFFFFFF);
  cairo_fill_preserve(cr);
  SetColor(cr, 0x5A6B7D);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  SetColor(cr, 0x008000);
  cairo_set_line_width(cr, 5);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_move_to(cr, 14, 48);
  cairo_line_to(cr, 44, 18);
  cairo_stroke(cr);
  // The tip (50, 12) lies on the shaft's own diagonal, where x + y = 62, beyond its end at (44,
  // 18).
  cairo_move_to(cr, 50, 12);
  cairo_line_to(cr, 36, 17);
  cairo_line_to(cr, 45, 26);
  cairo_close_path(cr);
  cairo_fill(cr);
  // Round caps would lengthen each dash below by half a unit at both ends, leaving gaps of 1
  // instead of 2.
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  // Each 8-unit square is centred on an end of the shaft: 10 + 4 = 14 and 44 + 4 = 48.
  Handle(cr, 10, 44);
  Handle(cr, 40, 14);
  if (size >= 32) {  // the selection's dashes blur into grey at the smallest sizes
    const double dash[] = {2, 2};
    // The dash pattern stays set for later strokes, so this rectangle comes after the solid ones.
    cairo_set_dash(cr, dash, 2, 0);
    cairo_set_line_width(cr, 1);
    cairo_rectangle(cr, 12, 16, 40, 34);
    cairo_stroke(cr);
  }
  cairo_destroy(cr);
  // Cairo returns an error surface rather than null when it cannot make one, and writing it
  // reports that status here.
  const cairo_status_t status = cairo_surface_write_to_png(surface, argv[2]);
  cairo_surface_destroy(surface);
  if (status != CAIRO_STATUS_SUCCESS) {
    std::fprintf(stderr, "zo-designer-icon: cannot write '%s': %s\n", argv[2], cairo_status_to_string(status));
    return 1;
  }
  return 0;
}
