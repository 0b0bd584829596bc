#include "scenes/GameSystems.h"

#include "adnet/ad_services.h"
#include "analytics/analytics.h"
#include "anim/animation_system.h"
#include "audio/audio_system.h"
#include "content/AnimalBuilder.h"
#include "hud/SaveNotice.h"
#include "input/input_system.h"
#include "nav/nav_system.h"
#include "physics/physics_world.h"
#include "render/render_system.h"
#include "services/tweens.h"
#include "state/Layers.h"
#include "ui/ui_system.h"

namespace game {

void GameSystems::install(engine::Engine& engine, engine::AudioOutput audio) {
  engine::InputSystem::of(engine);
  engine::UiSystem::of(engine);
  engine::PhysicsWorld::of(engine);
  if (!engine.system<engine::NavSystem>()) {
    // Animals' hit zones move with them: they are no obstacles of the ground's mesh.
    engine.addSystem<engine::NavSystem>(engine).setObstacleLayers(
        engine::allLayersExcept(Layers::kAnimals));
  }
  engine::AnimationSystem::of(engine);
  engine::Tweens::of(engine);
  if (!engine.system<engine::AudioSystem>())
    engine::AudioSystem::install(engine, engine::openAudioBackend(audio));
  engine::Analytics::of(engine);
  engine::AdServices::of(engine);
  // Its label joins the frame's overlay before the renderer draws it.
  SaveNotice::of(engine);
  engine::RenderSystem::of(engine);
}

}  // namespace game
