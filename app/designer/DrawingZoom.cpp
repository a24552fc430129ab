#include "DrawingZoom.h"

#include <cstdint>
#include <limits>

namespace zo::designer {

namespace {

Integer Scaled(std::int64_t AValue, std::int64_t AMul, std::int64_t ADiv) {
  if (ADiv <= 0) return static_cast<Integer>(AValue);
  const std::int64_t p = AValue * AMul;
  const std::int64_t q = (p >= 0 ? p + ADiv / 2 : p - ADiv / 2) / ADiv;  // half away from zero
  constexpr std::int64_t lo = std::numeric_limits<Integer>::min(), hi = std::numeric_limits<Integer>::max();
  return static_cast<Integer>(q < lo ? lo : q > hi ? hi : q);
}

// One axis of an edit: the drawing's position and size, as the view showed them and as it shows them now.
void EditedAxis(Integer& APos, Integer& ASize, Integer AWasPos, Integer AWasSize, Integer ANowPos, Integer ANowSize,
                Integer AZoom) {
  if (ANowPos == AWasPos && ANowSize == AWasSize) return;
  const std::int64_t far = std::int64_t{APos} + ASize;
  if (ANowSize == AWasSize) {
    APos = ToDrawing(ANowPos, AZoom);  // moved
  } else if (ANowPos == AWasPos) {
    ASize = ToDrawing(ANowSize, AZoom);  // the far edge moved
  } else if (std::int64_t{ANowPos} + ANowSize == std::int64_t{AWasPos} + AWasSize) {
    APos = ToDrawing(ANowPos, AZoom);  // the near edge moved
    ASize = static_cast<Integer>(far - APos);
  } else {
    APos = ToDrawing(ANowPos, AZoom);
    ASize = ToDrawing(ANowSize, AZoom);
  }
}

}  // namespace

Integer ToView(Integer AValue, Integer AZoom) { return Scaled(AValue, AZoom, 100); }
Integer ToDrawing(Integer AValue, Integer AZoom) { return Scaled(AValue, 100, AZoom); }

TLineState ViewOf(const TLineState& ALine, Integer AZoom) {
  TLineState v = ALine;
  v.Left = ToView(ALine.Left, AZoom);
  v.Top = ToView(ALine.Top, AZoom);
  v.Width = ToView(ALine.Width, AZoom);
  v.Height = ToView(ALine.Height, AZoom);
  return v;
}

TLineState DrawingOf(const TLineState& AView, Integer AZoom) {
  TLineState d = AView;
  d.Left = ToDrawing(AView.Left, AZoom);
  d.Top = ToDrawing(AView.Top, AZoom);
  d.Width = ToDrawing(AView.Width, AZoom);
  d.Height = ToDrawing(AView.Height, AZoom);
  return d;
}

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

}  // namespace zo::designer
