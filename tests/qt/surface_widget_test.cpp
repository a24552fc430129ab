// The Qt widget driven with Qt's own events, offscreen: input, cursor, focus, sizes and pixels.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSplitter>

#include <memory>

#include <zo/backend/EmbeddedWindowSystem.h>
#include <zo/components/zoContainerPanel.h>
#include <zo/components/zoGPResizeLine.h>
#include <zo/qt/SurfaceWidget.h>
#include <zo/rtl/SysUtils.h>
#include <zo/rtl/Windows.h>

namespace {

// Tests the Qt widget by sending it hand-made events and looking at the line's bounds, the cursor
// and the grabbed pixels. One application object, built on first use, serves all tests, and each
// fixture makes its own shown widget on top of it. Events go through sendEvent, which returns
// after delivery, so a line's position can be read at once, while layout and size changes need
// processEvents first.
QApplication& App() {
  static int argc = 1;
  static char name[] = "test_qt";
  static char* argv[] = {name, nullptr};
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Never destroyed: Qt's own statics go first at exit.
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

void SendMouse(QWidget& AWidget, QEvent::Type AType, QPoint AAt, Qt::MouseButton AButton, Qt::MouseButtons AHeld,
               Qt::KeyboardModifiers AMods = Qt::NoModifier) {
  // The position is given both in the widget and on the screen, as a real event has it. AHeld is
  // the state after the event: it includes the button on a press and lacks it on a release.
  QMouseEvent event(AType, QPointF(AAt), QPointF(AWidget.mapToGlobal(AAt)), AButton, AHeld, AMods);
  QApplication::sendEvent(&AWidget, &event);
}

void SendKey(QWidget& AWidget, QEvent::Type AType, int AKey) {
  QKeyEvent event(AType, AKey, Qt::NoModifier);
  QApplication::sendEvent(&AWidget, &event);
}

// The lines' pen colour has a green of 128, so 100 leaves room for soft edges, while the limits on
// red and blue turn white away.
bool IsGreen(QRgb AColour) { return qGreen(AColour) > 100 && qRed(AColour) < 60 && qBlue(AColour) < 60; }

class SurfaceWidgetTest : public testing::Test {
 protected:
  SurfaceWidgetTest() {
    // Qt needs its application object before any widget exists, so this call has to stay ahead of
    // make_unique.
    App();
    Widget = std::make_unique<zo::qt::SurfaceWidget>();
    Widget->resize(320, 240);
    Widget->show();
  }

  zo::TzoGPResizeLine* AddLine(int ALeft, int ATop) {
    auto* line = new zo::TzoGPResizeLine(Widget->Form());
    line->SetParent(Widget->Surface());
    line->SetBounds(ALeft, ATop, 100, 50);
    line->SetPenWidth(8.0f);
    line->SetPenColor(0xFF008000);
    // Pumps at once, so the tests start with whatever work the new line has queued already done.
    Widget->Pump();
    return line;
  }

  std::unique_ptr<zo::qt::SurfaceWidget> Widget;
};

// Letters and digits map to their own character codes, both Enter keys share one code, and a key
// without a counterpart gives 0.
TEST(QtKeys, MapToVirtualKeys) {
  const struct {
    int Qt;
    std::uint16_t Vk;
  } rows[] = {{Qt::Key_A, 'A'}, {Qt::Key_Z, 'Z'}, {Qt::Key_0, '0'}, {Qt::Key_9, '9'},
              {Qt::Key_Left, zo::VK_LEFT}, {Qt::Key_Down, zo::VK_DOWN}, {Qt::Key_Delete, zo::VK_DELETE},
              {Qt::Key_Escape, zo::VK_ESCAPE}, {Qt::Key_Enter, zo::VK_RETURN}, {Qt::Key_Return, zo::VK_RETURN},
              {Qt::Key_Shift, zo::VK_SHIFT}, {Qt::Key_Control, zo::VK_CONTROL}, {Qt::Key_Alt, zo::VK_MENU},
              {Qt::Key_Equal, zo::VK_OEM_PLUS}, {Qt::Key_Minus, zo::VK_OEM_MINUS}, {Qt::Key_F1, zo::VK_F1},
              {Qt::Key_Meta, 0}};
  for (const auto& row : rows) EXPECT_EQ(zo::qt::VirtualKeyOf(row.Qt), row.Vk) << "Qt key " << row.Qt;
}

// The drag by (40, 20) takes the line from (50, 50) to (90, 70), and each of the two arrow presses
// adds one pixel to the left: 92. Its middle is then (142, 95), the pixel checked for green.
TEST_F(SurfaceWidgetTest, ADragAndArrowKeysMoveTheLineAndTheWidgetShowsIt) {
  zo::TzoGPResizeLine* line = AddLine(50, 50);
  SendMouse(*Widget, QEvent::MouseMove, {100, 75}, Qt::NoButton, Qt::NoButton);
  EXPECT_NE(Widget->cursor().shape(), Qt::ArrowCursor) << "the line's cursor over the line";
  SendMouse(*Widget, QEvent::MouseButtonPress, {100, 75}, Qt::LeftButton, Qt::LeftButton);
  for (int step = 1; step <= 4; ++step)
    SendMouse(*Widget, QEvent::MouseMove, {100 + 10 * step, 75 + 5 * step}, Qt::NoButton, Qt::LeftButton);
  SendMouse(*Widget, QEvent::MouseButtonRelease, {140, 95}, Qt::LeftButton, Qt::NoButton);
  for (int i = 0; i < 2; ++i) {
    SendKey(*Widget, QEvent::KeyPress, Qt::Key_Right);
    SendKey(*Widget, QEvent::KeyRelease, Qt::Key_Right);
  }
  // The grab below should see a widget that has handled its pending events.
  QApplication::processEvents();
  EXPECT_EQ(line->Left(), 92);
  EXPECT_EQ(line->Top(), 70);
  const QImage shown = Widget->grab().toImage();
  EXPECT_TRUE(IsGreen(shown.pixel(142, 95))) << "the line's middle at its new place";
  EXPECT_FALSE(IsGreen(shown.pixel(55, 52))) << "nothing left where it began";
  // A move to an empty spot has to bring the arrow back, so the line's cursor may not stick after
  // the drag.
  SendMouse(*Widget, QEvent::MouseMove, {300, 220}, Qt::NoButton, Qt::NoButton);
  EXPECT_EQ(Widget->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(SurfaceWidgetTest, AShiftHeldWhenTheFocusWentIsLetGo) {
  zo::TzoGPResizeLine* line = AddLine(20, 20);
  // A click without a move gives the line the selection that the arrow key acts on, and leaves it
  // where it is.
  SendMouse(*Widget, QEvent::MouseButtonPress, {70, 45}, Qt::LeftButton, Qt::LeftButton);
  SendMouse(*Widget, QEvent::MouseButtonRelease, {70, 45}, Qt::LeftButton, Qt::NoButton);
  SendKey(*Widget, QEvent::KeyPress, Qt::Key_Shift);
  // The event is sent by hand, so the test does not depend on window activation. No release of
  // Shift follows: the widget has to let go of the key by itself.
  QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
  QApplication::sendEvent(Widget.get(), &out);
  SendKey(*Widget, QEvent::KeyPress, Qt::Key_Right);  // with Shift still held it would resize
  EXPECT_GT(line->Left(), 20);
  EXPECT_EQ(line->Width(), 100);
}

TEST_F(SurfaceWidgetTest, ACollapsingSplitterLosesNothing) {
  zo::TzoGPResizeLine* line = AddLine(50, 50);
  QSplitter splitter;
  auto* other = new QWidget;
  splitter.addWidget(other);
  // The splitter takes ownership of the widgets it is given, so the unique_ptr has to release this
  // one or it would be deleted twice.
  splitter.addWidget(Widget.release());
  auto* widget = static_cast<zo::qt::SurfaceWidget*>(splitter.widget(1));
  splitter.resize(400, 240);
  splitter.show();
  // The first sizes collapse the surface to a width of 0, the others bring it back. The line's
  // bounds must come through unchanged, not cut to the shrunken surface.
  for (const QList<int>& sizes : {QList<int>{400, 0}, QList<int>{0, 400}, QList<int>{100, 300}}) {
    splitter.setSizes(sizes);
    QApplication::processEvents();
    EXPECT_EQ(line->Left(), 50);
    EXPECT_EQ(line->Width(), 100);
  }
  // Read after the last sizes: the frame has to have followed the widget back from zero.
  EXPECT_EQ(widget->Host().Frame().Width, widget->width());
  EXPECT_TRUE(IsGreen(widget->grab().toImage().pixel(100, 75))) << "the line shows again";
}

TEST_F(SurfaceWidgetTest, ASizeBeyondTheLargestIsCut) {
  // The 10 extra pixels must be dropped from the frame, leaving exactly the limit and no failure.
  Widget->resize(zo::backend::MaxClientSize + 10, 20);
  QApplication::processEvents();
  EXPECT_EQ(Widget->Host().Frame().Width, zo::backend::MaxClientSize);
}

TEST_F(SurfaceWidgetTest, OneWidgetAtATime) {
  EXPECT_THROW(zo::qt::SurfaceWidget second, zo::Exception);
  // The fixture's widget is destroyed first, so the next one is built with none of this test's
  // widgets alive.
  Widget.reset();
  zo::qt::SurfaceWidget again;
  EXPECT_NE(again.Surface(), nullptr);
}

}  // namespace
