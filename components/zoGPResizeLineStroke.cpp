// The line's one rasterisation: what the stroke depends on, its pixels and coloured box rendered
// once per change into a bitmap of only the pixels it can reach and kept as runs per row, the
// extended bounds read from them, and the extension control placed and painted from them.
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
  if (!FStroke.Valid || !(FStroke.Key == key)) Measure(key);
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

// The stroke rendered alone into a bitmap of just AArea (extension control coordinates), shifted
// by whole pixels from where the reference draws it, so every pixel comes out the same.
std::unique_ptr<TGPBitmap> TzoGPResizeLine::RenderArea(const TRect& AArea) const {
  const TStrokeKey& key = FStroke.Key;
  auto bitmap = std::make_unique<TGPBitmap>(AArea.Width(), AArea.Height());
  TGPGraphicsPath shifted(FillModeAlternate);
  shifted.AddLine(key.X0 - AArea.Left, key.Y0 - AArea.Top, key.X1 - AArea.Left, key.Y1 - AArea.Top);
  TGPGraphics graphics(bitmap.get());
  if (key.AntiAlias) graphics.SetSmoothingMode(SmoothingModeAntiAlias);
  graphics.DrawPath(FGPPen.get(), &shifted);
  return bitmap;
}

// Where within AArea the stroke colours a pixel; empty when nowhere. Only ever a band of whole
// rows of the reach: the rasteriser clips rows exactly, but folds what lies beyond a clipped
// column into the pixels beside it.
TRect TzoGPResizeLine::InkWithin(const TRect& AArea) const {
  TGPRect ink;
  if (RenderArea(AArea)->GetOpaqueBounds(ink) != Ok || ink.Width <= 0 || ink.Height <= 0) return {};
  return Bounds(AArea.Left + ink.X, AArea.Top + ink.Y, ink.Width, ink.Height);
}

// The coloured box, found without rendering the whole stroke: the reach of its geometry bounds
// it; bands of rows are rendered from its top and from its bottom inwards until one holds colour,
// then only those bands between whose geometry could still widen the box.
void TzoGPResizeLine::Measure(const TStrokeKey& AKey) {
  FStroke.Valid = true;
  FStroke.Key = AKey;
  FStroke.Measured = false;
  FStroke.Box = {};
  FStroke.Reach = {};
  FStroke.Sparse = false;
  FStroke.Mask.Clear();
  FStroke.MaskMade = false;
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
  const Integer l = FloorWithin(reach.X, AKey.ExtWidth), r = CeilWithin(double(reach.X) + reach.Width, AKey.ExtWidth);
  const Integer t = FloorWithin(reach.Y, AKey.ExtHeight), b = CeilWithin(double(reach.Y) + reach.Height, AKey.ExtHeight);
  if (std::int64_t{r - l} * (b - t) > MaxStrokePixels) return;
  FStroke.Measured = true;
  if (r <= l || b <= t) return;
  FStroke.Reach = Rect(l, t, r, b);

  // The top and bottom rows with colour, then every band between whose geometry could still
  // reach beyond the columns found so far.
  constexpr Integer Band = 8;
  auto band = [&](Integer ATop, Integer ABottom) { return InkWithin(Rect(l, ATop, r, ABottom)); };
  TRect box;
  for (Integer y = t; y < b && box.IsEmpty(); y += Band) box = band(y, std::min(y + Band, b));
  if (box.IsEmpty()) return;
  for (Integer y = b; y > box.Bottom; y -= Band) {
    const TRect ink = band(std::max(y - Band, box.Bottom), y);
    if (ink.IsEmpty()) continue;
    box = Rect(std::min(box.Left, ink.Left), box.Top, std::max(box.Right, ink.Right), ink.Bottom);
    break;
  }
  for (Integer y = box.Top; y < box.Bottom; y += Band) {
    const Integer bottom = std::min(y + Band, box.Bottom);
    TGPRectF part;
    FGPPath->GetBounds(part, FGPPen.get(), y, bottom);
    if (part.Width <= 0 && part.X == 0) continue;
    if (FloorWithin(part.X, AKey.ExtWidth) >= box.Left && CeilWithin(double(part.X) + part.Width, AKey.ExtWidth) <= box.Right)
      continue;
    const TRect ink = band(y, bottom);
    if (!ink.IsEmpty()) box = Rect(std::min(box.Left, ink.Left), box.Top, std::max(box.Right, ink.Right), box.Bottom);
  }
  FStroke.Box = box;
  // Painting a box costs its area, stroking about the pixels the stroke covers: beyond some 30
  // times those (a thin line of about 200 x 200 px), stroking is the faster.
  const double length = std::hypot(double(AKey.X1) - AKey.X0, double(AKey.Y1) - AKey.Y0);
  const double arrow = 0.5 * AKey.ArrowHeight * AKey.ArrowWidth * double(AKey.Pen) * AKey.Pen;
  const double covered = length * (double(AKey.Pen) + 2) + (AKey.StartArrow + AKey.EndArrow) * arrow;
  FStroke.Sparse = double(box.Width()) * box.Height() > 30 * covered;
}

const TGPSpanMask* TzoGPResizeLine::StrokeMask() {
  const TStroke& stroke = Stroke();
  // A box too large for runs is stroked, and never rendered whole.
  if (!stroke.MaskMade && !stroke.Sparse && TGPSpanMask::SizeSupported(stroke.Box.Width(), stroke.Box.Height())) {
    FStroke.MaskMade = true;
    FStroke.Mask.Assign(*RenderArea(stroke.Box), stroke.Key.Color);
  }
  return FStroke.Mask.IsEmpty() ? nullptr : &FStroke.Mask;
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

void TzoGPResizeLine::StrokeAt(TGPGraphics& AGraphics, Integer AX, Integer AY) {
  const TStrokeKey& key = FStroke.Key;
  const std::int64_t dx = std::int64_t{AX} - FStroke.Box.Left, dy = std::int64_t{AY} - FStroke.Box.Top;
  TGPGraphicsPath shifted(FillModeAlternate);
  shifted.AddLine(WrapToInteger(key.X0 + dx), WrapToInteger(key.Y0 + dy), WrapToInteger(key.X1 + dx),
                  WrapToInteger(key.Y1 + dy));
  if (key.AntiAlias) AGraphics.SetSmoothingMode(SmoothingModeAntiAlias);
  AGraphics.DrawPath(FGPPen.get(), &shifted);
}

void TzoGPResizeLine::DrawCopy(TGPGraphics& AGraphics, Integer AX, Integer AY) {
  const TStroke& stroke = Stroke();
  if (stroke.Box.IsEmpty()) return;
  if (const TGPSpanMask* mask = StrokeMask()) AGraphics.DrawSpanMask(mask, AX, AY);
  else StrokeAt(AGraphics, AX, AY);
}

// An opaque stroke's kept pixels composite over the background exactly as the stroke itself
// would land; a translucent one's would not (8-bit premultiplied rounding at the faint fringe),
// so it is stroked, and its fringe may touch any pixel within reach.
TRect TzoGPResizeLine::PaintedBox(const TStroke& AStroke) {
  if (AStroke.Box.IsEmpty()) return {};
  return Opaque(AStroke) ? AStroke.Box : AStroke.Reach;
}

void TzoGPResizeLine::PaintExtension(TCanvas& ACanvas) {
  const TStroke& stroke = Stroke();
  // A change that reached no setter (InverseDisp is a plain store) shows here first.
  if (FExtendCtrl && FExtendCtrl->FPaintedGeneration != stroke.Generation) PlaceExtension();
  if (stroke.Box.IsEmpty()) return;
  TGPGraphics graphics(ACanvas.Handle());
  if (Opaque(stroke)) DrawCopy(graphics, stroke.Box.Left, stroke.Box.Top);
  else StrokeAt(graphics, stroke.Box.Left, stroke.Box.Top);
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
