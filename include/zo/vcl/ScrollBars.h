#pragma once
// A scroll bar.
#include <zo/rtl/HostMacrosBegin.h>

#include <algorithm>

#include <zo/vcl/Controls.h>

namespace zo {

/// Which way a scroll bar runs.
enum TScrollBarKind { sbHorizontal, sbVertical };

/// Scrolls a view of PageSize units over a content running from Min to Max: Position stays within
/// [Min, Max - PageSize] (Min when the page covers everything). Dragging the thumb moves it with
/// the pointer; a press on the track beside the thumb pages by PageSize. Each change of Position
/// by input fires OnChange.
class TScrollBar : public TCustomControl {
 public:
  /// A horizontal scroll bar owned by AOwner: Min 0, Max 100, PageSize 10, Position 0.
  explicit TScrollBar(TComponent* AOwner);

  /// Which way the bar runs.
  TScrollBarKind Kind() const { return FKind; }
  /// Sets Kind and repaints.
  void SetKind(TScrollBarKind AValue);
  /// The start of the content.
  Integer Min() const { return FMin; }
  /// The end of the content.
  Integer Max() const { return FMax; }
  /// The size of the view, in the content's units.
  Integer PageSize() const { return FPageSize; }
  /// The start of the view.
  Integer Position() const { return FPosition; }
  /// Sets everything at once; Position is clamped. Fires no OnChange.
  void SetParams(Integer APosition, Integer AMin, Integer AMax, Integer APageSize);
  /// Moves the view, clamped as SetParams does; fires no OnChange.
  void SetPosition(Integer AValue) { SetParams(AValue, FMin, FMax, FPageSize); }
  /// The largest Position: Max - PageSize, or Min when the page covers everything.
  Integer MaxPosition() const;
  /// The thumb in client coordinates.
  TRect ThumbRect() const;
  /// Whether the bar has an arrow button at each end; a press on one moves by SmallChange.
  bool ArrowButtons() const { return FArrowButtons; }
  void SetArrowButtons(bool AValue);
  /// The step of an arrow button.
  Integer SmallChange() const { return FSmallChange; }
  void SetSmallChange(Integer AValue) { FSmallChange = std::max<Integer>(AValue, 1); }
  /// The arrow buttons in client coordinates (empty without them): towards Min, towards Max.
  TRect ArrowRect(bool ATowardsMax) const;

  void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;

  /// Position changed by the user (a drag or a page).
  TNotifyEvent OnChange;

 protected:
  void Paint() override;

 private:
  Integer TrackLength() const;
  Integer ArrowLength() const;
  Integer Along(Integer X, Integer Y) const { return FKind == sbHorizontal ? X : Y; }
  void MoveBy(Integer ADelta);

  TScrollBarKind FKind = sbHorizontal;
  Integer FMin = 0, FMax = 100, FPageSize = 10, FPosition = 0;
  bool FDragging = false;
  bool FArrowButtons = false;
  Integer FSmallChange = 1;
  int FArrowPressed = 0;  // -1, +1: that arrow is held
  Integer FDragOffset = 0;  // pointer minus the thumb's start, along the bar
};

}  // namespace zo

#include <zo/rtl/HostMacrosEnd.h>
