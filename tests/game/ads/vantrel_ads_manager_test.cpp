/*
 * Drives the advertisement manager through real engine frames against the house network and checks
 * what ends up loaded, visible, counted and closable. Most tests begin with startManager(), which
 * builds the manager and runs its first frames, then call its show and hide methods and read the
 * result from house(). Loads finish some frames after they are requested, so a show that comes too
 * early returns false. Spacing and close buttons depend on elapsed seconds instead, which
 * runRealSeconds() supplies. Preferences are written before the manager starts.
 */
#include <gtest/gtest.h>

#include "adnet/ad_services.h"
#include "adnet/house_ads.h"
#include "ads/VantrelAdsManager.h"
#include "ads_fixture.h"
#include "analytics/analytics.h"
#include "core/clock.h"
#include "core/game_object.h"
#include "core/statics.h"
#include "prefs/pref_store.h"
#include "prefs/prefs.h"
#include "scenes/AdsBuilder.h"
#include "scenes/GameSystems.h"
#include "state/PrefKeys.h"
#include "ui/button.h"
#include "ui/canvas.h"
#include "ui/image.h"
#include "ui/rect_transform.h"
#include "ui/text.h"

namespace game::testing {
namespace {

using engine::BannerSize;

TEST_F(AdsTest, OnlineStartLoadsBothBannersHiddenAndStartsAnalytics) {
  VantrelAdsManager& ads = startManager(true);
  EXPECT_EQ(VantrelAdsManager::Instance.get(), &ads);
  EXPECT_TRUE(ads.isAdsInitialized);
  EXPECT_TRUE(house().mainStarted());
  EXPECT_TRUE(house().videoStarted());
  // Each once flag records that its banner has loaded for the first time: bannerOnce for the small
  // one, bannerOnce2 for the medium rectangle. A loaded banner still stays hidden until it is
  // asked for, hence the two zero counts that follow.
  EXPECT_TRUE(ads.bannerOnce);
  EXPECT_TRUE(ads.bannerOnce2);
  EXPECT_EQ(house().visibleBanners(BannerSize::Banner), 0);
  EXPECT_EQ(house().visibleBanners(BannerSize::MediumRectangle), 0);
  EXPECT_TRUE(VantrelAdsManager::AnalyticsReady);
  EXPECT_TRUE(engine::Analytics::collectionEnabled());

  ads.ShowSmallAdBanner();
  ads.ShowLargeAdBanner();
  EXPECT_EQ(house().visibleBanners(BannerSize::Banner), 1);
  EXPECT_EQ(house().visibleBanners(BannerSize::MediumRectangle), 1);
  ads.HideSmallAdBanner();
  ads.HideLargeAdBanner();
  EXPECT_EQ(house().visibleBanners(BannerSize::Banner), 0);
  EXPECT_EQ(house().visibleBanners(BannerSize::MediumRectangle), 0);
}

TEST_F(AdsTest, OfflineStartRequestsNothingAndAnalyticsNeverStarts) {
  VantrelAdsManager& ads = startManager(false);
  EXPECT_FALSE(ads.isAdsInitialized);
  EXPECT_FALSE(ads.isInternetAvailable);
  EXPECT_EQ(house().requests(), 0);
  // Hides and shows while offline ask for nothing either.
  ads.HideSmallAdBanner();
  ads.HideLargeAdBanner();
  EXPECT_FALSE(ads.ShowInterstitial());
  ads.ShowSmallAdBanner();
  // Gives a delayed request time to appear before the count is checked again.
  engine->runFrames(10);
  EXPECT_EQ(house().requests(), 0);
  EXPECT_FALSE(VantrelAdsManager::AnalyticsReady);

  // The connection comes back: the first show starts the networks but shows nothing yet,
  // and analytics stays down for the rest of the process.
  setOnline(true);
  ads.ShowSmallAdBanner();
  EXPECT_TRUE(ads.isAdsInitialized);
  EXPECT_GT(house().requests(), 0);
  EXPECT_EQ(house().visibleBanners(BannerSize::Banner), 0);
  // The banner requested by that show finishes loading in these frames but comes up hidden, so it
  // takes another show to put it on screen.
  engine->runFrames(10);
  EXPECT_FALSE(VantrelAdsManager::AnalyticsReady);
  ads.ShowSmallAdBanner();
  EXPECT_EQ(house().visibleBanners(BannerSize::Banner), 1);
}

TEST_F(AdsTest, ASecondManagerRemovesItselfAndLeavesTheFirst) {
  VantrelAdsManager& first = startManager(true);
  // The baseline for the last check: a second manager that started the networks or loaded its own
  // banners would raise this count.
  const int requests = house().requests();
  engine::GameObject* second = nullptr;
  {
    engine::Engine::BuildScope scope(*engine);
    second = AdsBuilder::manager(*engine);
  }
  // The reference reads as empty once its object is destroyed, while the raw pointer would be left
  // dangling and could not be tested.
  engine::Ref<engine::GameObject> secondRef(second);
  engine->runFrames(3);
  EXPECT_FALSE(secondRef);
  EXPECT_EQ(VantrelAdsManager::Instance.get(), &first);
  // The copy started nothing of its own.
  EXPECT_EQ(house().requests(), requests);
}

TEST_F(AdsTest, TheManagerSurvivesSceneLoads) {
  engine->scenes().addScene("A", [](engine::Engine&) {});
  engine->scenes().addScene("B", [](engine::Engine&) {});
  ASSERT_TRUE(engine->scenes().load("A"));
  // Scene A has to be running before the manager is built, so that loading B really replaces the
  // scene the manager was made in.
  engine->runFrame();
  VantrelAdsManager& ads = startManager(true);
  ASSERT_TRUE(engine->scenes().load("B"));
  engine->runFrames(2);
  ASSERT_TRUE(VantrelAdsManager::Instance);
  EXPECT_EQ(VantrelAdsManager::Instance.get(), &ads);
  // Surviving means more than the object still existing: the interstitial loaded before the scene
  // change can still be shown.
  EXPECT_TRUE(ads.ShowInterstitial());
}

// The load handlers are called by hand here, as a later load would call them. Both once flags are
// already true by then, and that is what keeps the handlers from hiding the banners again.
TEST_F(AdsTest, BannerLoadCallbacksHideOnlyTheFirstLoad) {
  VantrelAdsManager& ads = startManager(true);
  ads.ShowSmallAdBanner();
  ASSERT_EQ(house().visibleBanners(BannerSize::Banner), 1);
  // A later load (a refresh) leaves a banner the player sees on screen.
  ads.HandleAdLoaded();
  EXPECT_EQ(house().visibleBanners(BannerSize::Banner), 1);
  ads.ShowLargeAdBanner();
  ads.HandleLargeBannerAdLoaded();
  EXPECT_EQ(house().visibleBanners(BannerSize::MediumRectangle), 1);
}

TEST_F(AdsTest, AFailedBannerLoadIsRetriedOnlyWhileItNeverLoaded) {
  setOnline(true);
  // The video asks first, then the small banner: both fail.
  house().failNextLoads(2);
  VantrelAdsManager& ads = startManager(true);
  EXPECT_FALSE(ads.bannerOnce);
  // The two failures are used up before this banner's turn, so it loads as usual.
  EXPECT_TRUE(ads.bannerOnce2);
  ads.ShowSmallAdBanner();
  // With no loaded banner behind it, the show has nothing to put on screen.
  EXPECT_EQ(house().visibleBanners(BannerSize::Banner), 0);

  // The request drops the dead view first, then the next one makes a new banner.
  ads.RequestingBanner();
  ads.RequestingBanner();
  engine->runFrames(5);
  EXPECT_TRUE(ads.bannerOnce);
  // Both banners have loaded by now, so the two requests that follow must return without asking
  // the network.
  const int requests = house().requests();
  ads.RequestingBanner();
  ads.RequestingMediumBanner();
  EXPECT_EQ(house().requests(), requests);
}

TEST_F(AdsTest, AHideBeforeTheNetworksStartClearsTheOnceFlag) {
  VantrelAdsManager& ads = startManager(true);
  // Puts the manager back into its state before the networks started. The hide then clears
  // bannerOnce and starts them, and the check comes before a frame has run, so no new load can
  // have set the flag again. The medium rectangle's flag is left alone.
  ads.isAdsInitialized = false;
  ads.HideSmallAdBanner();
  EXPECT_FALSE(ads.bannerOnce);
  EXPECT_TRUE(ads.isAdsInitialized);
  EXPECT_TRUE(ads.bannerOnce2);
}

TEST_F(AdsTest, InterstitialShowsOnceLoadedAndTheNextOneIsRequested) {
  // One frame is enough to send the request but not to finish the load; the five frames further
  // down complete it.
  VantrelAdsManager& ads = startManager(true, 1);
  // Requested at start-up, not loaded yet.
  EXPECT_FALSE(ads.ShowInterstitial());
  engine->runFrames(5);
  EXPECT_TRUE(ads.ShowInterstitial());
  EXPECT_EQ(house().interstitialsShown(), 1);
  EXPECT_TRUE(house().fullScreenShowing());
  // A second one is on its way but none shows over the first.
  engine->runFrames(5);
  EXPECT_TRUE(ads.interstitial->isLoaded());
}

// The house network has an interstitial ready only after two minutes of play, counted again
// from each one shown (time under a full-screen advertisement is not play), and none at all
// on a first start until the first hunt has begun.
TEST_F(AdsTest, InterstitialsComeAtMostOnceEveryTwoMinutesOfPlayAndNotBeforeTheFirstHunt) {
  struct Case {
    const char* name;
    bool answeredBefore;
  };
  // The first start has to come first: restart() keeps the save folder, so an answer stored by the
  // later start could still be found.
  for (const Case& c : {Case{"first start", false}, Case{"later start", true}}) {
    SCOPED_TRACE(c.name);
    if (c.answeredBefore) engine::Prefs::setInt(PrefKeys::PrivacyAccepted, 1);
    // Set before startManager(), which otherwise makes an interstitial ready at every ask and
    // leaves no spacing to measure.
    paced = true;
    VantrelAdsManager& ads = startManager(true);
    EXPECT_FALSE(ads.ShowInterstitial());
    // 119 seconds fall just short of the two minutes, and 1.5 more make 120.5, just past them.
    runRealSeconds(119.0);
    EXPECT_FALSE(ads.ShowInterstitial());
    runRealSeconds(1.5);
    if (!c.answeredBefore) {
      EXPECT_FALSE(ads.ShowInterstitial());
      // Lifts the first-start hold. The two minutes have already been played, so the next ask
      // succeeds without a further wait.
      VantrelAdsManager::HuntStarted();
    }
    ASSERT_TRUE(ads.ShowInterstitial());
    // Two minutes under the advertisement count for nothing.
    runRealSeconds(120.0);
    ASSERT_TRUE(house().closeFullScreen());
    engine->runFrames(5);
    EXPECT_FALSE(ads.ShowInterstitial());
    // If the 120 seconds under the advertisement had counted, one would be ready here. Only the
    // 100 do, and the 20.5 that follow bring the play time to 120.5.
    runRealSeconds(100.0);
    EXPECT_FALSE(ads.ShowInterstitial());
    runRealSeconds(20.5);
    EXPECT_TRUE(ads.ShowInterstitial());
    EXPECT_EQ(house().interstitialsShown(), 2);
    restart();
  }
}

TEST_F(AdsTest, ThePlayerClosesTheInterstitialWithItsButtonAfterTwoSeconds) {
  VantrelAdsManager& ads = startManager(true);
  ASSERT_TRUE(ads.ShowInterstitial());
  engine->runFrame();
  EXPECT_EQ(closeButton(), nullptr);
  runRealSeconds(1.0);
  EXPECT_EQ(closeButton(), nullptr);
  // This makes 2.1 seconds in all, just past the two after which the button appears.
  runRealSeconds(1.1);
  ASSERT_NE(closeButton(), nullptr);
  tap(closeButton());
  EXPECT_FALSE(house().fullScreenShowing());
  EXPECT_EQ(closeButton(), nullptr);
}

TEST_F(AdsTest, TheInterstitialCoversTheGameUntilClosed) {
  VantrelAdsManager& ads = startManager(true);
  engine::GameObject* canvas = engine->createObject("GameCanvas");
  canvas->addComponent<engine::Canvas>();
  canvas->addComponent<engine::RectTransform>()->stretch();
  engine::GameObject* fire = engine->createObject("Fire", canvas->transform());
  // Stretched over the whole canvas, so a tap at its centre would press it if nothing lay above.
  fire->addComponent<engine::RectTransform>()->stretch();
  fire->addComponent<engine::Image>();
  int fired = 0;
  fire->addComponent<engine::Button>()->onClick.addListener([&] { ++fired; });

  ASSERT_TRUE(ads.ShowInterstitial());
  engine->runFrame();
  // The same tap is made twice: here the advertisement takes it, and after the close it reaches
  // the button, for one shot in all.
  tap(fire);
  EXPECT_EQ(fired, 0);
  runRealSeconds(2.1);
  tap(closeButton());
  tap(fire);
  EXPECT_EQ(fired, 1);
}

// ShowInterstitialOrVideo: which advertisement shows, with the callback run in every case.
TEST_F(AdsTest, InterstitialOrVideoPicksByFlagsAndPermission) {
  struct Case {
    const char* name;
    bool showVideo;
    bool showInterstitial;
    bool interstitialLoaded;
    int talvoAds;
    int interstitials;
    int videos;
  };
  // When both kinds are asked for, the interstitial decides alone: loaded it shows, not loaded
  // nothing does. A video shows only when asked for without an interstitial and with talvoAds at
  // 1.
  const Case cases[] = {
      {"interstitial loaded", true, true, true, 1, 1, 0},
      {"no interstitial: no video fallback", true, true, false, 1, 0, 0},
      {"video allowed", true, false, true, 1, 0, 1},
      {"video not allowed", true, false, true, 0, 0, 0},
      {"neither asked", false, false, true, 1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restart();
    engine::Prefs::setInt(PrefKeys::TalvoAds, c.talvoAds);
    VantrelAdsManager& ads = startManager(true);
    if (!c.interstitialLoaded) {
      // The loaded one is spent and its successor fails to load, while a video stands ready:
      // a fallback to the video would show it.
      house().failNextLoads(1);
      ASSERT_TRUE(ads.ShowInterstitial());
      runRealSeconds(2.1);
      ASSERT_TRUE(house().closeFullScreen());
      ASSERT_FALSE(ads.interstitial->isLoaded());
    }
    // Without a video standing ready, the rows that expect none would pass for the wrong reason.
    ASSERT_TRUE(engine::AdServices::video().isReady());
    // The row without a loaded interstitial has already shown one while spending it, so the check
    // below compares the difference, not the total.
    const int interstitialsBefore = house().interstitialsShown();
    int calls = 0;
    ads.ShowInterstitialOrVideo(c.showVideo, c.showInterstitial, [&] { ++calls; });
    // The callback has run by the time the call returns, even while an advertisement is still up,
    // so it must not be taken as a sign that the player has closed one.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(house().interstitialsShown() - interstitialsBefore, c.interstitials);
    EXPECT_EQ(house().videosShown(), c.videos);
  }
}

TEST_F(AdsTest, TheVideoCountsDownFiveSecondsBeforeItCanBeClosed) {
  engine::Prefs::setInt(PrefKeys::TalvoAds, 1);
  VantrelAdsManager& ads = startManager(true);
  ads.ShowInterstitialOrVideo(true, false);
  ASSERT_EQ(house().videosShown(), 1);
  runRealSeconds(4.5);
  EXPECT_EQ(closeButton(), nullptr);
  // Closing through the network is refused as well, not just left without a button. The next 0.6
  // seconds bring the time to 5.1.
  EXPECT_FALSE(house().closeFullScreen());
  runRealSeconds(0.6);
  tap(closeButton());
  EXPECT_FALSE(house().fullScreenShowing());
}

TEST_F(AdsTest, TestModeSwapsInTheTestUnitsAndMarksEveryAdvertisement) {
  engine::GameObject* object = nullptr;
  setOnline(true);
  {
    // Built by hand instead of through startManager(), because UseTestAds has to be set before the
    // first frames, in which the manager picks its units and starts loading.
    engine::Engine::BuildScope scope(*engine);
    object = AdsBuilder::manager(*engine);
    object->getComponent<VantrelAdsManager>()->UseTestAds = true;
  }
  // Removes the spacing and the first-start hold, so an interstitial is ready for the show below.
  readyAtEveryAsk();
  engine->runFrames(6);
  VantrelAdsManager& ads = *object->getComponent<VantrelAdsManager>();
  EXPECT_EQ(ads.bannerUnitId, engine::AdServices::main().testBannerUnitId());
  EXPECT_EQ(ads.interstitialUnitId, engine::AdServices::main().testInterstitialUnitId());
  EXPECT_TRUE(house().testMode());
  ads.ShowSmallAdBanner();
  ASSERT_TRUE(ads.ShowInterstitial());
  engine->runFrame();
  for (const char* part : {"AdBanner", "AdFullScreen"}) {
    SCOPED_TRACE(part);
    engine::GameObject* shown = engine->find(part);
    ASSERT_NE(shown, nullptr);
    bool marked = false;
    for (auto* text : shown->getComponentsInChildren<engine::Text>()) {
      // The label counts only while it is active with all its parents, since one that exists but
      // is switched off would not be seen.
      if (text->text() == "TEST" && text->gameObject()->activeInHierarchy()) marked = true;
    }
    EXPECT_TRUE(marked);
  }
}

}  // namespace
}  // namespace game::testing
