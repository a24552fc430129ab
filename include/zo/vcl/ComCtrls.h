#pragma once
// The status bar.
#include <zo/rtl/HostMacrosBegin.h>

#include <string>
#include <vector>

#include <zo/vcl/Controls.h>

namespace zo {

/// A bar along the bottom of its parent, divided into panels of fixed widths from the left; the
/// last panel takes what is left. Each panel shows one line of text.
class TStatusBar : public TCustomControl {
 public:
  /// A status bar owned by AOwner with one empty panel, aligned to the bottom of its parent.
  explicit TStatusBar(TComponent* AOwner);

  /// The number of panels.
  int PanelCount() const { return static_cast<int>(FPanels.size()); }
  /// Adds or removes panels at the end (0 to 64); new ones are empty and 100 pixels wide.
  void SetPanelCount(int ACount);
  /// Out-of-range indices read an empty text and write nothing.
  std::string PanelText(int AIndex) const;
  /// Sets a panel's text and repaints it.
  void SetPanelText(int AIndex, const std::string& AText);
  /// Sets a panel's width in pixels; the last panel ignores it and takes what is left.
  /// Out-of-range indices are ignored; a negative width counts as 0.
  void SetPanelWidth(int AIndex, Integer AWidth);
  /// The panel's rectangle in the bar's client coordinates; empty when out of range.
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
