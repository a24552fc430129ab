#pragma once
// What a gesture holds of the pointer, and the press it was started by.
#include <zo/rtl/HostMacrosBegin.h>

#include <cstdint>

#include <zo/rtl/Types.h>
#include <zo/vcl/Classes.h>

namespace zo {

class TControl;
class TCustomForm;

/// The left press a MouseDown handles. Taken before the handlers run: a handler that runs the
/// message loop may handle the press's release, and then the press must start nothing.
class TPressCheck {
 public:
  /// The press AControl's form holds now.
  explicit TPressCheck(const TControl* AControl);
  /// Whether the press's release (or a later press) was handled since, or its form is gone.
  bool Released() const;

 private:
  TWeakRef<TCustomForm> FForm;
  bool FOnForm;
  std::uint64_t FSerial;
};

/// The pointer held for one gesture: the capture, and a confinement when the gesture asks for one.
/// Released exactly once, whichever comes first: Release (the gesture ended or was interrupted), a
/// new Hold, or the destructor (the control went away mid-gesture). A later release does nothing,
/// so it never frees what another gesture took since.
class TPointerGrab {
 public:
  TPointerGrab() = default;
  ~TPointerGrab() { Release(); }
  TPointerGrab(const TPointerGrab&) = delete;
  TPointerGrab& operator=(const TPointerGrab&) = delete;

  /// Holds the capture for ACapture (nullptr: no capture), releasing a grab still held first.
  void Hold(TControl* ACapture);
  /// Confines the pointer to AScreenRect while the grab is held.
  void Confine(const TRect& AScreenRect);
  /// Frees the confinement and the capture this grab took, if it still has them.
  void Release();
  /// Whether the grab is held.
  bool Held() const { return FState != 0; }
  /// Whether the grab confines the pointer.
  bool Confining() const;

 private:
  // The control whose capture was taken, with the low bit set while the grab is held: one word,
  // as every element keeps a grab.
  std::uintptr_t FState = 0;
};

}  // namespace zo

#include <zo/rtl/HostMacrosEnd.h>
