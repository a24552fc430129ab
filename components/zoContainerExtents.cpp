#include <zo/components/zoContainerPanel.h>

#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

namespace zo {

namespace {

// Widens by the extent of every element AWanted takes, measuring as few as it can: the measured
// ones count at once; of the others, those with the outermost bounds (AOutermost, comparators
// of bounds) are measured first, then only one whose bound AWidens says would still widen.
// After a paste, only the copies near the edges are measured.
template <typename TWanted, typename TWiden, typename TWidens, typename... TOutermost>
void WidenByExtents(TzoCtrlList& AList, TWanted AWanted, TWiden AWiden, TWidens AWidens, TOutermost... AOutermost) {
  std::vector<std::pair<TRect, TzoBaseDragResize*>> unmeasured;
  for (TzoBaseDragResize* element : AList) {
    if (!AWanted(element)) continue;
    bool exact = true;
    const TRect bound = element->PaintedExtentBound(exact);
    if (exact) AWiden(bound);
    else unmeasured.emplace_back(bound, element);
  }
  if (unmeasured.empty()) return;
  auto outermost = [&](auto AFurther) {
    const auto it = std::min_element(unmeasured.begin(), unmeasured.end(),
                                     [&](const auto& A, const auto& B) { return AFurther(A.first, B.first); });
    AWiden(it->second->PaintedExtent());
  };
  (outermost(AOutermost), ...);
  for (const auto& [bound, element] : unmeasured)
    if (AWidens(bound)) AWiden(element->PaintedExtent());
}

}  // namespace

TRect TzoContainerPanel::SelectedCtrlsRect() {
  TRect r{std::numeric_limits<Integer>::max(), std::numeric_limits<Integer>::max(), 0, 0};
  WidenByExtents(
      *FCtrlList, [](TzoBaseDragResize* AElement) { return AElement->Selected(); },
      [&r](const TRect& AExtent) { r = BoundingRect(r, AExtent); },
      [&r](const TRect& B) { return B.Left < r.Left || B.Top < r.Top || B.Right > r.Right || B.Bottom > r.Bottom; },
      [](const TRect& A, const TRect& B) { return A.Left < B.Left; },
      [](const TRect& A, const TRect& B) { return A.Top < B.Top; },
      [](const TRect& A, const TRect& B) { return A.Right > B.Right; },
      [](const TRect& A, const TRect& B) { return A.Bottom > B.Bottom; });
  return r;
}

TPoint TzoContainerPanel::LocatedCtrlsRange() {
  TPoint p{0, 0};
  WidenByExtents(
      *FCtrlList, [](TzoBaseDragResize*) { return true; },
      [&p](const TRect& AExtent) {
        p.X = std::max(p.X, AExtent.Right);
        p.Y = std::max(p.Y, AExtent.Bottom);
      },
      [&p](const TRect& B) { return B.Right > p.X || B.Bottom > p.Y; },
      [](const TRect& A, const TRect& B) { return A.Right > B.Right; },
      [](const TRect& A, const TRect& B) { return A.Bottom > B.Bottom; });
  return p;
}

}  // namespace zo
