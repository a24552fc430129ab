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
  /// How far outside a window of the largest size a pushed position may lie; positions beyond
  /// are clamped to it, so nothing downstream computes with far-out coordinates.
  static constexpr Integer Reach = MaxClientSize;

  /// The pointer in client coordinates, after clamping.
  TPoint Pointer() const { return FPointer; }
  /// Whether AButton is held.
  bool Held(MouseButton AButton) const;

  /// Where a pointer pushed to (X, Y) lies: clamped to the reach, then into AConfinement (client
  /// coordinates) when there is one.
  static TPoint Place(Integer X, Integer Y, const std::optional<TRect>& AConfinement);
  /// A pointer event at Place(X, Y, AConfinement). A MouseDown or MouseUp also sets whether
  /// AButton is held.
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
