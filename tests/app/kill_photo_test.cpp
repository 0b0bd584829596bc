#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/autoplay_player.h"
#include "autoplay_fixture.h"
#include "core/engine.h"
#include "hud/KillPhoto.h"
#include "input/input_system.h"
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

TEST_F(KillPhotoTest, PhotoSavesTheKillAsANewPngAndSaysWhere) {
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
  EXPECT_EQ(readFile(saved).substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
  EXPECT_EQ(readFile(earlier), "an earlier photo");
  EXPECT_EQ(notice(), "PHOTO SAVED: " + saved.string());
  EXPECT_FALSE(shown("PHOTOButton")) << "one photo per kill";
}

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
