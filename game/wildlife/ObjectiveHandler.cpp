/*
 * Shows the player set chosen by the stored selection when the tracker is created, then turns each
 * reported kill into new counts and label text. A kill counts only while currentLevel and Progress
 * both index an existing objective. The tracker publishes itself through the static instance,
 * which the static reset empties.
 */
#include "wildlife/ObjectiveHandler.h"

#include <cstddef>

#include <fmt/format.h>

#include "core/statics.h"
#include "prefs/prefs.h"
#include "render/skinned_mesh_renderer.h"
#include "state/PrefKeys.h"

namespace game {

namespace {

const engine::StaticReset reset{[] { ObjectiveHandler::instance = nullptr; }};

}  // namespace

void ObjectiveHandler::onCreate() {
  // With 0 as the fallback, the first set shows; a value other than 0 or 1 shows neither.
  const std::int32_t selection = engine::Prefs::getInt(PrefKeys::Selection, 0);
  if (selection == 0) showPlayerSet(players.get());
  if (selection == 1) showPlayerSet(players1.get());

  instance = this;
  AllObjectivesTemp = AllObjectives;
}

void ObjectiveHandler::EnemyKilled() {
  // A tracker without an objective for the current level has nothing to count against.
  if (currentLevel < 0 || std::size_t(currentLevel) >= AllObjectives.size()) return;
  const Level& level = AllObjectives[std::size_t(currentLevel)];
  if (Progress < 0 || std::size_t(Progress) >= level.All.size()) return;
  const Objective& objective = level.All[std::size_t(Progress)];

  // Outside a Kill objective, counting stops once Enemies is 0, and the label keeps its text.
  if (objective.type != ObjectiveTypes::Kill && Enemies == 0) return;
  Enemies -= 1;
  KilledEnem += 1;
  if (killedEnemies) killedEnemies->setText(fmt::format("{}/{}", KilledEnem, TotalEnemies));
}

void ObjectiveHandler::showPlayerSet(engine::GameObject* set) {
  if (!set) return;
  set->setActive(true);
  engine::Transform* root = set->transform();
  // Children are found by position, so their order in the set matters.
  if (root->childCount() > 0) {
    auto* body = root->child(0)->gameObject()->getComponent<engine::SkinnedMeshRenderer>();
    if (body) body->setEnabled(false);
  }
  if (root->childCount() > 2) root->child(2)->gameObject()->setActive(false);
}

}  // namespace game
