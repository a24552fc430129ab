#pragma once
// A tool bar's button: a command's icon, flat until the pointer is over it; a press and release
// on it runs the command. It never takes the focus from the drawing.
#include <functional>
#include <string>

#include <zo/vcl/Controls.h>

namespace zo::designer {

class TToolButton : public TCustomControl {
 public:
  TToolButton(TComponent* AOwner, std::string ACommandId);

  const std::string& CommandId() const { return FCommandId; }
  bool Hovered() const { return FHover; }
  bool Pressed() const { return FPressed && FHover; }
  // Whether the command applies now. One that does not shows greyed and does nothing, yet still
  // shows its tooltip, which a disabled control could not.
  bool Available() const { return FAvailable; }
  void SetAvailable(bool AValue);
  void Click() override;

  // The pointer came onto the button (true) or left it.
  std::function<void(TToolButton* Sender, bool AEntered)> OnHover;

  void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;

 protected:
  void Paint() override;
  void WndProc(TMessage& AMessage) override;

 private:
  void SetHover(bool AValue);

  std::string FCommandId;
  bool FHover = false;
  bool FPressed = false;
  bool FAvailable = true;
};

}  // namespace zo::designer
