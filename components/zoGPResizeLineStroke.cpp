// The line's one rasterisation: what the stroke depends on, its pixels and coloured box rendered
// once per change into a bitmap of only the pixels it can reach, the extended bounds read from
// them, and the extension control placed and painted from them.
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <utility>

#include <zo/components/zoGPResizeLine.h>

namespace zo {

namespace {

// The off-screen extent along one axis, as the reference measure sizes its bitmap: 0 where the
// grown size does not fit.
Integer OffscreenExtent(Integer ASize, Integer AMargin) {
  const std::int64_t grown = std::int64_t{ASize} + 2 * std::int64_t{AMargin};
  return grown > 0 && grown <= INT32_MAX ? static_cast<Integer>(grown) : 0;
}

// floor(AValue) - 1 and ceil(AValue) + 1 kept within [0, ALimit]: the pixels an edge at AValue
// can touch, with one pixel to spare.
Integer FloorWithin(double AValue, Integer ALimit) {
  return static_cast<Integer>(std::clamp(std::floor(AValue) - 1.0, 0.0, static_cast<double>(ALimit)));
}
Integer CeilWithin(double AValue, Integer ALimit) {
  return static_cast<Integer>(std::clamp(std::ceil(AValue) + 1.0, 0.0, static_cast<double>(ALimit)));
}

}  // namespace

// Zoom-scaled pen width, computed in double and stored as float; below 1 (or NaN) it is 1.
Single TzoGPResizeLine::ScaledPenWidth() const {
  const double w = static_cast<double>(ZoomValue()) * static_cast<double>(FPenWidth) / 100.0;
  if (!(w >= 1.0)) return 1.0f;
  // Beyond float's range it is infinite, which the pen refuses: it keeps its width of 1.
  if (w > static_cast<double>(FLT_MAX)) return std::numeric_limits<Single>::infinity();
  return static_cast<Single>(w);
}

// The segment as the direct drawing computes it: between corners of the draw rectangle (mirrored
// with InverseDisp on a flipped line), each axis backwards when the end point lies before the
// start point on it, the fixed types along the middle, shifted by the margins.
TzoGPResizeLine::TStrokeKey TzoGPResizeLine::CurrentStrokeKey() const {
  TStrokeKey key;
  key.ExtWidth = OffscreenExtent(Width(), FExtendHorz);
  key.ExtHeight = OffscreenExtent(Height(), FExtendVert);
  const bool flipX = InverseDisp() && InverseHolz(), flipY = InverseDisp() && InverseVert();
  Integer l = flipX ? Width() : 0, r = flipX ? 0 : Width();
  Integer t = flipY ? Height() : 0, b = flipY ? 0 : Height();
  if (FLineStartPos.X > FLineEndPos.X) std::swap(l, r);
  if (FLineStartPos.Y > FLineEndPos.Y) std::swap(t, b);
  if (FLineType == ltHorz) t = b = static_cast<Integer>((std::int64_t{t} + b) / 2);
  if (FLineType == ltVert) l = r = static_cast<Integer>((std::int64_t{l} + r) / 2);
  key.X0 = WrapToInteger(std::int64_t{l} + FExtendHorz);
  key.Y0 = WrapToInteger(std::int64_t{t} + FExtendVert);
  key.X1 = WrapToInteger(std::int64_t{r} + FExtendHorz);
  key.Y1 = WrapToInteger(std::int64_t{b} + FExtendVert);
  key.Pen = ScaledPenWidth();
  key.ArrowHeight = FArrowHeight;
  key.ArrowWidth = FArrowWidth;
  key.Color = FPenColor;
  key.StartArrow = FStartArrow;
  key.EndArrow = FEndArrow;
  key.AntiAlias = AntiAliasing();
  return key;
}

const TzoGPResizeLine::TStroke& TzoGPResizeLine::Stroke() {
  const TStrokeKey key = CurrentStrokeKey();
  if (!FStroke.Valid || !(FStroke.Key == key)) Rasterise(key);
  return FStroke;
}

void TzoGPResizeLine::ReplacePenAndPath(const TStrokeKey& AKey) {
  FGPPath.reset();
  FGPPen.reset();
  FGPPen = std::make_unique<TGPPen>(AKey.Color, 1.0f);
  FGPPen->SetWidth(AKey.Pen);
  const TGPAdjustableArrowCap startCap(AKey.ArrowHeight, AKey.ArrowWidth, true);
  const TGPAdjustableArrowCap endCap(AKey.ArrowHeight, AKey.ArrowWidth, true);
  if (AKey.StartArrow) FGPPen->SetCustomStartCap(&startCap);
  if (AKey.EndArrow) FGPPen->SetCustomEndCap(&endCap);
  FGPPath = std::make_unique<TGPGraphicsPath>(FillModeAlternate);
  FGPPath->AddLine(AKey.X0, AKey.Y0, AKey.X1, AKey.Y1);
}

// Renders the stroke into a bitmap of the pixels its geometry can reach within the off-screen
// extent, at a whole-pixel shift of where the reference draws it (so every pixel comes out the
// same), and keeps the part that has colour.
void TzoGPResizeLine::Rasterise(const TStrokeKey& AKey) {
  FStroke.Valid = true;
  FStroke.Key = AKey;
  FStroke.Measured = false;
  FStroke.Box = {};
  FStroke.Reach = {};
  FStroke.Pixels.reset();
  ++FStroke.Generation;
  ReplacePenAndPath(AKey);
  // Where the reference could not make its bitmap, it measures nothing.
  if (!TGPBitmap::SizeSupported(AKey.ExtWidth, AKey.ExtHeight)) return;

  TGPRectF reach;
  FGPPath->GetBounds(reach, FGPPen.get());
  if (reach.Width <= 0 && reach.Height <= 0 && reach.X == 0 && reach.Y == 0) {
    FStroke.Measured = true;  // colours nothing
    return;
  }
  const Integer left = FloorWithin(reach.X, AKey.ExtWidth), right = CeilWithin(double(reach.X) + reach.Width, AKey.ExtWidth);
  const Integer top = FloorWithin(reach.Y, AKey.ExtHeight), bottom = CeilWithin(double(reach.Y) + reach.Height, AKey.ExtHeight);
  if (std::int64_t{right - left} * (bottom - top) > MaxStrokePixels) return;
  FStroke.Measured = true;
  if (right <= left || bottom <= top) return;
  FStroke.Reach = Rect(left, top, right, bottom);

  auto canvas = std::make_unique<TGPBitmap>(right - left, bottom - top);
  {
    TGPGraphicsPath shifted(FillModeAlternate);
    shifted.AddLine(AKey.X0 - left, AKey.Y0 - top, AKey.X1 - left, AKey.Y1 - top);
    TGPGraphics graphics(canvas.get());
    if (AKey.AntiAlias) graphics.SetSmoothingMode(SmoothingModeAntiAlias);
    graphics.DrawPath(FGPPen.get(), &shifted);
  }
  TGPRect ink;
  if (canvas->GetOpaqueBounds(ink) != Ok || ink.Width <= 0 || ink.Height <= 0) return;
  FStroke.Box = Bounds(left + ink.X, top + ink.Y, ink.Width, ink.Height);
  if (ink == TGPRect(0, 0, right - left, bottom - top)) {
    FStroke.Pixels = std::move(canvas);
    return;
  }
  auto pixels = std::make_unique<TGPBitmap>(ink.Width, ink.Height);
  TGPGraphics(pixels.get()).DrawImage(canvas.get(), TGPRect(0, 0, ink.Width, ink.Height), ink.X, ink.Y, ink.Width,
                                      ink.Height, UnitPixel);
  FStroke.Pixels = std::move(pixels);
}

TRect TzoGPResizeLine::ExtendRect() {
  if (!FExtendCtrl) return {};  // never placed: nothing to measure
  const TStroke& stroke = Stroke();
  if (!stroke.Measured) return {};
  const TRect ext = ExtensionBounds();
  TRect result;
  result.Left = WrapToInteger(std::int64_t{ext.Left} + stroke.Box.Left);
  result.Top = WrapToInteger(std::int64_t{ext.Top} + stroke.Box.Top);
  result.Right = WrapToInteger(std::int64_t{result.Left} + stroke.Box.Width());
  result.Bottom = WrapToInteger(std::int64_t{result.Top} + stroke.Box.Height());
  return result;
}

Integer TzoGPResizeLine::GetExtendValue(int AIndex) {
  const TRect r = ExtendRect();
  switch (AIndex) {
    case 0: return r.Left;
    case 1: return r.Top;
    case 2: return r.Right;
    case 3: return r.Bottom;
    case 4: return WrapToInteger(std::int64_t{r.Right} - r.Left);
    case 5: return WrapToInteger(std::int64_t{r.Bottom} - r.Top);
    default: return 0;
  }
}

// ---- the extension control ------------------------------------------------------------------

// The line's bounds grown by the margins.
TRect TzoGPResizeLine::ExtensionBounds() const {
  return Bounds(WrapToInteger(std::int64_t{Left()} - FExtendHorz), WrapToInteger(std::int64_t{Top()} - FExtendVert),
                WrapToInteger(std::int64_t{Width()} + 2 * std::int64_t{FExtendHorz}),
                WrapToInteger(std::int64_t{Height()} + 2 * std::int64_t{FExtendVert}));
}

// Moves the extension control with the line. A move repaints the coloured box where it was and
// where it is; new pixels repaint the old box and the new one.
void TzoGPResizeLine::PlaceExtension() {
  if (!FExtendCtrl) return;
  TzoExtendResizeLine& ext = *FExtendCtrl;
  const TRect bounds = ExtensionBounds();
  const TStroke& stroke = Stroke();
  const TRect painted = PaintedBox(stroke);
  if (ext.FPaintedGeneration == stroke.Generation && ext.FPaintedRect == painted) {
    ext.SetBounds(bounds.Left, bounds.Top, bounds.Width(), bounds.Height());
    return;
  }
  ext.Invalidate();
  ext.FPaintedRect = {};
  ext.SetBounds(bounds.Left, bounds.Top, bounds.Width(), bounds.Height());
  ext.FPaintedRect = painted;
  ext.FPaintedGeneration = stroke.Generation;
  ext.Invalidate();
}

// An opaque stroke's kept pixels composite over the background exactly as the stroke itself
// would land; a translucent one's would not (8-bit premultiplied rounding at the faint fringe),
// so it is stroked, and its fringe may touch any pixel within reach.
TRect TzoGPResizeLine::PaintedBox(const TStroke& AStroke) {
  if (!AStroke.Pixels) return {};
  return Opaque(AStroke) ? AStroke.Box : AStroke.Reach;
}

void TzoGPResizeLine::PaintExtension(TCanvas& ACanvas) {
  const TStroke& stroke = Stroke();
  if (!stroke.Pixels) return;
  TGPGraphics graphics(ACanvas.Handle());
  if (Opaque(stroke)) {
    graphics.DrawImage(stroke.Pixels.get(), stroke.Box.Left, stroke.Box.Top);
    return;
  }
  if (stroke.Key.AntiAlias) graphics.SetSmoothingMode(SmoothingModeAntiAlias);
  graphics.DrawPath(FGPPen.get(), FGPPath.get());
}

// The extension control draws the line, in the same pass; the line's own paint only settles its
// bounds and marks.
void TzoGPResizeLine::Paint() {
  FInOwnPaint = true;
  struct TReset {
    bool& Flag;
    ~TReset() { Flag = false; }
  } reset{FInOwnPaint};
  TzoBaseDragResize::Paint();
}

}  // namespace zo
