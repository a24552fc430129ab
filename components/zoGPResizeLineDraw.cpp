// The line element's drawing: direct drawing with pen and arrow caps, the cropped copy for other
// canvases and bitmaps, and the reference measure of the extended bounds: rendering off-screen
// and scanning every pixel.
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <utility>

#include <zo/components/zoGPResizeLine.h>

namespace zo {

namespace {

// FCanDrawFlag is off for the duration of an off-screen rendering, also if a step raises.
class TCanDrawOff {
 public:
  explicit TCanDrawOff(bool& AFlag) : FFlag(AFlag) { FFlag = false; }
  ~TCanDrawOff() { FFlag = true; }
  TCanDrawOff(const TCanDrawOff&) = delete;
  TCanDrawOff& operator=(const TCanDrawOff&) = delete;

 private:
  bool& FFlag;
};

}  // namespace

// ---- DrawRoutine ----------------------------------------------------------------------------

void TzoGPResizeLine::DrawRoutine(TCanvas* ACanvas, TGPBitmap* AGPBitmap, Integer AOffsetX, Integer AOffsetY) {
  TzoBaseDragResize::DrawRoutine(ACanvas, AGPBitmap, AOffsetX, AOffsetY);
  // A line that never had a parent has no extension control to draw on: it draws nothing.
  if (!FExtendCtrl) return;

  if (ACanvas) {
    // The line's own canvas is never drawn on; the extension control's is. Within the line's
    // paint the extension control paints it, in the same pass.
    if (ACanvas == &Canvas()) {
      if (FInOwnPaint) return;
      ACanvas = &FExtendCtrl->Canvas();
    }
    if (FCanDrawFlag && ACanvas != &FExtendCtrl->Canvas()) {
      // A foreign canvas gets the cropped copy, alpha-blended at the offsets.
      TBitmap bitmap;
      std::unique_ptr<TGPImage> image(GPImageFromLine());
      bitmap.SetAlphaFormat(afDefined);
      HBITMAP handle = nullptr;
      if (auto* cropped = dynamic_cast<TGPBitmap*>(image.get())) cropped->GetHBITMAP(0, handle);
      bitmap.SetHandle(handle);
      ACanvas->Draw(AOffsetX, AOffsetY, &bitmap);
      return;
    }
    if (FCanDrawFlag) {
      PlaceExtension();
      PaintExtension(*ACanvas);
      return;
    }
    DirectDraw(ACanvas, nullptr);
    return;
  }
  if (FCanDrawFlag && AGPBitmap) {
    // A GDI+ bitmap gets the cropped copy, unscaled at the offsets.
    TGPGraphics graphics(AGPBitmap);
    DrawCopy(graphics, AOffsetX, AOffsetY);
    return;
  }
  DirectDraw(nullptr, AGPBitmap);
}

// Strokes the segment in the extension control's coordinates (the line's bounds grown by the
// margins), on the canvas when one is given, else into the bitmap (which may be nullptr: then
// only the extension control moves and pen and path are replaced).
void TzoGPResizeLine::DirectDraw(TCanvas* ACanvas, TGPBitmap* AGPBitmap) {
  FExtendCtrl->SetBounds(WrapToInteger(std::int64_t{Left()} - FExtendHorz), WrapToInteger(std::int64_t{Top()} - FExtendVert),
                         WrapToInteger(std::int64_t{Width()} + 2 * std::int64_t{FExtendHorz}),
                         WrapToInteger(std::int64_t{Height()} + 2 * std::int64_t{FExtendVert}));

  FGPPath.reset();
  FGPPen.reset();
  FGPPen = std::make_unique<TGPPen>(FPenColor, 1.0f);
  FGPPen->SetWidth(ScaledPenWidth());

  const auto startCap = std::make_unique<TGPAdjustableArrowCap>(FArrowHeight, FArrowWidth, true);
  const auto endCap = std::make_unique<TGPAdjustableArrowCap>(FArrowHeight, FArrowWidth, true);
  if (FStartArrow) FGPPen->SetCustomStartCap(startCap.get());
  if (FEndArrow) FGPPen->SetCustomEndCap(endCap.get());

  // The canvas handle is taken after the extension control has moved, so it has the new place.
  const std::unique_ptr<TGPGraphics> graphics =
      ACanvas ? std::make_unique<TGPGraphics>(ACanvas->Handle()) : std::make_unique<TGPGraphics>(AGPBitmap);

  FGPPath = std::make_unique<TGPGraphicsPath>(FillModeAlternate);

  // The segment joins corners of the draw rectangle: each axis runs backwards when the end
  // point lies before the start point on it; the fixed types run along the middle.
  Integer l = DrawLeft(), t = DrawTop(), r = DrawRight(), b = DrawBottom();
  if (FLineStartPos.X > FLineEndPos.X) std::swap(l, r);
  if (FLineStartPos.Y > FLineEndPos.Y) std::swap(t, b);
  if (FLineType == ltHorz) t = b = static_cast<Integer>((std::int64_t{t} + b) / 2);
  if (FLineType == ltVert) l = r = static_cast<Integer>((std::int64_t{l} + r) / 2);
  FGPPath->AddLine(WrapToInteger(std::int64_t{l} + FExtendHorz), WrapToInteger(std::int64_t{t} + FExtendVert),
                   WrapToInteger(std::int64_t{r} + FExtendHorz), WrapToInteger(std::int64_t{b} + FExtendVert));

  if (AntiAliasing()) graphics->SetSmoothingMode(SmoothingModeAntiAlias);
  graphics->DrawPath(FGPPen.get(), FGPPath.get());
}

// ---- off-screen rendering and the cropped copy ----------------------------------------------

// Sized from the line's current bounds grown by the margins: the rectangle the drawing gives
// the extension control, so a fresh or just moved line is measured and copied whole. An extent
// that does not fit gives a bitmap without an image.
std::unique_ptr<TGPBitmap> TzoGPResizeLine::NewOffscreenBitmap() const {
  auto extent = [](Integer ASize, Integer AMargin) -> Integer {
    const std::int64_t grown = std::int64_t{ASize} + 2 * std::int64_t{AMargin};
    return grown > 0 && grown <= INT32_MAX ? static_cast<Integer>(grown) : 0;
  };
  return std::make_unique<TGPBitmap>(extent(Width(), FExtendHorz), extent(Height(), FExtendVert),
                                     PixelFormat32bppARGB);
}

// The cropped rendering is the coloured box rendered alone.
TGPImage* TzoGPResizeLine::GPImageFromLine() {
  const TStroke& stroke = Stroke();
  if (stroke.Box.IsEmpty()) return new TGPBitmap(0, 0);
  return RenderArea(stroke.Box).release();
}

TGPImage* TzoGPResizeLine::CroppedGPImage(TGPBitmap* ABitmap) {
  const std::unique_ptr<TGPBitmap> source(ABitmap);
  TGPRegion region;
  GPRegionFromBitmap(source.get(), &region);  // a failed scan leaves the region empty
  TGPRect bounds;
  {
    TGPGraphics graphics(Canvas().Handle());
    region.GetBounds(bounds, &graphics);
  }
  TGPBitmap crop(bounds.Width, bounds.Height, PixelFormat32bppARGB);
  {
    TGPGraphics graphics(&crop);
    graphics.DrawImage(source.get(), TGPRect(0, 0, bounds.Width, bounds.Height), bounds.X, bounds.Y, bounds.Width,
                       bounds.Height, UnitPixel);
  }
  return crop.Clone();
}

// The region of the bitmap's pixels with alpha other than 0, as one-pixel-high runs. Most of
// the bitmap is transparent margin, so transparent stretches are skipped four pixels at a time;
// the runs found are the same as pixel by pixel.
bool TzoGPResizeLine::GPRegionFromBitmap(TGPBitmap* ABitmap, TGPRegion* ARegion) {
  ARegion->MakeEmpty();
  const auto w = static_cast<Integer>(ABitmap->GetWidth());
  const auto h = static_cast<Integer>(ABitmap->GetHeight());
  TBitmapData data;
  if (ABitmap->LockBits(TGPRect(0, 0, w, h), ImageLockModeRead, PixelFormat32bppARGB, data) != Ok) return false;
  const auto* scan0 = static_cast<const std::uint8_t*>(data.Scan0);
  for (Integer y = 0; y < h; ++y) {
    const std::uint8_t* row = scan0 + static_cast<std::ptrdiff_t>(y) * data.Stride;
    auto opaque = [row](Integer x) { return row[static_cast<std::ptrdiff_t>(x) * 4 + 3] != 0; };
    auto fourTransparent = [row](Integer x) {
      std::uint64_t pixels[2];
      std::memcpy(pixels, row + static_cast<std::ptrdiff_t>(x) * 4, sizeof pixels);
      constexpr std::uint64_t Alphas = 0xFF000000FF000000ull;  // bytes B, G, R, A per pixel
      return ((pixels[0] | pixels[1]) & Alphas) == 0;
    };
    Integer x = 0;
    while (x < w) {
      while (x + 4 <= w && fourTransparent(x)) x += 4;
      while (x < w && !opaque(x)) ++x;
      if (x == w) break;
      const Integer runX = x;
      while (x < w && opaque(x)) ++x;
      ARegion->Union(TGPRect(runX, y, x - runX, 1));
    }
  }
  ABitmap->UnlockBits(data);
  return true;
}

// ---- extended bounds ------------------------------------------------------------------------


TRect TzoGPResizeLine::ReferenceExtendRect() {
  TRect result{0, 0, 0, 0};
  if (!FExtendCtrl) return result;  // never placed: nothing to measure
  const std::unique_ptr<TGPBitmap> bitmap = NewOffscreenBitmap();
  {
    TCanDrawOff off(FCanDrawFlag);
    DrawRoutine(nullptr, bitmap.get(), 0, 0);
  }
  TGPRegion region;
  if (GPRegionFromBitmap(bitmap.get(), &region)) {
    TGPRect bounds;
    TGPGraphics graphics(Canvas().Handle());
    region.GetBounds(bounds, &graphics);
    // Read after the drawing, which has moved the extension control to the current bounds.
    result.Left = WrapToInteger(std::int64_t{FExtendCtrl->Left()} + bounds.X);
    result.Top = WrapToInteger(std::int64_t{FExtendCtrl->Top()} + bounds.Y);
    result.Right = WrapToInteger(std::int64_t{result.Left} + bounds.Width);
    result.Bottom = WrapToInteger(std::int64_t{result.Top} + bounds.Height);
  }
  return result;
}

}  // namespace zo
