/*
 * Hosts a form and its design surface inside a Qt widget by translating between two event models.
 * Mouse, key and resize events are converted to the host's terms, handed to the embedded window
 * system and followed by Pump, which runs the queued messages, asks Qt to repaint the changed
 * rectangles and takes over the cursor. Messages posted at other times reach Pump through OnWake
 * and a queued call. Painting runs no messages: paintEvent only copies from the host's frame.
 */
#include "SurfaceWidget.h"

#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <memory>
#include <optional>

#include <zo/components/zoContainerPanel.h>
#include <zo/rtl/Windows.h>
#include <zo/vcl/Forms.h>

namespace {

zo::backend::Modifiers ModsOf(Qt::KeyboardModifiers AMods) {
  return {AMods.testFlag(Qt::ShiftModifier), AMods.testFlag(Qt::ControlModifier), AMods.testFlag(Qt::AltModifier)};
}

// Other buttons give nullopt, and the press and release handlers then neither tell the host nor
// pump.
std::optional<zo::backend::MouseButton> ButtonOf(Qt::MouseButton AButton) {
  switch (AButton) {
    case Qt::LeftButton: return zo::backend::MouseButton::Left;
    case Qt::RightButton: return zo::backend::MouseButton::Right;
    case Qt::MiddleButton: return zo::backend::MouseButton::Middle;
    default: return std::nullopt;
  }
}

// The keys the surface uses; 0 for the rest.
std::uint16_t VirtualKeyOf(int AKey) {
  switch (AKey) {
    case Qt::Key_Left: return zo::VK_LEFT;
    case Qt::Key_Right: return zo::VK_RIGHT;
    case Qt::Key_Up: return zo::VK_UP;
    case Qt::Key_Down: return zo::VK_DOWN;
    case Qt::Key_Escape: return zo::VK_ESCAPE;
    case Qt::Key_Delete: return zo::VK_DELETE;
    case Qt::Key_Shift: return zo::VK_SHIFT;
    case Qt::Key_Control: return zo::VK_CONTROL;
    case Qt::Key_Alt: return zo::VK_MENU;
    default: return 0;
  }
}

Qt::CursorShape QtCursorOf(zo::backend::CursorShape AShape) {
  using zo::backend::CursorShape;
  switch (AShape) {
    case CursorShape::SizeAll: return Qt::SizeAllCursor;
    case CursorShape::SizeNWSE: return Qt::SizeFDiagCursor;
    case CursorShape::SizeNESW: return Qt::SizeBDiagCursor;
    case CursorShape::SizeNS: return Qt::SizeVerCursor;
    case CursorShape::SizeWE: return Qt::SizeHorCursor;
    case CursorShape::Hand: return Qt::PointingHandCursor;
    case CursorShape::Cross: return Qt::CrossCursor;
    case CursorShape::Hidden: return Qt::BlankCursor;
    default: return Qt::ArrowCursor;
  }
}

}  // namespace

//! [qt embed]
SurfaceWidget::SurfaceWidget(QWidget* AParent) : QWidget(AParent) {
  setMouseTracking(true);  // moves without a button held update the cursor
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_OpaquePaintEvent);
  auto host = std::make_unique<zo::backend::EmbeddedWindowSystem>();
  // The raw pointer is taken before the move below hands ownership to the application.
  FHost = host.get();
  FHost->OnWake = [this] {  // a message was posted: run it from Qt's loop
    // Several posts before Qt's loop turns share one queued pump: three wakes in a row queue a
    // single call.
    if (FPumpQueued) return;
    FPumpQueued = true;
    QMetaObject::invokeMethod(this, [this] { Pump(); }, Qt::QueuedConnection);
  };
  zo::Application->SetWindowSystem(std::move(host));
  // Without an owner the form is the destructor's to delete; the surface, owned by the form, goes
  // with it.
  FForm = new zo::TForm(nullptr);
  FForm->SetClientSize(std::max(1, width()), std::max(1, height()));
  FSurface = new zo::TzoContainerPanel(FForm);
  FSurface->SetParent(FForm);
  FSurface->SetAlign(zo::alClient);
  FForm->Show();
}

SurfaceWidget::~SurfaceWidget() {
  FHost->OnWake = nullptr;  // the window system outlives the widget
  delete FForm;
}

void SurfaceWidget::Pump() {
  // Cleared before the messages run, so a wake raised while they run can queue another pump
  // instead of being swallowed.
  FPumpQueued = false;
  zo::Application->ProcessMessages();
  for (const zo::TRect& r : FHost->TakeChanged()) update(r.Left, r.Top, r.Width(), r.Height());
  setCursor(QtCursorOf(FHost->Cursor()));
}

void SurfaceWidget::paintEvent(QPaintEvent* AEvent) {
  const zo::backend::FrameView frame = FHost->Frame();
  if (!frame.Pixels) return;
  // The frame's bytes are B, G, R, A premultiplied: Qt's ARGB32 premultiplied on this machine.
  const QImage image(frame.Pixels, frame.Width, frame.Height, frame.Stride, QImage::Format_ARGB32_Premultiplied);
  // The QImage wraps the frame's memory without copying it, so it must not be kept beyond this
  // paint.
  QPainter painter(this);
  painter.drawImage(AEvent->rect(), image, AEvent->rect());
}
//! [qt embed]

void SurfaceWidget::resizeEvent(QResizeEvent*) {
  // An empty widget keeps the host's last size.
  if (width() <= 0 || height() <= 0) return;
  FHost->Resize(std::min(width(), zo::backend::MaxClientSize), std::min(height(), zo::backend::MaxClientSize));
  Pump();
}

//! [qt input]
void SurfaceWidget::mousePressEvent(QMouseEvent* AEvent) {
  if (const auto button = ButtonOf(AEvent->button())) {
    const QPoint at = AEvent->position().toPoint();
    FHost->PointerDown(at.x(), at.y(), *button, ModsOf(AEvent->modifiers()));
    Pump();
  }
}

void SurfaceWidget::mouseMoveEvent(QMouseEvent* AEvent) {
  const QPoint at = AEvent->position().toPoint();
  // A move has no button of its own, so the held ones come from buttons(), listed as left, right,
  // middle.
  const Qt::MouseButtons held = AEvent->buttons();
  FHost->PointerMove(at.x(), at.y(), ModsOf(AEvent->modifiers()),
                     {held.testFlag(Qt::LeftButton), held.testFlag(Qt::RightButton), held.testFlag(Qt::MiddleButton)});
  Pump();
}

void SurfaceWidget::mouseReleaseEvent(QMouseEvent* AEvent) {
  if (const auto button = ButtonOf(AEvent->button())) {
    const QPoint at = AEvent->position().toPoint();
    FHost->PointerUp(at.x(), at.y(), *button, ModsOf(AEvent->modifiers()));
    Pump();
  }
}
//! [qt input]

void SurfaceWidget::keyPressEvent(QKeyEvent* AEvent) { Key(AEvent, true); }

void SurfaceWidget::keyReleaseEvent(QKeyEvent* AEvent) { Key(AEvent, false); }

void SurfaceWidget::Key(QKeyEvent* AEvent, bool ADown) {
  const std::uint16_t key = VirtualKeyOf(AEvent->key());
  // Qt can report a held key as repeated release and press pairs. Dropping the repeated releases
  // leaves the surface a run of KeyDown calls and one KeyUp when the key is really let go.
  if (!key || (AEvent->isAutoRepeat() && !ADown)) {
    QWidget::keyPressEvent(AEvent);
    return;
  }
  if (ADown)
    FHost->KeyDown(key, ModsOf(AEvent->modifiers()));
  else
    FHost->KeyUp(key, ModsOf(AEvent->modifiers()));
  Pump();
}
