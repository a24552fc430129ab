#pragma once
// The element base class of the design surface, its grab handles and its rubber band.
#include <zo/rtl/HostMacrosBegin.h>

#include <array>
#include <vector>

#include <zo/gdiplus/GdiPlus.h>
#include <zo/vcl/Controls.h>
#include <zo/vcl/ExtCtrls.h>
#include <zo/vcl/Menus.h>
#include <zo/vcl/PointerGrab.h>

namespace zo {

/// Posted by an element to its parent's window at its first parenting; wParam is the element.
constexpr UINT WM_ADDCTRL = WM_APP + 10;

class TzoBaseDragResize;
class TzoCtrlList;

/// What changed on a surface.
enum TzoChangeKind {
  ckSelection,  ///< elements were selected or deselected
  ckAdded,      ///< elements were listed
  ckRemoved,    ///< elements left the list
  ckGeometry,   ///< elements were moved or resized
  ckOrder,      ///< the stacking order changed
  ckLook,       ///< an element's pen, colour, arrows, type or visibility, or the surface's texture
  ckZoom        ///< the surface's zoom
};
using TzoChangeKinds = TSet<TzoChangeKind, std::uint8_t>;

/// A small square through which an element is resized. It forwards its mouse input to its
/// element in the parent's coordinates.
class TzoBaseGrabHandle : public TShape {
 public:
  /// A handle owned by its element; the element makes its eight.
  explicit TzoBaseGrabHandle(TComponent* AOwner);

  void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void Dispatch(TMessage& AMessage) override;

 protected:
  /// The element the handle belongs to: its owner, or nullptr.
  TzoBaseDragResize* ResizeBase() const;
};

/// The dotted rectangle on a selected element's bounds; it never takes a press.
class TzoBaseRubberBand : public TShape {
 public:
  /// A band owned by its element; the element makes it.
  explicit TzoBaseRubberBand(TComponent* AOwner);

 protected:
  void CMHitTest(TMessage& AMessage) override { AMessage.Result = 0; }
};

/// The base class of every element on the design surface: selected by a press, moved by its body,
/// resized through eight grab handles, drawn through DrawRoutine. Create it with an owner, then set
/// the surface as its Parent: it registers itself with the surface, which lists and owns it from
/// then on.
class TzoBaseDragResize : public TGraphicControl {
 public:
  /// A 100 x 100 element owned by AOwner, not yet on a surface.
  explicit TzoBaseDragResize(TComponent* AOwner);
  /// Destroys the element with its rubber band and handles.
  ~TzoBaseDragResize() override;

  /// Puts the element on AParent. The first time, it creates its rubber band and handles there and
  /// posts WM_ADDCTRL, by which a surface lists it.
  void SetParent(TWinControl* AParent) override;
  /// Places the element (a negative size is kept as given) and carries its rubber band and handles
  /// along.
  void SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) override;
  /// Draws the element on ACanvas (its own canvas, in client coordinates, when it is painted) or,
  /// with a nullptr canvas, into AGPBitmap with the top-left corner of its PaintedExtent at
  /// (AOffsetX, AOffsetY), as the surface's export does. The base computes the draw geometry
  /// (DrawRect) and draws nothing; a derived element calls it first, then draws from that
  /// geometry.
  virtual void DrawRoutine(TCanvas* ACanvas, TGPBitmap* AGPBitmap, Integer AOffsetX, Integer AOffsetY);
  /// The rectangle, in the parent's coordinates, that the element's drawing covers: the surface
  /// measures, aligns and exports the element by it. The bounds by default; an element whose
  /// drawing reaches beyond its bounds, or covers less of them, says so here.
  virtual TRect PaintedExtent() { return BoundsRect(); }
  /// A rectangle that holds PaintedExtent (every side at or beyond it), found without measuring:
  /// AExact says whether it is PaintedExtent itself (the default). The surface's range and
  /// selection rectangle ask it first, so that an element that cannot widen them is never
  /// measured for them.
  virtual TRect PaintedExtentBound(bool& AExact) {
    AExact = true;
    return PaintedExtent();
  }

  // Restacking together with the companions, AControl (may be nil), the rubber band and the
  // handles: the element's stacking block.
  using TControl::BringToFront;
  using TControl::SendToBack;
  /// Brings the element, its companions, AControl (may be nullptr), the rubber band and the
  /// handles to the front in that order; runs the message loop once per handle.
  void BringToFront(TGraphicControl* AControl);
  /// Sends the same controls to the back, keeping their order; runs the message loop once per
  /// handle.
  void SendToBack(TGraphicControl* AControl);
  /// How many controls a derived element keeps directly above itself in every restacking (a
  /// line's extension control); none for the base.
  virtual int CompanionCount() const { return 0; }
  /// Companion AIndex, or nullptr when it is gone.
  virtual TControl* Companion(int /*AIndex*/) const { return nullptr; }
  /// Appends the stacking block, bottom-most first: the element, its companions, the rubber band
  /// and the handles (only the element before its first parent).
  void AppendStackingBlock(std::vector<TControl*>& AOut) const;
  /// Forgets that the element was mirrored by a resize.
  void ResetInverseDisp();

  /// The dotted band on the bounds; nullptr before the first parent.
  TzoBaseRubberBand* RubberBand() const { return FRubberBand; }
  /// The fill colour of the handles (white).
  TColor GrabBrushColor() const { return FGrabBrushColor; }
  /// Sets GrabBrushColor; takes effect once the element has a parent.
  void SetGrabBrushColor(TColor AValue);
  /// The side of a handle in pixels (8).
  Integer GrabHandleSize() const { return FGrabHandleSize; }
  /// Sets GrabHandleSize; takes effect once the element has a parent.
  void SetGrabHandleSize(Integer AValue);
  /// Whether only the four corner handles are offered.
  bool GrabCornerOnly() const { return FGrabCornerOnly; }
  /// Sets GrabCornerOnly, clearing the other two restrictions.
  void SetGrabCornerOnly(bool AValue);
  /// Whether only the left and right edge handles are offered.
  bool GrabHorzOnly() const { return FGrabHorzOnly; }
  /// Sets GrabHorzOnly, clearing the other two restrictions.
  void SetGrabHorzOnly(bool AValue);
  /// Whether only the top and bottom edge handles are offered.
  bool GrabVertOnly() const { return FGrabVertOnly; }
  /// Sets GrabVertOnly, clearing the other two restrictions.
  void SetGrabVertOnly(bool AValue);
  /// The drawing's start and end corners in the target's coordinates, as the last DrawRoutine
  /// computed them.
  TRect DrawRect() const;
  /// The drawing's start corner, x.
  Integer DrawLeft() const { return FDrawLeft; }
  /// The drawing's start corner, y.
  Integer DrawTop() const { return FDrawTop; }
  /// The drawing's end corner, x.
  Integer DrawRight() const { return FDrawRight; }
  /// The drawing's end corner, y.
  Integer DrawBottom() const { return FDrawBottom; }
  /// The drawing's signed width (end minus start).
  Integer DrawWidth() const { return FDrawWidth; }
  /// The drawing's signed height (end minus start).
  Integer DrawHeight() const { return FDrawHeight; }
  /// Whether the element is selected (shows its rubber band and handles).
  bool Selected() const { return FSelected; }
  /// Selects or deselects the element.
  void SetSelected(bool AValue);
  /// Whether the element can be moved but not resized (no handles).
  bool MoveOnly() const { return FMoveOnly; }
  /// Sets MoveOnly.
  void SetMoveOnly(bool AValue);
  /// Whether the element is display only: a press neither selects, moves nor resizes it.
  bool DispOnly() const { return FDispOnly; }
  /// Sets DispOnly.
  void SetDispOnly(bool AValue);
  /// Whether the drawing follows the mirroring a resize past the opposite edge causes.
  bool InverseDisp() const { return FInverseDisp; }
  /// Sets InverseDisp.
  void SetInverseDisp(bool AValue) { FInverseDisp = AValue; }
  /// Whether the pointer acts on what lies below the element.
  bool Mousethrough() const { return FMousethrough; }
  /// Sets Mousethrough.
  void SetMousethrough(bool AValue) { FMousethrough = AValue; }
  /// Whether a derived element draws anti-aliased; on at 100 % zoom.
  bool AntiAliasing() const { return FAntiAliasing; }
  /// Sets AntiAliasing.
  void SetAntiAliasing(bool AValue);
  /// The zoom in percent the element is drawn at; the surface sets it.
  Integer ZoomValue() const { return FZoomValue; }
  /// Sets ZoomValue (and AntiAliasing to whether it is 100); for the surface.
  void SetZoomValue(Integer AValue);

  // Drag state and companions, for hosts and tests that inspect them.
  /// The handle (0 to 7, clockwise from the top-left corner) being dragged, or -1.
  Integer GrabIndex() const { return FGrabIndex; }
  /// Whether a move of the body is under way.
  bool IsInSelfRect() const { return FIsInSelfRect; }
  /// Whether the element is mirrored horizontally.
  bool InverseHolz() const { return FInverseHolz; }
  /// Whether the element is mirrored vertically.
  bool InverseVert() const { return FInverseVert; }
  /// Handle AIndex (0 to 7, clockwise from the top-left corner); nullptr before the first parent.
  TzoBaseGrabHandle* GrabHandle(int AIndex) const { return FGrabHandle.at(static_cast<size_t>(AIndex)); }
  /// The top-left corner of handle AIndex in the parent's coordinates.
  TPoint GrabPoint(int AIndex) const;

  /// Ends a move or resize in progress where it stands, unsnapped, and frees what the press took.
  void CancelGesture();

  void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void DoContextPopup(TPoint MousePos, bool& Handled) override;
  void Dispatch(TMessage& AMessage) override;

 protected:
  /// Tells the surfaces listing the element that it changed; a derived element calls it when its
  /// look changes.
  void NotifyChange(TzoChangeKind AKind);
  void Paint() override;
  void CMHitTest(TMessage& AMessage) override;
  void CMVisibleChanged(TMessage& AMessage) override;

 private:
  friend class TzoBaseGrabHandle;
  friend class TzoCtrlList;
  void StoreSelected(bool AValue);
  void UpdateGrabHandles();
  void SetGrabRestriction(bool& AFlag, bool AValue);
  // Keeps what the grab points are placed from; GrabPoint computes each from it.
  void CalcGrabPoints(TRect ARect);
  bool HasCompanions() const { return FRubberBand != nullptr; }
  bool IsCompanion(const TControl* AControl) const;
  Integer SnapStep() const;
  void ResizeStep(Integer X, Integer Y);
  void MoveStep(Integer X, Integer Y);
  void EndGesture();

  // Ordered, and the flags packed, to leave little padding: a surface holds thousands.
  std::array<TzoBaseGrabHandle*, 8> FGrabHandle{};
  TzoBaseRubberBand* FRubberBand = nullptr;
  TPointerGrab FPointerGrab;  // the pointer, while a press on the element or a handle lasts
  TRect FGrabRect{};  // what the grab points were last placed from
  Integer FGrabHalf = 0;
  Integer FGrabHandleSize = 8;
  TColor FGrabBrushColor = clWhite;
  Integer FGrabIndex = -1;
  Integer FCurrentX = 0;
  Integer FCurrentY = 0;
  Integer FDrawLeft = 0, FDrawTop = 0, FDrawRight = 0, FDrawBottom = 0;
  Integer FDrawWidth = 0, FDrawHeight = 0;
  Integer FZoomValue = 100;
  bool FGrabCornerOnly = false;
  bool FGrabHorzOnly = false;
  bool FGrabVertOnly = false;
  bool FForwardedPress = false;  // the press being handled came from a grab handle
  bool FPainting = false;        // inside this element's Paint
  bool FIsInSelfRect : 1 = false;
  bool FInverseHolz : 1 = false;
  bool FInverseVert : 1 = false;
  bool FSelected : 1 = false;
  bool FMousethrough : 1 = false;
  bool FMoveOnly : 1 = false;
  bool FDispOnly : 1 = false;
  bool FInverseDisp : 1 = false;
  bool FAntiAliasing : 1 = true;
  bool FEnabledUseMsg : 1 = false;
  bool FParentIsScrBox : 1 = false;
  bool FParentAutoScr : 1 = false;
  std::vector<TzoCtrlList*> FListedIn;  // the lists holding the element, told of its selection
};

}  // namespace zo

#include <zo/rtl/HostMacrosEnd.h>
