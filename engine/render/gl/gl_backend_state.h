#pragma once

// Private to the GL backend: the state behind GlRenderBackend and the passes that draw a
// view, shared by the gl_*_pass.cpp files.

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <epoxy/gl.h>

#include <glm/glm.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "render/color.h"
#include "render/gl/gl_framebuffer.h"
#include "render/gl/gl_mesh_cache.h"
#include "render/gl/gl_program.h"
#include "render/gl/gl_render_backend.h"
#include "render/gl/gl_texture_cache.h"
#include "render/gl/gl_ui_painter.h"
#include "render/material.h"
#include "render/render_view.h"

namespace engine {

// What the GL backend keeps between frames (programs, caches, buffers, the frame's picture)
// and the passes that draw one view with it. The passes live in gl_mesh_pass.cpp,
// gl_shadow_pass.cpp and gl_effect_passes.cpp, the warm-up in gl_warm_up.cpp.
struct GlRenderBackend::State {
  // Materials from this render queue on are see-through: blended, back to front.
  static constexpr int kTransparentQueue = 2500;
  // Size of the square shadow map in texels.
  static constexpr int kShadowSize = 1024;
  // Bones a body's place in the bone palette holds; bodies with more are skinned on the CPU.
  static constexpr std::size_t kMaxGpuBones = 32;
  // Bodies one draw reads the bones of: 16 KB of palette, the least uniform block every
  // OpenGL ES 3 device takes.
  static constexpr std::size_t kPaletteBodies = 8;
  static constexpr std::size_t kPaletteBytes = kPaletteBodies * kMaxGpuBones * 64;
  // Where the sun shines from (towards the sun), and its light.
  static inline const glm::vec3 kSunDirection = glm::normalize(glm::vec3(-0.45f, 0.7f, 0.55f));
  static inline const glm::vec3 kSunColor{1.0f, 0.95f, 0.84f};
  static inline const glm::vec3 kDefaultSkyTint{0.52f, 0.68f, 0.86f};
  // How much of the "_Cube" reflection a material without "_ReflectAmount" adds.
  static constexpr float kDefaultReflectAmount = 0.5f;
  // The texture unit of the "_Cube" reflection (0 is "_MainTex", 1 the shadow map).
  static constexpr int kCubeUnit = 2;
  // The texture unit of the view's copied depth, read by see-through water.
  static constexpr int kSceneDepthUnit = 3;
  // The texture unit of the view's copied picture, mirrored by water.
  static constexpr int kSceneColorUnit = 4;
  // The texture unit of the vertex pool, read by pooled batches.
  static constexpr int kPoolUnit = 5;
  // The water's shore fade depth (metres) for a material without "_FadeDepth".
  static constexpr float kDefaultFadeDepth = 0.6f;

  // Per-instance data of a mesh batch: model matrix, "_Color" and the slot: in a pooled
  // batch the first vertex of the instance's mesh in the vertex pool, in a skinned batch the
  // body's place in its part of the bone palette (84 bytes).
  struct Instance {
    glm::mat4 model;
    glm::vec4 color;
    float slot = 0.0f;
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
    // The vertex pool's shape of the sub-mesh when its mesh is pooled (drawn from the pool,
    // with every pooled sub-mesh of that shape), -1 when it is drawn from its own buffers.
    int shape;
  };

  // One sub-mesh of one body skinned on the GPU, drawn with one material look (or, for its
  // shadow, none), for drawing bodies of one mesh and look together.
  struct SkinItem {
    const GlMesh* mesh;
    std::size_t subMesh;
    bool lit;
    GLuint texture;
    const Material* look;
    Instance instance;
    // The part of the palette (kPaletteBodies bodies) the body's bones are in.
    std::size_t part;
  };

  // Whether two gathered draws can be drawn by one instanced call: the same look, and the
  // same sub-mesh or the same pooled shape.
  static bool sameBatch(const DrawItem& a, const DrawItem& b);
  static bool isLit(const Material& material);
  // The outline's width in metres from "_Outline"; 0 (no outline) when unset or not above 0.
  static float outlineWidth(const Material& material);
  // Whether the material needs batch uniforms of its own: an outline or a reflection.
  static bool hasLook(const Material& material);
  // True when the material's "_DrawDistance" (metres, 0 or unset for no limit) is shorter
  // than the distance of its renderer from the camera.
  static bool beyondDrawDistance(const Material& material, float distance);
  static void setInstanceLayout(GLuint instanceBuffer, std::size_t firstInstance);
  static void setConstantInstance(const glm::mat4& model, const glm::vec4& color);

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
  bool pooledBatches = true;

  // The finished frame at the screen's size, and the 3D picture at the quality level's
  // fraction of it when that is below 1 (scaled up into the frame before the interface).
  GlFramebuffer picture;
  GlFramebuffer reduced;
  float sceneScale = 1.0f;
  bool haveFrame = false;
  // Who waits for the pixels of the last frame (see readPixelsLater).
  std::vector<PixelsReady> pixelsWanted;

  GLuint emptyVertexArray = 0;
  GLuint instanceBuffer = 0;
  GLuint skinVertexArray = 0;
  GLuint skinBuffer = 0;
  GLuint spriteVertexArray = 0;
  GLuint spriteBuffer = 0;
  // The vertex array of pooled batches: no vertex buffers, only the instances.
  GLuint pooledVertexArray = 0;
  // The bodies skinned on the GPU this view: their bones (kMaxGpuBones each, on the GPU in
  // the uniform buffer bonePaletteBuffer), their sub-meshes to draw and to cast shadows with
  // (instances in skinInstanceBuffer, the shadows' after the others), and the bodies
  // skinned on the CPU.
  std::vector<float> bonePalette;
  GLuint bonePaletteBuffer = 0;
  std::size_t bonePaletteSize = 0;
  GLuint skinInstanceBuffer = 0;
  std::vector<SkinItem> skinDraws;
  std::vector<Instance> skinInstances;
  std::vector<SkinItem> skinShadows;
  std::vector<const SkinnedMeshRenderer*> cpuSkinned;

  std::uint64_t frame = 0;
  GlFrameStats current;
  GlFrameStats last;

  std::vector<DrawItem> draws;
  std::size_t opaqueCount = 0;
  GLuint shadowFramebuffer = 0;
  GLuint shadowTexture = 0;
  bool shadowsOn = false;
  glm::mat4 lightViewProjection{1.0f};
  // The view's depth as drawn by its opaque surfaces, copied for the water drawn over them
  // when the view's camera renders a depth texture; its near and far planes (metres).
  GLuint depthCopyFramebuffer = 0;
  GLuint depthCopyTexture = 0;
  int depthCopyWidth = 0;
  int depthCopyHeight = 0;
  bool viewDepthTexture = false;
  glm::vec2 viewClipPlanes{0.3f, 1000.0f};
  // The view's opaque picture so far at half its size, mirrored by the water drawn over it
  // (only ever blitted into: no depth); and the view's rectangle in the drawn picture (x, y,
  // width, height in pixels).
  GlFramebuffer colorCopy{GlFramebuffer::Depth::Without};
  // A frame drawn on demand comes now and then: the depth copy, the water's copy of the
  // picture and the filters' copy are freed as soon as they are used, so they are never
  // held at once nor between frames. Drawing every frame keeps them.
  bool releaseCopies = false;
  glm::vec4 viewRect{0.0f, 0.0f, 1.0f, 1.0f};
  std::vector<Instance> instances;
  std::vector<GlVertex> scratchVertices;

  ~State() {
    deleteShadowMap();
    deleteDepthCopy();
    const GLuint arrays[] = {emptyVertexArray, skinVertexArray, spriteVertexArray,
                             pooledVertexArray};
    glDeleteVertexArrays(4, arrays);
    const GLuint buffers[] = {instanceBuffer, skinBuffer, spriteBuffer, skinInstanceBuffer};
    glDeleteBuffers(4, buffers);
    if (bonePaletteBuffer) glDeleteBuffers(1, &bonePaletteBuffer);
  }

  GlFramebuffer& scene() { return sceneScale < 1.0f ? reduced : picture; }

  // A view's pixel rectangle on the 3D picture.
  void scaledViewport(const RenderView& view, int& x, int& y, int& w, int& h) const;

  void setSceneUniforms(const GlProgram& program, const RenderView& view) const;

  void drawScreenTriangle();

  void drawSky(const RenderView& view);

  void setMeshUniforms(const RenderView& view);

  // Gathers the sub-meshes of every rigid renderer, with the material each one draws with.
  void gatherMeshes(const RenderView& view, const glm::vec3& eye);

  void bindTexture(GLuint texture);

  // The reflection of a look with a "_Cube" cube map; none for nullptr.
  void bindReflection(const Material* look);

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
  void prepareMeshes();

  // The opaque batches that cast shadows, into the shadow map as the sun sees them.
  void drawShadowCasters(const RenderView& view);

  // The shadow map, `size` texels square.
  void createShadowMap(int size = kShadowSize);
  void deleteShadowMap();

  void setShadowUniforms();

  // Binds the vertex pool (sent to the GPU first if it grew) and the bone palette's first
  // part for `program`'s pooled and skinned draws.
  void bindPool(const GlProgram& program);
  // Issues the draw of the batch [first, end) of the sorted draws with the bound program:
  // pooled or from the mesh's own buffers, instanced over its instances; counts it.
  void drawBatch(std::size_t first, std::size_t end, const GlProgram& program);
  // One instanced draw of `count` indices from index `start` of the bound arrays, counted in
  // the frame's draw calls and triangles.
  void drawInstanced(GLsizei start, GLsizei count, GLsizei instanceCount);

  void drawMeshes();

  // Copies the view's depth so far into the depth texture the water reads, and tells the
  // mesh program it is there; false (and nothing read) when the copy cannot be made.
  bool copySceneDepth();
  // The same from `drawn`, the depth copy made at its size.
  bool copyDepthFrom(const GlFramebuffer& drawn);
  void deleteDepthCopy();
  // Copies the view's picture so far, at half size, into the texture the water mirrors, and
  // tells the mesh program it is there.
  void copySceneColor();

  // Gathers the view's bodies: each one skinned on the GPU gets a row of the bone palette
  // and its sub-meshes (a far or small body its lighter mesh), and its lighter mesh to cast
  // its shadow with; the palette and their instances are sent to the GPU.
  void prepareSkinned(const RenderView& view);
  // Binds part `part` of the bone palette for the skinned draws.
  void bindPalettePart(std::size_t part);
  // Bodies bent by their bones: those of one mesh and look skinned by the vertex shader in one
  // instanced batch, then those the GPU cannot skin (too many bones) on the CPU into a
  // streaming buffer.
  void drawSkinned(const RenderView& view);
  // Draws `items` (sorted; their instances from `offset` on in skinInstanceBuffer) in
  // instanced batches of one sub-mesh, and of one look when `looks`, with `program`.
  void drawSkinBatches(const std::vector<SkinItem>& items, std::size_t offset,
                       const GlProgram& program, bool looks);
  // Skins `mesh` on the CPU with `bones` into the streaming buffer and binds it; returns the
  // model matrix to draw it with.
  glm::mat4 skinOnCpu(const SkinnedMeshRenderer& renderer, const Mesh& mesh,
                      const std::vector<glm::mat4>& bones);

  void drawSprites(const std::vector<GlVertex>& vertices, bool round, const RenderView& view);

  static void pushQuad(std::vector<GlVertex>& out, const glm::vec3 corners[4],
                       const glm::vec4 colors[4]);

  void drawParticles(const RenderView& view);

  void drawTrails(const RenderView& view);

  void drawFilters(const RenderView& view);

  // Draws once with every program in each combination of state and texture kinds the passes
  // use, into small targets of the real formats, so the driver's code for each is made now
  // rather than in the first drawn frame of a scene.
  void warmUp();
};

}  // namespace engine
