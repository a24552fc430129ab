/*
 * Implements four simple visual controls: a bevelled panel, a rectangle shape, a splitter that
 * resizes its neighbour, and a picture holder. Their setters store a value and invalidate, and
 * Paint later draws from the stored state. The panel's frame settings feed both its drawing and
 * the area left for aligned children. Shapes point to a common set of looks until one needs a pen
 * and brush of its own. The splitter works from press to release, looking its neighbour up again
 * on each move.
 */
#include <zo/vcl/ExtCtrls.h>

#include <algorithm>
#include <set>

namespace zo {

namespace {

// The inset is limited to half of each side so that the result cannot turn inside out: a width of
// 5 with D = 4 gives dx = 2 and leaves one pixel.
TRect Inset(const TRect& R, Integer D) {
  const Integer dx = std::min(D, R.Width() / 2), dy = std::min(D, R.Height() / 2);
  return {R.Left + dx, R.Top + dy, R.Right - dx, R.Bottom - dy};
}

// Sets the colour alone; the caller must have made the brush solid first.
void Fill(TCanvas& ACanvas, const TRect& R, TColor AColor) {
  ACanvas.Brush().SetColor(AColor);
  ACanvas.FillRect(R);
}

// A frame of AWidth rings inside R; R shrinks by it. Each ring has the top row (without its
// last pixel) and the left column (without its last pixel) in ATop, the right column and the
// bottom row in ABottom.
void Frame3D(TCanvas& ACanvas, TRect& R, TColor ATop, TColor ABottom, Integer AWidth) {
  // Each ring is drawn one pixel thick and then cut off R, so the caller carries on inside the
  // frame. A rectangle that becomes empty ends the loop early.
  for (Integer i = 0; i < AWidth && !R.IsEmpty(); ++i) {
    Fill(ACanvas, {R.Left, R.Top, R.Right - 1, R.Top + 1}, ATop);
    Fill(ACanvas, {R.Left, R.Top, R.Left + 1, R.Bottom - 1}, ATop);
    Fill(ACanvas, {R.Right - 1, R.Top, R.Right, R.Bottom}, ABottom);
    Fill(ACanvas, {R.Left, R.Bottom - 1, R.Right, R.Bottom}, ABottom);
    R = Inset(R, 1);
  }
}

// Lowered and raised differ just in which side gets the shadow colour. bvSpace takes the same
// width as they do but in the face colour, whereas bvNone takes no width at all.
void Bevel(TCanvas& ACanvas, TRect& R, TBevelCut ACut, TColor AFace, Integer AWidth) {
  switch (ACut) {
    case bvNone: return;
    case bvLowered: Frame3D(ACanvas, R, clBtnShadow, clBtnHighlight, AWidth); return;
    case bvRaised: Frame3D(ACanvas, R, clBtnHighlight, clBtnShadow, AWidth); return;
    case bvSpace: Frame3D(ACanvas, R, AFace, AFace, AWidth); return;
  }
}

}  // namespace

// ---- TCustomPanel ---------------------------------------------------------------------------

TCustomPanel::TCustomPanel(TComponent* AOwner) : TCustomControl(AOwner) {
  // csAcceptsControls and csOpaque are added to the inherited style. Opaque is a promise that
  // Paint covers the whole client area, which lets a parent skip drawing what lies beneath.
  TControlStyle style = ControlStyle();
  style.Include(csAcceptsControls);
  style.Include(csOpaque);
  SetControlStyle(style);
  SetColor(clBtnFace);
  SetBounds(0, 0, 185, 41);
}

void TCustomPanel::SetBevelOuter(TBevelCut AValue) {
  if (AValue == FBevelOuter) return;
  FBevelOuter = AValue;
  FrameChanged();
}

void TCustomPanel::SetBevelInner(TBevelCut AValue) {
  if (AValue == FBevelInner) return;
  FBevelInner = AValue;
  FrameChanged();
}

void TCustomPanel::SetBevelWidth(Integer AValue) {
  // A width below 1 is ignored, which keeps the old one; a bevel is switched off with bvNone
  // instead.
  if (AValue < 1 || AValue == FBevelWidth) return;
  FBevelWidth = AValue;
  FrameChanged();
}

void TCustomPanel::SetBorderWidth(Integer AValue) {
  if (AValue < 0 || AValue == FBorderWidth) return;
  FBorderWidth = AValue;
  FrameChanged();
}

void TCustomPanel::SetBorderStyle(TBorderStyle AValue) {
  if (AValue == FBorderStyle) return;
  FBorderStyle = AValue;
  FrameChanged();
}

// Frame settings change AlignArea, so aligned children must be laid out again as well as the panel
// repainted.
void TCustomPanel::FrameChanged() {
  Realign();
  Invalidate();
}

// Must add up to what Paint draws from the edge inwards. With a single border, both bevels of
// width 1 and a border width of 2 the sum is 1 + 1 + 2 + 1 = 5.
Integer TCustomPanel::FrameWidth() const {
  Integer w = FBorderWidth;
  if (FBorderStyle == bsSingle) ++w;
  if (FBevelOuter != bvNone) w += FBevelWidth;
  if (FBevelInner != bvNone) w += FBevelWidth;
  return w;
}

TRect TCustomPanel::AlignArea() const { return Inset(ClientRect(), FrameWidth()); }

void TCustomPanel::Paint() {
  TCanvas& canvas = Canvas();
  // Brush state left by earlier drawing is cleared first, because Fill sets no more than the
  // colour.
  canvas.Brush().SetBitmap(nullptr);
  canvas.Brush().SetStyle(bsSolid);
  const TColor face = Color();
  Fill(canvas, ClientRect(), face);
  // Each step shrinks r: the single border, the outer bevel, the plain gap of FBorderWidth, then
  // the inner bevel. The caption gets what is left.
  TRect r = ClientRect();
  if (FBorderStyle == bsSingle) Frame3D(canvas, r, clBlack, clBlack, 1);
  Bevel(canvas, r, FBevelOuter, face, FBevelWidth);
  r = Inset(r, FBorderWidth);
  Bevel(canvas, r, FBevelInner, face, FBevelWidth);
  if (!Caption().empty()) canvas.TextRect(r, Caption(), true);
}

// ---- TShape ---------------------------------------------------------------------------------

namespace {

// The looks shapes share, each once; nullptr for a new look once there are many, so that a
// program that keeps making new ones cannot fill memory with them.
const TShapeLook* Interned(const TShapeLook& ALook) {
  // The default look is there from the start, so asking for it cannot give nullptr. Nodes of a
  // std::set keep their address when others are added and nothing is erased here, so shapes may
  // hold the returned pointer for good.
  static std::set<TShapeLook> looks{TShapeLook{}};
  constexpr size_t MaxLooks = 64;
  if (auto it = looks.find(ALook); it != looks.end()) return &*it;
  if (looks.size() >= MaxLooks) return nullptr;
  return &*looks.insert(ALook).first;
}

}  // namespace

namespace {

void ApplyLook(const TShapeLook& ALook, TPen& APen, TBrush& ABrush) {
  APen.SetColor(ALook.PenColor);
  APen.SetWidth(ALook.PenWidth);
  APen.SetStyle(ALook.PenStyle);
  ABrush.SetColor(ALook.BrushColor);
  ABrush.SetStyle(ALook.BrushStyle);
}

}  // namespace

// FLook holds either a pointer to a shared look or, with its lowest bit set, a pointer to tools
// this shape owns. The bit is free because objects of both types lie at even addresses. A new
// shape starts on the shared default look.
TShape::TShape(TComponent* AOwner)
    : TGraphicControl(AOwner), FLook(reinterpret_cast<std::uintptr_t>(Interned(TShapeLook{}))) {
  PaintOnSharedCanvas();
  SetBounds(0, 0, 65, 65);
}

// Shared looks belong to the set in Interned, so only tools of the shape's own are deleted.
TShape::~TShape() { delete OwnTools(); }

// Gives the shape its own pen and brush on first use, starting from the look it had. From then on
// it keeps them, since nothing here turns it back to a shared look.
TShape::TTools& TShape::Tools() {
  if (TTools* own = OwnTools()) return *own;
  const TShapeLook look = SharedLook();
  auto tools = std::make_unique<TTools>();
  // Done before the handlers are attached, so copying the current look does not invalidate the
  // shape. The look is read before FLook is overwritten below.
  ApplyLook(look, tools->Pen, tools->Brush);
  tools->Pen.OnChange = [this] { Invalidate(); };
  tools->Brush.OnChange = [this] { Invalidate(); };
  // Ownership passes from the unique_ptr to FLook, and the set bit records it for the destructor.
  FLook = reinterpret_cast<std::uintptr_t>(tools.release()) | 1;
  return *OwnTools();
}

TShapeLook TShape::Look() const {
  if (const TTools* own = OwnTools())
    return {own->Pen.Color(), own->Pen.Width(), own->Pen.Style(), own->Brush.Color(), own->Brush.Style()};
  return SharedLook();
}

void TShape::SetLook(const TShapeLook& AValue) {
  // While the shape has no tools of its own, a new look costs just a pointer. Once the set is
  // full, an unknown look makes Interned return nullptr and the shape falls through to its own
  // tools.
  if (!OwnTools()) {
    if (AValue == SharedLook()) return;
    if (const TShapeLook* shared = Interned(AValue)) {
      FLook = reinterpret_cast<std::uintptr_t>(shared);
      Invalidate();
      return;
    }
  }
  TTools& tools = Tools();
  // No Invalidate here: the repaint comes from the OnChange handlers that Tools attached.
  ApplyLook(AValue, tools.Pen, tools.Brush);
}

// A rectangle is the only shape there is.
void TShape::SetShape(TShapeType) {}

void TShape::Paint() {
  TCanvas& canvas = Canvas();
  if (const TTools* own = OwnTools()) {
    canvas.Pen().Assign(own->Pen);
    canvas.Brush().Assign(own->Brush);
  } else {
    // A shared look is plain values, so a temporary pen and brush carry it to the canvas.
    TPen pen;
    TBrush brush;
    ApplyLook(SharedLook(), pen, brush);
    canvas.Pen().Assign(pen);
    canvas.Brush().Assign(brush);
  }
  canvas.Rectangle(0, 0, Width(), Height());
}

void TShape::CMVisibleChanged(TMessage& AMessage) {
  TGraphicControl::CMVisibleChanged(AMessage);
  // A hidden shape does not need to hold on to a canvas.
  if (!Visible()) ReleaseCanvas();
}

// ---- TSplitter ------------------------------------------------------------------------------

TSplitter::TSplitter(TComponent* AOwner) : TGraphicControl(AOwner) {
  SetBounds(0, 0, 3, 100);
  SetAlign(alLeft);
  SetCursor(crHSplit);
}

void TSplitter::SetMinSize(Integer AValue) {
  if (AValue >= 1) FMinSize = AValue;
}

void TSplitter::Paint() {
  Canvas().Brush().SetStyle(bsSolid);
  Canvas().Brush().SetColor(Color());
  Canvas().FillRect(ClientRect());
}

// The neighbour is a visible sibling with the same alignment whose edge touches the splitter on
// the side it is aligned to. For an alLeft splitter at Left 100 that is a control whose Left +
// Width is 100. Returns nullptr without a parent, when hidden, or for other alignments.
TControl* TSplitter::FindNeighbour() const {
  TWinControl* parent = Parent();
  if (!parent || !Visible()) return nullptr;
  for (int i = 0; i < parent->ControlCount(); ++i) {
    TControl* c = parent->Controls(i);
    if (c == this || !c->Visible() || c->Align() != Align()) continue;
    switch (Align()) {
      case alLeft: if (c->Left() + c->Width() == Left()) return c; break;
      case alRight: if (c->Left() == Left() + Width()) return c; break;
      case alTop: if (c->Top() + c->Height() == Top()) return c; break;
      case alBottom: if (c->Top() == Top() + Height()) return c; break;
      default: return nullptr;
    }
  }
  return nullptr;
}

// Space along the axis between the controls aligned to the near side and those aligned to the far
// side. In a client area of 0 to 400, with the splitter ending at 103 and a right-aligned panel
// starting at 300, it is 197. Needs a parent, which a successful FindNeighbour guarantees.
Integer TSplitter::FreeSpan() const {
  TWinControl* parent = Parent();
  const TRect client = parent->ClientRect();
  const bool horizontal = Horizontal();
  Integer low = horizontal ? client.Left : client.Top;
  Integer high = horizontal ? client.Right : client.Bottom;
  for (int i = 0; i < parent->ControlCount(); ++i) {
    TControl* c = parent->Controls(i);
    if (!c->Visible()) continue;
    const TAlign a = c->Align();
    if (a == (horizontal ? alLeft : alTop)) low = std::max(low, horizontal ? c->Left() + c->Width() : c->Top() + c->Height());
    if (a == (horizontal ? alRight : alBottom)) high = std::min(high, horizontal ? c->Left() : c->Top());
  }
  return high - low;
}

void TSplitter::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  TGraphicControl::MouseDown(Button, Shift, X, Y);
  if (Button != mbLeft) return;
  TControl* neighbour = FindNeighbour();
  if (!neighbour) return;
  FDragging = true;
  // Position and size at the press are kept so that each move computes the size from the whole
  // distance dragged, not from the last step. Overshooting a limit and coming back therefore adds
  // no drift.
  FDragStart = AlongAxis(X, Y);
  FStartSize = Horizontal() ? neighbour->Width() : neighbour->Height();
}

void TSplitter::MouseMove(TShiftState Shift, Integer X, Integer Y) {
  TGraphicControl::MouseMove(Shift, X, Y);
  if (!FDragging) return;
  TControl* neighbour = FindNeighbour();
  if (!neighbour) return;
  const bool horizontal = Horizontal();
  // Dragging towards the neighbour's side shrinks it.
  const Integer delta = AlongAxis(X, Y) - FDragStart;
  const bool grows = Align() == alLeft || Align() == alTop;
  const Integer current = horizontal ? neighbour->Width() : neighbour->Height();
  // Leaves at least FMinSize free in the middle. A neighbour of 100 with 197 free and a minimum of
  // 30 may grow to 267.
  const Integer largest = current + FreeSpan() - FMinSize;
  // The upper bound is raised to FMinSize because std::clamp needs its low bound to be no greater
  // than its high one. When there is not even room for the minimum, wanted exceeds largest and the
  // next line ignores the move.
  const Integer wanted = std::clamp(grows ? FStartSize + delta : FStartSize - delta, FMinSize, std::max(FMinSize, largest));
  if (wanted == current || wanted > largest) return;
  const TRect b = neighbour->BoundsRect();
  switch (Align()) {
    case alLeft: neighbour->SetBounds(b.Left, b.Top, wanted, b.Height()); break;
    // For the right and bottom sides the far edge stays put, so the origin moves as the size
    // changes.
    case alRight: neighbour->SetBounds(b.Right - wanted, b.Top, wanted, b.Height()); break;
    case alTop: neighbour->SetBounds(b.Left, b.Top, b.Width(), wanted); break;
    case alBottom: neighbour->SetBounds(b.Left, b.Bottom - wanted, b.Width(), wanted); break;
    default: break;
  }
}

void TSplitter::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  TGraphicControl::MouseUp(Button, Shift, X, Y);
  if (Button != mbLeft || !FDragging) return;
  FDragging = false;
  // Fires once at the end of a drag, also when the size did not change.
  if (OnMoved) OnMoved(this);
}

// ---- TImage ---------------------------------------------------------------------------------

TImage::TImage(TComponent* AOwner) : TGraphicControl(AOwner) {
  // Changes made directly to the picture repaint the control through this handler.
  FPicture.OnChange = [this] { Invalidate(); };
  SetBounds(0, 0, 105, 105);
}

void TImage::Paint() {
  // Drawn at the top left corner without scaling; with no graphic nothing is drawn.
  if (TGraphic* graphic = FPicture.Graphic()) Canvas().Draw(0, 0, graphic);
}

}  // namespace zo
