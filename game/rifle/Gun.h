#pragma once

#include <string>
#include <vector>

#include "audio/audio_clip.h"
#include "core/game_object.h"
#include "core/ref.h"
#include "core/sequence.h"
#include "rifle/bulletRayHit.h"

namespace engine {
class AudioSource;
class Camera;
class Image;
class ParticleSystem;
class Slider;
}  // namespace engine

namespace game {

class FPSController;
class TimeManager;

// Class representing the scoped bolt-action rifle the player holds. Its job is everything
// that happens at the rifle itself: the zoom steps of the scope and the field of view of
// the player's camera, the fire gate (fire rate, chambered cartridge, magazine), the bolt
// cycle and the reload with their clips and sounds, the ejected case, the recoil handed to
// the view controller, the idle bob and sway of the weapon model and the pitch of its
// sounds in slow motion. A shot makes the bullet; the shot that can finish the level also
// rides the bullet-time camera, which `CamReset` ends when the bullet is gone. The path
// watcher it derives from never runs on the rifle.
class Gun : public bulletRayHit {
  ENGINE_COMPONENT(Gun)

  // The rifle that ran its start step last.
  static inline engine::Ref<Gun> instance;
  // Asks the rifle to release the follow camera from the bullet; the path watcher sets it
  // when something other than an animal blocks the path.
  static inline bool camDetachChk = false;

  // Rifle states.
  static constexpr int kReady = 0;
  static constexpr int kCooldown = 1;
  static constexpr int kBolt = 2;
  static constexpr int kReloadStart = 3;
  static constexpr int kReloading = 4;

  // Takes input and runs its frame work only while true.
  bool Active = true;
  // Bullet templates, one per bullet kind; a shot copies entry `bulletnum`.
  std::vector<engine::Ref<engine::GameObject>> Bullets;
  // Ejected case template and the ejection point.
  engine::Ref<engine::GameObject> Shell;
  engine::Ref<engine::GameObject> ShellSpawn;
  // The player's view camera, whose field of view the scope changes.
  engine::Ref<engine::Camera> NormalCamera;
  // Seconds of game time between two shots at least.
  float FireRate = 0.2f;
  // Recoil kick handed to the view controller on each shot.
  float KickPower = 10.0f;
  // Field of view in degrees of each zoom step.
  std::vector<float> ZoomFOVLists;
  // Aim offset in thousandths, added to the bullet's direction.
  engine::vec2 Offset{0.0f};
  // Seconds after a shot before the bolt cycle may start.
  float CooldownTime = 0.8f;
  // Normalised time of the bolt clip at which the case flies out.
  float BoltTime = 0.35f;
  // The scope hides the weapon view while up.
  bool HideGunWhileZooming = true;
  engine::AudioClipPtr SoundGunFire;
  engine::AudioClipPtr SoundBoltStart;
  engine::AudioClipPtr SoundBoltEnd;
  engine::AudioClipPtr SoundReloadStart;
  engine::AudioClipPtr SoundReloadEnd;
  // Look sensitivity without and with the scope (the latter recomputed while zoomed).
  float MouseSensitive = 1.0f;
  float MouseSensitiveZoom = 0.5f;
  // True: the next cartridge is chambered at once; false: bolt action.
  bool SemiAuto = false;
  // Reloads do not draw on the reserve.
  bool InfinityAmmo = true;
  // Bullets per shot.
  int BulletNum = 1;
  // Random spread per axis in thousandths of the aim direction.
  int Spread = 0;
  // Cartridges in the magazine (the chambered one not counted) and the magazine size.
  int Clip = 30;
  int ClipSize = 30;
  // Cartridges in the chamber, 0 or 1.
  int AmmoIn = 1;
  // Reserve cartridges.
  int AmmoPack = 90;
  // Clip names of the rifle's animation.
  std::string IdlePose = "Idle";
  std::string ShootPose = "Shoot";
  std::string ReloadPose = "Reload";
  std::string BoltPose = "Bolt";
  // The scope overlay and the plain aiming mark.
  engine::Ref<engine::Image> crossHairOwnUse;
  engine::Ref<engine::Image> simpleAim;
  // The zoom slider.
  engine::Ref<engine::Slider> mainSlider;
  // The scene's slow-motion clock.
  engine::Ref<TimeManager> time;

  // Bullet time: the firing animation of rifle 4, the shot sound object, the follow
  // camera and its placements, the weapon-view camera, the rifle model shown and the
  // objects hidden while it runs, and the muzzle glow.
  engine::Ref<engine::GameObject> gunAnim;
  engine::Ref<engine::GameObject> sniperSound;
  engine::Ref<engine::GameObject> initialfollowPos;
  engine::Ref<engine::Camera> followCam;
  engine::Ref<engine::Camera> gunCam;
  engine::Ref<engine::GameObject> firstGun;
  std::vector<engine::Ref<engine::GameObject>> gunHideParts;
  std::vector<engine::Ref<engine::GameObject>> followCamEndPosition;
  engine::Ref<engine::GameObject> followInitialPosition;
  engine::Ref<engine::ParticleSystem> fireGlow;

  // The scope is up, and its step.
  bool Zooming = false;
  int IndexZoom = 0;
  // Rifle state, kReady to kReloading.
  int gunState = kReady;
  // The case of this bolt cycle has flown out.
  bool boltout = false;
  // Game time of the last shot, for the fire-rate and the cooldown gates.
  double timefire = -1.0e9;
  double cooldowntime = -1.0e9;
  // The rifle's own audio player.
  engine::Ref<engine::AudioSource> audiosource;
  // Field of view without the scope.
  float fovTemp = 60.0f;
  // Rest pose of the weapon model in its parent's space.
  engine::quat rotationTemp{1.0f, 0.0f, 0.0f, 0.0f};
  engine::vec3 positionTemp{0.0f};
  // The view controller of the player rig.
  engine::Ref<FPSController> FPSmotor;
  // The bullet of the last shot, while it exists.
  engine::Ref<engine::GameObject> bullet;
  // The level this scene plays, set by the scene builder.
  int levelIndex = 0;
  // The bullet template of this level.
  int bulletnum = 0;
  // The follow camera chases the bullet.
  bool test1 = false;

  // Fires one shot if the gates allow it.
  void Shoot();
  // Raises or lowers the scope.
  void Zoom();
  // Steps the zoom up; past the last step the scope goes down.
  void ZoomToggle();
  // One zoom step up (plus > 0) or down, within the list; ignored while not active.
  void ZoomDelta(int plus);
  // Starts a reload; only when ready.
  void Reload();
  // Adds `adj` to the aim offset.
  void OffsetAdjust(engine::vec2 adj);
  // The zoom slider moved: picks the zoom step and writes the read-out.
  void sliderValue();
  // Makes this the active rifle (true) or puts it away.
  void SetActive(bool active);
  // Ends bullet time: normal speed, gates open, follow camera back on the scope.
  void CamReset();
  // Lets the current bullet fly.
  void bulletOn();

  // The zoom read-out for a slider value: 3 reads "15X".
  static std::string zoomReadout(float sliderValue);
  // The level's bullet template: level mod 8 for 0 to 19, a random one from 20 on.
  static int bulletTemplateFor(int levelIndex);

 protected:
  void onCreate() override;
  void onStart() override;
  void update() override;
  void lateUpdate() override;
  void fixedUpdate() override;

 private:
  friend class GunBulletTime;
  friend class GunCycle;

  void applyScope();
  void launchBullet();
  void ejectShell();
  void playSound(const engine::AudioClipPtr& clip);
  void showScopeOverlays(bool zoomed);

  // The follow camera rides the bullet: its pose in the bullet's space, kept every frame
  // end. It is not made the bullet's child, which would destroy it with the bullet.
  bool followRiding_ = false;
  engine::vec3 ridePosition_{0.0f};
  engine::quat rideRotation_{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace game
