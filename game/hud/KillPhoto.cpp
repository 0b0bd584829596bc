#include "hud/KillPhoto.h"

#include <cstdint>
#include <future>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "core/engine.h"
#include "core/game_object.h"
#include "core/log.h"
#include "prefs/data_folder.h"
#include "prefs/safe_file.h"
#include "render/camera.h"
#include "render/png_encoder.h"
#include "render/render_system.h"
#include "rifle/Gun.h"
#include "rifle/bulletRayHit.h"

namespace game {

namespace {

// Enough names for every photo a player could take of one level.
constexpr int kMostPhotosPerLevel = 9999;

void setNotice(const engine::Ref<engine::Text>& notice, const std::string& text) {
  if (engine::Text* line = notice.get()) {
    line->setText(text);
    line->gameObject()->setActive(true);
  }
}

}  // namespace

std::filesystem::path KillPhoto::folder() {
  return engine::defaultPicturesFolder("scopehunt");
}

void KillPhoto::readFrame() {
  engine::RenderSystem* render = engine::RenderSystem::find();
  if (!render) return;
  // The earlier shot's photo goes first, so two are never held at once.
  png_ = {};
  engine::Ref<KillPhoto> self(this);
  // A run whose pictures nobody looks at (no display) rarely saves a photo: its frame is
  // encoded only when PHOTO asks for it, not at every kill.
  const auto when = render->picturesUnseen() ? std::launch::deferred : std::launch::async;
  render->backend().readFrameLater(
      [self, when](std::vector<std::uint8_t> pixels, int width, int height) {
        KillPhoto* photo = self.get();
        if (!photo) return;
        // Kept as a PNG, a fraction of the frame's pixels, encoded beside the frame loop so the
        // ride goes on at once; the pixels go as soon as they are encoded.
        photo->png_ = std::async(when, [frame = std::move(pixels), width, height]() mutable {
                        std::string png = engine::encodeFramePng(frame, width, height, 3);
                        std::vector<std::uint8_t>().swap(frame);
                        png.shrink_to_fit();
                        return png;
                      }).share();
        photo->saved_ = false;
      });
}

void KillPhoto::lateUpdate() {
  const Gun* gun = Gun::instance.get();
  const engine::Camera* camera = gun ? gun->followCam.get() : nullptr;
  const bool riding = camera && camera->isActiveAndEnabled();
  if (riding && !riding_) kept_ = false;
  riding_ = riding;
  if (readNext_) {
    // The frame drawn as the round reached the animal.
    readFrame();
    readNext_ = false;
  } else if (riding && !kept_ && bulletRayHit::Bullet_hitted) {
    // The round is at the animal: this frame is drawn (a run drawing on demand included) and
    // read in the next.
    if (engine::RenderSystem* render = engine::RenderSystem::find()) render->drawNextFrame();
    kept_ = true;
    readNext_ = true;
  }
  if (engine::GameObject* shown = button.get()) {
    const bool offer = hasPhoto() && !saved_;
    if (shown->activeSelf() != offer) shown->setActive(offer);
  }
}

std::filesystem::path KillPhoto::Save() {
  if (!hasPhoto()) return {};
  const std::filesystem::path where = folder();
  std::string error;
  if (where.empty()) {
    error = "no home folder was found";
  } else if (engine::createPrivateFolder(where, error)) {
    const std::string& png = png_.get();
    if (png.empty()) error = "the picture could not be encoded";
    const int level = levelIndex + 1;
    for (int number = 1; error.empty() && number <= kMostPhotosPerLevel; ++number) {
      const std::filesystem::path path =
          where / fmt::format("scopehunt-level-{}-kill-{:03}.png", level, number);
      bool exists = false;
      if (engine::writeNewPrivateFile(path, png, exists, error)) {
        saved_ = true;
        engine::Log::info("kill photo saved as {}", path.string());
        setNotice(notice, "PHOTO SAVED: " + path.string());
        return path;
      }
      if (exists) error.clear();
    }
    if (error.empty()) error = "every photo name of this level is taken";
  }
  engine::Log::warning("kill photo not saved in {}: {}", where.string(), error);
  setNotice(notice, "CANNOT SAVE THE PHOTO IN " + where.string());
  return {};
}

}  // namespace game
