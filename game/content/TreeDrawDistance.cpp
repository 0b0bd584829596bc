/*
 * Passes the terrain's tree distance to PropBuilder, only when it differs from the last applied
 * one.
 */
#include "content/TreeDrawDistance.h"

#include "content/PropBuilder.h"

namespace game {

void TreeDrawDistance::onStart() {
  update();
}

void TreeDrawDistance::update() {
  if (!terrain || terrain->treeDistance == applied_) return;
  applied_ = terrain->treeDistance;
  PropBuilder::setTreeDrawDistance(applied_);
}

}  // namespace game
