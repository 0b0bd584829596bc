#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/component.h"
#include "core/game_object.h"
#include "core/ref.h"
#include "core/sequence.h"
#include "level/AttemptRecord.h"
#include "render/terrain.h"
#include "ui/image.h"
#include "ui/text.h"

namespace game {

// Class representing the play scene's interface controller, the one place where a level
// attempt begins and ends on screen. Its job is to set up the heads-up display when the level
// loads (the rifle on screen, the objective, empty reward lines), show the kill progress and
// the attempt's coins, show the win that the attempt's record settles and pays, show the
// failure panel when anything fails the level, run the pause and navigation buttons with the
// restart bar, and show the coin callout of each body zone a shot hits. The money and the
// win test themselves live in AttemptRecord. Everyone else reaches it through `instance`.
class GamePlay_GUI_Handler : public engine::Behaviour {
  ENGINE_COMPONENT(GamePlay_GUI_Handler)

  // The live interface of the play scene; set when it is created.
  static inline engine::Ref<GamePlay_GUI_Handler> instance;
  // Raised when the player acknowledges the objective; the mission spawner consumes it.
  static bool Camcheck;
  // Zone gates: a zone of an animal reacts to a shot only while its gate is open. The zone
  // closes its own gate; the rifle reopens them all when the shot's bullet is gone.
  static bool HeadShot;
  static bool brainShot;
  static bool heartShot;
  static bool lungShot;
  static bool bodyShot;

  // Panels: briefing, results, pause and the restart bar's panel.
  engine::Ref<engine::GameObject> ObjectivePanel;
  engine::Ref<engine::GameObject> successPanel;
  engine::Ref<engine::GameObject> failedPanel;
  engine::Ref<engine::GameObject> pausedPanel;
  engine::Ref<engine::GameObject> loadingPanel;
  // Advertisement-banner holders of the playing, success, failure and pause states.
  engine::Ref<engine::GameObject> GameplayBanner;
  engine::Ref<engine::GameObject> SuccessBanner;
  engine::Ref<engine::GameObject> FailBanner;
  engine::Ref<engine::GameObject> PauseBanner;
  // The on-screen touch controls, hidden whenever the level ends or pauses.
  engine::Ref<engine::GameObject> ControlsCanvas;
  // One entry per rifle index: the rifle model, its bolt and its dummy model.
  std::vector<engine::Ref<engine::GameObject>> GunsModel;
  std::vector<engine::Ref<engine::GameObject>> GunsBolt;
  std::vector<engine::Ref<engine::GameObject>> DummyGuns;
  // HUD buttons and minimap images switched by ButtonOn and ButtonOff.
  std::vector<engine::Ref<engine::GameObject>> UIButton;
  std::vector<engine::Ref<engine::GameObject>> MiniMapImg;
  // Objects trueIt shows.
  std::vector<engine::Ref<engine::GameObject>> canvasFalse;
  // Kill progress ("1/3"), the attempt's coins ("$150") and the objective sentence.
  engine::Ref<engine::Text> HuntedAnimal;
  engine::Ref<engine::Text> CoinsText;
  engine::Ref<engine::Text> Objective;
  // The level this scene plays, set by the scene builder; it may lie outside 0 to 39.
  std::int32_t levelIndex = 0;
  // Kill target per level index, 0 to 39.
  std::vector<std::int32_t> kills;
  // Per level index, the objective of a level whose herd mixes kinds (it names each kind
  // to kill); empty where the level's own sentence stands.
  std::vector<std::string> herdObjectives;
  // Failure sentence and the crosshair it hides.
  engine::Ref<engine::Text> failedText;
  // The failure panel's lines: why the level was lost, and what the attempt did.
  engine::Ref<engine::Text> failReasonText;
  engine::Ref<engine::Text> failStatsText;
  engine::Ref<engine::GameObject> CrossHair_Image;
  // Reward lines of the success panel.
  engine::Ref<engine::Text> Head_Shot_text;
  engine::Ref<engine::Text> heart_Shot_text;
  engine::Ref<engine::Text> Lungs_Shot_text;
  engine::Ref<engine::Text> Hunt_Reward_text;
  engine::Ref<engine::Text> TotalCash_text;
  // Shot callout: the zone's name and its coins; each object carries a text label.
  engine::Ref<engine::GameObject> hitText;
  engine::Ref<engine::GameObject> ScoreText;
  // The restart bar.
  engine::Ref<engine::Image> loadingimage;
  // Zoom read-out, written by the rifle.
  engine::Ref<engine::Text> ZoomText;
  // Direction arrows, hidden by the rifle when a finishing shot starts.
  engine::Ref<engine::GameObject> ArrowsPanel;
  // Blood overlay that the attacking animals show when they hit the player.
  engine::Ref<engine::GameObject> BloodImage;
  // Object groups of the high and low graphics presets, and the terrain they tune.
  engine::Ref<engine::GameObject> HightObj;
  engine::Ref<engine::GameObject> LowObj;
  engine::Ref<engine::Terrain> TerrainObj;

  // The restart bar is filling.
  bool loading = false;

  // Tests the kill target after a counted kill; on the win shows what the attempt's record
  // paid and opens the success panel 2 s of game time later.
  void Complete_level();
  // The delayed step of the win: calls Level_Completed.
  void Lev_Com_Wait();
  // Opens the success panel, unlocks the next level and freezes play.
  void Level_Completed();
  // Fails the level: hides the controls, freezes play and opens the failure panel.
  void Level_Failed();
  // Shows the failure sentence and hides the crosshair.
  void Lev_Fail_Text();
  // Fails the level, then hides the failure sentence.
  void Lev_Fail_Wait();
  // The objective's OK button: the level clock starts.
  void OnObjectiveOk();
  // Shows the HUD buttons and minimap images.
  void ButtonOn();
  // Hides the HUD buttons and minimap images.
  void ButtonOff();
  // Shows every object of canvasFalse.
  void trueIt();
  // High graphics preset: its object group and far terrain draw distances.
  void ForHigh();
  // Low graphics preset: its object group and near terrain draw distances.
  void ForLow();
  // Hands the current camera to the water rendering.
  void WaterOn();

  // Pause button: freezes play and opens the pause panel.
  void OnTapPause();
  // Resume button: closes the pause panel and plays on at normal speed.
  void OnTapResume();
  // Next-level button: back to the menu, which opens the level list (or the rifle shop
  // after the first level).
  void OnTapNext();
  // Restart button of the pause and failure panels: restarts behind a 4 s loading bar.
  void OnTapRestart();
  // Restart button of the success panel: restarts at once.
  void OnTapRestart_Success();
  // Home button: back to the menu's main panel.
  void OnTapHome();

  // Shot callouts: the zone's coins are paid once per shot, and then it shows the zone and
  // its coins for 2.5 s.
  void HeadShotScore();
  void BrainShotScore();
  void HeartShotScore();
  void LungsShotScore();
  void BodyShotScore();
  // Hides both callout labels.
  void text_off();
  // Hides both callout labels 2.5 s of game time from now.
  void hitText_Off();

 protected:
  void onCreate() override;
  void onStart() override;
  void update() override;
  void onDestroy() override;

 private:
  // The end of the restart bar: a short hold, then the play scene reloads.
  engine::Sequence Loading_off();
  // The kill target of the current level, or -1 when `kills` has no entry for it.
  std::int32_t killTarget() const;
  // Logs `prefix` + level number while the analytics service is ready.
  void logLevelEvent(std::string_view prefix) const;
  void showCallout(Zone zone);
  void hideBanners();

  // The restart bar paused the audio and has not resumed it yet.
  bool pausedAudio_ = false;
  // The kill count and purse last written, and how they read: a label is written again
  // only when its figures change or it no longer reads so.
  std::int32_t shownKills_ = -1;
  std::int32_t shownTarget_ = -1;
  std::int32_t shownCoins_ = -1;
  std::string killsText_;
  std::string coinsText_;
};

}  // namespace game
