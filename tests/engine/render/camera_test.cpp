/*
 * Checks how a camera maps points between world, screen and clip space, and how its settings are
 * limited, combined and copied. The projection tests place a camera in several poses and either
 * compare with plain geometry or go there and back again. Their numbers rest on a screen of 1280
 * by 720 pixels with (0, 0) at the bottom left, and a screen point's z is its depth in front of
 * the camera. The later tests cover the viewport, clip planes, layers and which camera counts as
 * the main one, which depends on the cameras that are enabled at that moment.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "core/screen.h"
#include "render/camera.h"
#include "render_fixture.h"

namespace engine {
namespace {

using testing::RenderTest;

// Compares each axis on its own, so a failure names the component that is off.
void expectNear(glm::vec3 actual, glm::vec3 expected, float tolerance) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Metres in front of the camera: the camera-space depth of a world point.
float depthInFront(const Camera& camera, glm::vec3 world) {
  // The dot product with the forward direction keeps only the part along the view, so a point far
  // to the side has the same depth as one straight ahead. Points behind the camera give a negative
  // value.
  return glm::dot(world - camera.transform()->position(), camera.transform()->forward());
}

struct Pose {
  const char* name;
  glm::vec3 position;
  glm::vec3 euler;
  float fieldOfView;
  float nearPlane;
};

// Chosen to vary position, rotation about each axis, field of view and near plane together, as an
// error in one of them may not show at the origin.
const Pose kPoses[] = {
    {"at the origin", {0, 0, 0}, {0, 0, 0}, 60.0f, 0.3f},
    {"turned and raised", {10, 5, -20}, {15, 120, 0}, 35.0f, 0.1f},
    {"rolled, narrow scope", {-3, 1.7f, 8}, {-5, 300, 10}, 4.0f, 0.01f},
    {"wide, far near plane", {100, 20, 100}, {30, 45, 0}, 110.0f, 2.0f},
};

class CameraPoses : public RenderTest {
 protected:
  // Adds a new camera for each call and leaves earlier ones in the scene. They do not matter here,
  // because the tests use only the returned camera.
  Camera* place(const Pose& pose) {
    Camera* camera = makeCamera(pose.name, pose.position, pose.euler);
    camera->setFieldOfView(pose.fieldOfView);
    camera->setNearClipPlane(pose.nearPlane);
    return camera;
  }
};

TEST_F(CameraPoses, ScreenPointAtDepthZeroLandsOnTheNearPlane) {
  // The centre, two opposite corners and two points close to the edges.
  const glm::vec2 points[] = {{640, 360}, {0, 0}, {1280, 720}, {100, 650}, {1279, 1}};
  for (const Pose& pose : kPoses) {
    Camera* camera = place(pose);
    for (glm::vec2 point : points) {
      SCOPED_TRACE(std::string(pose.name) + " at " + std::to_string(point.x) + "," +
                   std::to_string(point.y));
      // Depth 0 is nearer than the near plane, so the result is brought forward to that plane. As
      // the plane is flat, the expected depth is the same for the corners as for the centre.
      const glm::vec3 world = camera->screenToWorldPoint(glm::vec3(point, 0.0f));
      EXPECT_NEAR(depthInFront(*camera, world), pose.nearPlane, 1e-4f);
    }
  }
}

TEST_F(CameraPoses, ScreenCentreAtDepthZeroIsStraightAheadOnTheNearPlane) {
  for (const Pose& pose : kPoses) {
    SCOPED_TRACE(pose.name);
    Camera* camera = place(pose);
    const glm::vec3 expected =
        camera->transform()->position() + camera->transform()->forward() * pose.nearPlane;
    expectNear(camera->screenToWorldPoint(glm::vec3(640, 360, 0)), expected, 1e-4f);
  }
}

TEST_F(CameraPoses, WorldToScreenAndBackRoundTrips) {
  // Offsets in the camera's own space: right, up and forward. Their z is therefore the depth the
  // screen point should report.
  const glm::vec3 local[] = {{0, 0, 5}, {1, -2, 30}, {-40, 10, 250}, {0.01f, 0.02f, 0.5f}};
  for (const Pose& pose : kPoses) {
    Camera* camera = place(pose);
    for (glm::vec3 offset : local) {
      // Points nearer than the near plane land on it, by design, so they cannot return.
      if (offset.z < pose.nearPlane) continue;
      SCOPED_TRACE(pose.name);
      const glm::vec3 world = camera->transform()->transformPoint(offset);
      const glm::vec3 screen = camera->worldToScreenPoint(world);
      // The allowed error grows with distance, as float precision does: 0.005 at a depth of 5,
      // 0.25 at a depth of 250.
      EXPECT_NEAR(screen.z, offset.z, 1e-3f * offset.z);
      expectNear(camera->screenToWorldPoint(screen), world, 1e-3f * offset.z + 1e-4f);
    }
  }
}

TEST_F(CameraPoses, ScreenToWorldAndBackRoundTrips) {
  const glm::vec3 screens[] = {{640, 360, 10}, {3, 700, 1}, {1200, 20, 500}};
  for (const Pose& pose : kPoses) {
    Camera* camera = place(pose);
    for (glm::vec3 screen : screens) {
      // With the near plane at 2, the point at depth 1 would come back at depth 2, so that pair is
      // left out.
      if (screen.z < pose.nearPlane) continue;
      SCOPED_TRACE(pose.name);
      const glm::vec3 back = camera->worldToScreenPoint(camera->screenToWorldPoint(screen));
      expectNear(back, screen, 1e-2f);
    }
  }
}

TEST_F(RenderTest, ScreenEdgesSpanTheVerticalFieldOfView) {
  Camera* camera = makeCamera("eye");
  camera->setFieldOfView(40.0f);
  // The camera stands unturned at the origin, so world coordinates can be read directly as right,
  // up and forward.
  const glm::vec3 top = camera->screenToWorldPoint(glm::vec3(640, 720, 10));
  const glm::vec3 right = camera->screenToWorldPoint(glm::vec3(1280, 360, 10));
  EXPECT_NEAR(std::atan2(top.y, top.z), glm::radians(20.0f), 1e-5f);
  // The field of view is vertical, and the horizontal half-width follows from the aspect: tan(20
  // degrees) * 1280 / 720 = 0.364 * 1.778 = 0.647.
  EXPECT_NEAR(right.x / right.z, std::tan(glm::radians(20.0f)) * 1280.0f / 720.0f, 1e-5f);
}

TEST_F(RenderTest, AxesAreLeftHandedRightAndUpOnScreen) {
  Camera* camera = makeCamera("eye");
  const glm::vec3 toRight = camera->worldToScreenPoint(glm::vec3(1, 0, 10));
  const glm::vec3 above = camera->worldToScreenPoint(glm::vec3(0, 1, 10));
  const glm::vec3 behind = camera->worldToScreenPoint(glm::vec3(0, 0, -10));
  EXPECT_GT(toRight.x, 640.0f);
  EXPECT_NEAR(toRight.y, 360.0f, 1e-3f);
  EXPECT_GT(above.y, 360.0f);
  EXPECT_NEAR(above.x, 640.0f, 1e-3f);
  // The depth keeps its sign, which lets a caller tell that a point lies behind the camera.
  EXPECT_FLOAT_EQ(behind.z, -10.0f);
}

TEST_F(RenderTest, MatricesProjectLikeWorldToScreenPoint) {
  Camera* camera = makeCamera("eye", {4, 2, -6}, {10, 30, 0});
  camera->setNearClipPlane(0.5f);
  camera->setFarClipPlane(400.0f);
  // The view matrix applies first, then the projection, since glm multiplies column vectors from
  // the right.
  const glm::mat4 viewProjection = camera->projectionMatrix() * camera->worldToCameraMatrix();
  for (glm::vec3 offset : {glm::vec3(0, 0, 0.5f), glm::vec3(3, -1, 20), glm::vec3(0, 0, 400)}) {
    const glm::vec3 world = camera->transform()->transformPoint(offset);
    const glm::vec4 clip = viewProjection * glm::vec4(world, 1.0f);
    // The projection puts the depth into w, and the division below is what makes distant things
    // smaller.
    EXPECT_NEAR(clip.w, offset.z, 1e-3f);
    const glm::vec3 ndc = glm::vec3(clip) / clip.w;
    const glm::vec3 screen = camera->worldToScreenPoint(world);
    // Maps -1..1 to 0..1280 pixels, so 0 lands on the centre at 640.
    EXPECT_NEAR((ndc.x + 1.0f) * 0.5f * 1280.0f, screen.x, 1e-2f);
    EXPECT_NEAR((ndc.y + 1.0f) * 0.5f * 720.0f, screen.y, 1e-2f);
    // Clip depth runs from -1 at the near plane to 1 at the far plane. The exact comparison works
    // because the offsets are the same literals.
    if (offset.z == 0.5f) {
      EXPECT_NEAR(ndc.z, -1.0f, 1e-4f);
    }
    if (offset.z == 400.0f) {
      EXPECT_NEAR(ndc.z, 1.0f, 1e-4f);
    }
  }
}

TEST_F(RenderTest, ViewportMapsItsOwnPartOfTheScreen) {
  Camera* camera = makeCamera("minimap");
  // The rectangle is in fractions of the screen: the right half, from 640 on, and the bottom half,
  // 360 high.
  camera->setRect({0.5f, 0.0f, 0.5f, 0.5f});
  EXPECT_EQ(camera->pixelX(), 640);
  EXPECT_EQ(camera->pixelY(), 0);
  EXPECT_EQ(camera->pixelWidth(), 640);
  EXPECT_EQ(camera->pixelHeight(), 360);
  // Screen points count from the corner of the whole screen, not of the viewport: the centre is
  // 640 + 640 / 2 = 960 across and 360 / 2 = 180 up.
  const glm::vec3 centre = camera->worldToScreenPoint(glm::vec3(0, 0, 10));
  EXPECT_NEAR(centre.x, 960.0f, 1e-3f);
  EXPECT_NEAR(centre.y, 180.0f, 1e-3f);
}

TEST_F(RenderTest, ViewportIsClampedToTheScreen) {
  Camera* camera = makeCamera("eye");
  // Position and size are both cut to fit: x rises from -0.5 to 0, the width falls from 3 to 1,
  // and from y = 0.8 only 0.2 of the height is left.
  camera->setRect({-0.5f, 0.8f, 3.0f, 0.5f});
  const Camera::Viewport rect = camera->rect();
  EXPECT_FLOAT_EQ(rect.x, 0.0f);
  EXPECT_FLOAT_EQ(rect.y, 0.8f);
  EXPECT_FLOAT_EQ(rect.width, 1.0f);
  EXPECT_NEAR(rect.height, 0.2f, 1e-6f);
}

TEST_F(RenderTest, AspectFollowsTheScreenSize) {
  Camera* camera = makeCamera("eye");
  EXPECT_FLOAT_EQ(camera->aspect(), 1280.0f / 720.0f);
  // Resizes after the camera was made, so an aspect stored at creation would fail the checks
  // below.
  Screen::setSize(1080, 2340);
  EXPECT_FLOAT_EQ(camera->aspect(), 1080.0f / 2340.0f);
  const glm::vec3 centre = camera->worldToScreenPoint(glm::vec3(0, 0, 3));
  EXPECT_NEAR(centre.x, 540.0f, 1e-3f);
  EXPECT_NEAR(centre.y, 1170.0f, 1e-3f);
}

TEST_F(RenderTest, FieldOfViewAndClipPlanesStayUsable) {
  Camera* camera = makeCamera("eye");
  struct Case {
    float degrees;
    float expected;
  };
  for (Case c :
       {Case{0.0f, 1e-5f}, Case{-10.0f, 1e-5f}, Case{200.0f, 179.0f}, Case{25.0f, 25.0f}}) {
    camera->setFieldOfView(c.degrees);
    EXPECT_FLOAT_EQ(camera->fieldOfView(), c.expected) << c.degrees;
  }
  // NaN is ignored and the last value stays. The 25 comes from the final case of the loop above,
  // so that case has to remain last.
  camera->setFieldOfView(std::nanf(""));
  EXPECT_FLOAT_EQ(camera->fieldOfView(), 25.0f);

  camera->setNearClipPlane(0.0f);
  EXPECT_GT(camera->nearClipPlane(), 0.0f);
  camera->setNearClipPlane(5.0f);
  camera->setFarClipPlane(1.0f);
  EXPECT_GT(camera->farClipPlane(), camera->nearClipPlane());
  camera->setFarClipPlane(100.0f);
  // Far must stay beyond near whichever of the two is set last; here near jumps past a far plane
  // at 100.
  camera->setNearClipPlane(200.0f);
  EXPECT_GT(camera->farClipPlane(), camera->nearClipPlane());
}

TEST_F(RenderTest, CullingMaskSelectsLayers) {
  Camera* camera = makeCamera("eye");
  EXPECT_TRUE(camera->drawsLayer(0));
  EXPECT_TRUE(camera->drawsLayer(31));
  // Clears bits 2 and 29 and leaves the other layers drawn.
  camera->setCullingMask(~((1u << 2) | (1u << 29)));
  EXPECT_FALSE(camera->drawsLayer(2));
  EXPECT_FALSE(camera->drawsLayer(29));
  EXPECT_TRUE(camera->drawsLayer(10));
  // Layers outside 0 to 31 have no bit in the mask and are not drawn.
  EXPECT_FALSE(camera->drawsLayer(-1));
  EXPECT_FALSE(camera->drawsLayer(32));
}

TEST_F(RenderTest, DepthTextureModeCombinesFlags) {
  Camera* camera = makeCamera("eye");
  EXPECT_EQ(camera->depthTextureMode(), DepthTextureMode::None);
  camera->setDepthTextureMode(DepthTextureMode::Depth);
  EXPECT_TRUE(hasFlag(camera->depthTextureMode(), DepthTextureMode::Depth));
  EXPECT_FALSE(hasFlag(camera->depthTextureMode(), DepthTextureMode::DepthNormals));
  // The mode is replaced, not added to, so the current flags are read and combined before setting.
  camera->setDepthTextureMode(camera->depthTextureMode() | DepthTextureMode::DepthNormals);
  EXPECT_TRUE(hasFlag(camera->depthTextureMode(), DepthTextureMode::DepthNormals));
}

TEST_F(RenderTest, MainCameraIsTheEnabledOneTaggedMainCamera) {
  EXPECT_EQ(Camera::main(), nullptr);
  Camera* untagged = makeCamera("weapon view");
  EXPECT_EQ(Camera::main(), nullptr);
  Camera* scope = makeCamera("scope", {}, {}, "MainCamera");
  Camera* spare = makeCamera("spare", {}, {}, "MainCamera");
  // Two cameras carry the tag, and the one made first wins.
  EXPECT_EQ(Camera::main(), scope);

  scope->setEnabled(false);
  EXPECT_EQ(Camera::main(), spare);
  spare->gameObject()->setActive(false);
  EXPECT_EQ(Camera::main(), nullptr);

  scope->setEnabled(true);
  EXPECT_EQ(Camera::main(), scope);
  // The spare camera's object is still inactive, so it is missing here, while the untagged camera
  // is listed though it can never be main.
  EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{untagged, scope}));
}

TEST_F(RenderTest, MainCameraIsEmptyOnceItsObjectIsDestroyed) {
  Camera* scope = makeCamera("scope", {}, {}, "MainCamera");
  EXPECT_EQ(Camera::main(), scope);
  engine.destroy(scope->gameObject());
  // The object is gone once the frame has run, and the main camera must not point at it after
  // that.
  engine.runFrame();
  EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(RenderTest, CopiesOfACameraTemplateKeepItsSettings) {
  Camera* original = makeCamera("template");
  original->setFieldOfView(12.0f);
  original->setDepth(3.0f);
  original->setCullingMask(0xF0u);
  original->setDepthTextureMode(DepthTextureMode::Depth);
  // The inactive template is not among the active cameras, but its copy is, as the last check
  // shows.
  original->gameObject()->setActive(false);
  GameObject* copy = engine.instantiate(*original->gameObject());
  auto* camera = copy->getComponent<Camera>();
  ASSERT_NE(camera, nullptr);
  EXPECT_FLOAT_EQ(camera->fieldOfView(), 12.0f);
  EXPECT_FLOAT_EQ(camera->depth(), 3.0f);
  EXPECT_EQ(camera->cullingMask(), 0xF0u);
  EXPECT_EQ(camera->depthTextureMode(), DepthTextureMode::Depth);
  EXPECT_EQ(Camera::allCameras(), std::vector<Camera*>{camera});
}

}  // namespace
}  // namespace engine
