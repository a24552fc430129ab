#pragma once
// A check box with its caption.
#include <zo/rtl/HostMacrosBegin.h>

#include <zo/vcl/Controls.h>

namespace zo {

/// A left click (press and release inside) or Space toggles Checked and then fires OnClick.
/// SetChecked fires nothing. Focused, a dotted rectangle surrounds the caption.
class TCheckBox : public TCustomControl {
 public:
  /// An unchecked check box owned by AOwner; its caption is drawn beside the box.
  explicit TCheckBox(TComponent* AOwner);

  /// Whether the box is checked.
  bool Checked() const { return FChecked; }
  /// Sets Checked and repaints; fires no OnClick.
  void SetChecked(bool AValue);

  void Click() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void KeyUp(std::uint16_t& Key, TShiftState Shift) override;

 protected:
  void Paint() override;

 private:
  bool FChecked = false;
};

}  // namespace zo

#include <zo/rtl/HostMacrosEnd.h>
