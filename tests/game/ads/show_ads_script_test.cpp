/*
 * Checks that showing or hiding a panel drives the advertisement manager as its ShowAdsScript is
 * set up, and that the icon switches and the link opener react to their own triggers.
 * PlacementTest builds on AdsTest: freshStart() leaves both banners up, panel() makes the object
 * under test, and seen() reads the outcome from the house network, not from the manager. A
 * placement acts when its object's active state changes, so a test fills in the flags first and
 * calls setActive last.
 */
#include <gtest/gtest.h>

#include "ads/AdIcon_Handler.h"
#include "ads/AdIcon_off.h"
#include "ads/ShowAdsScript.h"
#include "ads/ad_banner_switch.h"
#include "ads_fixture.h"
#include "prefs/prefs.h"
#include "services/link_opener.h"
#include "state/PrefKeys.h"

namespace game::testing {
namespace {

using engine::BannerSize;

// What the player sees after a panel's placement acted.
struct Seen {
  // Banners are counted as visible right now, while interstitials and videos are totals shown so
  // far, so each case needs a fresh start for its numbers to stand alone.
  int smallBanners;
  int rectangles;
  int interstitials;
  int videos;
  bool operator==(const Seen&) const = default;
};

// Lets a failed comparison print the four counts by name.
std::ostream& operator<<(std::ostream& out, const Seen& seen) {
  return out << "{small " << seen.smallBanners << ", rect " << seen.rectangles << ", inter "
             << seen.interstitials << ", video " << seen.videos << "}";
}

class PlacementTest : public AdsTest {
 protected:
  // A fresh online start with both banners on screen and an interstitial and a video ready.
  void freshStart() {
    restart();
    // Permits videos. With this preference at 0 the manager shows none, and the instentitial_Talvo
    // row below could not expect one.
    engine::Prefs::setInt(PrefKeys::TalvoAds, 1);
    VantrelAdsManager& ads = startManager(true);
    ads.ShowSmallAdBanner();
    ads.ShowLargeAdBanner();
  }
  // A panel carrying a placement, shown (`active`) or hidden.
  ShowAdsScript& panel(bool active) {
    // The active state is set before the component is added, so a hidden panel stays quiet until
    // the test has filled in its flags. The returned reference belongs to the current engine and
    // must not be used after the next freshStart().
    engine::GameObject* object = engine->createObject("Panel");
    object->setActive(active);
    return *object->addComponent<ShowAdsScript>();
  }
  Seen seen() {
    return {house().visibleBanners(BannerSize::Banner),
            house().visibleBanners(BannerSize::MediumRectangle), house().interstitialsShown(),
            house().videosShown()};
  }
};

TEST_F(PlacementTest, EachStateOnShowingAndOnHidingThePanel) {
  struct Case {
    AdsStates state;
    Seen shown;
    Seen hidden;
  };
  // Both banners are up at the start, so {1, 1, 0, 0} means nothing changed. SmallBanner gives {1,
  // 0, 0, 0}: showing one banner also takes the other down. HideMediumRect and HideSmallBanner are
  // the two states whose columns differ, because they act on hiding the panel and do nothing on
  // showing it.
  const Case cases[] = {
      {AdsStates::None, {1, 1, 0, 0}, {1, 1, 0, 0}},
      {AdsStates::SmallBanner, {1, 0, 0, 0}, {1, 0, 0, 0}},
      {AdsStates::MediumRectangle, {0, 1, 0, 0}, {0, 1, 0, 0}},
      {AdsStates::OnlyInstantitial, {1, 1, 1, 0}, {1, 1, 1, 0}},
      {AdsStates::instentitial_Talvo, {0, 1, 0, 1}, {0, 1, 0, 1}},
      {AdsStates::HideBanner, {0, 0, 0, 0}, {0, 0, 0, 0}},
      {AdsStates::InstantitialWithMediunRect, {0, 1, 1, 0}, {0, 1, 1, 0}},
      {AdsStates::HideMediumRect, {1, 1, 0, 0}, {1, 0, 0, 0}},
      {AdsStates::HideSmallBanner, {1, 1, 0, 0}, {0, 1, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.state));
    freshStart();
    ShowAdsScript& onShow = panel(false);
    onShow.ShowAds = true;
    onShow._AdsState = c.state;
    onShow.gameObject()->setActive(true);
    EXPECT_EQ(seen(), c.shown) << "shown";

    // A second fresh start, because the first half may have taken banners down or added to the
    // totals.
    freshStart();
    ShowAdsScript& onHide = panel(true);
    onHide.UseDisable = true;
    onHide.ForDisable = c.state;
    onHide.gameObject()->setActive(false);
    EXPECT_EQ(seen(), c.hidden) << "hidden";
  }
}

TEST_F(PlacementTest, FlagsOffOrNoManagerDoNothingButTheLoadingObjectStillShows) {
  // Without a manager (the play scene started on its own).
  ShowAdsScript& alone = panel(false);
  // Everything is switched on here, so the absent manager is the one thing left that can keep
  // advertisements away.
  alone.ShowAds = true;
  alone._AdsState = AdsStates::OnlyInstantitial;
  alone.UseDisable = true;
  alone.ForDisable = AdsStates::HideBanner;
  engine::GameObject* loading = engine->createObject("Loading");
  loading->setActive(false);
  alone.Loading = loading;
  alone.gameObject()->setActive(true);
  EXPECT_TRUE(loading->activeSelf());
  alone.gameObject()->setActive(false);
  EXPECT_EQ(house().requests(), 0);

  // With a manager, but the placement's flags off.
  freshStart();
  ShowAdsScript& off = panel(false);
  off._AdsState = AdsStates::HideBanner;
  // Both states would take the banners down, so a placement that ignored its cleared flags would
  // turn the expected {1, 1, 0, 0} into zeros.
  off.ForDisable = AdsStates::HideBanner;
  off.gameObject()->setActive(true);
  off.gameObject()->setActive(false);
  EXPECT_EQ(seen(), (Seen{1, 1, 0, 0}));
}

TEST_F(PlacementTest, ButtonsHideBannersAndAskForAnInterstitialNeverAVideo) {
  freshStart();
  ShowAdsScript& buttons = panel(true);
  buttons.ShowSmallBanner();
  buttons.ShowMediumBanner();
  EXPECT_EQ(seen(), (Seen{1, 1, 0, 0}));
  buttons.HideSmallBanner();
  buttons.HideMediumBanner();
  EXPECT_EQ(seen(), (Seen{0, 0, 0, 0}));
  // A video is ready and permitted as well, so the 0 in the last column shows that this button
  // does not bring one up.
  buttons.ShowInterstitial();
  EXPECT_EQ(seen(), (Seen{0, 0, 1, 0}));
}

TEST_F(PlacementTest, IconSwitchesFollowTheirPanels) {
  engine::GameObject* icon = engine->createObject("AdIcon");
  engine::GameObject* withIcon = engine->createObject("Menu");
  withIcon->setActive(false);
  withIcon->addComponent<AdIcon_Handler>()->AdIcon = icon;
  engine::GameObject* withoutIcon = engine->createObject("Shop");
  withoutIcon->setActive(false);
  withoutIcon->addComponent<AdIcon_off>()->AdIcon = icon;

  icon->setActive(false);
  withIcon->setActive(true);
  EXPECT_TRUE(icon->activeSelf());
  withoutIcon->setActive(true);
  EXPECT_FALSE(icon->activeSelf());
  // Switched back on by hand, so that hiding the menu has something to turn off.
  icon->setActive(true);
  withIcon->setActive(false);
  EXPECT_FALSE(icon->activeSelf());
  withoutIcon->setActive(false);  // putting the shop away leaves the icon as it is
  EXPECT_FALSE(icon->activeSelf());
}

TEST_F(PlacementTest, CrossPromotionOpensItsLinkOnlyOnline) {
  // The record is reached through static calls, so links from an earlier test could otherwise
  // still be in it.
  engine::LinkOpener::clearRecorded();
  auto* promotion = engine->createObject("Promotion")->addComponent<ad_banner_switch>();
  setOnline(false);
  promotion->read_strings("https://example.com/more");
  EXPECT_FALSE(promotion->isInternetAvailable);
  EXPECT_TRUE(engine::LinkOpener::recorded().empty());
  setOnline(true);
  // The same object is asked again, so a refused offline attempt must not block a later one.
  promotion->read_strings("https://example.com/more");
  EXPECT_TRUE(promotion->isInternetAvailable);
  EXPECT_EQ(engine::LinkOpener::recorded(), std::vector<std::string>{"https://example.com/more"});
}

}  // namespace
}  // namespace game::testing
