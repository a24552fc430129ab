/*
 * Works out where lines go when they are drawn, snapped, aligned or spread out, and which zoom
 * suits an extent, as plain calculations that keep no state between calls. The sums run in 64 bits
 * and come back through one clamp to 32 bits, so extreme coordinates saturate instead of wrapping.
 * A drawn line is placed axis by axis, while the arranging functions take their lines by value and
 * return the moved copies in the order they came.
 */
#include "DrawingTools.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <numeric>

namespace zo::designer {

namespace {

Integer Narrow(std::int64_t AValue) {
  return static_cast<Integer>(std::clamp<std::int64_t>(AValue, INT32_MIN, INT32_MAX));
}

// Rounded half away from zero, as the zoom rounds.
std::int64_t DivRounded(std::int64_t A, std::int64_t B) { return (A >= 0 ? A + B / 2 : A - B / 2) / B; }

// A horizontal or vertical line's run from AFrom by ADelta, at least a pixel long.
void PlaceAlong(Integer& APos, Integer& ASize, bool& AFlip, Integer AFrom, std::int64_t ADelta) {
  // A drag from 10 by -4 gives position 6, size 4 and the flip set: the size carries no sign, so
  // the direction has to be kept apart.
  APos = Narrow(std::min<std::int64_t>(AFrom, AFrom + ADelta));
  ASize = Narrow(std::max<std::int64_t>(std::llabs(ADelta), 1));
  AFlip = ADelta < 0;
}

// Its thickness across, centred on AAt.
void PlaceAcross(Integer& APos, Integer& ASize, Integer AAt, Integer AThickness) {
  // An even thickness has no middle pixel: 4 at 20 covers 18 to 21, while 5 covers 18 to 22.
  APos = Narrow(std::int64_t{AAt} - AThickness / 2);
  ASize = AThickness;
}

}  // namespace

Integer CrossSize(const TLineState& ALook) {
  // The fraction is dropped before the 3 is added: a pen of 2 with an arrow width of 4 gives the
  // larger of 5 and 11.
  const auto plusThree = [](double AValue) { return static_cast<Integer>(std::clamp(AValue, 0.0, 1e6)) + 3; };
  const Integer pen = plusThree(ALook.PenWidth);
  if (!ALook.StartArrow && !ALook.EndArrow) return pen;
  return std::max(pen, plusThree(static_cast<double>(ALook.PenWidth) * ALook.ArrowWidth));
}

TLineState DrawnLine(TTool ATool, TPoint AFrom, TPoint ATo, bool AConstrain, const TLineState& ALook) {
  std::int64_t dx = std::int64_t{ATo.X} - AFrom.X, dy = std::int64_t{ATo.Y} - AFrom.Y;
  TTool tool = ATool;
  if (tool == TTool::Line && AConstrain) {
    // Within 22.5 degrees of an axis the line lies on it, else on the diagonal.
    const std::int64_t ax = std::llabs(dx), ay = std::llabs(dy);
    // 414/1000 stands for the tangent of 22.5 degrees: 100 by 41 becomes level, 100 by 42 goes to
    // the diagonal.
    if (ay * 1000 <= ax * 414) dy = 0;
    else if (ax * 1000 <= ay * 414) dx = 0;
    else {
      // The longer side wins, so 100 by -60 becomes 100 by -100.
      const std::int64_t d = std::max(ax, ay);
      dx = dx < 0 ? -d : d;
      dy = dy < 0 ? -d : d;
    }
  }
  // This applies without AConstrain too. A drag that went nowhere passes the first test and
  // becomes a horizontal line one pixel long.
  if (tool == TTool::Line && dy == 0) tool = TTool::Horizontal;
  else if (tool == TTool::Line && dx == 0) tool = TTool::Vertical;
  TLineState s = ALook;
  s.Selected = true;
  // ALook may carry flips of its own, and the horizontal and vertical cases set only one of the
  // two.
  s.FlipX = s.FlipY = false;
  const Integer cross = CrossSize(ALook);
  switch (tool) {
    case TTool::Horizontal:
      s.LineType = ltHorz;
      PlaceAlong(s.Left, s.Width, s.FlipX, AFrom.X, dx);
      PlaceAcross(s.Top, s.Height, AFrom.Y, cross);
      break;
    case TTool::Vertical:
      s.LineType = ltVert;
      PlaceAlong(s.Top, s.Height, s.FlipY, AFrom.Y, dy);
      PlaceAcross(s.Left, s.Width, AFrom.X, cross);
      break;
    default:
      s.LineType = ltNormal;
      s.Left = Narrow(std::min<std::int64_t>(AFrom.X, AFrom.X + dx));
      s.Top = Narrow(std::min<std::int64_t>(AFrom.Y, AFrom.Y + dy));
      s.Width = Narrow(std::llabs(dx));
      s.Height = Narrow(std::llabs(dy));
      s.FlipX = dx < 0;
      s.FlipY = dy < 0;
      break;
  }
  return s;
}

Integer Snapped(Integer AValue, Integer AGrid) {
  if (AGrid < 1) return AValue;
  // On a grid of 5, 7 goes to 5 and 8 to 10; on a grid of 10, the ties 5 and -5 go to 10 and -10.
  return Narrow(DivRounded(AValue, AGrid) * AGrid);
}

Integer FitZoom(const TRect& AExtent, Integer AViewWidth, Integer AViewHeight, Integer AMin, Integer AMax) {
  const std::int64_t w = std::int64_t{AExtent.Right} - AExtent.Left, h = std::int64_t{AExtent.Bottom} - AExtent.Top;
  if (w <= 0 && h <= 0) return AMax;
  std::int64_t zoom = AMax;
  // The division rounds down so the extent does not outgrow the view: 400 by 300 in 800 by 450
  // allows 200 and 150, and the smaller is kept.
  if (w > 0) zoom = std::min<std::int64_t>(zoom, std::int64_t{std::max(AViewWidth, 1)} * 100 / w);
  if (h > 0) zoom = std::min<std::int64_t>(zoom, std::int64_t{std::max(AViewHeight, 1)} * 100 / h);
  return Narrow(std::clamp<std::int64_t>(zoom, AMin, AMax));
}

TRect BoxOf(const std::vector<TLineState>& ALines) {
  // Without lines the start values below would survive as an inside-out box.
  if (ALines.empty()) return {};
  std::int64_t left = INT64_MAX, top = INT64_MAX, right = INT64_MIN, bottom = INT64_MIN;
  for (const TLineState& s : ALines) {
    left = std::min<std::int64_t>(left, s.Left);
    top = std::min<std::int64_t>(top, s.Top);
    right = std::max(right, std::int64_t{s.Left} + s.Width);
    bottom = std::max(bottom, std::int64_t{s.Top} + s.Height);
  }
  return {Narrow(left), Narrow(top), Narrow(right), Narrow(bottom)};
}

std::vector<TLineState> AlignedMiddle(std::vector<TLineState> ALines) {
  const TRect box = BoxOf(ALines);
  const std::int64_t middle = (std::int64_t{box.Top} + box.Bottom) / 2;
  for (TLineState& s : ALines) s.Top = Narrow(middle - s.Height / 2);
  return ALines;
}

std::vector<TLineState> Distributed(std::vector<TLineState> ALines, bool AHorizontal) {
  const size_t n = ALines.size();
  if (n < 3) return ALines;
  auto pos = [AHorizontal](TLineState& s) -> Integer& { return AHorizontal ? s.Left : s.Top; };
  auto size = [AHorizontal](const TLineState& s) -> std::int64_t { return AHorizontal ? s.Width : s.Height; };
  std::vector<size_t> order(n);
  std::iota(order.begin(), order.end(), 0);
  // Only indexes are sorted, so the result keeps the caller's order.
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return pos(ALines[a]) < pos(ALines[b]); });
  const std::int64_t start = pos(ALines[order.front()]);
  std::int64_t end = start, sizes = 0;
  for (size_t i : order) {
    end = std::max(end, pos(ALines[i]) + size(ALines[i]));
    sizes += size(ALines[i]);
  }
  const std::int64_t gaps = end - start - sizes;  // shared out between the n - 1 neighbours
  std::int64_t before = 0;
  for (size_t k = 0; k < n; ++k) {
    TLineState& s = ALines[order[k]];
    // Rounding the running total, not a single gap, keeps errors from adding up: 10 pixels among
    // four lines give offsets 0, 3, 7 and 10. Negative gaps make neighbours overlap instead.
    pos(s) = Narrow(start + before + DivRounded(gaps * static_cast<std::int64_t>(k), static_cast<std::int64_t>(n - 1)));
    before += size(s);
  }
  return ALines;
}

}  // namespace zo::designer
