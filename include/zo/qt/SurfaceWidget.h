#pragma once
// A Qt widget that hosts a design surface: Qt's input, focus and size go in, the changed pixels,
// the cursor and the pointer confinement come out.
#include <QWidget>

#include <zo/rtl/HostMacrosBegin.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <zo/backend/EmbeddedWindowSystem.h>
#include <zo/components/zoContainerPanel.h>
#include <zo/vcl/Forms.h>

namespace zo::adapters {
struct HostedSurface;
}

namespace zo::qt {

/// Hosts a surface: `zo::qt::SurfaceWidget widget;` then place elements on widget.Surface().
/// The surface fills the widget and follows its size; a collapsed widget (0 wide or high) keeps the
/// surface as it was. It renders at the widget's devicePixelRatioF(), so it is sharp on any screen.
/// Any number of widgets, each with its own surface, live side by side. An exception from a
/// surface's handler goes to Application->OnException; without one it leaves the widget's event
/// handler, as one from any Qt event handler would.
class SurfaceWidget : public QWidget {
  Q_OBJECT

 public:
  explicit SurfaceWidget(QWidget* AParent = nullptr);
  ~SurfaceWidget() override;

  /// The form under the surface (owned by the widget).
  TForm* Form() const;
  /// The surface, aligned to the whole form.
  TzoContainerPanel* Surface() const;
  /// The window system every surface of the program shows itself through.
  backend::EmbeddedWindowSystem& Host() const;
  /// The surface's window in it; nullptr once code closed the form.
  backend::EmbeddedWindow* Window() const;
  /// Runs the surfaces' messages now and repaints what changed, in every widget. Input runs it
  /// itself; call it after changing elements from code when the change should show before the
  /// next input.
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
  bool event(QEvent* AEvent) override;

 private:
  void Button(QMouseEvent* AEvent, bool ADown);
  void Key(QKeyEvent* AEvent, bool ADown);
  void SchedulePump();
  void ShowChanges();
  void FollowScale();
  void ApplyConfinement(QPoint AAt);

  std::unique_ptr<adapters::HostedSurface> FHosted;
  std::vector<std::uint16_t> FHeldKeys;  // pushed down and not yet up, released when focus goes
  bool FPumpQueued = false;
  std::optional<backend::CursorShape> FShownCursor;  // the cursor last given to Qt
};

/// The virtual-key code (VK_* of zo/rtl/Windows.h) of a Qt key (Qt::Key); 0 for keys the surface
/// does not know.
std::uint16_t VirtualKeyOf(int AQtKey);

}  // namespace zo::qt

#include <zo/rtl/HostMacrosEnd.h>
