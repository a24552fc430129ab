#include "zoContainerPanel.h"

void TzoContainerPanel::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  TCustomPanel::MouseDown(Button, Shift, X, Y);
}
void TzoContainerPanel::MouseMove(TShiftState Shift, Integer X, Integer Y) { TCustomPanel::MouseMove(Shift, X, Y); }
void TzoContainerPanel::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  TCustomPanel::MouseUp(Button, Shift, X, Y);
}
void TzoContainerPanel::KeyDown(std::uint16_t& Key, TShiftState Shift) { TCustomPanel::KeyDown(Key, Shift); }
void TzoContainerPanel::DoContextPopup(TPoint MousePos, bool& Handled) {
  TCustomPanel::DoContextPopup(MousePos, Handled);
}
void TzoContainerPanel::WMGetDlgCode(TMessage& AMessage) { TCustomPanel::WMGetDlgCode(AMessage); }
