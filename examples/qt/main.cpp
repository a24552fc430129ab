// A Qt 6 program with a design surface in a widget: drag the green line, nudge it with the arrows.
#include <QApplication>

#include <zo/components/zoGPResizeLine.h>
#include <zo/qt/SurfaceWidget.h>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  //! [qt embed]
  zo::qt::SurfaceWidget widget;
  auto* line = new zo::TzoGPResizeLine(widget.Form());
  line->SetParent(widget.Surface());
  //! [qt embed]
  line->SetBounds(100, 100, 200, 100);
  line->SetPenWidth(8.0f);
  line->SetPenColor(0xFF008000);
  widget.setWindowTitle("zo in Qt");
  widget.resize(640, 480);
  widget.show();
  return app.exec();
}
