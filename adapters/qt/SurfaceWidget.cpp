/*
 * Carries a hosted surface inside a Qt widget: Qt's mouse, key, focus and resize events go into
 * FHost, and the frame it draws comes back through paintEvent. Input handlers end in Pump, which
 * runs the application's messages, asks Qt to repaint the rectangles that changed and updates the
 * cursor. Wake-ups from the surface go through SchedulePump instead, which queues one Pump on Qt's
 * loop. FHeldKeys links the key and focus handlers, so that keys still down are let go when the
 * focus leaves.
 */
#include <zo/qt/SurfaceWidget.h>

#include <QCursor>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>

#include <algorithm>
#include <optional>

#include <zo/rtl/Windows.h>
#include "HostedSurface.h"

namespace zo::qt {

namespace {


// The braces fill Modifiers by position: shift, control, alt.
backend::Modifiers ModsOf(Qt::KeyboardModifiers AMods) {
  return {AMods.testFlag(Qt::ShiftModifier), AMods.testFlag(Qt::ControlModifier), AMods.testFlag(Qt::AltModifier)};
}

// Empty for the extra buttons, such as back and forward, which Button then leaves to the parent
// widget.
std::optional<backend::MouseButton> ButtonOf(Qt::MouseButton AButton) {
  switch (AButton) {
    case Qt::LeftButton: return backend::MouseButton::Left;
    case Qt::RightButton: return backend::MouseButton::Right;
    case Qt::MiddleButton: return backend::MouseButton::Middle;
    default: return std::nullopt;
  }
}

// Qt names the diagonals by their slash: FDiag runs from top left to bottom right, BDiag from top
// right to bottom left. The plain arrow and any shape without a case of its own end in the
// default.
Qt::CursorShape QtCursorOf(backend::CursorShape AShape) {
  using backend::CursorShape;
  switch (AShape) {
    case CursorShape::Hidden: return Qt::BlankCursor;
    case CursorShape::IBeam: return Qt::IBeamCursor;
    case CursorShape::Cross: return Qt::CrossCursor;
    case CursorShape::Wait: return Qt::WaitCursor;
    case CursorShape::WaitArrow: return Qt::BusyCursor;
    case CursorShape::SizeAll: return Qt::SizeAllCursor;
    case CursorShape::SizeNWSE: return Qt::SizeFDiagCursor;
    case CursorShape::SizeNESW: return Qt::SizeBDiagCursor;
    case CursorShape::SizeNS: return Qt::SizeVerCursor;
    case CursorShape::SizeWE: return Qt::SizeHorCursor;
    case CursorShape::Hand: return Qt::PointingHandCursor;
    case CursorShape::No: return Qt::ForbiddenCursor;
    default: return Qt::ArrowCursor;
  }
}

}  // namespace

// Letters, digits and F1 to F12 are consecutive in both numberings, so the distance from the first
// key carries over: Key_C is 2 past Key_A and gives 'A' + 2, which is 'C'. A result of 0 means the
// key has no counterpart here, and Key then passes the event on.
std::uint16_t VirtualKeyOf(int AQtKey) {
  if (AQtKey >= Qt::Key_A && AQtKey <= Qt::Key_Z) return static_cast<std::uint16_t>('A' + (AQtKey - Qt::Key_A));
  if (AQtKey >= Qt::Key_0 && AQtKey <= Qt::Key_9) return static_cast<std::uint16_t>('0' + (AQtKey - Qt::Key_0));
  if (AQtKey >= Qt::Key_F1 && AQtKey <= Qt::Key_F12) return static_cast<std::uint16_t>(VK_F1 + (AQtKey - Qt::Key_F1));
  switch (AQtKey) {
    case Qt::Key_Backspace: return VK_BACK;
    // Qt reports Shift+Tab as a key of its own, Key_Backtab; the shift state travels separately in
    // the modifiers.
    case Qt::Key_Tab: case Qt::Key_Backtab: return VK_TAB;
    case Qt::Key_Return: case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Shift: return VK_SHIFT;
    case Qt::Key_Control: return VK_CONTROL;
    case Qt::Key_Alt: return VK_MENU;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Delete: return VK_DELETE;
    case Qt::Key_PageUp: return VK_PRIOR;
    case Qt::Key_PageDown: return VK_NEXT;
    case Qt::Key_Insert: return VK_INSERT;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_End: return VK_END;
    // Plus and equals map to one code; the shift state tells them apart.
    case Qt::Key_Plus: case Qt::Key_Equal: return VK_OEM_PLUS;
    case Qt::Key_Minus: return VK_OEM_MINUS;
    default: return 0;
  }
}

SurfaceWidget::SurfaceWidget(QWidget* AParent) : QWidget(AParent) {
  setMouseTracking(true);  // moves without a button held update the cursor
  setFocusPolicy(Qt::StrongFocus);
  // Qt no longer clears the background before a paint, so paintEvent has to cover every pixel of
  // the rectangle it is given.
  setAttribute(Qt::WA_OpaquePaintEvent);
  std::tie(FHost, FForm, FSurface) = adapters::ShowHostedSurface("zo::qt::SurfaceWidget", width(),
                                                                height(), [this] { SchedulePump(); });
}

SurfaceWidget::~SurfaceWidget() {
  adapters::CloseHostedSurface(FHost, FForm);
}

void SurfaceWidget::SchedulePump() {
  // Called from inside the surface's messages: the turn runs from Qt's loop, not from here.
  if (FPumpQueued) return;
  // Further wake-ups until the turn runs find the flag set and add nothing: ten posted messages
  // make one Pump. With this widget as the context object, Qt drops the queued call if the widget
  // is destroyed first.
  FPumpQueued = true;
  QMetaObject::invokeMethod(this, [this] { Pump(); }, Qt::QueuedConnection);
}

void SurfaceWidget::Pump() {
  // Cleared before the messages run, so that a wake-up raised while they are handled queues
  // another turn and is not lost.
  FPumpQueued = false;
  Application->ProcessMessages();
  for (const TRect& r : FHost->TakeChanged()) update(r.Left, r.Top, r.Width(), r.Height());
  // Qt is told only about a change of shape; an empty FShownCursor differs from every shape, so
  // the first comparison sets one.
  if (FHost->Cursor() != FShownCursor) {
    FShownCursor = FHost->Cursor();
    setCursor(QtCursorOf(*FShownCursor));
  }
}

void SurfaceWidget::paintEvent(QPaintEvent* AEvent) {
  QPainter painter(this);
  const backend::FrameView frame = FHost->Frame();
  // Without pixels there is nothing to wrap in an image, and the background alone fills the area.
  if (!frame.Pixels) {
    painter.fillRect(AEvent->rect(), palette().window());
    return;
  }
  // The frame's bytes are B, G, R, A premultiplied: Qt's ARGB32 premultiplied on a little-endian
  // machine. Where the widget is larger than the frame (beyond the largest size) the window shows.
  const QImage image(frame.Pixels, frame.Width, frame.Height, frame.Stride, QImage::Format_ARGB32_Premultiplied);
  // With a frame 800 wide and a paint rectangle reaching to 1000, the strip from 800 to 1000 is
  // filled here, and the image covers the rest.
  for (const QRect& r : QRegion(AEvent->rect()).subtracted(QRegion(image.rect())))
    painter.fillRect(r, palette().window());
  painter.drawImage(AEvent->rect(), image, AEvent->rect());
}

void SurfaceWidget::resizeEvent(QResizeEvent*) {
  // The new size goes in before the turn, so the messages run here already see it.
  FHost->Resize(adapters::SurfaceSize(width()), adapters::SurfaceSize(height()));
  Pump();
}

void SurfaceWidget::showEvent(QShowEvent*) { SchedulePump(); }

void SurfaceWidget::ApplyConfinement(QPoint AAt) {
  // Qt cannot confine the pointer: while a drag asks for it, the pointer is put back inside.
  const std::optional<TRect> confine = FHost->Confinement();
  // std::clamp needs its lower bound not to exceed the upper one. An empty rectangle would give an
  // upper bound of Right - 1, below Left.
  if (!confine || confine->Right <= confine->Left || confine->Bottom <= confine->Top) return;
  // Right and Bottom lie outside the rectangle: for 10 to 50, an x of 70 becomes 49.
  const QPoint inside(std::clamp(AAt.x(), confine->Left, confine->Right - 1),
                      std::clamp(AAt.y(), confine->Top, confine->Bottom - 1));
  // Moving the pointer only when it is outside keeps a corrected position from causing yet another
  // correction.
  if (inside != AAt) QCursor::setPos(mapToGlobal(inside));
}

void SurfaceWidget::mousePressEvent(QMouseEvent* AEvent) { Button(AEvent, true); }

void SurfaceWidget::mouseReleaseEvent(QMouseEvent* AEvent) { Button(AEvent, false); }

void SurfaceWidget::Button(QMouseEvent* AEvent, bool ADown) {
  const auto button = ButtonOf(AEvent->button());
  if (!button) {
    AEvent->ignore();
    return;
  }
  const QPoint at = AEvent->position().toPoint();
  if (ADown)
    FHost->PointerDown(at.x(), at.y(), *button, ModsOf(AEvent->modifiers()));
  else
    FHost->PointerUp(at.x(), at.y(), *button, ModsOf(AEvent->modifiers()));
  Pump();
}

void SurfaceWidget::mouseMoveEvent(QMouseEvent* AEvent) {
  const QPoint at = AEvent->position().toPoint();
  ApplyConfinement(at);
  // A move reports the buttons held during it through buttons(); button() names only the one that
  // changed and is none for a move.
  const Qt::MouseButtons held = AEvent->buttons();
  FHost->PointerMove(at.x(), at.y(), ModsOf(AEvent->modifiers()),
                     {held.testFlag(Qt::LeftButton), held.testFlag(Qt::RightButton), held.testFlag(Qt::MiddleButton)});
  Pump();
}

void SurfaceWidget::keyPressEvent(QKeyEvent* AEvent) { Key(AEvent, true); }

void SurfaceWidget::keyReleaseEvent(QKeyEvent* AEvent) { Key(AEvent, false); }

void SurfaceWidget::Key(QKeyEvent* AEvent, bool ADown) {
  const std::uint16_t key = VirtualKeyOf(AEvent->key());
  // While a key is held Qt may send repeated pairs of release and press. The repeated releases are
  // dropped and the presses kept, so the surface sees down, down, down and a single up at the end.
  if (!key || (AEvent->isAutoRepeat() && !ADown)) {
    AEvent->ignore();  // the parent may want it
    return;
  }
  adapters::PushKey(*FHost, FHeldKeys, key, ADown, ModsOf(AEvent->modifiers()));
  Pump();
}

void SurfaceWidget::focusOutEvent(QFocusEvent* AEvent) {
  adapters::ReleaseKeys(*FHost, FHeldKeys);
  Pump();
  QWidget::focusOutEvent(AEvent);
}

}  // namespace zo::qt
