#pragma once
// An in-memory window on a virtual screen. Tests script input through it; the input travels the
// same path as real events. It records the cursor, confinement, capture and message boxes, and
// writes what was presented to PNG.
#include <zo/rtl/HostMacrosBegin.h>

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include <zo/backend/PushedInput.h>
#include <zo/backend/WindowSystem.h>

namespace zo::backend {

/// An in-memory window on a virtual screen, for tests and programs without a display. Input is
/// scripted through it and travels the path real events take; it records the cursor, confinement,
/// capture and message boxes, and writes what was presented as PNG.
class HeadlessWindowSystem : public IWindowSystem {
 public:
  /// A virtual screen of the given size.
  explicit HeadlessWindowSystem(Integer AScreenWidth = 1920, Integer AScreenHeight = 1080);
  ~HeadlessWindowSystem() override;

  Integer ScreenWidth() const override { return FScreenWidth; }
  Integer ScreenHeight() const override { return FScreenHeight; }
  void CreateWindow(const WindowOptions& AOptions) override;
  void DestroyWindow() override;
  bool HasWindow() const override { return FHasWindow; }
  void SetTitle(const std::string& ATitle) override { FOptions.Title = ATitle; }
  TPoint ClientOrigin() const override { return {FOptions.Left, FOptions.Top}; }
  void Present(const FrameView& AFrame, const std::vector<TRect>& ADirty) override;
  bool KeepsPresentedFrames() const override { return true; }
  void ReleaseKeptFrame() override;
  bool PollEvent(Event& AEvent) override;
  void WaitEvent(int ATimeoutMs) override;
  void Wake() override {}
  void SetCursor(CursorId ACursor) override { FCursor = ACursor; }
  void ConfineCursor(const TRect* AScreenRect) override;
  void CapturePointer(bool ACapture) override { FCaptured = ACapture; }
  void ShowMessageBox(const std::string& ATitle, const std::string& AText) override;

  // Scripted input, in client coordinates. The pointer position and held buttons and keys are
  // tracked, so a move after a press reports the button as held. Confinement applies as on a
  // real screen: a move outside the confinement rectangle is clamped into it.
  /// Presses a button at (X, Y).
  void MouseDown(Integer X, Integer Y, MouseButton AButton = MouseButton::Left, Modifiers AMods = {});
  /// Moves the pointer to (X, Y).
  void MouseMove(Integer X, Integer Y, Modifiers AMods = {});
  /// Releases a button at (X, Y).
  void MouseUp(Integer X, Integer Y, MouseButton AButton = MouseButton::Left, Modifiers AMods = {});
  /// Presses and releases a button at (X, Y).
  void Click(Integer X, Integer Y, MouseButton AButton = MouseButton::Left, Modifiers AMods = {});
  /// Presses a key (a virtual-key code).
  void KeyDown(std::uint16_t AKey, Modifiers AMods = {});
  /// Releases a key.
  void KeyUp(std::uint16_t AKey, Modifiers AMods = {});
  /// Presses and releases a key.
  void KeyPress(std::uint16_t AKey, Modifiers AMods = {});  // down then up
  /// Turns the wheel ADelta notches at the pointer's position; positive turns away from the user.
  void MouseWheel(Integer ADelta, Modifiers AMods = {});
  /// Types AText (UTF-8) into the focused control, as a text-input event.
  void TypeText(const std::string& AText);
  /// Gives the window a new client size, as a user resizing it would; throws Exception without a
  /// window or for a size out of range.
  void Resize(Integer AClientWidth, Integer AClientHeight);
  /// Asks the window to close, as its close button would.
  void RequestClose();
  /// Drops the file APath on the window, as a file manager's drag and drop would.
  void DropFile(const std::string& APath);
  /// Loses the window's pixels, as a window uncovered on a screen does, and asks for them again.
  void Expose();

  // What was recorded.
  /// The options of the window made, with its clamped position and current size.
  const WindowOptions& Options() const { return FOptions; }
  /// The cursor number shown.
  CursorId Cursor() const { return FCursor; }
  /// The confinement rectangle in screen coordinates; none when free.
  std::optional<TRect> Confinement() const { return FConfinement; }
  /// Whether the pointer is captured.
  bool Captured() const { return FCaptured; }
  /// Every message box shown, as "title: text".
  const std::vector<std::string>& MessageBoxes() const { return FMessageBoxes; }
  /// How many times Present was called since the window was made.
  int PresentCount() const { return FPresentCount; }
  /// The rectangles of the latest Present.
  const std::vector<TRect>& LastPresented() const { return FLastPresented; }
  /// The pointer in client coordinates, after clamping.
  TPoint Pointer() const { return FInput.Pointer(); }

  /// The presented picture: pixel (x, y) as 0xAARRGGBB (straight alpha), or 0 outside.
  std::uint32_t PixelAt(Integer X, Integer Y) const;
  /// The size of the presented picture.
  Integer FrameWidth() const { return FFrameWidth; }
  Integer FrameHeight() const { return FFrameHeight; }
  /// Writes the presented picture as PNG; false on failure.
  bool SaveScreenshot(const std::string& APath) const;

 private:
  void Push(Event AEvent);
  FrameView Picture() const;
  std::optional<TRect> ClientConfinement() const;

  Integer FScreenWidth, FScreenHeight;
  WindowOptions FOptions;
  bool FHasWindow = false;
  std::deque<Event> FEvents;
  CursorId FCursor = 0;
  std::optional<TRect> FConfinement;
  bool FCaptured = false;
  std::vector<std::string> FMessageBoxes;
  std::vector<std::uint8_t> FFrame;  // B, G, R, A premultiplied, FFrameWidth * 4 bytes a row
  FrameView FKept;                   // the presenter's pixels shown instead of FFrame, when set
  Integer FFrameWidth = 0, FFrameHeight = 0;
  int FPresentCount = 0;
  std::vector<TRect> FLastPresented;
  PushedInput FInput;
};

}  // namespace zo::backend

#include <zo/rtl/HostMacrosEnd.h>
