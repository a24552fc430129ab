/*
 * Keeps a tree of visual controls consistent: geometry, stacking, visibility, fonts and colours
 * taken from the parent, alignment, hit testing and repaint requests. A setter typically stores
 * the new value, reports the change to the parent and asks for a repaint, which is clipped to the
 * parent's client area, shifted to form coordinates and handed to the form. A parent holds graphic
 * and windowed children in two lists, and its index covers just the graphic ones, so whatever
 * moves, hides or restacks a graphic child must also tell that index. Layout runs through the
 * parent's Realign, which calls back into SetBounds and is guarded against re-entry. The capture
 * holder and one shared paint canvas are global to all controls.
 */
#include <zo/vcl/Controls.h>

#include <algorithm>
#include <cstdint>
#include <unordered_map>

#include <zo/rtl/ScopedChange.h>
#include <zo/vcl/Forms.h>
#include "vcl/CanvasInternal.h"
#include "vcl/FormsInternal.h"
#include "vcl/ControlIndex.h"

namespace zo {

namespace {

// Not owned. TControl's destructor clears it through SetCaptureControl, so it does not outlive the
// control it points to.
TControl* gCaptureControl = nullptr;

// The child's place in a parent's list, looked for from both ends: new children sit at the top,
// and whole lists are often destroyed from the bottom.
std::vector<TControl*>::iterator FindChild(std::vector<TControl*>& AList, const TControl* AControl) {
  // The unsearched part is [low, high). It shrinks by one at both ends per turn, and with an odd
  // count the middle entry is compared twice. A child that is not in the list gives end(), which
  // callers must test before they use the result.
  size_t low = 0, high = AList.size();
  while (low < high) {
    if (AList[low] == AControl) return AList.begin() + static_cast<std::ptrdiff_t>(low);
    if (AList[high - 1] == AControl) return AList.begin() + static_cast<std::ptrdiff_t>(high - 1);
    ++low;
    --high;
  }
  return AList.end();
}

// Marks the entries of ASequence that lie off one of its longest increasing subsequences: the
// fewest that must move to turn the sorted order into this one.
std::vector<bool> OffLongestIncreasingRun(const std::vector<size_t>& ASequence) {
  // Example: {1, 2, 0}, where the old bottom entry went to the top. The tails grow to the indexes
  // 0 and 1, then the value 0 replaces the first tail. Walking back from index 1 clears indexes 1
  // and 0, so just index 2 stays marked.
  std::vector<size_t> tails;  // tails[k]: index of the smallest end of an increasing run of k + 1
  // For an entry, the index of the one before it in its run; SIZE_MAX marks the start of a run and
  // ends the walk back.
  std::vector<size_t> before(ASequence.size(), SIZE_MAX);
  for (size_t i = 0; i < ASequence.size(); ++i) {
    const auto at = std::lower_bound(tails.begin(), tails.end(), ASequence[i],
                                     [&](size_t ATail, size_t AValue) { return ASequence[ATail] < AValue; });
    // The link is taken now because tails is overwritten by later entries, while the run found so
    // far must stay readable.
    if (at != tails.begin()) before[i] = *(at - 1);
    if (at == tails.end()) tails.push_back(i);
    else *at = i;
  }
  std::vector<bool> off(ASequence.size(), true);
  // An empty sequence has no last tail and starts at SIZE_MAX, so the loop does not run.
  for (size_t i = tails.empty() ? SIZE_MAX : tails.back(); i != SIZE_MAX; i = before[i]) off[i] = false;
  return off;
}

}  // namespace

// ---- capture --------------------------------------------------------------------------------

TControl* GetCaptureControl() { return gCaptureControl; }

// Handing capture straight from one control to another calls the window system again with true;
// setting the present holder again does nothing.
void SetCaptureControl(TControl* AControl) {
  if (gCaptureControl == AControl) return;
  gCaptureControl = AControl;
  Application->WindowSystem().CaptureWindowPointer(TFormInternals::InputWindow(), AControl != nullptr);
}

// The walk starts at AControl itself, so a form is its own parent form. With ATopForm it goes on
// past the nearest form and returns the outermost one. The result is null for a null control or
// one that is in no form.
TCustomForm* GetParentForm(const TControl* AControl, bool ATopForm) {
  TCustomForm* found = nullptr;
  for (const TControl* c = AControl; c; c = c->Parent()) {
    if (auto* form = const_cast<TControl*>(c)->AsForm()) {
      found = form;
      if (!ATopForm) return found;
    }
  }
  return found;
}

// ---- canvas of a control --------------------------------------------------------------------

bool TControlCanvas::UpdateContext(DeviceContext& AContext) {
  // A canvas with no control, such as the shared one while it is not lent, finds no form here and
  // has no context.
  TCustomForm* form = GetParentForm(FControl);
  if (!form || !TFormInternals::BackBufferTarget(*form, AContext)) return false;
  const TPoint origin = FControl->FormOrigin();
  AContext.OriginX = origin.X;
  AContext.OriginY = origin.Y;
  TRect clip = AContext.Clip;
  // A control that is not showing still gets a valid context, but its empty clip keeps the drawing
  // from appearing.
  if (!FControl->Showing()) clip = {};
  if (FControl != form) {
    // The bounds are moved to the control's own origin and then to its place in the form. With
    // Left 10, Width 50 and a form origin of 110, the clip runs from 110 to 160.
    TRect own = FControl->NormalizedBoundsRect().Offset(-FControl->Left(), -FControl->Top()).Offset(origin.X, origin.Y);
    IntersectRect(clip, clip, own);
    // A child may reach past its parent, so the client area of each ancestor below the form cuts
    // the clip further.
    for (TWinControl* p = FControl->Parent(); p && p != form; p = p->Parent()) {
      const TPoint po = p->FormOrigin();
      IntersectRect(clip, clip, p->ClientRect().Offset(po.X, po.Y));
    }
  }
  if (auto paint = form->PaintClip()) IntersectRect(clip, clip, *paint);
  AContext.Clip = clip;
  return true;
}

const TFont* TControlCanvas::InitialFont() const { return FControl ? &FControl->EffectiveFont() : nullptr; }

void TControlCanvas::DrawnOn(const TRect& ADeviceRect) {
  TCustomForm* form = GetParentForm(FControl);
  // A form with a paint clip is in the middle of a paint and needs no report; drawing at other
  // times is passed on to the form.
  if (form && !form->PaintClip()) TFormInternals::DrawnOutsidePaint(*form, ADeviceRect);
}

// ---- TControl -------------------------------------------------------------------------------

TControl::TControl(TComponent* AOwner) : TComponent(AOwner) {}

// Made on first need, so a control that keeps the defaults carries no font, caption or colour of
// its own. Readers such as Color, Caption and EffectiveFont test FExtras instead of calling this.
TControl::TExtras& TControl::Extras() {
  if (FExtras) return *FExtras;
  FExtras = std::make_unique<TExtras>();
  FExtras->Font.OnChange = [this] {
    // Font() copies the parent's font into this one. Without this test that copy would count as a
    // change by the user and end ParentFont.
    if (FSyncingFont) return;
    FParentFont = false;
    Perform(CM_FONTCHANGED);
  };
  return *FExtras;
}

TControl::~TControl() {
  BeginDestroy();
  // Capture goes back while the object still exists, so that later input is not sent to a
  // destroyed control.
  if (gCaptureControl == this) SetCaptureControl(nullptr);
  TFormInternals::ControlDestroying(this);
  // Needs FParent still set: RemoveControl invalidates the area the control leaves, and that
  // request travels through the parent.
  if (FParent) FParent->RemoveControl(this);
}

void TControl::SetParent(TWinControl* AParent) {
  // Setting the same parent again leaves the stacking order alone. Otherwise the control leaves
  // the old list before it enters the new one, so it is in one parent's list at a time and arrives
  // on top.
  if (AParent == FParent) return;
  if (AParent == this) throw Exception("A control cannot be its own parent");
  if (FParent) FParent->RemoveControl(this);
  if (AParent) AParent->InsertControl(this);
}

void TControl::BringToFront() {
  if (FParent) FParent->RestackControl(this, true);
}

void TControl::SendToBack() {
  if (FParent) FParent->RestackControl(this, false);
}

void TControl::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) {
  if (ALeft == FLeft && ATop == FTop && AWidth == FWidth && AHeight == FHeight) return;
  const bool resized = AWidth != FWidth || AHeight != FHeight;
  // The old area must be invalidated before the fields change and the new one after, or the
  // control would leave its old image behind.
  InvalidateBounds(PaintedBoundsRect());
  FLeft = ALeft;
  FTop = ATop;
  FWidth = AWidth;
  FHeight = AHeight;
  InvalidateBounds(PaintedBoundsRect());
  // Comes after the fields are set, because the index reads the new bounds from the control.
  if (FParent) FParent->ChildMoved(this);
  // An aligned control does not keep the bounds it was given: the parent lays its children out
  // again and may call SetBounds on this one a second time. During a Realign this call returns at
  // once.
  if (FParent && FAlign != alNone) FParent->Realign();
  if (resized) {
    BoundsResized();
    Resize();
  }
}

void TControl::Resize() {
  if (const TNotifyEvent& handler = OnResize()) handler(this);
}

void TControl::ScaleBy(Integer M, Integer D) {
  if (M == D || D == 0) return;
  const Integer L = FLeft, T = FTop;
  // The difference of two scaled edges can leave Integer too: it wraps like the sum.
  auto span = [](Integer a, Integer b) { return WrappingSub(a, b); };
  // The size is the distance between the scaled edges, not the scaled size, so that edges which
  // met before still meet. With L 10, FWidth 20 and 3/2, the edges become 15 and 45 and the width
  // 30.
  const Integer w = span(MulDiv(WrappingAdd(L, FWidth), M, D), MulDiv(L, M, D));
  const Integer h = span(MulDiv(WrappingAdd(T, FHeight), M, D), MulDiv(T, M, D));
  SetBounds(MulDiv(L, M, D), MulDiv(T, M, D), w, h);
  // Puts the position back, so that scaling a control changes its size and not its place.
  SetBounds(L, T, FWidth, FHeight);
}

TRect TControl::NormalizedBoundsRect() const {
  // The far edges are added in 64 bits and clamped. A Left of INT32_MAX - 5 with a width of 10
  // ends at INT32_MAX instead of wrapping to a negative edge.
  const long long r = static_cast<long long>(FLeft) + FWidth, b = static_cast<long long>(FTop) + FHeight;
  auto clamp = [](long long v) { return static_cast<Integer>(std::clamp<long long>(v, INT32_MIN, INT32_MAX)); };
  return NormalizedRect(FLeft, FTop, clamp(r), clamp(b));
}

TRect TControl::PaintedBoundsRect() const {
  // PaintedRect is in the control's own coordinates and may have its edges swapped. With FLeft
  // 100, a Left of 5 and a Right of -2 give 98 to 105.
  const TRect p = PaintedRect();
  auto clamp = [](long long v) { return static_cast<Integer>(std::clamp<long long>(v, INT32_MIN, INT32_MAX)); };
  const long long l = static_cast<long long>(FLeft) + std::min(p.Left, p.Right);
  const long long t = static_cast<long long>(FTop) + std::min(p.Top, p.Bottom);
  const long long r = static_cast<long long>(FLeft) + std::max(p.Left, p.Right);
  const long long b = static_cast<long long>(FTop) + std::max(p.Top, p.Bottom);
  return {clamp(l), clamp(t), clamp(r), clamp(b)};
}

TPoint TControl::FormOrigin() const {
  TPoint p{0, 0};
  // Stops before the form, whose Left and Top are its place on the screen and not an offset within
  // itself. Without a form the sum runs up to the root.
  for (const TControl* c = this; c && !c->AsForm(); c = c->FParent) {
    p.X += c->FLeft;
    p.Y += c->FTop;
  }
  return p;
}

TPoint TControl::ClientToScreen(TPoint P) const {
  const TPoint o = FormOrigin();
  TPoint screen{0, 0};
  // A shown window is asked where it is; a form not yet shown answers with its own Left and Top.
  // Without a form just the offsets within the tree are added.
  if (TCustomForm* form = GetParentForm(this); form && form->WindowShown())
    screen = Application->WindowSystem().WindowOrigin(form->HostWindow());
  else if (TCustomForm* f = GetParentForm(this))
    screen = {f->Left(), f->Top()};
  return {P.X + o.X + screen.X, P.Y + o.Y + screen.Y};
}

TPoint TControl::ScreenToClient(TPoint P) const {
  // The mapping is a plain shift, so the screen position of the client origin is enough to undo
  // it.
  const TPoint zero = ClientToScreen({0, 0});
  return {P.X - zero.X, P.Y - zero.Y};
}

TPoint TControl::ClientToParent(TPoint P, TWinControl* AParent) const {
  // A null AParent means the direct parent. One that is not an ancestor is never met, and the walk
  // then adds up offsets to the root.
  if (!AParent) AParent = FParent;
  TPoint result = P;
  for (const TControl* c = this; c && c != AParent; c = c->FParent) {
    result.X = WrappingAdd(result.X, c->FLeft);
    result.Y = WrappingAdd(result.Y, c->FTop);
  }
  return result;
}

TPoint TControl::ParentToClient(TPoint P, TWinControl* AParent) const {
  const TPoint zero = ClientToParent({0, 0}, AParent);
  // Wrapping subtraction undoes the wrapping sums of ClientToParent exactly, even where those
  // overflowed.
  return {WrappingSub(P.X, zero.X), WrappingSub(P.Y, zero.Y)};
}

bool TControl::Showing() const {
  // One hidden ancestor is enough to hide the control, whatever its own flag says.
  for (const TControl* c = this; c; c = c->FParent)
    if (!c->FVisible) return false;
  return true;
}

void TControl::SetVisible(bool AValue) {
  if (AValue == FVisible) return;
  // InvalidateBounds ignores a hidden control. This call therefore does the work when hiding, and
  // the one after the change does it when showing.
  InvalidateBounds(NormalizedBoundsRect());
  FVisible = AValue;
  if (FParent) FParent->ChildMoved(this);
  Perform(CM_VISIBLECHANGED, AValue ? 1 : 0);
  InvalidateBounds(NormalizedBoundsRect());
  if (FParent && FAlign != alNone) FParent->Realign();
}

void TControl::CMVisibleChanged(TMessage&) {}

void TControl::SetEnabled(bool AValue) {
  if (AValue == FEnabled) return;
  FEnabled = AValue;
  Perform(CM_ENABLEDCHANGED);
}

void TControl::SetAlign(TAlign AValue) {
  if (AValue == Align()) return;
  FAlign = static_cast<std::uint8_t>(AValue);
  // Also needed on a change to alNone, since the siblings may then take the space this control
  // gave up.
  if (FParent) FParent->Realign();
}

void TControl::SetCursor(TCursor AValue) {
  if (AValue == FCursor) return;
  FCursor = AValue;
  if (TCustomForm* form = GetParentForm(this)) form->UpdateCursor();
}

TColor TControl::Color() const {
  if (FParentColor && FParent) return FParent->Color();
  return FExtras ? FExtras->Color : clWindow;
}

void TControl::SetColor(TColor AValue) {
  // A control that still follows its parent goes on even if its own colour is equal, because
  // setting a colour must end ParentColor.
  if (AValue == (FExtras ? FExtras->Color : clWindow) && !FParentColor) return;
  Extras().Color = AValue;
  FParentColor = false;
  Perform(CM_COLORCHANGED);
}

void TControl::SetParentColor(bool AValue) {
  if (AValue == FParentColor) return;
  FParentColor = AValue;
  Perform(CM_COLORCHANGED);
}

// Creates the extras here and in each ancestor it copies from, and refreshes the copy on every
// call. Use EffectiveFont for reading: it walks up the same way but allocates no extras.
TFont& TControl::Font() {
  TFont& font = Extras().Font;
  if (FParentFont && FParent) {
    const TFont& source = FParent->Font();
    FSyncingFont = true;  // a bit field: no scoped change binds to it
    font.Assign(source);
    FSyncingFont = false;
  }
  return font;
}

const TFont& TControl::EffectiveFont() const {
  // What Font would answer: a font of its own wins; while ParentFont the parents' one.
  if (FParentFont && FParent) return FParent->EffectiveFont();
  if (FExtras) return FExtras->Font;
  static const TFont standard;
  return standard;
}

void TControl::SetParentFont(bool AValue) {
  if (AValue == FParentFont) return;
  FParentFont = AValue;
  Perform(CM_FONTCHANGED);
}

const std::string& TControl::Caption() const {
  static const std::string none;
  return FExtras ? FExtras->Caption : none;
}

void TControl::SetCaption(const std::string& AValue) {
  // Compares through Caption(), so setting an empty caption on a control without extras does not
  // create them.
  if (AValue == Caption()) return;
  Extras().Caption = AValue;
  Invalidate();
}

void TControl::SetPopupMenu(TPopupMenu* AValue) {
  if (AValue == PopupMenu()) return;
  Extras().PopupMenu = AValue;
}

void TControl::SetTakesHits(bool AValue) {
  if (AValue == FTakesHits) return;
  FTakesHits = AValue;
  // The index leaves out children that take no hits when it answers hit tests, so it has to learn
  // of the change.
  if (FParent) FParent->ChildMoved(this);
}

bool TControl::MouseCapture() const { return gCaptureControl == this; }

void TControl::SetMouseCapture(bool AValue) {
  if (AValue) SetCaptureControl(this);
  else if (gCaptureControl == this) SetCaptureControl(nullptr);
}

void TControl::InvalidateBounds(const TRect& AParentRect) {
  // A hidden control shows nothing that a change of it could spoil.
  if (!FParent || !FVisible) return;
  // While a TUnionInvalidation is open on the parent, graphic children's areas are gathered in
  // parent coordinates and sent at its end. Windowed children go to the form at once.
  if (FParent->FUnionDepth > 0 && !IsWindowed()) {
    FParent->FUnion.Add(AParentRect);
    return;
  }
  TCustomForm* form = GetParentForm(this);
  if (!form || !FParent->Showing()) return;
  const TPoint po = FParent->FormOrigin();
  TRect r;
  // Clipped in parent coordinates first, then shifted. With a client width of 100 and the parent
  // at 20, a change from 90 to 120 reaches the form as 110 to 120.
  if (IntersectRect(r, AParentRect, FParent->ClientRect())) form->InvalidateFormRect(r.Offset(po.X, po.Y));
}

void TControl::Invalidate() {
  if (!FVisible) return;
  // A painted area that changed within unchanged bounds is told to the index here.
  if (FParent) FParent->ChildMoved(this);
  InvalidateBounds(PaintedBoundsRect());
}

LRESULT TControl::Perform(UINT AMsg, WPARAM AWParam, LPARAM ALParam) {
  // Handled before this returns, with no queue between. Result starts at 0, which ControlAtPos
  // reads as a miss.
  TMessage message{AMsg, AWParam, ALParam, 0};
  WndProc(message);
  return message.Result;
}

void TControl::WndProc(TMessage& AMessage) { Dispatch(AMessage); }

void TControl::Dispatch(TMessage& AMessage) {
  switch (AMessage.Msg) {
    case CM_HITTEST: CMHitTest(AMessage); break;
    case CM_VISIBLECHANGED: CMVisibleChanged(AMessage); break;
    case CM_COLORCHANGED: CMColorChanged(AMessage); break;
    case CM_ENABLEDCHANGED: CMEnabledChanged(AMessage); break;
    case CM_FONTCHANGED: CMFontChanged(AMessage); break;
    default: DefaultHandler(AMessage); break;
  }
}

void TControl::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  if (const TMouseEvent& handler = OnMouseDown()) handler(this, Button, Shift, X, Y);
}

void TControl::MouseMove(TShiftState Shift, Integer X, Integer Y) {
  if (const TMouseMoveEvent& handler = OnMouseMove()) handler(this, Shift, X, Y);
}

void TControl::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  if (const TMouseEvent& handler = OnMouseUp()) handler(this, Button, Shift, X, Y);
}

void TControl::Click() {
  // A copy: the handler may destroy this control, and with it the event.
  if (TNotifyEvent handler = OnClick()) handler(this);
}

void TControl::DblClick() {
  if (const TNotifyEvent& handler = OnDblClick()) handler(this);
}

void TControl::DoContextPopup(TPoint MousePos, bool& Handled) {
  if (const TContextPopupEvent& handler = OnContextPopup()) handler(this, MousePos, Handled);
}

// ---- TGraphicControl ------------------------------------------------------------------------

namespace {

// The canvas lent to a control that paints on the shared one, and the control painting on it.
TControlCanvas& SharedPaintCanvas() {
  // Starts without a control; PaintControl lends it one for the length of a paint.
  static TControlCanvas canvas(nullptr);
  return canvas;
}
// Null while the shared canvas is free. It lets Canvas() tell the control being painted from
// others that ask during the same paint.
const TGraphicControl* gSharedCanvasPainter = nullptr;

}  // namespace

TGraphicControl::TGraphicControl(TComponent* AOwner) : TControl(AOwner) {}
TGraphicControl::~TGraphicControl() = default;

TCanvas& TGraphicControl::Canvas() {
  // Asking outside a shared paint creates a canvas that the control keeps, and from then on
  // PaintControl uses that one.
  if (!FCanvas && gSharedCanvasPainter == this) return SharedPaintCanvas();
  if (!FCanvas) FCanvas = std::make_unique<TControlCanvas>(this);
  return *FCanvas;
}

void TGraphicControl::PaintControl() {
  // Taken by one paint at a time; a paint inside another uses a canvas of its own.
  if (FPaintsOnSharedCanvas && !FCanvas && !gSharedCanvasPainter) {
    TControlCanvas& shared = SharedPaintCanvas();
    // Both changes last until the end of this scope, so the canvas is free again for the next
    // control.
    const TScopedChange lent(shared.FControl, static_cast<TControl*>(this));
    const TScopedChange painter(gSharedCanvasPainter, static_cast<const TGraphicControl*>(this));
    // A font already made may still hold the settings of the control painted before, so it is
    // filled anew.
    if (shared.FontMade()) shared.Font().Assign(EffectiveFont());
    Paint();
    return;
  }
  // A canvas without a font makes it from the control's when text is drawn.
  if (TCanvas& canvas = Canvas(); canvas.FontMade()) canvas.Font().Assign(EffectiveFont());
  Paint();
}

// ---- TWinControl ----------------------------------------------------------------------------

TWinControl::TWinControl(TComponent* AOwner)
    : TControl(AOwner), FIndex(NewControlIndex(TControlIndexKind::Grid, FGraphicControls, ClientRect())) {}

TWinControl::~TWinControl() {
  BeginDestroy();
  // The children go first, while the lists and the index that their removal uses still exist.
  DestroyChildren();
  if (FHandle) TFormInternals::ReleaseHandle(FHandle);
}

void TWinControl::DestroyChildren() {
  // One deletion can delete other children: re-read the count each time.
  while (ControlCount() > 0) {
    // Takes the highest index, so windowed children go before graphic ones. Removing the child
    // before deleting it leaves its parent null, so its destructor does not call back here.
    TControl* child = Controls(ControlCount() - 1);
    RemoveControl(child);
    delete child;
  }
}

TControl* TWinControl::Controls(int AIndex) const {
  const int graphic = static_cast<int>(FGraphicControls.size());
  // Graphic children are numbered first, then windowed ones: with three graphic children, index 3
  // is the bottom-most windowed child.
  if (AIndex < 0 || AIndex >= ControlCount()) throw EArgumentOutOfRangeException::ForIndex(AIndex, ControlCount());
  return AIndex < graphic ? FGraphicControls[static_cast<size_t>(AIndex)]
                          : FWinControls[static_cast<size_t>(AIndex - graphic)];
}

// Expects a control that is in no parent's list; SetParent sees to that. The parent link and the
// index entry must both be in place before Invalidate, which uses the link to reach the form and
// reports the child to the index.
void TWinControl::InsertControl(TControl* AControl) {
  auto& list = AControl->IsWindowed() ? FWinControls : FGraphicControls;
  list.push_back(AControl);
  AControl->FParent = this;
  if (&list == &FGraphicControls) FIndex->Added(AControl);
  AControl->Invalidate();
  if (AControl->Align() != alNone) Realign();
}

void TWinControl::RemoveControl(TControl* AControl) {
  // Look in both lists: a control being destroyed no longer knows whether it was windowed.
  auto* list = &FGraphicControls;
  auto it = FindChild(*list, AControl);
  if (it == list->end()) {
    list = &FWinControls;
    it = FindChild(*list, AControl);
    if (it == list->end()) return;
  }
  // Must run while the control is still linked: once FParent is null, no repaint request gets
  // through. A control found in neither list was left alone above.
  AControl->Invalidate();
  if (list == &FGraphicControls) FIndex->Removed(AControl);
  list->erase(it);
  AControl->FParent = nullptr;
  if (AControl->Align() != alNone && !Destroying()) Realign();
}

void TWinControl::RestackControl(TControl* AControl, bool AToFront) {
  auto& list = AControl->IsWindowed() ? FWinControls : FGraphicControls;
  auto it = FindChild(list, AControl);
  if (it == list.end()) return;
  // The others keep their order. From A, B, C, D, moving B to the front gives A, C, D, B, and
  // moving it to the back gives B, A, C, D.
  if (AToFront) std::rotate(it, it + 1, list.end());
  else std::rotate(list.begin(), it, it + 1);
  if (&list == &FGraphicControls) FIndex->Restacked(AControl, AToFront);
  AControl->Invalidate();
}

void TWinControl::RestackControls(std::span<TControl* const> AControls, bool AToFront) {
  // Joins the repaint requests of the graphic children that move into one batch, sent when this
  // method returns.
  TUnionInvalidation changed(this);
  auto restack = [&](std::vector<TControl*>& AList, TControlIndex* AIndex) {
    std::unordered_map<const TControl*, size_t> place;
    place.reserve(AList.size());
    for (size_t i = 0; i < AList.size(); ++i) place.emplace(AList[i], i);
    std::vector<bool> named(AList.size(), false);
    std::vector<size_t> moving;
    for (TControl* c : AControls) {
      const auto it = place.find(c);
      // Names in the other list or in none are skipped, and a control named twice counts at its
      // first mention.
      if (it == place.end() || named[it->second]) continue;
      named[it->second] = true;
      moving.push_back(it->second);
    }
    if (moving.empty()) return;
    // Example: C and A are named in A, B, C, D. To the front gives 1, 3, 2, 0, so B, D, C, A; to
    // the back gives 2, 0, 1, 3, so C, A, B, D. The named ones end up in the order the caller
    // gave.
    std::vector<size_t> order;  // old places in the new order
    order.reserve(AList.size());
    if (!AToFront) order = moving;
    for (size_t i = 0; i < AList.size(); ++i)
      if (!named[i]) order.push_back(i);
    if (AToFront) order.insert(order.end(), moving.begin(), moving.end());
    // Repainting the entries off the longest run is enough, as the rest keep their order among
    // themselves. For 1, 3, 2, 0 that is the second and the last entry, D and A.
    const std::vector<bool> moved = OffLongestIncreasingRun(order);
    if (std::find(moved.begin(), moved.end(), true) == moved.end()) return;
    const std::vector<TControl*> old = AList;
    for (size_t i = 0; i < order.size(); ++i) AList[i] = old[order[i]];
    // The index takes one move at a time. To the back the moves go in reverse, because the last
    // one sent ends up lowest and that must be the first one named.
    if (AIndex) {
      if (AToFront)
        for (size_t i : moving) AIndex->Restacked(old[i], true);
      else
        for (auto it = moving.rbegin(); it != moving.rend(); ++it) AIndex->Restacked(old[*it], false);
    }
    for (size_t i = 0; i < order.size(); ++i)
      if (moved[i]) AList[i]->Invalidate();
  };
  restack(FGraphicControls, FIndex.get());
  restack(FWinControls, nullptr);
}

TControl* TWinControl::ControlAtPos(TPoint P) const {
  // Swapped out while in use: a hit-test handler may ask again.
  std::vector<TControl*> candidates = std::move(FHitScratch);
  // Drops what the last search left but keeps the storage, so repeated hit tests need not
  // allocate.
  candidates.clear();
  FIndex->At(P, candidates);
  TControl* hit = nullptr;
  for (TControl* c : candidates) {
    if (!c->Enabled()) continue;
    // The point is passed in the child's own coordinates. A result of 0 lets the next candidate
    // below be tried, so a control can be hit through the empty parts of another.
    if (c->Perform(CM_HITTEST, 0, PointToLParam({P.X - c->Left(), P.Y - c->Top()})) != 0) {
      hit = c;
      break;
    }
  }
  FHitScratch = std::move(candidates);
  return hit;
}

void TWinControl::ControlsPaintedIn(const TRect& ARect, std::vector<TControl*>& AOut) const {
  FIndex->PaintedIn(ARect, AOut);
}

void TWinControl::SetControlIndexKind(TControlIndexKind AKind) {
  // Built from the current list, so the stacking order carries over to the new index.
  FIndex = NewControlIndex(AKind, FGraphicControls, ClientRect());
}

void TWinControl::ChildMoved(TControl* AControl) {
  if (!AControl->IsWindowed()) FIndex->Moved(AControl);
}

void TWinControl::BoundsResized() {
  // The index must know the new client area before Realign moves children and reports them to it.
  FIndex->Resized(ClientRect());
  Realign();
}

TUnionInvalidation::TUnionInvalidation(TWinControl* AParent) : FParent(AParent) {
  // Scopes may nest on one parent: the outermost one starts with an empty union and its end sends
  // it. A null parent makes the scope do nothing.
  if (FParent && FParent->FUnionDepth++ == 0) FParent->FUnion.Clear();
}

TUnionInvalidation::~TUnionInvalidation() {
  if (!FParent || --FParent->FUnionDepth > 0) return;
  TCustomForm* form = GetParentForm(FParent);
  // If the parent has no form or is not showing, the gathered areas are dropped.
  if (form && FParent->Showing()) {
    const TPoint po = FParent->FormOrigin();
    for (const TRect& r : FParent->FUnion.Rects()) {
      TRect visible;
      if (IntersectRect(visible, r, FParent->ClientRect())) form->InvalidateFormRect(visible.Offset(po.X, po.Y));
    }
  }
  FParent->FUnion.Clear();
}

TWinControl* TWinControl::WindowAtPos(TPoint P) {
  // Goes from the top down and into the first window that qualifies. A hidden or disabled window
  // is passed over with everything inside it, so the point falls to a sibling below or to this
  // window; the result is never null.
  for (auto it = FWinControls.rbegin(); it != FWinControls.rend(); ++it) {
    auto* w = static_cast<TWinControl*>(*it);
    if (!w->Visible() || !w->Enabled() || !w->BoundsRect().Contains(P)) continue;
    return w->WindowAtPos({P.X - w->Left(), P.Y - w->Top()});
  }
  return this;
}

HWND TWinControl::Handle() {
  // Allocated on first request; the destructor releases a handle just where one was made.
  if (!FHandle) FHandle = TFormInternals::AllocateHandle(this);
  return FHandle;
}

TWinControl* TWinControl::FindControl(HWND AHandle) { return TFormInternals::FindHandle(AHandle); }

bool TWinControl::CanFocus() const { return Showing() && Enabled(); }

bool TWinControl::Focused() const {
  TCustomForm* form = GetParentForm(this);
  return form && form->ActiveControl() == this;
}

void TWinControl::SetFocus() {
  if (TCustomForm* form = GetParentForm(this)) form->SetActiveControl(this);
}

void TWinControl::DoEnter() {
  if (const TNotifyEvent& handler = OnEnter()) handler(this);
}

void TWinControl::DoExit() {
  if (const TNotifyEvent& handler = OnExit()) handler(this);
}

void TWinControl::KeyDown(std::uint16_t& Key, TShiftState Shift) {
  if (const TKeyEvent& handler = OnKeyDown()) handler(this, Key, Shift);
}

void TWinControl::KeyUp(std::uint16_t& Key, TShiftState Shift) {
  if (const TKeyEvent& handler = OnKeyUp()) handler(this, Key, Shift);
}

void TWinControl::Dispatch(TMessage& AMessage) {
  if (AMessage.Msg == WM_GETDLGCODE) {
    WMGetDlgCode(AMessage);
    return;
  }
  TControl::Dispatch(AMessage);
}

void TWinControl::ScrollBy(Integer DeltaX, Integer DeltaY) {
  if (DeltaX == 0 && DeltaY == 0) return;
  // Writes the positions directly instead of calling SetBounds, so there is no layout and no
  // repaint per child. The index therefore has to be told here, and one Invalidate at the end
  // covers the whole control.
  for (TControl* c : FGraphicControls) {
    c->FLeft += DeltaX;
    c->FTop += DeltaY;
    FIndex->Moved(c);
  }
  for (TControl* c : FWinControls) {
    c->FLeft += DeltaX;
    c->FTop += DeltaY;
  }
  Invalidate();
}

void TWinControl::SetParentBackground(bool AValue) {
  if (AValue == FParentBackground) return;
  FParentBackground = AValue;
  Invalidate();
}

void TWinControl::DisableAlign() { ++FAlignLevel; }

void TWinControl::EnableAlign() {
  // Calls nest, and the last EnableAlign does one layout for the changes made meanwhile. A surplus
  // call is ignored and does not drive the count below zero.
  if (FAlignLevel > 0 && --FAlignLevel == 0) Realign();
}

void TWinControl::Realign() {
  // Placing an aligned child calls SetBounds, which asks for Realign again; FAligning stops that
  // recursion.
  if (FAligning || FAlignLevel > 0 || Destroying()) return;
  const TScopedChange aligning(FAligning, true);
  // What is left for the groups still to come. In an area 100 wide and 80 high, a top child of
  // height 20 leaves 20 to 80 for the left, right and client children.
  TRect area = AlignArea();
  auto place = [&](TAlign AAlign, auto ALess, auto APlace) {
    std::vector<TControl*> children;
    for (TControl* c : FGraphicControls) if (c->Align() == AAlign && c->Visible()) children.push_back(c);
    for (TControl* c : FWinControls) if (c->Align() == AAlign && c->Visible()) children.push_back(c);
    // Stable, so children with equal edges keep their list order, graphic ones before windowed
    // ones.
    std::stable_sort(children.begin(), children.end(), ALess);
    for (TControl* c : children) APlace(c);
  };
  place(alTop, [](TControl* a, TControl* b) { return a->Top() < b->Top(); }, [&](TControl* c) {
    c->SetBounds(area.Left, area.Top, std::max(0, area.Width()), c->Height());
    // Takes the height the child has after SetBounds, so a child that settles on another height
    // still leaves no gap or overlap.
    area.Top += c->Height();
  });
  // The child whose bottom edge is lowest is placed first and gets the outermost strip; the right
  // group works the same way.
  place(alBottom, [](TControl* a, TControl* b) { return a->Top() + a->Height() > b->Top() + b->Height(); }, [&](TControl* c) {
    c->SetBounds(area.Left, area.Bottom - c->Height(), std::max(0, area.Width()), c->Height());
    area.Bottom -= c->Height();
  });
  place(alLeft, [](TControl* a, TControl* b) { return a->Left() < b->Left(); }, [&](TControl* c) {
    c->SetBounds(area.Left, area.Top, c->Width(), std::max(0, area.Height()));
    area.Left += c->Width();
  });
  place(alRight, [](TControl* a, TControl* b) { return a->Left() + a->Width() > b->Left() + b->Width(); }, [&](TControl* c) {
    c->SetBounds(area.Right - c->Width(), area.Top, c->Width(), std::max(0, area.Height()));
    area.Right -= c->Width();
  });
  // Client children each get the whole remaining area, so several of them lie on top of one
  // another.
  place(alClient, [](TControl*, TControl*) { return false; }, [&](TControl* c) {
    c->SetBounds(area.Left, area.Top, std::max(0, area.Width()), std::max(0, area.Height()));
  });
}

void TWinControl::PaintWindow() {
  TCanvas& canvas = WindowCanvas();
  canvas.Brush().SetStyle(bsSolid);
  canvas.Brush().SetColor(Color());
  canvas.FillRect(ClientRect());
}

void TCustomControl::PaintWindow() {
  // Set before Paint on each pass, so that drawing starts with the control's font whatever the
  // last pass left in the canvas.
  WindowCanvas().Font().Assign(EffectiveFont());
  Paint();
}

}  // namespace zo
