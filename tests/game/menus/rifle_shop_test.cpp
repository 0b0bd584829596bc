/*
 * Drives the menu's rifle shop by tapping its widgets, then checks what the screen shows against
 * what the prefs hold. Coins, one key per rifle and the selected rifle live in the prefs, so a
 * case writes them first and then opens a scene that reads them. A thumbnail tap makes a rifle
 * current, and the buy and select buttons act on that one. Two cases carry on into the play scene,
 * to compare the rifle handed out and the scope's zoom with what the shop said.
 */
#include <algorithm>
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "camera/FreeLookCamFor_Gun.h"
#include "hud/GamePlay_GUI_Handler.h"
#include "input/input_system.h"
#include "menu_fixture.h"
#include "menus/Guns_Selection.h"
#include "menus/MM_Script.h"
#include "prefs/prefs.h"
#include "state/Global_Scripts.h"
#include "state/PrefKeys.h"
#include "support/log_capture.h"
#include "ui/rect_transform.h"
#include "ui/slider.h"
#include "ui/text.h"

namespace game::testing {
namespace {

// The rifle shop of the real menu scene, opened as it opens after the first level.
class RifleShopTest : public MenuTest {
 protected:
  // The coins and both flags must be in place before the scene opens, because the shop is expected
  // on screen straight after. Rifle keys are left alone, so a second call acts as a later visit
  // with earlier purchases kept. The ASSERT ends only this helper; the calling test runs on after
  // a failure.
  void openShop(int coins) {
    engine::Prefs::setInt(PrefKeys::Coins, coins);
    MM_Script::NextLevel = true;
    MM_Script::NextGun = true;
    open("MainMenu");
    ASSERT_TRUE(shown("WeaponSelection"));
  }
  std::string text(std::string_view name) const {
    return object(name)->getComponent<engine::Text>()->text();
  }
  engine::InputSystem& input() { return engine::InputSystem::of(*engine); }
  // Both thumbnail bindings: the card and the current rifle.
  void choose(int gun) { ASSERT_TRUE(tap("RifleThumb" + std::to_string(gun))); }
};

TEST_F(RifleShopTest, PricesAtTheirEdges) {
  struct Case {
    int gun;
    int coins;
    bool buys;
  };
  // Each price is tried one coin short and then exactly: 3999 must fail and 4000 must buy, so
  // having just the price is enough.
  for (const Case& c :
       {Case{1, 3999, false}, Case{1, 4000, true}, Case{4, 24999, false}, Case{4, 25000, true}}) {
    SCOPED_TRACE(::testing::Message() << "rifle " << c.gun << " with " << c.coins);
    // Rifle 1 is bought in the second round; clearing the keys keeps it from still being owned in
    // the rounds for rifle 4.
    for (std::string_view key : PrefKeys::Guns) engine::Prefs::deleteKey(key);
    openShop(c.coins);
    choose(c.gun);
    EXPECT_TRUE(shown("BuyButton"));
    EXPECT_TRUE(shown("LockImage"));
    EXPECT_EQ(text("CashRequired"), std::string(Guns_Selection::kPriceLabels[std::size_t(c.gun)]));
    ASSERT_TRUE(tap("BuyButton"));
    EXPECT_EQ(Guns_Selection::isOwned(c.gun), c.buys);
    // A purchase takes the price off the stored coins, so 4000 becomes 0 for rifle 1, while a
    // refused one leaves 3999 untouched.
    EXPECT_EQ(engine::Prefs::getInt(PrefKeys::Coins),
              c.buys ? c.coins - Guns_Selection::kPrices[std::size_t(c.gun)] : c.coins);
    EXPECT_EQ(shown("PurchasedText"), c.buys);
    EXPECT_EQ(shown("LowCashText"), !c.buys);
    EXPECT_EQ(shown("SelectButton"), c.buys);
    EXPECT_EQ(text("ShopCash"), "$ " + std::to_string(engine::Prefs::getInt(PrefKeys::Coins)));
    // Both messages go 3 s later.
    runSeconds(2.9);
    // The checks above allow just one of the two messages per round, so either one still showing
    // at 2.9 s will do. At 3.1 s both must be gone.
    EXPECT_TRUE(shown("PurchasedText") || shown("LowCashText"));
    runSeconds(0.2);
    EXPECT_FALSE(shown("PurchasedText"));
    EXPECT_FALSE(shown("LowCashText"));
  }
}

TEST_F(RifleShopTest, OwnershipSurvivesARestartAndSelectTakesTheCurrentRifle) {
  // 55000 is exactly the price of rifle 5, which is why the cash reads 0 after the purchase.
  openShop(55000);
  choose(5);
  ASSERT_TRUE(tap("BuyButton"));
  EXPECT_EQ(engine::Prefs::getInt(PrefKeys::gunKey(5)), 1);
  EXPECT_EQ(text("ShopCash"), "$ 0");

  // The next visit: rifle 5 is still current and shows as owned.
  openShop(0);
  // No thumbnail is tapped on this visit, so the shop itself has to come back to rifle 5. With no
  // coins left, the owned state can come only from the stored key.
  EXPECT_FALSE(shown("BuyButton"));
  EXPECT_TRUE(shown("SelectButton"));
  EXPECT_FALSE(shown("LockImage"));
  EXPECT_EQ(text("CashRequired"), "");

  // A locked rifle, then an owned one: select stores the owned one.
  choose(2);
  // Going from a locked rifle to an owned one shows that a thumbnail tap refreshes the buttons and
  // the price, and doesn't leave those of the previous rifle.
  EXPECT_TRUE(shown("BuyButton"));
  choose(0);
  EXPECT_FALSE(shown("BuyButton"));
  EXPECT_EQ(text("CashRequired"), "");
  ASSERT_TRUE(tap("SelectButton"));
  EXPECT_EQ(engine::Prefs::getInt(PrefKeys::SelectedGun), 0);
  // The inspection view turns the current rifle's model, and only that one shows.
  auto* rig = object("GunCam")->getComponent<FreeLookCamFor_Gun>();
  EXPECT_EQ(rig->ObjtoRotate.get(), object("GunPivot0"));
  EXPECT_TRUE(shown("GunPivot0"));
  EXPECT_FALSE(shown("GunPivot5"));
}

TEST_F(RifleShopTest, EachCardShowsItsRiflesFigures) {
  openShop(0);
  EXPECT_TRUE(shown("Card0"));
  choose(3);
  EXPECT_FALSE(shown("Card0"));
  EXPECT_TRUE(shown("Card3"));
  // Longbow 338 in the data: six zoom steps, damage x2, a magazine of six, a 0.85 s bolt.
  const auto row = [this](const char* name) {
    // The row is looked up beneath its card because the cards share row names: Card0 has a "ZOOM
    // STEPS value" as well.
    return object("Card3")
        ->transform()
        ->find(name)
        ->gameObject()
        ->getComponent<engine::Text>()
        ->text();
  };
  EXPECT_EQ(row("Name"), "Longbow 338");
  // Only the leading count is compared, since more text follows it, as in "3 (up to 10X)".
  EXPECT_EQ(row("ZOOM STEPS value").substr(0, 1), "6");
  EXPECT_NE(row("DAMAGE value").find("x2.00"), std::string::npos);
  EXPECT_EQ(row("MAGAZINE value"), "6 rounds");
  EXPECT_EQ(row("BOLT TIME value"), "0.85 s");
}

TEST_F(RifleShopTest, ADragAcrossTheViewTurnsTheCurrentRifleOnly) {
  openShop(0);
  choose(2);
  const auto yaw = [this](int gun) {
    return object("GunPivot" + std::to_string(gun))->transform()->eulerAngles().y;
  };
  const float before = yaw(2);
  const float other = yaw(0);
  const engine::Rect area =
      object("InspectArea")->getComponent<engine::RectTransform>()->screenRect();
  // The drag runs level at half height from 30% to 70% of the width, so both ends lie inside the
  // inspection area.
  const engine::vec2 from{area.x + area.width * 0.3f, area.y + area.height * 0.5f};
  engine::InputSystem::of(*engine).script().drag(
      engine->time().realTime, from, from + engine::vec2(area.width * 0.4f, 0.0f), 0.5, 20);
  // The scripted input is played while frames run, so time has to pass before the angle is read
  // again.
  runSeconds(1.0);
  // Either direction of turn counts, as long as the angle changes by more than 5.
  EXPECT_GT(std::abs(yaw(2) - before), 5.0f);
  EXPECT_FLOAT_EQ(yaw(0), other);
}

TEST_F(RifleShopTest, BackOpensTheMenuAtTheLevelList) {
  openShop(0);
  ASSERT_TRUE(tap("ShopBackButton"));
  engine->runFrames(2);
  EXPECT_EQ(activeScene(), "MainMenu");
  // The shop and the level list belong to the same scene, so its name can't tell them apart; these
  // two panels do.
  EXPECT_FALSE(shown("WeaponSelection"));
  EXPECT_TRUE(shown("Mode1Levels"));
}

TEST_F(RifleShopTest, ALockedRifleIsNeverSelectableNorHandedOutInALevel) {
  openShop(0);
  choose(3);
  EXPECT_FALSE(shown("SelectButton"));
  // Out of the shop and back: the locked rifle is still current and still offers no select.
  ASSERT_TRUE(tap("ShopBackButton"));
  engine->runFrames(2);
  ASSERT_TRUE(shown("Mode1Levels"));
  openShop(0);
  EXPECT_TRUE(shown("BuyButton"));
  EXPECT_TRUE(shown("LockImage"));
  EXPECT_FALSE(tap("SelectButton"));
  // Being current and being selected are separate: looking at rifle 3 leaves the stored choice at
  // 0.
  EXPECT_EQ(engine::Prefs::getInt(PrefKeys::SelectedGun), 0);

  // A save that names a locked rifle (a hand edit) still hands out rifle 0, with one line.
  engine::Prefs::setInt(PrefKeys::SelectedGun, 3);
  // The capture has to exist before the level opens, or the line written during opening would be
  // missed.
  engine::testing::LogCapture log;
  Global_Scripts::CurrLevelIndex = 0;
  open("Game_Play");
  GamePlay_GUI_Handler* gui = GamePlay_GUI_Handler::instance.get();
  ASSERT_NE(gui, nullptr);
  // Index 3 is read below, so the test stops here if the list is shorter than four.
  ASSERT_GT(gui->GunsModel.size(), 3u);
  EXPECT_TRUE(gui->GunsModel[0]->activeSelf());
  EXPECT_FALSE(gui->GunsModel[3]->activeSelf());
  EXPECT_EQ(std::count_if(log.lines.begin(), log.lines.end(),
                          [](const std::string& line) {
                            return line.find("not owned") != std::string::npos;
                          }),
            1);
  // Once it is bought, it is the one the level hands out.
  engine::Prefs::setInt(PrefKeys::gunKey(3), 1);
  // The stored choice is still 3, so the new ownership key is the only thing that changes the
  // outcome.
  open("Game_Play");
  // Opening the scene again replaces the handler, so the pointer is fetched anew.
  gui = GamePlay_GUI_Handler::instance.get();
  EXPECT_TRUE(gui->GunsModel[3]->activeSelf());
  EXPECT_FALSE(gui->GunsModel[0]->activeSelf());
}

TEST_F(RifleShopTest, EveryOwnedRiflesThumbnailReadsOwned) {
  const auto tag = [this](int gun) {
    return object("RifleThumb" + std::to_string(gun))
        ->transform()
        ->find("Price")
        ->gameObject()
        ->getComponent<engine::Text>()
        ->text();
  };
  engine::Prefs::setInt(PrefKeys::gunKey(2), 1);
  openShop(4000);
  EXPECT_EQ(tag(0), "OWNED");
  EXPECT_EQ(tag(1), "$4,000");
  EXPECT_EQ(tag(2), "OWNED") << "bought on an earlier visit";
  EXPECT_EQ(tag(3), "$12,000");
  choose(1);
  ASSERT_TRUE(tap("BuyButton"));
  EXPECT_EQ(tag(1), "OWNED") << "as soon as it is bought";
  // Opening the shop again makes the tags come from the stored keys, not from the purchase just
  // made on screen.
  openShop(0);
  for (int gun : {0, 1, 2}) EXPECT_EQ(tag(gun), "OWNED") << gun;
  EXPECT_EQ(tag(5), "$55,000");
}

TEST_F(RifleShopTest, TheCardsStrongestZoomIsTheOneTheScopeShows) {
  openShop(0);
  // The text is copied now because the card goes away with the menu scene when the level opens.
  const std::string zoom = object("Card0")
                               ->transform()
                               ->find("ZOOM STEPS value")
                               ->gameObject()
                               ->getComponent<engine::Text>()
                               ->text();
  // The Ranger 22 in the play scene, its zoom slider at the top.
  openLevel(0);
  ASSERT_TRUE(tap("OkButton"));
  input().push(engine::InputEvent::wheelTurn({0, 1}));
  engine->runFrames(30);
  ASSERT_TRUE(shown("ZoomSlider")) << "the scope is up";
  auto* slider = object("ZoomSlider")->getComponent<engine::Slider>();
  // One wheel step is sent per frame until the slider stands at its maximum; only there does the
  // scope show its strongest zoom.
  while (slider->value() < slider->maxValue()) {
    input().push(engine::InputEvent::wheelTurn({0, 1}));
    engine->runFrame();
  }
  const std::string scope = object("ZoomText")->getComponent<engine::Text>()->text();
  EXPECT_EQ(scope, "10X");
  // With the scope at "10X" the card has to read "3 (up to 10X)".
  EXPECT_EQ(zoom, "3 (up to " + scope + ")");
}

}  // namespace
}  // namespace game::testing
