#pragma once
// The status bar.
#include <zo/rtl/HostMacrosBegin.h>

#include <string>
#include <vector>

#include <zo/vcl/Controls.h>

namespace zo {

// A bar along the bottom of its parent, divided into panels of fixed widths from the left; the
// last panel takes what is left. Each panel shows one line of text.
class TStatusBar : public TCustomControl {
 public:
  explicit TStatusBar(TComponent* AOwner);

  int PanelCount() const { return static_cast<int>(FPanels.size()); }
  void SetPanelCount(int ACount);
  // Out-of-range indices read an empty text and write nothing.
  std::string PanelText(int AIndex) const;
  void SetPanelText(int AIndex, const std::string& AText);
  void SetPanelWidth(int AIndex, Integer AWidth);
  // The panel's rectangle in the bar's client coordinates; empty when out of range.
  TRect PanelRect(int AIndex) const;

 protected:
  void Paint() override;

 private:
  struct TPanelSpec {
    std::string Text;
    Integer Width = 100;
  };
  std::vector<TPanelSpec> FPanels;
};

}  // namespace zo

#include <zo/rtl/HostMacrosEnd.h>
