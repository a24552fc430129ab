#pragma once
// The pointer and keyboard state of a window system whose input is pushed to it rather than read
// from a display. The headless and the embedded window systems hold one; it is here only because
// their classes do, and a host has no use for it.
#include <zo/rtl/HostMacrosBegin.h>

#include <cstdint>
#include <optional>

#include <zo/backend/WindowSystem.h>

namespace zo::backend {

/// The pointer position and the buttons and keys held, for input pushed into a window system. It
/// builds the events of that input; queueing them is left to the window system.
class PushedInput {
 public:
  /// The pointer in client coordinates, after clamping.
  TPoint Pointer() const { return FPointer; }

  /// A pointer event at (X, Y), clamped into AConfinement (client coordinates) when there is one.
  /// A MouseDown or MouseUp also sets whether AButton is held.
  Event PointerEvent(EventKind AKind, Integer X, Integer Y, MouseButton AButton, Modifiers AMods,
                     const std::optional<TRect>& AConfinement);
  /// A key event at the pointer. The modifier keys count as held from their own KeyDown to their
  /// own KeyUp.
  Event KeyEvent(EventKind AKind, std::uint16_t AKey, Modifiers AMods);
  /// An event of AKind at the pointer, with AMods and the keys and buttons held.
  Event AtPointer(EventKind AKind, Modifiers AMods) const;
  /// Sets which buttons AEvent reports as held.
  void MarkHeldButtons(Event& AEvent) const;

 private:
  TPoint FPointer;
  bool FLeftDown = false, FRightDown = false, FMiddleDown = false;
  Modifiers FHeldKeys;
};

}  // namespace zo::backend

#include <zo/rtl/HostMacrosEnd.h>
