/*
 * Joins forms to a host program that owns the real windows and the message loop. The host reports
 * input on an EmbeddedWindow, which turns it into events through FInput, stamps them with its id
 * and puts them in the one queue that EmbeddedWindowSystem keeps for its windows; PollEvent hands
 * them out in order. Pictures go the other way: Present takes a frame, by reference or by copying
 * the dirty parts, and the host reads it through Frame and TakeChanged. A frame held by reference
 * has to be copied by ReleaseKeptFrame before the form draws into it again.
 */
#include <zo/backend/EmbeddedWindowSystem.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include <zo/rtl/SysUtils.h>
#include <zo/backend/OwnerThread.h>

namespace zo::backend {

namespace {

// The order in which releases are sent when several held buttons turn out to be up at once.
constexpr MouseButton Buttons[] = {MouseButton::Left, MouseButton::Right, MouseButton::Middle};

// A value other than Right or Middle reads as the left button.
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

// Kinds of which the latest event replaces an earlier neighbour. Push and Compact both go by this,
// so a kind added here merges in both.
bool Mergeable(EventKind AKind) { return AKind == EventKind::MouseMove || AKind == EventKind::Resize; }

// Takes a long long so that callers can subtract two screen coordinates in the wider type and have
// the result clamped, instead of overflowing Integer first.
Integer Reach(long long AValue) {
  return static_cast<Integer>(std::clamp<long long>(AValue, -EmbeddedWindowSystem::MaxScreenReach,
                                                    EmbeddedWindowSystem::MaxScreenReach));
}

// ARect clipped to a Width x Height image; empty when they do not overlap.
TRect Clip(const TRect& ARect, Integer AWidth, Integer AHeight) {
  return IntersectionOf(ARect, {0, 0, AWidth, AHeight});
}

// What tells the form its window's client size and device scale.
Event SizeEvent(Integer AWidth, Integer AHeight, double AScale) {
  Event E;
  E.Kind = EventKind::Resize;
  E.Width = AWidth;
  E.Height = AHeight;
  E.Scale = AScale;
  return E;
}

}  // namespace

// ---- one window ------------------------------------------------------------------------------

void EmbeddedWindow::Open(const WindowOptions& AOptions) {
  FOptions = AOptions;
  FOpen = true;
  // After Close the frame is empty, so this allocates a zeroed one even when size and scale are
  // the same as before.
  Reframe(AOptions.ClientWidth, AOptions.ClientHeight, BufferScale(AOptions.ClientWidth, AOptions.ClientHeight, FScale));
}

// Drops the picture and what the form asked for (confinement, capture). FClientOrigin, FScale,
// FCursor and FInput are left alone, which CreateWindow relies on when it reopens the same window.
// A kept frame is let go without copying it.
void EmbeddedWindow::Close() {
  FOpen = false;
  FKept = {};
  FFrame.clear();
  FFrameWidth = FFrameHeight = 0;
  FChanged.Clear();
  FConfinement.reset();
  FCaptured = false;
}

// A frame of a new size or scale keeps what the old one showed at its top-left corner.
void EmbeddedWindow::Reframe(Integer AWidth, Integer AHeight, double AFrameScale) {
  const Integer DW = DevicePixels(AWidth, AFrameScale), DH = DevicePixels(AHeight, AFrameScale);
  if (DW == FFrameWidth && DH == FFrameHeight && AFrameScale == FFrameScale && !FFrame.empty()) return;
  // Has to come before the size fields change: it copies the kept frame with the old width and
  // height, and the rows copied below are then the picture that was last shown.
  ReleaseKeptFrame();
  // Zeroed, so the part the old frame did not cover is transparent until the form presents it.
  std::vector<std::uint8_t> Frame(static_cast<std::size_t>(DW) * DH * 4, 0);
  const Integer W = std::min(DW, FFrameWidth), H = std::min(DH, FFrameHeight);
  for (Integer Y = 0; Y < H; ++Y)
    std::memcpy(Frame.data() + static_cast<std::size_t>(Y) * DW * 4,
                FFrame.data() + static_cast<std::size_t>(Y) * FFrameWidth * 4, static_cast<std::size_t>(W) * 4);
  FFrame.swap(Frame);
  FFrameWidth = DW;
  FFrameHeight = DH;
  FFrameScale = AFrameScale;
  // The collected rectangles were in the old frame's pixels and would mark the wrong places in the
  // new one.
  FChanged.Clear();
}

void EmbeddedWindow::Present(const FrameView& AFrame, const std::vector<TRect>& ADirty) {
  if (!FOpen || !AFrame.Pixels) return;
  // The form renders at a new scale from the turn after SetScale: the frame follows it.
  if (AFrame.Scale != FFrameScale) Reframe(FOptions.ClientWidth, FOptions.ClientHeight, AFrame.Scale);
  // The form may still deliver a frame of an earlier size after a resize; copying stays within the
  // smaller of the two.
  const Integer W = std::min<Integer>(FFrameWidth, AFrame.Width);
  const Integer H = std::min<Integer>(FFrameHeight, AFrame.Height);
  const double S = AFrame.Scale;
  // The frame can be shown by reference when it replaces the whole picture pixel for pixel: same
  // size, scale 1 on both sides, and one dirty rectangle covering everything. The copy is then put
  // off until ReleaseKeptFrame, and not made at all if the next frame is kept too.
  if (AFrame.Kept && S == 1.0 && FFrameScale == 1.0 && AFrame.Width == FFrameWidth && AFrame.Height == FFrameHeight &&
      AnyEncloses(ADirty, Rect(0, 0, FFrameWidth, FFrameHeight))) {
    FKept = AFrame;
    AddChanged({0, 0, FFrameWidth, FFrameHeight});
    return;
  }
  // The dirty rectangles cover just a part, so the rest of the picture must first be in FFrame;
  // without this the pixels around them would date from before the kept frame.
  ReleaseKeptFrame();
  for (const TRect& Dirty : ADirty) {
    // Dirty rectangles come in client units. Left and top are rounded down so that a pixel partly
    // covered is copied too: at scale 1.5 a Left of 3 falls on 4.5 and the copy starts at pixel 4.
    const TRect Device = S == 1.0 ? Dirty
                                  : TRect{static_cast<Integer>(std::floor(Dirty.Left * S)),
                                          static_cast<Integer>(std::floor(Dirty.Top * S)),
                                          DevicePixels(Dirty.Right, S), DevicePixels(Dirty.Bottom, S)};
    const TRect R = Clip(Device, W, H);
    // A negative width would turn into a huge byte count in the cast below.
    if (R.Right <= R.Left) continue;
    const std::size_t Bytes = static_cast<std::size_t>(R.Right - R.Left) * 4;
    // Rows of FFrame are packed, while the source steps by its own Stride, so each row is copied
    // by itself.
    for (Integer Y = R.Top; Y < R.Bottom; ++Y)
      std::memcpy(FFrame.data() + (static_cast<std::size_t>(Y) * FFrameWidth + R.Left) * 4,
                  AFrame.Pixels + static_cast<std::ptrdiff_t>(Y) * AFrame.Stride + R.Left * 4, Bytes);
    AddChanged(R);
  }
}

void EmbeddedWindow::AddChanged(const TRect& ARect) { FChanged.Add(ARect); }

std::vector<TRect> EmbeddedWindow::TakeChanged() { return FChanged.Take(); }

// Copies the kept frame into the window's own pixels: the form is about to change it.
void EmbeddedWindow::ReleaseKeptFrame() {
  // Present keeps a frame only when its size equals FFrame's, and Reframe calls this before
  // changing that size, so whole rows can be copied. Clearing FKept makes a second call do
  // nothing.
  if (!FKept.Pixels) return;
  for (Integer Y = 0; Y < FFrameHeight; ++Y)
    std::memcpy(FFrame.data() + static_cast<std::size_t>(Y) * FFrameWidth * 4,
                FKept.Pixels + static_cast<std::ptrdiff_t>(Y) * FKept.Stride, static_cast<std::size_t>(FFrameWidth) * 4);
  FKept = {};
}

FrameView EmbeddedWindow::Frame() const {
  // While a frame is kept, FFrame holds an older picture, so the kept one goes first. The result
  // is a view, not a copy: it points into the form's pixels or into FFrame and goes stale once the
  // window is presented to, reframed or closed.
  if (FKept.Pixels) return {FKept.Pixels, FKept.Stride, FFrameWidth, FFrameHeight, FFrameScale};
  if (FFrame.empty()) return {};
  return {FFrame.data(), FFrameWidth * 4, FFrameWidth, FFrameHeight, FFrameScale};
}

void EmbeddedWindow::ConfineTo(const TRect* AScreenRect) {
  if (!AScreenRect) {
    FConfinement.reset();
    return;
  }
  // Kept relative to the window, so it moves with it.
  const TRect& R = *AScreenRect;
  // The subtraction is done in long long and then clamped. With the client origin at X 400, a
  // rectangle from 500 to 600 on the screen is stored as 100 to 200.
  const long long X = FClientOrigin.X, Y = FClientOrigin.Y;
  FConfinement = TRect{Reach(R.Left - X), Reach(R.Top - Y), Reach(R.Right - X), Reach(R.Bottom - Y)};
}

void EmbeddedWindow::SetClientOrigin(TPoint AScreenOrigin) {
  FSystem.FOwner.Check("EmbeddedWindow::SetClientOrigin");
  FClientOrigin = {Reach(AScreenOrigin.X), Reach(AScreenOrigin.Y)};
}

void EmbeddedWindow::Push(Event AEvent) {
  AEvent.Window = FId;
  FSystem.Push(AEvent);
}

// The right and bottom edges lie outside: a client width of 100 takes X from 0 to 99.
bool EmbeddedWindow::InsideWindow(TPoint APoint) const {
  return APoint.X >= 0 && APoint.Y >= 0 && APoint.X < FOptions.ClientWidth && APoint.Y < FOptions.ClientHeight;
}

// Sends a MouseUp, be it one the host reported or one made up for a release that went missing. Its
// callers first ask FInput whether the button is held.
void EmbeddedWindow::Release(MouseButton AButton, Integer X, Integer Y, Modifiers AMods) {
  Push(FInput.PointerEvent(EventKind::MouseUp, X, Y, AButton, AMods, Confinement()));
}

void EmbeddedWindow::PointerDown(Integer X, Integer Y, MouseButton AButton, Modifiers AMods) {
  FSystem.FOwner.Check("EmbeddedWindow::PointerDown");
  // The place is worked out without the confinement, so that a press beside the window is not
  // counted as one inside it. A closed window skips this test and queues the press.
  if (FOpen && !InsideWindow(PushedInput::Place(X, Y, std::nullopt))) {
    // Nothing of the window was pressed; whatever was held there was let go.
    for (MouseButton B : Buttons)
      if (FInput.Held(B)) Release(B, X, Y, AMods);
    return;
  }
  // Keeps presses and releases in pairs for the form: a second press of a held button first sends
  // a MouseUp at the new place.
  if (FInput.Held(AButton)) Release(AButton, X, Y, AMods);  // its release was lost
  Push(FInput.PointerEvent(EventKind::MouseDown, X, Y, AButton, AMods, Confinement()));
}

void EmbeddedWindow::PointerMove(Integer X, Integer Y, Modifiers AMods) {
  FSystem.FOwner.Check("EmbeddedWindow::PointerMove");
  Push(FInput.PointerEvent(EventKind::MouseMove, X, Y, MouseButton::Left, AMods, Confinement()));
}

// For a host that knows which buttons are down at each move. A button FInput still holds but
// AButtons does not is released before the move is sent, so the form ends its drag first. A button
// down in AButtons alone starts no press.
void EmbeddedWindow::PointerMove(Integer X, Integer Y, Modifiers AMods, HeldButtons AButtons) {
  for (MouseButton B : Buttons)
    if (FInput.Held(B) && !HeldIn(AButtons, B)) Release(B, X, Y, AMods);
  PointerMove(X, Y, AMods);
}

void EmbeddedWindow::PointerUp(Integer X, Integer Y, MouseButton AButton, Modifiers AMods) {
  FSystem.FOwner.Check("EmbeddedWindow::PointerUp");
  // A release without a held press is dropped, such as the one that follows a press PointerDown
  // refused outside the window.
  if (FInput.Held(AButton)) Release(AButton, X, Y, AMods);
}

void EmbeddedWindow::KeyDown(std::uint16_t AKey, Modifiers AMods) {
  FSystem.FOwner.Check("EmbeddedWindow::KeyDown");
  Push(FInput.KeyEvent(EventKind::KeyDown, AKey, AMods));
}

void EmbeddedWindow::KeyUp(std::uint16_t AKey, Modifiers AMods) {
  FSystem.FOwner.Check("EmbeddedWindow::KeyUp");
  Push(FInput.KeyEvent(EventKind::KeyUp, AKey, AMods));
}

void EmbeddedWindow::Resize(Integer AClientWidth, Integer AClientHeight) {
  FSystem.FOwner.Check("EmbeddedWindow::Resize");
  // A collapsed window shows nothing; the form keeps its size and picture for when it opens again.
  const bool Collapsed = AClientWidth == 0 || AClientHeight == 0;
  // Zero stands for a collapsed window and is checked as 1, so a collapse to 0 x 300 passes as 1 x
  // 300 while the other side is still checked.
  CheckClientSize(AClientWidth == 0 ? 1 : AClientWidth, AClientHeight == 0 ? 1 : AClientHeight);
  if (Collapsed || !FOpen) return;
  if (AClientWidth == FOptions.ClientWidth && AClientHeight == FOptions.ClientHeight) return;
  FOptions.ClientWidth = AClientWidth;
  FOptions.ClientHeight = AClientHeight;
  // The frame takes the new size at once, with the old picture in its corner; the form learns of
  // it when it polls the event.
  Reframe(AClientWidth, AClientHeight, BufferScale(AClientWidth, AClientHeight, FScale));
  Push(SizeEvent(AClientWidth, AClientHeight, FScale));
}

void EmbeddedWindow::SetScale(double AScale) {
  FSystem.FOwner.Check("EmbeddedWindow::SetScale");
  CheckScale(AScale);
  if (AScale == FScale) return;
  // Stored even while the window is closed, as Open uses it for the next frame. The present frame
  // is not resized here: Present does that when the first picture at the new scale arrives.
  FScale = AScale;
  if (!FOpen) return;
  Push(SizeEvent(FOptions.ClientWidth, FOptions.ClientHeight, AScale));
}

void EmbeddedWindow::RequestClose() {
  FSystem.FOwner.Check("EmbeddedWindow::RequestClose");
  // One close request per window waits in the queue; asking again before the form has polled it
  // adds nothing.
  if (FSystem.ClosePending(FId)) return;
  Event E;
  E.Kind = EventKind::Close;
  Push(E);
}

// ---- the window system ----------------------------------------------------------------------

EmbeddedWindowSystem::EmbeddedWindowSystem(Integer AScreenWidth, Integer AScreenHeight, int AMaxPendingEvents)
    : FScreenWidth(AScreenWidth), FScreenHeight(AScreenHeight), FMaxPending(std::max(AMaxPendingEvents, 4)) {}

EmbeddedWindowSystem::~EmbeddedWindowSystem() = default;

EmbeddedWindow* EmbeddedWindowSystem::Window(WindowId AWindow) {
  for (auto& W : FWindows)
    if (W->FId == AWindow) return W.get();
  return nullptr;
}

// The list is a snapshot of plain pointers; the system owns the windows, and a pointer dangles
// once CloseWindow has removed its window.
std::vector<EmbeddedWindow*> EmbeddedWindowSystem::Windows() {
  std::vector<EmbeddedWindow*> Out;
  for (auto& W : FWindows) Out.push_back(W.get());
  return Out;
}

WindowId EmbeddedWindowSystem::OpenWindow(const WindowOptions& AOptions) {
  FOwner.Check("EmbeddedWindowSystem::OpenWindow");
  CheckClientSize(AOptions.ClientWidth, AOptions.ClientHeight);
  // Ids count up and are not handed out again, so an event or call with a closed window's id does
  // not reach a later window.
  auto W = std::unique_ptr<EmbeddedWindow>(new EmbeddedWindow(*this, ++FLastId));
  // What the host set before the form showed (the origin, the scale) carries over.
  if (!FNoWindow.FOpen) {
    W->FClientOrigin = FNoWindow.FClientOrigin;
    W->FScale = FNoWindow.FScale;
  }
  W->Open(AOptions);
  // Read now, since the move below leaves W empty.
  const double scale = W->FScale;
  FWindows.push_back(std::move(W));
  // The form learns the scale as it learns a size.
  if (scale != 1.0) FWindows.back()->Push(SizeEvent(AOptions.ClientWidth, AOptions.ClientHeight, scale));
  return FLastId;
}

// Destroys the window with its pixels. Events already queued for it stay and are still polled,
// carrying an id that Window no longer finds. An unknown id removes nothing.
void EmbeddedWindowSystem::CloseWindow(WindowId AWindow) {
  std::erase_if(FWindows, [&](const std::unique_ptr<EmbeddedWindow>& W) { return W->FId == AWindow; });
}

void EmbeddedWindowSystem::CreateWindow(const WindowOptions& AOptions) {
  // Checked before Close, so that a size that fails the check leaves the current window and its
  // picture as they were.
  CheckClientSize(AOptions.ClientWidth, AOptions.ClientHeight);
  if (!FWindows.empty()) {
    // Replaced in place: the host's settings stay.
    EmbeddedWindow& W = *FWindows.back();
    W.Close();
    W.Open(AOptions);
    return;
  }
  OpenWindow(AOptions);
}

void EmbeddedWindowSystem::DestroyWindow() {
  if (!FWindows.empty()) CloseWindow(FWindows.back()->FId);
}

bool EmbeddedWindowSystem::HasWindow() const { return !FWindows.empty(); }

TPoint EmbeddedWindowSystem::ClientOrigin() const { return Last().FClientOrigin; }

// An id with no window is ignored here and in the calls below that look one up, so a form may
// still present after its window has closed.
void EmbeddedWindowSystem::PresentWindow(WindowId AWindow, const FrameView& AFrame, const std::vector<TRect>& ADirty) {
  if (EmbeddedWindow* W = Window(AWindow)) W->Present(AFrame, ADirty);
}

void EmbeddedWindowSystem::ReleaseWindowKeptFrame(WindowId AWindow) {
  if (EmbeddedWindow* W = Window(AWindow)) W->ReleaseKeptFrame();
}

void EmbeddedWindowSystem::SetWindowTitle(WindowId AWindow, const std::string& ATitle) {
  if (EmbeddedWindow* W = Window(AWindow)) W->FOptions.Title = ATitle;
}

TPoint EmbeddedWindowSystem::WindowOrigin(WindowId AWindow) const {
  for (const auto& W : FWindows)
    if (W->FId == AWindow) return W->FClientOrigin;
  return {};
}

void EmbeddedWindowSystem::SetWindowCursor(WindowId AWindow, CursorId ACursor) {
  if (EmbeddedWindow* W = Window(AWindow)) W->FCursor = ACursor;
}

// One pointer: a confinement or capture holds in one window at a time.
void EmbeddedWindowSystem::ConfineWindowCursor(WindowId AWindow, const TRect* AScreenRect) {
  // The other windows lose their confinement in the same pass. With a null rectangle, or an id
  // that matches none, no window stays confined.
  for (auto& W : FWindows) W->ConfineTo(W->FId == AWindow ? AScreenRect : nullptr);
}

void EmbeddedWindowSystem::CaptureWindowPointer(WindowId AWindow, bool ACapture) {
  // Letting go clears the flag in every window, whichever id is given.
  for (auto& W : FWindows) W->FCaptured = ACapture && W->FId == AWindow;
}

bool EmbeddedWindowSystem::PollEvent(Event& AEvent) {
  if (FEvents.empty()) return false;
  AEvent = std::move(FEvents.front());
  FEvents.pop_front();
  // Pairs with the Count in Push; without it FPendingOthers would keep growing and Compact would
  // drop events from a short queue.
  Count(AEvent, -1);
  return true;
}

void EmbeddedWindowSystem::WaitEvent(int) {
  // The host owns the loop: whatever arrives comes through it.
}

void EmbeddedWindowSystem::Wake() {
  if (OnWake) OnWake();
}

void EmbeddedWindowSystem::ShowMessageBox(const std::string& ATitle, const std::string& AText) {
  if (OnMessageBox)
    OnMessageBox(ATitle, AText);
  else
    std::fprintf(stderr, "%s: %s\n", ATitle.c_str(), AText.c_str());
}

bool EmbeddedWindowSystem::ClosePending(WindowId AWindow) const {
  return std::any_of(FEvents.begin(), FEvents.end(),
                     [&](const Event& E) { return E.Kind == EventKind::Close && E.Window == AWindow; });
}

void EmbeddedWindowSystem::Push(const Event& AEvent) {
  const EventKind Kind = AEvent.Kind;
  // Moves collapse into the latest, as toolkits compress pointer motion; so do resizes.
  if (Mergeable(Kind) && !FEvents.empty() && FEvents.back().Kind == Kind && FEvents.back().Window == AEvent.Window) {
    FEvents.back() = AEvent;
    return;
  }
  if (Kind != EventKind::MouseMove && FPendingOthers >= FMaxPending) Compact();
  FEvents.push_back(AEvent);
  Count(AEvent, 1);
}

void EmbeddedWindowSystem::Count(const Event& AEvent, int ASign) {
  if (AEvent.Kind != EventKind::MouseMove) FPendingOthers += ASign;
}

// Halves what the bound counts in one pass, so a flood costs a constant time per event: the oldest
// keys go first, then the oldest presses and releases and all but the latest resize. Moves and the
// close request stay; moves with the same buttons held, and resizes, that come to touch merge
// into the later one.
void EmbeddedWindowSystem::Compact() {
  // With FMaxPending 8 and 8 events counted, 4 must go. If 3 of them are keys, all 3 are dropped
  // and excess falls to 1, which takes the oldest press, release or outdated resize.
  int excess = FPendingOthers - FMaxPending / 2;
  const int keys = static_cast<int>(std::count_if(FEvents.begin(), FEvents.end(), IsKey));
  int keysToDrop = std::min(excess, keys);
  excess -= keysToDrop;
  // Counts the resizes from the current event to the end. One may be dropped while the number is
  // above 1, that is, while a later one is still to come.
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
    // Dropped events may leave moves or resizes side by side that were apart before, so each
    // survivor is compared with the last one kept.
    const std::size_t n = kept.size();
    if (n == 0 || kept.back().Kind != E.Kind || kept.back().Window != E.Window || !Mergeable(E.Kind)) {
      kept.push_back(std::move(E));
    } else if (E.Kind == EventKind::Resize || SameButtons(kept.back(), E)) {
      kept.back() = std::move(E);
    } else if (n >= 2 && kept[n - 2].Kind == EventKind::MouseMove && kept[n - 2].Window == E.Window) {
      // A run of moves keeps its last one and the last before it with other buttons held: where
      // a drag whose release went ended.
      kept[n - 2] = std::move(kept[n - 1]);
      kept[n - 1] = std::move(E);
    } else {
      kept.push_back(std::move(E));
    }
  }
  FEvents.swap(kept);
  // Counted afresh, since both drops and merges have changed the number.
  FPendingOthers = 0;
  for (const Event& E : FEvents) Count(E, 1);
}

void EmbeddedWindowSystem::SetClipboardText(const std::string& AText) {
  // The host's clipboard is used only when it can be both written and read. With one handler
  // alone, copied text would go to one clipboard and be pasted from another.
  if (OnSetClipboardText && OnClipboardText)
    OnSetClipboardText(AText);
  else
    IWindowSystem::SetClipboardText(AText);
}

std::string EmbeddedWindowSystem::ClipboardText() {
  return OnSetClipboardText && OnClipboardText ? OnClipboardText() : IWindowSystem::ClipboardText();
}

}  // namespace zo::backend
