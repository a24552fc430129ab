#pragma once
// The form's back buffer, which a window may keep as its picture after a whole-frame present
// instead of copying it.
#include <cairo.h>

#include <vector>

#include <zo/rtl/RectSet.h>
#include <zo/rtl/Types.h>

namespace zo {

class TFormBackBuffer {
 public:
  TFormBackBuffer() = default;
  ~TFormBackBuffer();
  TFormBackBuffer(const TFormBackBuffer&) = delete;
  TFormBackBuffer& operator=(const TFormBackBuffer&) = delete;

  cairo_surface_t* Surface = nullptr;
  TRectSet Dirty;    // invalidated, not yet repainted
  TRectSet Pending;  // drawn, not yet presented
  cairo_region_t* Outside = cairo_region_create();  // drawn outside a paint pass, not repainted since
  cairo_t* PassCairo = nullptr;  // the drawing context of the paint pass under way

  /// Whether a present of AShown may let the window keep Surface: it replaces the whole picture.
  bool MayLend(const std::vector<TRect>& AShown) const;
  /// After a present; ALent: the window keeps Surface as its picture.
  void Presented(bool ALent) { FLent = ALent; }
  /// Call before anything draws on Surface, with the areas about to be repainted whole. True when
  /// the window must first take a copy of its own: the drawing would change its picture before the
  /// next present, which a paint of the whole frame, presented at its end, may do.
  bool PrepareToDraw(const std::vector<TRect>& AOverwritten = {});
  /// Whether the window keeps Surface; it must take its own copy before Surface goes.
  bool Lent() const { return FLent; }

 private:
  bool FLent = false;
};

}  // namespace zo
