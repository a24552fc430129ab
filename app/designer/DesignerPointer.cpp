// The designer's pointer as drawing editors have it. A press on the surface, with:
//
//   a drawing tool          | draws a line to the release (Shift: by 45 degrees); a click draws none
//   Ctrl, or a grab handle  | what the surface and the line do themselves (add to the selection,
//                           | a band, a resize)
//   Shift, on a stroke      | adds the line to the selection or takes it out
//   Shift, on empty space   | a band that adds to the selection
//   a stroke                | selects its line (one already selected keeps the selection) and
//                           | moves the selection
//   empty space             | clears the selection and starts a band
//
// A line is hit near the pixels it colours, not anywhere in its box. Moves, resizes and drawn
// lines snap to the grid while the background shows it, unless Alt is held.
#include <utility>

#include <zo/rtl/ScopedChange.h>

#include "DesignerForm.h"
#include "DrawingZoom.h"
#include "SurfaceState.h"

namespace zo::designer {

namespace {

constexpr Integer DragThreshold = 3;

bool Inside(const TControl* AControl, TPoint AFormPos) {
  const TPoint o = AControl->FormOrigin();
  return AFormPos.X >= o.X && AFormPos.Y >= o.Y && AFormPos.X - o.X < AControl->Width() &&
         AFormPos.Y - o.Y < AControl->Height();
}

// The deepest visible windowed control under the point.
TWinControl* WindowAt(TWinControl* AParent, TPoint AFormPos) {
  for (int i = AParent->ControlCount() - 1; i >= 0; --i) {
    auto* child = dynamic_cast<TWinControl*>(AParent->Controls(i));
    if (child && child->Visible() && Inside(child, AFormPos)) return WindowAt(child, AFormPos);
  }
  return AParent;
}

}  // namespace

void TDesignerForm::SetTool(TTool ATool) {
  FTool = ATool;
  FSurface->SetCursor(ATool == TTool::Select ? crDefault : crCross);
  UpdateStatus();
}

bool TDesignerForm::OverSurface(TPoint AFormPos) const {
  if (PromptOpen() || FMenu->IsOpen() || !Inside(FClip, AFormPos)) return false;
  return WindowAt(const_cast<TDesignerForm*>(this), AFormPos) == FSurface;
}

bool TDesignerForm::MousePreview(backend::EventKind AKind, TMouseButton AButton, TShiftState AShift, TPoint AFormPos) {
  using backend::EventKind;
  const TPoint origin = FSurface->FormOrigin();
  const TPoint p{AFormPos.X - origin.X, AFormPos.Y - origin.Y};
  if (FGesture != TGesture::None) {
    const bool released = (AKind == EventKind::MouseUp && AButton == mbLeft) ||
                          (AKind == EventKind::MouseMove && !AShift.Contains(ssLeft));
    if (FCreating) {
      FReleasedWhileCreating = FReleasedWhileCreating || released;
      return true;
    }
    if (AKind == EventKind::MouseMove || released) {
      if (FGesture == TGesture::Draw) DrawTo(p, AShift);
      else if (FGesture == TGesture::Move) MoveTo(p, AShift);
    }
    if (released || std::exchange(FReleasedWhileCreating, false)) EndGesture(false);
    return true;
  }
  if (AKind != EventKind::MouseDown || !OverSurface(AFormPos)) return false;
  if (AButton == mbRight) {
    // The menu is about the line under the pointer: it becomes the selection first.
    TzoGPResizeLine* hit = FTool == TTool::Select ? LineAt(p) : nullptr;
    if (hit && !hit->Selected()) {
      FSurface->DeSelectAllCtrls();
      hit->SetSelected(true);
      SyncMousethrough();
    }
    return false;
  }
  if (AButton != mbLeft) return false;
  if (!PressOnSurface(AShift, p)) return false;
  // The window system keeps sending the pointer while the drag leaves the window.
  SetCaptureControl(FSurface);
  return true;
}

bool TDesignerForm::PressOnSurface(TShiftState AShift, TPoint APoint) {
  FPressAt = APoint;
  if (FTool != TTool::Select) {
    SetActiveControl(FSurface);
    FGesture = TGesture::Draw;
    FDrawn = nullptr;
    return true;
  }
  if (AShift.Contains(ssCtrl)) return false;
  if (TzoGPResizeLine* resized = OnGrabHandle(APoint)) {
    // The line resizes itself; its moved edges go onto the grid once it is done.
    if (Snapping(AShift)) FResized = {resized, resized->BoundsRect()};
    return false;
  }
  TzoGPResizeLine* hit = LineAt(APoint);
  if (!hit) {
    // The surface's band: with Shift it adds to what is selected now.
    FBandKeep.clear();
    TzoCtrlList& list = *FSurface->CtrlList();
    if (AShift.Contains(ssShift)) {
      for (int i = 0; i < list.Count(); ++i)
        if (auto* line = dynamic_cast<TzoGPResizeLine*>(list.Items(i)); line && line->Selected()) FBandKeep.push_back(line);
      for (int i = 0; i < list.Count(); ++i) list.Items(i)->SetMousethrough(false);
      FBandKeep.push_back(nullptr);  // marks a band under way even with nothing to keep
    } else {
      ClearSelection();
    }
    return false;
  }
  SetActiveControl(FSurface);
  if (AShift.Contains(ssShift)) {
    hit->SetSelected(!hit->Selected());
    SyncMousethrough();
    FGesture = TGesture::Swallow;
    return true;
  }
  if (!hit->Selected()) {
    FSurface->DeSelectAllCtrls();
    hit->SetSelected(true);
  }
  SyncMousethrough();
  FMoving.clear();
  TzoCtrlList& list = *FSurface->CtrlList();
  // The pressed line first: it is the one that lands on the grid.
  FMoving.push_back({hit, hit->Left(), hit->Top()});
  for (int i = 0; i < list.Count(); ++i)
    if (auto* line = dynamic_cast<TzoGPResizeLine*>(list.Items(i)); line && line != hit && line->Selected())
      FMoving.push_back({line, line->Left(), line->Top()});
  FGesture = TGesture::Move;
  return true;
}

TzoGPResizeLine* TDesignerForm::LineAt(TPoint APoint) {
  TzoCtrlList& list = *FSurface->CtrlList();
  for (int i = list.Count() - 1; i >= 0; --i) {
    auto* line = dynamic_cast<TzoGPResizeLine*>(list.Items(i));
    if (line && line->Visible() && line->ColoursNear(APoint, TzoGPResizeLine::StrokeHitRadius)) return line;
  }
  return nullptr;
}

TzoGPResizeLine* TDesignerForm::OnGrabHandle(TPoint APoint) const {
  const TPoint form{APoint.X + FSurface->FormOrigin().X, APoint.Y + FSurface->FormOrigin().Y};
  TzoCtrlList& list = *FSurface->CtrlList();
  for (int i = 0; i < list.Count(); ++i) {
    TzoBaseDragResize* element = list.Items(i);
    if (!element->Selected()) continue;
    for (int h = 0; h < 8; ++h)
      if (TControl* handle = element->GrabHandle(h); handle && handle->Visible() && Inside(handle, form))
        return dynamic_cast<TzoGPResizeLine*>(element);
  }
  return nullptr;
}

// The edges a resize by a handle moved land on the grid; a horizontal or vertical line keeps its
// thickness.
bool TDesignerForm::SnapResized() {
  if (!FResized.Line || GetCaptureControl()) return false;
  TzoGPResizeLine* line = FResized.Line;
  const TRect was = FResized.Was;
  FResized = {};
  if (FSurface->CtrlList()->IndexOf(line) < 0) return false;
  TRect r = line->BoundsRect();
  const auto snap = [](Integer& AEdge, Integer AWas) {
    if (AEdge != AWas) AEdge = Snapped(AEdge, GridSize);
  };
  if (line->LineType() != ltVert) {
    snap(r.Left, was.Left);
    snap(r.Right, was.Right);
  }
  if (line->LineType() != ltHorz) {
    snap(r.Top, was.Top);
    snap(r.Bottom, was.Bottom);
  }
  if (r.Right <= r.Left || r.Bottom <= r.Top || r == line->BoundsRect()) return false;
  line->SetBounds(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
  return true;
}

// A selection of two or more lets the pointer through its lines to the surface, which moves them
// together; that is how the surface keeps such a selection on a Ctrl+click.
void TDesignerForm::SyncMousethrough() {
  TzoCtrlList& list = *FSurface->CtrlList();
  const bool several = list.SelCount() >= 2;
  for (int i = 0; i < list.Count(); ++i) {
    TzoBaseDragResize* element = list.Items(i);
    const bool through = several && element->Selected();
    if (element->Mousethrough() != through) element->SetMousethrough(through);
  }
}

void TDesignerForm::ClearSelection() {
  FSurface->DeSelectAllCtrls();
  SyncMousethrough();
}

// The lines a Shift band started from join what it selected.
bool TDesignerForm::RestoreBandSelection() {
  if (FBandKeep.empty() || GetCaptureControl()) return false;
  TzoCtrlList& list = *FSurface->CtrlList();
  for (TzoGPResizeLine* line : FBandKeep)
    if (line && list.IndexOf(line) >= 0) line->SetSelected(true);
  FBandKeep.clear();
  SyncMousethrough();
  return true;
}

bool TDesignerForm::Snapping(TShiftState AShift) const {
  return FSnap && FSurface->BackImage() && !AShift.Contains(ssAlt);
}

void TDesignerForm::MoveTo(TPoint APoint, TShiftState AShift) {
  if (FMoving.empty()) return;
  std::int64_t dx = std::int64_t{APoint.X} - FPressAt.X, dy = std::int64_t{APoint.Y} - FPressAt.Y;
  if (Snapping(AShift)) {
    // The pressed line's stroke lands on the grid: a horizontal or vertical one by its middle.
    const TMoving& first = FMoving.front();
    const std::int64_t x = first.Left + (first.Line->LineType() == ltVert ? first.Line->Width() / 2 : 0);
    const std::int64_t y = first.Top + (first.Line->LineType() == ltHorz ? first.Line->Height() / 2 : 0);
    dx = Snapped(WrapToInteger(x + dx), GridSize) - x;
    dy = Snapped(WrapToInteger(y + dy), GridSize) - y;
  }
  Screen->SetCursor(crSizeAll);
  for (const TMoving& m : FMoving) {
    const Integer left = WrapToInteger(m.Left + dx), top = WrapToInteger(m.Top + dy);
    if (m.Line->Left() != left || m.Line->Top() != top) m.Line->SetBounds(left, top, m.Line->Width(), m.Line->Height());
  }
  UpdateStatus();  // where the selection is now, while it moves
}

void TDesignerForm::DrawTo(TPoint APoint, TShiftState AShift) {
  const std::int64_t dx = std::int64_t{APoint.X} - FPressAt.X, dy = std::int64_t{APoint.Y} - FPressAt.Y;
  if (!FDrawn && std::max(std::llabs(dx), std::llabs(dy)) < DragThreshold) return;
  TPoint from = FPressAt, to = APoint;
  if (Snapping(AShift)) {
    from = {Snapped(from.X, GridSize), Snapped(from.Y, GridSize)};
    to = {Snapped(to.X, GridSize), Snapped(to.Y, GridSize)};
  }
  if (from == to && !FDrawn) return;
  const TLineState view = DrawnLine(FTool, from, to, AShift.Contains(ssShift), NewLineLook());
  if (!FDrawn) {
    const TScopedChange creating(FCreating, true);
    ClearSelection();
    // Taking the line in runs the message loop, which may bring more of this drag.
    const std::vector<TzoGPResizeLine*> made =
        AppendLines(*FSurface, nullptr, {DrawingOf(view, FSurface->ZoomCurrensValue())});
    FDrawn = made.empty() ? nullptr : made.front();
    if (!FDrawn) {
      FGesture = TGesture::Swallow;
      return;
    }
    ShowExactZoom();
  }
  ApplyLine(*FDrawn, view);
  UpdateStatus();
}

void TDesignerForm::EndGesture(bool ACancel) {
  const TGesture gesture = FGesture;
  // A cancelled press still has its release to come.
  FGesture = ACancel && gesture != TGesture::Swallow ? TGesture::Swallow : TGesture::None;
  Screen->SetCursor(crDefault);
  if (FGesture == TGesture::None && GetCaptureControl() == FSurface) SetCaptureControl(nullptr);
  if (gesture == TGesture::Draw && FDrawn) {
    if (ACancel) {
      TzoCtrlList& list = *FSurface->CtrlList();
      if (const int i = list.IndexOf(FDrawn); i >= 0) list.Delete(i);
    } else {
      FView->Expect(FDrawn, DrawingOf(CaptureLine(*FDrawn), FSurface->ZoomCurrensValue()));
      if (!FToolKept) SetTool(TTool::Select);
    }
  }
  if (gesture == TGesture::Move && ACancel)
    for (const TMoving& m : FMoving) m.Line->SetBounds(m.Left, m.Top, m.Line->Width(), m.Line->Height());
  FDrawn = nullptr;
  FMoving.clear();
  if (FGesture == TGesture::None) {
    Checkpoint();
    RefreshView();
  }
}

// The view draws each line at the zoom itself, anti-aliased, with a pen that grows with it: the
// surface hands its elements whole hundreds only.
void TDesignerForm::ShowExactZoom() {
  const Integer zoom = FSurface->ZoomCurrensValue();
  TzoCtrlList& list = *FSurface->CtrlList();
  for (int i = 0; i < list.Count(); ++i) {
    auto* line = dynamic_cast<TzoGPResizeLine*>(list.Items(i));
    if (!line) continue;
    line->SetStrokeHitTest(true);
    line->SetZoomValue(zoom);
    line->SetAntiAliasing(true);
  }
}

}  // namespace zo::designer
