/*
 * Each call picks an installed network or else the house one, separately for main and video, on
 * the current engine's instance, which is added on first use.
 */
#include "adnet/ad_services.h"

#include "adnet/house_ads.h"
#include "core/engine.h"

namespace engine {

AdServices::AdServices(Engine& engine) : engine_(engine), house_(std::make_unique<HouseAds>()) {}

// Defined here because destroying house_ needs the complete HouseAds type, which the header only
// forward-declares.
AdServices::~AdServices() = default;

AdServices& AdServices::of(Engine& engine) {
  if (auto* existing = engine.system<AdServices>()) return *existing;
  return engine.addSystem<AdServices>(engine);
}

MainAdNetwork& AdServices::main() {
  AdServices& self = of(Engine::current());
  if (self.main_) return *self.main_;
  return self.house_->main();
}

VideoAdNetwork& AdServices::video() {
  AdServices& self = of(Engine::current());
  if (self.video_) return *self.video_;
  return self.house_->video();
}

HouseAds* AdServices::house() {
  AdServices& self = of(Engine::current());
  // The main slot alone decides: with only a video network installed, this still returns the house
  // network.
  return self.main_ ? nullptr : self.house_.get();
}

std::vector<Rect> AdServices::bannerRects() {
  HouseAds* network = house();
  return network ? network->bannerRects() : std::vector<Rect>{};
}

// Passing null returns that slot to the house network; a replaced network is destroyed, so
// references to it from main() or video() must not be kept.
void AdServices::install(std::unique_ptr<MainAdNetwork> main,
                         std::unique_ptr<VideoAdNetwork> video) {
  main_ = std::move(main);
  video_ = std::move(video);
}

void AdServices::endFrame() {
  house_->advance(engine_.time().realDelta);
}

}  // namespace engine
