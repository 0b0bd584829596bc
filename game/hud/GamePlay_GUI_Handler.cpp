#include "hud/GamePlay_GUI_Handler.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include <fmt/format.h>

#include "ads/VantrelAdsManager.h"
#include "analytics/analytics.h"
#include "audio/audio.h"
#include "core/engine.h"
#include "core/log.h"
#include "core/statics.h"
#include "core/time.h"
#include "hud/ObjectiveText.h"
#include "hud/Statement.h"
#include "hud/success_Panel.h"
#include "menus/Guns_Selection.h"
#include "menus/MM_Script.h"
#include "prefs/prefs.h"
#include "render/quality_settings.h"
#include "render/water.h"
#include "rifle/TimeManager.h"
#include "state/Global_Scripts.h"
#include "state/LevelIndex.h"
#include "state/LevelRecords.h"
#include "state/PrefKeys.h"
#include "state/SceneList.h"
#include "wildlife/DamageManager.h"

namespace game {

bool GamePlay_GUI_Handler::Camcheck = false;
bool GamePlay_GUI_Handler::HeadShot = true;
bool GamePlay_GUI_Handler::brainShot = true;
bool GamePlay_GUI_Handler::heartShot = true;
bool GamePlay_GUI_Handler::lungShot = true;
bool GamePlay_GUI_Handler::bodyShot = true;

namespace {

// Lives in this file so that any use of the statics links the reset in too.
const engine::StaticReset reset{[] {
  GamePlay_GUI_Handler::instance = nullptr;
  GamePlay_GUI_Handler::Camcheck = false;
  GamePlay_GUI_Handler::HeadShot = true;
  GamePlay_GUI_Handler::brainShot = true;
  GamePlay_GUI_Handler::heartShot = true;
  GamePlay_GUI_Handler::lungShot = true;
  GamePlay_GUI_Handler::bodyShot = true;
}};

// Time scales of the play scene. Play is frozen with tiny scales rather than 0 so that
// scaled waits still end, only very late.
constexpr float kBriefingTimeScale = 0.5f;
// At this scale a callout's 2.5 s of game time takes 2500 real seconds, so timers still pending
// when a panel opens practically wait until it closes.
constexpr float kFrozenTimeScale = 0.001f;
constexpr float kFailedTimeScale = 0.0001f;
constexpr float kNormalTimeScale = 1.0f;

constexpr double kSuccessDelay = 2.0;
constexpr double kCalloutSeconds = 2.5;
// Fill per second of game time: the restart bar fills in 4 s.
constexpr float kLoadingFillRate = 0.25f;
// Seconds the full bar stays on screen before the scene reloads.
constexpr double kLoadingHold = 0.5;

constexpr std::string_view kFailSentence = "Sorry You Failed to Shoot the Target Point";

// A panel's time scale goes through the scene's slow-motion clock, which holds it there
// against whatever a shot in bullet time asks meanwhile; a scene without that clock just
// takes the scale.
void holdTimeScale(float scale) {
  if (auto* clock = engine::Engine::current().findObjectOfType<TimeManager>()) {
    clock->holdAt(scale);
  } else {
    engine::Time::setTimeScale(scale);
  }
}

// The panel that held the time scale is gone: normal speed.
void releaseTimeScale() {
  if (auto* clock = engine::Engine::current().findObjectOfType<TimeManager>()) {
    clock->releaseHold();
  } else {
    engine::Time::setTimeScale(kNormalTimeScale);
  }
}

// The helpers from here on skip unset references, so the methods below can name a panel or label
// that a scene leaves out.
void setActive(const engine::Ref<engine::GameObject>& object, bool active) {
  if (object) object->setActive(active);
}

void setText(const engine::Ref<engine::Text>& label, std::string text) {
  if (label) label->setText(std::move(text));
}

// The label on a callout object.
void setObjectText(const engine::Ref<engine::GameObject>& object, std::string_view text) {
  if (!object) return;
  if (auto* label = object->getComponent<engine::Text>()) label->setText(std::string(text));
}

void setImagesEnabled(const std::vector<engine::Ref<engine::GameObject>>& objects, bool enabled) {
  for (const auto& object : objects) {
    if (!object) continue;
    if (auto* image = object->getComponent<engine::Image>()) image->setEnabled(enabled);
  }
}

void setAllActive(const std::vector<engine::Ref<engine::GameObject>>& objects, bool active) {
  for (const auto& object : objects) setActive(object, active);
}

// An index past the end does nothing, so the bolt and dummy lists may be shorter than the list of
// rifle models.
void setEntryActive(const std::vector<engine::Ref<engine::GameObject>>& objects, std::size_t i,
                    bool active) {
  if (i < objects.size()) setActive(objects[i], active);
}

// The two presets below fill these fields by position, so a change of order here must be made
// there too.
struct TerrainDistances {
  float detailObject;
  float tree;
  float treeBillboard;
  float basemap;
};

constexpr TerrainDistances kHighDistances{55.0f, 200.0f, 60.0f, 70.0f};
constexpr TerrainDistances kLowDistances{23.0f, 70.0f, 45.0f, 36.0f};

void applyDistances(const engine::Ref<engine::Terrain>& terrain, const TerrainDistances& d) {
  if (!terrain) return;
  terrain->detailObjectDistance = d.detailObject;
  terrain->treeDistance = d.tree;
  terrain->treeBillboardDistance = d.treeBillboard;
  terrain->basemapDistance = d.basemap;
}

// Takes the name from the scene manager, so a restart works in whichever scene the level is
// played.
void reloadActiveScene() {
  engine::SceneManager& scenes = engine::Engine::current().scenes();
  scenes.load(scenes.activeName());
}

void loadMainMenu() {
  engine::Engine::current().scenes().load(SceneList::kMainMenuName);
}

}  // namespace

void GamePlay_GUI_Handler::onCreate() {
  engine::QualitySettings::setVSyncCount(0);
  instance = this;
  lungShot = heartShot = brainShot = bodyShot = HeadShot = true;

  for (std::size_t i = 0; i < GunsModel.size(); ++i) {
    setActive(GunsModel[i], false);
    setEntryActive(GunsBolt, i, false);
  }
  // The rifle chosen in the shop is the one the player holds, if it is owned. A stored
  // number the scene has no model for (a save from another build, a hand edit) shows the
  // starting rifle rather than nothing.
  const std::int32_t stored = engine::Prefs::getInt(PrefKeys::SelectedGun);
  const int held = Guns_Selection::heldRifle();
  std::size_t rifle = 0;
  if (held != stored) {
    engine::Log::warning("the stored rifle {} is not owned; handing out rifle 0", stored);
  } else if (held >= 0 && std::size_t(held) < GunsModel.size()) {
    rifle = std::size_t(held);
  } else if (held != 0) {
    engine::Log::warning("no rifle model for the stored rifle {}; showing rifle 0", stored);
  }
  setEntryActive(GunsModel, rifle, true);
  setEntryActive(GunsBolt, rifle, true);
  setAllActive(DummyGuns, false);
  setEntryActive(DummyGuns, rifle, true);

  // The briefing is the whole screen's business until OK: the rifle's controls wait behind
  // it rather than poke out under it.
  setActive(ControlsCanvas, false);
  setActive(ObjectivePanel, true);
}

void GamePlay_GUI_Handler::onStart() {
  AttemptRecord::beginLevel();

  setText(heart_Shot_text, "");
  setText(Head_Shot_text, "");
  setText(Lungs_Shot_text, "");
  setText(Hunt_Reward_text, "");
  setText(TotalCash_text, "");

  MM_Script::isBack = true;
  engine::Time::setTimeScale(kBriefingTimeScale);
  Camcheck = false;
  ButtonOff();
  logLevelEvent("Level_Started_");

  if (killTarget() < 0) {
    engine::Log::warning("level {} has no kill target; it cannot be won", levelIndex);
  }

  const int level = levelIndex;
  const auto sentence = ObjectiveText::forLevel(level);
  if (!sentence) return;
  const bool mixedHerd =
      std::size_t(level) < herdObjectives.size() && !herdObjectives[std::size_t(level)].empty();
  setText(Objective, mixedHerd ? herdObjectives[std::size_t(level)] : std::string(*sentence));
  if (level == 0 && Statement::instance) {
    // The briefing reads its sentence only after a short pause, so this reaches it in time.
    auto& lines = Statement::instance->headstatements;
    if (lines.empty()) {
      lines.emplace_back(ObjectiveText::kLevelZeroBriefing);
    } else {
      lines[0] = std::string(ObjectiveText::kLevelZeroBriefing);
    }
  }
}

void GamePlay_GUI_Handler::update() {
  const std::int32_t target = killTarget();
  const auto reads = [](const engine::Ref<engine::Text>& label, const std::string& text) {
    return !label || label->text() == text;
  };
  const std::int32_t killed = AttemptRecord::kills();
  if (target >= 0 &&
      (killed != shownKills_ || target != shownTarget_ || !reads(HuntedAnimal, killsText_))) {
    shownKills_ = killed;
    shownTarget_ = target;
    killsText_ = fmt::format("{}/{}", killed, target);
    setText(HuntedAnimal, killsText_);
  }
  const std::int32_t coins = AttemptRecord::purse().coins();
  if (coins != shownCoins_ || !reads(CoinsText, coinsText_)) {
    shownCoins_ = coins;
    coinsText_ = fmt::format("${}", coins);
    setText(CoinsText, coinsText_);
  }

  if (!loading) return;
  engine::Audio::setPaused(true);
  pausedAudio_ = true;
  bool full = true;
  if (loadingimage) {
    loadingimage->setFillAmount(loadingimage->fillAmount() +
                                engine::Time::deltaTime() * kLoadingFillRate);
    full = loadingimage->fillAmount() >= 1.0f;
  }
  if (full) {
    loading = false;
    startSequence(Loading_off());
  }
}

void GamePlay_GUI_Handler::onDestroy() {
  // Leaving the scene while the restart bar holds the sound must not mute the next one.
  if (pausedAudio_) engine::Audio::setPaused(false);
}

std::int32_t GamePlay_GUI_Handler::killTarget() const {
  const int level = levelIndex;
  if (level < 0 || std::size_t(level) >= kills.size()) return -1;
  return kills[std::size_t(level)];
}

void GamePlay_GUI_Handler::logLevelEvent(std::string_view prefix) const {
  if (!VantrelAdsManager::AnalyticsReady) return;
  engine::Analytics::logEvent(fmt::format("{}{}", prefix, LevelIndex::analyticsNumber(levelIndex)));
}

void GamePlay_GUI_Handler::Complete_level() {
  const std::optional<Purse> paid = AttemptRecord::settle(killTarget());
  if (!paid) return;

  Global_Scripts::GameStarted = false;
  Global_Scripts::timeOver = true;
  setActive(ControlsCanvas, false);
  invoke("Lev_Com_Wait", kSuccessDelay, [this] { Lev_Com_Wait(); });

  setText(Head_Shot_text, fmt::format("{}", paid->BrainCash));
  setText(heart_Shot_text, fmt::format("{}", paid->HeartCash));
  setText(Lungs_Shot_text, fmt::format("{}", paid->LungsCash));
  setText(Hunt_Reward_text, fmt::format("{}", paid->bodyCash));
  setText(TotalCash_text, fmt::format("{}", paid->TotalCash));
  const int stars = AttemptRecord::stars();
  if (successPanel) {
    if (auto* panel = successPanel->getComponent<success_Panel>()) panel->StarCount = stars;
  }
  // The level list shows each level's best.
  LevelRecords::recordWin(levelIndex, stars);
}

void GamePlay_GUI_Handler::Lev_Com_Wait() {
  Level_Completed();
}

void GamePlay_GUI_Handler::Level_Completed() {
  setActive(GameplayBanner, false);
  setActive(SuccessBanner, true);
  holdTimeScale(kFrozenTimeScale);

  const int level = levelIndex;
  const std::int32_t unlocked = engine::Prefs::getInt(PrefKeys::Unlocked);
  if (level >= unlocked) engine::Prefs::setInt(PrefKeys::Unlocked, unlocked + 1);

  // The last callout goes with the hunt: the panel's own count tells the shots now.
  text_off();
  setActive(successPanel, true);
  Global_Scripts::LastPlayed = level + 1;
  logLevelEvent("GP_Success_");
}

void GamePlay_GUI_Handler::Level_Failed() {
  setActive(ControlsCanvas, false);
  setActive(GameplayBanner, false);
  // A failed attempt stops the level clock, so a restarted level waits for the objective's
  // OK instead of counting down behind the briefing.
  Global_Scripts::GameStarted = false;
  holdTimeScale(kFailedTimeScale);
  setText(failReasonText, AttemptRecord::reasonLine());
  setText(failStatsText,
          fmt::format("KILLS {}/{}   SHOTS {}   HITS {}", AttemptRecord::kills(),
                      std::max(killTarget(), 0), AttemptRecord::shots(), AttemptRecord::hits()));
  setActive(failedPanel, true);
  logLevelEvent("GP_Fail_");
}

// First half of a failure in two steps: the sentence takes the crosshair's place while play goes
// on. Lev_Fail_Wait is the second half, and nothing here schedules it, so the caller has to.
void GamePlay_GUI_Handler::Lev_Fail_Text() {
  if (CrossHair_Image && CrossHair_Image->activeInHierarchy()) CrossHair_Image->setActive(false);
  if (!failedText) return;
  failedText->gameObject()->setActive(true);
  failedText->setText(std::string(kFailSentence));
}

// The panel opens before the sentence is hidden, so the player isn't left without either of them.
void GamePlay_GUI_Handler::Lev_Fail_Wait() {
  Level_Failed();
  if (failedText) failedText->gameObject()->setActive(false);
}

void GamePlay_GUI_Handler::OnObjectiveOk() {
  Camcheck = true;
  Global_Scripts::GameStarted = true;
  Global_Scripts::timeOver = false;
  AttemptRecord::begin();
  VantrelAdsManager::HuntStarted();
  setActive(ObjectivePanel, false);
  setActive(ControlsCanvas, true);
}

void GamePlay_GUI_Handler::ButtonOn() {
  setAllActive(UIButton, true);
  // The minimap objects stay active and only their image is switched, so their other components
  // keep running while the picture is hidden.
  setImagesEnabled(MiniMapImg, true);
}

void GamePlay_GUI_Handler::ButtonOff() {
  setAllActive(UIButton, false);
  setImagesEnabled(MiniMapImg, false);
}

void GamePlay_GUI_Handler::trueIt() {
  setAllActive(canvasFalse, true);
}

// Each preset sets both object groups and all four distances, so the two can be called in any
// order and the last one counts. Trees are drawn to 200 here and to 70 in ForLow.
void GamePlay_GUI_Handler::ForHigh() {
  setActive(HightObj, true);
  setActive(LowObj, false);
  applyDistances(TerrainObj, kHighDistances);
}

void GamePlay_GUI_Handler::ForLow() {
  setActive(HightObj, false);
  setActive(LowObj, true);
  applyDistances(TerrainObj, kLowDistances);
}

void GamePlay_GUI_Handler::WaterOn() {
  engine::Water::useCamera(engine::Camera::main());
}

void GamePlay_GUI_Handler::hideBanners() {
  setActive(GameplayBanner, false);
  setActive(SuccessBanner, false);
  setActive(FailBanner, false);
  setActive(PauseBanner, false);
}

void GamePlay_GUI_Handler::OnTapPause() {
  setActive(GameplayBanner, false);
  setActive(PauseBanner, true);
  setActive(ControlsCanvas, false);
  // Clearing this flag also hides the drag hint, which shows only while the hunt is on.
  Global_Scripts::GameStarted = false;
  holdTimeScale(kFrozenTimeScale);
  setActive(pausedPanel, true);
  logLevelEvent("GP_Pause_");
}

void GamePlay_GUI_Handler::OnTapResume() {
  setActive(GameplayBanner, true);
  setActive(PauseBanner, false);
  setActive(ControlsCanvas, true);
  Global_Scripts::GameStarted = true;
  // Has to undo the hold OnTapPause placed on the slow-motion clock; setting the scale alone would
  // leave that hold standing.
  releaseTimeScale();
  setActive(pausedPanel, false);
  logLevelEvent("GP_Resume_");
}

void GamePlay_GUI_Handler::OnTapNext() {
  engine::Time::setTimeScale(kNormalTimeScale);
  const int level = levelIndex;
  if (level < LevelIndex::kLevelCount) {
    DamageManager::KilledAnimal = 0;
    MM_Script::NextLevel = true;
  } else {
    MM_Script::NextLevel = false;
  }
  // The load happens at the end of the frame, so the steps below still run.
  loadMainMenu();
  hideBanners();
  if (level == 0) MM_Script::NextGun = true;
  logLevelEvent("GP_Success_Next_");
}

// Only prepares the restart: update fills the bar and Loading_off reloads the scene. The scale has
// to be normal first, because at the pause panel's 0.001 the 4 s bar would take 4000 s.
void GamePlay_GUI_Handler::OnTapRestart() {
  // The restart bar fills in game time at normal speed, whatever a shot still in flight asks.
  holdTimeScale(kNormalTimeScale);
  const auto up = [](const engine::Ref<engine::GameObject>& panel) {
    return panel && panel->activeInHierarchy();
  };
  if (up(successPanel) || up(failedPanel) || up(pausedPanel)) {
    setActive(successPanel, false);
    setActive(failedPanel, false);
    setActive(pausedPanel, false);
    setActive(loadingPanel, true);
    hideBanners();
  }
  // Set outside the test above, so the restart runs even when no panel was open; the loading panel
  // just isn't shown then.
  loading = true;
  // Neither onCreate nor onStart clears this count, so without the reset the new attempt would
  // begin with the old kills.
  DamageManager::KilledAnimal = 0;
  logLevelEvent("GP_Pause_Restart_");
}

// Keeps the full bar up for a moment, then undoes what the restart changed before it asks for the
// reload. The sound is resumed and pausedAudio_ cleared here, which leaves onDestroy nothing to
// undo on this path.
engine::Sequence GamePlay_GUI_Handler::Loading_off() {
  co_await engine::waitSeconds(kLoadingHold);
  if (loadingimage) loadingimage->setFillAmount(0.0f);
  loading = false;
  engine::Audio::setPaused(false);
  pausedAudio_ = false;
  setActive(loadingPanel, false);
  reloadActiveScene();
}

// Reloads without the bar, so the sound isn't paused on this path. The event after the reload is
// still logged, because the load waits for the end of the frame.
void GamePlay_GUI_Handler::OnTapRestart_Success() {
  engine::Time::setTimeScale(kNormalTimeScale);
  DamageManager::KilledAnimal = 0;
  hideBanners();
  reloadActiveScene();
  logLevelEvent("GP_Success_Restart_");
}

// Unlike OnTapNext, this leaves NextLevel and NextGun as they are, so the menu isn't asked to open
// the level list or the shop.
void GamePlay_GUI_Handler::OnTapHome() {
  engine::Time::setTimeScale(kNormalTimeScale);
  DamageManager::KilledAnimal = 0;
  hideBanners();
  loadMainMenu();
  logLevelEvent("GP_Pause_Home_");
}

void GamePlay_GUI_Handler::showCallout(Zone zone) {
  if (!AttemptRecord::payZone(zone)) return;
  const ZoneReward& reward = AttemptRecord::callout(zone);
  setActive(hitText, true);
  setActive(ScoreText, true);
  setObjectText(hitText, reward.name);
  setObjectText(ScoreText, reward.amount);
  // Never cancelled: a second callout within 2.5 s is hidden by the first one's call.
  invoke("text_off", kCalloutSeconds, [this] { text_off(); });
}

void GamePlay_GUI_Handler::HeadShotScore() {
  showCallout(Zone::Head);
}

void GamePlay_GUI_Handler::BrainShotScore() {
  showCallout(Zone::Brain);
}

void GamePlay_GUI_Handler::HeartShotScore() {
  showCallout(Zone::Heart);
}

void GamePlay_GUI_Handler::LungsShotScore() {
  showCallout(Zone::Lungs);
}

void GamePlay_GUI_Handler::BodyShotScore() {
  showCallout(Zone::Body);
}

// Hides the labels only; the coins stay in their counters, and the gates stay as they are.
void GamePlay_GUI_Handler::text_off() {
  setActive(hitText, false);
  setActive(ScoreText, false);
}

// Schedules a hide without showing or paying anything. A timer already started by showCallout
// keeps running and may hide the labels sooner.
void GamePlay_GUI_Handler::hitText_Off() {
  invoke("text_off", kCalloutSeconds, [this] { text_off(); });
}

}  // namespace game
