// The desktop advert overlays drawn by the real renderer, off screen. The PNGs go to
// $MC_SCREENSHOT_DIR when it is set (for a look by eye), else to a temporary folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "content/procedural_assets.h"
#include "platform/ads/desktop_ad_network.h"
#include "platform/backend/sdl/sdl_backend.h"
#include "platform/core/settings.h"
#include "platform/engine/engine.h"
#include "support/test_env.h"

namespace {

class AdOverlayRenderTest : public testsupport::QuietTest {
 protected:
  void SetUp() override {
    QuietTest::SetUp();
    platform::Engine::Instance().Reset();
    platform::Settings::Current().Clear();
    platform::Settings::Current().Set("ads.load_seconds", "0");
    platform::Settings::Current().Set("ads.length_seconds", "5");
    content::ProceduralAssets::RegisterAll();
    const char* dir = std::getenv("MC_SCREENSHOT_DIR");
    folder = dir && *dir ? dir : dataDir->Path();
  }
  void TearDown() override {
    platform::Engine::Instance().Reset();
    platform::Settings::Current().Clear();
    QuietTest::TearDown();
  }
  // Shows the advert after `showAt` seconds and writes the frame at `after` seconds.
  std::string Shoot(const std::string& name, bool rewarded, double after) {
    platform::SdlBackend backend(platform::SdlOptions{720, 1334});
    EXPECT_TRUE(backend.OpenOffscreen());
    platform::DesktopAdNetwork network;
    network.ShowBanner(platform::BannerPosition::Bottom);
    platform::Engine::Instance().After(
        0.2,
        [&] {
          if (rewarded)
            network.ShowRewardedVideo("FreePP");
          else
            network.ShowInterstitial("Replay");
        },
        platform::Clock::Real);
    std::string path = folder + "/" + name;
    EXPECT_TRUE(backend.Screenshot(path, after, {}));
    EXPECT_NE(rewarded ? network.RewardedOverlay() : network.InterstitialOverlay(), nullptr);
    return path;
  }
  std::string folder;
};

TEST_F(AdOverlayRenderTest, TheRewardedOverlayAndTheInterstitialAreDrawn) {
  for (const auto& [name, rewarded] :
       {std::pair{"ad_rewarded_overlay.png", true}, {"ad_interstitial_overlay.png", false}}) {
    const std::string path = Shoot(name, rewarded, 2.5);
    ASSERT_TRUE(std::filesystem::exists(path)) << path;
    EXPECT_GT(std::filesystem::file_size(path), 1000u) << path;
  }
}

}  // namespace
