#include <zo/rtl/RectSet.h>

#include <algorithm>
#include <cstdint>

namespace zo {

namespace {

long long AreaOf(const TRect& R) {
  return (static_cast<long long>(R.Right) - R.Left) * (static_cast<long long>(R.Bottom) - R.Top);
}

}  // namespace

bool TRectSet::WorthJoining(const TRect& A, const TRect& B) const {
  return AreaOf(BoundingRect(A, B)) < AreaOf(A) + AreaOf(B) + FAllowance;
}

void TRectSet::Add(const TRect& ARect) {
  if (ARect.IsEmpty()) return;
  for (const TRect& r : FRects)
    if (r.Encloses(ARect)) return;
  // No two rectangles of the set are worth joining, so only the growing one is checked, again
  // after each join. It grows in the place of its first partner.
  constexpr std::size_t None = SIZE_MAX;
  std::size_t at = None;
  TRect growing = ARect;
  for (bool joined = true; joined;) {
    joined = false;
    for (std::size_t i = 0; i < FRects.size(); ++i) {
      if (i == at || !WorthJoining(FRects[i], growing)) continue;
      growing = BoundingRect(FRects[i], growing);
      if (at == None) {
        at = i;
      } else {
        FRects.erase(FRects.begin() + static_cast<std::ptrdiff_t>(std::max(i, at)));
        at = std::min(i, at);
      }
      FRects[at] = growing;
      joined = true;
      break;
    }
  }
  if (at == None) FRects.push_back(growing);
  if (FRects.size() > Cap) FRects.assign(1, Extent());
}

TRect TRectSet::Extent() const {
  if (FRects.empty()) return {};
  TRect box = FRects.front();
  for (const TRect& r : FRects) box = BoundingRect(box, r);
  return box;
}

std::vector<TRect> TRectSet::Take() {
  std::vector<TRect> out;
  out.swap(FRects);
  return out;
}

}  // namespace zo
