#pragma once
// What the control library asks of forms and of the application, and no host or element does:
// the back buffer a canvas draws on, forgetting a destroyed control, window handles, the form
// that has the window.
#include <zo/vcl/Forms.h>

namespace zo {

struct TFormInternals {
  static bool BackBufferTarget(TCustomForm& AForm, DeviceContext& AContext) { return AForm.BackBufferTarget(AContext); }
  static void DrawnOutsidePaint(TCustomForm& AForm, const TRect& AFormRect) { AForm.DrawnOutsidePaint(AFormRect); }
  static void ControlDestroying(TControl* AControl) { Application->ControlDestroying(AControl); }
  static TCustomForm* WindowForm() { return Application->WindowForm(); }
  static HWND AllocateHandle(TWinControl* AControl) { return Application->AllocateHandle(AControl); }
  static void ReleaseHandle(HWND AHandle) { Application->ReleaseHandle(AHandle); }
  static TWinControl* FindHandle(HWND AHandle) { return Application->FindHandle(AHandle); }
};

}  // namespace zo
