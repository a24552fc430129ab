/*
 * A window system without a display: one window whose picture lives in memory and whose input
 * comes from method calls. MouseDown, KeyPress, Resize and the like put events in a queue, with
 * FInput tracking pointer and buttons between them, and PollEvent returns them in order. Present
 * stores the form's frame, by reference when it replaces the whole picture and otherwise by
 * copying the dirty parts into FFrame. Picture, PixelAt and SaveScreenshot read whichever of the
 * two is current.
 */
#include <zo/backend/HeadlessWindowSystem.h>

#include <cairo.h>

#include <algorithm>
#include <cstring>

#include <zo/rtl/SysUtils.h>

namespace zo::backend {

namespace {

// Copies the overlap of ARect with both images, row by row.
void CopyRect(const FrameView& ASrc, std::uint8_t* ADst, Integer ADstWidth, Integer ADstHeight,
              const TRect& ARect) {
  // The rectangle means the same place in both images. With a target 100 wide, a source 80 wide
  // and a rectangle from 60 to 120, columns 60 to 79 are copied.
  const Integer L = std::max<Integer>(ARect.Left, 0);
  const Integer T = std::max<Integer>(ARect.Top, 0);
  const Integer R = std::min({ARect.Right, ADstWidth, static_cast<Integer>(ASrc.Width)});
  const Integer B = std::min({ARect.Bottom, ADstHeight, static_cast<Integer>(ASrc.Height)});
  if (R <= L || B <= T) return;
  const std::size_t Bytes = static_cast<std::size_t>(R - L) * 4;
  for (Integer Y = T; Y < B; ++Y)
    std::memcpy(ADst + (static_cast<std::size_t>(Y) * ADstWidth + L) * 4,
                ASrc.Pixels + static_cast<std::ptrdiff_t>(Y) * ASrc.Stride + L * 4, Bytes);
}

}  // namespace

HeadlessWindowSystem::HeadlessWindowSystem(Integer AScreenWidth, Integer AScreenHeight)
    : FScreenWidth(AScreenWidth), FScreenHeight(AScreenHeight) {}

HeadlessWindowSystem::~HeadlessWindowSystem() = default;

void HeadlessWindowSystem::CreateWindow(const WindowOptions& AOptions) {
  // Comes before DestroyWindow, so that a size that fails the check leaves the old window
  // standing.
  CheckClientSize(AOptions.ClientWidth, AOptions.ClientHeight);
  DestroyWindow();
  FOptions = AOptions;
  // Keep the client area on the screen where it fits; a larger one starts at the corner.
  FOptions.Left = std::clamp<Integer>(FOptions.Left, 0, std::max<Integer>(0, FScreenWidth - FOptions.ClientWidth));
  FOptions.Top = std::clamp<Integer>(FOptions.Top, 0, std::max<Integer>(0, FScreenHeight - FOptions.ClientHeight));
  FFrameWidth = FOptions.ClientWidth;
  FFrameHeight = FOptions.ClientHeight;
  FFrame.assign(static_cast<std::size_t>(FFrameWidth) * FFrameHeight * 4, 0);
  FHasWindow = true;
}

// Resets what belongs to the window, including the present count. Queued events, recorded message
// boxes and the state in FInput outlive it.
void HeadlessWindowSystem::DestroyWindow() {
  FHasWindow = false;
  FKept = {};
  FFrame.clear();
  FFrameWidth = FFrameHeight = 0;
  FPresentCount = 0;
  FLastPresented.clear();
  FConfinement.reset();
  FCaptured = false;
}

void HeadlessWindowSystem::Present(const FrameView& AFrame, const std::vector<TRect>& ADirty) {
  if (!FHasWindow) return;
  // Keeping the frame by reference is possible when it matches the window in size, is at scale 1
  // and one dirty rectangle covers it all; the pixels are then copied only if ReleaseKeptFrame is
  // called.
  if (AFrame.Kept && AFrame.Pixels && AFrame.Scale == 1.0 && AFrame.Width == FFrameWidth &&
      AFrame.Height == FFrameHeight && AnyEncloses(ADirty, Rect(0, 0, FFrameWidth, FFrameHeight))) {
    FKept = AFrame;
  } else {
    // Brings FFrame up to date first, as the dirty rectangles replace only parts of the picture.
    ReleaseKeptFrame();
    if (AFrame.Pixels)
      for (const TRect& R : ADirty) CopyRect(AFrame, FFrame.data(), FFrameWidth, FFrameHeight, R);
  }
  // Counts each call made while there is a window, even one that copied nothing; the rectangles
  // are recorded as given, not clipped.
  ++FPresentCount;
  FLastPresented = ADirty;
}

// FFrame is out of date while a frame is kept, so readers go through here. The view holds
// pointers, not pixels: do not use it past the next change to the window.
FrameView HeadlessWindowSystem::Picture() const {
  if (FKept.Pixels) return FKept;
  return {FFrame.data(), FFrameWidth * 4, FFrameWidth, FFrameHeight};
}

// To be called before the form draws into the kept pixels again. Does nothing when no frame is
// kept.
void HeadlessWindowSystem::ReleaseKeptFrame() {
  if (!FKept.Pixels) return;
  CopyRect(FKept, FFrame.data(), FFrameWidth, FFrameHeight, Rect(0, 0, FFrameWidth, FFrameHeight));
  FKept = {};
}

bool HeadlessWindowSystem::PollEvent(Event& AEvent) {
  if (FEvents.empty()) return false;
  AEvent = FEvents.front();
  FEvents.pop_front();
  return true;
}

void HeadlessWindowSystem::WaitEvent(int) {
  // Nothing arrives from outside, so there is nothing to wait for.
}

void HeadlessWindowSystem::ConfineCursor(const TRect* AScreenRect) {
  if (AScreenRect)
    FConfinement = *AScreenRect;
  else
    FConfinement.reset();
}

void HeadlessWindowSystem::ShowMessageBox(const std::string& ATitle, const std::string& AText) {
  FMessageBoxes.push_back(ATitle + ": " + AText);
}

void HeadlessWindowSystem::Push(Event AEvent) {
  // Events built by hand, such as Close or Resize, pass through here as well as pointer and key
  // events. Nothing is merged: each move stays an event of its own.
  FInput.MarkHeldButtons(AEvent);
  FEvents.push_back(AEvent);
}

std::optional<TRect> HeadlessWindowSystem::ClientConfinement() const {
  if (!FConfinement) return std::nullopt;
  // The confinement is stored in screen coordinates and pointer events use client ones: with the
  // window at Left 200, a rectangle from 250 to 300 becomes 50 to 100.
  return FConfinement->Offset(-FOptions.Left, -FOptions.Top);
}

void HeadlessWindowSystem::MouseDown(Integer X, Integer Y, MouseButton AButton, Modifiers AMods) {
  Push(FInput.PointerEvent(EventKind::MouseDown, X, Y, AButton, AMods, ClientConfinement()));
}

void HeadlessWindowSystem::MouseMove(Integer X, Integer Y, Modifiers AMods) {
  Push(FInput.PointerEvent(EventKind::MouseMove, X, Y, MouseButton::Left, AMods, ClientConfinement()));
}

void HeadlessWindowSystem::MouseUp(Integer X, Integer Y, MouseButton AButton, Modifiers AMods) {
  Push(FInput.PointerEvent(EventKind::MouseUp, X, Y, AButton, AMods, ClientConfinement()));
}

// Both events are queued before the form polls either, so the release is already waiting while the
// press is handled.
void HeadlessWindowSystem::Click(Integer X, Integer Y, MouseButton AButton, Modifiers AMods) {
  MouseDown(X, Y, AButton, AMods);
  MouseUp(X, Y, AButton, AMods);
}

void HeadlessWindowSystem::KeyDown(std::uint16_t AKey, Modifiers AMods) {
  Push(FInput.KeyEvent(EventKind::KeyDown, AKey, AMods));
}

void HeadlessWindowSystem::KeyUp(std::uint16_t AKey, Modifiers AMods) {
  Push(FInput.KeyEvent(EventKind::KeyUp, AKey, AMods));
}

void HeadlessWindowSystem::MouseWheel(Integer ADelta, Modifiers AMods) {
  // No position is passed in: the wheel turns where FInput has the pointer, so move the mouse
  // there first.
  Event E = FInput.AtPointer(EventKind::MouseWheel, AMods);
  E.WheelDelta = ADelta;
  Push(E);
}

// The whole string travels in one Text event, without key events; KeyPress in turn sends no text.
void HeadlessWindowSystem::TypeText(const std::string& AText) {
  Event E = FInput.AtPointer(EventKind::Text, {});
  E.Text = AText;
  Push(E);
}

void HeadlessWindowSystem::KeyPress(std::uint16_t AKey, Modifiers AMods) {
  KeyDown(AKey, AMods);
  KeyUp(AKey, AMods);
}

void HeadlessWindowSystem::Resize(Integer AClientWidth, Integer AClientHeight) {
  if (!FHasWindow) throw Exception("Cannot resize: there is no window");
  CheckClientSize(AClientWidth, AClientHeight);
  // Copies a kept frame into FFrame while the sizes still match, since Old below shows FFrame.
  ReleaseKeptFrame();
  // Zeroed, so the area gained by growing is transparent until the form paints it.
  std::vector<std::uint8_t> Frame(static_cast<std::size_t>(AClientWidth) * AClientHeight * 4, 0);
  const FrameView Old{FFrame.data(), FFrameWidth * 4, FFrameWidth, FFrameHeight};
  CopyRect(Old, Frame.data(), AClientWidth, AClientHeight, Rect(0, 0, FFrameWidth, FFrameHeight));
  FFrame.swap(Frame);
  FFrameWidth = FOptions.ClientWidth = AClientWidth;
  FFrameHeight = FOptions.ClientHeight = AClientHeight;
  Event E;
  E.Kind = EventKind::Resize;
  E.Width = AClientWidth;
  E.Height = AClientHeight;
  Push(E);
}

void HeadlessWindowSystem::RequestClose() {
  Event E;
  E.Kind = EventKind::Close;
  Push(E);
}

void HeadlessWindowSystem::DropFile(const std::string& APath) {
  Event E;
  E.Kind = EventKind::DropFile;
  E.Text = APath;
  Push(E);
}

void HeadlessWindowSystem::Expose() {
  // The kept frame is dropped without copying and the pixels are zeroed, so whatever shows
  // afterwards was presented again in answer to the event.
  FKept = {};
  std::fill(FFrame.begin(), FFrame.end(), std::uint8_t{0});
  Event E;
  E.Kind = EventKind::Expose;
  Push(E);
}

std::uint32_t HeadlessWindowSystem::PixelAt(Integer X, Integer Y) const {
  // Without a window both sizes are 0, so every point gives 0.
  if (X < 0 || Y < 0 || X >= FFrameWidth || Y >= FFrameHeight) return 0;
  const FrameView Shown = Picture();
  const std::uint8_t* P = Shown.Pixels + static_cast<std::ptrdiff_t>(Y) * Shown.Stride + static_cast<std::ptrdiff_t>(X) * 4;
  const std::uint32_t A = P[3];
  if (A == 0) return 0;
  // Colours are stored multiplied by alpha; this divides it out, rounding to nearest. A stored 64
  // at alpha 128 gives (64 * 255 + 64) / 128 = 128. The min covers a colour larger than its alpha,
  // and alpha 0 has returned above.
  auto Straight = [A](std::uint32_t C) { return std::min<std::uint32_t>(255, (C * 255 + A / 2) / A); };
  return A << 24 | Straight(P[2]) << 16 | Straight(P[1]) << 8 | Straight(P[0]);
}

bool HeadlessWindowSystem::SaveScreenshot(const std::string& APath) const {
  if (FFrame.empty()) return false;
  // Cairo sets the row length it accepts, so the rows are copied one by one into a buffer of that
  // stride.
  const int Stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, FFrameWidth);
  if (Stride <= 0) return false;
  std::vector<std::uint8_t> Copy(static_cast<std::size_t>(Stride) * FFrameHeight);
  const FrameView Shown = Picture();
  for (Integer Y = 0; Y < FFrameHeight; ++Y)
    std::memcpy(Copy.data() + static_cast<std::size_t>(Y) * Stride,
                Shown.Pixels + static_cast<std::ptrdiff_t>(Y) * Shown.Stride,
                static_cast<std::size_t>(FFrameWidth) * 4);
  // The surface uses Copy's memory without owning it, so Copy has to live until the surface is
  // destroyed.
  cairo_surface_t* Surface = cairo_image_surface_create_for_data(Copy.data(), CAIRO_FORMAT_ARGB32,
                                                                 FFrameWidth, FFrameHeight, Stride);
  // Cairo reports failure through an error surface rather than null, so the status is asked first,
  // and destroying the surface is right in either case.
  const bool Ok = cairo_surface_status(Surface) == CAIRO_STATUS_SUCCESS &&
                  cairo_surface_write_to_png(Surface, APath.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(Surface);
  return Ok;
}

}  // namespace zo::backend
