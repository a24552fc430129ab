#pragma once
// Standard controls: the push button.
#include <zo/rtl/HostMacrosBegin.h>

#include <zo/vcl/Controls.h>

namespace zo {

/// A push button. It clicks on a left press and release inside it, on Enter, and on the release
/// of Space; a press takes the focus.
///
///   state                      face
///   idle                       button face, shadow frame
///   left held, pointer inside  pressed face, highlight frame
///   left held, pointer outside idle face (releasing there does not click)
///   Space held                 pressed face
///   focused                    dotted focus rectangle inside the frame, in any state
class TButton : public TCustomControl {
 public:
  explicit TButton(TComponent* AOwner);

  /// Whether the face shows pressed.
  bool Pressed() const { return (FMouseDown && FMouseInside) || FSpaceDown; }

  void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void KeyDown(std::uint16_t& Key, TShiftState Shift) override;
  void KeyUp(std::uint16_t& Key, TShiftState Shift) override;

 protected:
  void Paint() override;
  void DoExit() override;

 private:
  bool FMouseDown = false;
  bool FMouseInside = false;
  bool FSpaceDown = false;
};

}  // namespace zo

#include <zo/rtl/HostMacrosEnd.h>
