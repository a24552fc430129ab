// A Qt 6 program with a design surface in a widget. With --self-test it drives the widget with
// synthetic Qt events (a drag and arrow keys), checks what the surface did and what the widget
// shows, and exits with 0 when both are right; run it offscreen: QT_QPA_PLATFORM=offscreen.
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include <cstdio>
#include <cstring>

#include <zo/components/zoContainerPanel.h>
#include <zo/components/zoGPResizeLine.h>
#include <zo/vcl/Forms.h>
#include "SurfaceWidget.h"

namespace {

void SendMouse(QWidget& AWidget, QEvent::Type AType, QPoint AAt, Qt::MouseButton AButton, Qt::MouseButtons AHeld) {
  QMouseEvent event(AType, QPointF(AAt), QPointF(AWidget.mapToGlobal(AAt)), AButton, AHeld, Qt::NoModifier);
  QApplication::sendEvent(&AWidget, &event);
}

void SendKey(QWidget& AWidget, int AKey) {
  QKeyEvent down(QEvent::KeyPress, AKey, Qt::NoModifier);
  QApplication::sendEvent(&AWidget, &down);
  QKeyEvent up(QEvent::KeyRelease, AKey, Qt::NoModifier);
  QApplication::sendEvent(&AWidget, &up);
}

bool IsGreen(QRgb AColour) { return qGreen(AColour) > 100 && qRed(AColour) < 60 && qBlue(AColour) < 60; }

int SelfTest(SurfaceWidget& AWidget, zo::TzoGPResizeLine* ALine) {
  SendMouse(AWidget, QEvent::MouseButtonPress, {200, 150}, Qt::LeftButton, Qt::LeftButton);
  for (int step = 1; step <= 4; ++step)
    SendMouse(AWidget, QEvent::MouseMove, {200 + 10 * step, 150 + 5 * step}, Qt::NoButton, Qt::LeftButton);
  SendMouse(AWidget, QEvent::MouseButtonRelease, {240, 170}, Qt::LeftButton, Qt::NoButton);
  for (int i = 0; i < 3; ++i) SendKey(AWidget, Qt::Key_Right);
  QApplication::processEvents();

  int failures = 0;
  auto check = [&](bool AOk, const char* AWhat) {
    std::printf("%s: %s\n", AOk ? "ok" : "FAIL", AWhat);
    failures += AOk ? 0 : 1;
  };
  check(ALine->Left() == 143 && ALine->Top() == 120, "the drag and three arrow keys moved the line by (43, 20)");
  const QImage shown = AWidget.grab().toImage();
  check(IsGreen(shown.pixel(243, 170)), "the widget shows the line at its new place");
  check(!IsGreen(shown.pixel(110, 105)), "the widget no longer shows it at the old place");
  return failures == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  SurfaceWidget widget;
  widget.setWindowTitle("zo in Qt");
  widget.resize(640, 480);
  widget.show();

  auto* line = new zo::TzoGPResizeLine(widget.Form());
  line->SetParent(widget.Surface());
  line->SetBounds(100, 100, 200, 100);
  line->SetPenWidth(8.0f);
  line->SetPenColor(0xFF008000);
  widget.Pump();

  if (argc > 1 && std::strcmp(argv[1], "--self-test") == 0) return SelfTest(widget, line);
  return app.exec();
}
