/*
 * Holds the window-system parts that need no platform calls: cursor numbers, size and scale
 * limits, and default IWindowSystem methods. The methods taking a WindowId forward to the
 * single-window calls, so a backend that implements only those can still serve callers that use
 * ids. Most of them first ask IsLastOpened and quietly do nothing for another id; the origin,
 * confinement and capture ignore the id. The default clipboard is one text shared by the whole
 * process.
 */
#include <zo/backend/WindowSystem.h>

#include <cmath>
#include <mutex>
#include <string>

#include <zo/rtl/SysUtils.h>

namespace zo::backend {

CursorShape CursorShapeOf(CursorId ACursor) {
  switch (ACursor) {
    case -1: return CursorShape::Hidden;     // crNone
    case -3: return CursorShape::Cross;      // crCross
    case -4: return CursorShape::IBeam;      // crIBeam
    case -6: return CursorShape::SizeNESW;   // crSizeNESW
    case -7: return CursorShape::SizeNS;     // crSizeNS
    case -8: return CursorShape::SizeNWSE;   // crSizeNWSE
    case -9: return CursorShape::SizeWE;     // crSizeWE
    case -11: return CursorShape::Wait;      // crHourGlass
    // The split cursors show the direction of the drag: crHSplit moves a divider sideways and
    // crVSplit moves it up and down.
    case -14: return CursorShape::SizeWE;    // crHSplit
    case -15: return CursorShape::SizeNS;    // crVSplit
    case -18: return CursorShape::No;        // crNo
    case -19: return CursorShape::WaitArrow; // crAppStart
    case -21: return CursorShape::Hand;      // crHandPoint
    case -22: return CursorShape::SizeAll;   // crSizeAll
    default: return CursorShape::Arrow;      // crDefault, crArrow and anything unknown
  }
}

void CheckClientSize(Integer AWidth, Integer AHeight) {
  if (AWidth <= 0 || AHeight <= 0 || AWidth > MaxClientSize || AHeight > MaxClientSize)
    throw Exception("Cannot create a window of " + std::to_string(AWidth) + " x " +
                    std::to_string(AHeight) + " pixels: each side must be 1 to " +
                    std::to_string(MaxClientSize));
}

void CheckScale(double AScale) {
  // Written as a negated range test so that NaN, which fails both comparisons, is rejected too.
  if (!(AScale >= MinScale && AScale <= MaxScale))
    throw Exception("A device scale of " + std::to_string(AScale) + " is out of range (" + std::to_string(MinScale) +
                    " to " + std::to_string(MaxScale) + ")");
}

Integer DevicePixels(Integer ALogical, double AScale) {
  // Rounds up so that a partly covered pixel counts, but takes off a tiny amount first: 100 * 1.1
  // comes out just above 110 in floating point and would otherwise give 111.
  const double device = std::ceil(static_cast<double>(ALogical) * AScale - 1e-9);
  // The limits are applied while the value is still a double, because casting one that does not
  // fit Integer is undefined.
  return device < 1 ? 1 : device > MaxClientSize * MaxScale ? static_cast<Integer>(MaxClientSize * MaxScale)
                                                              : static_cast<Integer>(device);
}

// Unlike CheckScale this never throws: a scale out of range, or one that makes either side exceed
// MaxClientSize, gives 1.0 rather than the largest scale that would fit.
double BufferScale(Integer ALogicalWidth, Integer ALogicalHeight, double AScale) {
  if (!(AScale >= MinScale && AScale <= MaxScale)) return 1.0;
  const bool fits = DevicePixels(ALogicalWidth, AScale) <= MaxClientSize &&
                    DevicePixels(ALogicalHeight, AScale) <= MaxClientSize;
  return fits ? AScale : 1.0;
}

WindowId IWindowSystem::OpenWindow(const WindowOptions& AOptions) {
  CreateWindow(AOptions);
  // The number advances only after CreateWindow has returned, so a throw there uses up no id.
  return ++FLastOpened;
}

void IWindowSystem::CloseWindow(WindowId AWindow) {
  if (IsLastOpened(AWindow)) DestroyWindow();
}

void IWindowSystem::ReleaseWindowKeptFrame(WindowId AWindow) {
  if (IsLastOpened(AWindow)) ReleaseKeptFrame();
}

void IWindowSystem::PresentWindow(WindowId AWindow, const FrameView& AFrame, const std::vector<TRect>& ADirty) {
  if (IsLastOpened(AWindow)) Present(AFrame, ADirty);
}

void IWindowSystem::SetWindowTitle(WindowId AWindow, const std::string& ATitle) {
  if (IsLastOpened(AWindow)) SetTitle(ATitle);
}

TPoint IWindowSystem::WindowOrigin(WindowId) const { return ClientOrigin(); }

void IWindowSystem::SetWindowCursor(WindowId AWindow, CursorId ACursor) {
  if (IsLastOpened(AWindow)) SetCursor(ACursor);
}

// One pointer: its confinement and capture hold whichever window asks.
void IWindowSystem::ConfineWindowCursor(WindowId, const TRect* AScreenRect) { ConfineCursor(AScreenRect); }

void IWindowSystem::CaptureWindowPointer(WindowId, bool ACapture) { CapturePointer(ACapture); }

namespace {

struct TProcessClipboard {
  std::mutex Lock;
  std::string Text;
};

TProcessClipboard& ProcessClipboard() {
  // Built on first use, which C++ makes safe across threads, and shared by every IWindowSystem
  // object that uses the default clipboard.
  static TProcessClipboard clipboard;
  return clipboard;
}

}  // namespace

void IWindowSystem::SetClipboardText(const std::string& AText) {
  TProcessClipboard& clipboard = ProcessClipboard();
  const std::lock_guard<std::mutex> hold(clipboard.Lock);
  clipboard.Text = AText;
}

std::string IWindowSystem::ClipboardText() {
  TProcessClipboard& clipboard = ProcessClipboard();
  const std::lock_guard<std::mutex> hold(clipboard.Lock);
  // The returned copy is made before hold releases the lock, so another thread cannot change the
  // text halfway through.
  return clipboard.Text;
}

}  // namespace zo::backend
