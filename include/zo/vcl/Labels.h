#pragma once
// A text label.
#include <zo/rtl/HostMacrosBegin.h>

#include <zo/vcl/Controls.h>

namespace zo {

/// Draws its caption from the left edge, centred vertically, in its font; transparent unless
/// Transparent is cleared. Never takes the focus.
class TLabel : public TGraphicControl {
 public:
  /// A transparent label owned by AOwner; its caption is the text.
  explicit TLabel(TComponent* AOwner);
  /// Whether the parent shows through behind the text.
  bool Transparent() const { return FTransparent; }
  /// Sets Transparent and repaints.
  void SetTransparent(bool AValue);

 protected:
  void Paint() override;

 private:
  bool FTransparent = true;
};

}  // namespace zo

#include <zo/rtl/HostMacrosEnd.h>
