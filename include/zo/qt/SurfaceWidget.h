#pragma once
// A Qt widget that hosts a design surface: Qt's input, focus and size go in, the changed pixels,
// the cursor and the pointer confinement come out.
#include <QWidget>

#include <zo/rtl/HostMacrosBegin.h>

#include <cstdint>
#include <optional>
#include <vector>

#include <zo/backend/EmbeddedWindowSystem.h>
#include <zo/components/zoContainerPanel.h>
#include <zo/vcl/Forms.h>

namespace zo::qt {

/// Hosts a surface: `zo::qt::SurfaceWidget widget;` then place elements on widget.Surface().
/// The surface fills the widget and follows its size; a collapsed widget (0 wide or high) keeps the
/// surface as it was. One surface per program today: constructing a second widget while one lives
/// throws zo::Exception.
class SurfaceWidget : public QWidget {
  Q_OBJECT

 public:
  explicit SurfaceWidget(QWidget* AParent = nullptr);
  ~SurfaceWidget() override;

  /// The form under the surface (owned by the widget).
  TForm* Form() const { return FForm; }
  /// The surface, aligned to the whole form.
  TzoContainerPanel* Surface() const { return FSurface; }
  /// The window system the surface shows itself through.
  backend::EmbeddedWindowSystem& Host() const { return *FHost; }
  /// Runs the surface's messages now and repaints what changed. Input runs it itself; call it
  /// after changing elements from code when the change should show before the next input.
  void Pump();

 protected:
  void paintEvent(QPaintEvent* AEvent) override;
  void resizeEvent(QResizeEvent* AEvent) override;
  void showEvent(QShowEvent* AEvent) override;
  void mousePressEvent(QMouseEvent* AEvent) override;
  void mouseMoveEvent(QMouseEvent* AEvent) override;
  void mouseReleaseEvent(QMouseEvent* AEvent) override;
  void keyPressEvent(QKeyEvent* AEvent) override;
  void keyReleaseEvent(QKeyEvent* AEvent) override;
  void focusOutEvent(QFocusEvent* AEvent) override;

 private:
  void Button(QMouseEvent* AEvent, bool ADown);
  void Key(QKeyEvent* AEvent, bool ADown);
  void SchedulePump();
  void ApplyConfinement(QPoint AAt);

  backend::EmbeddedWindowSystem* FHost = nullptr;
  TForm* FForm = nullptr;
  TzoContainerPanel* FSurface = nullptr;
  std::vector<std::uint16_t> FHeldKeys;  // pushed down and not yet up, released when focus goes
  bool FPumpQueued = false;
  std::optional<backend::CursorShape> FShownCursor;  // the cursor last given to Qt
};

/// The virtual-key code (VK_* of zo/rtl/Windows.h) of a Qt key (Qt::Key); 0 for keys the surface
/// does not know.
std::uint16_t VirtualKeyOf(int AQtKey);

}  // namespace zo::qt

#include <zo/rtl/HostMacrosEnd.h>
