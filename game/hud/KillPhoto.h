#pragma once

#include <filesystem>
#include <future>
#include <string>

#include "core/component.h"
#include "core/ref.h"
#include "ui/text.h"

namespace game {

// Class representing the kill photo: while a shot is followed in bullet time it keeps the
// frame of the moment the round reaches the animal, the best of the ride, and
// the success panel's PHOTO button saves that frame as a PNG in the player's pictures
// folder. Nothing is written over: each photo takes a name of its own. A folder that cannot
// be written gives one notice on the panel and a log line.
class KillPhoto final : public engine::Behaviour {
  ENGINE_COMPONENT(KillPhoto)

  // The level played, which names the photos.
  int levelIndex = 0;
  // The PHOTO button, shown only while a frame is kept and not yet saved.
  engine::Ref<engine::GameObject> button;
  // The panel's line saying where the photo went, or why it could not be saved.
  engine::Ref<engine::Text> notice;

  // Where photos go: $XDG_PICTURES_DIR/scopehunt, else ~/Pictures/scopehunt.
  static std::filesystem::path folder();
  // A frame of the followed shot is kept.
  bool hasPhoto() const { return png_.valid(); }
  // Saves the kept frame; the notice tells the outcome. The path written, empty on failure.
  std::filesystem::path Save();

 protected:
  void lateUpdate() override;

 private:
  void readFrame();

  // The kept frame as PNG bytes (empty if it could not be encoded), once encoded.
  std::shared_future<std::string> png_;
  // The round has reached the animal on this ride: the kept frame stays.
  bool kept_ = false;
  bool riding_ = false;
  bool saved_ = false;
  bool readNext_ = false;
};

}  // namespace game
