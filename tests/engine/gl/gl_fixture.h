#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/engine.h"
#include "core/game_object.h"
#include "core/log.h"
#include "core/screen.h"
#include "core/statics.h"
#include "input/input_system.h"
#include "render/camera.h"
#include "render/gl/gl_render_backend.h"
#include "render/gl/offscreen_gl_context.h"
#include "render/material.h"
#include "render/mesh.h"
#include "render/mesh_renderer.h"
#include "render/render_settings.h"
#include "render/render_system.h"
#include "render/skinned_mesh_renderer.h"
#include "support/graphics.h"
#include "ui/ui_system.h"

namespace engine::testing {

// One off-screen context for the whole test process (made on first use). It is kept to the
// end of the process: tearing EGL down unloads the driver before the leak checker can name
// what the driver keeps for itself.
inline OffscreenGlContext* sharedContext(std::string& error) {
  static std::string reason;
  static OffscreenGlContext* context = OffscreenGlContext::create(reason).release();
  error = reason;
  return context;
}

// A pixel of a frame, 0 to 255 per channel.
struct Pixel {
  int r = 0;
  int g = 0;
  int b = 0;
  int brightness() const { return (r + g + b) / 3; }
};

// An engine drawing with the GL backend off screen into a small 160 x 90 picture, with a
// sky-blue sky, helpers for cameras, unit cubes and pixel reads (origin bottom left).
class GlFixture : public ::testing::Test {
 protected:
  static constexpr int kWidth = 160;
  static constexpr int kHeight = 90;

  GlFixture() {
    StaticReset::resetAll();
    Log::setStderr(false);
  }
  ~GlFixture() override {
    Log::setStderr(true);
    StaticReset::resetAll();
  }

  void SetUp() override {
    std::string error;
    if (!sharedContext(error)) {
      SCOPEHUNT_SKIP_WITHOUT_GRAPHICS("no off-screen OpenGL ES context: " + error);
    }
    auto made = GlRenderBackend::create(GlRenderBackend::Target::Offscreen, {}, error);
    ASSERT_NE(made, nullptr) << error;
    gl = made.get();
    InputSystem::of(engine);
    ui = &UiSystem::of(engine);
    RenderSystem::of(engine).setBackend(std::move(made));
    Screen::setSize(kWidth, kHeight);
    auto sky = std::make_shared<Material>("Skybox");
    sky->setColor("_Tint", {0.3f, 0.5f, 0.9f, 1.0f});
    RenderSettings::setSkybox(sky);
  }

  Camera* makeCamera(const std::string& name, float depth = 0.0f) {
    GameObject* object = engine.createObject(name);
    auto* camera = object->addComponent<Camera>();
    camera->setDepth(depth);
    return camera;
  }

  // A cube `size` metres across in its own vertices, in one vertex colour.
  static std::shared_ptr<Mesh> cube(Color vertexColor = colors::kWhite, float size = 1.0f) {
    auto mesh = std::make_shared<Mesh>("cube");
    std::vector<glm::vec3> vertices;
    std::vector<std::uint32_t> indices;
    // Six faces, each its own four corners so normals stay flat.
    const glm::vec3 normals[6] = {{1, 0, 0},  {-1, 0, 0}, {0, 1, 0},
                                  {0, -1, 0}, {0, 0, 1},  {0, 0, -1}};
    for (const glm::vec3& n : normals) {
      const glm::vec3 u = std::abs(n.y) > 0.5f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
      const glm::vec3 v = glm::cross(n, u);
      const auto base = std::uint32_t(vertices.size());
      for (glm::vec2 corner :
           {glm::vec2(-1, -1), glm::vec2(1, -1), glm::vec2(1, 1), glm::vec2(-1, 1)}) {
        vertices.push_back(0.5f * size * (n + corner.x * u + corner.y * v));
      }
      for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(base + i);
    }
    const std::size_t count = vertices.size();
    mesh->setVertices(std::move(vertices));
    mesh->setIndices(std::move(indices));
    mesh->setColors(std::vector<Color>(count, vertexColor));
    mesh->recalculateNormals();
    return mesh;
  }

  static std::shared_ptr<Material> material(Color color,
                                            const std::string& shader = "Unlit/Color") {
    auto made = std::make_shared<Material>(shader);
    made->setColor(color);
    return made;
  }

  // A cube of `size` metres at `position` drawn with `look`, on `layer`.
  MeshRenderer* place(glm::vec3 position, std::shared_ptr<Material> look,
                      std::shared_ptr<Mesh> mesh = nullptr, float size = 1.0f, int layer = 0) {
    GameObject* object = engine.createObject("Cube");
    object->setLayer(layer);
    object->transform()->setPosition(position);
    object->transform()->setLocalScale(glm::vec3(size));
    auto* renderer = object->addComponent<MeshRenderer>();
    renderer->setMesh(mesh ? mesh : cube());
    renderer->setSharedMaterial(std::move(look));
    return renderer;
  }

  // A body of `mesh` bound wholly to one bone at `position` (its root bone), drawn with
  // `look`: moving the bone moves the body.
  SkinnedMeshRenderer* placeOnOneBone(std::shared_ptr<Mesh> mesh, glm::vec3 position,
                                      std::shared_ptr<Material> look) {
    mesh->setBoneWeights(
        std::vector<BoneWeight>(mesh->vertexCount(), {{0, 0, 0, 0}, {1, 0, 0, 0}}));
    mesh->setBindPoses({glm::mat4(1.0f)});
    GameObject* body = engine.createObject("Body");
    GameObject* bone = engine.createObject("Bone", body->transform());
    bone->transform()->setPosition(position);
    auto* skin = body->addComponent<SkinnedMeshRenderer>();
    skin->setMesh(std::move(mesh));
    skin->setBones({Ref<Transform>(bone->transform())});
    skin->setRootBone(bone->transform());
    skin->setSharedMaterial(std::move(look));
    return skin;
  }

  // Runs one frame and reads its picture.
  void draw() {
    engine.runFrame();
    pixels = gl->readPixels();
    ASSERT_EQ(pixels.size(), std::size_t(kWidth * kHeight * 3));
  }

  Pixel at(int x, int y) const {
    const std::size_t i = (std::size_t(y) * kWidth + std::size_t(x)) * 3;
    return {pixels[i], pixels[i + 1], pixels[i + 2]};
  }
  Pixel centre() const { return at(kWidth / 2, kHeight / 2); }

  Engine engine;
  GlRenderBackend* gl = nullptr;
  UiSystem* ui = nullptr;
  std::vector<std::uint8_t> pixels;
};

}  // namespace engine::testing
