/*
 * Pairs pointer capture with confinement of the cursor so that one Release ends both, and lets a
 * caller find out whether a press has ended.
 */
#include <zo/vcl/PointerGrab.h>

#include <zo/rtl/Windows.h>
#include <zo/vcl/Forms.h>

namespace zo {

namespace {

// The grab whose confinement holds the pointer: the pointer has only one.
const TPointerGrab* gConfining = nullptr;

}  // namespace

TPressCheck::TPressCheck(const TControl* AControl)
    : FForm(GetParentForm(AControl)), FOnForm(FForm.Get() != nullptr), FSerial(FOnForm ? FForm.Get()->HeldPress() : 0) {}

bool TPressCheck::Released() const {
  // Without a form at the start the answer stays false; a form destroyed since then counts as
  // released.
  if (!FOnForm) return false;
  const TCustomForm* form = FForm.Get();
  return !form || form->HeldPress() != FSerial;
}

void TPointerGrab::Hold(TControl* ACapture) {
  Release();
  // The lowest bit marks the grab as held even when ACapture is null; object alignment keeps that
  // bit free.
  FState = reinterpret_cast<std::uintptr_t>(ACapture) | 1;
  if (ACapture) SetCaptureControl(ACapture);
}

void TPointerGrab::Confine(const TRect& AScreenRect) {
  if (!Held()) return;
  ClipCursor(&AScreenRect);
  gConfining = this;
}

bool TPointerGrab::Confining() const { return Held() && gConfining == this; }

void TPointerGrab::Release() {
  if (!Held()) return;
  auto* capture = reinterpret_cast<TControl*>(FState & ~std::uintptr_t{1});
  FState = 0;
  // A confinement since taken over by another grab is left alone.
  if (gConfining == this) {
    gConfining = nullptr;
    ClipCursor(nullptr);
  }
  if (capture && GetCaptureControl() == capture) SetCaptureControl(nullptr);
}

}  // namespace zo
