#include "play_fixture.h"

#include "adnet/ad_services.h"
#include "adnet/house_ads.h"
#include "ads/VantrelAdsManager.h"
#include "hud/GamePlay_GUI_Handler.h"
#include "hud/Timer.h"
#include "prefs/prefs.h"
#include "scenes/AdsBuilder.h"
#include "services/network.h"

namespace game {
namespace {

// The play scene online, with the ad manager the start scene makes.
class PlaySceneAdsTest : public PlayFixture {
 protected:
  PlaySceneAdsTest() {
    engine::Network::setOverride(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    {
      engine::Engine::BuildScope build(*engine_);
      AdsBuilder::manager(*engine_);
    }
    engine_->runFrames(6);
  }
  ~PlaySceneAdsTest() override { engine::Network::setOverride(std::nullopt); }

  engine::HouseAds& house() { return *engine::AdServices::house(); }

  // Plays `level` past its briefing and lets its time run out.
  void failByTimeUp(int level) {
    play(level);
    tap("OkButton");
    engine_->findObjectOfType<Timer>()->time = 0.01f;
    engine_->runFrames(3);
  }
};

TEST_F(PlaySceneAdsTest, TheFailurePanelBringsItsRectangleAndAVideoWhereAllowed) {
  ASSERT_TRUE(VantrelAdsManager::Instance);
  for (const int allowed : {0, 1}) {
    SCOPED_TRACE(allowed);
    engine::Prefs::setInt("TalvoAds", allowed);
    const int videosBefore = house().videosShown();
    failByTimeUp(0);
    GamePlay_GUI_Handler* gui = GamePlay_GUI_Handler::instance.get();
    ASSERT_TRUE(gui->failedPanel->activeSelf());
    EXPECT_TRUE(gui->FailBanner->activeInHierarchy());
    EXPECT_EQ(house().visibleBanners(engine::BannerSize::MediumRectangle), 1);
    EXPECT_EQ(house().videosShown() - videosBefore, allowed);
    EXPECT_EQ(house().fullScreenShowing(), allowed == 1);
  }
  // The video closes after its seconds; trying again takes the rectangle away.
  engine_->runFrames(int(house().settings.videoSeconds * 60.0) + 6);
  tap("AdClose");
  EXPECT_FALSE(house().fullScreenShowing());
  tap("RESTARTButton");
  EXPECT_EQ(house().visibleBanners(engine::BannerSize::MediumRectangle), 0);
}

}  // namespace
}  // namespace game
