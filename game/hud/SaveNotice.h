#pragma once

#include "core/engine.h"
#include "core/system.h"

namespace game {

// Class representing the small "progress not saved" notice: while the preference store
// cannot save (a full or failing disk, a save that could not be read and is left alone), a
// line in the lower left corner of every scene tells the player, and it goes as soon as a
// save gets through. An engine step rather than a scene component, so no scene can lack it;
// it runs before drawing, after the components' overlay labels.
class SaveNotice final : public engine::EngineSystem {
 public:
  static constexpr const char* kText = "progress not saved";

  // The notice of this engine, added on first use; add it before the render system.
  static SaveNotice& of(engine::Engine& engine);

  explicit SaveNotice(engine::Engine& engine) : engine_(engine) {}

  // Frame step 7: adds the notice's label while progress is not being saved.
  void render() override;

 private:
  engine::Engine& engine_;
};

}  // namespace game
