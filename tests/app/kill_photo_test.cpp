#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/autoplay_player.h"
#include "autoplay_fixture.h"
#include "core/engine.h"
#include "core/screen.h"
#include "hud/KillPhoto.h"
#include "input/input_system.h"
#include "render/render_system.h"
#include "ui/rect_transform.h"
#include "ui/text.h"

namespace app {
namespace {

using testing::AutoplayFixture;

std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Level 1 won by the built-in player with a followed shot: the success panel offers the kill
// photo, and the PHOTO button saves it in the player's pictures folder.
class KillPhotoTest : public AutoplayFixture {
 protected:
  KillPhotoTest() {
    pictures = folder / "Pictures";
    ::setenv("XDG_PICTURES_DIR", pictures.c_str(), 1);
  }
  ~KillPhotoTest() override { ::unsetenv("XDG_PICTURES_DIR"); }

  // Plays level 1 to its success panel and waits for the panel's count to end.
  void winLevelOne() {
    runScript(*engine, player->startLevel(0));
    for (int frame = 0; frame < 60 * 180 && !player->outcome(); ++frame) {
      player->step();
      engine->runFrame();
    }
    ASSERT_EQ(player->outcome(), std::optional<bool>(true));
    for (int frame = 0; frame < 60 * 20 && !shown("PHOTOButton"); ++frame) engine->runFrame();
  }

  bool shown(const char* name) const {
    const engine::GameObject* object = engine->find(name);
    return object && object->activeInHierarchy();
  }

  void tap(const char* name) {
    engine::GameObject* object = engine->find(name);
    ASSERT_NE(object, nullptr) << name;
    const engine::vec2 centre =
        object->getComponent<engine::RectTransform>()->screenRect().center();
    auto& input = engine::InputSystem::of(*engine);
    input.push(engine::InputEvent::pointerDown(centre));
    input.push(engine::InputEvent::pointerUp(centre));
    engine->runFrame();
  }

  std::string notice() const {
    const engine::GameObject* line = engine->find("PhotoNotice");
    return line && line->activeInHierarchy() ? line->getComponent<engine::Text>()->text() : "";
  }

  std::filesystem::path pictures;
};

// Played with its pictures seen or (as without a display) unseen, the kill's photo is the same.
class KillPhotoSeenOrNot : public KillPhotoTest, public ::testing::WithParamInterface<bool> {};

TEST_P(KillPhotoSeenOrNot, PhotoSavesTheKillAsANewPngAndSaysWhere) {
  engine::RenderSystem::of(*engine).setPicturesUnseen(GetParam());
  const std::filesystem::path kept = pictures / "scopehunt";
  std::filesystem::create_directories(kept);
  // A photo of an earlier session under the first name stays as it is.
  const std::filesystem::path earlier = kept / "scopehunt-level-1-kill-001.png";
  std::ofstream(earlier) << "an earlier photo";

  winLevelOne();
  ASSERT_TRUE(shown("PHOTOButton")) << "no photo was offered for the followed kill";
  tap("PHOTOButton");
  const std::filesystem::path saved = kept / "scopehunt-level-1-kill-002.png";
  ASSERT_TRUE(std::filesystem::exists(saved));
  const std::string png = readFile(saved);
  EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
  // The frame kept at the kill, whole: the screen's size, one colour as the headless backend
  // draws it, opaque.
  int width = 0;
  int height = 0;
  int channels = 0;
  unsigned char* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(png.data()),
                                                int(png.size()), &width, &height, &channels, 4);
  ASSERT_NE(pixels, nullptr) << stbi_failure_reason();
  EXPECT_EQ(width, engine::Screen::width());
  EXPECT_EQ(height, engine::Screen::height());
  const std::size_t samples = std::size_t(width) * std::size_t(height) * 4;
  std::size_t unlike = 0;
  for (std::size_t i = 4; i < samples; ++i) unlike += pixels[i] != pixels[i % 4];
  EXPECT_EQ(unlike, 0u);
  EXPECT_EQ(pixels[3], 255);
  stbi_image_free(pixels);
  EXPECT_EQ(readFile(earlier), "an earlier photo");
  EXPECT_EQ(notice(), "PHOTO SAVED: " + saved.string());
  EXPECT_FALSE(shown("PHOTOButton")) << "one photo per kill";
}

INSTANTIATE_TEST_SUITE_P(Pictures, KillPhotoSeenOrNot, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& param) {
                           return param.param ? "Unseen" : "Seen";
                         });

TEST_F(KillPhotoTest, AFolderThatCannotBeWrittenGivesOneNoticeAndNoFile) {
  // A file stands where the photos' folder would be.
  std::filesystem::create_directories(pictures);
  std::ofstream(pictures / "scopehunt") << "in the way";

  winLevelOne();
  ASSERT_TRUE(shown("PHOTOButton"));
  tap("PHOTOButton");
  EXPECT_EQ(notice(), "CANNOT SAVE THE PHOTO IN " + (pictures / "scopehunt").string());
  EXPECT_EQ(readFile(pictures / "scopehunt"), "in the way");
  // The game plays on: the panel's buttons still answer.
  EXPECT_TRUE(shown("NEXTButton"));
}

}  // namespace
}  // namespace app
