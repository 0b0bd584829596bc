#pragma once

namespace engine {
class Engine;
}

namespace app {

// Class gathering what the built-in player does about advertisements: a full-screen one
// that comes up is closed by its close button, as a person would, once the button shows.
class AutoplayAds {
 public:
  AutoplayAds() = delete;

  // Taps the close button of a full-screen advertisement that is up; true when it did.
  static bool closeShown(engine::Engine& engine);
};

}  // namespace app
