#include "app/autoplay_menus.h"

#include <algorithm>

#include <fmt/format.h>

#include "app/autoplay_run.h"
#include "core/game_object.h"
#include "core/log.h"
#include "hud/GamePlay_GUI_Handler.h"
#include "input/input_system.h"
#include "level/Game_Handler.h"
#include "menus/DailyRewards.h"
#include "menus/Guns_Selection.h"
#include "menus/MM_Script.h"
#include "prefs/pref_store.h"
#include "prefs/prefs.h"
#include "state/LevelIndex.h"
#include "state/PrefKeys.h"
#include "state/SceneList.h"
#include "ui/rect_transform.h"
#include "ui/scroll_rect.h"
#include "ui/selectable.h"
#include "ui/ui_system.h"

namespace app {

namespace {

// Real seconds the player gives a screen to come up before giving up on it.
constexpr double kScreenWait = 20.0;
// Real seconds a widget may stay covered before a tap on it is given up.
constexpr double kCoveredWait = 6.0;
// Frames the player reads the consent request before answering.
constexpr int kReadFrames = 45;
// Frames the player looks at a menu screen before tapping on it.
constexpr int kLookFrames = 30;
// Steps through the menus before the way to a level counts as lost.
constexpr int kMenuSteps = 60;
// Frames a level may last before it counts as failed.
constexpr int kLevelFrames = 60 * 60 * 10;

std::int32_t coins() {
  return engine::Prefs::getInt(game::PrefKeys::Coins);
}

}  // namespace

std::string formatMenuSummary(const std::vector<LevelReport>& reports,
                              const MenuRunTotals& totals) {
  return fmt::format("{} daily={} spent={} balance={}{}", formatSummary(reports), totals.daily,
                     totals.spent, totals.balance, totals.saved ? "" : " saved=no");
}

MenuAutoplay::MenuAutoplay(engine::Engine& engine, Print print, std::function<bool()> stopped)
    : engine_(engine), print_(std::move(print)), stopped_(std::move(stopped)), player_(engine) {}

FrameTask<> MenuAutoplay::frame() {
  player_.closeAdvertisement();
  co_await nextFrame();
}

FrameTask<bool> MenuAutoplay::waitFor(std::function<bool()> done, double seconds) {
  const double until = engine_.time().realTime + seconds;
  while (!done()) {
    if (engine_.time().realTime >= until || stopped_()) co_return false;
    co_await frame();
  }
  co_return true;
}

bool MenuAutoplay::shown(std::string_view name) const {
  const engine::GameObject* object = engine_.find(name);
  return object && object->activeInHierarchy();
}

bool MenuAutoplay::interactive(std::string_view name) const {
  const engine::GameObject* object = engine_.find(name);
  const auto* widget = object ? object->getComponent<engine::Selectable>() : nullptr;
  return widget && widget->isInteractive();
}

FrameTask<bool> MenuAutoplay::tap(std::string name) {
  // Something may lie over the widget for a moment (an advertisement before its close
  // button shows): give it a few seconds to go.
  const double until = engine_.time().realTime + kCoveredWait;
  while (!stopped_()) {
    engine::GameObject* object = engine_.find(name);
    if (!object) co_return false;
    auto* widget = object->getComponent<engine::Selectable>();
    const auto* rect = object->getComponent<engine::RectTransform>();
    if (!rect || (widget && !widget->isInteractive())) co_return false;
    const engine::Rect area = rect->screenRect();
    const engine::vec2 centre = area.min() + area.size() * 0.5f;
    const bool reachable = !widget || engine::UiSystem::of(engine_).handlerAt(centre) ==
                                          static_cast<engine::PointerHandler*>(widget);
    if (reachable) {
      engine::InputSystem::of(engine_).script().tap(engine_.time().realTime, centre);
      // The press, the release and the frame that follows it.
      for (int i = 0; i < 3; ++i) co_await frame();
      co_return true;
    }
    if (engine_.time().realTime >= until) co_return false;
    co_await frame();
  }
  co_return false;
}

bool MenuAutoplay::inMenu() const {
  if (engine_.scenes().activeName() != game::SceneList::kMainMenuName || !game::MM_Script::instance)
    return false;
  // Until the menu controller has chosen the opening panel, the scene shows every panel as
  // it was built; afterwards the main menu and the level selection never show together.
  if (shown("MainMenuPanel") && shown("LevelSelection")) return false;
  return shown("MainMenuPanel") || shown("LevelSelection") || shown("WeaponSelection");
}

FrameTask<bool> MenuAutoplay::passStart() {
  engine_.scenes().load(game::SceneList::kStart);
  co_await frame();
  co_await frame();
  if (shown("Consent1")) {
    // A moment to read the request, as a person would.
    for (int i = 0; i < kReadFrames; ++i) co_await frame();
    if (!co_await tap("AcceptButton")) co_return false;
    if (!co_await waitFor([this] { return interactive("ContinueButton"); }, kScreenWait))
      co_return false;
    if (!co_await tap("ContinueButton")) co_return false;
  }
  co_return co_await waitFor([this] { return inMenu(); }, kScreenWait);
}

FrameTask<> MenuAutoplay::claimDaily() {
  if (!co_await waitFor([this] { return shown("DailyRewardPanel"); }, 1.0)) co_return;
  if (interactive("ClaimButton")) {
    // The interstitial of the first menu opening may still lie over the panel.
    co_await waitFor([this] { return !shown("AdFullScreen"); }, kScreenWait);
    for (int i = 0; i < kLookFrames; ++i) co_await frame();
    const std::int32_t before = coins();
    if (co_await tap("ClaimButton")) {
      const std::int64_t amount = std::int64_t(coins()) - before;
      const int day = engine::Prefs::getInt(game::DailyRewards::kStreakKey);
      print_(fmt::format("daily day={} coins=+{}", day, amount));
      totals_.daily += amount;
    }
  }
  co_await tap("DailyCloseButton");
}

std::optional<int> MenuAutoplay::nextRifle() const {
  for (int gun = 1; gun <= game::Guns_Selection::kLastForSale; ++gun) {
    if (!game::Guns_Selection::isOwned(gun)) return gun;
  }
  return std::nullopt;
}

FrameTask<> MenuAutoplay::buyRifles() {
  const auto affordable = [this] {
    const std::optional<int> gun = nextRifle();
    return gun && coins() >= game::Guns_Selection::kPrices[std::size_t(*gun)];
  };
  if (!affordable()) co_return;
  // To the shop: from a list to the mode choice, from there to the main menu, then RIFLES.
  for (int step = 0; step < 8 && !shown("WeaponSelection"); ++step) {
    if (!co_await waitFor([this] { return inMenu(); }, kScreenWait)) co_return;
    if (shown("MainMenuPanel")) {
      co_await tap("RiflesButton");
    } else if (shown("LevelSelection")) {
      co_await tap("BackMain");
    } else {
      co_await frame();
    }
  }
  if (!shown("WeaponSelection")) co_return;
  for (int i = 0; i < kLookFrames; ++i) co_await frame();
  while (affordable()) {
    const int gun = *nextRifle();
    const int price = game::Guns_Selection::kPrices[std::size_t(gun)];
    co_await tap(fmt::format("RifleThumb{}", gun));
    co_await tap("BuyButton");
    if (!game::Guns_Selection::isOwned(gun)) break;
    print_(fmt::format("bought rifle {} for {}", gun, price));
    totals_.spent += price;
    co_await tap("SelectButton");
  }
  // The shop's back button opens the menu again, at the level list.
  co_await tap("ShopBackButton");
  co_await waitFor([this] { return inMenu() && !shown("WeaponSelection"); }, kScreenWait);
}

FrameTask<bool> MenuAutoplay::revealLevel(engine::GameObject& level) {
  auto* list = level.getComponentInParent<engine::ScrollRect>();
  const auto* rect = level.getComponent<engine::RectTransform>();
  if (!list || !rect) co_return true;
  for (int attempt = 0; attempt < 12; ++attempt) {
    const engine::Rect view = list->viewportScreenRect();
    const engine::Rect button = rect->screenRect();
    const float centre = button.x + button.width * 0.5f;
    if (centre >= view.x + button.width * 0.5f &&
        centre <= view.x + view.width - button.width * 0.5f)
      co_return true;
    // Drag the list so the button comes to the middle of the view.
    const float middle = view.x + view.width * 0.5f;
    const float shift = std::clamp(middle - centre, -view.width * 0.8f, view.width * 0.8f);
    const engine::vec2 from{middle - shift * 0.5f, view.y + view.height * 0.5f};
    engine::InputSystem::of(engine_).script().drag(engine_.time().realTime, from,
                                                   from + engine::vec2(shift, 0.0f), 0.3, 12);
    for (int i = 0; i < 30; ++i) co_await frame();
  }
  co_return false;
}

FrameTask<bool> MenuAutoplay::openLevel(int index) {
  const int mode = game::LevelIndex::mode(index);
  const bool snow = mode == 2;
  const std::string list = fmt::format("Mode{}Levels", mode);
  const std::string other = fmt::format("Mode{}Levels", 3 - mode);
  const std::string button = fmt::format("Level{}", index);
  for (int step = 0; step < kMenuSteps && !stopped_(); ++step) {
    if (!inMenu()) {
      if (!co_await waitFor([this] { return inMenu(); }, kScreenWait)) co_return false;
      continue;
    }
    // A look at each screen before the finger goes down, as a person would.
    for (int i = 0; i < kLookFrames; ++i) co_await frame();
    if (shown("DailyRewardPanel")) {
      co_await claimDaily();
    } else if (shown("WeaponSelection")) {
      co_await tap("ShopBackButton");
      co_await waitFor([this] { return inMenu() && !shown("WeaponSelection"); }, kScreenWait);
    } else if (shown("MainMenuPanel")) {
      co_await tap("PlayButton");
    } else if (shown("ModeSelection")) {
      if (game::Game_Handler::Snow != snow) co_await tap(snow ? "SnowButton" : "ForestButton");
      if (co_await tap(fmt::format("Mode{}Button", mode))) {
        co_await waitFor([this, &list] { return shown(list); }, kScreenWait);
      }
    } else if (shown(list) && game::Game_Handler::Snow == snow) {
      // The lock display makes the open levels pressable once it is done.
      if (!co_await waitFor([this, &button] { return interactive(button); }, kScreenWait))
        co_return false;
      for (int i = 0; i < kLookFrames; ++i) co_await frame();
      engine::GameObject* level = engine_.find(button);
      if (!level || !co_await revealLevel(*level) || !co_await tap(button)) co_return false;
      co_return co_await waitFor(
          [this] {
            return engine_.scenes().activeName() == game::SceneList::kGamePlayName &&
                   game::GamePlay_GUI_Handler::instance;
          },
          kScreenWait * 3);
    } else if (shown(list) || shown(other)) {
      co_await tap("BackMain");
    } else {
      co_await frame();
    }
  }
  co_return false;
}

FrameTask<std::optional<LevelReport>> MenuAutoplay::playOpenLevel(int index) {
  player_.beginLevel(index);
  for (int count = 0; count < kLevelFrames && !player_.outcome(); ++count) {
    // Asked every frame, so a stop comes within a frame, not at the end of the level.
    if (stopped_()) {
      print_(fmt::format("level {} interrupted", index));
      co_return std::nullopt;
    }
    player_.step();
    co_await frame();
  }
  co_return co_await player_.finishLevel();
}

FrameTask<bool> MenuAutoplay::playThroughMenus(int index) {
  for (int attempt = 0; attempt < kAttempts && !stopped_(); ++attempt) {
    co_await buyRifles();
    if (!co_await openLevel(index)) {
      if (!stopped_())
        engine::Log::error("autoplay: could not reach level {} through the menus", index);
      co_return false;
    }
    const std::optional<LevelReport> report = co_await playOpenLevel(index);
    if (!report) co_return false;
    reports_.push_back(*report);
    print_(formatLevelLine(reports_.back()));
    if (reports_.back().won) co_return true;
  }
  co_return false;
}

FrameTask<int> MenuAutoplay::run(int first, int last, int replays) {
  if (!co_await passStart()) {
    if (stopped_()) co_return kInterruptedExitCode;
    engine::Log::error("autoplay: the start scene never led to the menu");
    co_return 1;
  }
  co_await claimDaily();
  bool going = true;
  for (int index = first; index <= last && going; ++index) going = co_await playThroughMenus(index);
  // Saving up for the rifles the levels did not pay for: the open levels again, in order.
  for (int played = 0, index = first; going && played < replays; ++played) {
    co_await buyRifles();
    if (!nextRifle()) break;
    going = co_await playThroughMenus(index);
    index = index == last ? first : index + 1;
  }
  if (going) {
    // What the last level paid may buy one more.
    co_await buyRifles();
    if (const std::optional<int> gun = nextRifle())
      engine::Log::warning("autoplay: rifle {} is still in the shop after {} replays", *gun,
                           replays);
  }
  // A run whose progress never reached the disk is no success, however it played.
  engine::PrefStore* store = engine_.system<engine::PrefStore>();
  totals_.saved = store && !store->readOnly() && (!store->dirty() || store->save());
  totals_.balance = coins();
  print_(formatMenuSummary(reports_, totals_));
  if (stopped_()) co_return kInterruptedExitCode;
  const bool everyLevel = int(reports_.size()) >= last - first + 1;
  co_return everyLevel&& allWon(reports_) && totals_.saved ? 0 : 1;
}

}  // namespace app
