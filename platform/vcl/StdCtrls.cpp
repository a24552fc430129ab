/*
 * Implements a push button that takes input from the mouse, Space and Return and repaints itself
 * from its state. The handlers only update FMouseDown, FMouseInside and FSpaceDown and call
 * Invalidate; Paint later reads the result through Pressed(). The key handlers call Click
 * themselves, last of all, because it may destroy the button.
 */
#include <zo/vcl/StdCtrls.h>

namespace zo {

namespace {

// TColor holds its bytes as blue, green, red, so this is red CC, green E4, blue F7.
constexpr TColor PressedFace = 0xF7E4CC;  // pale blue
constexpr TColor DisabledText = clBtnShadow;
constexpr Integer FocusInset = 3;

}  // namespace

TButton::TButton(TComponent* AOwner) : TCustomControl(AOwner) {
  SetTabStop(true);
  SetBounds(0, 0, 75, 25);
}

void TButton::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  if (Button == mbLeft) {
    if (CanFocus()) SetFocus();
    FMouseDown = true;
    FMouseInside = ClientRect().Contains({X, Y});
    Invalidate();
  }
  TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TButton::MouseMove(TShiftState Shift, Integer X, Integer Y) {
  // Tracks the pointer only during a left press, and repaints only when it crosses the edge, not
  // on every move.
  if (FMouseDown) {
    const bool inside = ClientRect().Contains({X, Y});
    if (inside != FMouseInside) {
      FMouseInside = inside;
      Invalidate();
    }
  }
  TCustomControl::MouseMove(Shift, X, Y);
}

void TButton::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  if (Button == mbLeft && FMouseDown) {
    FMouseDown = false;
    Invalidate();
  }
  TCustomControl::MouseUp(Button, Shift, X, Y);
}

void TButton::KeyDown(std::uint16_t& Key, TShiftState Shift) {
  TCustomControl::KeyDown(Key, Shift);
  // The inherited handler ran first and takes Key by reference, so a change it makes counts here.
  // Testing FSpaceDown ignores the repeats of a held key.
  if (Key == VK_SPACE && !FSpaceDown) {
    FSpaceDown = true;
    Invalidate();
  } else if (Key == VK_RETURN) {
    Click();  // may destroy the button
  }
}

void TButton::KeyUp(std::uint16_t& Key, TShiftState Shift) {
  TCustomControl::KeyUp(Key, Shift);
  if (Key == VK_SPACE && FSpaceDown) {
    // The state is cleared before Click, since no member may be touched afterwards.
    FSpaceDown = false;
    Invalidate();
    Click();  // may destroy the button
  }
}

void TButton::DoExit() {
  // Losing focus cancels a held Space: a later KeyUp finds FSpaceDown false and does not click.
  if (FSpaceDown) {
    FSpaceDown = false;
    Invalidate();
  }
  TCustomControl::DoExit();
}

void TButton::Paint() {
  TCanvas& canvas = Canvas();
  const TRect r = ClientRect();
  const bool pressed = Pressed();
  canvas.Brush().SetBitmap(nullptr);
  canvas.Brush().SetColor(pressed ? PressedFace : clBtnFace);
  canvas.Pen().SetStyle(psSolid);
  canvas.Pen().SetWidth(1);
  canvas.Pen().SetColor(pressed ? clHighlight : clBtnShadow);
  canvas.Rectangle(r);
  if (!Enabled()) canvas.Font().SetColor(DisabledText);
  canvas.TextRect(r, Caption(), true);
  if (Focused()) {
    // A clear brush keeps this second rectangle from filling over the caption. At the default 75 x
    // 25 it runs from (3, 3) to (72, 22).
    canvas.Brush().SetStyle(bsClear);
    canvas.Pen().SetStyle(psDot);
    canvas.Pen().SetColor(clBtnText);
    canvas.Rectangle(r.Left + FocusInset, r.Top + FocusInset, r.Right - FocusInset, r.Bottom - FocusInset);
    canvas.Brush().SetStyle(bsSolid);
    canvas.Pen().SetStyle(psSolid);
  }
}

}  // namespace zo
