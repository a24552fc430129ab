#include <zo/components/zoContainerPanel.h>

#include <algorithm>
#include <limits>

#include <zo/components/zoGPResizeLine.h>

namespace zo {

namespace {

// A line is measured by the pixels it colours, any other element by its bounds.
TRect ExtentOf(TzoBaseDragResize* AElement) {
  if (auto* line = dynamic_cast<TzoGPResizeLine*>(AElement)) return line->ExtendRect();
  return Bounds(AElement->Left(), AElement->Top(), AElement->Width(), AElement->Height());
}

}  // namespace

TRect TzoContainerPanel::SelectedCtrlsRect() {
  TRect r{std::numeric_limits<Integer>::max(), std::numeric_limits<Integer>::max(), 0, 0};
  for (TzoBaseDragResize* element : *FCtrlList) {
    if (!element->Selected()) continue;
    r = BoundingRect(r, ExtentOf(element));
  }
  return r;
}

TPoint TzoContainerPanel::LocatedCtrlsRange() {
  TPoint p{0, 0};
  for (TzoBaseDragResize* element : *FCtrlList) {
    const TRect e = ExtentOf(element);
    p.X = std::max(p.X, e.Right);
    p.Y = std::max(p.Y, e.Bottom);
  }
  return p;
}

}  // namespace zo
