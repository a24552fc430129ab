/*
 * Turns raw pointer and key input into Event records, remembering between calls where the pointer
 * is, which buttons are down and which of Shift, Ctrl and Alt are held. PointerEvent and KeyEvent
 * update that state first and then build the event through AtPointer, so an event already shows
 * the change it reports.
 */
#include <zo/backend/PushedInput.h>

#include <algorithm>

#include <zo/rtl/Windows.h>

namespace zo::backend {

TPoint PushedInput::Place(Integer X, Integer Y, const std::optional<TRect>& AConfinement) {
  X = std::clamp(X, -Reach, MaxClientSize + Reach);
  Y = std::clamp(Y, -Reach, MaxClientSize + Reach);
  if (!AConfinement) return {X, Y};
  // [Left, Right) x [Top, Bottom); an empty rectangle pins the pointer to its top-left corner.
  const TRect& C = *AConfinement;
  // Edges at 10 and 20 allow 10 to 19. Edges at 10 and 10 give 10, which also keeps the upper
  // bound of std::clamp from falling below the lower one, where its behaviour is undefined.
  const auto LastOf = [](Integer AFirst, Integer AEnd) { return AEnd > AFirst ? AEnd - 1 : AFirst; };
  return {std::clamp(X, C.Left, LastOf(C.Left, C.Right)), std::clamp(Y, C.Top, LastOf(C.Top, C.Bottom))};
}

Event PushedInput::PointerEvent(EventKind AKind, Integer X, Integer Y, MouseButton AButton, Modifiers AMods,
                                const std::optional<TRect>& AConfinement) {
  FPointer = Place(X, Y, AConfinement);
  // A move leaves the button flags alone; MouseDown sets the flag of AButton and any other kind
  // clears it.
  if (AKind != EventKind::MouseMove) {
    const bool Down = AKind == EventKind::MouseDown;
    switch (AButton) {
      case MouseButton::Left: FLeftDown = Down; break;
      case MouseButton::Right: FRightDown = Down; break;
      case MouseButton::Middle: FMiddleDown = Down; break;
    }
  }
  Event E = AtPointer(AKind, AMods);
  E.Button = AButton;
  return E;
}

bool PushedInput::Held(MouseButton AButton) const {
  switch (AButton) {
    case MouseButton::Right: return FRightDown;
    case MouseButton::Middle: return FMiddleDown;
    default: return FLeftDown;
  }
}

Event PushedInput::KeyEvent(EventKind AKind, std::uint16_t AKey, Modifiers AMods) {
  const bool Down = AKind == EventKind::KeyDown;
  switch (AKey) {
    case VK_SHIFT: FHeldKeys.Shift = Down; break;
    case VK_CONTROL: FHeldKeys.Ctrl = Down; break;
    case VK_MENU: FHeldKeys.Alt = Down; break;
    default: break;
  }
  Event E = AtPointer(AKind, AMods);
  E.Key = AKey;
  return E;
}

Event PushedInput::AtPointer(EventKind AKind, Modifiers AMods) const {
  Event E;
  E.Kind = AKind;
  E.X = FPointer.X;
  E.Y = FPointer.Y;
  // Either source is enough: Shift is reported if the caller passes it or if its key went down
  // earlier without coming up.
  E.Mods = {AMods.Shift || FHeldKeys.Shift, AMods.Ctrl || FHeldKeys.Ctrl, AMods.Alt || FHeldKeys.Alt};
  MarkHeldButtons(E);
  return E;
}

void PushedInput::MarkHeldButtons(Event& AEvent) const {
  AEvent.LeftDown = FLeftDown;
  AEvent.RightDown = FRightDown;
  AEvent.MiddleDown = FMiddleDown;
}

}  // namespace zo::backend
