/*
 * Runs the forms and the application's message loop. Window system events and posted messages are
 * queued by TApplication and dispatched one at a time to a form, which routes them to a control,
 * or straight to the control that owns a handle. Changes only mark areas as dirty; PaintForms
 * later repaints them into each form's back buffer and presents the result to its window. Handlers
 * may pump messages, destroy controls or close forms in the middle of all this, so held pointers
 * are cleared through ControlDestroying and lists are copied or walked by index. Loop and window
 * calls belong on the thread that created the application.
 */
#include <zo/vcl/Forms.h>

#include <algorithm>
#include <cerrno>
#include <iterator>

#include <zo/backend/HeadlessWindowSystem.h>
#include <zo/backend/OwnerThread.h>
#include <zo/rtl/RectSet.h>
#include <zo/rtl/ScopedChange.h>
#include <zo/vcl/Menus.h>
#include "vcl/CanvasInternal.h"
#include "vcl/ControlIndex.h"
#include "vcl/FormBackBuffer.h"
#include "rtl/WindowsServices.h"

namespace zo {

namespace {

// Painting can invalidate more areas. The cap stops controls that do so on each paint from holding
// PaintDirty forever; what is still dirty after it waits for a later call.
constexpr int MaxPaintPasses = 4;

// Whether one of AWindows, visible and opaque, covers all of ALocal (in their parent's client
// coordinates): nothing of the parent shows there.
bool OpaqueWindowCovers(const std::vector<TControl*>& AWindows, const TRect& ALocal) {
  return std::any_of(AWindows.begin(), AWindows.end(), [&](TControl* c) {
    return c->Visible() && c->ControlStyle().Contains(csOpaque) && c->NormalizedBoundsRect().Encloses(ALocal);
  });
}

void UnionRect(cairo_region_t* ARegion, const TRect& R) {
  if (R.IsEmpty()) return;
  cairo_rectangle_int_t r{R.Left, R.Top, R.Width(), R.Height()};
  cairo_region_union_rectangle(ARegion, &r);
}

void SubtractRect(cairo_region_t* ARegion, const TRect& R) {
  if (R.IsEmpty() || cairo_region_is_empty(ARegion)) return;
  cairo_rectangle_int_t r{R.Left, R.Top, R.Width(), R.Height()};
  cairo_region_subtract_rectangle(ARegion, &r);
}

// The thread that made the application; what the message loop touches lives on it.
const backend::OwnerThread& ApplicationThread() {
  static const backend::OwnerThread thread;
  return thread;
}

// The default application title, taken from the C library's program name, with "zo" when that is
// null or empty.
std::string ProgramName() {
  const char* name = program_invocation_short_name;
  return name && *name ? name : "zo";
}

TShiftState ShiftOf(const backend::Event& E) {
  TShiftState s;
  if (E.Mods.Shift) s.Include(ssShift);
  if (E.Mods.Ctrl) s.Include(ssCtrl);
  if (E.Mods.Alt) s.Include(ssAlt);
  if (E.LeftDown) s.Include(ssLeft);
  if (E.RightDown) s.Include(ssRight);
  if (E.MiddleDown) s.Include(ssMiddle);
  return s;
}

TMouseButton ButtonOf(backend::MouseButton B) {
  switch (B) {
    case backend::MouseButton::Right: return mbRight;
    case backend::MouseButton::Middle: return mbMiddle;
    default: return mbLeft;
  }
}

}  // namespace

// ---- form -----------------------------------------------------------------------------------

TCustomForm::TCustomForm(TComponent* AOwner) : TWinControl(AOwner), FBuffer(std::make_unique<TFormBackBuffer>()) {
  SetColor(clBtnFace);
  SetParentFont(false);
  Application->RegisterForm(this);
  SetClientSize(320, 240);
}

// Children go first, while the form is still registered and can drop its pointers to them. The
// window closes in this body, before the FBuffer member is destroyed, because it may still be
// showing that buffer's surface.
TCustomForm::~TCustomForm() {
  BeginDestroy();
  DestroyChildren();
  if (FWindowShown) Application->WindowSystem().CloseWindow(FWindow);
  Application->UnregisterForm(this);
}

// Sizes from 0 to MaxClientSize are accepted; others throw before anything changes.
void TCustomForm::SetClientSize(Integer AWidth, Integer AHeight) {
  if (AWidth < 0 || AHeight < 0 || AWidth > backend::MaxClientSize || AHeight > backend::MaxClientSize)
    throw Exception("Form client size " + std::to_string(AWidth) + " x " + std::to_string(AHeight) +
                    " is out of range (0 to " + std::to_string(backend::MaxClientSize) + ")");
  SetBounds(Left(), Top(), AWidth, AHeight);
}

// The new surface starts out blank, so the whole client area is invalidated. It is made at the
// wanted scale rather than the one last achieved.
void TCustomForm::BoundsResized() {
  MakeBackBuffer(FWantedScale);
  TWinControl::BoundsResized();
  InvalidateFormRect(ClientRect());
}

// The back buffer holds device pixels; Cairo's device scale lets everything draw in logical ones.
void TCustomForm::MakeBackBuffer(double AScale) {
  // A client area of zero size still gets a surface of at least one logical pixel each way, so
  // drawing code has something to draw on.
  const Integer w = std::max(1, Width()), h = std::max(1, Height());
  const double scale = backend::BufferScale(w, h, AScale);
  const Integer dw = backend::DevicePixels(w, scale), dh = backend::DevicePixels(h, scale);
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, dw, dh);
  // The new surface is checked before the old one is touched, so a failed allocation leaves the
  // form with its previous buffer and scales.
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    throw Exception("Cannot allocate the window's back buffer of " + std::to_string(dw) + " x " + std::to_string(dh));
  }
  cairo_surface_set_device_scale(surface, scale, scale);
  // A window showing the old surface must take its copy before that surface goes.
  if (FBuffer->Lent()) ReleaseKeptFrame();
  if (FBuffer->Surface) cairo_surface_destroy(FBuffer->Surface);
  FBuffer->Surface = surface;
  // Both scales are kept: the wanted one is compared with later resize events, the actual one maps
  // logical to device pixels.
  FWantedScale = AScale;
  FDeviceScale = scale;
}

// FActiveControl changes before DoExit and DoEnter run, so their handlers already see the new
// control. Both controls are invalidated because the focus may show in how they look. AControl may
// be null, which leaves no control active.
void TCustomForm::SetActiveControl(TWinControl* AControl) {
  if (AControl == FActiveControl) return;
  TWinControl* old = FActiveControl;
  FActiveControl = AControl;
  if (old) {
    old->DoExit();
    old->Invalidate();
  }
  if (AControl) {
    AControl->DoEnter();
    AControl->Invalidate();
  }
}

void TCustomForm::SelectNext(TWinControl* ACurrent, bool AGoForward, bool ACheckTabStop) {
  std::vector<TWinControl*> order;
  // Collects windowed controls depth first, a parent before its children and siblings by TabOrder.
  // The stable sort keeps equal orders in list order. Children are visited even when their parent
  // cannot take the focus itself.
  std::function<void(TWinControl*)> collect = [&](TWinControl* AParent) {
    std::vector<TWinControl*> children;
    for (int i = 0; i < AParent->ControlCount(); ++i)
      if (auto* w = dynamic_cast<TWinControl*>(AParent->Controls(i))) children.push_back(w);
    std::stable_sort(children.begin(), children.end(),
                     [](TWinControl* a, TWinControl* b) { return a->TabOrder() < b->TabOrder(); });
    for (TWinControl* w : children) {
      if (w->CanFocus() && (!ACheckTabStop || w->TabStop())) order.push_back(w);
      collect(w);
    }
  };
  collect(this);
  if (order.empty()) return;
  auto it = std::find(order.begin(), order.end(), ACurrent);
  // A control that is not in the list starts at -1 going forward and at 0 going back, which leads
  // to the first and the last entry.
  long index = it == order.end() ? (AGoForward ? -1 : 0) : it - order.begin();
  const long n = static_cast<long>(order.size());
  // Wraps at both ends; n is added because % can give a negative result. With 3 entries, forward
  // from 2 gives 0, and back from 0 gives (-1 + 3) % 3 = 2.
  index = ((index + (AGoForward ? 1 : -1)) % n + n) % n;
  SetActiveControl(order[static_cast<size_t>(index)]);
}

void TCustomForm::Show() {
  ApplicationThread().Check("TCustomForm::Show");
  // All three centred positions use the screen: a width of 320 on a screen of 1920 gives Left 800.
  // A form larger than the screen is placed at 0 rather than at a negative position. This precedes
  // the options below, which copy the position.
  if (FPosition == poMainFormCenter || FPosition == poScreenCenter || FPosition == poDesktopCenter) {
    auto& ws = Application->WindowSystem();
    SetBounds(std::max(0, (ws.ScreenWidth() - Width()) / 2), std::max(0, (ws.ScreenHeight() - Height()) / 2),
              Width(), Height());
  }
  backend::WindowOptions options;
  options.Title = Caption();
  options.ClientWidth = Width();
  options.ClientHeight = Height();
  options.Left = Left();
  options.Top = Top();
  options.MinimizeBox = FBorderIcons.Contains(biMinimize);
  options.MaximizeBox = FBorderIcons.Contains(biMaximize);
  options.MinClientWidth = FMinClientWidth;
  options.MinClientHeight = FMinClientHeight;
  FWindow = Application->WindowSystem().OpenWindow(options);
  // Makes this the form that receives events carrying no window name.
  Application->SetWindowForm(this);
  FWindowShown = true;
  InvalidateFormRect(ClientRect());
  // Runs last, so the handler finds the window open and the first paint already requested.
  if (OnShow) OnShow(this);
}

// OnCloseQuery can refuse, which leaves everything as it was. Closing the main form also ends the
// application's loop. The form object itself is not destroyed.
void TCustomForm::Close() {
  if (OnCloseQuery) {
    bool canClose = true;
    OnCloseQuery(this, canClose);
    if (!canClose) return;
  }
  if (Application->MainForm() == this) Application->Terminate();
  if (FWindowShown) Application->WindowSystem().CloseWindow(FWindow);
  FWindowShown = false;
}

void TCustomForm::DoCreate() {
  if (FCreated) return;
  // Set before the handler runs, so a nested call cannot fire OnCreate twice.
  FCreated = true;
  if (OnCreate) OnCreate(this);
}

// ---- painting -------------------------------------------------------------------------------

void TCustomForm::InvalidateFormRect(const TRect& AFormRect) {
  ApplicationThread().Check("TCustomForm::InvalidateFormRect");
  TRect r;
  // Areas are clipped to the client area, and one wholly outside it is dropped.
  if (IntersectRect(r, AFormRect, ClientRect())) FBuffer->Dirty.Add(r);
}

// A windowed child keeps its pixels when only the form is invalidated, as a child window does: where
// an opaque one covers the client area, the form presents the back buffer again and repaints only
// what canvases drew there outside a paint pass.
void TCustomForm::Invalidate() {
  if (!Visible()) return;
  const TRect client = ClientRect();
  if (!OpaqueWindowCovers(FWinControls, client)) {
    InvalidateFormRect(client);
    return;
  }
  // Pending alone shows the existing pixels again without painting them. The Outside region is not
  // emptied here; PaintDirty takes rectangles out of it as it repaints them.
  FBuffer->Pending.Add(client);
  const int n = cairo_region_num_rectangles(FBuffer->Outside);
  for (int i = 0; i < n; ++i) {
    cairo_rectangle_int_t r;
    cairo_region_get_rectangle(FBuffer->Outside, i, &r);
    InvalidateFormRect(Bounds(r.x, r.y, r.width, r.height));
  }
}

bool TCustomForm::HasDirty() const { return !FBuffer->Dirty.Empty(); }

bool TCustomForm::HasPending() const { return !FBuffer->Pending.Empty(); }

std::vector<TRect> TCustomForm::TakeDirty() { return FBuffer->Dirty.Take(); }

void TCustomForm::PaintDirty() {
  if (!HasDirty() && !HasPending()) return;
  // Restores the previous clip on the way out, also after an exception, so a paint nested inside
  // another control's paint does not disturb the outer one.
  const TScopedChange paintClip(FPaintClip, std::optional<TRect>{});
  // Needed only before drawing. With nothing but pending areas the buffer does not change, and the
  // window may go on using it.
  if (HasDirty() && FBuffer->PrepareToDraw(FBuffer->Dirty.Rects())) ReleaseKeptFrame();
  // One drawing context for every control painted in these passes; a nested paint keeps it.
  struct TPassContext {
    TFormBackBuffer& Buffer;
    cairo_t* Own = nullptr;
    explicit TPassContext(TFormBackBuffer& ABuffer) : Buffer(ABuffer) {
      // Own stays null when an outer pass already has a context, so the nested pass neither
      // replaces nor destroys it.
      if (Buffer.PassCairo || !Buffer.Surface) return;
      Own = Buffer.PassCairo = cairo_create(Buffer.Surface);
    }
    ~TPassContext() {
      if (!Own) return;
      if (Buffer.PassCairo == Own) Buffer.PassCairo = nullptr;
      cairo_destroy(Own);
    }
  } context(*FBuffer);
  for (int pass = 0; pass < MaxPaintPasses && HasDirty(); ++pass) {
    // The list is taken before painting, so what the painting invalidates collects for the next
    // pass instead of changing the list being walked.
    const std::vector<TRect> rects = TakeDirty();
    for (const TRect& r : rects) {
      PaintTree(this, r);
      FBuffer->Pending.Add(r);
      // What was drawn here outside a paint pass has now been painted over by the controls
      // themselves.
      SubtractRect(FBuffer->Outside, r);
    }
    // An empty clip tells BackBufferTarget that no control is being painted at this moment.
    FPaintClip.reset();
  }
  PresentPending();
}

// Paints back to front: the window itself, its graphic controls, then its windowed children with
// everything inside them. AClip is in form coordinates, and each level narrows it to its own
// client area, so a child cannot be asked to paint outside its parent.
void TCustomForm::PaintTree(TWinControl* AWindow, const TRect& AClip) {
  const TPoint origin = AWindow->FormOrigin();
  TRect area;
  if (!AWindow->Showing() || !IntersectRect(area, AWindow->ClientRect().Offset(origin.X, origin.Y), AClip)) return;
  // Back to the window's own coordinates: with the origin at (10, 20), an area starting at (15,
  // 25) becomes one starting at (5, 5).
  const TRect local = area.Offset(-origin.X, -origin.Y);
  // Under an opaque windowed child that covers the whole area, nothing of this window shows.
  if (OpaqueWindowCovers(AWindow->FWinControls, local)) {
    const auto& windows = AWindow->FWinControls;
    for (size_t i = 0; i < windows.size(); ++i) PaintTree(static_cast<TWinControl*>(windows[i]), area);
    // The recursion leaves the clip at a child's area, so it is set back to this window's before
    // returning.
    FPaintClip = area;
    return;
  }
  FPaintClip = area;
  AWindow->PaintWindow();
  // Swapped out while in use: a child's paint may start another pass.
  std::vector<TControl*> painted = std::move(AWindow->FPaintScratch);
  painted.clear();
  // Collects the graphic controls that meet the area, as a snapshot: painting one may change the
  // lists it was drawn from.
  AWindow->ControlsPaintedIn(local, painted);
  for (TControl* c : painted) {
    // A child's paint may move, hide or restack a sibling (never free one).
    if (c->Parent() != AWindow || !PaintedMeets(c, local)) continue;
    // Set again for each control, since the paint of the one before may have changed it.
    FPaintClip = area;
    c->PaintControl();
  }
  // Returned so that the next paint can reuse its storage.
  AWindow->FPaintScratch = std::move(painted);
  // By index: a child's paint may change the list.
  const auto& windows = AWindow->FWinControls;
  for (size_t i = 0; i < windows.size(); ++i) PaintTree(static_cast<TWinControl*>(windows[i]), area);
  FPaintClip = area;
}

// Sends the drawn areas to the window. Without a window they are discarded, because Show
// invalidates the whole form anyway.
void TCustomForm::PresentPending() {
  if (!HasPending()) return;
  const std::vector<TRect> rects = FBuffer->Pending.Take();
  if (!FWindowShown) {
    FBuffer->Presented(false);
    return;
  }
  // Cairo must finish pending drawing before the surface's memory is read directly.
  cairo_surface_flush(FBuffer->Surface);
  backend::FrameView frame{cairo_image_surface_get_data(FBuffer->Surface), cairo_image_surface_get_stride(FBuffer->Surface),
                           cairo_image_surface_get_width(FBuffer->Surface), cairo_image_surface_get_height(FBuffer->Surface),
                           FDeviceScale};
  backend::IWindowSystem& windows = Application->WindowSystem();
  // The window may keep the buffer only if it supports that and this present replaces its whole
  // picture; otherwise it would be left with stale parts.
  frame.Kept = windows.KeepsPresentedFrames() && FBuffer->MayLend(rects);
  windows.PresentWindow(FWindow, frame, rects);
  // Records the loan, so that the next drawing first asks whether the window needs a copy.
  FBuffer->Presented(frame.Kept);
}

void TCustomForm::ReleaseKeptFrame() {
  if (FWindowShown) Application->WindowSystem().ReleaseWindowKeptFrame(FWindow);
}

// Takes logical coordinates and truncates to a device pixel: at scale 1.5, X = 3 becomes 4.5 and
// reads column 4.
ARGB TCustomForm::PixelAt(Integer X, Integer Y) const {
  if (FDeviceScale == 1.0) return UnpremultipliedPixel(FBuffer->Surface, X, Y);
  return UnpremultipliedPixel(FBuffer->Surface, static_cast<Integer>(X * FDeviceScale), static_cast<Integer>(Y * FDeviceScale));
}

// Writes the buffer in device pixels, so at a scale above 1 the image is larger than the client
// size. Returns false when the file cannot be written.
bool TCustomForm::SaveBackBuffer(const std::string& APngPath) const {
  cairo_surface_flush(FBuffer->Surface);
  return cairo_surface_write_to_png(FBuffer->Surface, APngPath.c_str()) == CAIRO_STATUS_SUCCESS;
}

bool TCustomForm::BackBufferTarget(DeviceContext& AContext) {
  if (!FBuffer || !FBuffer->Surface) return false;
  // No repainted areas are given here, so a lent buffer is copied before a canvas draws on it.
  // During a paint pass PaintDirty has already settled the loan, and this asks for nothing.
  if (FBuffer->PrepareToDraw()) ReleaseKeptFrame();
  AContext.Surface = FBuffer->Surface;
  AContext.Clip = ClientRect();
  // Shared only with what paints in the pass, and only while the buffer is the one it was made on.
  cairo_t* pass = FBuffer->PassCairo;
  // A resize during the pass replaces the surface while the pass context still targets the old
  // one, hence the comparison. Without a shared context the caller gets just the surface and the
  // clip.
  if (pass && FPaintClip && cairo_get_target(pass) == FBuffer->Surface) AContext.Shared = pass;
  return true;
}

// The drawing is shown at the next present and also remembered in Outside, because no control
// would reproduce it when the form is invalidated.
void TCustomForm::DrawnOutsidePaint(const TRect& AFormRect) {
  TRect r;
  if (IntersectRect(r, AFormRect, ClientRect())) FBuffer->Pending.Add(r);
  cairo_region_t* outside = FBuffer->Outside;
  UnionRect(outside, AFormRect);
  // Kept coarse: it is only repainted when the form is invalidated.
  if (cairo_region_num_rectangles(outside) > static_cast<int>(TRectSet::Cap)) {
    cairo_rectangle_int_t e;
    cairo_region_get_extents(outside, &e);
    // Subtracting the region from itself empties it; the bounding box then replaces the many
    // pieces. Squares of 10 at (0, 0) and (90, 90) would become one of 100 by 100, which repaints
    // more but stays cheap to track.
    cairo_region_subtract(outside, outside);
    cairo_region_union_rectangle(outside, &e);
  }
}

// Drops every pointer the form holds to the control. MouseEvent and SetMouseControl rely on this
// to notice that a handler destroyed their target.
void TCustomForm::ControlDestroying(TControl* AControl) {
  if (FActiveControl == AControl) FActiveControl = nullptr;
  if (FHoverControl == AControl) FHoverControl = nullptr;
  if (FMouseControl == AControl) FMouseControl = nullptr;
  if (FEventTarget == AControl) FEventTarget = nullptr;
  if (FPressTarget == AControl) FPressTarget = nullptr;
}

// ---- input ----------------------------------------------------------------------------------

TControl* TCustomForm::ControlAt(TPoint AFormPoint) const {
  // The cast is there because the hit test works on a non-const form; this method itself changes
  // nothing.
  auto* self = const_cast<TCustomForm*>(this);
  TWinControl* window = self->WindowAtPos(AFormPoint);
  const TPoint origin = window == this ? TPoint{0, 0} : window->FormOrigin();
  // The graphic controls of the window found are tested in that window's coordinates. Where none
  // is hit the window itself is the answer, so callers get a control even over empty space.
  TControl* graphic = window->ControlAtPos({AFormPoint.X - origin.X, AFormPoint.Y - origin.Y});
  return graphic ? graphic : window;
}

void TCustomForm::HandleEvent(const backend::Event& AEvent) {
  using backend::EventKind;
  switch (AEvent.Kind) {
    case EventKind::MouseDown:
    case EventKind::MouseMove:
    case EventKind::MouseUp:
      // A preview that returns true swallows the event before any control or capture logic sees
      // it.
      if (OnMousePreview && OnMousePreview(AEvent.Kind, ButtonOf(AEvent.Button), ShiftOf(AEvent), {AEvent.X, AEvent.Y}))
        break;
      if (LostLeftRelease(AEvent)) {
        // The release never came; end the gesture as it would have.
        backend::Event release = AEvent;
        // Built from the current event, so the made-up release happens at the pointer's present
        // position. The real event then follows as usual.
        release.Kind = EventKind::MouseUp;
        release.Button = backend::MouseButton::Left;
        release.LeftDown = false;
        MouseEvent(release);
      }
      MouseEvent(AEvent);
      break;
    case EventKind::KeyDown:
      KeyDownRouting(AEvent.Key, ShiftOf(AEvent));
      break;
    case EventKind::KeyUp: {
      std::uint16_t key = AEvent.Key;
      (FActiveControl ? FActiveControl : static_cast<TWinControl*>(this))->KeyUp(key, ShiftOf(AEvent));
      break;
    }
    case EventKind::Resize:
      // A change of scale alone needs a new buffer but no new layout.
      if (AEvent.Scale != FWantedScale && AEvent.Width == Width() && AEvent.Height == Height()) {
        MakeBackBuffer(AEvent.Scale);
        InvalidateFormRect(ClientRect());
      } else {
        // Must be set before the size changes, because BoundsResized makes the new buffer at
        // FWantedScale.
        FWantedScale = AEvent.Scale;
        SetClientSize(AEvent.Width, AEvent.Height);
      }
      break;
    case EventKind::Close:
      Close();
      break;
    case EventKind::Expose:
      // The back buffer holds what the window showed.
      FBuffer->Pending.Add(ClientRect());
      break;
    case EventKind::MouseWheel:
      if (OnMouseWheel) OnMouseWheel(this, ShiftOf(AEvent), AEvent.WheelDelta, {AEvent.X, AEvent.Y});
      break;
    case EventKind::Text:
      // Typed text goes to the active control; without one it is dropped.
      if (FActiveControl) FActiveControl->TextInput(AEvent.Text);
      break;
    case EventKind::DropFile:
      if (OnDropFile) OnDropFile(this, AEvent.Text);
      break;
  }
}

// FHeldPress is nonzero from a left press to its release. While it is, an event that reports the
// button as up, or a second left press, shows that the release was missed. A left release itself
// is the normal end and gives false.
bool TCustomForm::LostLeftRelease(const backend::Event& AEvent) const {
  using backend::EventKind;
  const bool left = AEvent.Button == backend::MouseButton::Left;
  if (!FHeldPress || (AEvent.Kind == EventKind::MouseUp && left)) return false;
  return !AEvent.LeftDown || (AEvent.Kind == EventKind::MouseDown && left);
}

// One hit test per event, and none for a move or a left release while a control holds the
// capture: the left release ends the capture before anything asks what lies under the pointer.
// Only a press (which picks its target) and a right release (which looks for a popup) ask while
// another button's capture is held.
void TCustomForm::MouseEvent(const backend::Event& AEvent) {
  using backend::EventKind;
  const TPoint p{AEvent.X, AEvent.Y};
  FLastMouse = p;
  const TShiftState shift = ShiftOf(AEvent);
  const bool left = AEvent.Button == backend::MouseButton::Left;
  // Remembered before the capture ends below, so the release still goes to the control that had
  // it.
  TControl* const captured = GetCaptureControl();
  if (AEvent.Kind == EventKind::MouseUp && left && captured) SetCaptureControl(nullptr);
  const bool asks = !GetCaptureControl() || AEvent.Kind != EventKind::MouseMove;
  // Null only for a move under capture, and then the captured control is the target, so the cases
  // below have one to use.
  TControl* under = asks ? ControlAt(p) : nullptr;
  FHoverControl = under;  // forgotten if a handler destroys it
  FHoverStale = !asks;
  auto local = [&](TControl* c) {
    const TPoint o = c == this ? TPoint{0, 0} : c->FormOrigin();
    return TPoint{p.X - o.X, p.Y - o.Y};
  };
  switch (AEvent.Kind) {
    case EventKind::MouseDown: {
      TControl* target = under;
      // Only the left button captures; its release ends the capture.
      if (left) {
        // The capture is set before MouseDown runs, so a handler that pumps messages already has
        // moves sent to this control.
        if (target->ControlStyle().Contains(csCaptureMouse)) SetCaptureControl(target);
        FPressTarget = target;
        FHeldPress = ++FPresses;
      }
      const TPoint cp = local(target);
      target->MouseDown(ButtonOf(AEvent.Button), shift, cp.X, cp.Y);
      break;
    }
    case EventKind::MouseMove: {
      TControl* target = captured ? captured : under;
      const TPoint cp = local(target);
      target->MouseMove(shift, cp.X, cp.Y);
      break;
    }
    case EventKind::MouseUp: {
      TControl* target = captured ? captured : under;
      // A click needs the press and the release on the same control, and that control must accept
      // clicks. Dragging off and letting go elsewhere gives a MouseUp but no Click.
      const bool clicked =
          left && target == under && target == FPressTarget && target->ControlStyle().Contains(csClickEvents);
      if (left) {
        // Cleared before any handler runs, so a nested pump inside Click does not take the press
        // as still held.
        FPressTarget = nullptr;
        FHeldPress = 0;
      }
      const TPoint cp = local(target);
      // A click handler may destroy the control.
      FEventTarget = target;
      if (clicked && target->ClientRect().Contains(cp)) target->Click();
      if (FEventTarget) target->MouseUp(ButtonOf(AEvent.Button), shift, cp.X, cp.Y);
      FEventTarget = nullptr;
      // FHoverControl is used instead of the local pointer because it becomes null when MouseUp
      // destroyed that control.
      if (AEvent.Button == backend::MouseButton::Right && FHoverControl) ShowContextPopup(FHoverControl, p);
      break;
    }
    default:
      break;
  }
  if (GetCaptureControl()) {
    // Under capture the control beneath the pointer does not count. It is marked stale, and
    // UpdateCursor looks it up if it is needed after the capture ends.
    FHoverControl = nullptr;
    FHoverStale = true;
  } else {
    // Enter and leave messages are held back during a capture and sent here once it has ended.
    SetMouseControl(FHoverControl);
  }
  UpdateCursor();
}

void TCustomForm::SetMouseControl(TControl* AControl) {
  if (AControl == FMouseControl) return;
  // The new control is stored before the old one is told, so a nested call sees the current state.
  TControl* left = std::exchange(FMouseControl, AControl);
  if (left) left->Perform(CM_MOUSELEAVE);
  // The leave handler may have moved the pointer on or destroyed AControl, which clears or changes
  // FMouseControl; the enter message is then not sent.
  if (FMouseControl == AControl && AControl) AControl->Perform(CM_MOUSEENTER);
}

// The popup of the first control from AUnder outwards that offers one.
void TCustomForm::ShowContextPopup(TControl* AUnder, TPoint AFormPoint) {
  for (TControl* c = AUnder; c; c = c->Parent()) {
    bool handled = false;
    const TPoint o = c == this ? TPoint{0, 0} : c->FormOrigin();
    const TPoint mp{AFormPoint.X - o.X, AFormPoint.Y - o.Y};
    c->DoContextPopup(mp, handled);
    if (handled) return;
    if (c->PopupMenu() && c->PopupMenu()->AutoPopup()) {
      c->PopupMenu()->SetPopupComponent(c);
      const TPoint sp = c->ClientToScreen(mp);
      c->PopupMenu()->Popup(sp.X, sp.Y);
      return;
    }
  }
}

void TCustomForm::UpdateCursor() {
  if (!FWindowShown) return;
  TCursor cursor = Screen->Cursor();
  // A cursor set on Screen overrides the controls' own cursors. Otherwise the capturing control
  // decides, or failing that the one under the pointer.
  if (cursor == crDefault) {
    // The hit test put off during the capture is done here, at the last known position.
    if (!GetCaptureControl() && FHoverStale) {
      FHoverControl = ControlAt(FLastMouse);
      FHoverStale = false;
    }
    TControl* c = GetCaptureControl() ? GetCaptureControl() : FHoverControl;
    if (c) cursor = c->Cursor();
  }
  Application->WindowSystem().SetWindowCursor(FWindow, cursor);
}

void TCustomForm::KeyDownRouting(std::uint16_t Key, TShiftState Shift) {
  // The form's shortcut handler comes first and can keep the key from any control.
  if (OnShortCut && OnShortCut(Key, Shift)) return;
  TWinControl* target = FActiveControl ? FActiveControl : this;
  // The four arrow codes are consecutive: left, up, right, down.
  const bool arrow = Key >= VK_LEFT && Key <= VK_DOWN;
  // Tab and the arrows move the focus unless the active control asks for them in its WM_GETDLGCODE
  // answer. When the form itself is the target they arrive as ordinary keys.
  if ((Key == VK_TAB || arrow) && target != this) {
    const LRESULT code = target->Perform(WM_GETDLGCODE);
    const LRESULT wanted = Key == VK_TAB ? DLGC_WANTTAB : DLGC_WANTARROWS;
    if ((code & (wanted | DLGC_WANTALLKEYS)) == 0) {
      // Tab visits only tab stops and goes backwards with Shift. Arrows reach any control that can
      // take the focus, with right and down going forward.
      if (Key == VK_TAB) SelectNext(target, !Shift.Contains(ssShift), true);
      else SelectNext(target, Key == VK_RIGHT || Key == VK_DOWN, false);
      return;
    }
  }
  // KeyDown takes the key by reference; a copy is passed, and what the handler leaves in it is not
  // used.
  std::uint16_t key = Key;
  target->KeyDown(key, Shift);
}

// ---- application ----------------------------------------------------------------------------

TApplication* Application = new TApplication();
TScreen* Screen = new TScreen();

// Starts with a headless window system, so WindowSystem() has an object to return before a real
// one is set.
TApplication::TApplication()
    : TComponent(nullptr), FTitle(ProgramName()), FWindowSystem(std::make_unique<backend::HeadlessWindowSystem>()) {
  // The first call creates the static owner thread object, which ties it to the thread running
  // this constructor.
  ApplicationThread();
  auto& services = WindowsServices();
  // These hooks let Windows-style functions reach the application. GetWindowRect gives false for
  // an unknown handle and leaves the rectangle alone.
  services.PostMessage = [this](HWND w, UINT m, WPARAM wp, LPARAM lp) { return PostMessage(w, m, wp, lp); };
  services.ClipCursor = [this](const TRect* r) { WindowSystem().ConfineWindowCursor(InputWindow(), r); };
  services.GetWindowRect = [this](HWND h, TRect& r) {
    TWinControl* c = FindHandle(h);
    if (!c) return false;
    const TPoint tl = c->ClientToScreen({0, 0});
    r = Bounds(tl.X, tl.Y, c->Width(), c->Height());
    return true;
  };
}

TApplication::~TApplication() { DestroyComponents(); }

backend::IWindowSystem& TApplication::WindowSystem() { return *FWindowSystem; }

void TApplication::SetWindowSystem(std::unique_ptr<backend::IWindowSystem> AWindowSystem) {
  ApplicationThread().Check("TApplication::SetWindowSystem");
  FWindowSystem = std::move(AWindowSystem);
  // The old windows went with the old window system, so they are marked as not shown instead of
  // being closed. Queued events and messages are dropped, and clearing FTerminated lets Run be
  // used again.
  for (TCustomForm* form : FForms) form->FWindowShown = false;
  FWindowForm = nullptr;
  FPosted.clear();
  FInput.clear();
  FTerminated = false;
}

void TApplication::FormCreated(TCustomForm* AForm) {
  // The first form created becomes the main form. This is set before OnCreate runs, so a form
  // created inside that handler does not take its place.
  if (!FMainForm) FMainForm = AForm;
  AForm->DoCreate();
}

void TApplication::RegisterForm(TCustomForm* AForm) {
  ApplicationThread().Check("TApplication::RegisterForm");
  FForms.push_back(AForm);
}

// Goes to all forms rather than just the control's own, since any of them may hold a pointer to
// it.
void TApplication::ControlDestroying(TControl* AControl) {
  for (TCustomForm* form : FForms) form->ControlDestroying(AControl);
}

void TApplication::UnregisterForm(TCustomForm* AForm) {
  FForms.erase(std::remove(FForms.begin(), FForms.end(), AForm), FForms.end());
  if (FMainForm == AForm) FMainForm = nullptr;
  if (FWindowForm == AForm) FWindowForm = nullptr;
  if (FInputForm == AForm) FInputForm = nullptr;
}

// The form that last received input, as long as its window is open; otherwise the form shown last.
TCustomForm* TApplication::InputForm() const {
  return FInputForm && FInputForm->FWindowShown ? FInputForm : FWindowForm;
}

backend::WindowId TApplication::InputWindow() const {
  const TCustomForm* form = InputForm();
  return form ? form->FWindow : 0;
}

// Events from a window system with one window name none: they are for the form shown last.
TCustomForm* TApplication::FormOfWindow(backend::WindowId AWindow) const {
  if (AWindow == 0) return FWindowForm;
  for (TCustomForm* form : FForms)
    if (form->FWindowShown && form->FWindow == AWindow) return form;
  return nullptr;
}

HWND TApplication::AllocateHandle(TWinControl* AControl) {
  // Handles are counted up rather than reused, so a message posted to a destroyed control cannot
  // reach a newer one.
  const HWND handle = FNextHandle++;
  FHandles.emplace_back(handle, AControl);
  return handle;
}

void TApplication::ReleaseHandle(HWND AHandle) {
  std::erase_if(FHandles, [AHandle](const auto& entry) { return entry.first == AHandle; });
}

TWinControl* TApplication::FindHandle(HWND AHandle) const {
  for (const auto& [handle, control] : FHandles)
    if (handle == AHandle) return control;
  return nullptr;
}

bool TApplication::PostMessage(HWND AWnd, UINT AMsg, WPARAM AWParam, LPARAM ALParam) {
  ApplicationThread().Check("TApplication::PostMessage");
  // A message to an unknown handle is refused at once. One that is accepted may still find its
  // control gone when it is dispatched.
  if (!FindHandle(AWnd)) return false;
  TQueued item;
  item.Wnd = AWnd;
  item.Message = {AMsg, AWParam, ALParam, 0};
  FPosted.push_back(item);
  // Without this a loop already waiting for events would not notice the message.
  FWindowSystem->Wake();
  return true;
}

void TApplication::PullInput() {
  backend::Event event;
  while (FWindowSystem->PollEvent(event)) {
    TQueued item;
    item.IsInput = true;
    item.Input = event;
    FInput.push_back(item);
  }
}

void TApplication::DispatchQueued(TQueued& AItem) {
  if (AItem.IsInput) {
    TCustomForm* form = FormOfWindow(AItem.Input.Window);
    if (!form) return;
    // While a control of one form holds the pointer, another form's pointer events are not its.
    const auto kind = AItem.Input.Kind;
    const bool pointer = kind == backend::EventKind::MouseDown || kind == backend::EventKind::MouseMove ||
                         kind == backend::EventKind::MouseUp;
    // Keyboard and other events are not held back by a capture.
    TControl* capture = GetCaptureControl();
    if (pointer && capture && GetParentForm(capture) != form) return;
    // Set before the handler runs, so calls such as ClipCursor made inside it act on the window
    // the event came from.
    FInputForm = form;
    form->HandleEvent(AItem.Input);
    return;
  }
  // The handle is looked up again at dispatch; a control destroyed since the message was posted is
  // passed over.
  if (TWinControl* target = FindHandle(AItem.Wnd)) target->WndProc(AItem.Message);
}

void TApplication::PaintForms() {
  const auto start = FrameNow();
  bool painted = false;
  // Walks a copy, because a paint handler may create or destroy forms. The check below skips those
  // that have left the real list since, without touching them.
  for (TCustomForm* form : std::vector<TCustomForm*>(FForms)) {
    if (std::find(FForms.begin(), FForms.end(), form) == FForms.end()) continue;
    if (!form->HasDirty() && !form->HasPending()) continue;
    painted = true;
    try {
      form->PaintDirty();
    } catch (const std::exception& e) {
      // An exception in one form's paint does not stop the others, provided someone takes it.
      // Otherwise it goes on to the caller.
      if (!TakeEscaped(e)) throw;
    }
  }
  if (!painted) return;
  FLastFrame = FrameNow();
  // A pass slower than a frame leaves the nested pumps seven times its length to themselves, so
  // painting a large drawing takes at most an eighth of the work it shows: each such pass paints
  // everything it covers again, which the pass at the end repaints anyway.
  FFrameGap = std::max<std::chrono::nanoseconds>(FFrameInterval, 7 * (FLastFrame - start));
}

std::chrono::steady_clock::time_point TApplication::FrameNow() const {
  return FFrameClock ? FFrameClock() : std::chrono::steady_clock::now();
}

// Decides whether a nested pump may paint. The handler must have been busy for FBusyDelay, and the
// last frame must be FFrameGap ago: after a 40 ms pass that is at least 280 ms.
bool TApplication::FrameDue() {
  // PaintForms passes over forms with nothing to paint.
  const auto now = FrameNow();
  return now - FTurnStart >= FBusyDelay && now - FLastFrame >= FFrameGap;
}

// Only the outermost pump starts the measurement, so nested pumps count from when the current turn
// began. It must be called before the depth is raised.
void TApplication::MarkTurnStart() {
  if (FPumpDepth == 0) FTurnStart = FrameNow();
}

void TApplication::SetFrameClock(TFrameClock AClock) {
  FFrameClock = std::move(AClock);
  // Times from different clocks cannot be compared, so the last frame and the gap start over.
  FLastFrame = {};
  FFrameGap = FFrameInterval;
}

bool TApplication::TakeNext(TQueued& AItem) {
  // Posted messages go before input, each queue in order of arrival.
  std::deque<TQueued>& queue = FPosted.empty() ? FInput : FPosted;
  if (queue.empty()) return false;
  AItem = queue.front();
  queue.pop_front();
  return true;
}

void TApplication::ProcessMessages() {
  ApplicationThread().Check("TApplication::ProcessMessages");
  MarkTurnStart();
  // Counts this pump until it returns or throws. A depth above 1 means it was called from inside a
  // handler.
  const TScopedChange depth(FPumpDepth, FPumpDepth + 1);
  const bool nested = FPumpDepth > 1;
  for (;;) {
    // Input is pulled again before each item, so events that arrive while a handler runs are
    // handled in this same turn.
    PullInput();
    TQueued item;
    if (!TakeNext(item)) break;
    try {
      DispatchQueued(item);
    } catch (const std::exception& e) {
      if (!TakeEscaped(e)) throw;
    }
    // Inside a handler, what was drawn waits for the frame (or for the outermost pump).
    if (!nested)
      for (TCustomForm* form : FForms) form->PresentPending();
  }
  // Runs before painting, so that what the actions change is part of the same frame.
  if (!nested) RunTurnEnd();
  if (!nested || FrameDue()) PaintForms();
  // What the actions or the paint pass queued needs another turn.
  if (!nested && !FAtTurnEnd.empty()) FWindowSystem->Wake();
}

void TApplication::QueueAtTurnEnd(std::function<void()> AAction) {
  FAtTurnEnd.push_back(std::move(AAction));
  // Inside a pump no wake is needed here, because the outermost ProcessMessages does it when
  // actions remain.
  if (FPumpDepth == 0) FWindowSystem->Wake();
}

void TApplication::RunTurnEnd() {
  // What the actions queue waits for the next turn, so a handler that keeps changing things
  // cannot hold the loop here.
  std::vector<std::function<void()>> actions;
  actions.swap(FAtTurnEnd);
  for (std::size_t i = 0; i < actions.size(); ++i) {
    try {
      actions[i]();
    } catch (const std::exception& e) {
      // An exception that is taken does not keep the remaining actions from running.
      if (TakeEscaped(e)) continue;
      // On its way to the host's call: the actions after it run at the next turn.
      FAtTurnEnd.insert(FAtTurnEnd.begin(), std::make_move_iterator(actions.begin() + static_cast<std::ptrdiff_t>(i) + 1),
                        std::make_move_iterator(actions.end()));
      throw;
    }
  }
}

void TApplication::Run() {
  ApplicationThread().Check("TApplication::Run");
  // Returns at once when no form has been created, as there would be nothing to close and so end
  // the loop.
  if (!FMainForm) return;
  // While this is set, exceptions without an OnException handler are shown to the user; see
  // TakeEscaped.
  const TScopedChange running(FRunning, true);
  FMainForm->Show();
  while (!FTerminated) {
    ProcessMessages();
    // Checked again so that OnIdle does not run and the loop does not wait for another event after
    // termination.
    if (FTerminated) break;
    if (FPosted.empty() && FInput.empty() && OnIdle) OnIdle(this);
    // The queues are tested again because OnIdle may have posted something. Waiting with turn-end
    // actions outstanding would delay them until the next event.
    if (FPosted.empty() && FInput.empty() && FAtTurnEnd.empty()) FWindowSystem->WaitEvent(-1);
  }
}

void TApplication::HandleException(const std::exception& AException) {
  FWindowSystem->ShowMessageBox(FTitle, AException.what());
}

// Returns true when the exception was dealt with. OnException comes first, then a message box
// while Run is active. Outside Run it gives false, so a host that pumps messages itself gets the
// exception rethrown by the caller.
bool TApplication::TakeEscaped(const std::exception& AException) {
  if (OnException) {
    OnException(this, AException);
    return true;
  }
  if (!FRunning) return false;
  HandleException(AException);
  return true;
}

// ---- screen ---------------------------------------------------------------------------------

void TScreen::SetCursor(TCursor AValue) {
  if (AValue == FCursor) return;
  FCursor = AValue;
  // All forms are asked, but those without an open window return at once.
  for (TCustomForm* form : Application->FForms) form->UpdateCursor();
}

Integer TScreen::Width() const { return Application->WindowSystem().ScreenWidth(); }
Integer TScreen::Height() const { return Application->WindowSystem().ScreenHeight(); }

}  // namespace zo
