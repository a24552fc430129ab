#pragma once
// What both orders check once every header is in: the hosts' macros still mean what the hosts
// define, and our names are usable beside them.

static_assert(True == 1 && False == 0 && None == 0L && Success == 0 && Always == 2,
              "Xlib's macros must survive our headers");
#ifdef ZO_TEST_QT
#if !defined(emit) || !defined(signals) || !defined(slots) || !defined(foreach)
#error "Qt's keywords must survive our headers"
#endif
#endif

namespace zo_header_checks {

inline bool HostNamesWork() {
  Status XStatus = Success;  // Xlib's Status is an int
  Bool Flag = True;
  SDL_Rect SdlRect{0, 0, 1, 1};
  return XStatus == 0 && Flag == 1 && SdlRect.w == 1;
}

inline bool OurNamesWork() {
  zo::TStatus Result = zo::Ok;
  zo::TGPBitmap Bitmap(2, 2);
  zo::backend::EmbeddedWindowSystem Host;
  return Result == zo::Ok && Bitmap.GetLastStatus() == zo::Ok && !Host.HasWindow() &&
         zo::Rect(0, 0, 2, 3).Height() == 3 && std::string(zo::Version) == ZO_VERSION_STRING;
}

}  // namespace zo_header_checks
