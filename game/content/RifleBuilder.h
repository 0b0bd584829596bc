#pragma once

#include "anim/animation_clip.h"
#include "core/engine.h"
#include "rifle/RifleData.h"

namespace game {

// The clips one rifle plays, built for its bolt speed.
struct RifleClips {
  engine::AnimationClipPtr idle;    // "Idle": a slow breath of the whole model, looping
  engine::AnimationClipPtr shoot;   // "Shoot": the recoil shove and its return
  engine::AnimationClipPtr bolt;    // "Bolt": bolt up, back, forward and down; holds the end
  engine::AnimationClipPtr reload;  // "Reload": the magazine out and in again; holds the end
};

// Class building the procedural rifle models of the play scene from a rifle's data: the
// first-person view model (stock, barrel, scope, bolt with its handle, magazine, muzzle and
// the ejection port, as named parts under "Model") and the plain third-person model the
// bullet-time camera sees, plus the clips the view model plays.
class RifleBuilder {
 public:
  RifleBuilder() = delete;

  // Names of the parts the clips move.
  static constexpr const char* kModel = "Model";
  static constexpr const char* kBolt = "Bolt";
  static constexpr const char* kMagazine = "Magazine";
  static constexpr const char* kMuzzle = "Muzzle";
  static constexpr const char* kEjectionPort = "EjectionPort";

  // The view model of `rifle` under `parent` on `layer`; returns its "Model" part.
  static engine::GameObject* buildViewModel(engine::Engine& engine, const RifleSpec& rifle,
                                            engine::Transform* parent, int layer);
  // A third-person model of `rifle` named `name` under `parent` on `layer`, no moving parts.
  static engine::GameObject* buildDummy(engine::Engine& engine, const RifleSpec& rifle,
                                        const std::string& name, engine::Transform* parent,
                                        int layer);
  // The clips of `rifle`; the bolt clip lasts its boltSeconds.
  static RifleClips clips(const RifleSpec& rifle);
  // An ejected case: a small brass cylinder with a rigid body, on `layer`, inactive.
  static engine::GameObject* buildShell(engine::Engine& engine, engine::Transform* parent,
                                        int layer);
};

}  // namespace game
