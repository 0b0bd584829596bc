/*
 * Moves the rifle through cooldown, bolt and reload, at most one state change per call.
 * Gun::update calls advance each frame while the rifle is active, and Shoot or Reload set the
 * state it picks up. The bolt and reload states read their progress from the playing clip, so clip
 * length sets their pace, while the cooldown runs on game time.
 */
#include "rifle/GunCycle.h"

#include <string>

#include "anim/animation.h"
#include "core/time.h"
#include "rifle/FPSController.h"
#include "rifle/Gun.h"

namespace game {

namespace {

// Starts a bolt or reload clip from its beginning: a clip that holds its last pose may still
// be fading out from the previous cycle with its time at the end.
void startCycleClip(engine::Animation& animation, const std::string& clip) {
  animation.setDefaultClip(clip);
  if (engine::AnimationState* state = animation.state(clip)) state->setTime(0.0);
  animation.crossFade(clip, 0.5f, engine::PlayMode::StopAll);
}

float normalizedTimeOf(engine::Animation& animation, const std::string& clip) {
  engine::AnimationState* state = animation.state(clip);
  return state ? state->normalizedTime() : 0.0f;
}

}  // namespace

void GunCycle::advance(Gun& gun) {
  engine::Animation* found = gun.getComponent<engine::Animation>();
  if (!found) return;
  engine::Animation& animation = *found;
  const double now = engine::Time::time();
  switch (gun.gunState) {
    case Gun::kReady:
      if (gun.AmmoIn > 0) break;
      if (gun.Clip <= 0) {
        gun.gunState = Gun::kReloadStart;
        break;
      }
      startCycleClip(animation, gun.BoltPose);
      gun.gunState = Gun::kBolt;
      if (gun.FPSmotor && gun.Zooming) {
        gun.FPSmotor->localCameraRotationOffset = {0.0f, 0.0f, 20.0f};
        gun.FPSmotor->stunY = 0.2f;
      }
      gun.playSound(gun.SoundBoltStart);
      // The cartridge leaves the magazine when the bolt starts and counts as chambered only at its
      // end: Clip 30 becomes 29 now, AmmoIn 1 later.
      --gun.Clip;
      break;
    case Gun::kCooldown:
      if (now >= gun.cooldowntime + double(gun.CooldownTime)) gun.gunState = Gun::kReady;
      break;
    case Gun::kBolt: {
      animation.play();
      const float progress = normalizedTimeOf(animation, gun.BoltPose);
      // boltout allows one case per cycle, as progress stays above BoltTime for many frames;
      // Gun::Shoot clears it.
      if (progress > gun.BoltTime && gun.Shell && gun.ShellSpawn && !gun.boltout) {
        gun.ejectShell();
        gun.boltout = true;
        if (gun.FPSmotor && gun.Zooming) {
          gun.FPSmotor->localCameraRotationOffset = {0.0f, 0.0f, -5.0f};
          gun.FPSmotor->stunY = 0.1f;
        }
      }
      if (progress > 0.9f) {
        gun.gunState = Gun::kReady;
        gun.AmmoIn = 1;
        animation.crossFade(gun.IdlePose);
        gun.playSound(gun.SoundBoltEnd);
      }
      break;
    }
    case Gun::kReloadStart:
      // With nothing to load the rifle returns to ready. If chamber and magazine are empty, the
      // next call asks again, so a reserve filled later is picked up without input.
      if (!animation.hasClip(gun.ReloadPose) || (gun.AmmoPack <= 0 && !gun.InfinityAmmo)) {
        gun.gunState = Gun::kReady;
        break;
      }
      startCycleClip(animation, gun.ReloadPose);
      gun.gunState = Gun::kReloading;
      gun.Zooming = false;
      gun.playSound(gun.SoundReloadStart);
      break;
    case Gun::kReloading:
      if (!animation.hasClip(gun.ReloadPose)) {
        gun.gunState = Gun::kReady;
        break;
      }
      // Another clip became the default since the reload began, so the reload clip is faded in
      // again.
      if (animation.defaultClip() != gun.ReloadPose) {
        animation.setDefaultClip(gun.ReloadPose);
        animation.crossFade(gun.ReloadPose, 0.5f, engine::PlayMode::StopAll);
      }
      if (normalizedTimeOf(animation, gun.ReloadPose) > 0.8f) {
        gun.gunState = Gun::kReady;
        if (gun.InfinityAmmo) {
          gun.Clip = gun.ClipSize;
        } else if (gun.AmmoPack >= gun.ClipSize) {
          gun.Clip = gun.ClipSize;
          gun.AmmoPack -= gun.ClipSize;
        } else {
          // A short reserve fills only part: with ClipSize 30 and 20 in AmmoPack, Clip becomes 20
          // and the reserve 0.
          gun.Clip = gun.AmmoPack;
          gun.AmmoPack = 0;
        }
        if (gun.Clip >= 1) {
          animation.crossFade(gun.IdlePose);
          gun.playSound(gun.SoundReloadEnd);
        }
      }
      break;
    default:
      break;
  }
}

}  // namespace game
