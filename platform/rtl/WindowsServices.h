#pragma once
// Where the window calls of zo/rtl/Windows.h go: the control library fills the table in when its
// application starts; until it does, the calls fail harmlessly.
#include <functional>

#include <zo/rtl/Windows.h>

namespace zo {

struct TWindowsServices {
  std::function<bool(HWND, UINT, WPARAM, LPARAM)> PostMessage;
  std::function<void(const TRect*)> ClipCursor;
  std::function<bool(HWND, TRect&)> GetWindowRect;
};
/// The one table of the process.
TWindowsServices& WindowsServices();

}  // namespace zo
