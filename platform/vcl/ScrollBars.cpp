/*
 * Draws a scroll bar and turns arrow clicks, track clicks and thumb drags into positions. FMin,
 * FMax, FPageSize and FPosition are the state; the arrow and thumb rectangles are computed from
 * them and the control's size whenever needed, so painting and hit testing agree. Mouse input goes
 * through MoveBy, which keeps the range and fires OnChange, while SetParams changes the values
 * without the event.
 */
#include <zo/vcl/ScrollBars.h>

#include <algorithm>
#include <cstdint>
#include <utility>

namespace zo {

namespace {

constexpr Integer MinThumb = 16;

}  // namespace

TScrollBar::TScrollBar(TComponent* AOwner) : TCustomControl(AOwner) {
  SetColor(clBtnFace);
  SetParentColor(false);
  SetBounds(0, 0, 121, 16);
}

void TScrollBar::SetKind(TScrollBarKind AValue) {
  if (AValue == FKind) return;
  FKind = AValue;
  Invalidate();
}

// The last position is the one that shows the final page: 0 to 100 with a page of 20 ends at 80. A
// page larger than the range gives FMin. The subtraction is done in 64 bits because a very low
// FMax would overflow.
Integer TScrollBar::MaxPosition() const {
  const std::int64_t top = std::int64_t{FMax} - FPageSize;
  return static_cast<Integer>(std::max<std::int64_t>(FMin, top));
}

void TScrollBar::SetParams(Integer APosition, Integer AMin, Integer AMax, Integer APageSize) {
  FMin = AMin;
  FMax = std::max(AMin, AMax);
  FPageSize = std::max<Integer>(APageSize, 0);
  // Must follow the three assignments above, since MaxPosition reads them. As FMax is never below
  // FMin, the clamp's bounds are in order.
  const Integer position = std::clamp(APosition, FMin, MaxPosition());
  FPosition = position;
  Invalidate();
}

void TScrollBar::SetArrowButtons(bool AValue) {
  if (AValue == FArrowButtons) return;
  FArrowButtons = AValue;
  Invalidate();
}

// An arrow is as long as the bar is thick, less when the bar is too short for both.
Integer TScrollBar::ArrowLength() const {
  if (!FArrowButtons) return 0;
  const Integer thick = FKind == sbHorizontal ? Height() : Width();
  const Integer along = FKind == sbHorizontal ? Width() : Height();
  // Half the length at most keeps the arrows from overlapping: a bar 20 long and 16 thick gets two
  // arrows of 10 and no track.
  return std::max<Integer>(0, std::min(thick, along / 2));
}

TRect TScrollBar::ArrowRect(bool ATowardsMax) const {
  const Integer a = ArrowLength();
  if (a == 0) return {};
  if (FKind == sbHorizontal) return ATowardsMax ? TRect{Width() - a, 0, Width(), Height()} : TRect{0, 0, a, Height()};
  return ATowardsMax ? TRect{0, Height() - a, Width(), Height()} : TRect{0, 0, Width(), a};
}

Integer TScrollBar::TrackLength() const {
  return std::max<Integer>(0, (FKind == sbHorizontal ? Width() : Height()) - 2 * ArrowLength());
}

TRect TScrollBar::ThumbRect() const {
  const Integer track = TrackLength();
  const std::int64_t span = std::int64_t{FMax} - FMin;
  Integer length = track, start = 0;
  // When the page covers the whole range the thumb fills the track. Otherwise, on a track of 200
  // with range 0 to 100, page 20 and position 40, the length is 200 * 20 / 100 = 40 and the start
  // is 160 * 40 / 80 = 80.
  if (span > 0 && FPageSize < span) {
    length = static_cast<Integer>(std::max<std::int64_t>(MinThumb, std::int64_t{track} * FPageSize / span));
    // MinThumb may be longer than a short track, so the length is cut back to fit.
    length = std::min(length, track);
    const std::int64_t range = std::int64_t{MaxPosition()} - FMin;
    start = range > 0 ? static_cast<Integer>((std::int64_t{track} - length) * (FPosition - FMin) / range) : 0;
  }
  start += ArrowLength();
  return FKind == sbHorizontal ? TRect{start, 0, start + length, Height()} : TRect{0, start, Width(), start + length};
}

void TScrollBar::MoveBy(Integer ADelta) {
  const Integer before = FPosition;
  // Added in 64 bits and clamped, so a large step stops at the end of the range instead of
  // overflowing.
  SetPosition(static_cast<Integer>(std::clamp<std::int64_t>(std::int64_t{FPosition} + ADelta, FMin, MaxPosition())));
  if (FPosition != before && OnChange) OnChange(this);
}

void TScrollBar::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  TCustomControl::MouseDown(Button, Shift, X, Y);
  if (Button != mbLeft) return;
  // Without arrows both rectangles are empty, and the press goes on to the track.
  for (const bool towardsMax : {false, true})
    if (ArrowRect(towardsMax).Contains({X, Y})) {
      FArrowPressed = towardsMax ? 1 : -1;
      Invalidate();
      MoveBy(towardsMax ? FSmallChange : -FSmallChange);
      return;
    }
  const TRect thumb = ThumbRect();
  const Integer p = Along(X, Y);
  const Integer thumbStart = FKind == sbHorizontal ? thumb.Left : thumb.Top;
  const Integer thumbEnd = FKind == sbHorizontal ? thumb.Right : thumb.Bottom;
  // A press beside the thumb moves by one page, or by 1 when the page size is 0.
  if (p < thumbStart) MoveBy(-std::max<Integer>(FPageSize, 1));
  else if (p >= thumbEnd) MoveBy(std::max<Integer>(FPageSize, 1));
  else {
    FDragging = true;
    FDragOffset = p - thumbStart;  // thumbStart counts the arrow before the track
  }
}

void TScrollBar::MouseMove(TShiftState Shift, Integer X, Integer Y) {
  TCustomControl::MouseMove(Shift, X, Y);
  if (!FDragging) return;
  const TRect thumb = ThumbRect();
  const Integer length = FKind == sbHorizontal ? thumb.Width() : thumb.Height();
  // The distance the thumb can travel. At 0 there is nothing to drag, and the division below would
  // fail.
  const Integer free = TrackLength() - length;
  if (free <= 0) return;
  const std::int64_t start =
      std::clamp<std::int64_t>(std::int64_t{Along(X, Y)} - ArrowLength() - FDragOffset, 0, free);
  const std::int64_t range = std::int64_t{MaxPosition()} - FMin;
  // Reverses the mapping in ThumbRect, with free / 2 added to round to the nearest position. With
  // free = 160 and range = 80, a start of 81 gives (6480 + 80) / 160 = 41.
  const Integer target = static_cast<Integer>(FMin + (start * range + free / 2) / free);
  MoveBy(target - FPosition);
}

void TScrollBar::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  TCustomControl::MouseUp(Button, Shift, X, Y);
  if (Button == mbLeft) {
    FDragging = false;
    // Repaints only if an arrow was held, to draw it raised again.
    if (std::exchange(FArrowPressed, 0) != 0) Invalidate();
  }
}

void TScrollBar::Paint() {
  TCanvas& canvas = Canvas();
  const TRect r = ClientRect();
  canvas.Brush().SetStyle(bsSolid);
  canvas.Brush().SetColor(Color());
  canvas.FillRect(r);
  const TRect thumb = ThumbRect();
  canvas.Brush().SetColor(FDragging ? clBtnShadow : clSilver);
  canvas.Pen().SetStyle(psSolid);
  canvas.Pen().SetWidth(1);
  canvas.Pen().SetColor(clBtnShadow);
  canvas.Rectangle(thumb.Left + 1, thumb.Top + 1, thumb.Right - 1, thumb.Bottom - 1);
  for (const bool towardsMax : {false, true}) {
    const TRect a = ArrowRect(towardsMax);
    if (a.Width() <= 0) continue;
    const bool held = FArrowPressed == (towardsMax ? 1 : -1);
    canvas.Brush().SetColor(held ? clBtnShadow : clBtnFace);
    canvas.Pen().SetColor(clBtnShadow);
    canvas.Rectangle(a);
    // A chevron pointing away from the track.
    const Integer cx = (a.Left + a.Right) / 2, cy = (a.Top + a.Bottom) / 2;
    // Half the chevron's spread, at least 2; an arrow 16 by 16 gives 3. The sign of d mirrors the
    // shape for the other end.
    const Integer s = std::max<Integer>(2, std::min(a.Width(), a.Height()) / 5);
    const Integer d = towardsMax ? 1 : -1;
    canvas.Pen().SetColor(Enabled() ? clBtnText : clBtnShadow);
    canvas.Pen().SetWidth(2);
    if (FKind == sbHorizontal) {
      canvas.MoveTo(cx - d * s / 2 - d, cy - s);
      canvas.LineTo(cx + d * s / 2, cy);
      canvas.LineTo(cx - d * s / 2 - d, cy + s);
    } else {
      canvas.MoveTo(cx - s, cy - d * s / 2 - d);
      canvas.LineTo(cx, cy + d * s / 2);
      canvas.LineTo(cx + s, cy - d * s / 2 - d);
    }
    // Back to 1 so that the next arrow's frame is not drawn thick.
    canvas.Pen().SetWidth(1);
  }
}

}  // namespace zo
