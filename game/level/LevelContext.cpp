/*
 * Resolves a level index once into its content, layout and animal kind. The context keeps pointers
 * to what GameData returns, so the data must outlive it.
 */
#include "level/LevelContext.h"

#include "state/Global_Scripts.h"
#include "state/LevelIndex.h"

namespace game {

LevelContext LevelContext::chosen(const GameData& data) {
  return of(data, Global_Scripts::CurrLevelIndex);
}

LevelContext LevelContext::of(const GameData& data, int index) {
  LevelContext context;
  context.index = index;
  context.contentLevel = LevelIndex::isValid(index) ? index : 0;
  // Dereferenced without a test because contentLevel is a valid level or 0, so level 0 must have a
  // layout.
  context.layout = *LevelIndex::layout(context.contentLevel);
  context.entry_ = &data.level(context.contentLevel);
  context.layout_ = &data.layout(context.layout);
  context.animal_ = &data.animal(context.entry_->animal);
  return context;
}

bool LevelContext::isPlayable() const {
  return LevelIndex::isValid(index);
}

std::optional<float> LevelContext::timeLimit() const {
  if (!isPlayable()) return std::nullopt;
  return entry_->TimeCount;
}

}  // namespace game
