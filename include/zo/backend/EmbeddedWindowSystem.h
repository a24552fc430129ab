#pragma once
// A window system driven by a host program that owns the event loop and the real windows (an
// SDL2, Qt or GTK program), with a window for each form. The host pushes pointer, key and resize
// events into a form's window, runs Application->ProcessMessages(), then takes the rectangles that
// changed, copies those pixels of Frame() into its own window and shows the cursor Cursor() names.
#include <zo/rtl/HostMacrosBegin.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <zo/backend/OwnerThread.h>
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

class EmbeddedWindowSystem;

/// One window of an embedded window system, shown by the host in a window (or widget) of its own.
/// The host pushes what arrived there, and after Application->ProcessMessages() copies the
/// rectangles TakeChanged names from Frame() into its window and shows Cursor(). Got from
/// EmbeddedWindowSystem::Window; it lives as long as the form's window is open.
class EmbeddedWindow {
 public:
  EmbeddedWindow(const EmbeddedWindow&) = delete;
  EmbeddedWindow& operator=(const EmbeddedWindow&) = delete;

  // Input from the host, in client coordinates of its window (logical pixels). Held buttons are
  // tracked, so a move after a press reports the button as held. Positions further than
  // MaxClientSize outside the window are clamped to that distance. While the surface confines the
  // pointer, positions outside the confinement are clamped into it, as a confined pointer would
  // be. A host that lost a release is forgiven: a press of a button still held, a press outside
  // the window, or a move whose HeldButtons lack a button first releases it, so no drag outlives
  // the button.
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
  /// The device pixels a logical pixel covers (a toolkit's device pixel ratio: 1, 1.25, 2, ...);
  /// the form renders its frame at device pixels from the next ProcessMessages. Throws Exception
  /// outside MinScale to MaxScale.
  void SetScale(double AScale);
  /// The scale the host set.
  double Scale() const { return FScale; }
  /// The host's window asks to close; the form closes at the next ProcessMessages.
  void RequestClose();
  /// Where the host's window lies on the screen, within MaxScreenReach of the screen's origin. A
  /// confinement moves with the window, as a real window system's does.
  void SetClientOrigin(TPoint AScreenOrigin);
  /// Where the host's window lies on the screen.
  TPoint ClientOrigin() const { return FClientOrigin; }

  // Output to the host.
  /// The picture presented so far: premultiplied B, G, R, A bytes (opaque: the form paints every
  /// pixel), Width * 4 bytes a row, at device pixels (Scale() of them a logical pixel, or 1 for a
  /// frame too large for that). Valid until the next Resize, SetScale, ProcessMessages or close.
  FrameView Frame() const;
  /// The rectangles of Frame() (device pixels) presented since the last call; empty when nothing
  /// changed.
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
  /// The window system's name of the window (the form's HostWindow()); 0 for none.
  WindowId Id() const { return FId; }
  /// Whether the form's window is open.
  bool IsOpen() const { return FOpen; }

 private:
  friend class EmbeddedWindowSystem;
  EmbeddedWindow(EmbeddedWindowSystem& ASystem, WindowId AId) : FSystem(ASystem), FId(AId) {}
  void Open(const WindowOptions& AOptions);
  void Close();
  void Present(const FrameView& AFrame, const std::vector<TRect>& ADirty);
  void ReleaseKeptFrame();
  void Push(Event AEvent);
  void Release(MouseButton AButton, Integer X, Integer Y, Modifiers AMods);
  bool InsideWindow(TPoint APoint) const;
  void AddChanged(const TRect& ARect);
  void Reframe(Integer AWidth, Integer AHeight, double AFrameScale);
  void ConfineTo(const TRect* AScreenRect);

  EmbeddedWindowSystem& FSystem;
  WindowId FId;
  bool FOpen = false;
  WindowOptions FOptions;
  TPoint FClientOrigin;
  double FScale = 1.0;
  std::vector<std::uint8_t> FFrame;  // B, G, R, A premultiplied, FFrameWidth * 4 bytes a row
  FrameView FKept;                   // the form's pixels shown instead of FFrame, when set
  Integer FFrameWidth = 0, FFrameHeight = 0;
  double FFrameScale = 1.0;
  TRectSet FChanged;
  CursorId FCursor = 0;
  std::optional<TRect> FConfinement;  // client coordinates
  bool FCaptured = false;
  PushedInput FInput;
};

/// A window system driven by a host program that owns the event loop and the real windows. It
/// hosts a window for each form shown, each in a window or widget of the host's: each turn of the
/// host's loop pushes what arrived into the EmbeddedWindow it arrived at, runs
/// Application->ProcessMessages() (which serves every window), then shows what changed in each.
/// Everything runs on the thread that created the application.
///
/// A program with one window may use the system's own input and output methods below: they act on
/// the window opened last.
class EmbeddedWindowSystem : public IWindowSystem {
 public:
  /// Pending events other than pointer moves held by default (see PendingEvents).
  static constexpr int DefaultMaxPendingEvents = 1 << 16;

  /// The screen the host's windows lie on; it only matters to forms that centre themselves.
  /// AMaxPendingEvents bounds the queue a host fills without running ProcessMessages.
  explicit EmbeddedWindowSystem(Integer AScreenWidth = 1920, Integer AScreenHeight = 1080,
                                int AMaxPendingEvents = DefaultMaxPendingEvents);
  ~EmbeddedWindowSystem() override;

  /// The open window of that name (a form's HostWindow()); nullptr for none.
  EmbeddedWindow* Window(WindowId AWindow);
  /// The windows open, oldest first.
  std::vector<EmbeddedWindow*> Windows();

  Integer ScreenWidth() const override { return FScreenWidth; }
  Integer ScreenHeight() const override { return FScreenHeight; }
  void CreateWindow(const WindowOptions& AOptions) override;
  void DestroyWindow() override;
  bool HasWindow() const override;
  void SetTitle(const std::string& ATitle) override { Last().FOptions.Title = ATitle; }
  TPoint ClientOrigin() const override;
  void Present(const FrameView& AFrame, const std::vector<TRect>& ADirty) override { Last().Present(AFrame, ADirty); }
  bool KeepsPresentedFrames() const override { return true; }
  void ReleaseKeptFrame() override { Last().ReleaseKeptFrame(); }
  bool PollEvent(Event& AEvent) override;
  void WaitEvent(int ATimeoutMs) override;
  void Wake() override;
  void SetCursor(CursorId ACursor) override { Last().FCursor = ACursor; }
  void ConfineCursor(const TRect* AScreenRect) override { ConfineWindowCursor(Last().FId, AScreenRect); }
  void CapturePointer(bool ACapture) override { CaptureWindowPointer(Last().FId, ACapture); }
  void ShowMessageBox(const std::string& ATitle, const std::string& AText) override;

  WindowId OpenWindow(const WindowOptions& AOptions) override;
  void CloseWindow(WindowId AWindow) override;
  void PresentWindow(WindowId AWindow, const FrameView& AFrame, const std::vector<TRect>& ADirty) override;
  void ReleaseWindowKeptFrame(WindowId AWindow) override;
  void SetWindowTitle(WindowId AWindow, const std::string& ATitle) override;
  TPoint WindowOrigin(WindowId AWindow) const override;
  void SetWindowCursor(WindowId AWindow, CursorId ACursor) override;
  void ConfineWindowCursor(WindowId AWindow, const TRect* AScreenRect) override;
  void CaptureWindowPointer(WindowId AWindow, bool ACapture) override;

  // The window opened last, for a program with one (see EmbeddedWindow). Before a window opens,
  // input is queued for the form shown first, and Resize does nothing.
  void PointerDown(Integer X, Integer Y, MouseButton AButton = MouseButton::Left, Modifiers AMods = {}) {
    Last().PointerDown(X, Y, AButton, AMods);
  }
  void PointerMove(Integer X, Integer Y, Modifiers AMods = {}) { Last().PointerMove(X, Y, AMods); }
  void PointerMove(Integer X, Integer Y, Modifiers AMods, HeldButtons AButtons) {
    Last().PointerMove(X, Y, AMods, AButtons);
  }
  void PointerUp(Integer X, Integer Y, MouseButton AButton = MouseButton::Left, Modifiers AMods = {}) {
    Last().PointerUp(X, Y, AButton, AMods);
  }
  void KeyDown(std::uint16_t AKey, Modifiers AMods = {}) { Last().KeyDown(AKey, AMods); }
  void KeyUp(std::uint16_t AKey, Modifiers AMods = {}) { Last().KeyUp(AKey, AMods); }
  void Resize(Integer AClientWidth, Integer AClientHeight) { Last().Resize(AClientWidth, AClientHeight); }
  void SetScale(double AScale) { Last().SetScale(AScale); }
  void RequestClose() { Last().RequestClose(); }
  void SetClientOrigin(TPoint AScreenOrigin) { Last().SetClientOrigin(AScreenOrigin); }
  FrameView Frame() const { return Last().Frame(); }
  std::vector<TRect> TakeChanged() { return Last().TakeChanged(); }
  CursorShape Cursor() const { return Last().Cursor(); }
  CursorId CursorNumber() const { return Last().CursorNumber(); }
  std::optional<TRect> Confinement() const { return Last().Confinement(); }
  bool Captured() const { return Last().Captured(); }
  const WindowOptions& Options() const { return Last().Options(); }

  /// Events pushed and not yet taken by ProcessMessages, of every window. Pointer moves merge: a
  /// move replaces a move pushed right before it in the same window, so at most two lie between
  /// two other events. Presses, releases and keys are kept, up to the bound given at construction
  /// (at least 4). Reaching it drops half of them: the oldest keys first, then the oldest presses
  /// and releases; the events after those still carry the buttons held, and the form ends a
  /// gesture whose release was dropped. A close request is held once a window; a resize replaces
  /// a resize pushed right before it and is dropped only for a later one.
  int PendingEvents() const { return static_cast<int>(FEvents.size()); }
  /// How far from the screen's origin the host's window may lie.
  static constexpr Integer MaxScreenReach = 1 << 24;

  /// Called when a message was posted: the host should run ProcessMessages soon (post itself an
  /// event, start a zero timer), not from inside this call. It may be called from any thread.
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
  friend class EmbeddedWindow;
  EmbeddedWindow& Last() { return FWindows.empty() ? FNoWindow : *FWindows.back(); }
  const EmbeddedWindow& Last() const { return FWindows.empty() ? FNoWindow : *FWindows.back(); }
  void Push(const Event& AEvent);
  void Count(const Event& AEvent, int ASign);
  void Compact();
  bool ClosePending(WindowId AWindow) const;

  Integer FScreenWidth, FScreenHeight;
  std::vector<std::unique_ptr<EmbeddedWindow>> FWindows;
  EmbeddedWindow FNoWindow{*this, 0};  // takes input before any window opens
  WindowId FLastId = 0;
  std::deque<Event> FEvents;
  int FMaxPending;
  int FPendingOthers = 0;  // events in FEvents other than moves
  OwnerThread FOwner;
};

}  // namespace zo::backend

#include <zo/rtl/HostMacrosEnd.h>
