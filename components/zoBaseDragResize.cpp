#include <zo/components/zoBaseDragResize.h>

#include <zo/rtl/ScopedChange.h>
#include <zo/vcl/Forms.h>
#include <zo/components/zoContainerPanel.h>
#include "zoGrabHandles.h"

namespace zo {

// ---- grab handle and rubber band ------------------------------------------------------------

TzoBaseGrabHandle::TzoBaseGrabHandle(TComponent* AOwner) : TShape(AOwner) {
  SetLook({.PenColor = clBlack, .PenWidth = 2, .PenStyle = psSolid, .BrushColor = clWhite, .BrushStyle = bsSolid});
}

TzoBaseDragResize* TzoBaseGrabHandle::ResizeBase() const { return dynamic_cast<TzoBaseDragResize*>(Owner()); }

void TzoBaseGrabHandle::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  TzoBaseDragResize* base = ResizeBase();
  const TPressCheck press(this);
  TShape::MouseDown(Button, Shift, X, Y);
  if (!base || !base->Selected() || press.Released()) return;
  const TScopedChange forwarding(base->FForwardedPress, true);
  base->MouseDown(Button, Shift, WrappingAdd(X, Left()), WrappingAdd(Y, Top()));
}

void TzoBaseGrabHandle::MouseMove(TShiftState Shift, Integer X, Integer Y) {
  TzoBaseDragResize* base = ResizeBase();
  TShape::MouseMove(Shift, X, Y);
  if (!base || !base->Selected()) return;
  base->MouseMove(Shift, WrappingAdd(X, Left()), WrappingAdd(Y, Top()));
}

void TzoBaseGrabHandle::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  TzoBaseDragResize* base = ResizeBase();
  TShape::MouseUp(Button, Shift, X, Y);
  if (!base || !base->Selected()) return;
  base->MouseUp(Button, Shift, WrappingAdd(X, Left()), WrappingAdd(Y, Top()));
}

void TzoBaseGrabHandle::Dispatch(TMessage& AMessage) {
  if (AMessage.Msg == WM_CANCELMODE)
    if (TzoBaseDragResize* base = ResizeBase()) base->CancelGesture();
  TShape::Dispatch(AMessage);
}

TzoBaseRubberBand::TzoBaseRubberBand(TComponent* AOwner) : TShape(AOwner) {
  SetLook({.PenColor = clBlack, .PenWidth = 1, .PenStyle = psDot, .BrushColor = clWhite, .BrushStyle = bsClear});
  SetTakesHits(false);
}

// ---- construction and parenting -------------------------------------------------------------

TzoBaseDragResize::~TzoBaseDragResize() {
  // An element destroyed in the middle of its own drag frees the pointer.
  FPointerGrab.Release();
  // Destroyed by its owner while still listed: no list keeps a dangling entry.
  while (!FListedIn.empty()) FListedIn.back()->Unlist(this);
}

TzoBaseDragResize::TzoBaseDragResize(TComponent* AOwner) : TGraphicControl(AOwner) {
  SetParentColor(false);
  Canvas().Brush().SetStyle(bsClear);
  SetWidth(100);
  SetHeight(100);
  SetCursor(crSizeAll);
}

void TzoBaseDragResize::SetParent(TWinControl* AParent) {
  TGraphicControl::SetParent(AParent);
  if (!AParent || HasCompanions()) return;
  // Hidden and sized before they join the parent, so that joining it invalidates nothing.
  FRubberBand = new TzoBaseRubberBand(this);
  FRubberBand->SetVisible(false);
  FRubberBand->SetParent(Parent());
  for (size_t i = 0; i < FGrabHandle.size(); ++i) {
    auto* handle = new TzoBaseGrabHandle(this);
    handle->SetVisible(false);
    handle->SetBounds(handle->Left(), handle->Top(), FGrabHandleSize, FGrabHandleSize);
    handle->SetCursor(GrabHandleTable[i].Cursor);
    handle->SetParent(Parent());
    FGrabHandle[i] = handle;
  }
  if (!FEnabledUseMsg) {
    FEnabledUseMsg = true;
    PostMessage(Parent()->Handle(), WM_ADDCTRL, reinterpret_cast<WPARAM>(this), 0);
  }
}

void TzoBaseDragResize::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) {
  const bool changed = ALeft != Left() || ATop != Top() || AWidth != Width() || AHeight != Height();
  TGraphicControl::SetBounds(ALeft, ATop, AWidth, AHeight);
  if (Parent()) UpdateGrabHandles();
  if (changed) NotifyChange(ckGeometry);
}

// ---- stacking -------------------------------------------------------------------------------

void TzoBaseDragResize::AppendStackingBlock(std::vector<TControl*>& AOut) const {
  AOut.push_back(const_cast<TzoBaseDragResize*>(this));
  for (int i = 0; i < CompanionCount(); ++i)
    if (TControl* companion = Companion(i)) AOut.push_back(companion);
  if (!HasCompanions()) return;
  AOut.push_back(FRubberBand);
  AOut.insert(AOut.end(), FGrabHandle.begin(), FGrabHandle.end());
}

bool TzoBaseDragResize::IsCompanion(const TControl* AControl) const {
  for (int i = 0; i < CompanionCount(); ++i)
    if (Companion(i) == AControl) return true;
  return false;
}

void TzoBaseDragResize::BringToFront(TGraphicControl* AControl) {
  TControl::BringToFront();
  for (int i = 0; i < CompanionCount(); ++i)
    if (TControl* companion = Companion(i)) companion->BringToFront();
  if (AControl && !IsCompanion(AControl)) AControl->BringToFront();
  if (!HasCompanions()) return;
  FRubberBand->BringToFront();
  // The message loop may destroy this element (and its handles) between two handles.
  const TWeakRef<TzoBaseDragResize> self(this);
  const TApplication::TNestedPumps nested;
  for (TzoBaseGrabHandle* handle : FGrabHandle) {
    handle->BringToFront();
    Application->ProcessMessages();
    if (!self) return;
  }
}

void TzoBaseDragResize::SendToBack(TGraphicControl* AControl) {
  if (HasCompanions()) {
    const TWeakRef<TzoBaseDragResize> self(this);
    const TApplication::TNestedPumps nested;
    for (auto it = FGrabHandle.rbegin(); it != FGrabHandle.rend(); ++it) {
      (*it)->SendToBack();
      Application->ProcessMessages();
      if (!self) return;
    }
    FRubberBand->SendToBack();
  }
  if (AControl && !IsCompanion(AControl)) AControl->SendToBack();
  for (int i = CompanionCount() - 1; i >= 0; --i)
    if (TControl* companion = Companion(i)) companion->SendToBack();
  TControl::SendToBack();
}

void TzoBaseDragResize::ResetInverseDisp() {
  FInverseHolz = false;
  FInverseVert = false;
}

// ---- properties -----------------------------------------------------------------------------

void TzoBaseDragResize::SetGrabBrushColor(TColor AValue) {
  if (!HasCompanions() || AValue == FGrabBrushColor) return;
  FGrabBrushColor = AValue;
  for (TzoBaseGrabHandle* handle : FGrabHandle) {
    TShapeLook look = handle->Look();
    look.BrushColor = AValue;
    if (look.BrushStyle == bsClear) look.BrushStyle = bsSolid;  // as a brush's colour does
    handle->SetLook(look);
  }
}

void TzoBaseDragResize::SetGrabHandleSize(Integer AValue) {
  if (!HasCompanions() || AValue == FGrabHandleSize) return;
  FGrabHandleSize = AValue;
  for (TzoBaseGrabHandle* handle : FGrabHandle) {
    handle->SetWidth(AValue);
    handle->SetHeight(AValue);
  }
}

void TzoBaseDragResize::SetSelected(bool AValue) {
  if (AValue == FSelected) return;
  StoreSelected(AValue);
  if (!AValue || FDispOnly) EndGesture();
  UpdateGrabHandles();
  Invalidate();
}

void TzoBaseDragResize::StoreSelected(bool AValue) {
  if (AValue == FSelected) return;
  FSelected = AValue;
  for (TzoCtrlList* list : FListedIn) list->SelectionChanged(this);
}

void TzoBaseDragResize::SetMoveOnly(bool AValue) {
  if (AValue == FMoveOnly) return;
  FMoveOnly = AValue;
  if (HasCompanions())
    for (TzoBaseGrabHandle* handle : FGrabHandle) handle->SetVisible(!AValue);
  Invalidate();
}

void TzoBaseDragResize::SetDispOnly(bool AValue) {
  if (AValue == FDispOnly) return;
  FDispOnly = AValue;
  if (AValue) {
    SetSelected(false);
    SetCursor(crDefault);
  } else {
    SetCursor(crSizeAll);
  }
}

// At most one restriction holds: writing one clears the other two, even when it writes False.
void TzoBaseDragResize::SetGrabRestriction(bool& AFlag, bool AValue) {
  if (AValue == AFlag) return;
  FGrabCornerOnly = FGrabHorzOnly = FGrabVertOnly = false;
  AFlag = AValue;
  UpdateGrabHandles();
}

void TzoBaseDragResize::SetGrabCornerOnly(bool AValue) { SetGrabRestriction(FGrabCornerOnly, AValue); }
void TzoBaseDragResize::SetGrabHorzOnly(bool AValue) { SetGrabRestriction(FGrabHorzOnly, AValue); }
void TzoBaseDragResize::SetGrabVertOnly(bool AValue) { SetGrabRestriction(FGrabVertOnly, AValue); }

void TzoBaseDragResize::SetAntiAliasing(bool AValue) {
  if (AValue == FAntiAliasing) return;
  FAntiAliasing = AValue;
  Invalidate();
}

void TzoBaseDragResize::SetZoomValue(Integer AValue) {
  if (AValue == FZoomValue) return;
  FZoomValue = AValue;
  FAntiAliasing = AValue == 100;
  Invalidate();
}

// ---- messages -------------------------------------------------------------------------------

void TzoBaseDragResize::CMHitTest(TMessage& AMessage) {
  if (FMousethrough) AMessage.Result = 0;
  else TGraphicControl::CMHitTest(AMessage);
}

void TzoBaseDragResize::CMVisibleChanged(TMessage& AMessage) {
  TGraphicControl::CMVisibleChanged(AMessage);
  UpdateGrabHandles();
  NotifyChange(ckLook);
}

void TzoBaseDragResize::Dispatch(TMessage& AMessage) {
  if (AMessage.Msg == WM_CANCELMODE) CancelGesture();
  TGraphicControl::Dispatch(AMessage);
}

void TzoBaseDragResize::DoContextPopup(TPoint MousePos, bool& Handled) {
  TGraphicControl::DoContextPopup(MousePos, Handled);
  if (!PopupMenu()) return;
  PopupMenu()->SetAutoPopup(false);
  if (FSelected) {
    const TPoint screen = ClientToScreen(MousePos);
    PopupMenu()->Popup(screen.X, screen.Y);
  } else {
    Handled = true;
  }
}

// ---- selection marks ------------------------------------------------------------------------

void TzoBaseDragResize::CalcGrabPoints(TRect ARect) {
  FGrabRect = ARect;
  FGrabHalf = FGrabHandleSize / 2;
}

TPoint TzoBaseDragResize::GrabPoint(int AIndex) const {
  const TGrabHandleSpec& spec = GrabHandleTable.at(static_cast<size_t>(AIndex));
  // In 64 bits, narrowed on purpose: far-off elements wrap rather than overflow.
  const TRect& r = FGrabRect;
  const long long a = FGrabHalf;
  const long long cx = r.Left + (static_cast<long long>(r.Right) - r.Left) / 2;
  const long long cy = r.Top + (static_cast<long long>(r.Bottom) - r.Top) / 2;
  auto place = [a](TGrabAnchor AAnchor, long long AStart, long long AMiddle, long long AEnd) {
    const long long v = AAnchor == TGrabAnchor::Start ? AStart : AAnchor == TGrabAnchor::Middle ? AMiddle : AEnd;
    return WrapToInteger(v - a);
  };
  return {place(spec.X, r.Left, cx, r.Right), place(spec.Y, r.Top, cy, r.Bottom)};
}

void TzoBaseDragResize::UpdateGrabHandles() {
  if (!HasCompanions()) return;
  // The marks repaint as one rectangle, not one per handle and step.
  TUnionInvalidation marks(FRubberBand->Parent());
  if (!FSelected) {
    FRubberBand->SetVisible(false);
    for (TzoBaseGrabHandle* handle : FGrabHandle) handle->SetVisible(false);
    return;
  }
  const bool show = Visible() && !FDispOnly;
  FRubberBand->SetBounds(Left(), Top(), Width(), Height());
  FRubberBand->SetVisible(show);
  if (FMoveOnly) return;
  CalcGrabPoints(Bounds(Left(), Top(), Width(), Height()));
  for (size_t i = 0; i < FGrabHandle.size(); ++i) {
    TzoBaseGrabHandle* handle = FGrabHandle[i];
    const TPoint at = GrabPoint(static_cast<int>(i));
    handle->SetBounds(at.X, at.Y, handle->Width(), handle->Height());
    FGrabHandle[i]->SetVisible(show);
  }
  if (!show) return;
  const bool restricted = FGrabCornerOnly || FGrabHorzOnly || FGrabVertOnly;
  if (!restricted) return;
  const TGrabKind offered = FGrabCornerOnly ? TGrabKind::Corner
                            : FGrabHorzOnly ? TGrabKind::SideEdge
                                            : TGrabKind::TopBottomEdge;
  for (size_t i = 0; i < FGrabHandle.size(); ++i) {
    if (GrabHandleTable[i].Kind != offered) FGrabHandle[i]->SetVisible(false);
    // Their repaint is already under way when this runs from the element's own paint.
    else if (!FGrabCornerOnly && !FPainting) FGrabHandle[i]->Invalidate();
  }
}

// ---- pointer: move and resize ---------------------------------------------------------------
//
// Gesture states (FGrabIndex, FIsInSelfRect, FPointerGrab.Confining()):
//
//   state           | grab  self  confining | entered by                       | left by
//   ----------------+-----------------------+----------------------------------+----------------------------
//   Idle            | -1    F     F         | construction; any end of a       | a left press on the body or
//                   |                       | gesture                          | in a visible grab rectangle
//   Move            | -1    T     T         | a left press on the body (with   | release (snap) or
//                   |             (F: Ctrl) | Ctrl: not confined)              | interruption
//   Resize by n     | n     F     T         | a left press forwarded by handle | release (snap, at least one
//                   |             (F: Ctrl) | n inside its grab rectangle      | step each way) or interruption
//   Mirrored        | n -> m                | a paint that finds a negative    | stays Resize, by handle m
//                   |                       | width or height                  |
//   Interrupted     | -1    F     F         | Escape on the surface, a popup   | at once Idle: no snap; a
//                   |                       | menu taking the pointer,         | later release or hover does
//                   |                       | deselection, deletion or         | nothing
//                   |                       | destruction of the element       |
//
// A press whose OnMouseDown handler ran the message loop far enough to handle its release starts
// nothing. Every other left press holds the pointer grab (the capture the form gave the element
// or its handle); a move or resize confines it too.
//
// Every way out goes through EndGesture, which releases the grab.

Integer TzoBaseDragResize::SnapStep() const {
  const Integer step = FZoomValue / 100;
  return step == 0 ? 1 : step;
}

void TzoBaseDragResize::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  const TPressCheck press(this);
  TGraphicControl::MouseDown(Button, Shift, X, Y);
  // An OnMouseDown handler that runs the message loop may have handled the release already.
  if (FDispOnly || Button != mbLeft || press.Released()) return;
  FPointerGrab.Hold(GetCaptureControl());  // the element's capture, or its handle's
  if (TCustomForm* form = GetParentForm(this); form && Parent()) form->SetActiveControl(Parent());
  FGrabIndex = -1;
  // Only a handle's press (in parent coordinates) is tested against the grab rectangles; a
  // press on the body always starts a move.
  if (!FMoveOnly && FForwardedPress && HasCompanions()) {
    const long long side = 2LL * FGrabHandleSize + 2;
    for (size_t i = 0; i < FGrabHandle.size(); ++i) {
      if (!FGrabHandle[i]->Visible()) continue;
      const TPoint at = GrabPoint(static_cast<int>(i));
      const long long left = at.X - 1LL, top = at.Y - 1LL;
      if (left <= X && X < left + side && top <= Y && Y < top + side) {
        FCurrentX = X;
        FCurrentY = Y;
        FGrabIndex = static_cast<Integer>(i);
        break;
      }
    }
  }
  if (FGrabIndex == -1) {
    const TPoint p = FForwardedPress ? TPoint{X, Y} : ClientToParent({X, Y});
    FIsInSelfRect = p.X >= Left() && p.X < static_cast<long long>(Left()) + Width() && p.Y >= Top() &&
                    p.Y < static_cast<long long>(Top()) + Height();
    if (FIsInSelfRect) {
      FCurrentX = p.X;
      FCurrentY = p.Y;
    }
  }
  StoreSelected(FGrabIndex >= 0 || FIsInSelfRect);
  if (!FSelected || !Parent()) return;
  if (Shift.Contains(ssCtrl)) {
    for (int i = 0; i < Parent()->ControlCount(); ++i) {
      auto* other = dynamic_cast<TzoBaseDragResize*>(Parent()->Controls(i));
      if (other && other != this && other->Selected()) {
        other->SetMousethrough(true);
        SetMousethrough(true);
        break;
      }
    }
    return;
  }
  for (int i = 0; i < Parent()->ControlCount(); ++i) {
    auto* element = dynamic_cast<TzoBaseDragResize*>(Parent()->Controls(i));
    if (!element) continue;
    element->SetMousethrough(false);
    if (element != this) element->SetSelected(false);
  }
  Invalidate();
  const TRect client = Parent()->ClientRect();
  const TPoint topLeft = Parent()->ClientToScreen({client.Left, client.Top});
  const TPoint bottomRight = Parent()->ClientToScreen({client.Right, client.Bottom});
  FPointerGrab.Confine({topLeft.X, topLeft.Y, bottomRight.X, bottomRight.Y});
}

void TzoBaseDragResize::MouseMove(TShiftState Shift, Integer X, Integer Y) {
  TGraphicControl::MouseMove(Shift, X, Y);
  if (FDispOnly) return;
  if (FGrabIndex != -1) ResizeStep(X, Y);
  else if (FIsInSelfRect) MoveStep(X, Y);
}

void TzoBaseDragResize::ResizeStep(Integer X, Integer Y) {
  const TGrabHandleSpec& spec = GrabHandleTable[static_cast<size_t>(FGrabIndex)];
  // 64-bit sums narrowed on purpose: the bounds wrap instead of overflowing.
  const long long dX = static_cast<long long>(X) - FCurrentX, dY = static_cast<long long>(Y) - FCurrentY;
  long long left = Left(), top = Top(), right = left + Width(), bottom = top + Height();
  if (spec.MovesLeft) left += dX;
  if (spec.MovesTop) top += dY;
  if (spec.MovesRight) right += dX;
  if (spec.MovesBottom) bottom += dY;
  SetBounds(WrapToInteger(left), WrapToInteger(top), WrapToInteger(right - left), WrapToInteger(bottom - top));
  FCurrentX = X;
  FCurrentY = Y;
}

void TzoBaseDragResize::MoveStep(Integer X, Integer Y) {
  const TPoint p = ClientToParent({X, Y});
  const Integer dX = WrappingSub(p.X, FCurrentX), dY = WrappingSub(p.Y, FCurrentY);
  SetBounds(WrappingAdd(Left(), dX), WrappingAdd(Top(), dY), Width(), Height());
  FCurrentX = p.X;
  FCurrentY = p.Y;
}

void TzoBaseDragResize::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  TGraphicControl::MouseUp(Button, Shift, X, Y);
  if (FDispOnly) return;
  const Integer step = SnapStep();
  if (FGrabIndex == -1) {
    if (FIsInSelfRect) SetBounds(Left() / step * step, Top() / step * step, Width(), Height());
  } else {
    const Integer w = std::max(Width() / step * step, step);
    const Integer h = std::max(Height() / step * step, step);
    SetBounds(Left() / step * step, Top() / step * step, w, h);
  }
  EndGesture();
}

void TzoBaseDragResize::CancelGesture() {
  if (FGrabIndex != -1 || FIsInSelfRect || FPointerGrab.Held()) EndGesture();
}

void TzoBaseDragResize::EndGesture() {
  FGrabIndex = -1;
  FIsInSelfRect = false;
  FPointerGrab.Release();
}

// ---- painting and draw geometry -------------------------------------------------------------

void TzoBaseDragResize::Paint() {
  TGraphicControl::Paint();
  if (!Parent()) return;
  const TScopedChange painting(FPainting, true);
  if (Width() < 0) {
    FInverseHolz = !FInverseHolz;
    SetWidth(WrappingNeg(Width()));
    SetLeft(WrappingAdd(Left(), WrappingNeg(Width())));
    if (FSelected && FGrabIndex >= 0) FGrabIndex = GrabHandleTable[static_cast<size_t>(FGrabIndex)].MirroredHorz;
  }
  if (Height() < 0) {
    FInverseVert = !FInverseVert;
    SetHeight(WrappingNeg(Height()));
    SetTop(WrappingAdd(Top(), WrappingNeg(Height())));
    if (FSelected && FGrabIndex >= 0) FGrabIndex = GrabHandleTable[static_cast<size_t>(FGrabIndex)].MirroredVert;
  }
  UpdateGrabHandles();
  DrawRoutine(&Canvas(), nullptr, 0, 0);
}

void TzoBaseDragResize::DrawRoutine(TCanvas* ACanvas, TGPBitmap* AGPBitmap, Integer AOffsetX, Integer AOffsetY) {
  if (!ACanvas && !AGPBitmap) return;
  const TRect c = ClientRect();
  const Integer x = AOffsetX, y = AOffsetY;
  const bool flipX = FInverseDisp && FInverseHolz;
  const bool flipY = FInverseDisp && FInverseVert;
  FDrawLeft = WrappingAdd(flipX ? c.Right : c.Left, x);
  FDrawRight = WrappingAdd(flipX ? c.Left : c.Right, x);
  FDrawTop = WrappingAdd(flipY ? c.Bottom : c.Top, y);
  FDrawBottom = WrappingAdd(flipY ? c.Top : c.Bottom, y);
  FDrawWidth = flipX ? WrappingNeg(Width()) : Width();
  FDrawHeight = flipY ? WrappingNeg(Height()) : Height();
}

TRect TzoBaseDragResize::DrawRect() const {
  return Rect(FDrawLeft, FDrawTop, WrappingAdd(FDrawLeft, FDrawWidth), WrappingAdd(FDrawTop, FDrawHeight));
}

}  // namespace zo
