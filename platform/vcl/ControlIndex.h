#pragma once
// Where a parent's graphic children lie: the index that hit testing and paint culling ask.
// Rectangles and points are in the parent's client coordinates. The linear index walks the
// parent's list and is the oracle; the grid index buckets the visible children by their bounds.
// Neither lists a child that never takes hits for hit testing.
#include <cstdint>
#include <memory>
#include <vector>

#include <zo/rtl/Types.h>
#include <zo/vcl/ControlIndex.h>

namespace zo {

class TControl;

/// How a windowed control finds its graphic children for hit testing and paint culling. The
/// parent owns its index and keeps it up to date.
class TControlIndex {
 public:
  /// Destroys the index; the children stay.
  virtual ~TControlIndex() = default;

  // The parent tells the index every change of its graphic children: one appended on top, one
  // removed, one moved to the top or the bottom, one whose bounds, painted area or visibility
  // changed, and a change of its own client size.
  /// AControl was appended on top.
  virtual void Added(TControl* AControl) = 0;
  /// AControl was removed.
  virtual void Removed(TControl* AControl) = 0;
  /// AControl was moved to the top (AToFront) or the bottom.
  virtual void Restacked(TControl* AControl, bool AToFront) = 0;
  /// AControl's bounds, painted area, visibility or TakesHits changed.
  virtual void Moved(TControl* AControl) = 0;
  /// The parent's client area is now AClientRect.
  virtual void Resized(const TRect& AClientRect) = 0;

  /// The visible children whose painted area meets ARect, bottom-most first.
  virtual void PaintedIn(const TRect& ARect, std::vector<TControl*>& AOut) = 0;
  /// The visible children that take hits and whose bounds contain P, top-most first.
  virtual void At(TPoint P, std::vector<TControl*>& AOut) = 0;

 protected:
  /// Where an index keeps the child's entry; -1 when it has none.
  static std::int32_t& SlotOf(TControl* AControl);
  /// The child's place in the stacking order as an index numbers it: higher is nearer the top.
  static std::int32_t& KeyOf(TControl* AControl);
};

/// AStack is the parent's list of graphic children, bottom-most first; the index reads it
/// (linear) or takes its order from it once (grid), and again whenever the grid's stacking keys
/// would leave -AKeyRange .. AKeyRange (small only to test that).
std::unique_ptr<TControlIndex> NewControlIndex(TControlIndexKind AKind, const std::vector<TControl*>& AStack,
                                               const TRect& AClientRect, std::int32_t AKeyRange = INT32_MAX);

// The tests a paint pass and a hit test make of each candidate; both indexes answer with them.
/// Whether AControl is visible and its painted area, in the parent's coordinates, meets ARect.
bool PaintedMeets(const TControl* AControl, const TRect& ARect);
/// Whether AControl is visible, takes hits and its bounds contain P.
bool BoundsContain(const TControl* AControl, TPoint P);

}  // namespace zo
