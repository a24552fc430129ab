/*
 * Tracks the pointer and the left mouse button over a flat icon button and paints the outcome.
 * Enter and leave messages, and the mouse handlers during a press, all go through SetHover, which
 * repaints only on a change. FPressed remembers a press that began here, and Paint combines both
 * flags with availability. Click passes on to the base class only while the command is available.
 */
#include "ToolButton.h"

#include "DesignerIcons.h"

namespace zo::designer {

namespace {

// TColor holds blue in the high byte and red in the low one: 0xFBF1E5 is red 0xE5, green 0xF1,
// blue 0xFB.
constexpr TColor HoverFace = 0xFBF1E5;    // very pale blue
constexpr TColor PressedFace = 0xF0D8B8;  // pale blue

}  // namespace

TToolButton::TToolButton(TComponent* AOwner, std::string ACommandId)
    : TCustomControl(AOwner), FCommandId(std::move(ACommandId)) {
  SetBounds(0, 0, 24, 24);
}

void TToolButton::SetAvailable(bool AValue) {
  if (FAvailable == AValue) return;
  FAvailable = AValue;
  Invalidate();
}

void TToolButton::Click() {
  if (FAvailable) TCustomControl::Click();
}

void TToolButton::SetHover(bool AValue) {
  if (FHover == AValue) return;
  FHover = AValue;
  Invalidate();
}

void TToolButton::WndProc(TMessage& AMessage) {
  if (AMessage.Msg == CM_MOUSEENTER || AMessage.Msg == CM_MOUSELEAVE) {
    const bool entered = AMessage.Msg == CM_MOUSEENTER;
    // During a press the hover follows the coordinates in MouseMove instead, so dragging off and
    // back lifts and sinks the button; OnHover is told either way.
    if (!FPressed) SetHover(entered);
    if (OnHover) OnHover(this, entered);
    return;
  }
  TCustomControl::WndProc(AMessage);
}

void TToolButton::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  if (Button == mbLeft) {
    FPressed = true;
    SetHover(ClientRect().Contains({X, Y}));
    // SetHover does nothing when the pointer was already over the button, yet FPressed has changed
    // the look.
    Invalidate();
    if (OnHover) OnHover(this, false);  // the tooltip gets out of the way
  }
  TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TToolButton::MouseMove(TShiftState Shift, Integer X, Integer Y) {
  if (FPressed) SetHover(ClientRect().Contains({X, Y}));
  TCustomControl::MouseMove(Shift, X, Y);
}

void TToolButton::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  if (Button == mbLeft && FPressed) {
    FPressed = false;
    SetHover(ClientRect().Contains({X, Y}));
    Invalidate();
  }
  TCustomControl::MouseUp(Button, Shift, X, Y);
}

void TToolButton::Paint() {
  TCanvas& canvas = Canvas();
  const TRect r = ClientRect();
  canvas.Brush().SetBitmap(nullptr);
  canvas.Brush().SetStyle(bsSolid);
  const bool live = Enabled() && FAvailable;
  if (live && (Pressed() || FHover)) {
    canvas.Brush().SetColor(Pressed() ? PressedFace : HoverFace);
    canvas.Pen().SetStyle(psSolid);
    canvas.Pen().SetWidth(1);
    canvas.Pen().SetColor(clHighlight);
    canvas.Rectangle(r);
  } else {
    canvas.Brush().SetColor(Parent() ? Parent()->Color() : clBtnFace);
    canvas.FillRect(r);
  }
  const Integer shift = live && Pressed() ? 1 : 0;
  PaintIcon(canvas, FCommandId, (r.Width() - IconSize) / 2 + shift, (r.Height() - IconSize) / 2 + shift, live);
}

}  // namespace zo::designer
