#pragma once
// A set of rectangles to repaint or to present.
#include <zo/rtl/HostMacrosBegin.h>

#include <cstddef>
#include <vector>

#include <zo/rtl/Types.h>

namespace zo {

/// The damaged areas of a picture, as a few rectangles. A rectangle joins one already in the set
/// only when their bounding box is smaller than the two together (plus the set's allowance, 0
/// unless asked for): a join never repaints more than it saves. One that lies inside another adds
/// nothing. Past Cap rectangles the set becomes their bounding box.
class TRectSet {
 public:
  /// The most rectangles a set keeps apart.
  static constexpr std::size_t Cap = 32;
  /// The allowance of a set that collects the pieces of one change lying close together (an
  /// element and the marks around it), so that they paint as one: each rectangle is painted on
  /// its own, with a clip that cuts what it crosses.
  static constexpr long long NearbyAllowance = 64 * 64;

  /// An empty set whose joins may add up to AAllowance pixels beyond the two rectangles.
  explicit TRectSet(long long AAllowance = 0) : FAllowance(AAllowance) {}
  /// Adds ARect; an empty one adds nothing.
  void Add(const TRect& ARect);
  /// Whether the set covers no pixel.
  bool Empty() const { return FRects.empty(); }
  /// The rectangles; a joined one keeps the place of the first it took in.
  const std::vector<TRect>& Rects() const { return FRects; }
  /// The bounding box of the set; empty for an empty set.
  TRect Extent() const;
  /// Hands out the rectangles and empties the set.
  std::vector<TRect> Take();
  /// Empties the set.
  void Clear() { FRects.clear(); }

 private:
  bool WorthJoining(const TRect& A, const TRect& B) const;
  std::vector<TRect> FRects;
  long long FAllowance;
};

}  // namespace zo

#include <zo/rtl/HostMacrosEnd.h>
