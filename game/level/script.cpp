/*
 * Takes the angle straight from the clock, so no state is kept; without a skybox nothing happens.
 */
#include "level/script.h"

#include "core/time.h"
#include "render/material.h"
#include "render/render_settings.h"

namespace game {

void script::update() {
  if (const auto& sky = engine::RenderSettings::skybox()) {
    sky->setFloat("_Rotation", float(engine::Time::time()));
  }
}

}  // namespace game
