// Start-up bookkeeping and the plain drawing objects: caps, pens, paths, regions.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>

#include <zo/gdiplus/GdiPlus.h>

namespace zo {

namespace {

// Counts library start-ups and builds the objects that drawing calls take as input: line caps,
// pens, paths and regions. Setters that can refuse an argument test it before changing a field, so
// a refused call leaves the object as it was. A pen keeps its own clones of the caps it is given.
// A path gathers points into figures through Append, and StartFigure makes the next line open a
// new one. A region is held as a single box that Union widens and GetBounds reads back.
std::atomic<int> StartCount{0};
std::atomic<std::uintptr_t> LastToken{0};

bool ValidPenWidth(Single width) { return std::isfinite(width) && width > 0.0f; }

bool ValidCap(const TGPCustomLineCap* cap) { return cap && cap->GetLastStatus() == Ok; }

}  // namespace

Status GdiplusStartup(std::uintptr_t& token, const GdiplusStartupInput* input, void* output) {
  // Cleared first, so a failed start leaves zero, which GdiplusShutdown ignores instead of
  // lowering another caller's count.
  token = 0;
  if (!input) return InvalidParameter;
  if (input->GdiplusVersion != 1) return UnsupportedGdiplusVersion;
  if (input->SuppressBackgroundThread && !output) return InvalidParameter;
  token = ++LastToken;
  ++StartCount;
  return Ok;
}

void GdiplusShutdown(std::uintptr_t token) {
  if (token != 0 && StartCount > 0) --StartCount;
}

bool GdiplusStarted() { return StartCount.load() > 0; }

TGPCustomLineCap::~TGPCustomLineCap() = default;

TGPAdjustableArrowCap::TGPAdjustableArrowCap(Single height, Single width, bool isFilled)
    : FHeight(height), FWidth(width), FFilled(isFilled) {
  if (!std::isfinite(height) || !std::isfinite(width) || height < 0.0f || width < 0.0f)
    FStatus = InvalidParameter;
}

TGPCustomLineCap* TGPAdjustableArrowCap::Clone() const { return new TGPAdjustableArrowCap(*this); }

// A constructor has no status to return, so a width of 0, a negative one or NaN becomes 1.0 here,
// where SetWidth would refuse it.
TGPPen::TGPPen(ARGB color, Single width) : FColor(color), FWidth(ValidPenWidth(width) ? width : 1.0f) {}

TGPPen::~TGPPen() = default;

Status TGPPen::SetWidth(Single width) {
  if (!ValidPenWidth(width)) return InvalidParameter;
  FWidth = width;
  return Ok;
}

Status TGPPen::SetColor(ARGB color) {
  FColor = color;
  return Ok;
}

Status TGPPen::SetCustomStartCap(const TGPCustomLineCap* customCap) {
  if (!ValidCap(customCap)) return InvalidParameter;
  FStartCap.reset(customCap->Clone());
  return Ok;
}

Status TGPPen::SetCustomEndCap(const TGPCustomLineCap* customCap) {
  if (!ValidCap(customCap)) return InvalidParameter;
  FEndCap.reset(customCap->Clone());
  return Ok;
}

TGPGraphicsPath::TGPGraphicsPath(FillMode fillMode) : FFillMode(fillMode) {}

Status TGPGraphicsPath::Append(TPathPoint start, TPathPoint end) {
  if (FNewFigure || FFigures.empty()) {
    FFigures.emplace_back();
    FNewFigure = false;
  }
  auto& figure = FFigures.back();
  // A line that begins where the last one ended shares that point: (0,0)-(5,0) then (5,0)-(5,5)
  // stores three points. One that begins elsewhere stores both of its points in the same figure.
  if (figure.empty() || !(figure.back() == start)) figure.push_back(start);
  figure.push_back(end);
  return Ok;
}

Status TGPGraphicsPath::AddLine(Integer x1, Integer y1, Integer x2, Integer y2) {
  return Append({double(x1), double(y1)}, {double(x2), double(y2)});
}

Status TGPGraphicsPath::AddLine(Single x1, Single y1, Single x2, Single y2) {
  if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2))
    return InvalidParameter;
  return Append({x1, y1}, {x2, y2});
}

Status TGPGraphicsPath::StartFigure() {
  FNewFigure = true;
  return Ok;
}

Integer TGPGraphicsPath::GetPointCount() const {
  std::size_t count = 0;
  for (const auto& figure : FFigures) count += figure.size();
  return static_cast<Integer>(std::min<std::size_t>(count, std::numeric_limits<Integer>::max()));
}

Status TGPRegion::MakeEmpty() {
  FEmpty = true;
  FLeft = FTop = FRight = FBottom = 0;
  return Ok;
}

Status TGPRegion::Union(const TGPRect& rect) {
  if (rect.Width <= 0 || rect.Height <= 0) return Ok;
  const long long left = rect.X, top = rect.Y;
  const long long right = left + rect.Width, bottom = top + rect.Height;
  // The zero edges of an empty region are no real corner: merged with a first rectangle at (5, 5),
  // they would stretch the box back to the origin.
  if (FEmpty) {
    FLeft = left, FTop = top, FRight = right, FBottom = bottom;
    FEmpty = false;
  } else {
    FLeft = std::min(FLeft, left), FTop = std::min(FTop, top);
    FRight = std::max(FRight, right), FBottom = std::max(FBottom, bottom);
  }
  return Ok;
}

Status TGPRegion::GetBounds(TGPRect& rect, const TGPGraphics* g) const {
  if (!g) return InvalidParameter;
  if (FEmpty) {
    rect = TGPRect();
    return Ok;
  }
  constexpr long long MaxInteger = std::numeric_limits<Integer>::max();
  // Rectangles near opposite ends of the Integer range can leave a box wider than Integer holds;
  // rect is then left unchanged.
  if (FRight - FLeft > MaxInteger || FBottom - FTop > MaxInteger) return ValueOverflow;
  rect = TGPRect(static_cast<Integer>(FLeft), static_cast<Integer>(FTop),
                 static_cast<Integer>(FRight - FLeft), static_cast<Integer>(FBottom - FTop));
  return Ok;
}

}  // namespace zo
