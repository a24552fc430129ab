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

enum class EventKind { MouseDown, MouseMove, MouseUp, KeyDown, KeyUp, Resize, Close, Expose, MouseWheel, Text };
enum class MouseButton { Left, Right, Middle };

struct Modifiers {
  bool Shift = false;
  bool Ctrl = false;
  bool Alt = false;
};

struct Event {
  EventKind Kind = EventKind::Expose;
  Integer X = 0, Y = 0;              // mouse events: client coordinates
  MouseButton Button = MouseButton::Left;
  std::uint16_t Key = 0;             // key events: virtual-key code (VK_*)
  Modifiers Mods;                    // keys held, for mouse and key events
  bool LeftDown = false, RightDown = false, MiddleDown = false;  // buttons held after the event
  Integer Width = 0, Height = 0;     // Resize: the new client size
  Integer WheelDelta = 0;            // MouseWheel: notches, positive away from the user
  std::string Text;                  // Text: the characters typed, UTF-8
};

// Cursor numbers are the control library's (crDefault 0, crArrow -2, crSizeNESW -6, ...).
using CursorId = int;

// The shapes a backend can show; unknown cursor numbers show the arrow.
enum class CursorShape { Arrow, Hidden, IBeam, Cross, Wait, WaitArrow, SizeAll, SizeNWSE, SizeNESW,
                         SizeNS, SizeWE, Hand, No };
CursorShape CursorShapeOf(CursorId ACursor);

// Largest client width or height a backend accepts.
constexpr Integer MaxClientSize = 16384;
// Throws Exception unless 0 < width, height <= MaxClientSize.
void CheckClientSize(Integer AWidth, Integer AHeight);

struct WindowOptions {
  std::string Title;
  Integer ClientWidth = 640;
  Integer ClientHeight = 480;
  Integer Left = 0;                  // screen position of the client area's top-left corner
  Integer Top = 0;
  bool Resizable = true;
  bool MinimizeBox = true;
  bool MaximizeBox = true;
};

// What Present receives: the form's back buffer, 32-bit premultiplied B, G, R, A bytes.
struct FrameView {
  const std::uint8_t* Pixels = nullptr;
  int Stride = 0;
  int Width = 0;
  int Height = 0;
};

class IWindowSystem {
 public:
  virtual ~IWindowSystem() = default;

  virtual Integer ScreenWidth() const = 0;
  virtual Integer ScreenHeight() const = 0;

  // Creates (or replaces) the one top-level window. Throws Exception with a clear message when
  // no window can be made (no display, absurd size).
  virtual void CreateWindow(const WindowOptions& AOptions) = 0;
  virtual void DestroyWindow() = 0;
  virtual bool HasWindow() const = 0;
  virtual void SetTitle(const std::string& ATitle) = 0;
  // Screen position of the client area's top-left corner.
  virtual TPoint ClientOrigin() const = 0;

  // Shows the given rectangles (client coordinates) of the back buffer.
  virtual void Present(const FrameView& AFrame, const std::vector<TRect>& ADirty) = 0;

  // Takes the next pending event without waiting; false when there is none.
  virtual bool PollEvent(Event& AEvent) = 0;
  // Blocks until an event is pending, Wake is called, or the timeout (ms, -1 = none) expires.
  virtual void WaitEvent(int ATimeoutMs) = 0;
  // Ends a WaitEvent early (a message was posted).
  virtual void Wake() = 0;

  virtual void SetCursor(CursorId ACursor) = 0;
  // Confines the pointer to a screen rectangle; nullptr frees it.
  virtual void ConfineCursor(const TRect* AScreenRect) = 0;
  virtual void CapturePointer(bool ACapture) = 0;
  virtual void ShowMessageBox(const std::string& ATitle, const std::string& AText) = 0;
};

}  // namespace zo::backend

#include <zo/rtl/HostMacrosEnd.h>
