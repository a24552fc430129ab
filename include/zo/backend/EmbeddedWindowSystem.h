#pragma once
// A window system driven by a host program that owns the event loop and the real window (an
// SDL2, Qt or GTK program). The host pushes pointer, key and resize events, runs
// Application->ProcessMessages(), then takes the rectangles that changed, copies those pixels of
// Frame() into its own window and shows the cursor that Cursor() names.
#include <zo/rtl/HostMacrosBegin.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <zo/backend/PushedInput.h>
#include <zo/backend/WindowSystem.h>
#include <zo/rtl/RectSet.h>

namespace zo::backend {

/// The buttons a host's toolkit reports held with a pointer move.
struct HeldButtons {
  /// The left button is held.
  bool Left = false;
  /// The right button is held.
  bool Right = false;
  /// The middle button is held.
  bool Middle = false;
};

/// A window system driven by a host program that owns the event loop and the real window. Each turn
/// of the host's loop pushes what arrived, runs Application->ProcessMessages(), then copies the
/// rectangles TakeChanged names from Frame() into the host's window and shows Cursor(). Everything
/// runs on the host's UI thread.
class EmbeddedWindowSystem : public IWindowSystem {
 public:
  /// Pending events other than pointer moves held by default (see PendingEvents).
  static constexpr int DefaultMaxPendingEvents = 1 << 16;

  /// The screen the host's window lies on; it only matters to forms that centre themselves.
  /// AMaxPendingEvents bounds the queue a host fills without running ProcessMessages.
  explicit EmbeddedWindowSystem(Integer AScreenWidth = 1920, Integer AScreenHeight = 1080,
                                int AMaxPendingEvents = DefaultMaxPendingEvents);
  ~EmbeddedWindowSystem() override;

  Integer ScreenWidth() const override { return FScreenWidth; }
  Integer ScreenHeight() const override { return FScreenHeight; }
  void CreateWindow(const WindowOptions& AOptions) override;
  void DestroyWindow() override;
  bool HasWindow() const override { return FHasWindow; }
  void SetTitle(const std::string& ATitle) override { FOptions.Title = ATitle; }
  TPoint ClientOrigin() const override { return FClientOrigin; }
  void Present(const FrameView& AFrame, const std::vector<TRect>& ADirty) override;
  bool PollEvent(Event& AEvent) override;
  void WaitEvent(int ATimeoutMs) override;
  void Wake() override;
  void SetCursor(CursorId ACursor) override { FCursor = ACursor; }
  void ConfineCursor(const TRect* AScreenRect) override;
  void CapturePointer(bool ACapture) override { FCaptured = ACapture; }
  void ShowMessageBox(const std::string& ATitle, const std::string& AText) override;

  // Input from the host, in client coordinates of its window. Held buttons are tracked, so a move
  // after a press reports the button as held. Positions further than MaxClientSize outside the
  // window are clamped to that distance. While the surface confines the pointer, positions
  // outside the confinement are clamped into it, as a confined pointer would be. A host that lost
  // a release is forgiven: a press of a button still held, a press outside the window, or a move
  // whose HeldButtons lack a button first releases it, so no drag outlives the button.
  /// A button went down at (X, Y). Outside the window it presses nothing and releases every
  /// button held.
  void PointerDown(Integer X, Integer Y, MouseButton AButton = MouseButton::Left, Modifiers AMods = {});
  /// The pointer moved to (X, Y), with the buttons held as tracked.
  void PointerMove(Integer X, Integer Y, Modifiers AMods = {});
  /// The pointer moved to (X, Y) with AButtons held, as the host's toolkit reports them (SDL's
  /// motion state, Qt's buttons()); a tracked button that is not among them is released first.
  void PointerMove(Integer X, Integer Y, Modifiers AMods, HeldButtons AButtons);
  /// A button went up at (X, Y); a release of a button that is not held is ignored.
  void PointerUp(Integer X, Integer Y, MouseButton AButton = MouseButton::Left, Modifiers AMods = {});
  /// A key went down. AKey is a virtual-key code (VK_* of zo/rtl/Windows.h, 'A' to 'Z', '0' to
  /// '9'); the modifier keys also count as held from their own KeyDown to their KeyUp.
  void KeyDown(std::uint16_t AKey, Modifiers AMods = {});
  /// A key went up.
  void KeyUp(std::uint16_t AKey, Modifiers AMods = {});
  /// The host's window got a new client size; throws Exception for a size outside 0 to
  /// MaxClientSize. A width or height of 0 (a collapsed window) changes nothing: the form keeps
  /// its size and picture. Without a window (before the form is shown) it does nothing.
  void Resize(Integer AClientWidth, Integer AClientHeight);
  /// The host's window asks to close; the form closes at the next ProcessMessages.
  void RequestClose();
  /// Where the host's window lies on the screen, within MaxScreenReach of the screen's origin. A
  /// confinement moves with the window, as a real window system's does.
  void SetClientOrigin(TPoint AScreenOrigin);
  /// Events pushed and not yet taken by ProcessMessages. Pointer moves merge: a move replaces a
  /// move pushed right before it, so at most two lie between two other events. Presses,
  /// releases and keys are kept, up to the bound given at construction (at least 4). Reaching it
  /// drops half of them: the oldest keys first, then the oldest presses and releases; the events
  /// after those still carry the buttons held, and the form ends a gesture whose release was
  /// dropped. A close request is held once; a resize replaces a resize pushed right before it and
  /// is dropped only for a later one.
  int PendingEvents() const { return static_cast<int>(FEvents.size()); }
  /// How far from the screen's origin the host's window may lie.
  static constexpr Integer MaxScreenReach = 1 << 24;

  // Output to the host.
  /// The picture presented so far: premultiplied B, G, R, A bytes (opaque: the form paints every
  /// pixel), Width * 4 bytes a row. Valid until the next Resize, CreateWindow or DestroyWindow.
  FrameView Frame() const;
  /// The rectangles presented since the last call, inside the frame; empty when nothing changed.
  std::vector<TRect> TakeChanged();
  /// The cursor to show.
  CursorShape Cursor() const { return CursorShapeOf(FCursor); }
  /// The control library's number of the cursor.
  CursorId CursorNumber() const { return FCursor; }
  /// The rectangle the pointer is confined to, in client coordinates; none when free.
  std::optional<TRect> Confinement() const { return FConfinement; }
  /// Whether the surface asks for the pointer to be captured (a drag is under way).
  bool Captured() const { return FCaptured; }
  /// The options the form asked for, with the current size.
  const WindowOptions& Options() const { return FOptions; }

  /// Called when a message was posted: the host should run ProcessMessages soon (post itself an
  /// event, start a zero timer), not from inside this call.
  std::function<void()> OnWake;
  /// Called to show an error the message loop caught; by default it is written to stderr.
  std::function<void(const std::string& ATitle, const std::string& AText)> OnMessageBox;
  /// The host's clipboard: when both are set, clipboard text goes through them; else the
  /// process's own clipboard is used.
  std::function<void(const std::string& AText)> OnSetClipboardText;
  std::function<std::string()> OnClipboardText;

  void SetClipboardText(const std::string& AText) override;
  std::string ClipboardText() override;

 private:
  void Push(const Event& AEvent);
  void Count(const Event& AEvent, int ASign);
  void Compact();
  void Release(MouseButton AButton, Integer X, Integer Y, Modifiers AMods);
  bool InsideWindow(TPoint APoint) const;
  void AddChanged(const TRect& ARect);

  Integer FScreenWidth, FScreenHeight;
  WindowOptions FOptions;
  bool FHasWindow = false;
  TPoint FClientOrigin;
  std::deque<Event> FEvents;
  int FMaxPending;
  int FPendingOthers = 0;  // events in FEvents other than moves
  bool FClosePending = false;
  std::vector<std::uint8_t> FFrame;  // B, G, R, A premultiplied, FFrameWidth * 4 bytes a row
  Integer FFrameWidth = 0, FFrameHeight = 0;
  TRectSet FChanged;
  CursorId FCursor = 0;
  std::optional<TRect> FConfinement;  // client coordinates
  bool FCaptured = false;
  PushedInput FInput;
};

}  // namespace zo::backend

#include <zo/rtl/HostMacrosEnd.h>
