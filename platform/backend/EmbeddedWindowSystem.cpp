#include <zo/backend/EmbeddedWindowSystem.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include <zo/rtl/SysUtils.h>

namespace zo::backend {

namespace {

// A host that pushes input without ever processing it must not grow the queue without bound.
constexpr std::size_t MaxPendingEvents = 1 << 16;
// Beyond this many changed rectangles the host gets their bounding box.
constexpr std::size_t MaxChangedRects = 64;

bool SameHeld(const Event& A, const Event& B) {
  return A.LeftDown == B.LeftDown && A.RightDown == B.RightDown && A.MiddleDown == B.MiddleDown &&
         A.Mods.Shift == B.Mods.Shift && A.Mods.Ctrl == B.Mods.Ctrl && A.Mods.Alt == B.Mods.Alt;
}

// ARect clipped to a Width x Height image; empty when they do not overlap.
TRect Clip(const TRect& ARect, Integer AWidth, Integer AHeight) {
  const TRect R{std::max<Integer>(ARect.Left, 0), std::max<Integer>(ARect.Top, 0),
                std::min(ARect.Right, AWidth), std::min(ARect.Bottom, AHeight)};
  return R.Right > R.Left && R.Bottom > R.Top ? R : TRect{};
}

bool Contains(const TRect& AOuter, const TRect& AInner) {
  return AInner.Left >= AOuter.Left && AInner.Top >= AOuter.Top && AInner.Right <= AOuter.Right &&
         AInner.Bottom <= AOuter.Bottom;
}

}  // namespace

EmbeddedWindowSystem::EmbeddedWindowSystem(Integer AScreenWidth, Integer AScreenHeight)
    : FScreenWidth(AScreenWidth), FScreenHeight(AScreenHeight) {}

EmbeddedWindowSystem::~EmbeddedWindowSystem() = default;

void EmbeddedWindowSystem::CreateWindow(const WindowOptions& AOptions) {
  CheckClientSize(AOptions.ClientWidth, AOptions.ClientHeight);
  DestroyWindow();
  FOptions = AOptions;
  FFrameWidth = AOptions.ClientWidth;
  FFrameHeight = AOptions.ClientHeight;
  FFrame.assign(static_cast<std::size_t>(FFrameWidth) * FFrameHeight * 4, 0);
  FHasWindow = true;
}

void EmbeddedWindowSystem::DestroyWindow() {
  FHasWindow = false;
  FFrame.clear();
  FFrameWidth = FFrameHeight = 0;
  FChanged.clear();
  FConfinement.reset();
  FCaptured = false;
}

void EmbeddedWindowSystem::Present(const FrameView& AFrame, const std::vector<TRect>& ADirty) {
  if (!FHasWindow || !AFrame.Pixels) return;
  const Integer W = std::min<Integer>(FFrameWidth, AFrame.Width);
  const Integer H = std::min<Integer>(FFrameHeight, AFrame.Height);
  for (const TRect& Dirty : ADirty) {
    const TRect R = Clip(Dirty, W, H);
    if (R.Right <= R.Left) continue;
    const std::size_t Bytes = static_cast<std::size_t>(R.Right - R.Left) * 4;
    for (Integer Y = R.Top; Y < R.Bottom; ++Y)
      std::memcpy(FFrame.data() + (static_cast<std::size_t>(Y) * FFrameWidth + R.Left) * 4,
                  AFrame.Pixels + static_cast<std::ptrdiff_t>(Y) * AFrame.Stride + R.Left * 4, Bytes);
    AddChanged(R);
  }
}

void EmbeddedWindowSystem::AddChanged(const TRect& ARect) {
  for (const TRect& Known : FChanged)
    if (Contains(Known, ARect)) return;
  std::erase_if(FChanged, [&](const TRect& Known) { return Contains(ARect, Known); });
  FChanged.push_back(ARect);
  if (FChanged.size() <= MaxChangedRects) return;
  TRect All = FChanged.front();
  for (const TRect& R : FChanged)
    All = {std::min(All.Left, R.Left), std::min(All.Top, R.Top), std::max(All.Right, R.Right),
           std::max(All.Bottom, R.Bottom)};
  FChanged.assign(1, All);
}

std::vector<TRect> EmbeddedWindowSystem::TakeChanged() {
  std::vector<TRect> Out;
  Out.swap(FChanged);
  return Out;
}

FrameView EmbeddedWindowSystem::Frame() const {
  if (FFrame.empty()) return {};
  return {FFrame.data(), FFrameWidth * 4, FFrameWidth, FFrameHeight};
}

bool EmbeddedWindowSystem::PollEvent(Event& AEvent) {
  if (FEvents.empty()) return false;
  AEvent = FEvents.front();
  FEvents.pop_front();
  return true;
}

void EmbeddedWindowSystem::WaitEvent(int) {
  // The host owns the loop: whatever arrives comes through it.
}

void EmbeddedWindowSystem::Wake() {
  if (OnWake) OnWake();
}

void EmbeddedWindowSystem::ConfineCursor(const TRect* AScreenRect) {
  if (AScreenRect)
    FConfinement = *AScreenRect;
  else
    FConfinement.reset();
}

std::optional<TRect> EmbeddedWindowSystem::Confinement() const {
  if (!FConfinement) return std::nullopt;
  return FConfinement->Offset(-FClientOrigin.X, -FClientOrigin.Y);
}

void EmbeddedWindowSystem::ShowMessageBox(const std::string& ATitle, const std::string& AText) {
  if (OnMessageBox)
    OnMessageBox(ATitle, AText);
  else
    std::fprintf(stderr, "%s: %s\n", ATitle.c_str(), AText.c_str());
}

void EmbeddedWindowSystem::Push(const Event& AEvent) {
  // Moves with the same buttons and keys held collapse into the latest, as toolkits compress
  // pointer motion; only a flood of other events is dropped.
  if (AEvent.Kind == EventKind::MouseMove && !FEvents.empty() && FEvents.back().Kind == EventKind::MouseMove &&
      SameHeld(FEvents.back(), AEvent)) {
    FEvents.back() = AEvent;
    return;
  }
  if (FEvents.size() >= MaxPendingEvents) return;
  FEvents.push_back(AEvent);
}

void EmbeddedWindowSystem::PointerDown(Integer X, Integer Y, MouseButton AButton, Modifiers AMods) {
  Push(FInput.PointerEvent(EventKind::MouseDown, X, Y, AButton, AMods, Confinement()));
}

void EmbeddedWindowSystem::PointerMove(Integer X, Integer Y, Modifiers AMods) {
  Push(FInput.PointerEvent(EventKind::MouseMove, X, Y, MouseButton::Left, AMods, Confinement()));
}

void EmbeddedWindowSystem::PointerUp(Integer X, Integer Y, MouseButton AButton, Modifiers AMods) {
  Push(FInput.PointerEvent(EventKind::MouseUp, X, Y, AButton, AMods, Confinement()));
}

void EmbeddedWindowSystem::KeyDown(std::uint16_t AKey, Modifiers AMods) {
  Push(FInput.KeyEvent(EventKind::KeyDown, AKey, AMods));
}

void EmbeddedWindowSystem::KeyUp(std::uint16_t AKey, Modifiers AMods) {
  Push(FInput.KeyEvent(EventKind::KeyUp, AKey, AMods));
}

void EmbeddedWindowSystem::Resize(Integer AClientWidth, Integer AClientHeight) {
  // A collapsed window shows nothing; the form keeps its size and picture for when it opens again.
  const bool Collapsed = AClientWidth == 0 || AClientHeight == 0;
  CheckClientSize(AClientWidth == 0 ? 1 : AClientWidth, AClientHeight == 0 ? 1 : AClientHeight);
  if (Collapsed) return;
  if (!FHasWindow) return;
  if (AClientWidth == FFrameWidth && AClientHeight == FFrameHeight) return;
  std::vector<std::uint8_t> Frame(static_cast<std::size_t>(AClientWidth) * AClientHeight * 4, 0);
  const Integer W = std::min(AClientWidth, FFrameWidth), H = std::min(AClientHeight, FFrameHeight);
  for (Integer Y = 0; Y < H; ++Y)
    std::memcpy(Frame.data() + static_cast<std::size_t>(Y) * AClientWidth * 4,
                FFrame.data() + static_cast<std::size_t>(Y) * FFrameWidth * 4, static_cast<std::size_t>(W) * 4);
  FFrame.swap(Frame);
  FFrameWidth = FOptions.ClientWidth = AClientWidth;
  FFrameHeight = FOptions.ClientHeight = AClientHeight;
  FChanged.clear();
  Event E;
  E.Kind = EventKind::Resize;
  E.Width = AClientWidth;
  E.Height = AClientHeight;
  Push(E);
}

void EmbeddedWindowSystem::RequestClose() {
  Event E;
  E.Kind = EventKind::Close;
  Push(E);
}

}  // namespace zo::backend
