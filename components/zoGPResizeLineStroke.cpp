// The line's geometry and its one rasterisation: the builder of segment, pen and caps that every
// drawing uses, the coloured box measured once per change and the pixels kept as runs per row,
// the extended bounds read from them, and the extension control placed and painted from them.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <utility>

#include <zo/components/zoGPResizeLine.h>
#include <zo/rtl/ScopedChange.h>
#include <zo/vcl/Forms.h>

namespace zo {

namespace {

// The off-screen extent along one axis, as the reference measure sizes its bitmap: 0 where the
// grown size does not fit.
Integer OffscreenExtent(Integer ASize, Integer AMargin) {
  const std::int64_t grown = std::int64_t{ASize} + 2 * std::int64_t{AMargin};
  return grown > 0 && grown <= INT32_MAX ? static_cast<Integer>(grown) : 0;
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

// The stroke of the segment between the corners (ALeft, ATop) and (ARight, ABottom) of a draw
// rectangle in the line's coordinates: each axis backwards when the end point lies before the
// start point on it, the fixed types along the middle, shifted by the margins into the extension
// control's coordinates.
TzoGPResizeLine::TStrokeKey TzoGPResizeLine::StrokeKeyOf(Integer ALeft, Integer ATop, Integer ARight,
                                                         Integer ABottom) const {
  TStrokeKey key;
  key.ExtWidth = OffscreenExtent(Width(), FExtendHorz);
  key.ExtHeight = OffscreenExtent(Height(), FExtendVert);
  Integer l = ALeft, t = ATop, r = ARight, b = ABottom;
  if (FLineStartPos.X > FLineEndPos.X) std::swap(l, r);
  if (FLineStartPos.Y > FLineEndPos.Y) std::swap(t, b);
  if (FLineType == ltHorz) t = b = static_cast<Integer>((std::int64_t{t} + b) / 2);
  if (FLineType == ltVert) l = r = static_cast<Integer>((std::int64_t{l} + r) / 2);
  key.X0 = WrappingAdd(l, FExtendHorz);
  key.Y0 = WrappingAdd(t, FExtendVert);
  key.X1 = WrappingAdd(r, FExtendHorz);
  key.Y1 = WrappingAdd(b, FExtendVert);
  key.Pen = ScaledPenWidth();
  key.ArrowHeight = FArrowHeight;
  key.ArrowWidth = FArrowWidth;
  key.Color = FPenColor;
  key.StartArrow = FStartArrow;
  key.EndArrow = FEndArrow;
  key.AntiAlias = AntiAliasing();
  return key;
}

// The client rectangle as the base drawing sets the draw rectangle without offsets: mirrored on
// an axis the line was flipped on while InverseDisp is on.
TzoGPResizeLine::TStrokeKey TzoGPResizeLine::CurrentStrokeKey() const {
  const bool flipX = InverseDisp() && InverseHolz(), flipY = InverseDisp() && InverseVert();
  return StrokeKeyOf(flipX ? Width() : 0, flipY ? Height() : 0, flipX ? 0 : Width(), flipY ? 0 : Height());
}

// The pen, the path and the reach for the current key: what a change of the line needs.
const TzoGPResizeLine::TStroke& TzoGPResizeLine::Shape() {
  const TStrokeKey key = CurrentStrokeKey();
  if (!FStroke.Valid || !(FStroke.Key == key)) Reshape(key);
  return FStroke;
}

// With the coloured box measured at its edges, unless it is known already.
const TzoGPResizeLine::TStroke& TzoGPResizeLine::Stroke() {
  Shape();
  if (!FStroke.Measured) {
    TGPRect box;
    const SmoothingMode smoothing = FStroke.Key.AntiAlias ? SmoothingModeAntiAlias : SmoothingModeDefault;
    FGPPath->GetPixelBounds(box, FGPPen.get(), smoothing, FStroke.Key.ExtWidth, FStroke.Key.ExtHeight);
    SetBox(Bounds(box.X, box.Y, box.Width, box.Height));
  }
  return FStroke;
}

// With the box, and for a small opaque reach the pixels found with it by one rendering.
const TzoGPResizeLine::TStroke& TzoGPResizeLine::DrawnStroke() {
  Shape();
  const TRect& reach = FStroke.Reach;
  if (!FStroke.Measured && Opaque(FStroke) && TGPSpanMask::SizeSupported(reach.Width(), reach.Height()) &&
      std::int64_t{reach.Width()} * reach.Height() <= MaxRenderedReach)
    MeasureReach();
  return Stroke();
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

// The coloured box rendered alone, shifted by whole pixels from where the reference draws it, so
// every pixel comes out the same.
std::unique_ptr<TGPBitmap> TzoGPResizeLine::RenderBox() {
  auto bitmap = std::make_unique<TGPBitmap>(FStroke.Box.Width(), FStroke.Box.Height());
  TGPGraphics graphics(bitmap.get());
  StrokeAt(graphics, 0, 0);
  return bitmap;
}

// Every pixel the stroke can touch, in the off-screen extent the reference renders into, from
// the outline alone.
void TzoGPResizeLine::Reshape(const TStrokeKey& AKey) {
  FStroke.Valid = true;
  FStroke.Key = AKey;
  FStroke.Fits = false;
  FStroke.Measured = true;
  FStroke.Box = {};
  FStroke.Reach = {};
  FStroke.Sparse = false;
  FStroke.Mask.Clear();
  FStroke.MaskMade = false;
  ++FStroke.Generation;
  ReplacePenAndPath(AKey);
  TGPRect reach;
  // Where the reference could not make its bitmap, it measures nothing; where it could, geometry
  // beyond the drawing range colours nothing.
  const Status status = FGPPath->GetPixelReach(reach, FGPPen.get(), AKey.ExtWidth, AKey.ExtHeight);
  if (status == InvalidParameter) return;
  FStroke.Fits = true;
  if (status != Ok || reach.Width <= 0 || reach.Height <= 0) return;
  FStroke.Reach = Bounds(reach.X, reach.Y, reach.Width, reach.Height);
  FStroke.Measured = false;
}

// The reach rendered whole: as the reference renders it, shifted by whole pixels. Its coloured
// pixels give the box and the kept runs, dropped again for a sparse box.
void TzoGPResizeLine::MeasureReach() {
  const TRect reach = FStroke.Reach;
  TGPBitmap bitmap(reach.Width(), reach.Height());
  {
    TGPGraphics graphics(&bitmap);
    StrokeFrom(graphics, reach, 0, 0);
  }
  TGPRect ink;
  FStroke.Mask.AssignInk(bitmap, FStroke.Key.Color, ink);
  SetBox(Bounds(reach.Left + ink.X, reach.Top + ink.Y, ink.Width, ink.Height));
  FStroke.MaskMade = true;
  if (FStroke.Sparse) FStroke.Mask.Clear();
}

// Painting a box costs its area, stroking about the pixels the stroke covers: beyond some 30
// times those (a thin line of about 200 x 200 px), stroking is the faster.
void TzoGPResizeLine::SetBox(const TRect& ABox) {
  FStroke.Measured = true;
  if (ABox.IsEmpty()) return;
  const TStrokeKey& key = FStroke.Key;
  FStroke.Box = ABox;
  const double length = std::hypot(double(key.X1) - key.X0, double(key.Y1) - key.Y0);
  const double arrow = 0.5 * key.ArrowHeight * key.ArrowWidth * double(key.Pen) * key.Pen;
  const double covered = length * (double(key.Pen) + 2) + (key.StartArrow + key.EndArrow) * arrow;
  FStroke.Sparse = double(ABox.Width()) * ABox.Height() > 30 * covered;
  // The extension control showed the reach meanwhile; it now paints only the box, and the
  // index learns that at its next move (a larger area listed only costs a candidate).
  if (FExtendCtrl && FExtendCtrl->FPaintedGeneration == FStroke.Generation)
    FExtendCtrl->FPaintedRect = PaintedBox(FStroke);
}

const TGPSpanMask* TzoGPResizeLine::StrokeMask() {
  const TStroke& stroke = DrawnStroke();
  // A box too large for runs is stroked, and never rendered whole.
  if (!stroke.MaskMade && !stroke.Sparse && TGPSpanMask::SizeSupported(stroke.Box.Width(), stroke.Box.Height()) &&
      std::int64_t{stroke.Box.Width()} * stroke.Box.Height() <= MaxKeptPixels) {
    FStroke.MaskMade = true;
    FStroke.Mask.Assign(*RenderBox(), stroke.Key.Color);
  }
  return FStroke.Mask.IsEmpty() ? nullptr : &FStroke.Mask;
}

TRect TzoGPResizeLine::ExtendRect() {
  if (!FExtendCtrl) return {};  // never placed: nothing to measure
  const TStroke& stroke = Stroke();
  if (!stroke.Fits) return {};
  const TRect ext = ExtensionBounds();
  TRect result;
  result.Left = WrappingAdd(ext.Left, stroke.Box.Left);
  result.Top = WrappingAdd(ext.Top, stroke.Box.Top);
  result.Right = WrappingAdd(result.Left, stroke.Box.Width());
  result.Bottom = WrappingAdd(result.Top, stroke.Box.Height());
  return result;
}

TRect TzoGPResizeLine::PaintedExtentBound(bool& AExact) {
  AExact = !FExtendCtrl || Shape().Measured;
  if (AExact) return ExtendRect();
  // Unmeasured: the reach holds the box, and an empty box stands at the extension's corner.
  // Added without wrapping, so a bound inside a rectangle proves the measured sides inside too.
  const TRect ext = ExtensionBounds();
  auto add = [](Integer A, Integer B) {
    return static_cast<Integer>(std::clamp<std::int64_t>(std::int64_t{A} + B, std::numeric_limits<Integer>::min(),
                                                         std::numeric_limits<Integer>::max()));
  };
  const TRect& reach = FStroke.Reach;
  return {add(ext.Left, std::min(reach.Left, 0)), add(ext.Top, std::min(reach.Top, 0)),
          add(ext.Left, std::max(reach.Right, 0)), add(ext.Top, std::max(reach.Bottom, 0))};
}

Integer TzoGPResizeLine::GetExtendValue(int AIndex) {
  const TRect r = ExtendRect();
  switch (AIndex) {
    case 0: return r.Left;
    case 1: return r.Top;
    case 2: return r.Right;
    case 3: return r.Bottom;
    case 4: return WrappingSub(r.Right, r.Left);
    case 5: return WrappingSub(r.Bottom, r.Top);
    default: return 0;
  }
}

// ---- the extension control ------------------------------------------------------------------

// The line's bounds grown by the margins.
TRect TzoGPResizeLine::ExtensionBounds() const {
  return Bounds(WrappingSub(Left(), FExtendHorz), WrappingSub(Top(), FExtendVert),
                WrappingAdd(Width(), WrappingAdd(FExtendHorz, FExtendHorz)),
                WrappingAdd(Height(), WrappingAdd(FExtendVert, FExtendVert)));
}

// Moves the extension control with the line. A move repaints the coloured box where it was and
// where it is; new pixels repaint the old box and the new one.
void TzoGPResizeLine::PlaceExtension() {
  if (!FExtendCtrl) return;
  TzoExtendResizeLine& ext = *FExtendCtrl;
  const TRect bounds = ExtensionBounds();
  const TStroke& stroke = Shape();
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

void TzoGPResizeLine::StrokeFrom(TGPGraphics& AGraphics, const TRect& AFrom, Integer AX, Integer AY) {
  const TStrokeKey& key = FStroke.Key;
  const std::int64_t dx = std::int64_t{AX} - AFrom.Left, dy = std::int64_t{AY} - AFrom.Top;
  TGPGraphicsPath shifted(FillModeAlternate);
  shifted.AddLine(WrapToInteger(key.X0 + dx), WrapToInteger(key.Y0 + dy), WrapToInteger(key.X1 + dx),
                  WrapToInteger(key.Y1 + dy));
  if (key.AntiAlias) AGraphics.SetSmoothingMode(SmoothingModeAntiAlias);
  AGraphics.DrawPath(FGPPen.get(), &shifted);
}

// The stroke rendered into a patch around the point: what it colours there, whatever its box.
bool TzoGPResizeLine::ColoursNear(TPoint APoint, Integer ARadius) {
  if (ARadius < 0 || ARadius > 64) return false;
  const TRect box = ExtendRect();
  if (box.IsEmpty()) return false;
  const std::int64_t r = ARadius, x = APoint.X, y = APoint.Y;
  if (x + r < box.Left || x - r >= box.Right || y + r < box.Top || y - r >= box.Bottom) return false;
  const Integer side = 2 * ARadius + 1;
  TGPBitmap patch(side, side);
  if (patch.GetLastStatus() != Ok) return false;
  {
    TGPGraphics graphics(&patch);
    StrokeAt(graphics, WrapToInteger(box.Left - (x - r)), WrapToInteger(box.Top - (y - r)));
  }
  for (Integer py = 0; py < side; ++py)
    for (Integer px = 0; px < side; ++px) {
      const std::int64_t dx = px - r, dy = py - r;
      ARGB color = 0;
      if (dx * dx + dy * dy <= r * r && patch.GetPixel(px, py, color) == Ok && (color >> 24) != 0) return true;
    }
  return false;
}

void TzoGPResizeLine::DrawCopy(TGPGraphics& AGraphics, Integer AX, Integer AY) {
  const TStroke& stroke = DrawnStroke();
  if (stroke.Box.IsEmpty()) return;
  // A target of other than one pixel a unit (a scaled frame) takes the stroke itself.
  const TGPSpanMask* mask = StrokeMask();
  if (!mask || AGraphics.DrawSpanMask(mask, AX, AY) == NotImplemented) StrokeAt(AGraphics, AX, AY);
}

// An opaque stroke's kept pixels composite over the background exactly as the stroke itself
// would land; a translucent one's would not (8-bit premultiplied rounding at the faint fringe),
// so it is stroked, and its fringe may touch any pixel within reach.
// Before the box is measured, the reach stands for it.
TRect TzoGPResizeLine::PaintedBox(const TStroke& AStroke) {
  if (!AStroke.Measured) return AStroke.Reach;
  if (AStroke.Box.IsEmpty()) return {};
  return Opaque(AStroke) ? AStroke.Box : AStroke.Reach;
}

// A shape's first paint in a settled turn strokes straight into the target, which lands the same
// pixels as its kept ones would; they are made when it is painted again, so a line painted once
// (placed and never touched, measured or not) never pays for the rendering and scanning that
// make them. A paint inside nested pumps (placing, restacking) is painted again soon: it keeps
// them at once.
void TzoGPResizeLine::PaintExtension(TCanvas& ACanvas) {
  const TStroke& shape = Shape();
  // A change that reached no setter (InverseDisp is a plain store) shows here first.
  if (FExtendCtrl && FExtendCtrl->FPaintedGeneration != shape.Generation) PlaceExtension();
  if (!shape.MaskMade && Opaque(shape) && FStrokedGeneration != shape.Generation && !Application->InNestedPumps()) {
    FStrokedGeneration = shape.Generation;
    if (shape.Measured && shape.Box.IsEmpty()) return;
    TGPGraphics graphics(ACanvas.Handle());
    StrokeFrom(graphics, shape.Reach, shape.Reach.Left, shape.Reach.Top);
    return;
  }
  // Measuring and keeping the pixels leave the shape's generation as it is.
  const TStroke& stroke = DrawnStroke();
  if (stroke.Box.IsEmpty()) return;
  TGPGraphics graphics(ACanvas.Handle());
  if (Opaque(stroke)) DrawCopy(graphics, stroke.Box.Left, stroke.Box.Top);
  else StrokeAt(graphics, stroke.Box.Left, stroke.Box.Top);
}

// The extension control draws the line, in the same pass; the line's own paint only settles its
// bounds and marks.
void TzoGPResizeLine::Paint() {
  const TScopedChange<bool> inOwnPaint(FInOwnPaint, true);
  TzoBaseDragResize::Paint();
}

}  // namespace zo
