// The phone panel as it first opens, on the design's phone and on a tall one: it ends above the
// advert banner, and each button the player needs there is on show and takes the press without a
// scroll.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/ads/desktop_ad_network.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/engine/button.h"
#include "platform/engine/engine.h"
#include "platform/engine/node.h"
#include "platform/engine/rect_size.h"
#include "rewards/iphone12_panel.h"
#include "support/flow/flow_fixture.h"

namespace {

struct Phone {
  int width, height;
};

class PhonePanelFitTest : public FlowTest, public ::testing::WithParamInterface<Phone> {
 protected:
  // The lowest screen pixel of the node's rectangle (screen y grows downwards).
  static float ScreenBottom(const platform::Node* node) {
    const auto* rect = node->GetComponent<platform::RectSize>();
    const platform::Vec2 lo = node->TransformPoint(rect->Min()), hi = node->TransformPoint(rect->Max());
    return std::max(platform::HeadlessBackend::WorldToScreen({lo.x, lo.y, 0}).y,
                    platform::HeadlessBackend::WorldToScreen({hi.x, hi.y, 0}).y);
  }
};

TEST_P(PhonePanelFitTest, ThePanelEndsAboveTheBannerAndItsButtonsTakePressesOnFirstView) {
  const Phone phone = GetParam();
  StartServer();
  Launch();
  backend->SetScreenSize(phone.width, phone.height);
  ASSERT_TRUE(OpenModule());
  OpenPanel();
  const float scale = static_cast<float>(phone.width) / 720.0f;
  const float bannerTop = static_cast<float>(phone.height) -
                          platform::DesktopAdNetwork::kBannerHeight * scale;

  Velnora::Iphone12Panel* panel = Panel();
  const platform::Node* picture = panel->node()->FindDeep("panel");
  ASSERT_NE(picture, nullptr);
  EXPECT_LE(ScreenBottom(picture), bannerTop) << "the panel runs under the banner";
  const std::pair<const char*, const platform::Node*> needed[] = {{"close", panel->backBtn->node()},
                                                                  {"spin", panel->spinBtn->node()},
                                                                  {"check-in", panel->_signBtn->node()}};
  for (const auto& [name, button] : needed) {
    EXPECT_TRUE(Hits(button)) << "the " << name << " button is not on show";
    EXPECT_LE(ScreenBottom(button), bannerTop) << "the " << name << " button is under the banner";
  }
}

INSTANTIATE_TEST_SUITE_P(Phones, PhonePanelFitTest, ::testing::Values(Phone{720, 1334}, Phone{1080, 2400}));

}  // namespace
