// Text on canvases through Pango, with the Japanese face names mapped to installed faces.
#include <pango/pangocairo.h>

#include <map>

#include "vcl/CanvasInternal.h"

namespace zo {

namespace {

// Face names the forms use, and the installed faces with their metrics.
std::string InstalledFamily(const std::string& AName) {
  // The lookup is exact and case-sensitive, so the full-width and ASCII spellings each need an
  // entry; an unlisted name goes to Pango unchanged.
  static const std::map<std::string, std::string> aliases = {
      {"ＭＳ Ｐゴシック", "IPAPGothic"}, {"MS PGothic", "IPAPGothic"},
      {"ＭＳ ゴシック", "IPAGothic"},    {"MS Gothic", "IPAGothic"},
      {"Tahoma", "DejaVu Sans"},         {"MS Sans Serif", "DejaVu Sans"},
  };
  auto it = aliases.find(AName);
  return it == aliases.end() ? AName : it->second;
}

// The caller owns the layout and must release it with g_object_unref.
PangoLayout* CreateLayout(cairo_t* ACairo, TFont& AFont, const std::string& AText) {
  PangoLayout* layout = pango_cairo_create_layout(ACairo);
  PangoFontDescription* desc = pango_font_description_new();
  pango_font_description_set_family(desc, InstalledFamily(AFont.Name()).c_str());
  // A negative height is the character size itself, a positive one the line cell, of which four
  // fifths are taken: -12 and 15 both give 12 pixels. Height 0 gives 1, as the size must stay
  // positive.
  const int pixels = AFont.Height() < 0 ? -AFont.Height() : std::max(1, AFont.Height() * 4 / 5);
  pango_font_description_set_absolute_size(desc, pixels * PANGO_SCALE);
  if (AFont.Style().Contains(fsBold)) pango_font_description_set_weight(desc, PANGO_WEIGHT_BOLD);
  if (AFont.Style().Contains(fsItalic)) pango_font_description_set_style(desc, PANGO_STYLE_ITALIC);
  pango_layout_set_font_description(layout, desc);
  // The layout keeps its own copy of the description, so this one can go.
  pango_font_description_free(desc);
  pango_layout_set_text(layout, AText.c_str(), -1);
  return layout;
}

cairo_t* MeasuringCairo() {
  // One pixel is enough because measuring draws nothing. The surface is kept for the life of the
  // process; each call makes a new context on it, which the caller destroys.
  static cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
  return cairo_create(surface);
}

}  // namespace

TPoint TCanvas::TextExtent(const std::string& AText) {
  cairo_t* cr = MeasuringCairo();
  PangoLayout* layout = CreateLayout(cr, Font(), AText);
  int w = 0, h = 0;
  pango_layout_get_pixel_size(layout, &w, &h);
  g_object_unref(layout);
  cairo_destroy(cr);
  return {w, h};
}

void TCanvas::TextOut(Integer X, Integer Y, const std::string& AText) {
  DeviceContext* dc = Context();
  if (!dc) return;
  cairo_t* cr = CreateCairo(*dc);
  // An empty clip ends the call here, so Touched is not reported either.
  if (!cr) return;
  PangoLayout* layout = CreateLayout(cr, Font(), AText);
  int w = 0, h = 0;
  pango_layout_get_pixel_size(layout, &w, &h);
  // The background has to go down before the text, and only covers the measured text box.
  if (FBrush.Style() != bsClear) {
    SetSourceColor(cr, FBrush.Color());
    cairo_rectangle(cr, X, Y, w, h);
    cairo_fill(cr);
  }
  SetSourceColor(cr, Font().Color());
  // The current point is the layout's top left corner, not its baseline.
  cairo_move_to(cr, X, Y);
  pango_cairo_show_layout(cr, layout);
  g_object_unref(layout);
  ReleaseCairo(cr, *dc);
  Touched(Bounds(X, Y, w, h));
}

void TCanvas::TextRect(const TRect& ARect, const std::string& AText, bool ACentered) {
  DeviceContext* dc = Context();
  if (!dc) return;
  cairo_t* cr = CreateCairo(*dc);
  if (!cr) return;
  cairo_rectangle(cr, ARect.Left, ARect.Top, ARect.Width(), ARect.Height());
  // This narrows the clip CreateCairo has set, so the text stays inside both.
  cairo_clip(cr);
  PangoLayout* layout = CreateLayout(cr, Font(), AText);
  int w = 0, h = 0;
  pango_layout_get_pixel_size(layout, &w, &h);
  Integer x = ARect.Left, y = ARect.Top;
  if (ACentered) {
    // Text wider than the rectangle gets a negative offset and loses both ends equally: Left 10,
    // width 20 and w 30 give x = 5.
    x = ARect.Left + (ARect.Width() - w) / 2;
    y = ARect.Top + (ARect.Height() - h) / 2;
  }
  SetSourceColor(cr, Font().Color());
  cairo_move_to(cr, x, y);
  pango_cairo_show_layout(cr, layout);
  g_object_unref(layout);
  ReleaseCairo(cr, *dc);
  // The clip keeps the drawing within ARect, so no text bounds are needed.
  Touched(ARect);
}

}  // namespace zo
