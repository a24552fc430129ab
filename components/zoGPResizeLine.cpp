// The line element: construction, parenting, properties, end points and the cross thickness.
// Its drawing and extended bounds are in zoGPResizeLineDraw.cpp.
#include <zo/components/zoGPResizeLine.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace zo {

namespace {

// Trunc(...) + 3, saturating at the top of the range (an infinite width stays huge).
std::int64_t PlusThree(std::int64_t A) { return A > std::numeric_limits<std::int64_t>::max() - 3 ? A : A + 3; }

// |AEnd - AStart| as 32-bit integer arithmetic gives it: the difference wraps, then Abs wraps.
Integer AbsDifference(Integer AEnd, Integer AStart) {
  const Integer difference = WrappingSub(AEnd, AStart);
  return WrapToInteger(difference < 0 ? -std::int64_t{difference} : std::int64_t{difference});
}

}  // namespace

// ---- extension control ----------------------------------------------------------------------

TzoExtendResizeLine::TzoExtendResizeLine(TComponent* AOwner)
    : TGraphicControl(AOwner), FLineCtrl(dynamic_cast<TzoGPResizeLine*>(AOwner)) {
  SetParentColor(false);
  SetTakesHits(false);
  Canvas().Brush().SetStyle(bsClear);
}

TzoExtendResizeLine::~TzoExtendResizeLine() {
  if (FLineCtrl && FLineCtrl->FExtendCtrl == this) FLineCtrl->FExtendCtrl = nullptr;
}

void TzoExtendResizeLine::Paint() {
  TGraphicControl::Paint();
  if (FLineCtrl) FLineCtrl->PaintExtension(Canvas());
}

// ---- construction and parenting -------------------------------------------------------------

TzoGPResizeLine::TzoGPResizeLine(TComponent* AOwner)
    : TzoBaseDragResize(AOwner),
      FLineStartPos{Left(), Top()},
      FLineEndPos{WrappingAdd(Left(), Width()), WrappingAdd(Top(), Height())} {}

TzoGPResizeLine::~TzoGPResizeLine() {
  FGPPath.reset();
  FGPPen.reset();
  // The extension control is destroyed after this body, with the owned components.
  if (FExtendCtrl) FExtendCtrl->FLineCtrl = nullptr;
}

void TzoGPResizeLine::SetParent(TWinControl* AParent) {
  TzoBaseDragResize::SetParent(AParent);
  if (!AParent || FExtendCtrl) return;
  FExtendCtrl = new TzoExtendResizeLine(this);
  FExtendCtrl->SetParent(Parent());
  PlaceExtension();
  // Runs the message loop: the surface lists this line here, from the WM_ADDCTRL just posted.
  TzoBaseDragResize::BringToFront(nullptr);
}

void TzoGPResizeLine::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) {
  // A horizontal or vertical line never takes a zero extent, not even its position.
  if (AWidth == 0 || AHeight == 0) {
    if (FLineType != ltNormal) return;
  }
  TzoBaseDragResize::SetBounds(ALeft, ATop, AWidth, AHeight);
  PlaceExtension();
}

void TzoGPResizeLine::Invalidate() {
  TzoBaseDragResize::Invalidate();
  PlaceExtension();
}

// ---- cross thickness ------------------------------------------------------------------------

// A = Trunc(pen) + 3, B = Trunc(pen * arrow width) + 3, the product in double. With
// AArrowTest, B counts only while an arrowhead is on.
Integer TzoGPResizeLine::CrossThickness(bool AArrowTest) const {
  const std::int64_t a = PlusThree(TruncToInt64(static_cast<double>(FPenWidth)));
  const std::int64_t b = PlusThree(TruncToInt64(static_cast<double>(FPenWidth) * static_cast<double>(FArrowWidth)));
  const bool arrowed = FStartArrow || FEndArrow;
  const std::int64_t thickness = (AArrowTest && !arrowed) ? a : std::max(a, b);
  return WrapToInteger(thickness);
}

void TzoGPResizeLine::ApplyThickness(Integer AThickness) {
  switch (FLineType) {
    case ltHorz: SetHeight(AThickness); break;
    case ltVert: SetWidth(AThickness); break;
    case ltNormal: break;
  }
}


// ---- properties -----------------------------------------------------------------------------

void TzoGPResizeLine::SetPenWidth(Single AValue) {
  if (!(AValue >= 1.0f) || AValue == FPenWidth) return;  // also refuses NaN
  FPenWidth = AValue;
  ApplyThickness(CrossThickness(true));
  PlaceExtension();
  NotifyChange(ckLook);
}

void TzoGPResizeLine::SetArrowWidth(Single AValue) {
  if (!(AValue >= 1.0f) || AValue == FArrowWidth) return;
  FArrowWidth = AValue;
  ApplyThickness(CrossThickness(false));
  PlaceExtension();
  NotifyChange(ckLook);
}

void TzoGPResizeLine::SetArrowHeight(Single AValue) {
  if (!(AValue >= 0.0f) || AValue == FArrowHeight) return;
  FArrowHeight = AValue;
  PlaceExtension();
  NotifyChange(ckLook);
}

void TzoGPResizeLine::SetArrow(int AIndex, bool AValue) {
  const bool before = AIndex == 0 ? FStartArrow : FEndArrow;
  if (AIndex == 0) FStartArrow = AValue;
  else if (AIndex == 1) FEndArrow = AValue;
  // Re-applied even when nothing changed.
  ApplyThickness(CrossThickness(true));
  PlaceExtension();
  if ((AIndex == 0 || AIndex == 1) && AValue != before) NotifyChange(ckLook);
}

void TzoGPResizeLine::SetPenColor(ARGB AValue) {
  if (AValue == FPenColor) return;
  FPenColor = AValue;
  PlaceExtension();
  NotifyChange(ckLook);
}

void TzoGPResizeLine::SetLineType(TzoLineType AValue) {
  if (AValue == FLineType) return;
  FLineType = AValue;
  switch (AValue) {
    case ltHorz:
      SetHeight(CrossThickness(true));
      SetGrabHorzOnly(true);
      break;
    case ltVert:
      SetWidth(CrossThickness(true));
      SetGrabVertOnly(true);
      break;
    case ltNormal:
      SetGrabHorzOnly(false);
      SetGrabVertOnly(false);
      break;
  }
  Invalidate();
  PlaceExtension();
  NotifyChange(ckLook);
}

// ---- end points -----------------------------------------------------------------------------

// The element's rectangle is anchored at the start point and reaches right and down by the
// absolute differences; the line type becomes ltNormal by a plain store, so grab restrictions
// stay as they were.

void TzoGPResizeLine::SetLineStartPos(TPoint AValue) {
  if (AValue.X < 1 || AValue.Y < 1) return;
  if (AValue == FLineStartPos) return;
  FLineStartPos = AValue;
  FLineType = ltNormal;
  if (FLineEndPos.X == 0) FLineEndPos.X = WrappingAdd(FLineStartPos.X, Width());
  if (FLineEndPos.Y == 0) FLineEndPos.Y = WrappingAdd(FLineStartPos.Y, Height());
  SetBounds(FLineStartPos.X, FLineStartPos.Y, AbsDifference(FLineEndPos.X, FLineStartPos.X),
            AbsDifference(FLineEndPos.Y, FLineStartPos.Y));
}

void TzoGPResizeLine::SetLineEndPos(TPoint AValue) {
  if (AValue.X < 1 || AValue.Y < 1) return;
  FLineType = ltNormal;  // before the no-change test: rewriting the end point still resets it
  if (AValue == FLineEndPos) return;
  FLineEndPos = AValue;
  if (FLineStartPos.X == 0) FLineStartPos.X = WrappingSub(FLineEndPos.X, Width());
  if (FLineStartPos.Y == 0) FLineStartPos.Y = WrappingSub(FLineEndPos.Y, Height());
  SetBounds(FLineStartPos.X, FLineStartPos.Y, AbsDifference(FLineEndPos.X, FLineStartPos.X),
            AbsDifference(FLineEndPos.Y, FLineStartPos.Y));
}

}  // namespace zo
