#include "render/gl/gl_render_backend.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include <epoxy/gl.h>
#include <stb_image_write.h>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "core/engine.h"
#include "core/game_object.h"
#include "core/log.h"
#include "core/time.h"
#include "render/camera.h"
#include "render/color_tint_filter.h"
#include "render/gl/gl_framebuffer.h"
#include "render/gl/gl_mesh_cache.h"
#include "render/gl/gl_program.h"
#include "render/gl/gl_shaders.h"
#include "render/gl/gl_texture_cache.h"
#include "render/gl/gl_ui_painter.h"
#include "render/mesh_renderer.h"
#include "render/particle_system.h"
#include "render/quality_settings.h"
#include "render/radial_blur_filter.h"
#include "render/render_settings.h"
#include "render/render_view.h"
#include "render/skinned_mesh_renderer.h"
#include "render/trail_renderer.h"
#include "ui/ui_system.h"

namespace engine {

namespace {

constexpr const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
// Materials from this render queue on are see-through: blended, back to front.
constexpr int kTransparentQueue = 2500;
// Size of the square shadow map in texels.
constexpr int kShadowSize = 1024;
// Where the sun shines from (towards the sun), and its light.
const glm::vec3 kSunDirection = glm::normalize(glm::vec3(-0.45f, 0.7f, 0.55f));
const glm::vec3 kSunColor(1.0f, 0.95f, 0.84f);
const glm::vec3 kDefaultSkyTint(0.52f, 0.68f, 0.86f);
// How much of the "_Cube" reflection a material without "_ReflectAmount" adds.
constexpr float kDefaultReflectAmount = 0.5f;
// The texture unit of the "_Cube" reflection (0 is "_MainTex", 1 the shadow map).
constexpr int kCubeUnit = 2;

// Per-instance data of a mesh batch: model matrix and "_Color" (80 bytes).
struct Instance {
  glm::mat4 model;
  glm::vec4 color;
};

// One sub-mesh drawn with one material look, for sorting draws into batches.
struct DrawItem {
  const GlMesh* mesh;
  std::size_t subMesh;
  bool lit;
  // The material's "_MainTex" on the GPU, 0 for none.
  GLuint texture;
  bool casts;
  // The material when it has an outline or a reflection, which are uniforms of the whole
  // batch; nullptr otherwise, so plain materials of any "_Color" share batches.
  const Material* look;
  Instance instance;
  float distance;
};

bool sameBatch(const DrawItem& a, const DrawItem& b) {
  return a.mesh == b.mesh && a.subMesh == b.subMesh && a.lit == b.lit && a.texture == b.texture &&
         a.casts == b.casts && a.look == b.look;
}

bool isLit(const Material& material) {
  return material.shader().find("Unlit") == std::string::npos;
}

// The outline's width in metres from "_Outline"; 0 (no outline) when unset or not above 0.
float outlineWidth(const Material& material) {
  return std::max(material.getFloat("_Outline"), 0.0f);
}

// Whether the material needs batch uniforms of its own: an outline or a reflection.
bool hasLook(const Material& material) {
  return outlineWidth(material) > 0.0f || material.getTexture("_Cube");
}

// True when the material's "_DrawDistance" (metres, 0 or unset for no limit) is shorter
// than the distance of its renderer from the camera.
bool beyondDrawDistance(const Material& material, float distance) {
  const float reach = material.getFloat("_DrawDistance");
  return reach > 0.0f && distance > reach;
}

void setInstanceLayout(GLuint instanceBuffer, std::size_t firstInstance) {
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
  const auto stride = GLsizei(sizeof(Instance));
  const std::size_t base = firstInstance * sizeof(Instance);
  for (int column = 0; column < 4; ++column) {
    const auto location = GLuint(4 + column);
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(base + std::size_t(column) * sizeof(glm::vec4)));
    glVertexAttribDivisor(location, 1);
  }
  glEnableVertexAttribArray(8);
  glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(base + offsetof(Instance, color)));
  glVertexAttribDivisor(8, 1);
}

void setConstantInstance(const glm::mat4& model, const glm::vec4& color) {
  for (int column = 0; column < 4; ++column) {
    glDisableVertexAttribArray(GLuint(4 + column));
    glVertexAttrib4fv(GLuint(4 + column), glm::value_ptr(model[column]));
  }
  glDisableVertexAttribArray(8);
  glVertexAttrib4fv(8, glm::value_ptr(color));
}

}  // namespace

struct GlRenderBackend::State {
  Target target = Target::Offscreen;
  std::function<void()> present;
  std::string rendererString;

  GlProgram meshProgram;
  GlProgram skyProgram;
  GlProgram spriteProgram;
  GlProgram tintProgram;
  GlProgram blurProgram;
  GlProgram shadowProgram;
  GlMeshCache meshes;
  GlTextureCache textures;
  GlUiPainter interface;
  bool drawInterface = true;

  // The finished frame at the screen's size, and the 3D picture at the quality level's
  // fraction of it when that is below 1 (scaled up into the frame before the interface).
  GlFramebuffer picture;
  GlFramebuffer reduced;
  float sceneScale = 1.0f;
  bool haveFrame = false;

  GLuint emptyVertexArray = 0;
  GLuint instanceBuffer = 0;
  GLuint skinVertexArray = 0;
  GLuint skinBuffer = 0;
  GLuint spriteVertexArray = 0;
  GLuint spriteBuffer = 0;

  std::uint64_t frame = 0;
  GlFrameStats current;
  GlFrameStats last;

  std::vector<DrawItem> draws;
  std::size_t opaqueCount = 0;
  GLuint shadowFramebuffer = 0;
  GLuint shadowTexture = 0;
  bool shadowsOn = false;
  glm::mat4 lightViewProjection{1.0f};
  std::vector<Instance> instances;
  std::vector<GlVertex> scratchVertices;

  ~State() {
    if (shadowFramebuffer) glDeleteFramebuffers(1, &shadowFramebuffer);
    if (shadowTexture) glDeleteTextures(1, &shadowTexture);
    const GLuint arrays[] = {emptyVertexArray, skinVertexArray, spriteVertexArray};
    glDeleteVertexArrays(3, arrays);
    const GLuint buffers[] = {instanceBuffer, skinBuffer, spriteBuffer};
    glDeleteBuffers(3, buffers);
  }

  GlFramebuffer& scene() { return sceneScale < 1.0f ? reduced : picture; }

  // A view's pixel rectangle on the 3D picture.
  void scaledViewport(const RenderView& view, int& x, int& y, int& w, int& h) const {
    x = int(std::lround(float(view.x) * sceneScale));
    y = int(std::lround(float(view.y) * sceneScale));
    w = std::max(1, int(std::lround(float(view.width) * sceneScale)));
    h = std::max(1, int(std::lround(float(view.height) * sceneScale)));
  }

  void setSceneUniforms(const GlProgram& program, const RenderView& view) const {
    const glm::mat4 viewProjection = view.projection * view.view;
    glUniformMatrix4fv(program.uniform("uViewProjection"), 1, GL_FALSE,
                       glm::value_ptr(viewProjection));
  }

  void drawSky(const RenderView& view) {
    if (!skyProgram.use()) return;
    glm::mat4 rotationOnly = view.view;
    rotationOnly[3] = glm::vec4(0, 0, 0, 1);
    const glm::mat4 inverse = glm::inverse(view.projection * rotationOnly);
    glUniformMatrix4fv(skyProgram.uniform("uInverseViewProjection"), 1, GL_FALSE,
                       glm::value_ptr(inverse));
    const Material& sky = *view.skybox;
    const glm::vec3 tint =
        sky.hasProperty("_Tint") ? glm::vec3(sky.getColor("_Tint")) : kDefaultSkyTint;
    const glm::vec3 haze = RenderSettings::fog() ? glm::vec3(RenderSettings::fogColor())
                                                 : glm::vec3(0.9f, 0.92f, 0.95f);
    const glm::vec3 horizon = glm::mix(tint, haze, 0.65f);
    glUniform3fv(skyProgram.uniform("uTint"), 1, glm::value_ptr(tint));
    glUniform3fv(skyProgram.uniform("uHorizon"), 1, glm::value_ptr(horizon));
    glUniform3fv(skyProgram.uniform("uSunDirection"), 1, glm::value_ptr(kSunDirection));
    glUniform1f(skyProgram.uniform("uRotation"), sky.getFloat("_Rotation"));
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glBindVertexArray(emptyVertexArray);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    current.drawCalls += 1;
    current.triangles += 1;
  }

  void setMeshUniforms(const RenderView& view) {
    setSceneUniforms(meshProgram, view);
    const glm::vec3 eye = glm::vec3(glm::inverse(view.view)[3]);
    glUniform3fv(meshProgram.uniform("uSunDirection"), 1, glm::value_ptr(kSunDirection));
    glUniform3fv(meshProgram.uniform("uSunColor"), 1, glm::value_ptr(kSunColor));
    const glm::vec3 ambient(RenderSettings::ambientLight());
    glUniform3fv(meshProgram.uniform("uAmbient"), 1, glm::value_ptr(ambient));
    glUniform3fv(meshProgram.uniform("uCameraPosition"), 1, glm::value_ptr(eye));
    glUniform1i(meshProgram.uniform("uTexture"), 0);
    glUniform1i(meshProgram.uniform("uCube"), kCubeUnit);
    glUniform1i(meshProgram.uniform("uOutlinePass"), 0);
    glUniform1f(meshProgram.uniform("uOutlineWidth"), 0.0f);
    int fogMode = 0;
    if (RenderSettings::fog()) {
      switch (RenderSettings::fogMode()) {
        case FogMode::Linear:
          fogMode = 1;
          break;
        case FogMode::Exponential:
          fogMode = 2;
          break;
        case FogMode::ExponentialSquared:
          fogMode = 3;
          break;
      }
    }
    glUniform1i(meshProgram.uniform("uFogMode"), fogMode);
    const glm::vec3 fogColor(RenderSettings::fogColor());
    glUniform3fv(meshProgram.uniform("uFogColor"), 1, glm::value_ptr(fogColor));
    glUniform3f(meshProgram.uniform("uFogParams"), RenderSettings::fogStartDistance(),
                RenderSettings::fogEndDistance(), RenderSettings::fogDensity());
  }

  // Gathers the sub-meshes of every rigid renderer, with the material each one draws with.
  void gatherMeshes(const RenderView& view, const glm::vec3& eye) {
    draws.clear();
    for (const MeshRenderer* renderer : view.meshRenderers) {
      const GlMesh* mesh = meshes.get(renderer->mesh(), frame);
      if (!mesh) continue;
      const auto& materials = renderer->sharedMaterials();
      const glm::mat4 model = renderer->transform()->localToWorld();
      const float distance = glm::distance(eye, glm::vec3(model[3]));
      const std::size_t before = draws.size();
      for (std::size_t sub = 0; sub < mesh->subMeshes.size(); ++sub) {
        const auto& material = materials[std::min(sub, materials.size() - 1)];
        if (!material || mesh->subMeshes[sub].second == 0) continue;
        if (beyondDrawDistance(*material, distance)) continue;
        const bool transparent = material->renderQueue() >= kTransparentQueue;
        const GLuint texture = textures.get(material->mainTexture(), frame);
        const bool casts = renderer->castShadows() && !transparent;
        draws.push_back({mesh,
                         sub,
                         isLit(*material),
                         texture,
                         casts,
                         hasLook(*material) ? material.get() : nullptr,
                         {model, material->color()},
                         transparent ? distance : -1.0f});
      }
      // Only renderers with something left to draw count as drawn.
      if (draws.size() > before) ++current.meshRenderers;
    }
  }

  void bindTexture(GLuint texture) {
    glUniform1i(meshProgram.uniform("uTextured"), texture ? 1 : 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
  }

  // The reflection of a look with a "_Cube" cube map; none for nullptr.
  void bindReflection(const Material* look) {
    const GLuint cube = look ? textures.getCube(look->getTexture("_Cube"), frame) : 0;
    glUniform1i(meshProgram.uniform("uReflective"), cube ? 1 : 0);
    const float amount = look && look->hasProperty("_ReflectAmount")
                             ? look->getFloat("_ReflectAmount")
                             : kDefaultReflectAmount;
    glUniform1f(meshProgram.uniform("uReflectAmount"), amount);
    glActiveTexture(GL_TEXTURE0 + kCubeUnit);
    glBindTexture(GL_TEXTURE_CUBE_MAP, cube);
    glActiveTexture(GL_TEXTURE0);
  }

  // When the look has an outline, issues `draw` once as the outline pass: the mesh's shell
  // pushed out by the width, in "_OutlineColor" (black when unset). The surface drawn after
  // it covers the shell everywhere but just outside its silhouette.
  template <typename Draw>
  void drawOutline(const Material* look, Draw&& draw) {
    const float width = look ? outlineWidth(*look) : 0.0f;
    if (width <= 0.0f) return;
    const glm::vec4 color =
        look->hasProperty("_OutlineColor") ? look->getColor("_OutlineColor") : colors::kBlack;
    glUniform1i(meshProgram.uniform("uOutlinePass"), 1);
    glUniform1f(meshProgram.uniform("uOutlineWidth"), width);
    glUniform4fv(meshProgram.uniform("uOutlineColor"), 1, glm::value_ptr(color));
    draw();
    glUniform1i(meshProgram.uniform("uOutlinePass"), 0);
    glUniform1f(meshProgram.uniform("uOutlineWidth"), 0.0f);
  }

  // Sorts the gathered draws and uploads their instances: opaque draws grouped by mesh,
  // sub-mesh and look into instanced batches, see-through ones after them, farthest first.
  void prepareMeshes() {
    auto opaqueEnd = std::stable_partition(draws.begin(), draws.end(),
                                           [](const DrawItem& d) { return d.distance < 0.0f; });
    std::stable_sort(draws.begin(), opaqueEnd, [](const DrawItem& a, const DrawItem& b) {
      return std::tie(a.mesh, a.subMesh, a.lit, a.texture, a.casts, a.look) <
             std::tie(b.mesh, b.subMesh, b.lit, b.texture, b.casts, b.look);
    });
    std::stable_sort(opaqueEnd, draws.end(),
                     [](const DrawItem& a, const DrawItem& b) { return a.distance > b.distance; });
    instances.clear();
    instances.reserve(draws.size());
    for (const DrawItem& d : draws) instances.push_back(d.instance);
    opaqueCount = std::size_t(opaqueEnd - draws.begin());
    if (instances.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instances.size() * sizeof(Instance)), instances.data(),
                 GL_STREAM_DRAW);
  }

  // The opaque batches that cast shadows, into the shadow map as the sun sees them.
  void drawShadowCasters(const RenderView& view) {
    shadowsOn = false;
    const QualityLevel& quality = QualitySettings::current();
    if (!quality.shadows || quality.shadowDistance <= 0.0f || !shadowProgram.id()) return;
    // One shadow map a frame, for the main view: a software rasteriser pays for every texel.
    const Camera* main = Camera::main();
    if (main && view.camera != main) return;
    std::size_t casters = 0;
    for (std::size_t k = 0; k < opaqueCount; ++k) casters += draws[k].casts ? 1 : 0;
    if (casters == 0) return;
    if (!shadowFramebuffer) createShadowMap();
    // A square of ground around the first part of the view, seen from far along the sun.
    const glm::mat4 cameraToWorld = glm::inverse(view.view);
    const glm::vec3 eye(cameraToWorld[3]);
    glm::vec3 ahead(cameraToWorld[2]);
    ahead.y = 0.0f;
    ahead = glm::length(ahead) > 1e-4f ? glm::normalize(ahead) : glm::vec3(0, 0, 1);
    const float reach = quality.shadowDistance;
    const glm::vec3 centre = eye + ahead * (reach * 0.45f);
    const glm::mat4 lightView =
        glm::lookAt(centre + kSunDirection * 300.0f, centre, glm::vec3(0, 1, 0));
    const float half = reach * 0.6f;
    lightViewProjection = glm::ortho(-half, half, -half, half, 1.0f, 700.0f) * lightView;

    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer);
    glViewport(0, 0, kShadowSize, kShadowSize);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    shadowProgram.use();
    glUniformMatrix4fv(shadowProgram.uniform("uLightViewProjection"), 1, GL_FALSE,
                       glm::value_ptr(lightViewProjection));
    std::size_t i = 0;
    while (i < opaqueCount) {
      std::size_t j = i + 1;
      while (j < opaqueCount && sameBatch(draws[j], draws[i])) ++j;
      if (draws[i].casts) {
        const DrawItem& d = draws[i];
        glBindVertexArray(d.mesh->vertexArray);
        setInstanceLayout(instanceBuffer, i);
        const auto [first, count] = d.mesh->subMeshes[d.subMesh];
        glDrawElementsInstanced(GL_TRIANGLES, count, GL_UNSIGNED_INT,
                                reinterpret_cast<void*>(std::size_t(first) * sizeof(std::uint32_t)),
                                GLsizei(j - i));
        current.drawCalls += 1;
        current.triangles += std::size_t(count / 3) * (j - i);
      }
      i = j;
    }
    glBindVertexArray(0);
    shadowsOn = true;
  }

  void createShadowMap() {
    glGenTextures(1, &shadowTexture);
    glBindTexture(GL_TEXTURE_2D, shadowTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowSize, kShadowSize, 0,
                 GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenFramebuffers(1, &shadowFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture, 0);
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      Log::error("the shadow map cannot be drawn into; shadows are off");
      shadowProgram.release();
    }
  }

  void setShadowUniforms() {
    glUniform1i(meshProgram.uniform("uShadows"), shadowsOn ? 1 : 0);
    glUniform1i(meshProgram.uniform("uShadowMap"), 1);
    glUniformMatrix4fv(meshProgram.uniform("uLightViewProjection"), 1, GL_FALSE,
                       glm::value_ptr(lightViewProjection));
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowsOn ? shadowTexture : 0);
    glActiveTexture(GL_TEXTURE0);
  }

  void drawMeshes() {
    if (instances.empty()) return;
    std::size_t i = 0;
    while (i < draws.size()) {
      std::size_t j = i + 1;
      if (i < opaqueCount) {
        while (j < opaqueCount && sameBatch(draws[j], draws[i])) ++j;
      }
      const bool transparent = i >= opaqueCount;
      if (transparent) {
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
      }
      const DrawItem& d = draws[i];
      glUniform1i(meshProgram.uniform("uLit"), d.lit ? 1 : 0);
      bindTexture(d.texture);
      bindReflection(d.look);
      glBindVertexArray(d.mesh->vertexArray);
      setInstanceLayout(instanceBuffer, i);
      const auto [first, count] = d.mesh->subMeshes[d.subMesh];
      const auto instanceCount = GLsizei(j - i);
      const auto drawBatch = [&, first = first, count = count] {
        glDrawElementsInstanced(GL_TRIANGLES, count, GL_UNSIGNED_INT,
                                reinterpret_cast<void*>(std::size_t(first) * sizeof(std::uint32_t)),
                                instanceCount);
        current.drawCalls += 1;
        current.triangles += std::size_t(count / 3) * std::size_t(instanceCount);
      };
      drawOutline(d.look, drawBatch);
      drawBatch();
      current.meshBatches += 1;
      i = j;
    }
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
  }

  // Bodies bent by their bones, skinned on the CPU into a streaming buffer.
  void drawSkinned(const RenderView& view) {
    const glm::vec3 eye = glm::vec3(glm::inverse(view.view)[3]);
    for (const SkinnedMeshRenderer* renderer : view.skinnedRenderers) {
      const auto& mesh = renderer->mesh();
      const GlMesh* gpu = meshes.get(mesh, frame);
      if (!gpu) continue;
      const std::vector<glm::mat4> bones = renderer->boneMatrices();
      const auto& weights = mesh->boneWeights();
      scratchVertices = GlMeshCache::interleave(*mesh);
      glm::mat4 model(1.0f);
      if (bones.empty() || weights.size() != scratchVertices.size()) {
        model = renderer->transform()->localToWorld();
      } else {
        const auto boneCount = int(bones.size());
        for (std::size_t v = 0; v < scratchVertices.size(); ++v) {
          glm::mat4 skin(0.0f);
          float total = 0.0f;
          for (int k = 0; k < 4; ++k) {
            const int bone = weights[v].bones[k];
            const float w = weights[v].weights[k];
            if (w <= 0.0f || bone < 0 || bone >= boneCount) continue;
            skin += bones[std::size_t(bone)] * w;
            total += w;
          }
          if (total <= 0.0f) skin = renderer->transform()->localToWorld();
          GlVertex& out = scratchVertices[v];
          const glm::vec3 p =
              glm::vec3(skin * glm::vec4(out.position[0], out.position[1], out.position[2], 1.0f));
          const glm::vec3 n =
              glm::mat3(skin) * glm::vec3(out.normal[0], out.normal[1], out.normal[2]);
          out.position[0] = p.x;
          out.position[1] = p.y;
          out.position[2] = p.z;
          out.normal[0] = n.x;
          out.normal[1] = n.y;
          out.normal[2] = n.z;
        }
      }
      glBindVertexArray(skinVertexArray);
      glBindBuffer(GL_ARRAY_BUFFER, skinBuffer);
      glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(scratchVertices.size() * sizeof(GlVertex)),
                   scratchVertices.data(), GL_STREAM_DRAW);
      GlMeshCache::bindVertexLayout();
      glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu->indexBuffer);
      const auto& materials = renderer->sharedMaterials();
      const float distance = glm::distance(eye, renderer->transform()->position());
      for (std::size_t sub = 0; sub < gpu->subMeshes.size(); ++sub) {
        const auto& material = materials[std::min(sub, materials.size() - 1)];
        const auto [first, count] = gpu->subMeshes[sub];
        if (!material || count == 0 || beyondDrawDistance(*material, distance)) continue;
        setConstantInstance(model, material->color());
        glUniform1i(meshProgram.uniform("uLit"), isLit(*material) ? 1 : 0);
        bindTexture(textures.get(material->mainTexture(), frame));
        const Material* look = hasLook(*material) ? material.get() : nullptr;
        bindReflection(look);
        const auto drawPart = [&, first = first, count = count] {
          glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT,
                         reinterpret_cast<void*>(std::size_t(first) * sizeof(std::uint32_t)));
          current.drawCalls += 1;
          current.triangles += std::size_t(count / 3);
        };
        drawOutline(look, drawPart);
        drawPart();
      }
    }
    glBindVertexArray(0);
  }

  void drawSprites(const std::vector<GlVertex>& vertices, bool round, const RenderView& view) {
    if (vertices.empty() || !spriteProgram.use()) return;
    setSceneUniforms(spriteProgram, view);
    glUniform1i(spriteProgram.uniform("uRound"), round ? 1 : 0);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glBindVertexArray(spriteVertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, spriteBuffer);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(GlVertex)), vertices.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(vertices.size()));
    current.drawCalls += 1;
    current.triangles += vertices.size() / 3;
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
  }

  static void pushQuad(std::vector<GlVertex>& out, const glm::vec3 corners[4],
                       const glm::vec4 colors[4]) {
    static constexpr float kUv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    GlVertex v[4];
    for (int k = 0; k < 4; ++k) {
      v[k] = {{corners[k].x, corners[k].y, corners[k].z},
              {0, 1, 0},
              {colors[k].r, colors[k].g, colors[k].b, colors[k].a},
              {kUv[k][0], kUv[k][1]}};
    }
    out.insert(out.end(), {v[0], v[1], v[2], v[0], v[2], v[3]});
  }

  void drawParticles(const RenderView& view) {
    scratchVertices.clear();
    const glm::mat4 cameraToWorld = glm::inverse(view.view);
    const glm::vec3 right(cameraToWorld[0]);
    const glm::vec3 up(cameraToWorld[1]);
    for (const ParticleSystem* system : view.particleSystems) {
      const glm::vec4 tint = system->material ? system->material->color() : glm::vec4(1.0f);
      for (const Particle& p : system->particles()) {
        const glm::vec3 centre = system->worldPosition(p);
        const glm::vec3 r = right * (p.size * 0.5f);
        const glm::vec3 u = up * (p.size * 0.5f);
        const glm::vec3 corners[4] = {centre - r - u, centre + r - u, centre + r + u,
                                      centre - r + u};
        const glm::vec4 c = p.color * tint;
        const glm::vec4 colors[4] = {c, c, c, c};
        pushQuad(scratchVertices, corners, colors);
      }
    }
    drawSprites(scratchVertices, true, view);
  }

  void drawTrails(const RenderView& view) {
    scratchVertices.clear();
    const glm::vec3 eye = glm::vec3(glm::inverse(view.view)[3]);
    const double now = Time::time();
    for (const TrailRenderer* trail : view.trails) {
      const auto& points = trail->points();
      const glm::vec4 tint =
          trail->sharedMaterial() ? trail->sharedMaterial()->color() : glm::vec4(1.0f);
      for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        const glm::vec3 a = points[i].position;
        const glm::vec3 b = points[i + 1].position;
        const glm::vec3 along = b - a;
        if (glm::dot(along, along) < 1e-10f) continue;
        glm::vec3 side = glm::cross(along, eye - a);
        if (glm::dot(side, side) < 1e-10f) continue;
        side = glm::normalize(side);
        const double ageA = now - points[i].time;
        const double ageB = now - points[i + 1].time;
        const glm::vec3 wa = side * (trail->widthAt(ageA) * 0.5f);
        const glm::vec3 wb = side * (trail->widthAt(ageB) * 0.5f);
        const glm::vec4 ca = trail->colorAt(ageA) * tint;
        const glm::vec4 cb = trail->colorAt(ageB) * tint;
        const glm::vec3 corners[4] = {a - wa, a + wa, b + wb, b - wb};
        const glm::vec4 colors[4] = {ca, ca, cb, cb};
        pushQuad(scratchVertices, corners, colors);
      }
    }
    drawSprites(scratchVertices, false, view);
  }

  void drawFilters(const RenderView& view) {
    for (const CameraFilter* filter : view.filters) {
      const auto* tint = dynamic_cast<const ColorTintFilter*>(filter);
      const auto* blur = dynamic_cast<const RadialBlurFilter*>(filter);
      const GlProgram* program = tint ? &tintProgram : blur ? &blurProgram : nullptr;
      if (!program || !program->use()) continue;
      // The filter reads the camera's picture as it is now from a copy.
      GlFramebuffer& picture3d = scene();
      int x = 0;
      int y = 0;
      int w = 1;
      int h = 1;
      scaledViewport(view, x, y, w, h);
      glActiveTexture(GL_TEXTURE0);
      glBindTexture(GL_TEXTURE_2D, picture3d.scratch());
      glCopyTexSubImage2D(GL_TEXTURE_2D, 0, x, y, x, y, w, h);
      glUniform1i(program->uniform("uSource"), 0);
      const float width = float(picture3d.width());
      const float height = float(picture3d.height());
      glUniform4f(program->uniform("uRegion"), float(x) / width, float(y) / height,
                  float(w) / width, float(h) / height);
      glUniformMatrix4fv(program->uniform("uInverseViewProjection"), 1, GL_FALSE,
                         glm::value_ptr(glm::mat4(1.0f)));
      if (tint) {
        glUniform3fv(program->uniform("uColor"), 1, glm::value_ptr(glm::vec3(tint->color)));
        glUniform1f(program->uniform("uStrength"), tint->strength);
      } else {
        glUniform2fv(program->uniform("uCenter"), 1, glm::value_ptr(blur->center));
        glUniform1f(program->uniform("uStrength"), std::clamp(blur->strength, 0.0f, 1.0f));
        glUniform1i(program->uniform("uSamples"), std::clamp(blur->sampleCount, 1, 32));
      }
      glDisable(GL_DEPTH_TEST);
      glDepthMask(GL_FALSE);
      glBindVertexArray(emptyVertexArray);
      glDrawArrays(GL_TRIANGLES, 0, 3);
      current.drawCalls += 1;
      current.triangles += 1;
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    glDepthMask(GL_TRUE);
  }
};

GlRenderBackend::GlRenderBackend(std::unique_ptr<State> state) : state_(std::move(state)) {}

GlRenderBackend::~GlRenderBackend() = default;

std::unique_ptr<GlRenderBackend> GlRenderBackend::create(Target target,
                                                         std::function<void()> present,
                                                         std::string& error) {
  const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  if (!version) {
    error = "no OpenGL context is current";
    return nullptr;
  }
  if (epoxy_gl_version() < 30) {
    error = std::string("OpenGL ES 3.0 or later is needed; the context offers ") + version;
    return nullptr;
  }
  auto state = std::make_unique<State>();
  state->target = target;
  state->present = std::move(present);
  const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  state->rendererString = name ? name : "unknown";
  const bool built =
      state->meshProgram.build("mesh", gl_shaders::kMeshVertex, gl_shaders::kMeshFragment) &&
      state->skyProgram.build("sky", gl_shaders::kFullScreenVertex, gl_shaders::kSkyFragment) &&
      state->spriteProgram.build("sprite", gl_shaders::kSpriteVertex,
                                 gl_shaders::kSpriteFragment) &&
      state->tintProgram.build("colour tint", gl_shaders::kFullScreenVertex,
                               gl_shaders::kTintFragment) &&
      state->blurProgram.build("radial blur", gl_shaders::kFullScreenVertex,
                               gl_shaders::kRadialBlurFragment) &&
      state->shadowProgram.build("shadow", gl_shaders::kShadowVertex,
                                 gl_shaders::kShadowFragment) &&
      state->interface.init(kFontPath);
  if (!built) {
    error = "the drawing shaders do not build (see the log)";
    return nullptr;
  }
  glGenVertexArrays(1, &state->emptyVertexArray);
  glGenVertexArrays(1, &state->skinVertexArray);
  glGenVertexArrays(1, &state->spriteVertexArray);
  glGenBuffers(1, &state->instanceBuffer);
  glGenBuffers(1, &state->skinBuffer);
  glGenBuffers(1, &state->spriteBuffer);
  glBindVertexArray(state->spriteVertexArray);
  glBindBuffer(GL_ARRAY_BUFFER, state->spriteBuffer);
  GlMeshCache::bindVertexLayout();
  glBindVertexArray(0);
  return std::unique_ptr<GlRenderBackend>(new GlRenderBackend(std::move(state)));
}

void GlRenderBackend::beginFrame(int screenWidth, int screenHeight) {
  State& s = *state_;
  const int width = std::max(screenWidth, 1);
  const int height = std::max(screenHeight, 1);
  if (s.picture.resize(width, height)) s.haveFrame = false;
  s.sceneScale = std::clamp(QualitySettings::current().renderScale, 0.25f, 1.0f);
  if (s.sceneScale < 1.0f) {
    s.reduced.resize(std::max(1, int(std::lround(float(width) * s.sceneScale))),
                     std::max(1, int(std::lround(float(height) * s.sceneScale))));
  }
  s.current = {};
  ++s.frame;
  GlFramebuffer& scene = s.scene();
  glBindFramebuffer(GL_FRAMEBUFFER, scene.id());
  glViewport(0, 0, scene.width(), scene.height());
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void GlRenderBackend::drawView(const RenderView& view) {
  State& s = *state_;
  if (!view.camera) return;
  ++s.current.cameras;
  int x = 0;
  int y = 0;
  int w = 1;
  int h = 1;
  s.scaledViewport(view, x, y, w, h);
  glBindFramebuffer(GL_FRAMEBUFFER, s.scene().id());
  glViewport(x, y, w, h);
  glScissor(x, y, w, h);
  glEnable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  const Color background = view.camera->backgroundColor();
  glClearColor(background.r, background.g, background.b, 1.0f);
  switch (view.camera->clearFlags()) {
    case ClearFlags::Skybox:
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      if (view.skybox) s.drawSky(view);
      break;
    case ClearFlags::SolidColor:
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      break;
    case ClearFlags::DepthOnly:
      glClear(GL_DEPTH_BUFFER_BIT);
      break;
    case ClearFlags::Nothing:
      break;
  }
  glDisable(GL_CULL_FACE);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  if (s.meshProgram.id()) {
    s.gatherMeshes(view, glm::vec3(glm::inverse(view.view)[3]));
    s.prepareMeshes();
    s.drawShadowCasters(view);
    // Back to the camera's own picture after the shadow map.
    glBindFramebuffer(GL_FRAMEBUFFER, s.scene().id());
    glViewport(x, y, w, h);
    glScissor(x, y, w, h);
    glEnable(GL_SCISSOR_TEST);
    glEnable(GL_DEPTH_TEST);
    s.meshProgram.use();
    s.setMeshUniforms(view);
    s.setShadowUniforms();
    s.drawMeshes();
    s.drawSkinned(view);
  }
  s.drawTrails(view);
  s.drawParticles(view);
  s.drawFilters(view);
  glDisable(GL_SCISSOR_TEST);
}

void GlRenderBackend::endFrame() {
  State& s = *state_;
  const int width = s.picture.width();
  const int height = s.picture.height();
  if (s.sceneScale < 1.0f) {
    // The 3D picture is scaled up to the screen; the interface stays sharp on top of it.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, s.reduced.id());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, s.picture.id());
    glBlitFramebuffer(0, 0, s.reduced.width(), s.reduced.height(), 0, 0, width, height,
                      GL_COLOR_BUFFER_BIT, GL_LINEAR);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, s.picture.id());
  glViewport(0, 0, width, height);
  if (s.drawInterface) {
    Engine* engine = Engine::currentOrNull();
    if (UiSystem* ui = engine ? engine->system<UiSystem>() : nullptr) {
      const int calls = s.interface.draw(ui->drawList(), ui->overlayLabels(), width, height);
      s.current.drawCalls += calls;
    }
  }
  s.haveFrame = true;
  s.last = s.current;
  if (s.frame % 120 == 0) {
    s.meshes.collect(s.frame);
    s.textures.collect(s.frame);
  }
  if (s.target == Target::Window) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, s.picture.id());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (s.present) s.present();
  } else {
    glFlush();
  }
}

std::vector<std::uint8_t> GlRenderBackend::readPixels() const {
  const State& s = *state_;
  if (!s.haveFrame) return {};
  const int width = s.picture.width();
  const int height = s.picture.height();
  std::vector<std::uint8_t> pixels(std::size_t(width) * std::size_t(height) * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, s.picture.id());
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  // The picture is opaque whatever blending left in its alpha.
  for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
  return pixels;
}

bool GlRenderBackend::captureFrame(const std::string& path, std::string& error) const {
  const std::vector<std::uint8_t> pixels = readPixels();
  if (pixels.empty()) {
    error = "no frame has been drawn yet";
    return false;
  }
  // Rows are bottom-up in GL and top-down in PNG.
  stbi_flip_vertically_on_write(1);
  const int width = state_->picture.width();
  const int ok =
      stbi_write_png(path.c_str(), width, state_->picture.height(), 4, pixels.data(), width * 4);
  stbi_flip_vertically_on_write(0);
  if (!ok) {
    error = "cannot write " + path;
    return false;
  }
  return true;
}

int GlRenderBackend::frameWidth() const {
  return state_->haveFrame ? state_->picture.width() : 0;
}

int GlRenderBackend::frameHeight() const {
  return state_->haveFrame ? state_->picture.height() : 0;
}

const GlFrameStats& GlRenderBackend::lastFrame() const {
  return state_->last;
}

void GlRenderBackend::setDrawInterface(bool draw) {
  state_->drawInterface = draw;
}

std::string GlRenderBackend::rendererName() const {
  return state_->rendererString;
}

}  // namespace engine
