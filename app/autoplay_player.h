#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "app/autoplay_report.h"
#include "app/frame_task.h"
#include "core/engine.h"

namespace engine {
class Camera;
class Collider;
class DragArea;
}  // namespace engine

namespace game {
class FreeLookCam;
}

namespace app {

// Class representing the built-in player: it plays levels of the play scene the way a person would,
// only through the on-screen controls. Each frame it looks at the scene (the panels, the rifle's
// state, where the animals and their body zones are) and answers with scripted pointer events at
// the screen positions of the real widgets: a tap on the objective's OK button, a finger held on
// the aiming area and moved until a vital zone sits under the crosshair (closed loop: the camera's
// actual direction is read back every frame and the finger moves by what is left), a tap on the
// zoom slider, on fire, on reload. A moving animal is led by its speed times the bullet's flight
// time, and an animal charging at the hunter is shot first, the nearest one. It never calls a game
// operation itself. Between levels it leaves
// through the result panel's buttons and starts the next level as the mission selection does.
class AutoplayPlayer {
 public:
  explicit AutoplayPlayer(engine::Engine& engine) : engine_(engine) {}

  // Plays level `index` from loading the play scene to its outcome, then leaves it through the
  // result panel. Gives up (a failed level) after `maxFrames` frames.
  FrameTask<LevelReport> playLevel(int index, int maxFrames = 60 * 60 * 10);

  // The same in pieces, for a caller that looks at each frame itself: load the level, then step
  // before every frame until the outcome is known, then finish.
  FrameTask<> startLevel(int index);
  // The same for a play scene of level `index` that is already up (reached through the menus).
  void beginLevel(int index);
  // Looks at the scene and queues the pointer events that answer it, for the next frame.
  void step();
  // The outcome once a result panel is up: true won, false failed.
  std::optional<bool> outcome() const { return outcome_; }
  // Reports the level and leaves it through its result panel.
  FrameTask<LevelReport> finishLevel();

  // The pointer the aiming finger uses; taps use pointer 0.
  static constexpr int kAimPointer = 1;
  // Widget names the player looks for.
  static constexpr std::string_view kOkButton = "OkButton";
  static constexpr std::string_view kFireButton = "FireButton";
  static constexpr std::string_view kReloadButton = "ReloadButton";
  static constexpr std::string_view kZoomButton = "ZoomButton";
  static constexpr std::string_view kZoomSlider = "ZoomSlider";
  static constexpr std::string_view kNextButton = "NEXTButton";
  static constexpr std::string_view kHomeButton = "HOMEButton";
  static constexpr std::string_view kPauseButton = "PauseButton";

  // While a full-screen advertisement covers the screen: taps its close button once it shows
  // and says true, so the caller leaves the game beneath alone.
  bool closeAdvertisement();

 private:
  // An animal zone to shoot at, and how it shows from the camera.
  struct Aim {
    engine::GameObject* animal = nullptr;
    engine::Collider* zone = nullptr;
    glm::vec3 point{0.0f};
    bool vital = false;
    float angle = 0.0f;
  };

  void hunt();
  std::optional<Aim> chooseAim(const engine::Camera& camera) const;
  std::optional<Aim> chargingAim(const engine::Camera& camera) const;
  // Counts the times the hunter's health went down since the last look.
  void countHits();
  // The animal's best zone to aim at, as seen through `camera`. With `bar`, only an aim
  // better than it is wanted: zones that could not beat it, vital or not, cast no ray, and
  // what comes back may be any aim that does not beat it when none does.
  std::optional<Aim> bestZoneOf(engine::GameObject& animal, const engine::Camera& camera,
                                const std::optional<Aim>& bar = std::nullopt) const;
  bool zoneUnderCrosshair(const engine::Camera& camera, const Aim& aim) const;
  void steer(glm::vec2 turn, glm::vec2 degreesPerUnit, float unitsPerScreenHeight);
  void releaseAim();
  void grip();
  void trackVelocities();
  void maybeZoom(float error);
  // Taps the centre of the named active widget; false when it is not there to tap.
  bool tapWidget(std::string_view name);
  bool tapAt(glm::vec2 position, std::string_view name);
  FrameTask<> leaveLevel(bool won);
  // The scene's active component of a kind, looked up once and kept while it stays active
  // (a walk over every object each frame costs more than the rest of the player).
  template <class T>
  T* cachedFind(engine::Ref<T>& kept) const {
    if (!kept || !kept->gameObject()->activeInHierarchy()) kept = engine_.findObjectOfType<T>();
    return kept.get();
  }
  double now() const;

  engine::Engine& engine_;
  LevelReport report_;
  std::optional<bool> outcome_;
  std::int32_t coinsBefore_ = 0;
  double lastShotTime_ = -1.0e9;
  // Taps wait a little before the same widget is tapped again.
  std::unordered_map<std::string, double> lastTap_;
  bool gripping_ = false;
  glm::vec2 finger_{0.0f};
  int steadyFrames_ = 0;
  // Frames the briefing has been up for.
  int briefingFrames_ = 0;
  bool zoomTried_ = false;
  engine::Ref<engine::GameObject> target_;
  mutable engine::Ref<game::FreeLookCam> rig_;
  mutable engine::Ref<engine::DragArea> area_;
  int shotsAtTarget_ = 0;
  std::int32_t lastKills_ = 0;
  // Whether thermal vision was on in the last frame seen.
  bool thermalOn_ = false;
  struct Track {
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};
    double time = 0.0;
  };
  std::unordered_map<std::uint64_t, Track> tracks_;
  std::optional<float> lastHealth_;
  // The zone colliders of each animal looked at in this level, in its model's order: an
  // animal's zones are fixed once it is made, and looking them up walks its whole model.
  struct Zones {
    engine::Ref<engine::GameObject> animal;
    std::vector<engine::Ref<engine::Collider>> colliders;
  };
  mutable std::unordered_map<const engine::GameObject*, Zones> zones_;
  const std::vector<engine::Ref<engine::Collider>>& zonesOf(engine::GameObject& animal) const;
};

}  // namespace app
