#pragma once
// A hint window: a small box of text over the form, such as a tool button's tooltip.
#include <zo/rtl/HostMacrosBegin.h>

#include <string>

#include <zo/vcl/Controls.h>

namespace zo {

/// A tooltip box on its form, above every other control. It shows one or more lines of text in
/// the info colours and takes no input: the pointer over it reaches what lies below.
class THintWindow : public TCustomControl {
 public:
  explicit THintWindow(TComponent* AOwner);

  /// Shows AText on AForm just below the form rectangle AAnchor (above it when there is no room
  /// below), kept inside the form.
  void ActivateHint(TCustomForm* AForm, const TRect& AAnchor, const std::string& AText);
  /// Hides the box.
  void ReleaseHint();
  const std::string& HintText() const { return FText; }
  /// The box's size for AText.
  TPoint HintSize(const std::string& AText);

 protected:
  void Paint() override;

 private:
  std::string FText;
};

}  // namespace zo

#include <zo/rtl/HostMacrosEnd.h>
