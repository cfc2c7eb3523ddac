// The bridge's shared rules and the static information record.
#include <gtest/gtest.h>

#include "platform/ads/ad_static_info.h"
#include "platform/ads/scripted_ad_bridge.h"
#include "support/test_env.h"

namespace {

using platform::AttributionInfo;

class ScriptedBridgeTest : public testsupport::QuietTest {};

// An attribution that arrives before there is a listener is held until one is set; with a listener
// in place it is passed on directly. Both orders must end with the same single delivery.
TEST_F(ScriptedBridgeTest, TheAttributionReachesTheListenerOnceWhicheverComesFirst) {
  for (bool listenerFirst : {true, false}) {
    platform::ScriptedAdBridge bridge;
    std::vector<std::string> channels;
    auto listen = [&] {
      bridge.SetAttributionListener([&](const AttributionInfo& a) { channels.push_back(a.network); });
    };
    if (listenerFirst) listen();
    bridge.DeliverAttribution({"facebook", "spring"});
    if (!listenerFirst) listen();
    // After the first delivery, neither a second attribution nor a newly set listener brings
    // another one, so "google" never shows up in the list.
    bridge.DeliverAttribution({"google", ""});
    listen();
    EXPECT_EQ(channels, (std::vector<std::string>{"facebook"})) << listenerFirst;
  }
}

// Showing uses up the loaded advert, so the flag is false right after the call. Ids are not zero
// and are distinct across both kinds of advert, even when the placement name is the same.
TEST_F(ScriptedBridgeTest, ShowingUsesTheLoadedAdvertAndEveryShowHasItsOwnId) {
  platform::ScriptedAdBridge bridge;
  bridge.SetRewardedLoaded(true);
  EXPECT_TRUE(bridge.HasRewardedVideo());
  const uint64_t a = bridge.ShowRewardedVideo("FreePP");
  EXPECT_FALSE(bridge.HasRewardedVideo());
  const uint64_t b = bridge.ShowInterstitial("FreePP");
  EXPECT_NE(a, 0u);
  EXPECT_NE(a, b);
}

TEST_F(ScriptedBridgeTest, StaticInfoRoundTripsAndMissingOrBadFieldsAreEmpty) {
  platform::AdStaticInfo info;
  info.gameName = "mergecubes";
  info.pn = "com.velnora.mergecubes";
  info.network = "wifi";
  const auto back = platform::AdStaticInfo::FromJson(info.ToJson());
  EXPECT_EQ(back.gameName, "mergecubes");
  EXPECT_EQ(back.pn, "com.velnora.mergecubes");
  EXPECT_EQ(back.network, "wifi");
  EXPECT_EQ(back.idfa, "");

  // A number or null where text is expected leaves the field empty, and so does a missing key; the
  // good field beside them is still read.
  const auto partial = platform::AdStaticInfo::FromJson(R"({"gameName":"g","deviceid":7,"idfa":null})");
  EXPECT_EQ(partial.gameName, "g");
  EXPECT_EQ(partial.deviceid, "");
  EXPECT_EQ(partial.idfa, "");
  EXPECT_TRUE(log->Contains("\"deviceid\" is not text"));
  EXPECT_TRUE(log->Contains("static info has no \"pn\""));

  // Empty input, JSON that is not an object, plain text and a cut-off object all give a record
  // with empty fields instead of an exception.
  for (const char* bad : {"", "[1,2]", "not json", "\"text\"", "{\"gameName\":"}) {
    const auto empty = platform::AdStaticInfo::FromJson(bad);
    EXPECT_EQ(empty.gameName, "") << bad;
    EXPECT_EQ(empty.pn, "") << bad;
  }
}

}  // namespace
