#include "DrawingZoom.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace zo::designer {

namespace {

Integer Scaled(std::int64_t AValue, std::int64_t AMul, std::int64_t ADiv) {
  if (ADiv <= 0) AMul = ADiv = 1;
  const std::int64_t p = AValue * AMul;
  const std::int64_t q = (p >= 0 ? p + ADiv / 2 : p - ADiv / 2) / ADiv;  // half away from zero
  constexpr std::int64_t lo = std::numeric_limits<Integer>::min(), hi = std::numeric_limits<Integer>::max();
  return static_cast<Integer>(q < lo ? lo : q > hi ? hi : q);
}

// One axis of an edit: the drawing's position and size, as the view showed them and as it shows
// them now. The view's steps are mapped back, so the drawing keeps what lies below a view pixel.
void EditedAxis(Integer& APos, Integer& ASize, Integer AWasPos, Integer AWasSize, Integer ANowPos, Integer ANowSize,
                Integer AZoom) {
  auto step = [AZoom](Integer AFrom, Integer ATo) {
    return Scaled(std::int64_t{ATo} - AFrom, 100, AZoom);
  };
  auto add = [](Integer A, Integer B) { return Scaled(std::int64_t{A} + B, 1, 1); };
  const Integer far = add(APos, ASize);
  const bool nearMoved = ANowPos != AWasPos;
  const bool farMoved = add(ANowPos, ANowSize) != add(AWasPos, AWasSize);
  if (nearMoved && ANowSize == AWasSize) {
    APos = add(APos, step(AWasPos, ANowPos));  // moved
  } else if (nearMoved && !farMoved) {
    APos = add(APos, step(AWasPos, ANowPos));  // the near edge moved
    ASize = add(far, -APos);
  } else if (nearMoved || farMoved) {
    APos = add(APos, step(AWasPos, ANowPos));
    ASize = add(ASize, step(AWasSize, ANowSize));
  }
}

}  // namespace

Integer ToView(Integer AValue, Integer AZoom) { return Scaled(AValue, AZoom, 100); }
Integer ToDrawing(Integer AValue, Integer AZoom) { return Scaled(AValue, 100, AZoom); }

namespace {

TLineState Rescaled(const TLineState& ALine, Integer AMul, Integer ADiv) {
  TLineState s = ALine;
  s.Left = Scaled(ALine.Left, AMul, ADiv);
  s.Top = Scaled(ALine.Top, AMul, ADiv);
  s.Width = Scaled(ALine.Width, AMul, ADiv);
  s.Height = Scaled(ALine.Height, AMul, ADiv);
  return s;
}

}  // namespace

TLineState ViewOf(const TLineState& ALine, Integer AZoom) { return Rescaled(ALine, AZoom, 100); }
TLineState DrawingOf(const TLineState& AView, Integer AZoom) { return Rescaled(AView, 100, AZoom); }

TLineState EditedLine(const TLineState& ALine, const TLineState& AWas, const TLineState& ANow, Integer AZoom) {
  TLineState d = ANow;
  d.Left = ALine.Left;
  d.Width = ALine.Width;
  d.Top = ALine.Top;
  d.Height = ALine.Height;
  EditedAxis(d.Left, d.Width, AWas.Left, AWas.Width, ANow.Left, ANow.Width, AZoom);
  EditedAxis(d.Top, d.Height, AWas.Top, AWas.Height, ANow.Top, ANow.Height, AZoom);
  return d;
}

Integer MaxDrawnZoom(const TDrawing& ADrawing, Integer AAtLeast, Integer AUpTo) {
  std::int64_t zoom = AUpTo;
  for (const TLineState& line : ADrawing.Lines) {
    // What the picture reaches beyond the bounds grows with the zoom as the bounds do: the pen and
    // the arrowheads on both ends, with room to spare for anti-aliasing.
    const double reach = line.PenWidth * (std::max(line.ArrowWidth, line.ArrowHeight) + 2.0) * 2.0;
    const double side = std::max(line.Width, line.Height) + (std::isfinite(reach) ? std::max(reach, 0.0) : 0.0);
    if (side <= 0) continue;
    const double fits = (MaxLineSide - 16) * 100.0 / side;
    if (fits < zoom) zoom = static_cast<std::int64_t>(fits);
  }
  return static_cast<Integer>(std::max<std::int64_t>(zoom, AAtLeast));
}

}  // namespace zo::designer
