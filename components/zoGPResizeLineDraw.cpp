// The line element's drawing: direct drawing with pen and arrow caps, the cropped copy for other
// canvases and bitmaps, and the reference measure of the extended bounds: rendering off-screen
// and scanning every pixel. Segment, pen and caps come from the builder the kept stroke uses.
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <utility>

#include <zo/components/zoGPResizeLine.h>
#include <zo/rtl/ScopedChange.h>

namespace zo {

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
  const TRect ext = ExtensionBounds();
  FExtendCtrl->SetBounds(ext.Left, ext.Top, ext.Width(), ext.Height());
  ReplacePenAndPath(StrokeKeyOf(DrawLeft(), DrawTop(), DrawRight(), DrawBottom()));
  // The canvas handle is taken after the extension control has moved, so it has the new place.
  const std::unique_ptr<TGPGraphics> graphics =
      ACanvas ? std::make_unique<TGPGraphics>(ACanvas->Handle()) : std::make_unique<TGPGraphics>(AGPBitmap);
  if (AntiAliasing()) graphics->SetSmoothingMode(SmoothingModeAntiAlias);
  graphics->DrawPath(FGPPen.get(), FGPPath.get());
}

// ---- the cropped copy and the full scan ----------------------------------------------------

// The cropped rendering is the coloured box rendered alone.
TGPImage* TzoGPResizeLine::GPImageFromLine() {
  const TStroke& stroke = Stroke();
  if (stroke.Box.IsEmpty()) return new TGPBitmap(0, 0);
  return RenderBox().release();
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
  // Sized as the extension control is at the drawing, so a fresh or just moved line is measured
  // whole; an extent that does not fit gives a bitmap without an image.
  const TStrokeKey key = CurrentStrokeKey();
  const auto bitmap = std::make_unique<TGPBitmap>(key.ExtWidth, key.ExtHeight);
  {
    const TScopedChange<bool> drawDirectly(FCanDrawFlag, false);
    DrawRoutine(nullptr, bitmap.get(), 0, 0);
  }
  TGPRegion region;
  if (GPRegionFromBitmap(bitmap.get(), &region)) {
    TGPRect bounds;
    TGPGraphics graphics(Canvas().Handle());
    region.GetBounds(bounds, &graphics);
    // Read after the drawing, which has moved the extension control to the current bounds.
    result.Left = WrappingAdd(FExtendCtrl->Left(), bounds.X);
    result.Top = WrappingAdd(FExtendCtrl->Top(), bounds.Y);
    result.Right = WrappingAdd(result.Left, bounds.Width);
    result.Bottom = WrappingAdd(result.Top, bounds.Height);
  }
  return result;
}

}  // namespace zo
