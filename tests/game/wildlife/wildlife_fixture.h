#pragma once

#include <memory>
#include <string>
#include <vector>

#include "audio/audio_system.h"
#include "audio/headless_audio_backend.h"
#include "content/AnimalBuilder.h"
#include "content/GameData.h"
#include "content/TerrainBuilder.h"
#include "content/WildlifeBuilder.h"
#include "core/clock.h"
#include "core/engine.h"
#include "core/statics.h"
#include "nav/nav_system.h"
#include "physics/character_controller.h"
#include "state/Layers.h"
#include "ui/image.h"
#include "wildlife/DamageCharacter.h"

namespace game::testing {

// A flat hunting ground 400 m across at height 0, built by the game's terrain builder.
inline TerrainShape flatShape() {
  TerrainShape shape;
  shape.size = 400.0f;
  shape.resolution = 2;
  shape.heights.assign(4, 0.0f);
  return shape;
}

// A small world for the wildlife components: a flat ground, a hunter and the templates of
// one kind of the roster, built by the game's own builders.
class WildlifeWorld {
 public:
  explicit WildlifeWorld(const std::string& kindId = "lion")
      : kind(GameData::get().animal(kindId)) {
    engine::StaticReset::resetAll();
    engine::Engine::BuildScope build(engine);
    engine.addSystem<engine::NavSystem>(engine);
    TerrainBuilder::build(engine, flatShape(), nullptr);
    holder = engine.createObject("Templates");
    const auto bodies = AnimalBuilder::buildDeadBodies(engine, kind, holder->transform());
    roamer = AnimalBuilder::buildTemplate(engine, kind, holder->transform(), bodies);
    WildlifeBuilder::addRoaming(*roamer, kind, 3.0f);
    charger = WildlifeBuilder::buildAggressiveTemplate(engine, kind, holder->transform(), bodies,
                                                       kind.chaseSpeed, 25.0f);
    WildlifeBuilder::addChangeAi(*roamer, *charger, 25.0f);
  }
  ~WildlifeWorld() { engine::StaticReset::resetAll(); }

  // The hunter: tagged "Player", a capsule body, 100 health and a bar in a hidden frame.
  engine::GameObject* addPlayer(engine::vec3 at) {
    engine::Engine::BuildScope build(engine);
    engine::GameObject* player = engine.createObject("Player");
    player->setTag("Player");
    player->setLayer(Layers::kIgnoreRays);
    player->transform()->setPosition(at);
    auto* body = player->addComponent<engine::CharacterController>();
    body->setHeight(1.8f);
    body->setRadius(0.4f);
    body->setCenter({0.0f, 0.9f, 0.0f});
    healthFrame = engine.createObject("HealthFrame", player->transform());
    healthFrame->setActive(false);
    health = player->addComponent<DamageCharacter>();
    health->HealthBar =
        engine.createObject("HealthBar", healthFrame->transform())->addComponent<engine::Image>();
    health->audioSource = player->addComponent<engine::AudioSource>();
    return player;
  }

  // Times the headless sound device started a clip of this name.
  int played(const std::string& clip) {
    return engine::AudioSystem::of(engine).headless()->playCount(clip);
  }

  engine::Engine engine{std::make_unique<engine::FixedClock>()};
  const AnimalKind& kind;
  engine::GameObject* holder = nullptr;
  engine::GameObject* roamer = nullptr;
  engine::GameObject* charger = nullptr;
  engine::GameObject* healthFrame = nullptr;
  DamageCharacter* health = nullptr;
};

}  // namespace game::testing
