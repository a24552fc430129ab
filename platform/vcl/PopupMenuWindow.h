#pragma once
// The window of an open popup menu. It covers its form's whole client area, on top of every
// other control, so that it takes all input while open; it paints only the menu box.
#include <vector>

#include <zo/vcl/Controls.h>
#include <zo/vcl/Menus.h>

namespace zo {

// Underlines the access key of ACaption drawn with its left edge at AX.
void DrawAccessUnderline(TCanvas& ACanvas, const std::string& ACaption, Integer AX, Integer ABaseline);

class TPopupMenuWindow : public TCustomControl {
 public:
  // Opens on AForm with the box's top-left corner at AAnchor (form client coordinates), moved
  // as far as needed to stay inside the form. Takes the focus until it closes.
  TPopupMenuWindow(TPopupMenu* AMenu, TCustomForm* AForm, TPoint AAnchor);
  ~TPopupMenuWindow() override;

  // The menu box and the rows of the visible items, in client coordinates.
  TRect BoxRect();
  TRect ItemRect(int ARow);
  // The visible items, top to bottom.
  std::vector<TMenuItem*> Rows() const;
  // The row under P, or -1.
  int RowAt(TPoint P);
  int Highlighted() const { return FHighlight; }
  void SetHighlighted(int ARow) { SetHighlight(Selectable(ARow) ? ARow : -1); }
  // Underlines the access keys (a menu opened from the keyboard shows them).
  void SetAccessKeysShown(bool AValue) { FAccessKeysShown = AValue; }

  void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void KeyDown(std::uint16_t& Key, TShiftState Shift) override;

 protected:
  void Paint() override;
  void WMGetDlgCode(TMessage& AMessage) override { AMessage.Result = DLGC_WANTALLKEYS; }

 private:
  struct TLayout {
    TRect Box;
    std::vector<TRect> Rows;
  };
  TLayout Layout();
  bool Selectable(int ARow) const;
  void SetHighlight(int ARow);
  void InvalidateBox();
  // Closes the menu, then runs the item's Click. This window is gone afterwards.
  void Choose(int ARow);

  TPopupMenu* FMenu;
  TPoint FAnchor;
  HWND FPreviousFocus = 0;  // a handle, so a focus control destroyed meanwhile is not reached
  int FHighlight = -1;
  bool FPressed = false;
  bool FAccessKeysShown = true;
};

}  // namespace zo
