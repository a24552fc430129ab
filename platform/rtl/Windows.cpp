/*
 * Does the arithmetic, sleeping and error-code calls itself and forwards the window calls through
 * one table of callbacks. Each forwarded call looks its callback up anew, so it returns 0 while
 * the entry is empty and works as soon as it is filled.
 */
#include "rtl/WindowsServices.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <limits>
#include <thread>

namespace zo {

Integer MulDiv(Integer a, Integer b, Integer c) {
  if (c == 0) return -1;
  const long long num = static_cast<long long>(a) * b;  // fits: |a*b| < 2^62
  const long long den = c;
  long long q = num / den;
  const long long r = num % den;
  // Rounds halves away from zero: 5*1/2 has q 2, r 1 and gives 3. The sign comes from the operands
  // because q may be 0, as in -1*1/2, which gives -1.
  if (2 * std::llabs(r) >= std::llabs(den)) q += ((num < 0) != (den < 0)) ? -1 : 1;
  // -1 is also a valid quotient, so callers can't tell the two apart by value.
  if (q > std::numeric_limits<Integer>::max() || q < std::numeric_limits<Integer>::min()) return -1;
  return static_cast<Integer>(q);
}

BOOL IntersectRect(TRect& Dest, const TRect& Src1, const TRect& Src2) {
  Dest = IntersectionOf(Src1, Src2);
  return Dest.IsEmpty() ? 0 : 1;
}

void Sleep(Cardinal Milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(Milliseconds)); }

namespace {
thread_local Cardinal LastError = 0;
}

Cardinal GetLastError() { return LastError; }
void SetLastError(Cardinal AErrorCode) { LastError = AErrorCode; }

TWindowsServices& WindowsServices() {
  static TWindowsServices services;
  return services;
}

BOOL PostMessage(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam) {
  auto& post = WindowsServices().PostMessage;
  return post && post(Wnd, Msg, WParam, LParam) ? 1 : 0;
}

BOOL ClipCursor(const TRect* ScreenRect) {
  auto& clip = WindowsServices().ClipCursor;
  if (!clip) return 0;
  clip(ScreenRect);
  return 1;
}

BOOL GetWindowRect(HWND Wnd, TRect& ScreenRect) {
  auto& get = WindowsServices().GetWindowRect;
  return get && get(Wnd, ScreenRect) ? 1 : 0;
}

}  // namespace zo
