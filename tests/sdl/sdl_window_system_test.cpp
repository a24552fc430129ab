// The SDL backend where no display is needed: failing without one, and SDL's dummy driver.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include <zo/backend/SdlWindowSystem.h>
#include <zo/rtl/SysUtils.h>

using namespace zo;

using namespace backend;

namespace {

// Sets or unsets environment variables for one test and restores them afterwards.
class EnvGuard {
 public:
  void Set(const char* AName, const char* AValue) {
    Save(AName);
    if (AValue)
      setenv(AName, AValue, 1);
    else
      unsetenv(AName);
  }
  ~EnvGuard() {
    for (auto& [Name, Value] : FSaved)
      if (Value)
        setenv(Name.c_str(), Value->c_str(), 1);
      else
        unsetenv(Name.c_str());
  }

 private:
  void Save(const char* AName) {
    const char* V = std::getenv(AName);
    FSaved.emplace_back(AName, V ? std::optional<std::string>(V) : std::nullopt);
  }
  std::vector<std::pair<std::string, std::optional<std::string>>> FSaved;
};

TEST(SdlWindowSystem, WithoutADisplayThrowsOneHelpfulLine) {
  EnvGuard Env;
  Env.Set("DISPLAY", nullptr);
  Env.Set("WAYLAND_DISPLAY", nullptr);
  Env.Set("SDL_VIDEODRIVER", nullptr);
  try {
    CreateSdlWindowSystem();
    FAIL() << "no exception";
  } catch (const Exception& E) {
    const std::string M = E.Message();
    EXPECT_NE(M.find("--headless"), std::string::npos) << M;
    EXPECT_EQ(M.find('\n'), std::string::npos) << M;
  }
}

// SDL's dummy driver has windows and surfaces but no screen, cursors or confinement.
TEST(SdlWindowSystem, RunsOnTheDummyDriver) {
  EnvGuard Env;
  Env.Set("DISPLAY", nullptr);
  Env.Set("WAYLAND_DISPLAY", nullptr);
  Env.Set("SDL_VIDEODRIVER", "dummy");
  auto Ws = CreateSdlWindowSystem();
  EXPECT_THROW(Ws->CreateWindow({"t", 0, 10}), Exception);
  Ws->CreateWindow({"t", 64, 32, 5, 7});
  ASSERT_TRUE(Ws->HasWindow());
  EXPECT_EQ(Ws->ClientOrigin(), Point(5, 7));
  EXPECT_GT(Ws->ScreenWidth(), 0);

  std::vector<std::uint32_t> Pixels(64 * 32, 0xFF336699);
  const FrameView View{reinterpret_cast<const std::uint8_t*>(Pixels.data()), 64 * 4, 64, 32};
  Ws->Present(View, {Rect(0, 0, 64, 32), Rect(-10, -10, 500, 500)});
  Ws->SetCursor(-22);
  Ws->SetCursor(-1);
  const TRect Confine = Rect(10, 10, 20, 20);
  Ws->ConfineCursor(&Confine);
  Ws->ConfineCursor(nullptr);
  Ws->CapturePointer(true);
  Ws->CapturePointer(false);

  Event E;
  while (Ws->PollEvent(E)) {}  // whatever showing the window produced
  Ws->Wake();
  Ws->WaitEvent(-1);  // ends because of the wake
  EXPECT_FALSE(Ws->PollEvent(E)) << "the wake is not an event";
  Ws->DestroyWindow();
  EXPECT_FALSE(Ws->HasWindow());
}

}  // namespace
