#pragma once

#include <memory>
#include <vector>

#include "adnet/ad_network.h"
#include "core/system.h"
#include "ui/rect.h"

namespace engine {

class Engine;
class HouseAds;

// Class representing the ad networks of a running engine. Its job is to hand the game the
// main network and the video network, and to pump them once a frame so that finished
// requests report back on the main thread. By default both are the local house network
// (HouseAds); a real network can be installed in their place.
class AdServices final : public EngineSystem {
 public:
  explicit AdServices(Engine& engine);
  ~AdServices() override;

  // The services of this engine, added on first use.
  static AdServices& of(Engine& engine);
  // The running engine's networks.
  static MainAdNetwork& main();
  static VideoAdNetwork& video();
  // The house network when it serves (the default), else nullptr.
  static HouseAds* house();
  // Where the running engine's banners cover the screen (pixels, origin bottom left), so
  // that the game can keep its panels clear of them; empty for a network that keeps its
  // own placement.
  static std::vector<Rect> bannerRects();

  // Serves from these networks instead of the house ones.
  void install(std::unique_ptr<MainAdNetwork> main, std::unique_ptr<VideoAdNetwork> video);

  void endFrame() override;

 private:
  Engine& engine_;
  std::unique_ptr<HouseAds> house_;
  std::unique_ptr<MainAdNetwork> main_;
  std::unique_ptr<VideoAdNetwork> video_;
};

}  // namespace engine
