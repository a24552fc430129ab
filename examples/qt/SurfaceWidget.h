#pragma once
// A Qt widget that shows a design surface: Qt's events go in, the changed pixels come out.
// One per program: the surface runs on the one application object of the zo libraries.
#include <QWidget>

#include <zo/backend/EmbeddedWindowSystem.h>

namespace zo {
class TForm;
class TzoContainerPanel;
}  // namespace zo

class SurfaceWidget : public QWidget {
  Q_OBJECT

 public:
  explicit SurfaceWidget(QWidget* AParent = nullptr);
  ~SurfaceWidget() override;

  zo::TForm* Form() const { return FForm; }
  zo::TzoContainerPanel* Surface() const { return FSurface; }
  // Runs the surface's messages and repaints what changed; the widget calls it after each event.
  void Pump();

 protected:
  void paintEvent(QPaintEvent* AEvent) override;
  void resizeEvent(QResizeEvent* AEvent) override;
  void mousePressEvent(QMouseEvent* AEvent) override;
  void mouseMoveEvent(QMouseEvent* AEvent) override;
  void mouseReleaseEvent(QMouseEvent* AEvent) override;
  void keyPressEvent(QKeyEvent* AEvent) override;
  void keyReleaseEvent(QKeyEvent* AEvent) override;

 private:
  void Key(QKeyEvent* AEvent, bool ADown);

  zo::backend::EmbeddedWindowSystem* FHost = nullptr;
  zo::TForm* FForm = nullptr;
  zo::TzoContainerPanel* FSurface = nullptr;
  bool FPumpQueued = false;
};
