/*
 * Draws a box with a caption and flips its state on a click or the space key. Both go through
 * Click, which changes the state with SetChecked before running the inherited Click. Paint derives
 * the whole picture from the current state, so a change only has to invalidate the control.
 */
#include <zo/vcl/CheckBoxes.h>

#include <algorithm>

namespace zo {

namespace {

// The tick's offsets in Paint are laid out for this size and must change with it.
constexpr Integer BoxSize = 13;
constexpr Integer CaptionGap = 4;

}  // namespace

TCheckBox::TCheckBox(TComponent* AOwner) : TCustomControl(AOwner) {
  SetTabStop(true);
  SetBounds(0, 0, 97, 17);
}

void TCheckBox::SetChecked(bool AValue) {
  if (AValue == FChecked) return;
  FChecked = AValue;
  Invalidate();
}

void TCheckBox::Click() {
  SetChecked(!FChecked);
  // Runs after the toggle, so its handlers see the new state; use no member after it.
  TCustomControl::Click();  // may destroy the box
}

void TCheckBox::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  if (Button == mbLeft && CanFocus()) SetFocus();
  TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TCheckBox::KeyUp(std::uint16_t& Key, TShiftState Shift) {
  // The inherited call comes first and gets Key by reference: if it changes the key, the space no
  // longer toggles.
  TCustomControl::KeyUp(Key, Shift);
  if (Key == VK_SPACE) Click();
}

void TCheckBox::Paint() {
  TCanvas& canvas = Canvas();
  const TRect r = ClientRect();
  canvas.Brush().SetStyle(bsSolid);
  canvas.Brush().SetColor(Color());
  canvas.FillRect(r);
  const Integer top = r.Top + (r.Height() - BoxSize) / 2;
  const TRect box{r.Left, top, r.Left + BoxSize, top + BoxSize};
  canvas.Brush().SetColor(Enabled() ? clWindow : clBtnFace);
  canvas.Pen().SetStyle(psSolid);
  canvas.Pen().SetWidth(1);
  canvas.Pen().SetColor(clBtnShadow);
  canvas.Rectangle(box);
  if (FChecked) {
    canvas.Pen().SetColor(clWindowText);
    canvas.Pen().SetWidth(2);
    canvas.MoveTo(box.Left + 3, box.Top + 6);
    canvas.LineTo(box.Left + 5, box.Top + 9);
    canvas.LineTo(box.Left + 10, box.Top + 3);
    canvas.Pen().SetWidth(1);
  }
  canvas.Font().Assign(Font());
  const std::string& text = Caption();
  const Integer w = canvas.TextWidth(text), h = canvas.TextHeight(text.empty() ? "Ag" : text);
  const TRect caption{box.Right + CaptionGap, r.Top + (r.Height() - h) / 2, box.Right + CaptionGap + w,
                      r.Top + (r.Height() - h) / 2 + h};
  canvas.Brush().SetStyle(bsClear);
  // Runs to the control's edge, not to the measured width, so a long caption is cut there.
  canvas.TextRect({caption.Left, caption.Top, r.Right, caption.Bottom}, text, false);
  if (Focused()) {
    canvas.Pen().SetStyle(psDot);
    canvas.Pen().SetColor(clBtnText);
    // The brush is still clear, so this only outlines the caption. With r.Left 0 the caption
    // starts at 17 and the frame at 15, clear of the box, which ends at 13.
    canvas.Rectangle(caption.Left - 2, r.Top, std::min(caption.Right + 2, r.Right), r.Bottom);
    canvas.Pen().SetStyle(psSolid);
  }
  canvas.Brush().SetStyle(bsSolid);
}

}  // namespace zo
