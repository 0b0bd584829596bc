#include "menu_fixture.h"

#include "adnet/ad_services.h"
#include "adnet/house_ads.h"
#include "ads/AdsConfig.h"
#include "ads/VantrelAdsManager.h"
#include "services/link_opener.h"

namespace game::testing {
namespace {

// The menus online, with the ad manager the start scene makes.
class MenuAdsTest : public MenuTest {
 protected:
  MenuAdsTest() {
    engine::Network::setOverride(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    engine::LinkOpener::clearRecorded();
  }
  // From the start scene into the menu, the way the game starts.
  void startOnline() {
    open("Start");
    // Every placement finds an interstitial ready here; the network's spacing has its own test.
    house().settings.interstitialSpacing = 0.0;
    house().holdInterstitials(false);
    engine->runFrames(6);
    ASSERT_TRUE(VantrelAdsManager::Instance);
    open("MainMenu");
  }
  engine::HouseAds& house() { return *engine::AdServices::house(); }
  // Waits for the full-screen advertisement's close button and taps it.
  void closeAdvertisement() {
    ASSERT_TRUE(shown("AdFullScreen"));
    runSeconds(2.1);
    ASSERT_TRUE(tap("AdClose"));
    EXPECT_FALSE(shown("AdFullScreen"));
  }
};

TEST_F(MenuAdsTest, TheStartScenesManagerServesTheMenuAndStaysAlone) {
  startOnline();
  VantrelAdsManager* manager = VantrelAdsManager::Instance.get();
  // The first entry to the menu brings an interstitial that covers the menu until closed.
  EXPECT_EQ(house().interstitialsShown(), 1);
  EXPECT_FALSE(tap("PlayButton"));
  closeAdvertisement();

  // The cross-promotion banner beside the main menu opens its page.
  ASSERT_TRUE(tap("CrossPromotion"));
  EXPECT_EQ(engine::LinkOpener::recorded(),
            std::vector<std::string>{AdsConfig::get().crossPromotionUrl});
  // It goes with the main menu.
  ASSERT_TRUE(tap("PlayButton"));
  EXPECT_FALSE(shown("CrossPromotion"));

  // A start scene loaded again makes a second manager, which removes itself.
  open("Start");
  engine->runFrames(2);
  EXPECT_EQ(VantrelAdsManager::Instance.get(), manager);
  EXPECT_EQ(engine->findObjectsOfType<VantrelAdsManager>().size(), 1u);
}

TEST_F(MenuAdsTest, TheWaitForTheHuntCarriesTheTopBanner) {
  startOnline();
  closeAdvertisement();
  ASSERT_TRUE(tap("PlayButton"));
  ASSERT_TRUE(tap("Mode1Button"));
  // Taking a mode asks for an interstitial too.
  closeAdvertisement();
  runSeconds(4.1);
  runSeconds(3.1);
  ASSERT_TRUE(tap("Level0"));
  ASSERT_TRUE(shown("loadingPanel"));
  EXPECT_EQ(house().visibleBanners(engine::BannerSize::Banner), 1);
  while (activeScene() == "MainMenu") {
    engine->runFrame();
    ASSERT_LT(engine->time().gameTime, 60.0);
  }
  // The loading screen went with its scene and took the banner with it.
  EXPECT_EQ(house().visibleBanners(engine::BannerSize::Banner), 0);
}

}  // namespace
}  // namespace game::testing
