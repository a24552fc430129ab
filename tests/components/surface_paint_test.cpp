// What the surface shows of itself: the panel face with its bevel, or the texture tiled from the
// client origin.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <zo/components/zoContainerPanel.h>
#include "support/TempDir.h"
#include "support/HeadlessFixture.h"

using namespace zo;

namespace {

constexpr Integer SurfaceWidth = 453;
constexpr Integer SurfaceHeight = 382;
constexpr Integer Tile = 64;
const char* const TextureName = "backTexture_01.bmp";

// A texel no other position in the tile shares: red and green count the column and row.
std::uint32_t Texel(Integer U, Integer V) {
  const std::uint32_t blue = ((U / 8 + V / 8) % 2) ? 0xC0 : 0x40;
  return 0xFF000000u | static_cast<std::uint32_t>(U * 4) << 16 | static_cast<std::uint32_t>(V * 4) << 8 | blue;
}

void PutLE(std::vector<std::uint8_t>& AOut, std::uint32_t AValue, int ABytes) {
  for (int i = 0; i < ABytes; ++i) AOut.push_back(static_cast<std::uint8_t>(AValue >> (8 * i)));
}

// A 24-bit BMP of the tile, rows bottom-up.
void WriteTexture(const std::string& APath) {
  const std::uint32_t rowBytes = Tile * 3;  // a multiple of 4, no padding
  const std::uint32_t dataBytes = rowBytes * Tile;
  std::vector<std::uint8_t> out;
  out.push_back('B');
  out.push_back('M');
  PutLE(out, 54 + dataBytes, 4);
  PutLE(out, 0, 4);
  PutLE(out, 54, 4);
  PutLE(out, 40, 4);
  PutLE(out, Tile, 4);
  PutLE(out, Tile, 4);
  PutLE(out, 1, 2);
  PutLE(out, 24, 2);
  PutLE(out, 0, 4);
  PutLE(out, dataBytes, 4);
  PutLE(out, 2835, 4);
  PutLE(out, 2835, 4);
  PutLE(out, 0, 4);
  PutLE(out, 0, 4);
  for (Integer v = Tile - 1; v >= 0; --v)
    for (Integer u = 0; u < Tile; ++u) PutLE(out, Texel(u, v) & 0xFFFFFF, 3);
  std::ofstream(APath, std::ios::binary).write(reinterpret_cast<const char*>(out.data()),
                                                static_cast<std::streamsize>(out.size()));
}

std::uint32_t Opaque(TColor AColor) {
  const TColor rgb = ColorToRGB(AColor);
  return 0xFF000000u | (rgb & 0xFF) << 16 | (rgb & 0xFF00) | (rgb >> 16 & 0xFF);
}

enum class TTexture { Written, Missing, Unreadable };

// The surface is made with the given texture file in the current directory.
class SurfacePaint : public HeadlessFixture {
 protected:
  void TearDown() override {
    if (!Previous.empty()) std::filesystem::current_path(Previous);
    HeadlessFixture::TearDown();
  }

  void MakeSurface(TTexture ATexture) {
    Previous = std::filesystem::current_path();
    std::filesystem::current_path(Dir.Path());
    if (ATexture == TTexture::Written) WriteTexture(TextureName);
    if (ATexture == TTexture::Unreadable) std::ofstream(TextureName) << "not a bitmap";
    Display->Resize(SurfaceWidth, SurfaceHeight);
    Surface = new TzoContainerPanel(Form);
    Surface->SetParent(Form);
    Surface->SetAlign(alClient);
    Pump();
    ASSERT_EQ(Surface->Width(), SurfaceWidth);
    ASSERT_EQ(Surface->Height(), SurfaceHeight);
  }

  // Each tile's corner and one inner texel, the partial tiles at the right and bottom included.
  void ExpectTiled() {
    for (Integer y = 0; y < SurfaceHeight; y += Tile)
      for (Integer x = 0; x < SurfaceWidth; x += Tile) {
        EXPECT_EQ(Display->PixelAt(x, y), Texel(0, 0)) << "tile at " << x << ", " << y;
        EXPECT_EQ(Display->PixelAt(x + 3, y + 2), Texel(3, 2)) << "tile at " << x << ", " << y;
      }
    // The last column and row: 7 whole tiles and 5 pixels across, 5 whole tiles and 62 rows down.
    EXPECT_EQ(Display->PixelAt(SurfaceWidth - 1, SurfaceHeight - 1), Texel(4, 61));
    EXPECT_EQ(Display->PixelAt(SurfaceWidth - 1, 0), Texel(4, 0));
    EXPECT_EQ(Display->PixelAt(0, SurfaceHeight - 1), Texel(0, 61));
    EXPECT_EQ(Display->PixelAt(7 * Tile - 1, 5 * Tile - 1), Texel(63, 63));
  }

  void ExpectFace(TColor AColor) {
    const std::uint32_t highlight = Opaque(clBtnHighlight), shadow = Opaque(clBtnShadow), face = Opaque(AColor);
    struct At {
      Integer X, Y;
      std::uint32_t Color;
    };
    const Integer r = SurfaceWidth - 1, b = SurfaceHeight - 1;
    for (const At& p : std::vector<At>{{0, 0, highlight},
                                       {200, 0, highlight},
                                       {0, 200, highlight},
                                       {r, 0, shadow},  // the right edge runs the full height
                                       {r, 200, shadow},
                                       {200, b, shadow},
                                       {0, b, shadow},  // the bottom edge runs the full width
                                       {r, b, shadow},
                                       {1, 1, face},
                                       {200, 150, face},
                                       {r - 1, b - 1, face}})
      EXPECT_EQ(Display->PixelAt(p.X, p.Y), p.Color) << "at " << p.X << ", " << p.Y;
  }

  TTempDir Dir;
  std::filesystem::path Previous;
  TzoContainerPanel* Surface = nullptr;
};

TEST_F(SurfacePaint, TextureOffShowsTheFace) {
  MakeSurface(TTexture::Written);
  ASSERT_FALSE(Surface->BackBitmap()->Empty());
  ASSERT_FALSE(Surface->BackImage());
  ExpectFace(clWhite);
}

TEST_F(SurfacePaint, TextureOnIsTiledFromTheTopLeftOverTheBevel) {
  MakeSurface(TTexture::Written);
  Surface->SetBackImage(true);
  Pump();
  ExpectTiled();
}

// A partial repaint shows each pixel's own texel: the tiles stay anchored at the client origin.
TEST_F(SurfacePaint, TextureStaysAnchoredOnAPartialRepaint) {
  MakeSurface(TTexture::Written);
  Surface->SetBackImage(true);
  Pump();
  auto* element = new TzoBaseDragResize(Form);
  element->SetParent(Surface);
  element->SetBounds(70, 90, 30, 20);
  Pump();
  element->SetBounds(150, 203, 30, 20);
  Pump();
  Surface->DeleteAllCtrls();
  Pump();
  for (Integer y = 80; y < 240; y += 3)
    for (Integer x = 60; x < 200; x += 3)
      ASSERT_EQ(Display->PixelAt(x, y), Texel(x % Tile, y % Tile)) << "at " << x << ", " << y;
  ExpectTiled();
}

class SurfacePaintEmptyTexture : public SurfacePaint, public ::testing::WithParamInterface<TTexture> {};

TEST_P(SurfacePaintEmptyTexture, TextureOnLeavesTheFace) {
  MakeSurface(GetParam());
  ASSERT_TRUE(Surface->BackBitmap()->Empty());
  Surface->SetBackImage(true);
  Pump();
  ExpectFace(clWhite);
}

INSTANTIATE_TEST_SUITE_P(SurfacePaint, SurfacePaintEmptyTexture,
                         ::testing::Values(TTexture::Missing, TTexture::Unreadable),
                         [](const auto& AInfo) { return AInfo.param == TTexture::Missing ? "Missing" : "Unreadable"; });

TEST_F(SurfacePaint, ColourChangeSwitchesTheTextureOffAndShowsTheNewFace) {
  MakeSurface(TTexture::Written);
  Surface->SetBackImage(true);
  Pump();
  Surface->SetColor(clSilver);
  EXPECT_FALSE(Surface->BackImage());
  Pump();
  ExpectFace(clSilver);
}

TEST_F(SurfacePaint, TextureSwitchedOffAgainShowsTheFace) {
  MakeSurface(TTexture::Written);
  Surface->SetBackImage(true);
  Pump();
  Surface->SetBackImage(false);
  Pump();
  ExpectFace(clWhite);
}

}  // namespace
