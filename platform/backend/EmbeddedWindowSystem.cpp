#include <zo/backend/EmbeddedWindowSystem.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include <zo/rtl/SysUtils.h>

namespace zo::backend {

namespace {

constexpr MouseButton Buttons[] = {MouseButton::Left, MouseButton::Right, MouseButton::Middle};

bool HeldIn(const HeldButtons& AHeld, MouseButton AButton) {
  switch (AButton) {
    case MouseButton::Right: return AHeld.Right;
    case MouseButton::Middle: return AHeld.Middle;
    default: return AHeld.Left;
  }
}

bool IsKey(const Event& AEvent) {
  return AEvent.Kind == EventKind::KeyDown || AEvent.Kind == EventKind::KeyUp || AEvent.Kind == EventKind::Text;
}

bool SameButtons(const Event& A, const Event& B) {
  return A.LeftDown == B.LeftDown && A.RightDown == B.RightDown && A.MiddleDown == B.MiddleDown;
}

bool Mergeable(EventKind AKind) { return AKind == EventKind::MouseMove || AKind == EventKind::Resize; }

Integer Reach(long long AValue) {
  return static_cast<Integer>(std::clamp<long long>(AValue, -EmbeddedWindowSystem::MaxScreenReach,
                                                    EmbeddedWindowSystem::MaxScreenReach));
}

// ARect clipped to a Width x Height image; empty when they do not overlap.
TRect Clip(const TRect& ARect, Integer AWidth, Integer AHeight) {
  return IntersectionOf(ARect, {0, 0, AWidth, AHeight});
}

}  // namespace

EmbeddedWindowSystem::EmbeddedWindowSystem(Integer AScreenWidth, Integer AScreenHeight, int AMaxPendingEvents)
    : FScreenWidth(AScreenWidth), FScreenHeight(AScreenHeight), FMaxPending(std::max(AMaxPendingEvents, 4)) {}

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
  FChanged.Clear();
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

void EmbeddedWindowSystem::AddChanged(const TRect& ARect) { FChanged.Add(ARect); }

std::vector<TRect> EmbeddedWindowSystem::TakeChanged() { return FChanged.Take(); }

FrameView EmbeddedWindowSystem::Frame() const {
  if (FFrame.empty()) return {};
  return {FFrame.data(), FFrameWidth * 4, FFrameWidth, FFrameHeight};
}

bool EmbeddedWindowSystem::PollEvent(Event& AEvent) {
  if (FEvents.empty()) return false;
  AEvent = std::move(FEvents.front());
  FEvents.pop_front();
  Count(AEvent, -1);
  return true;
}

void EmbeddedWindowSystem::WaitEvent(int) {
  // The host owns the loop: whatever arrives comes through it.
}

void EmbeddedWindowSystem::Wake() {
  if (OnWake) OnWake();
}

void EmbeddedWindowSystem::ConfineCursor(const TRect* AScreenRect) {
  if (!AScreenRect) {
    FConfinement.reset();
    return;
  }
  // Kept relative to the window, so it moves with it.
  const TRect& R = *AScreenRect;
  const long long X = FClientOrigin.X, Y = FClientOrigin.Y;
  FConfinement = TRect{Reach(R.Left - X), Reach(R.Top - Y), Reach(R.Right - X), Reach(R.Bottom - Y)};
}

void EmbeddedWindowSystem::SetClientOrigin(TPoint AScreenOrigin) {
  FClientOrigin = {Reach(AScreenOrigin.X), Reach(AScreenOrigin.Y)};
}

void EmbeddedWindowSystem::ShowMessageBox(const std::string& ATitle, const std::string& AText) {
  if (OnMessageBox)
    OnMessageBox(ATitle, AText);
  else
    std::fprintf(stderr, "%s: %s\n", ATitle.c_str(), AText.c_str());
}

void EmbeddedWindowSystem::Push(const Event& AEvent) {
  const EventKind Kind = AEvent.Kind;
  // Moves collapse into the latest, as toolkits compress pointer motion; so do resizes.
  if (Mergeable(Kind) && !FEvents.empty() && FEvents.back().Kind == Kind) {
    FEvents.back() = AEvent;
    return;
  }
  if (Kind == EventKind::Close && FClosePending) return;
  if (Kind != EventKind::MouseMove && FPendingOthers >= FMaxPending) Compact();
  FEvents.push_back(AEvent);
  Count(AEvent, 1);
}

void EmbeddedWindowSystem::Count(const Event& AEvent, int ASign) {
  if (AEvent.Kind != EventKind::MouseMove) FPendingOthers += ASign;
  if (AEvent.Kind == EventKind::Close) FClosePending = ASign > 0;
}

// Halves what the bound counts in one pass, so a flood costs a constant time per event: the oldest
// keys go first, then the oldest presses and releases and all but the latest resize. Moves and the
// close request stay; moves with the same buttons held, and resizes, that come to touch merge
// into the later one.
void EmbeddedWindowSystem::Compact() {
  int excess = FPendingOthers - FMaxPending / 2;
  const int keys = static_cast<int>(std::count_if(FEvents.begin(), FEvents.end(), IsKey));
  int keysToDrop = std::min(excess, keys);
  excess -= keysToDrop;
  int resizesLeft = static_cast<int>(
      std::count_if(FEvents.begin(), FEvents.end(), [](const Event& E) { return E.Kind == EventKind::Resize; }));
  std::deque<Event> kept;
  for (Event& E : FEvents) {
    bool drop = false;
    if (IsKey(E)) {
      drop = keysToDrop > 0;
      keysToDrop -= drop;
    } else if (E.Kind == EventKind::MouseDown || E.Kind == EventKind::MouseUp ||
               (E.Kind == EventKind::Resize && resizesLeft > 1)) {
      drop = excess > 0;
      excess -= drop;
    }
    if (E.Kind == EventKind::Resize) --resizesLeft;
    if (drop) continue;
    const std::size_t n = kept.size();
    if (n == 0 || kept.back().Kind != E.Kind || !Mergeable(E.Kind)) {
      kept.push_back(std::move(E));
    } else if (E.Kind == EventKind::Resize || SameButtons(kept.back(), E)) {
      kept.back() = std::move(E);
    } else if (n >= 2 && kept[n - 2].Kind == EventKind::MouseMove) {
      // A run of moves keeps its last one and the last before it with other buttons held: where
      // a drag whose release went ended.
      kept[n - 2] = std::move(kept[n - 1]);
      kept[n - 1] = std::move(E);
    } else {
      kept.push_back(std::move(E));
    }
  }
  FEvents.swap(kept);
  FPendingOthers = 0;
  for (const Event& E : FEvents) Count(E, 1);
}

bool EmbeddedWindowSystem::InsideWindow(TPoint APoint) const {
  return APoint.X >= 0 && APoint.Y >= 0 && APoint.X < FFrameWidth && APoint.Y < FFrameHeight;
}

void EmbeddedWindowSystem::Release(MouseButton AButton, Integer X, Integer Y, Modifiers AMods) {
  Push(FInput.PointerEvent(EventKind::MouseUp, X, Y, AButton, AMods, Confinement()));
}

void EmbeddedWindowSystem::PointerDown(Integer X, Integer Y, MouseButton AButton, Modifiers AMods) {
  if (FHasWindow && !InsideWindow(PushedInput::Place(X, Y, std::nullopt))) {
    // Nothing of the window was pressed; whatever was held there was let go.
    for (MouseButton B : Buttons)
      if (FInput.Held(B)) Release(B, X, Y, AMods);
    return;
  }
  if (FInput.Held(AButton)) Release(AButton, X, Y, AMods);  // its release was lost
  Push(FInput.PointerEvent(EventKind::MouseDown, X, Y, AButton, AMods, Confinement()));
}

void EmbeddedWindowSystem::PointerMove(Integer X, Integer Y, Modifiers AMods) {
  Push(FInput.PointerEvent(EventKind::MouseMove, X, Y, MouseButton::Left, AMods, Confinement()));
}

void EmbeddedWindowSystem::PointerMove(Integer X, Integer Y, Modifiers AMods, HeldButtons AButtons) {
  for (MouseButton B : Buttons)
    if (FInput.Held(B) && !HeldIn(AButtons, B)) Release(B, X, Y, AMods);
  PointerMove(X, Y, AMods);
}

void EmbeddedWindowSystem::PointerUp(Integer X, Integer Y, MouseButton AButton, Modifiers AMods) {
  if (FInput.Held(AButton)) Release(AButton, X, Y, AMods);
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
  FChanged.Clear();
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

void EmbeddedWindowSystem::SetClipboardText(const std::string& AText) {
  if (OnSetClipboardText && OnClipboardText)
    OnSetClipboardText(AText);
  else
    IWindowSystem::SetClipboardText(AText);
}

std::string EmbeddedWindowSystem::ClipboardText() {
  return OnSetClipboardText && OnClipboardText ? OnClipboardText() : IWindowSystem::ClipboardText();
}

}  // namespace zo::backend
