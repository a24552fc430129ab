#pragma once
// A text label.
#include <zo/rtl/HostMacrosBegin.h>

#include <zo/vcl/Controls.h>

namespace zo {

// Draws its caption from the left edge, centred vertically, in its font; transparent unless
// Transparent is cleared. Never takes the focus.
class TLabel : public TGraphicControl {
 public:
  explicit TLabel(TComponent* AOwner);
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool AValue);

 protected:
  void Paint() override;

 private:
  bool FTransparent = true;
};

}  // namespace zo

#include <zo/rtl/HostMacrosEnd.h>
