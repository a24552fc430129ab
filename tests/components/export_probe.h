#pragma once
// Helpers for the export tests: an element that fills its rectangle into the export bitmap and
// records where it was asked to draw, and scoped environment variables.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <zo/components/zoGPResizeLine.h>
#include "support/SurfaceFixture.h"

namespace zo {

// Fills its whole rectangle with one colour when drawn into a GDI+ bitmap.
class TProbeElement : public TzoBaseDragResize {
 public:
  TProbeElement(TComponent* AOwner, ARGB AColor) : TzoBaseDragResize(AOwner), FColor(AColor) {}

  void DrawRoutine(TCanvas* ACanvas, TGPBitmap* AGPBitmap, Integer AOffsetX, Integer AOffsetY) override {
    TzoBaseDragResize::DrawRoutine(ACanvas, AGPBitmap, AOffsetX, AOffsetY);
    if (!AGPBitmap) return;
    Offsets.push_back({AOffsetX, AOffsetY});
    if (OnDraw) OnDraw();
    TGPBitmap tile(Width(), Height());
    TBitmapData data;
    if (tile.LockBits(MakeRect(0, 0, Width(), Height()), ImageLockModeWrite, PixelFormat32bppARGB, data) != Ok)
      return;
    for (UINT y = 0; y < data.Height; ++y) {
      auto* row = reinterpret_cast<std::uint32_t*>(static_cast<unsigned char*>(data.Scan0) + y * data.Stride);
      for (UINT x = 0; x < data.Width; ++x) row[x] = FColor;
    }
    tile.UnlockBits(data);
    TGPGraphics graphics(AGPBitmap);
    graphics.DrawImage(&tile, AOffsetX, AOffsetY);
  }

  std::vector<TPoint> Offsets;   // of each drawing into a GDI+ bitmap
  std::function<void()> OnDraw;  // runs at each drawing into a GDI+ bitmap

 private:
  ARGB FColor;
};

class ExportFixture : public SurfaceFixture {
 protected:
  // Placed on the surface, registered (and so the only selected element), then deselected.
  TProbeElement* AddProbe(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight, ARGB AColor) {
    auto* element = Place<TProbeElement>(ALeft, ATop, AWidth, AHeight, AColor);
    element->SetSelected(false);
    return element;
  }

  // A selected line running from its top-left to its bottom-right corner, drawn once.
  TzoGPResizeLine* AddLine(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) {
    return Place<TzoGPResizeLine>(ALeft, ATop, AWidth, AHeight);
  }

  static ARGB Pixel(const TGPBitmap& ABitmap, Integer X, Integer Y) {
    ARGB color = 0;
    EXPECT_EQ(ABitmap.GetPixel(X, Y, color), Ok) << "at " << X << ", " << Y;
    return color;
  }
};

// Sets or unsets an environment variable for the lifetime of the object.
class TScopedEnv {
 public:
  explicit TScopedEnv(std::string AName) : FName(std::move(AName)) {
    if (const char* value = std::getenv(FName.c_str())) FSaved = value;
  }
  ~TScopedEnv() {
    if (FSaved) ::setenv(FName.c_str(), FSaved->c_str(), 1);
    else ::unsetenv(FName.c_str());
  }
  TScopedEnv(const TScopedEnv&) = delete;
  TScopedEnv& operator=(const TScopedEnv&) = delete;

  void Set(const std::optional<std::string>& AValue) {
    if (AValue) ::setenv(FName.c_str(), AValue->c_str(), 1);
    else ::unsetenv(FName.c_str());
  }

 private:
  std::string FName;
  std::optional<std::string> FSaved;
};

}  // namespace zo
