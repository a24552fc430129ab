#include <zo/components/zoContainerPanel.h>

#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

namespace zo {

namespace {

// The extents of the elements AWanted takes, folded into AResult by AWiden, measuring as few as
// it can: a measured element counts at once, an unmeasured one is measured only where its bound
// would still widen the result. After a paste, only the copies near the edges are measured.
template <typename TResult, typename TWanted, typename TWiden>
TResult WidenedByExtents(TzoCtrlList& AList, TWanted AWanted, TResult AResult, TWiden AWiden) {
  std::vector<std::pair<TRect, TzoBaseDragResize*>> unmeasured;
  for (TzoBaseDragResize* element : AList) {
    if (!AWanted(element)) continue;
    bool exact = true;
    const TRect bound = element->PaintedExtentBound(exact);
    if (exact) AResult = AWiden(AResult, bound);
    else unmeasured.emplace_back(bound, element);
  }
  for (const auto& [bound, element] : unmeasured)
    if (!(AWiden(AResult, bound) == AResult)) AResult = AWiden(AResult, element->PaintedExtent());
  return AResult;
}

}  // namespace

TRect TzoContainerPanel::SelectedCtrlsRect() {
  return WidenedByExtents(
      *FCtrlList, [](TzoBaseDragResize* AElement) { return AElement->Selected(); },
      TRect{std::numeric_limits<Integer>::max(), std::numeric_limits<Integer>::max(), 0, 0}, BoundingRect);
}

TPoint TzoContainerPanel::LocatedCtrlsRange() {
  return WidenedByExtents(*FCtrlList, [](TzoBaseDragResize*) { return true; }, TPoint{0, 0},
                          [](const TPoint& P, const TRect& AExtent) {
                            return TPoint{std::max(P.X, AExtent.Right), std::max(P.Y, AExtent.Bottom)};
                          });
}

}  // namespace zo
