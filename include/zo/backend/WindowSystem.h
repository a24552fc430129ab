#pragma once
// The window-system interface the control library talks to, and the events it delivers.
// Coordinates of mouse events are in the window's client area; rectangles passed to
// ConfineCursor are in screen coordinates.
#include <zo/rtl/HostMacrosBegin.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <zo/rtl/Types.h>

namespace zo::backend {

/// What happened in the window.
enum class EventKind { MouseDown, MouseMove, MouseUp, KeyDown, KeyUp, Resize, Close, Expose, MouseWheel, Text, DropFile };
/// A mouse button.
enum class MouseButton { Left, Right, Middle };

/// The modifier keys held.
struct Modifiers {
  /// Shift is held.
  bool Shift = false;
  /// Ctrl is held.
  bool Ctrl = false;
  /// Alt is held.
  bool Alt = false;
};

/// Names one window of a window system; 0 names none (with one window: that one).
using WindowId = std::uint32_t;

/// One input or window event, as a window system delivers it.
struct Event {
  /// What happened.
  EventKind Kind = EventKind::Expose;
  /// The window it happened in; 0 from a window system with one window.
  WindowId Window = 0;
  /// Mouse events: the pointer in client coordinates.
  Integer X = 0, Y = 0;              // mouse events: client coordinates
  /// MouseDown and MouseUp: the button.
  MouseButton Button = MouseButton::Left;
  /// Key events: the virtual-key code (VK_*).
  std::uint16_t Key = 0;             // key events: virtual-key code (VK_*)
  /// The modifier keys held, for mouse and key events.
  Modifiers Mods;                    // keys held, for mouse and key events
  /// The buttons held after the event.
  bool LeftDown = false, RightDown = false, MiddleDown = false;  // buttons held after the event
  /// Resize: the new client size.
  Integer Width = 0, Height = 0;     // Resize: the new client size
  /// Resize: the device pixels a logical pixel covers in each direction.
  double Scale = 1.0;
  /// MouseWheel: notches, positive away from the user.
  Integer WheelDelta = 0;            // MouseWheel: notches, positive away from the user
  /// Text: the characters typed, UTF-8; DropFile: the dropped file's path.
  std::string Text;                  // Text: the characters typed, UTF-8
};

/// Cursor numbers are the control library's (crDefault 0, crArrow -2, crSizeNESW -6, ...).
using CursorId = int;

/// The shapes a backend can show; unknown cursor numbers show the arrow.
enum class CursorShape { Arrow, Hidden, IBeam, Cross, Wait, WaitArrow, SizeAll, SizeNWSE, SizeNESW,
                         SizeNS, SizeWE, Hand, No };
/// The shape that shows the cursor number.
CursorShape CursorShapeOf(CursorId ACursor);

/// Largest client width or height a backend accepts.
constexpr Integer MaxClientSize = 16384;
/// Throws Exception unless 0 < width, height <= MaxClientSize.
void CheckClientSize(Integer AWidth, Integer AHeight);

/// The device scales a window accepts: a logical pixel covers 1/4 to 8 device pixels a side.
constexpr double MinScale = 0.25, MaxScale = 8.0;
/// Throws Exception for a scale that is not a number from MinScale to MaxScale.
void CheckScale(double AScale);
/// The device pixels that ALogical pixels at AScale cover: rounded up, at least 1.
Integer DevicePixels(Integer ALogical, double AScale);
/// The scale a back buffer of ALogicalWidth x ALogicalHeight renders at for a wanted AScale:
/// AScale, or 1 where its device pixels would exceed MaxClientSize a side.
double BufferScale(Integer ALogicalWidth, Integer ALogicalHeight, double AScale);

/// How the form wants its window.
struct WindowOptions {
  /// The caption, UTF-8.
  std::string Title;
  /// The client area's width.
  Integer ClientWidth = 640;
  /// The client area's height.
  Integer ClientHeight = 480;
  /// The screen position of the client area's top-left corner.
  Integer Left = 0;                  // screen position of the client area's top-left corner
  /// The same, y.
  Integer Top = 0;
  /// Whether the user may resize the window.
  bool Resizable = true;
  /// Whether the caption offers minimise.
  bool MinimizeBox = true;
  /// Whether the caption offers maximise.
  bool MaximizeBox = true;
  /// The smallest client size the user may resize the window to; 0: no limit.
  Integer MinClientWidth = 0;
  /// The same, height.
  Integer MinClientHeight = 0;
};

/// What Present receives: the form's back buffer, 32-bit premultiplied B, G, R, A bytes.
struct FrameView {
  /// Row y starts at Pixels + y * Stride; 4 bytes a pixel.
  const std::uint8_t* Pixels = nullptr;
  /// Bytes from one row to the next.
  int Stride = 0;
  /// Width in pixels.
  int Width = 0;
  /// Height in pixels.
  int Height = 0;
  /// The device pixels a logical pixel covers: dirty rectangles are logical, pixels are device.
  double Scale = 1.0;
  /// The dirty rectangles cover the frame, and the window may keep these pixels as its picture
  /// instead of copying them, until the next Present, ReleaseKeptFrame or the window's end. The
  /// presenter changes them before that only to repaint the whole frame for the next Present.
  bool Kept = false;
};

/// The window system the control library talks to: top-level windows, their input, cursor, pointer
/// confinement and message boxes. Hand one to Application->SetWindowSystem before the first form is
/// shown. The headless and SDL2 ones have one window, which each CreateWindow replaces; the
/// embedded one hosts a window for each form. The methods without a WindowId act on the window
/// opened last.
class IWindowSystem {
 public:
  virtual ~IWindowSystem() = default;

  /// The size of the screen the window lies on.
  virtual Integer ScreenWidth() const = 0;
  /// The screen's height.
  virtual Integer ScreenHeight() const = 0;

  /// Creates a window, or replaces the one opened last. Throws Exception with a clear message when
  /// no window can be made (no display, absurd size).
  virtual void CreateWindow(const WindowOptions& AOptions) = 0;
  /// Closes the window opened last; nothing happens without one.
  virtual void DestroyWindow() = 0;
  /// Whether the window exists.
  virtual bool HasWindow() const = 0;
  /// Sets the window's title.
  virtual void SetTitle(const std::string& ATitle) = 0;
  /// Screen position of the client area's top-left corner.
  virtual TPoint ClientOrigin() const = 0;

  /// Shows the given rectangles (client coordinates) of the back buffer.
  virtual void Present(const FrameView& AFrame, const std::vector<TRect>& ADirty) = 0;
  /// Whether Present may keep a frame marked Kept instead of copying it.
  virtual bool KeepsPresentedFrames() const { return false; }
  /// Copies a kept frame into the window's own picture: the presenter is about to change it.
  virtual void ReleaseKeptFrame() {}

  /// Takes the next pending event without waiting; false when there is none.
  virtual bool PollEvent(Event& AEvent) = 0;
  /// Blocks until an event is pending, Wake is called, or the timeout (ms, -1 = none) expires.
  virtual void WaitEvent(int ATimeoutMs) = 0;
  /// Ends a WaitEvent early (a message was posted). Any thread may call it.
  virtual void Wake() = 0;

  /// Shows the cursor of that number over the window.
  virtual void SetCursor(CursorId ACursor) = 0;
  /// Confines the pointer to a screen rectangle; nullptr frees it.
  virtual void ConfineCursor(const TRect* AScreenRect) = 0;
  /// Keeps the pointer's events coming to the window while a button is held outside it.
  virtual void CapturePointer(bool ACapture) = 0;
  /// Shows an error the message loop caught.
  virtual void ShowMessageBox(const std::string& ATitle, const std::string& AText) = 0;

  // Windows by name, as forms use them. By default a new window replaces the last, and calls
  // that name a replaced one do nothing.
  /// Opens a window and names it (never 0).
  virtual WindowId OpenWindow(const WindowOptions& AOptions);
  /// Closes the window; nothing happens for one already closed.
  virtual void CloseWindow(WindowId AWindow);
  /// Present, for that window.
  virtual void PresentWindow(WindowId AWindow, const FrameView& AFrame, const std::vector<TRect>& ADirty);
  /// SetTitle, for that window.
  virtual void SetWindowTitle(WindowId AWindow, const std::string& ATitle);
  /// ClientOrigin, of that window.
  virtual TPoint WindowOrigin(WindowId AWindow) const;
  /// SetCursor, over that window.
  virtual void SetWindowCursor(WindowId AWindow, CursorId ACursor);
  /// ConfineCursor, for a pointer in that window.
  virtual void ConfineWindowCursor(WindowId AWindow, const TRect* AScreenRect);
  /// CapturePointer, for that window.
  virtual void CaptureWindowPointer(WindowId AWindow, bool ACapture);
  /// ReleaseKeptFrame, for that window.
  virtual void ReleaseWindowKeptFrame(WindowId AWindow);

  /// Puts UTF-8 text on the clipboard. By default the clipboard is the process's own, shared by
  /// every window system of the process; a system with a real clipboard overrides both calls.
  virtual void SetClipboardText(const std::string& AText);
  /// The clipboard's text; empty when it holds none.
  virtual std::string ClipboardText();
  /// Whether the clipboard holds text, without fetching it.
  virtual bool HasClipboardText() { return !ClipboardText().empty(); }

 private:
  bool IsLastOpened(WindowId AWindow) const { return AWindow != 0 && AWindow == FLastOpened; }
  WindowId FLastOpened = 0;
};

}  // namespace zo::backend

#include <zo/rtl/HostMacrosEnd.h>
