#pragma once
// A rectangle element: filled with one colour and framed by a pen, inside its bounds. It is drawn
// through the drawing layer only, so it paints on the surface and exports the same way.
//! [rect element]
#include <algorithm>
#include <cstdlib>

#include <zo/components/zoBaseDragResize.h>
#include <zo/gdiplus/GdiPlus.h>

class TRectElement : public zo::TzoBaseDragResize {
 public:
  explicit TRectElement(zo::TComponent* AOwner) : zo::TzoBaseDragResize(AOwner) {}

  zo::ARGB FillColor() const { return FFillColor; }
  void SetFillColor(zo::ARGB AValue) { FFillColor = AValue; Invalidate(); }
  zo::ARGB BorderColor() const { return FBorderColor; }
  void SetBorderColor(zo::ARGB AValue) { FBorderColor = AValue; Invalidate(); }
  // The frame's width in pixels at 100 %, 0 to 1000 (drawn odd); 0 draws no frame.
  zo::Integer BorderWidth() const { return FBorderWidth; }
  void SetBorderWidth(zo::Integer AValue) { FBorderWidth = std::clamp(AValue, 0, 1000); Invalidate(); }

  // Called with the element's own canvas when the surface paints it, and with a bitmap and the
  // offsets of the element's top-left corner in it when the surface exports it.
  void DrawRoutine(zo::TCanvas* ACanvas, zo::TGPBitmap* AGPBitmap, zo::Integer AOffsetX,
                   zo::Integer AOffsetY) override {
    zo::TzoBaseDragResize::DrawRoutine(ACanvas, AGPBitmap, AOffsetX, AOffsetY);  // sets DrawRect
    if (ACanvas) {
      zo::TGPGraphics graphics(ACanvas->Handle());
      Draw(graphics);
    } else if (AGPBitmap) {
      zo::TGPGraphics graphics(AGPBitmap);
      Draw(graphics);
    }
  }

 private:
  void Draw(zo::TGPGraphics& AGraphics) const {
    // DrawRect runs from the start to the end corner, which a mirrored element swaps.
    const zo::Integer x = std::min(DrawLeft(), DrawRight()), y = std::min(DrawTop(), DrawBottom());
    const zo::Integer w = std::abs(DrawWidth()), h = std::abs(DrawHeight());
    const zo::TGPSolidBrush brush(FFillColor);
    AGraphics.FillRectangle(&brush, x, y, w, h);
    if (FBorderWidth == 0) return;
    // Scaled with the zoom and odd, so the pen is centred on pixels: inset by half its width,
    // the frame lies exactly inside the bounds.
    const zo::Integer pen = std::max(FBorderWidth * ZoomValue() / 100, 1) | 1;
    const zo::TGPPen framePen(FBorderColor, static_cast<zo::Single>(pen));
    AGraphics.DrawRectangle(&framePen, x + pen / 2, y + pen / 2, w - pen, h - pen);
  }

  zo::ARGB FFillColor = 0xFFFFD54F;    // ARGB
  zo::ARGB FBorderColor = 0xFF5D4037;
  zo::Integer FBorderWidth = 3;
};
//! [rect element]
