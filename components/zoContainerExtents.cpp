#include <zo/components/zoContainerPanel.h>

#include <algorithm>
#include <limits>

namespace zo {

TRect TzoContainerPanel::SelectedCtrlsRect() {
  TRect r{std::numeric_limits<Integer>::max(), std::numeric_limits<Integer>::max(), 0, 0};
  for (TzoBaseDragResize* element : *FCtrlList) {
    if (!element->Selected()) continue;
    r = BoundingRect(r, element->PaintedExtent());
  }
  return r;
}

TPoint TzoContainerPanel::LocatedCtrlsRange() {
  TPoint p{0, 0};
  for (TzoBaseDragResize* element : *FCtrlList) {
    const TRect e = element->PaintedExtent();
    p.X = std::max(p.X, e.Right);
    p.Y = std::max(p.Y, e.Bottom);
  }
  return p;
}

}  // namespace zo
