/*
 * Drawing layer over Cairo: fonts, pens and brushes that report changes, a canvas that paints with
 * them, and ARGB32 bitmaps and pictures. A drawing method calls Context, which has the virtual
 * UpdateContext fill in surface, clip and origin, then paints through a CairoGuard or, for plain
 * boxes, straight into the pixels. Touched then passes the clipped device rectangle to DrawnOn, so
 * it must follow a successful Context. Coordinates are logical until the origin is added; the clip
 * is in device pixels. Bitmap pixels are stored premultiplied, and direct access to them needs a
 * Cairo flush before and a dirty mark after writing.
 */
#include <zo/vcl/Graphics.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include <pixman.h>

#include "rtl/BmpCodec.h"
#include "vcl/CanvasInternal.h"

namespace zo {

// ---- fonts, pens, brushes -------------------------------------------------------------------

void TFont::SetName(const std::string& AValue) { if (AValue != FName) { FName = AValue; Changed(); } }
void TFont::SetHeight(Integer AValue) { if (AValue != FHeight) { FHeight = AValue; Changed(); } }
// Points are 1/72 inch and heights are pixels at 96 per inch, with the sign flipped: height -16
// gives 16 * 72 / 96 = 12, and SetSize(12) gives -16 again.
Integer TFont::Size() const { return -FHeight * 72 / 96; }
void TFont::SetSize(Integer AValue) { SetHeight(-AValue * 96 / 72); }
void TFont::SetColor(TColor AValue) { if (AValue != FColor) { FColor = AValue; Changed(); } }
void TFont::SetCharset(TFontCharset AValue) { if (AValue != FCharset) { FCharset = AValue; Changed(); } }
void TFont::SetStyle(TFontStyles AValue) { if (!(AValue == FStyle)) { FStyle = AValue; Changed(); } }
// Notifies once for the whole copy, after the last field is set, and does so even when nothing
// differs.
void TFont::Assign(const TFont& ASource) {
  FName = ASource.FName;
  FHeight = ASource.FHeight;
  FColor = ASource.FColor;
  FCharset = ASource.FCharset;
  FStyle = ASource.FStyle;
  Changed();
}

void TPen::SetColor(TColor AValue) { if (AValue != FColor) { FColor = AValue; Changed(); } }
void TPen::SetWidth(Integer AValue) { if (AValue != FWidth) { FWidth = AValue; Changed(); } }
void TPen::SetStyle(TPenStyle AValue) { if (AValue != FStyle) { FStyle = AValue; Changed(); } }
void TPen::Assign(const TPen& ASource) {
  FColor = ASource.FColor;
  FWidth = ASource.FWidth;
  FStyle = ASource.FStyle;
  Changed();
}

void TBrush::SetColor(TColor AValue) {
  // A clear brush goes on even with an equal colour, because setting a colour also turns it solid.
  // Other styles keep their style.
  if (AValue == FColor && FStyle != bsClear) return;
  FColor = AValue;
  if (FStyle == bsClear) FStyle = bsSolid;
  Changed();
}
void TBrush::SetStyle(TBrushStyle AValue) { if (AValue != FStyle) { FStyle = AValue; Changed(); } }
// Compares the pointer, not the pixels: new content in the same bitmap raises no change here.
// Assign copies the pointer too, so both brushes then refer to one bitmap.
void TBrush::SetBitmap(TBitmap* AValue) { if (AValue != FBitmap) { FBitmap = AValue; Changed(); } }
void TBrush::Assign(const TBrush& ASource) {
  FColor = ASource.FColor;
  FStyle = ASource.FStyle;
  FBitmap = ASource.FBitmap;
  Changed();
}

// ---- Cairo helpers --------------------------------------------------------------------------

cairo_t* CreateCairo(const DeviceContext& AContext) {
  // Null means there is nothing to draw on or nothing visible; callers must check for it. A
  // non-null result must go back through ReleaseCairo with the same context.
  if (!AContext.Surface || AContext.Clip.IsEmpty()) return nullptr;
  cairo_t* cr = AContext.Shared;
  if (cr) cairo_save(cr);
  else cr = cairo_create(AContext.Surface);
  // The clip is in device pixels, so it has to be set before the translation. After it, callers
  // draw in logical coordinates.
  cairo_rectangle(cr, AContext.Clip.Left, AContext.Clip.Top, AContext.Clip.Width(), AContext.Clip.Height());
  cairo_clip(cr);
  cairo_translate(cr, AContext.OriginX, AContext.OriginY);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  return cr;
}

void ReleaseCairo(cairo_t* ACairo, const DeviceContext& AContext) {
  if (!ACairo) return;
  // A context made by CreateCairo is destroyed; the shared one only gets its save undone, so clip,
  // translation, source and operator don't leak into the next drawing.
  if (ACairo != AContext.Shared) {
    cairo_destroy(ACairo);
    return;
  }
  cairo_new_path(ACairo);  // the path is not part of the saved state
  cairo_restore(ACairo);
}

void SetSourceColor(cairo_t* ACairo, TColor AColor) {
  // Red is in the low byte of the colour and blue in the third: 0x0000FF gives red 1.0, green 0,
  // blue 0.
  const TColor rgb = ColorToRGB(AColor);
  cairo_set_source_rgb(ACairo, (rgb & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, ((rgb >> 16) & 0xFF) / 255.0);
}

// Returns a reference so that a caller can switch the flag. With false, TDirectBoxes::Usable
// fails, and FillRect and Rectangle take their Cairo path.
bool& DirectBoxFills() {
  static bool enabled = true;
  return enabled;
}

ARGB UnpremultipliedPixel(cairo_surface_t* ASurface, Integer X, Integer Y) {
  if (!ASurface || X < 0 || Y < 0 || X >= cairo_image_surface_get_width(ASurface) ||
      Y >= cairo_image_surface_get_height(ASurface))
    return 0;
  cairo_surface_flush(ASurface);
  const auto* row = cairo_image_surface_get_data(ASurface) + static_cast<long>(Y) * cairo_image_surface_get_stride(ASurface);
  std::uint32_t p;
  std::memcpy(&p, row + X * 4, 4);
  const std::uint32_t a = p >> 24;
  // A fully transparent pixel holds no colour to recover, and the division below would be by zero.
  if (a == 0) return 0;
  // Divides by alpha with rounding: a stored 64 at alpha 128 gives (64 * 255 + 64) / 128 = 128.
  // The cap at 255 keeps a colour byte larger than its alpha from spilling into the next channel.
  auto un = [a](std::uint32_t c) { return std::min<std::uint32_t>(255, (c * 255 + a / 2) / a); };
  return (a << 24) | (un((p >> 16) & 0xFF) << 16) | (un((p >> 8) & 0xFF) << 8) | un(p & 0xFF);
}

// ---- canvas ---------------------------------------------------------------------------------

TCanvas::TCanvas() = default;
TCanvas::~TCanvas() = default;

// The font is created at first use and takes a copy of InitialFont then; later changes to that
// initial font don't reach it.
TFont& TCanvas::Font() {
  if (FFont) return *FFont;
  FFont = std::make_unique<TFont>();
  if (const TFont* initial = InitialFont()) FFont->Assign(*initial);
  return *FFont;
}

// Reuses one DeviceContext but resets it first, so UpdateContext starts from defaults. The pointer
// stays owned by the canvas, and the next call overwrites what it points to.
DeviceContext* TCanvas::Context() {
  if (!FContext) FContext = std::make_unique<DeviceContext>();
  *FContext = DeviceContext{};
  if (!UpdateContext(*FContext)) return nullptr;
  return FContext.get();
}

HDC TCanvas::Handle() {
  DeviceContext* dc = Context();
  // What a caller draws through the handle doesn't pass through Touched, so the whole clip is
  // reported as drawn in advance.
  if (dc) DrawnOn(dc->Clip);
  return dc;
}

TRect TCanvas::ClipRect() {
  DeviceContext* dc = Context();
  if (!dc) return {};
  // From device to logical: with the clip's left at 100 and an origin of 90, the result starts at
  // 10.
  return dc->Clip.Offset(-dc->OriginX, -dc->OriginY);
}

// Works on the context left by the last Context call. The part outside the clip is cut off, and if
// nothing is left DrawnOn isn't called.
void TCanvas::Touched(const TRect& ALogicalRect) {
  if (!FContext) return;
  TRect device = ALogicalRect.Offset(FContext->OriginX, FContext->OriginY);
  TRect drawn;
  if (IntersectRect(drawn, device, FContext->Clip)) DrawnOn(drawn);
}

namespace {

// Releases the Cairo context on every way out of a drawing method. Dc must stay declared before
// Cr, whose initializer reads it, and the referenced context must outlive the guard.
struct CairoGuard {
  const DeviceContext& Dc;
  cairo_t* Cr = CreateCairo(Dc);
  ~CairoGuard() { ReleaseCairo(Cr, Dc); }
};

// Dots and dashes along one pixel-wide run, as lengths of on and off pixels; each box goes to
// ABox(x, y, width, height). AClip (logical) bounds the dots emitted.
template <typename TBoxSink>
void StyledRun(TBoxSink&& ABox, const TRect& AClip, TPenStyle AStyle, double X, double Y, double ALength, double AThick,
               bool AHorizontal) {
  int on = 1, off = 0;
  if (AStyle == psDot) { on = 1; off = 1; }
  if (AStyle == psDash) { on = 3; off = 1; }
  if (AStyle == psDashDot || AStyle == psDashDotDot) { on = 3; off = 1; }
  if (off == 0) {
    if (AHorizontal) ABox(X, Y, ALength, AThick);
    else ABox(X, Y, AThick, ALength);
    return;
  }
  // Lengths scale with the thickness: a dash of 3 on and 1 off at thickness 2 repeats every 8
  // pixels. Rounding the start down to a whole step keeps the pattern in phase with the run's
  // beginning: a clip 21 pixels in starts at 16, not 21.
  const double step = (on + off) * AThick;
  // Only the dots within the clip: a huge shape must not cost a rectangle per dot of its length.
  const double first = std::max(0.0, std::floor((AHorizontal ? AClip.Left - X : AClip.Top - Y) / step) * step);
  const double last = std::min(ALength, AHorizontal ? AClip.Right - X : AClip.Bottom - Y);
  for (double d = first; d < last; d += step) {
    // The last dash is cut at the run's end: in a run of 10 at thickness 1, the dash starting at 8
    // is 2 long instead of 3. The far clip edge only limits where dashes start; cutting them there
    // is left to the sink.
    double len = std::min(on * AThick, ALength - d);
    if (AHorizontal) ABox(X + d, Y, len, AThick);
    else ABox(X, Y + d, AThick, len);
  }
}

// Opaque, solid, pixel-aligned boxes written straight into an ARGB32 image: the pixels Cairo
// gives them without anti-aliasing, without its set-up per call (the marks are thousands of them).
class TDirectBoxes {
  static constexpr long long LargeBoxPixels = 64 * 64;

 public:
  // Must hold before a TDirectBoxes is constructed, since the constructor uses the surface and the
  // fill writes 32-bit pixels at unscaled positions.
  static bool Usable(const DeviceContext& AContext) {
    double scaleX = 1, scaleY = 1;
    if (AContext.Surface) cairo_surface_get_device_scale(AContext.Surface, &scaleX, &scaleY);
    return DirectBoxFills() && AContext.Surface && cairo_surface_get_type(AContext.Surface) == CAIRO_SURFACE_TYPE_IMAGE &&
           cairo_image_surface_get_format(AContext.Surface) == CAIRO_FORMAT_ARGB32 && !AContext.Clip.IsEmpty() &&
           scaleX == 1 && scaleY == 1;  // pixels are logical ones
  }
  explicit TDirectBoxes(const DeviceContext& AContext) : FContext(AContext) {
    // Completes pending Cairo drawing first, so that it can't land on top of the boxes written
    // here.
    cairo_surface_flush(AContext.Surface);
    FData = cairo_image_surface_get_data(AContext.Surface);
    FStride = cairo_image_surface_get_stride(AContext.Surface);
  }
  ~TDirectBoxes() {
    // Cairo learns of the written pixels only here, so the object has to be gone before anyone
    // draws on the surface through Cairo again.
    if (!FTouched.IsEmpty())
      cairo_surface_mark_dirty_rectangle(FContext.Surface, FTouched.Left, FTouched.Top, FTouched.Width(), FTouched.Height());
  }
  TDirectBoxes(const TDirectBoxes&) = delete;
  TDirectBoxes& operator=(const TDirectBoxes&) = delete;

  // The logical clip, for StyledRun.
  TRect Clip() const { return FContext.Clip.Offset(-FContext.OriginX, -FContext.OriginY); }
  void SetColor(TColor AColor) {
    const TColor rgb = ColorToRGB(AColor);
    // Swaps red and blue for the image's ARGB order and sets full alpha: 0x0000FF becomes
    // 0xFFFF0000. At full alpha the premultiplied value equals the plain one.
    FPixel = 0xFF000000u | ((rgb & 0xFFu) << 16) | (rgb & 0xFF00u) | ((rgb >> 16) & 0xFFu);
  }
  void operator()(double X, double Y, double AWidth, double AHeight) {
    // Written as a negation so that a NaN size is rejected along with zero and negative ones.
    if (!(AWidth > 0 && AHeight > 0)) return;
    const TRect& c = FContext.Clip;
    // Moves the box to device pixels and cuts it to the clip; right and bottom are exclusive. With
    // X 5, width 10, origin 100 and a clip ending at 112, pixels 105 to 111 are written. The wide
    // type keeps the sum with the origin from overflowing, and the clipped results fit Integer
    // again.
    const long long l = std::max<long long>(c.Left, static_cast<long long>(X) + FContext.OriginX);
    const long long t = std::max<long long>(c.Top, static_cast<long long>(Y) + FContext.OriginY);
    const long long r = std::min<long long>(c.Right, static_cast<long long>(X + AWidth) + FContext.OriginX);
    const long long b = std::min<long long>(c.Bottom, static_cast<long long>(Y + AHeight) + FContext.OriginY);
    if (r <= l || b <= t) return;
    // Large boxes (backgrounds) through pixman's SIMD fill; a small one (a mark, a dot) costs less
    // than pixman's set-up per call with the plain loop, which is also its fallback.
    const bool large = (r - l) * (b - t) >= LargeBoxPixels;
    // pixman counts the stride in 32-bit words, hence the division by 4.
    if (!large || !pixman_fill(reinterpret_cast<std::uint32_t*>(FData), FStride / 4, 32, static_cast<int>(l),
                               static_cast<int>(t), static_cast<int>(r - l), static_cast<int>(b - t), FPixel))
      for (long long y = t; y < b; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(FData + y * FStride);
        std::fill(row + l, row + r, FPixel);
      }
    const TRect box{static_cast<Integer>(l), static_cast<Integer>(t), static_cast<Integer>(r), static_cast<Integer>(b)};
    FTouched = UnionOf(FTouched, box);
  }

 private:
  const DeviceContext& FContext;
  unsigned char* FData = nullptr;
  int FStride = 0;
  std::uint32_t FPixel = 0;
  TRect FTouched;
};

TRect CairoClip(cairo_t* cr) {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  cairo_clip_extents(cr, &x1, &y1, &x2, &y2);
  // Rounds outwards so that a partly covered pixel stays inside: 0.5 to 10.2 becomes 0 to 11. The
  // extents are logical, because the translation is already in effect.
  return {static_cast<Integer>(std::floor(x1)), static_cast<Integer>(std::floor(y1)), static_cast<Integer>(std::ceil(x2)),
          static_cast<Integer>(std::ceil(y2))};
}

}  // namespace

void TCanvas::FillRect(const TRect& ARect) {
  if (FBrush.Style() == bsClear) return;
  DeviceContext* dc = Context();
  if (!dc) return;
  if (!FBrush.Bitmap() && TDirectBoxes::Usable(*dc)) {
    const TRect r = NormalizedRect(ARect.Left, ARect.Top, ARect.Right, ARect.Bottom);
    {
      // The inner scope ends the direct access, and so marks the surface dirty, before Touched
      // tells DrawnOn.
      TDirectBoxes boxes(*dc);
      boxes.SetColor(FBrush.Color());
      boxes(r.Left, r.Top, r.Width(), r.Height());
    }
    Touched(r);
    return;
  }
  CairoGuard g{*dc};
  if (!g.Cr) return;
  TRect r = NormalizedRect(ARect.Left, ARect.Top, ARect.Right, ARect.Bottom);
  cairo_surface_t* pattern = FBrush.Bitmap() ? BitmapSurface(*FBrush.Bitmap()) : nullptr;
  if (pattern) {
    // The pattern is anchored at the logical origin, not at the rectangle's corner, so
    // neighbouring fills join without a seam. The repeat must be set afterwards, since it belongs
    // to the source pattern created here.
    cairo_set_source_surface(g.Cr, pattern, 0, 0);
    cairo_pattern_set_extend(cairo_get_source(g.Cr), CAIRO_EXTEND_REPEAT);
    // Replaces the pixels, alpha included, instead of blending the pattern over them.
    cairo_set_operator(g.Cr, CAIRO_OPERATOR_SOURCE);
  } else if (FBrush.Bitmap()) {
    SetSourceColor(g.Cr, FBrush.Color());  // an empty pattern bitmap fills with the brush colour
  } else {
    SetSourceColor(g.Cr, FBrush.Color());
  }
  cairo_rectangle(g.Cr, r.Left, r.Top, r.Width(), r.Height());
  cairo_fill(g.Cr);
  Touched(r);
}

void TCanvas::Rectangle(Integer X1, Integer Y1, Integer X2, Integer Y2) {
  DeviceContext* dc = Context();
  if (!dc) return;
  const TRect r = NormalizedRect(X1, Y1, X2, Y2);
  const int w = FPen.Style() == psClear ? 0 : std::max(1, FPen.Width());
  // The interior needs room inside both edges: a 10 x 6 rectangle with a pen of 1 has an 8 x 4
  // interior, while one 2 wide is all frame. Under a clear pen w is 0 and the fill covers the
  // whole rectangle.
  const bool filled = FBrush.Style() != bsClear && r.Width() > 2 * w && r.Height() > 2 * w;
  // The interior, then the four edges in the pen's style.
  auto draw = [&](auto& ABox, const TRect& AClip, auto ASetColor, auto AFill) {
    if (filled) {
      ASetColor(FBrush.Color());
      ABox(r.Left + w, r.Top + w, r.Width() - 2 * w, r.Height() - 2 * w);
      // On the Cairo path the boxes so far are only collected as a path, so they must be painted
      // before the next colour is set. Direct boxes are already written, and AFill does nothing
      // there.
      AFill();
    }
    if (w > 0) {
      ASetColor(FPen.Color());
      const TPenStyle s = FPen.Style();
      const double width = r.Width(), height = r.Height();
      // Keeps a thick pen within the rectangle: a width of 5 on a height of 3 draws edges 3 high.
      const double across = std::min<double>(w, height), along = std::min<double>(w, width);
      StyledRun(ABox, AClip, s, r.Left, r.Top, width, across, true);
      StyledRun(ABox, AClip, s, r.Left, r.Bottom - across, width, across, true);
      StyledRun(ABox, AClip, s, r.Left, r.Top, height, along, false);
      StyledRun(ABox, AClip, s, r.Right - along, r.Top, height, along, false);
      AFill();
    }
  };
  if (TDirectBoxes::Usable(*dc)) {
    TDirectBoxes boxes(*dc);
    draw(boxes, boxes.Clip(), [&](TColor c) { boxes.SetColor(c); }, [] {});
  } else {
    CairoGuard g{*dc};
    if (!g.Cr) return;
    auto box = [&](double x, double y, double bw, double bh) { cairo_rectangle(g.Cr, x, y, bw, bh); };
    draw(box, CairoClip(g.Cr), [&](TColor c) { SetSourceColor(g.Cr, c); }, [&] { cairo_fill(g.Cr); });
  }
  Touched(r);
}

void TCanvas::MoveTo(Integer X, Integer Y) { FPenPos = {X, Y}; }

void TCanvas::LineTo(Integer X, Integer Y) {
  const TPoint from = FPenPos;
  // The position moves even if nothing gets drawn, so a following LineTo starts at the right
  // point.
  FPenPos = {X, Y};
  if (FPen.Style() == psClear) return;
  DeviceContext* dc = Context();
  if (!dc) return;
  CairoGuard g{*dc};
  if (!g.Cr) return;
  SetSourceColor(g.Cr, FPen.Color());
  const int w = std::max(1, FPen.Width());
  // Straight lines are drawn as boxes, which gives them the pen's style. The larger coordinate is
  // excluded: from 2 to 6 covers pixels 2 to 5, in either direction.
  if (from.Y == Y) {
    auto box = [&](double x, double y, double bw, double bh) { cairo_rectangle(g.Cr, x, y, bw, bh); };
    StyledRun(box, CairoClip(g.Cr), FPen.Style(), std::min(from.X, X), Y, std::abs(X - from.X), w, true);
    cairo_fill(g.Cr);
  } else if (from.X == X) {
    auto box = [&](double x, double y, double bw, double bh) { cairo_rectangle(g.Cr, x, y, bw, bh); };
    StyledRun(box, CairoClip(g.Cr), FPen.Style(), X, std::min(from.Y, Y), std::abs(Y - from.Y), w, false);
    cairo_fill(g.Cr);
  } else {
    cairo_set_line_width(g.Cr, w);
    // The half pixel puts the line through pixel centres instead of the borders between pixels.
    cairo_move_to(g.Cr, from.X + 0.5, from.Y + 0.5);
    cairo_line_to(g.Cr, X + 0.5, Y + 0.5);
    cairo_stroke(g.Cr);
  }
  Touched(NormalizedRect(from.X, from.Y, X + 1, Y + 1));
}

void TCanvas::Draw(Integer X, Integer Y, TGraphic* AGraphic) {
  // Only bitmaps are drawn; a null or any other kind of graphic is ignored.
  auto* bitmap = dynamic_cast<TBitmap*>(AGraphic);
  if (!bitmap || bitmap->Empty()) return;
  DeviceContext* dc = Context();
  if (!dc) return;
  CairoGuard g{*dc};
  if (!g.Cr) return;
  const TRect r = Bounds(X, Y, bitmap->Width(), bitmap->Height());
  if (bitmap->AlphaFormat() == afIgnored) {
    // Without meaningful alpha the colour bytes show as they are, opaque.
    cairo_rectangle(g.Cr, r.Left, r.Top, r.Width(), r.Height());
    // Blending over opaque black adds nothing to the premultiplied colour: a stored red of 100 at
    // alpha 128 comes out as 100, with full alpha.
    cairo_set_source_rgb(g.Cr, 0, 0, 0);
    cairo_fill(g.Cr);
  }
  cairo_set_source_surface(g.Cr, BitmapSurface(*bitmap), X, Y);
  cairo_rectangle(g.Cr, r.Left, r.Top, r.Width(), r.Height());
  cairo_fill(g.Cr);
  Touched(r);
}

// ---- bitmaps --------------------------------------------------------------------------------

class TBitmap::TBitmapCanvas : public TCanvas {
 public:
  explicit TBitmapCanvas(TBitmap* AOwner) : FOwner(AOwner) {}

 protected:
  // Asks the owner anew for each drawing, because SetSize, Assign and loading replace the surface.
  // For an empty bitmap it returns false, and drawing does nothing.
  bool UpdateContext(DeviceContext& AContext) override {
    if (!FOwner->FHandle) return false;
    AContext.Surface = FOwner->FHandle->Surface;
    AContext.Clip = {0, 0, FOwner->Width(), FOwner->Height()};
    return true;
  }
  // Marks the whole surface whatever the rectangle, and doesn't call the bitmap's Changed: drawing
  // on the canvas raises no OnChange.
  void DrawnOn(const TRect&) override { cairo_surface_mark_dirty(FOwner->FHandle->Surface); }

 private:
  TBitmap* FOwner;
};

namespace {

std::unique_ptr<BitmapHandle> NewHandle(Integer AWidth, Integer AHeight) {
  if (!IsSaneBitmapSize(AWidth, AHeight))
    throw EInvalidGraphic("Bitmap size " + std::to_string(AWidth) + " x " + std::to_string(AHeight) + " is out of range");
  auto handle = std::make_unique<BitmapHandle>();
  handle->Surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, AWidth, AHeight);
  // Cairo reports failure through a surface in an error state, not through a null pointer, so the
  // status has to be checked.
  if (cairo_surface_status(handle->Surface) != CAIRO_STATUS_SUCCESS)
    throw EInvalidGraphic("Out of memory for a bitmap of " + std::to_string(AWidth) + " x " + std::to_string(AHeight));
  return handle;
}

}  // namespace

// The surface still belongs to the bitmap and lasts only until its handle is replaced. An empty
// bitmap gives null.
cairo_surface_t* BitmapSurface(const TBitmap& ABitmap) {
  HBITMAP handle = ABitmap.Handle();
  return handle ? handle->Surface : nullptr;
}

TBitmap::TBitmap() : FCanvas(std::make_unique<TBitmapCanvas>(this)) {}
TBitmap::~TBitmap() = default;

Integer TBitmap::Width() const { return FHandle ? cairo_image_surface_get_width(FHandle->Surface) : 0; }
Integer TBitmap::Height() const { return FHandle ? cairo_image_surface_get_height(FHandle->Surface) : 0; }
bool TBitmap::Empty() const { return !FHandle; }
TCanvas& TBitmap::Canvas() { return *FCanvas; }
HBITMAP TBitmap::Handle() const { return FHandle.get(); }

void TBitmap::SetSize(Integer AWidth, Integer AHeight) {
  if (AWidth == Width() && AHeight == Height()) return;
  if (AWidth < 0 || AHeight < 0)
    throw EInvalidGraphic("Bitmap size " + std::to_string(AWidth) + " x " + std::to_string(AHeight) + " is out of range");
  // A zero in either direction empties the bitmap, so after SetSize(10, 0) the width reads 0 as
  // well.
  if (AWidth == 0 || AHeight == 0) {
    FHandle.reset();
    Changed();
    return;
  }
  // Made before the old surface is let go, so an exception leaves the bitmap as it was. Old pixels
  // stay at the top left; what no longer fits is cut off, and added area is transparent.
  auto handle = NewHandle(AWidth, AHeight);
  if (FHandle) {
    cairo_t* cr = cairo_create(handle->Surface);
    cairo_set_source_surface(cr, FHandle->Surface, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
  }
  FHandle = std::move(handle);
  Changed();
}

void TBitmap::SetHandle(HBITMAP AValue) {
  // Resetting to the pointer already held would delete it and keep it. Any other handle passes
  // into the bitmap's ownership and the old one is deleted; null empties the bitmap.
  if (AValue == FHandle.get()) return;
  FHandle.reset(AValue);
  Changed();
}

void TBitmap::Assign(const TBitmap* ASource) {
  if (ASource == this) return;
  // A null or empty source clears the pixels but leaves FAlphaFormat as it was.
  if (!ASource || ASource->Empty()) {
    FHandle.reset();
  } else {
    auto handle = NewHandle(ASource->Width(), ASource->Height());
    cairo_t* cr = cairo_create(handle->Surface);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, ASource->FHandle->Surface, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    FHandle = std::move(handle);
    FAlphaFormat = ASource->FAlphaFormat;
  }
  Changed();
}

void TBitmap::LoadFromFile(const std::string& AFileName) {
  TPixelImage image = ReadBmp(AFileName);
  std::unique_ptr<BitmapHandle> handle;
  try {
    handle = NewHandle(image.Width, image.Height);
  } catch (const Exception& e) {
    // Turns a size or memory error into a file error that names the file. The current image is
    // still in place, as it is replaced only after the conversion.
    throw EFOpenError(AFileName, e.Message());
  }
  cairo_surface_flush(handle->Surface);
  unsigned char* data = cairo_image_surface_get_data(handle->Surface);
  const int stride = cairo_image_surface_get_stride(handle->Surface);
  for (int y = 0; y < image.Height; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<long>(y) * stride);
    for (int x = 0; x < image.Width; ++x) {
      const std::uint32_t p = image.Pixels[static_cast<size_t>(y) * image.Width + x];
      const std::uint32_t a = p >> 24;
      // Premultiplies with rounding, as Cairo's format requires: 200 at alpha 128 is stored as
      // (25600 + 127) / 255 = 100.
      auto pm = [a](std::uint32_t c) { return (c * a + 127) / 255; };
      row[x] = (a << 24) | (pm((p >> 16) & 0xFF) << 16) | (pm((p >> 8) & 0xFF) << 8) | pm(p & 0xFF);
    }
  }
  cairo_surface_mark_dirty(handle->Surface);
  FHandle = std::move(handle);
  Changed();
}

ARGB TBitmap::PixelARGB(Integer X, Integer Y) const {
  return FHandle ? UnpremultipliedPixel(FHandle->Surface, X, Y) : 0;
}

void TBitmap::SetPixelARGB(Integer X, Integer Y, ARGB AColor) {
  // A position outside the bitmap is ignored, just as PixelARGB answers 0 for it.
  if (!FHandle || X < 0 || Y < 0 || X >= Width() || Y >= Height()) return;
  cairo_surface_flush(FHandle->Surface);
  auto* row = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(FHandle->Surface) +
                                               static_cast<long>(Y) * cairo_image_surface_get_stride(FHandle->Surface));
  const std::uint32_t a = AColor >> 24;
  // Low alpha loses colour for good: 100 at alpha 1 is stored as 227 / 255 = 0 and reads back as
  // 0.
  auto pm = [a](std::uint32_t c) { return (c * a + 127) / 255; };
  row[X] = (a << 24) | (pm((AColor >> 16) & 0xFF) << 16) | (pm((AColor >> 8) & 0xFF) << 8) | pm(AColor & 0xFF);
  cairo_surface_mark_dirty(FHandle->Surface);
}

void TBitmap::Changed() {
  if (OnChange) OnChange();
}

// ---- pictures -------------------------------------------------------------------------------

TPicture::TPicture() = default;
TPicture::~TPicture() = default;

TBitmap& TPicture::Bitmap() {
  if (!FBitmap) {
    FBitmap = std::make_unique<TBitmap>();
    // Passes the bitmap's changes on as the picture's own. Giving this bitmap another OnChange
    // would cut that link.
    FBitmap->OnChange = [this] { Changed(); };
  }
  return *FBitmap;
}

void TPicture::Assign(const TBitmap* ASource) {
  if (!ASource) {
    // Destroys the bitmap, so references obtained earlier from Bitmap() are no longer valid.
    FBitmap.reset();
    Changed();
    return;
  }
  // Changed isn't called here: the bitmap's Assign raises OnChange, which leads to it, and a
  // second call would notify twice.
  Bitmap().Assign(ASource);
}

void TPicture::Changed() {
  if (OnChange) OnChange();
}

}  // namespace zo
