/*
 * Tests the handler's switches for the controls, the graphics presets and the water camera, each
 * by calling the operation and reading the state of the scene objects it touches. The level is
 * started but the objective is not acknowledged, since none of these operations is reached through
 * a button here.
 */
#include <string>
#include <vector>

#include "core/log.h"
#include "gui_fixture.h"
#include "render/camera.h"
#include "render/water.h"
#include "ui/image.h"

namespace game::testing {
namespace {

class ControlsTest : public GuiTest {
 protected:
  void SetUp() override { startLevel(1); }
};

TEST_F(ControlsTest, HudButtonsAndMiniMapsSwitchTogether) {
  gui().ButtonOn();
  for (const auto& b : gui().UIButton) EXPECT_TRUE(b->activeSelf());
  // A mini-map is switched through its Image component while its object stays active, so both are
  // checked.
  for (const auto& m : gui().MiniMapImg) EXPECT_TRUE(m->getComponent<engine::Image>()->enabled());
  for (const auto& m : gui().MiniMapImg) EXPECT_TRUE(m->activeSelf()) << "only the image goes";

  gui().ButtonOff();
  for (const auto& b : gui().UIButton) EXPECT_FALSE(b->activeSelf());
  for (const auto& m : gui().MiniMapImg) EXPECT_FALSE(m->getComponent<engine::Image>()->enabled());

  gui().trueIt();
  // The fixture builds these objects inactive, so finding them active shows that trueIt() switched
  // them on.
  for (const auto& o : gui().canvasFalse) EXPECT_TRUE(o->activeSelf());
}

TEST_F(ControlsTest, GraphicsPresetsSwitchPropsAndTerrainDistances) {
  struct Case {
    const char* what;
    void (GamePlay_GUI_Handler::*op)();
    bool high;
    float detail, tree, billboard, basemap;
  };
  // Both prop sets are active when the scene is built, so each preset has to turn the other set
  // off as well as its own on.
  const Case cases[] = {
      {"high", &GamePlay_GUI_Handler::ForHigh, true, 55, 200, 60, 70},
      {"low", &GamePlay_GUI_Handler::ForLow, false, 23, 70, 45, 36},
  };
  for (const Case& c : cases) {
    (gui().*c.op)();
    EXPECT_EQ(gui().HightObj->activeSelf(), c.high) << c.what;
    EXPECT_EQ(gui().LowObj->activeSelf(), !c.high) << c.what;
    const engine::Terrain& terrain = *gui().TerrainObj;
    EXPECT_FLOAT_EQ(terrain.detailObjectDistance, c.detail) << c.what;
    EXPECT_FLOAT_EQ(terrain.treeDistance, c.tree) << c.what;
    EXPECT_FLOAT_EQ(terrain.treeBillboardDistance, c.billboard) << c.what;
    EXPECT_FLOAT_EQ(terrain.basemapDistance, c.basemap) << c.what;
  }
}

TEST_F(ControlsTest, PresetsSkipWhatTheSceneDidNotAssign) {
  // A raw pointer keeps the object within reach once the handler's reference is cleared. The scene
  // still owns the object.
  engine::GameObject* high = gui().HightObj.get();
  gui().HightObj = nullptr;
  gui().TerrainObj = nullptr;
  gui().ForLow();
  EXPECT_TRUE(gui().LowObj->activeSelf());
  // ForLow() would normally switch this object off; it stays active because the handler no longer
  // refers to it.
  EXPECT_TRUE(high->activeSelf());
  gui().LowObj = nullptr;
  // By now all three references are null, so this call has nothing to change and must simply
  // return.
  gui().ForHigh();
  EXPECT_TRUE(high->activeSelf());
}

TEST_F(ControlsTest, WaterOnHandsTheCurrentCameraToTheWaterWithDepth) {
  engine::GameObject* view = engine.createObject("View");
  view->setTag("MainCamera");
  auto* camera = view->addComponent<engine::Camera>();
  engine.runFrame();
  // Cleared first, so that the Depth mode found below can only come from WaterOn().
  camera->setDepthTextureMode(engine::DepthTextureMode::None);
  gui().WaterOn();
  EXPECT_EQ(engine::Water::camera(), camera);
  EXPECT_EQ(camera->depthTextureMode(), engine::DepthTextureMode::Depth);

  // Without the depth option the camera is handed over as it is.
  engine::Water::setDepthOption(false);
  // The first call left the camera on Depth; without this reset the last check could not tell a
  // skipped change from an old one.
  camera->setDepthTextureMode(engine::DepthTextureMode::None);
  gui().WaterOn();
  EXPECT_EQ(camera->depthTextureMode(), engine::DepthTextureMode::None);
}

}  // namespace
}  // namespace game::testing
