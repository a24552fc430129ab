// The surface's own pointer and keyboard handling: group moves, band selection, clearing the
// selection, arrow-key nudging and resizing, Escape, and when its popup menu may open.
//
// Gesture states (FDragFlag, FPtInAnyCtrlRect, FRubberShape):
//
//   state        | flag  in-any  band | entered by                        | left by
//   -------------+--------------------+-----------------------------------+-------------------------------
//   Idle         | F     -       null | any end of a gesture              | a left press starting a gesture
//   Group move   | T     T       null | left press on an element while    | release (snap) or Escape
//                |                    | some element is mouse-through     | (no snap)
//   Band armed   | T     F       null | left press on no element with     | first move away (Band shown),
//                |                    | Ctrl or SelectMode                | release or Escape
//   Band shown   | T     F       set  | a move away from the start point  | release (select by overlap) or
//                |                    |                                   | Escape (selection unchanged)
//
// A left press that starts none of them clears the selection. While a gesture runs the pointer
// is confined to the surface's window rectangle. Escape, and a popup menu taking the pointer
// (WM_CANCELMODE), end every gesture on the surface, an element's own included, without snapping.
#include <algorithm>
#include <cstdlib>

#include <zo/vcl/Forms.h>
#include <zo/components/zoContainerPanel.h>

namespace zo {

namespace {

using Wide = long long;

TRect BoundsOf(const TControl* AControl) {
  return {AControl->Left(), AControl->Top(), WrappingAdd(AControl->Left(), AControl->Width()),
          WrappingAdd(AControl->Top(), AControl->Height())};
}

bool IsArrowKey(std::uint16_t AKey) { return AKey >= VK_LEFT && AKey <= VK_DOWN; }

}  // namespace

// ---- helpers --------------------------------------------------------------------------------

Integer TzoContainerPanel::KeyStep() const {
  const Integer step = FZoomCurrensValue / 100;
  return step < 1 ? 1 : step;
}

Integer TzoContainerPanel::SnapGrid() const {
  const Integer grid = FZoomOriginValue == 0 ? 0 : FZoomCurrensValue / FZoomOriginValue;
  return grid < 1 ? 1 : grid;
}

void TzoContainerPanel::FocusSelf() {
  if (TCustomForm* form = GetParentForm(this, true)) form->SetActiveControl(this);
}

void TzoContainerPanel::ConfinePointer() {
  FPointerGrab.Hold(this);
  if (TRect window; GetWindowRect(Handle(), window)) FPointerGrab.Confine(window);
}

void TzoContainerPanel::ReleasePointer() {
  FPointerGrab.Release();
  Screen->SetCursor(crDefault);
}

// ---- pointer --------------------------------------------------------------------------------

void TzoContainerPanel::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  const TPressCheck press(this);
  TCustomPanel::MouseDown(Button, Shift, X, Y);
  // An OnMouseDown handler that runs the message loop may have handled the release already.
  if (Button != mbLeft || press.Released()) return;
  FocusSelf();

  // Any mouse-through element is the sign of a multi-element selection.
  bool multiSelection = false;
  for (int i = 0; i < FCtrlList->Count() && !multiSelection; ++i)
    multiSelection = FCtrlList->Items(i)->Mousethrough();

  FPtInAnyCtrlRect = false;
  if (multiSelection) {
    // From index 0 up: where elements overlap, the bottom-most one under the point wins.
    for (int i = 0; i < FCtrlList->Count(); ++i) {
      TzoBaseDragResize* element = FCtrlList->Items(i);
      if (!PtInResizeCtrl(X, Y, element)) continue;
      FPtInAnyCtrlRect = true;
      if (!element->Selected()) {
        DeSelectAllCtrls();
        element->SetSelected(true);
        element->SetMousethrough(false);
      }
      break;
    }
  }

  if (FPtInAnyCtrlRect) {
    ConfinePointer();
    Screen->SetCursor(crSizeAll);
  } else if (Shift.Contains(ssCtrl) || FSelectMode) {
    ConfinePointer();
  } else {
    DeSelectAllCtrls();
    return;
  }
  FDragFlag = true;
  FDragStartX = X;
  FDragStartY = Y;
}

void TzoContainerPanel::MouseMove(TShiftState Shift, Integer X, Integer Y) {
  TCustomPanel::MouseMove(Shift, X, Y);
  if (!FDragFlag) return;

  if (FPtInAnyCtrlRect) {
    // The delta since the last move; no bounds check.
    const Wide dx = Wide{X} - FDragStartX, dy = Wide{Y} - FDragStartY;
    for (int i = 0; i < FCtrlList->Count(); ++i) {
      TzoBaseDragResize* element = FCtrlList->Items(i);
      if (!element->Selected()) continue;
      element->SetBounds(WrapToInteger(element->Left() + dx), WrapToInteger(element->Top() + dy), element->Width(),
                         element->Height());
    }
    FDragStartX = X;
    FDragStartY = Y;
    return;
  }

  if (X == FDragStartX && Y == FDragStartY) return;
  if (!FRubberShape) {
    FRubberShape = new TShape(this);
    FRubberShape->SetParent(this);
    FRubberShape->Brush().SetStyle(bsClear);
    FRubberShape->Pen().SetWidth(2);
    FRubberShape->Pen().SetStyle(psDot);
  }
  FRubberShape->SetBounds(std::min(FDragStartX, X), std::min(FDragStartY, Y),
                          WrapToInteger(std::llabs(Wide{X} - FDragStartX)), WrapToInteger(std::llabs(Wide{Y} - FDragStartY)));
}

void TzoContainerPanel::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  TCustomPanel::MouseUp(Button, Shift, X, Y);
  FocusSelf();
  // Any button ends a gesture.
  if (!FDragFlag) return;
  const Integer grid = SnapGrid();
  FDragFlag = false;

  if (FPtInAnyCtrlRect) {
    // Division truncates toward zero: with grid 2, 13 becomes 12 and -3 becomes -2.
    for (int i = 0; i < FCtrlList->Count(); ++i) {
      TzoBaseDragResize* element = FCtrlList->Items(i);
      if (!element->Selected()) continue;
      element->SetBounds(element->Left() / grid * grid, element->Top() / grid * grid, element->Width(),
                         element->Height());
    }
    ReleasePointer();
    return;
  }

  // A band that never moved has no shape: the selection stays as it was.
  if (FRubberShape) {
    // Overlap, not containment; lines count by their bounds here, not by what they colour.
    const TRect band = BoundsOf(FRubberShape);
    int hits = 0;
    for (int i = 0; i < FCtrlList->Count(); ++i) {
      TzoBaseDragResize* element = FCtrlList->Items(i);
      if (band.Intersects(BoundsOf(element))) {
        ++hits;
        element->SetSelected(true);
      } else {
        element->SetSelected(false);
        element->SetMousethrough(false);
      }
    }
    if (hits >= 2) {
      for (int i = 0; i < FCtrlList->Count(); ++i)
        if (FCtrlList->Items(i)->Selected()) FCtrlList->Items(i)->SetMousethrough(true);
    }
    TShape* shape = FRubberShape;
    FRubberShape = nullptr;
    delete shape;
  }
  ReleasePointer();
}

void TzoContainerPanel::DoContextPopup(TPoint MousePos, bool& Handled) {
  TCustomPanel::DoContextPopup(MousePos, Handled);
  TPopupMenu* menu = PopupMenu();
  if (!menu) return;
  menu->SetAutoPopup(false);
  int selected = 0;
  bool onElement = false;
  for (int i = 0; i < FCtrlList->Count(); ++i) {
    TzoBaseDragResize* element = FCtrlList->Items(i);
    if (element->Selected()) ++selected;
    if (PtInResizeCtrl(MousePos.X, MousePos.Y, element)) onElement = true;
  }
  // Only a multi-element selection opens the surface's menu; a single selected element that
  // takes input itself shows its own.
  if (onElement && selected >= 2) {
    const TPoint screen = ClientToScreen(MousePos);
    menu->Popup(screen.X, screen.Y);
  } else {
    Handled = true;
  }
}

// ---- keyboard -------------------------------------------------------------------------------

void TzoContainerPanel::KeyDown(std::uint16_t& Key, TShiftState Shift) {
  TCustomPanel::KeyDown(Key, Shift);
  if (FCtrlList->Count() == 0) return;

  if (Key == VK_ESCAPE) {
    CancelGestures();
    return;
  }
  if (!IsArrowKey(Key)) return;

  const Integer s = KeyStep();
  Integer dx = 0, dy = 0, dw = 0, dh = 0;
  Screen->SetCursor(crDefault);
  // Plain arrows move, Shift+arrows resize; Ctrl and Alt make no difference.
  const bool resize = Shift.Contains(ssShift);
  switch (Key) {
    case VK_LEFT: (resize ? dw : dx) = -s; break;
    case VK_RIGHT: (resize ? dw : dx) = s; break;
    case VK_UP: (resize ? dh : dy) = -s; break;
    case VK_DOWN: (resize ? dh : dy) = s; break;
    default: break;
  }
  // With nothing selected the rectangle is (MaxInt, MaxInt, 0, 0); it is passed on as it is.
  const TRect r = SelectedCtrlsRect();
  NudgeSelectedCtrls(r.Left, r.Top, WrapToInteger(std::llabs(Wide{r.Right} - r.Left)),
                     WrapToInteger(std::llabs(Wide{r.Bottom} - r.Top)), dx, dy, dw, dh);
  // The key is not consumed.
}

// Ends every gesture on the surface without snapping, an element's own move or resize included;
// what has moved stays.
void TzoContainerPanel::CancelGestures() {
  for (int i = 0; i < ControlCount(); ++i)
    if (auto* element = dynamic_cast<TzoBaseDragResize*>(Controls(i))) element->CancelGesture();
  FDragFlag = false;
  if (FRubberShape) {
    TShape* shape = FRubberShape;
    FRubberShape = nullptr;
    delete shape;
  }
  ReleasePointer();
  // Whatever took the press on the surface lets the pointer go too.
  SetCaptureControl(nullptr);
}

void TzoContainerPanel::WMGetDlgCode(TMessage& AMessage) {
  TCustomPanel::WMGetDlgCode(AMessage);
  AMessage.Result = DLGC_WANTARROWS;
}

void TzoContainerPanel::NudgeSelectedCtrls(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight, Integer DX,
                                           Integer DY, Integer DW, Integer DH) {
  const Integer s = KeyStep();
  const Integer minSize = 10 * s;
  // The edge tests use the selection rectangle passed in, which stays fixed during the walk; a
  // delta cleared by them stays cleared for the following elements, and the scrolling happens
  // once per selected element.
  for (int i = 0; i < FCtrlList->Count(); ++i) {
    TzoBaseDragResize* element = FCtrlList->Items(i);
    if (!element->Selected()) continue;

    if (DX < 0 && Wide{ALeft} + AWidth - 10 < 0) DX = 0;
    if (DX > 0 && Wide{ALeft} + 30 > Width()) ScrollBy(-DX, 0);
    const Integer newLeft = WrappingAdd(element->Left(), DX);

    if (DY < 0 && Wide{ATop} + AHeight - 10 < 0) DY = 0;
    if (DY > 0 && Wide{ATop} + 30 > Height()) ScrollBy(0, -DY);
    const Integer newTop = WrappingAdd(element->Top(), DY);

    Integer newWidth = WrappingAdd(element->Width(), DW);
    Integer newHeight = WrappingAdd(element->Height(), DH);
    if (newWidth <= minSize) newWidth = minSize;
    if (newHeight <= minSize) newHeight = minSize;
    element->SetBounds(newLeft, newTop, newWidth, newHeight);
  }
}

}  // namespace zo
