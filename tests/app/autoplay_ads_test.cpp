#include <gtest/gtest.h>

#include "adnet/ad_services.h"
#include "adnet/house_ads.h"
#include "analytics/analytics.h"
#include "app/analytics_report.h"
#include "autoplay_fixture.h"
#include "scenes/AdsBuilder.h"
#include "services/network.h"

namespace app::testing {
namespace {

// The built-in player with the ad manager of the start scene, online and offline: the
// advertisements it meets are closed through their button and the level is still won; the
// analytics log tells the level's story online and stays empty offline.
class AutoplayAdsTest : public AutoplayFixture, public ::testing::WithParamInterface<bool> {
 protected:
  ~AutoplayAdsTest() override { engine::Network::setOverride(std::nullopt); }
};

TEST_P(AutoplayAdsTest, PlaysALevelThroughItsAdvertisements) {
  const bool online = GetParam();
  engine::Network::setOverride(online ? engine::NetworkReachability::ReachableViaLocalAreaNetwork
                                      : engine::NetworkReachability::NotReachable);
  engine::Analytics::setLogFile((folder / AnalyticsReport::kFileName).string());
  {
    engine::Engine::BuildScope scope(*engine);
    game::AdsBuilder::manager(*engine);
  }
  // The success panel's placement finds an interstitial ready, whatever the network's spacing.
  engine::AdServices::house()->settings.interstitialSpacing = 0.0;
  engine->runFrames(5);

  const LevelReport level = runScript(*engine, player->playLevel(0));
  EXPECT_TRUE(level.won);
  engine::HouseAds& house = *engine::AdServices::house();
  EXPECT_FALSE(house.fullScreenShowing());
  engine::Analytics::flushLog();
  AnalyticsReport report;
  const bool logged = report.read(folder);
  if (online) {
    // The success panel's interstitial came up and was closed to leave the level.
    EXPECT_EQ(house.interstitialsShown(), 1);
    ASSERT_TRUE(logged);
    EXPECT_EQ(report.levelsWon(), 1);
    EXPECT_EQ(report.levels().at(1).started, 1);
    EXPECT_EQ(report.damagedLines(), 0);
  } else {
    EXPECT_EQ(house.requests(), 0);
    EXPECT_TRUE(engine::Analytics::events().empty());
    EXPECT_FALSE(logged);
  }
}

INSTANTIATE_TEST_SUITE_P(Network, AutoplayAdsTest, ::testing::Bool(),
                         [](const auto& param) { return param.param ? "Online" : "Offline"; });

}  // namespace
}  // namespace app::testing
