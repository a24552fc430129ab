#pragma once
// The element base class of the design surface, its grab handles and its rubber band.
#include <zo/rtl/HostMacrosBegin.h>

#include <array>

#include <zo/gdiplus/GdiPlus.h>
#include <zo/vcl/Controls.h>
#include <zo/vcl/ExtCtrls.h>
#include <zo/vcl/Menus.h>

namespace zo {

// Posted by an element to its parent's window at its first parenting; wParam is the element.
constexpr UINT WM_ADDCTRL = WM_APP + 10;

class TzoBaseDragResize;

// A small square through which an element is resized. It forwards its mouse input to its
// element in the parent's coordinates.
class TzoBaseGrabHandle : public TShape {
 public:
  explicit TzoBaseGrabHandle(TComponent* AOwner);

  void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void Dispatch(TMessage& AMessage) override;

 protected:
  TzoBaseDragResize* FResizeBase;
};

// The dotted rectangle on a selected element's bounds; it never takes a press.
class TzoBaseRubberBand : public TShape {
 public:
  explicit TzoBaseRubberBand(TComponent* AOwner);

 protected:
  void CMHitTest(TMessage& AMessage) override { AMessage.Result = 0; }
};

class TzoBaseDragResize : public TGraphicControl {
 public:
  explicit TzoBaseDragResize(TComponent* AOwner);
  ~TzoBaseDragResize() override;

  void SetParent(TWinControl* AParent) override;
  void SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) override;
  // Computes the draw geometry for the target; a derived element then draws from it.
  virtual void DrawRoutine(TCanvas* ACanvas, TGPBitmap* AGPBitmap, Integer AOffsetX, Integer AOffsetY);

  // Restacking together with AControl (may be nil), the rubber band and the handles.
  using TControl::BringToFront;
  using TControl::SendToBack;
  void BringToFront(TGraphicControl* AControl);
  void SendToBack(TGraphicControl* AControl);
  void ResetInverseDisp();

  TzoBaseRubberBand* RubberBand() const { return FRubberBand; }
  TColor GrabBrushColor() const { return FGrabBrushColor; }
  void SetGrabBrushColor(TColor AValue);
  Integer GrabHandleSize() const { return FGrabHandleSize; }
  void SetGrabHandleSize(Integer AValue);
  bool GrabCornerOnly() const { return FGrabCornerOnly; }
  void SetGrabCornerOnly(bool AValue);
  bool GrabHorzOnly() const { return FGrabHorzOnly; }
  void SetGrabHorzOnly(bool AValue);
  bool GrabVertOnly() const { return FGrabVertOnly; }
  void SetGrabVertOnly(bool AValue);
  const TRect& DrawRect() const { return FDrawRect; }
  Integer DrawLeft() const { return FDrawLeft; }
  Integer DrawTop() const { return FDrawTop; }
  Integer DrawRight() const { return FDrawRight; }
  Integer DrawBottom() const { return FDrawBottom; }
  Integer DrawWidth() const { return FDrawWidth; }
  Integer DrawHeight() const { return FDrawHeight; }
  bool Selected() const { return FSelected; }
  void SetSelected(bool AValue);
  bool MoveOnly() const { return FMoveOnly; }
  void SetMoveOnly(bool AValue);
  bool DispOnly() const { return FDispOnly; }
  void SetDispOnly(bool AValue);
  bool InverseDisp() const { return FInverseDisp; }
  void SetInverseDisp(bool AValue) { FInverseDisp = AValue; }
  bool Mousethrough() const { return FMousethrough; }
  void SetMousethrough(bool AValue) { FMousethrough = AValue; }
  bool AntiAliasing() const { return FAntiAliasing; }
  void SetAntiAliasing(bool AValue);
  Integer ZoomValue() const { return FZoomValue; }
  void SetZoomValue(Integer AValue);

  // Drag state and companions, for hosts and tests that inspect them.
  Integer GrabIndex() const { return FGrabIndex; }
  bool IsInSelfRect() const { return FIsInSelfRect; }
  bool InverseHolz() const { return FInverseHolz; }
  bool InverseVert() const { return FInverseVert; }
  TzoBaseGrabHandle* GrabHandle(int AIndex) const { return FGrabHandle.at(static_cast<size_t>(AIndex)); }
  TPoint GrabPoint(int AIndex) const { return FGrabPoints.at(static_cast<size_t>(AIndex)); }

  // Ends a move or resize in progress where it stands, unsnapped, and frees what the press took.
  void CancelGesture();

  void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void DoContextPopup(TPoint MousePos, bool& Handled) override;
  void Dispatch(TMessage& AMessage) override;

 protected:
  void Paint() override;
  void CMHitTest(TMessage& AMessage) override;
  void CMVisibleChanged(TMessage& AMessage) override;

 private:
  friend class TzoBaseGrabHandle;
  void UpdateGrabHandles();
  void SetGrabRestriction(bool& AFlag, bool AValue);
  void CalcGrabPoints(TRect ARect);
  bool HasCompanions() const { return FRubberBand != nullptr; }
  Integer SnapStep() const;
  void ResizeStep(Integer X, Integer Y);
  void MoveStep(Integer X, Integer Y);
  void EndGesture();

  std::array<TPoint, 8> FGrabPoints{};
  std::array<TzoBaseGrabHandle*, 8> FGrabHandle{};
  TzoBaseRubberBand* FRubberBand = nullptr;
  Integer FGrabHandleSize = 8;
  TColor FGrabBrushColor = clWhite;
  bool FGrabCornerOnly = false;
  bool FGrabHorzOnly = false;
  bool FGrabVertOnly = false;
  Integer FGrabIndex = -1;
  bool FIsInSelfRect = false;
  bool FConfining = false;  // this element's press confined the cursor
  Integer FCurrentX = 0;
  Integer FCurrentY = 0;
  TRect FDrawRect;
  Integer FDrawLeft = 0, FDrawTop = 0, FDrawRight = 0, FDrawBottom = 0;
  Integer FDrawWidth = 0, FDrawHeight = 0;
  bool FInverseHolz = false;
  bool FInverseVert = false;
  bool FSelected = false;
  bool FMousethrough = false;
  bool FMoveOnly = false;
  bool FDispOnly = false;
  bool FInverseDisp = false;
  Integer FZoomValue = 100;
  bool FAntiAliasing = true;
  bool FEnabledUseMsg = false;
  bool FParentIsScrBox = false;
  bool FParentAutoScr = false;
  bool FForwardedPress = false;  // the press being handled came from a grab handle
  bool FPainting = false;        // inside this element's Paint
  unsigned FReleases = 0;        // counts releases, so a press whose handler ran its release starts nothing
};

}  // namespace zo

#include <zo/rtl/HostMacrosEnd.h>
