// A Qt 6 program with two design surfaces side by side: drag the lines, nudge them with the arrows.
#include <QApplication>
#include <QSplitter>
#include <zo/components/zoGPResizeLine.h>
#include <zo/qt/SurfaceWidget.h>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QSplitter window;
  for (const zo::ARGB colour : {0xFF008000u, 0xFF000080u}) {
    //! [qt embed]
    auto* widget = new zo::qt::SurfaceWidget(&window);
    auto* line = new zo::TzoGPResizeLine(widget->Form());
    line->SetParent(widget->Surface());
    //! [qt embed]
    line->SetBounds(100, 100, 200, 100);
    line->SetPenWidth(8.0f);
    line->SetPenColor(colour);
  }
  window.setWindowTitle("zo in Qt");
  window.resize(1000, 480);
  window.show();
  return app.exec();
}
