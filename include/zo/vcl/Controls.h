#pragma once
// Controls: bounds, parents and stacking, messages, input methods, painting, alignment.
#include <zo/rtl/HostMacrosBegin.h>

#include <array>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include <zo/rtl/RectSet.h>
#include <zo/vcl/Classes.h>
#include <zo/vcl/ControlIndex.h>
#include <zo/vcl/Graphics.h>
#include <zo/vcl/Messages.h>

namespace zo {

class TControlIndex;

/// Where a control places itself in its parent: along an edge, filling what is left (alClient), or
/// where it is put (alNone).
enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom };
/// A mouse button, as controls receive it.
enum TMouseButton { mbLeft, mbRight, mbMiddle };
enum TBorderStyle { bsNone, bsSingle };

/// A cursor number: crDefault, crArrow, crSizeAll, ...
using TCursor = int;
constexpr TCursor crDefault = 0, crNone = -1, crArrow = -2, crCross = -3, crIBeam = -4,
                  crSizeNESW = -6, crSizeNS = -7, crSizeNWSE = -8, crSizeWE = -9, crHSplit = -14,
                  crVSplit = -15, crHandPoint = -21, crSizeAll = -22;

enum TControlStyleItem {
  csAcceptsControls, csCaptureMouse, csClickEvents, csOpaque, csSetCaption, csDoubleClicks
};
using TControlStyle = TSet<TControlStyleItem, std::uint8_t>;

class TControl;
class TWinControl;
class TCustomForm;
class TPopupMenu;

/// Handlers of pointer and key events: the control, then what happened.
using TMouseEvent = std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, Integer X, Integer Y)>;
using TMouseMoveEvent = std::function<void(TObject* Sender, TShiftState Shift, Integer X, Integer Y)>;
using TKeyEvent = std::function<void(TObject* Sender, std::uint16_t& Key, TShiftState Shift)>;
using TContextPopupEvent = std::function<void(TObject* Sender, TPoint MousePos, bool& Handled)>;

/// A canvas that draws on a control's area of its form's back buffer, clipped to the control and
/// its parents' client areas (and, during a paint pass, to the area being repainted).
class TControlCanvas : public TCanvas {
 public:
  explicit TControlCanvas(TControl* AControl) : FControl(AControl) {}

 protected:
  bool UpdateContext(DeviceContext& AContext) override;
  void DrawnOn(const TRect& ADeviceRect) override;
  const TFont* InitialFont() const override;

 private:
  friend class TGraphicControl;
  TControl* FControl;
};

/// A control: a rectangle on a parent window that paints itself and takes pointer input. Its owner
/// destroys it; its parent shows it.
class TControl : public TComponent {
 public:
  /// A control owned by AOwner, without a parent.
  explicit TControl(TComponent* AOwner);
  /// Leaves the parent (repainting where it was) and is forgotten by the forms.
  ~TControl() override;

  // Parent and stacking.
  /// The window the control lies on, or nullptr.
  TWinControl* Parent() const { return FParent; }
  /// Moves the control onto AParent (on top of its siblings), or off any parent with nullptr.
  virtual void SetParent(TWinControl* AParent);
  /// Puts the control above its siblings of its kind.
  void BringToFront();
  /// Puts the control below its siblings of its kind.
  void SendToBack();

  /// Bounds, in the parent's client coordinates. Every setter goes through SetBounds.
  Integer Left() const { return FLeft; }
  /// The top edge in the parent's client coordinates.
  Integer Top() const { return FTop; }
  /// The width (negative while a resize turns it over).
  Integer Width() const { return FWidth; }
  /// The height (negative while a resize turns it over).
  Integer Height() const { return FHeight; }
  /// Moves the left edge through SetBounds.
  void SetLeft(Integer AValue) { SetBounds(AValue, FTop, FWidth, FHeight); }
  /// Moves the top edge through SetBounds.
  void SetTop(Integer AValue) { SetBounds(FLeft, AValue, FWidth, FHeight); }
  /// Sets the width through SetBounds.
  void SetWidth(Integer AValue) { SetBounds(FLeft, FTop, AValue, FHeight); }
  /// Sets the height through SetBounds.
  void SetHeight(Integer AValue) { SetBounds(FLeft, FTop, FWidth, AValue); }
  /// Stores negative sizes unchanged; does nothing when the bounds are unchanged.
  virtual void SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight);
  /// The bounds as a rectangle.
  TRect BoundsRect() const { return Bounds(FLeft, FTop, FWidth, FHeight); }
  /// The bounds with a negative extent turned positive, kept within the 32-bit range.
  TRect NormalizedBoundsRect() const;
  /// SetBounds from a rectangle.
  void SetBoundsRect(const TRect& R) { SetBounds(R.Left, R.Top, R.Width(), R.Height()); }
  /// The client area in the control's own coordinates.
  virtual TRect ClientRect() const { return {0, 0, FWidth, FHeight}; }
  /// The client area's width.
  Integer ClientWidth() const { return ClientRect().Width(); }
  /// The client area's height.
  Integer ClientHeight() const { return ClientRect().Height(); }
  /// Scales the size (by the distance of the far edges) and keeps the position.
  void ScaleBy(Integer M, Integer D);

  // Coordinates.
  /// A point of the client area in screen coordinates.
  TPoint ClientToScreen(TPoint P) const;
  /// A screen point in the client area's coordinates.
  TPoint ScreenToClient(TPoint P) const;
  /// A point of the client area in AParent's coordinates (nullptr: the parent).
  TPoint ClientToParent(TPoint P, TWinControl* AParent = nullptr) const;
  /// A point of AParent (nullptr: the parent) in the client area's coordinates.
  TPoint ParentToClient(TPoint P, TWinControl* AParent = nullptr) const;
  /// The control's client origin in its form's client coordinates.
  TPoint FormOrigin() const;

  // State.
  /// Whether the control shows (when its parents do).
  bool Visible() const { return FVisible; }
  /// Shows or hides the control.
  void SetVisible(bool AValue);
  /// SetVisible(true).
  void Show() { SetVisible(true); }
  /// SetVisible(false).
  void Hide() { SetVisible(false); }
  /// Visible, and so are all its parents.
  bool Showing() const;
  /// Whether the control takes input.
  bool Enabled() const { return FEnabled; }
  /// Sets Enabled.
  void SetEnabled(bool AValue);
  /// Where the control places itself in its parent.
  TAlign Align() const { return static_cast<TAlign>(FAlign); }
  /// Sets Align and lays the parent out again.
  void SetAlign(TAlign AValue);
  /// The cursor shown over the control.
  TCursor Cursor() const { return FCursor; }
  /// Sets Cursor.
  void SetCursor(TCursor AValue);
  /// The background colour (the parent's while ParentColor).
  TColor Color() const;
  /// Sets Color (and ends ParentColor).
  void SetColor(TColor AValue);
  /// Whether the control takes its parent's colour.
  bool ParentColor() const { return FParentColor; }
  /// Sets ParentColor.
  void SetParentColor(bool AValue);
  /// The font of the caption.
  TFont& Font();
  /// Whether the control takes its parent's font.
  bool ParentFont() const { return FParentFont; }
  /// Sets ParentFont.
  void SetParentFont(bool AValue);
  /// The caption, UTF-8.
  const std::string& Caption() const;
  /// Sets Caption.
  void SetCaption(const std::string& AValue);
  /// The menu a right click opens, or nullptr.
  TPopupMenu* PopupMenu() const { return FExtras ? FExtras->PopupMenu : nullptr; }
  /// Sets PopupMenu (not owned).
  void SetPopupMenu(TPopupMenu* AValue);
  /// How the control behaves (captures the pointer, takes clicks, ...).
  TControlStyle ControlStyle() const { return FControlStyle; }
  /// Sets ControlStyle.
  void SetControlStyle(TControlStyle AValue) { FControlStyle = AValue; }
  /// Whether the control can take a hit at all; a graphic control that never does (answers
  /// CM_HITTEST with no hit wherever it is asked) says so, and ControlAtPos passes it by without
  /// asking. Windowed controls ignore it.
  bool TakesHits() const { return FTakesHits; }
  /// Sets TakesHits.
  void SetTakesHits(bool AValue);
  /// Whether the control has the pointer captured.
  bool MouseCapture() const;
  /// Captures the pointer for the control, or frees it.
  void SetMouseCapture(bool AValue);

  /// Marks the control's area for repainting. A control whose painted area changes while its
  /// bounds stay calls it afterwards, so that culling learns the new area.
  virtual void Invalidate();
  /// The part of the client area the control really paints; invalidation and culling use it.
  virtual TRect PaintedRect() const { return ClientRect(); }
  /// PaintedRect in the parent's coordinates, normalised and kept within the 32-bit range.
  TRect PaintedBoundsRect() const;

  // Messages.
  /// Sends a message to the control at once and returns its result.
  LRESULT Perform(UINT AMsg, WPARAM AWParam = 0, LPARAM ALParam = 0);
  virtual void WndProc(TMessage& AMessage);
  virtual void Dispatch(TMessage& AMessage);
  virtual void DefaultHandler(TMessage& /*AMessage*/) {}
  virtual bool IsWindowed() const { return false; }
  /// The control as a top-level form, or nullptr; cheaper than a dynamic_cast on hot paths.
  virtual TCustomForm* AsForm() { return nullptr; }
  const TCustomForm* AsForm() const { return const_cast<TControl*>(this)->AsForm(); }

  // Pointer input. The form calls these with client coordinates of the control; the base
  // versions fire OnMouseDown, OnMouseMove and OnMouseUp, and an override calls them first.
  // What the form guarantees:
  //  - A press goes to the top-most visible, enabled control under the pointer (a graphic child
  //    whose CM_HITTEST answers a hit, else the deepest windowed control), even while another
  //    button is held. A left press on a control with csCaptureMouse (the default) captures the
  //    pointer for it: every move and the left release go to it, wherever the pointer is, until
  //    that release (or SetCaptureControl(nullptr)). Other buttons never capture.
  //  - Each left press gets a serial (TCustomForm::HeldPress) that lasts until its release is
  //    handled. A MouseDown whose handlers may run the message loop takes a TPressCheck first and
  //    starts nothing once it reports the press released; a gesture holds the pointer with a
  //    TPointerGrab, which frees capture and confinement once however the gesture ends.
  //  - Without a capture, moves go to the control under the pointer, also with no button held.
  //  - The capture ends before MouseUp runs. A left release on the control that took the press,
  //    over it and with csClickEvents, calls Click, then MouseUp. If a left release never arrives
  //    (the window lost it), the next pointer event that shows the button up, or pressed again,
  //    is preceded by one.
  //  - After a right release the control under the pointer and then its parents are offered the
  //    context popup (DoContextPopup, then PopupMenu with AutoPopup) until one takes it.
  //  - What lies under the pointer is asked once per event, and not at all for a move while a
  //    capture is held.
  /// A button went down at (X, Y).
  virtual void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y);
  /// The pointer moved to (X, Y).
  virtual void MouseMove(TShiftState Shift, Integer X, Integer Y);
  /// A button went up at (X, Y); for the left one the capture has already ended.
  virtual void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y);
  /// A press and release of the left button on the control, before its MouseUp.
  virtual void Click();
  /// A double click.
  virtual void DblClick();
  /// A right-button release at MousePos asks for a context menu; set Handled to show none.
  virtual void DoContextPopup(TPoint MousePos, bool& Handled);

  /// Called by a paint pass; a graphic control paints itself on its canvas here.
  virtual void PaintControl() {}

  /// Event handlers, called with the control as Sender; empty until set.
  const TNotifyEvent& OnClick() const { return Event(&TExtras::OnClick); }
  void SetOnClick(TNotifyEvent AValue) { Extras().OnClick = std::move(AValue); }
  const TNotifyEvent& OnDblClick() const { return Event(&TExtras::OnDblClick); }
  void SetOnDblClick(TNotifyEvent AValue) { Extras().OnDblClick = std::move(AValue); }
  const TNotifyEvent& OnResize() const { return Event(&TExtras::OnResize); }
  void SetOnResize(TNotifyEvent AValue) { Extras().OnResize = std::move(AValue); }
  const TMouseEvent& OnMouseDown() const { return Event(&TExtras::OnMouseDown); }
  void SetOnMouseDown(TMouseEvent AValue) { Extras().OnMouseDown = std::move(AValue); }
  const TMouseMoveEvent& OnMouseMove() const { return Event(&TExtras::OnMouseMove); }
  void SetOnMouseMove(TMouseMoveEvent AValue) { Extras().OnMouseMove = std::move(AValue); }
  const TMouseEvent& OnMouseUp() const { return Event(&TExtras::OnMouseUp); }
  void SetOnMouseUp(TMouseEvent AValue) { Extras().OnMouseUp = std::move(AValue); }
  const TContextPopupEvent& OnContextPopup() const { return Event(&TExtras::OnContextPopup); }
  void SetOnContextPopup(TContextPopupEvent AValue) { Extras().OnContextPopup = std::move(AValue); }

 protected:
  virtual void CMHitTest(TMessage& AMessage) { AMessage.Result = HTCLIENT; }
  virtual void CMVisibleChanged(TMessage& AMessage);
  virtual void CMColorChanged(TMessage& /*AMessage*/) { Invalidate(); }
  virtual void CMEnabledChanged(TMessage& /*AMessage*/) { Invalidate(); }
  virtual void CMFontChanged(TMessage& /*AMessage*/) { Invalidate(); }
  virtual void Resize();
  /// Called after the size changed, before OnResize.
  virtual void BoundsResized() {}
  void InvalidateBounds(const TRect& AParentRect);
  void BeginDestroy() { FComponentState.Include(csDestroying); }
  bool Destroying() const { return FComponentState.Contains(csDestroying); }
  /// The font the control paints with: its own, or its parents' while ParentFont. Unlike Font it
  /// makes nothing, so that painting a control that never had a font of its own costs none.
  const TFont& EffectiveFont() const;

 private:
  friend class TWinControl;
  friend class TGraphicControl;
  friend class TControlCanvas;
  friend class TControlIndex;
  // What most controls never use, made on first use: every element's handles and band carry
  // none of it.
  struct TExtras {
    TColor Color = clWindow;
    TFont Font;
    std::string Caption;
    TPopupMenu* PopupMenu = nullptr;
    TNotifyEvent OnClick, OnDblClick, OnResize, OnEnter, OnExit;
    TMouseEvent OnMouseDown, OnMouseUp;
    TMouseMoveEvent OnMouseMove;
    TContextPopupEvent OnContextPopup;
    TKeyEvent OnKeyDown, OnKeyUp;
  };
  TExtras& Extras();
  template <typename F>
  const F& Event(F TExtras::*AEvent) const {
    static const F none;
    return FExtras ? (*FExtras).*AEvent : none;
  }

  // Ordered to leave no padding: a surface holds eleven controls per element.
  TControlStyle FControlStyle{csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
  std::uint8_t FAlign = alNone;
  bool FVisible : 1 = true;
  bool FEnabled : 1 = true;
  bool FParentColor : 1 = true;
  bool FParentFont : 1 = true;
  bool FSyncingFont : 1 = false;
  bool FTakesHits : 1 = true;
  bool FPaintsOnSharedCanvas : 1 = false;
  std::int32_t FIndexSlot = -1;  // the index's entry, while it lists the control
  TWinControl* FParent = nullptr;
  std::unique_ptr<TExtras> FExtras;
  Integer FLeft = 0, FTop = 0, FWidth = 0, FHeight = 0;
  std::int32_t FIndexKey = 0;  // the index's stacking key
  TCursor FCursor = crDefault;
};

/// A control without a window of its own, painted by its parent.
class TGraphicControl : public TControl {
 public:
  /// A graphic control owned by AOwner.
  explicit TGraphicControl(TComponent* AOwner);
  ~TGraphicControl() override;
  /// The canvas that draws on the control's area, made on first use.
  TCanvas& Canvas();
  void PaintControl() override;

 protected:
  /// Draws the control on Canvas(); called whenever its area is repainted.
  virtual void Paint() {}
  /// Frees the canvas until its next use, for a control whose Paint sets every tool it uses.
  void ReleaseCanvas() { FCanvas.reset(); }
  /// For a control whose Paint sets every tool it uses: without a canvas of its own, it paints on
  /// one that such controls share, so that showing it allocates nothing.
  void PaintOnSharedCanvas() { FPaintsOnSharedCanvas = true; }

 private:
  std::unique_ptr<TControlCanvas> FCanvas;
};

/// A control with a window handle that holds child controls.
class TWinControl : public TControl {
 public:
  /// A windowed control owned by AOwner.
  explicit TWinControl(TComponent* AOwner);
  /// Destroys the child controls first, then what it owns.
  ~TWinControl() override;
  bool IsWindowed() const override { return true; }

  /// Graphic children first, then windowed ones; each list bottom-most first.
  int ControlCount() const { return static_cast<int>(FGraphicControls.size() + FWinControls.size()); }
  /// Child AIndex, in the order of ControlCount.
  TControl* Controls(int AIndex) const;
  void InsertControl(TControl* AControl);
  void RemoveControl(TControl* AControl);
  /// Moves a child to the top (or bottom) of its list.
  void RestackControl(TControl* AControl, bool AToFront);
  /// Moves the children AControls, in that order, to the top (or bottom) of their lists in one
  /// step; the other children keep their order. Repaints only the children whose place among
  /// the others changed. What is not a child, and a repeat, is skipped.
  void RestackControls(std::span<TControl* const> AControls, bool AToFront);
  /// The top-most visible, enabled graphic child at P (client coordinates) that answers
  /// CM_HITTEST with a hit.
  TControl* ControlAtPos(TPoint P) const;
  /// Adds to AOut the visible graphic children whose painted area meets ARect (client
  /// coordinates), bottom-most first.
  void ControlsPaintedIn(const TRect& ARect, std::vector<TControl*>& AOut) const;
  /// How hit testing and paint culling find the graphic children; the grid by default.
  void SetControlIndexKind(TControlIndexKind AKind);
  /// The deepest visible, enabled windowed control at P (client coordinates), or this.
  TWinControl* WindowAtPos(TPoint P);

  /// The window handle, made on first use; messages are posted to it.
  HWND Handle();
  /// Whether the handle was made.
  bool HandleAllocated() const { return FHandle != 0; }
  /// The control that owns a handle, or nullptr.
  static TWinControl* FindControl(HWND AHandle);

  // Focus and keys.
  /// The place in the Tab order.
  Integer TabOrder() const { return FTabOrder; }
  void SetTabOrder(Integer AValue) { FTabOrder = AValue; }
  /// Whether Tab stops at the control.
  bool TabStop() const { return FTabStop; }
  void SetTabStop(bool AValue) { FTabStop = AValue; }
  /// Whether the control can take the keys: showing and enabled.
  bool CanFocus() const;
  /// Whether the control has the keys.
  bool Focused() const;
  /// Gives the control the keys.
  void SetFocus();
  /// A key went down while the control has the keys.
  virtual void KeyDown(std::uint16_t& Key, TShiftState Shift);
  /// A key went up.
  virtual void KeyUp(std::uint16_t& Key, TShiftState Shift);
  /// Characters typed while the control has the focus, UTF-8; the base ignores them.
  virtual void TextInput(const std::string& /*AText*/) {}
  /// Fired by the base KeyDown with the key and the modifiers held.
  const TKeyEvent& OnKeyDown() const { return Event(&TExtras::OnKeyDown); }
  void SetOnKeyDown(TKeyEvent AValue) { Extras().OnKeyDown = std::move(AValue); }
  /// Fired by the base KeyUp.
  const TKeyEvent& OnKeyUp() const { return Event(&TExtras::OnKeyUp); }
  void SetOnKeyUp(TKeyEvent AValue) { Extras().OnKeyUp = std::move(AValue); }
  /// The control got the keys.
  const TNotifyEvent& OnEnter() const { return Event(&TExtras::OnEnter); }
  void SetOnEnter(TNotifyEvent AValue) { Extras().OnEnter = std::move(AValue); }
  /// The control lost the keys.
  const TNotifyEvent& OnExit() const { return Event(&TExtras::OnExit); }
  void SetOnExit(TNotifyEvent AValue) { Extras().OnExit = std::move(AValue); }

  /// Offsets every child control and repaints.
  void ScrollBy(Integer DeltaX, Integer DeltaY);
  /// Lays out the aligned children: top, bottom, left, right, then client.
  void Realign();
  /// While disabled (as while a layout is being built), alignment waits; enabling lays out once
  /// with the children's positions as they were set.
  void DisableAlign();
  void EnableAlign();

  bool DoubleBuffered() const { return FDoubleBuffered; }
  void SetDoubleBuffered(bool AValue) { FDoubleBuffered = AValue; }
  bool ParentBackground() const { return FParentBackground; }
  void SetParentBackground(bool AValue);

  void Dispatch(TMessage& AMessage) override;
  /// Paints the window's own face; children are painted after it.
  virtual void PaintWindow();

 protected:
  virtual void WMGetDlgCode(TMessage& AMessage) { AMessage.Result = 0; }
  virtual void DoEnter();
  virtual void DoExit();
  /// The area the aligned children share.
  virtual TRect AlignArea() const { return ClientRect(); }
  void BoundsResized() override;
  TCanvas& WindowCanvas() { return FCanvas; }
  void DestroyChildren();

 private:
  friend class TCustomForm;
  std::vector<TControl*> FGraphicControls;
  std::vector<TControl*> FWinControls;
  HWND FHandle = 0;
  Integer FTabOrder = -1;
  bool FTabStop = false;
  bool FDoubleBuffered = false;
  bool FParentBackground = true;
  bool FAligning = false;
  int FAlignLevel = 0;
  TControlCanvas FCanvas{this};
  std::unique_ptr<TControlIndex> FIndex;
  mutable std::vector<TControl*> FHitScratch;
  std::vector<TControl*> FPaintScratch;
  // Open TUnionInvalidation scopes and what their children invalidated meanwhile.
  int FUnionDepth = 0;
  TRectSet FUnion{TRectSet::NearbyAllowance};
  friend class TControl;
  friend class TUnionInvalidation;
  // A graphic child's bounds, painted area or visibility changed.
  void ChildMoved(TControl* AControl);
};

/// While it lives, the graphic children of AParent invalidate together when it ends: what each
/// would have invalidated, the pieces close together joined (a TRectSet with NearbyAllowance), so
/// that a jump leaves its start and its end apart instead of the span between.
/// The parent outlives the scope. Scopes may nest; the outermost one invalidates.
class TUnionInvalidation {
 public:
  /// Starts collecting what AParent's graphic children invalidate.
  explicit TUnionInvalidation(TWinControl* AParent);
  /// Invalidates what was collected, when it ends the outermost scope and the parent shows.
  ~TUnionInvalidation();
  TUnionInvalidation(const TUnionInvalidation&) = delete;
  TUnionInvalidation& operator=(const TUnionInvalidation&) = delete;

 private:
  TWinControl* FParent;
};

/// A windowed control that paints itself on its canvas.
class TCustomControl : public TWinControl {
 public:
  explicit TCustomControl(TComponent* AOwner) : TWinControl(AOwner) {}
  TCanvas& Canvas() { return WindowCanvas(); }
  void PaintWindow() override;

 protected:
  virtual void Paint() {}
};

/// The form that holds the control, or nullptr. With ATopForm the outermost form.
TCustomForm* GetParentForm(const TControl* AControl, bool ATopForm = true);

/// The control that receives the pointer's moves and release, or nullptr.
TControl* GetCaptureControl();
void SetCaptureControl(TControl* AControl);

}  // namespace zo

#include <zo/rtl/HostMacrosEnd.h>
