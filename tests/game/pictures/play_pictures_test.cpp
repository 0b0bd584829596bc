#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "audio/open_audio_backend.h"
#include "core/game_object.h"
#include "core/screen.h"
#include "core/transform.h"
#include "engine/gl/gl_fixture.h"
#include "game/scenes/play_fixture.h"
#include "level/Game_Handler.h"
#include "level/LevelsHandler.h"
#include "nav/nav_system.h"
#include "physics/collider.h"
#include "render/camera.h"
#include "render/gl/gl_render_backend.h"
#include "render/mesh_renderer.h"
#include "render/render_system.h"
#include "scenes/GameSystems.h"
#include "support/graphics.h"

namespace game {
namespace {

using engine::testing::Pixel;

// The play scene as the player sees it: built by the game's scene builders and drawn by the
// GL backend off screen, read back pixel by pixel (origin bottom left).
class PlayPicturesTest : public PlayFixture {
 protected:
  static constexpr int kWidth = 480;
  static constexpr int kHeight = 270;

  void SetUp() override {
    std::string error;
    if (!engine::testing::sharedContext(error)) {
      SCOPEHUNT_SKIP_WITHOUT_GRAPHICS("no off-screen OpenGL ES context: " + error);
    }
    GameSystems::install(*engine_, engine::AudioOutput::Headless);
    auto backend =
        engine::GlRenderBackend::create(engine::GlRenderBackend::Target::Offscreen, {}, error);
    ASSERT_NE(backend, nullptr) << error;
    gl_ = backend.get();
    engine::RenderSystem::of(*engine_).setBackend(std::move(backend));
    engine::Screen::setSize(kWidth, kHeight);
  }

  // The level being hunted: its ground's navigation mesh made and its briefing acknowledged.
  void hunt(int level) {
    play(level);
    engine_->system<engine::NavSystem>()->waitForMesh();
    engine_->runFrames(2);
    tap("OkButton");
    engine_->runFrames(2);
  }

  // Runs a frame and keeps its picture.
  std::vector<std::uint8_t> draw() {
    engine_->runFrame();
    std::vector<std::uint8_t> pixels = gl_->readPixels();
    EXPECT_EQ(pixels.size(), std::size_t(kWidth) * kHeight * 3);
    return pixels;
  }

  static Pixel at(const std::vector<std::uint8_t>& pixels, int x, int y) {
    const std::size_t i = (std::size_t(y) * kWidth + std::size_t(x)) * 3;
    return {pixels[i], pixels[i + 1], pixels[i + 2]};
  }

  // The average of `measure` over the pixels of rows y0 to y1 - 1.
  template <class Measure>
  static double average(const std::vector<std::uint8_t>& pixels, int y0, int y1, Measure measure) {
    double sum = 0.0;
    for (int y = y0; y < y1; ++y) {
      for (int x = 0; x < kWidth; ++x) sum += measure(at(pixels, x, y));
    }
    return sum / (double(kWidth) * double(y1 - y0));
  }

  // Where the middle of each live animal's body is on screen, for those inside the picture.
  std::vector<glm::ivec2> animalsOnScreen() const {
    std::vector<glm::ivec2> found;
    const engine::Camera* view = engine::Camera::main();
    if (!view) return found;
    for (engine::GameObject* animal : animals()) {
      for (engine::Collider* zone : animal->getComponentsInChildren<engine::Collider>()) {
        if (zone->gameObject()->tag() != "Body") continue;
        const glm::vec3 p = view->worldToScreenPoint(zone->bounds().center());
        if (p.z > 0.0f && p.x >= 8 && p.x < kWidth - 8 && p.y >= 8 && p.y < kHeight - 8) {
          found.emplace_back(int(p.x), int(p.y));
        }
        break;
      }
    }
    return found;
  }

  engine::GlRenderBackend* gl_ = nullptr;
};

TEST_F(PlayPicturesTest, ThermalVisionShowsTheAnimalsHotAgainstACoolLandscape) {
  // A level that shows every thermal part and one that shows a single one.
  for (const int level : {3, 12}) {
    SCOPED_TRACE("level index " + std::to_string(level));
    hunt(level);
    ASSERT_FALSE(animalsOnScreen().empty()) << "the hunter starts facing the herd";
    const std::vector<std::uint8_t> plain = draw();
    tap("ThermalButton");
    ASSERT_TRUE(LevelsHandler::isInfrared);
    engine_->runFrames(2);
    const std::vector<std::uint8_t> thermal = draw();

    double changed = 0.0;
    for (std::size_t i = 0; i < plain.size(); i += 3) {
      changed += std::abs(int(plain[i]) - int(thermal[i])) +
                 std::abs(int(plain[i + 2]) - int(thermal[i + 2]));
    }
    EXPECT_GT(changed / double(plain.size() / 3), 30.0) << "the whole picture changes";

    const double landscape =
        average(thermal, 0, kHeight, [](const Pixel& p) { return p.brightness(); });
    EXPECT_LT(landscape, 110.0) << "a dark, cool landscape";
    // Every animal in the picture, near or far, behind brush or not, shows hot.
    for (const glm::ivec2& body : animalsOnScreen()) {
      const Pixel hot = at(thermal, body.x, body.y);
      EXPECT_GT(hot.brightness(), landscape + 70.0) << "animal at " << body.x << ", " << body.y;
      EXPECT_GT(hot.r, hot.b) << "animal at " << body.x << ", " << body.y;
    }
  }
}

TEST_F(PlayPicturesTest, ASnowFrameIsWhiterThanAForestFrameOfTheSameLevel) {
  // The ground below the horizon: how white (the least of the three channels) it is.
  const auto whiteness = [](const std::vector<std::uint8_t>& pixels) {
    return average(pixels, 0, kHeight / 3, [](const Pixel& p) {
      return std::min({p.r, p.g, p.b});
    });
  };
  Game_Handler::Snow = false;
  hunt(7);
  const double forest = whiteness(draw());
  Game_Handler::Snow = true;
  hunt(7);
  const double snow = whiteness(draw());
  EXPECT_GT(snow, forest + 50.0);
}

TEST_F(PlayPicturesTest, WaterIsDrawnOverItsBed) {
  hunt(3);
  engine::GameObject* water = engine_->find("Water");
  ASSERT_NE(water, nullptr);
  // A look straight down on the middle of the pond, over everything else on screen.
  engine::GameObject* above = engine_->createObject("PondCamera");
  above->transform()->setPosition(water->transform()->position() + glm::vec3(0, 12, 0));
  above->transform()->setEulerAngles({90, 0, 0});
  auto* camera = above->addComponent<engine::Camera>();
  camera->setDepth(50.0f);
  camera->setFieldOfView(30.0f);
  const glm::ivec2 middle(kWidth / 2 - 40, kHeight / 2 - 40);
  const Pixel wet = at(draw(), middle.x, middle.y);
  water->getComponent<engine::MeshRenderer>()->setEnabled(false);
  const Pixel bed = at(draw(), middle.x, middle.y);
  EXPECT_GT(std::abs(wet.r - bed.r) + std::abs(wet.g - bed.g) + std::abs(wet.b - bed.b), 40)
      << "water " << wet.r << "," << wet.g << "," << wet.b << " bed " << bed.r << "," << bed.g
      << "," << bed.b;
  EXPECT_GT(wet.b, wet.r) << "the water mirrors the sky";
}

TEST_F(PlayPicturesTest, TheForestDrawsTheSamePictureInFarFewerCallsThanOneBatchAMesh) {
  // The densest forest, seen as the hunter sees it and through the scope's camera, with the
  // trees, rocks and fences pooled by shape and with a batch for every mesh.
  hunt(16);
  engine::RenderSystem& render = engine::RenderSystem::of(*engine_);
  engine::Camera* eye = engine::Camera::main();
  ASSERT_NE(eye, nullptr);
  const auto picture = [&](bool pooled, engine::GlFrameStats& stats) {
    gl_->setPooledBatches(pooled);
    gl_->beginFrame(kWidth, kHeight);
    gl_->drawView(render.buildView(*eye));
    gl_->endFrame();
    stats = gl_->lastFrame();
    return gl_->readPixels();
  };
  engine::GlFrameStats together;
  engine::GlFrameStats apart;
  const std::vector<std::uint8_t> pooled = picture(true, together);
  const std::vector<std::uint8_t> alone = picture(false, apart);
  ASSERT_EQ(pooled.size(), alone.size());
  std::size_t differing = 0;
  for (std::size_t i = 0; i < pooled.size(); i += 3) {
    differing +=
        pooled[i] != alone[i] || pooled[i + 1] != alone[i + 1] || pooled[i + 2] != alone[i + 2];
  }
  // Only where two surfaces meet at one depth may the order they are drawn in show.
  EXPECT_LE(differing, pooled.size() / 3 / 1000) << differing << " pixels differ";
  EXPECT_EQ(together.meshRenderers, apart.meshRenderers);
  EXPECT_EQ(together.triangles, apart.triangles);
  EXPECT_GT(together.meshRenderers, 100);
  EXPECT_LE(together.meshBatches * 2, apart.meshBatches) << together.meshBatches;
  EXPECT_LT(together.drawCalls, apart.drawCalls);
}

}  // namespace
}  // namespace game
