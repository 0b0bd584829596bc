// The mesh passes of the GL backend: rigid renderers gathered into instanced batches and
// skinned bodies, with their materials' textures, outlines and reflections.

#include "render/gl/gl_backend_state.h"

#include <algorithm>

#include <cmath>
#include <tuple>

#include "core/log.h"
#include "core/time.h"
#include "render/mesh_renderer.h"
#include "render/render_settings.h"
#include "render/skinned_mesh_renderer.h"

namespace engine {

// Draws may share a batch when the state drawMeshes() sets once per batch is equal for both. Looks
// are compared by address, so two materials with equal values still split a batch; colour travels
// with the instance and does not.
bool GlRenderBackend::State::sameBatch(const DrawItem& a, const DrawItem& b) {
  const bool sameLook =
      a.lit == b.lit && a.texture == b.texture && a.casts == b.casts && a.look == b.look;
  if (!sameLook || a.shape != b.shape) return false;
  // Pooled draws of one shape may come from different meshes, as the instance's slot says where
  // the vertices begin. Others need the very same mesh and sub-mesh.
  return a.shape >= 0 || (a.mesh == b.mesh && a.subMesh == b.subMesh);
}

// Looks for "Unlit" anywhere in the shader's name, with that capital; any other name counts as
// lit.
bool GlRenderBackend::State::isLit(const Material& material) {
  return material.shader().find("Unlit") == std::string::npos;
}

// The outline's width in metres from "_Outline"; 0 (no outline) when unset or not above 0.
float GlRenderBackend::State::outlineWidth(const Material& material) {
  return std::max(material.getFloat("_Outline"), 0.0f);
}

// Whether the material needs batch uniforms of its own: an outline, a reflection, a heat
// look ("_Heat") or a snow cover ("_Snow").
bool GlRenderBackend::State::hasLook(const Material& material) {
  // A material without these gets a null look in the draw lists, so different plain materials can
  // still share a batch when their texture and lighting agree.
  return outlineWidth(material) > 0.0f || material.getTexture("_Cube") ||
         material.getFloat("_Heat") > 0.0f || material.getFloat("_Snow") > 0.0f ||
         material.shader() == "Water";
}

// True when the material's "_DrawDistance" (metres, 0 or unset for no limit) is shorter
// than the distance of its renderer from the camera.
bool GlRenderBackend::State::beyondDrawDistance(const Material& material, float distance) {
  const float reach = material.getFloat("_DrawDistance");
  // The limit itself still counts as near: with a reach of 50, a renderer at exactly 50 is drawn.
  return reach > 0.0f && distance > reach;
}

// Points locations 4 to 7 at the matrix columns, 8 at the colour and 11 at the slot. The vertex
// array to change must already be bound; locations 9 and 10 are left alone, since they hold the
// skin's bones and weights.
void GlRenderBackend::State::setInstanceLayout(GLuint instanceBuffer, std::size_t firstInstance) {
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
  const auto stride = GLsizei(sizeof(Instance));
  // glDrawElementsInstanced starts at instance 0, so a batch's start is built into the pointers: a
  // batch from instance 3 begins 3 * sizeof(Instance) bytes in. The layout is therefore set again
  // for each batch.
  const std::size_t base = firstInstance * sizeof(Instance);
  for (int column = 0; column < 4; ++column) {
    const auto location = GLuint(4 + column);
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(base + std::size_t(column) * sizeof(glm::vec4)));
    // A divisor of 1 moves the attribute on once per instance instead of once per vertex.
    glVertexAttribDivisor(location, 1);
  }
  glEnableVertexAttribArray(8);
  glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(base + offsetof(Instance, color)));
  glVertexAttribDivisor(8, 1);
  glEnableVertexAttribArray(11);
  glVertexAttribPointer(11, 1, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(base + offsetof(Instance, slot)));
  glVertexAttribDivisor(11, 1);
}

// Gives a draw without an instance buffer the same inputs. A switched-off attribute array reads
// the current constant value, so the shader sees one matrix, one colour and slot 0 for the whole
// draw.
void GlRenderBackend::State::setConstantInstance(const glm::mat4& model, const glm::vec4& color) {
  for (int column = 0; column < 4; ++column) {
    glDisableVertexAttribArray(GLuint(4 + column));
    glVertexAttrib4fv(GLuint(4 + column), glm::value_ptr(model[column]));
  }
  glDisableVertexAttribArray(8);
  glVertexAttrib4fv(8, glm::value_ptr(color));
  glDisableVertexAttribArray(11);
  glVertexAttrib1f(11, 0.0f);
}

// Prepares a program for rigid draws, pooled or not. The program must be in use, since glUniform
// calls act on the current one. uPooled and uSkinned start at 0, and the draws that need them
// switch them on and back off.
void GlRenderBackend::State::bindPool(const GlProgram& program) {
  GlVertexPool& pool = meshes.pool();
  // Fetched before the vertex array is bound, so that nothing the call might bind ends up in
  // pooledVertexArray.
  const GLuint indices = pool.indexBuffer();
  glBindVertexArray(pooledVertexArray);
  // The vertex array remembers this index buffer, so drawBatch() needs to bind just the array.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices);
  glBindVertexArray(0);
  const GLuint vertices = pool.texture();
  glActiveTexture(GL_TEXTURE0 + kPoolUnit);
  glBindTexture(GL_TEXTURE_2D, vertices);
  glActiveTexture(GL_TEXTURE0);
  glUniform1i(program.uniform("uPool"), kPoolUnit);
  glUniform1i(program.uniform("uPooled"), 0);
  bindPalettePart(0);
  glUniform1i(program.uniform("uSkinned"), 0);
}

// Draws the items from first up to, but not including, end. The same numbers index the instance
// buffer, because prepareMeshes() fills it in the order of draws; state is taken from the first
// item, so the range must satisfy sameBatch().
void GlRenderBackend::State::drawBatch(std::size_t first, std::size_t end,
                                       const GlProgram& program) {
  const DrawItem& d = draws[first];
  const auto instanceCount = GLsizei(end - first);
  const bool pooled = d.shape >= 0;
  glBindVertexArray(pooled ? pooledVertexArray : d.mesh->vertexArray);
  setInstanceLayout(instanceBuffer, first);
  GLsizei start = 0;
  GLsizei count = 0;
  if (pooled) {
    const GlPoolShape& shape = meshes.pool().shape(d.shape);
    start = shape.first;
    count = shape.count;
    glUniform1i(program.uniform("uPooled"), 1);
  } else {
    std::tie(start, count) = d.mesh->subMeshes[d.subMesh];
  }
  drawInstanced(start, count, instanceCount);
  // Put back at once, since the next batch may use a mesh's own buffers and does not set the flag
  // itself.
  if (pooled) glUniform1i(program.uniform("uPooled"), 0);
}

// The start is an index number and becomes a byte offset: 6 gives 24. For the statistics, 36
// indices and 10 instances count as one call and 120 triangles.
void GlRenderBackend::State::drawInstanced(GLsizei start, GLsizei count, GLsizei instanceCount) {
  glDrawElementsInstanced(GL_TRIANGLES, count, GL_UNSIGNED_INT,
                          reinterpret_cast<void*>(std::size_t(start) * sizeof(std::uint32_t)),
                          instanceCount);
  current.drawCalls += 1;
  current.triangles += std::size_t(count / 3) * std::size_t(instanceCount);
}

// Sets what stays the same for a whole view; drawMeshes() and drawSkinned() then change just the
// values that differ between batches. It has to run before either, with meshProgram in use.
void GlRenderBackend::State::setMeshUniforms(const RenderView& view) {
  setSceneUniforms(meshProgram, view);
  bindPool(meshProgram);
  // The inverse of the view matrix maps camera space to the world, so its last column is the
  // camera's position.
  const glm::vec3 eye = glm::vec3(glm::inverse(view.view)[3]);
  glUniform3fv(meshProgram.uniform("uSunDirection"), 1, glm::value_ptr(kSunDirection));
  glUniform3fv(meshProgram.uniform("uSunColor"), 1, glm::value_ptr(kSunColor));
  const glm::vec3 ambient(RenderSettings::ambientLight());
  glUniform3fv(meshProgram.uniform("uAmbient"), 1, glm::value_ptr(ambient));
  glUniform3fv(meshProgram.uniform("uCameraPosition"), 1, glm::value_ptr(eye));
  // Water moves with play time.
  glUniform1f(meshProgram.uniform("uTime"), float(std::fmod(Time::time(), 3600.0)));
  glUniform1i(meshProgram.uniform("uTexture"), 0);
  // OpenGL refuses to draw when samplers of different types share a texture unit, so the cube map
  // needs its own even if nothing reflects.
  glUniform1i(meshProgram.uniform("uCube"), kCubeUnit);
  glUniform1i(meshProgram.uniform("uSceneDepthTexture"), kSceneDepthUnit);
  // Off until copyDepthFrom() has filled the depth copy for this view; uSceneColor below waits for
  // copySceneColor() in the same way.
  glUniform1i(meshProgram.uniform("uSceneDepth"), 0);
  glUniform1i(meshProgram.uniform("uSceneColorTexture"), kSceneColorUnit);
  glUniform1i(meshProgram.uniform("uSceneColor"), 0);
  glUniform4fv(meshProgram.uniform("uViewRect"), 1, glm::value_ptr(viewRect));
  glUniform2f(meshProgram.uniform("uTargetSize"), float(scene().width()), float(scene().height()));
  glUniform2fv(meshProgram.uniform("uClipPlanes"), 1, glm::value_ptr(viewClipPlanes));
  glUniform1i(meshProgram.uniform("uOutlinePass"), 0);
  glUniform1f(meshProgram.uniform("uOutlineWidth"), 0.0f);
  // 0 means no fog, and the numbers 1 to 3 have to agree with the shader's.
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
void GlRenderBackend::State::gatherMeshes(const RenderView& view, const glm::vec3& eye) {
  draws.clear();
  for (const MeshRenderer* renderer : view.meshRenderers) {
    const GlMesh* mesh = meshes.get(renderer->mesh(), frame);
    if (!mesh) continue;
    const auto& materials = renderer->sharedMaterials();
    const glm::mat4 model = renderer->transform()->localToWorld();
    // Measured to the renderer's origin, not to its nearest point. The same distance serves the
    // draw limit and the ordering of see-through draws.
    const float distance = glm::distance(eye, glm::vec3(model[3]));
    const std::size_t before = draws.size();
    for (std::size_t sub = 0; sub < mesh->subMeshes.size(); ++sub) {
      // When there are fewer materials than sub-meshes, the last one serves the rest: with 2
      // materials, sub-meshes 0 to 3 use 0, 1, 1 and 1.
      const auto& material = materials[std::min(sub, materials.size() - 1)];
      if (!material || mesh->subMeshes[sub].second == 0) continue;
      if (beyondDrawDistance(*material, distance)) continue;
      const bool transparent = material->renderQueue() >= kTransparentQueue;
      const GLuint texture = textures.get(material->mainTexture(), frame);
      const bool casts = renderer->castShadows() && !transparent;
      // See-through draws go one by one, back to front: only opaque ones are pooled.
      const int shape =
          pooledBatches && !transparent && sub < mesh->shapes.size() ? mesh->shapes[sub] : -1;
      // The distance also carries the kind of draw: -1 marks an opaque one, and prepareMeshes()
      // splits the list on the sign. The slot is the mesh's first vertex in the pool.
      draws.push_back({mesh,
                       sub,
                       isLit(*material),
                       texture,
                       casts,
                       hasLook(*material) ? material.get() : nullptr,
                       {model, material->color(), float(mesh->pooled.first)},
                       transparent ? distance : -1.0f,
                       shape});
    }
    // Only renderers with something left to draw count as drawn.
    if (draws.size() > before) ++current.meshRenderers;
  }
}

// Texture 0 means none: uTextured is then 0 as well, so the shader can tell a missing texture from
// a bound one.
void GlRenderBackend::State::bindTexture(GLuint texture) {
  glUniform1i(meshProgram.uniform("uTextured"), texture ? 1 : 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture);
}

// The batch uniforms of a look: the "_Cube" reflection, the heat and the snow; none for
// nullptr.
void GlRenderBackend::State::bindReflection(const Material* look) {
  const GLuint cube = look ? textures.getCube(look->getTexture("_Cube"), frame) : 0;
  glUniform1i(meshProgram.uniform("uReflective"), cube ? 1 : 0);
  // hasProperty() is asked first so that an amount set to 0 stays 0 instead of turning into the
  // default. The fade depth and the snow colour below follow the same rule.
  const float amount = look && look->hasProperty("_ReflectAmount")
                           ? look->getFloat("_ReflectAmount")
                           : kDefaultReflectAmount;
  glUniform1f(meshProgram.uniform("uReflectAmount"), amount);
  glUniform1i(meshProgram.uniform("uWater"), look && look->shader() == "Water" ? 1 : 0);
  glUniform1f(meshProgram.uniform("uFadeDepth"), look && look->hasProperty("_FadeDepth")
                                                     ? look->getFloat("_FadeDepth")
                                                     : kDefaultFadeDepth);
  glUniform1f(meshProgram.uniform("uHeat"), look ? std::max(look->getFloat("_Heat"), 0.0f) : 0.0f);
  glUniform1f(meshProgram.uniform("uSnow"),
              look ? std::clamp(look->getFloat("_Snow"), 0.0f, 1.0f) : 0.0f);
  const glm::vec3 snowColor = look && look->hasProperty("_SnowColor")
                                  ? glm::vec3(look->getColor("_SnowColor"))
                                  : glm::vec3(0.93f, 0.95f, 1.0f);
  glUniform3fv(meshProgram.uniform("uSnowColor"), 1, glm::value_ptr(snowColor));
  // The cube map is bound even when it is 0, which clears the one left by the previous batch. Unit
  // 0 is made active again for the code that follows.
  glActiveTexture(GL_TEXTURE0 + kCubeUnit);
  glBindTexture(GL_TEXTURE_CUBE_MAP, cube);
  glActiveTexture(GL_TEXTURE0);
}

// Sorts the gathered draws and uploads their instances: opaque draws grouped by mesh,
// sub-mesh and look into instanced batches, see-through ones after them, farthest first.
void GlRenderBackend::State::prepareMeshes() {
  // Splits on the sign of the distance, so a see-through draw at distance 0 still lands in the
  // second group.
  auto opaqueEnd = std::stable_partition(draws.begin(), draws.end(),
                                         [](const DrawItem& d) { return d.distance < 0.0f; });
  // The key holds every field sameBatch() compares, which puts draws that can share a batch next
  // to each other. Shape comes before mesh, so different meshes of one pooled shape are not
  // separated by other shapes.
  std::stable_sort(draws.begin(), opaqueEnd, [](const DrawItem& a, const DrawItem& b) {
    return std::tie(a.lit, a.texture, a.casts, a.look, a.shape, a.mesh, a.subMesh) <
           std::tie(b.lit, b.texture, b.casts, b.look, b.shape, b.mesh, b.subMesh);
  });
  // Blending depends on order, so what lies behind has to be drawn first. Equal distances keep the
  // order in which they were gathered.
  std::stable_sort(opaqueEnd, draws.end(),
                   [](const DrawItem& a, const DrawItem& b) { return a.distance > b.distance; });
  // Filled after both sorts: drawBatch() relies on instance i belonging to draws[i].
  instances.clear();
  instances.reserve(draws.size());
  for (const DrawItem& d : draws) instances.push_back(d.instance);
  // Marks where the see-through draws begin; drawMeshes() uses it to end batching and to time its
  // copies.
  opaqueCount = std::size_t(opaqueEnd - draws.begin());
  if (instances.empty()) return;
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instances.size() * sizeof(Instance)), instances.data(),
               GL_STREAM_DRAW);
}

bool GlRenderBackend::State::copySceneDepth() {
  return copyDepthFrom(scene());
}

// Setting the size to 0 as well makes the next copyDepthFrom() allocate storage again.
void GlRenderBackend::State::deleteDepthCopy() {
  if (depthCopyFramebuffer) glDeleteFramebuffers(1, &depthCopyFramebuffer);
  if (depthCopyTexture) glDeleteTextures(1, &depthCopyTexture);
  depthCopyFramebuffer = 0;
  depthCopyTexture = 0;
  depthCopyWidth = 0;
  depthCopyHeight = 0;
}

// Copies the depth drawn so far into a texture that water can sample. The picture's own depth lies
// in a renderbuffer, which a shader cannot read. Returns false when the copy cannot be made, and
// then leaves uSceneDepth as it was.
bool GlRenderBackend::State::copyDepthFrom(const GlFramebuffer& drawn) {
  const int width = drawn.width();
  const int height = drawn.height();
  if (!depthCopyFramebuffer) {
    glGenFramebuffers(1, &depthCopyFramebuffer);
    glGenTextures(1, &depthCopyTexture);
  }
  // Storage is made again just when the size differs, so views of one size share it. The new size
  // is recorded after the completeness check, which means a failed attempt is tried again on the
  // next call.
  if (width != depthCopyWidth || height != depthCopyHeight) {
    glBindTexture(GL_TEXTURE_2D, depthCopyTexture);
    // The same format as the picture's depth buffer: a copy between them needs it.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH24_STENCIL8, width, height, 0, GL_DEPTH_STENCIL,
                 GL_UNSIGNED_INT_24_8, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, depthCopyFramebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_TEXTURE_2D,
                           depthCopyTexture, 0);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    // Making the copy has changed the binding, so the picture is bound again before either way
    // out.
    glBindFramebuffer(GL_FRAMEBUFFER, drawn.id());
    if (status != GL_FRAMEBUFFER_COMPLETE) {
      Log::error("the {}x{} depth copy is incomplete (0x{:04x}); water fades by its own depth",
                 width, height, unsigned(status));
      return false;
    }
    depthCopyWidth = width;
    depthCopyHeight = height;
  }
  // The scissor keeps the copy to this view's rectangle.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, drawn.id());
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, depthCopyFramebuffer);
  // A depth blit must use GL_NEAREST, and both rectangles have the same size.
  glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
  // Binds the picture for reading and drawing again; otherwise the draws that follow would go into
  // the copy.
  glBindFramebuffer(GL_FRAMEBUFFER, drawn.id());
  glActiveTexture(GL_TEXTURE0 + kSceneDepthUnit);
  glBindTexture(GL_TEXTURE_2D, depthCopyTexture);
  glActiveTexture(GL_TEXTURE0);
  glUniform1i(meshProgram.uniform("uSceneDepth"), 1);
  return true;
}

void GlRenderBackend::State::copySceneColor() {
  const GlFramebuffer& drawn = scene();
  // Half the size in each direction, but at least 1: a picture of 1921 by 1 gives 960 by 1.
  // resize() does nothing while the size stays the same, and otherwise leaves its own framebuffer
  // bound, which the two calls below replace.
  colorCopy.resize(std::max(1, drawn.width() / 2), std::max(1, drawn.height() / 2));
  // The whole picture, scaled down: the view's scissor is in full-size pixels.
  glDisable(GL_SCISSOR_TEST);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, drawn.id());
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, colorCopy.id());
  // Sampling a texture while drawing into it is undefined in OpenGL, so water reads this copy.
  // GL_LINEAR is allowed here because just colour is copied.
  glBlitFramebuffer(0, 0, drawn.width(), drawn.height(), 0, 0, colorCopy.width(),
                    colorCopy.height(), GL_COLOR_BUFFER_BIT, GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, drawn.id());
  glEnable(GL_SCISSOR_TEST);
  glActiveTexture(GL_TEXTURE0 + kSceneColorUnit);
  glBindTexture(GL_TEXTURE_2D, colorCopy.color());
  glActiveTexture(GL_TEXTURE0);
  glUniform1i(meshProgram.uniform("uSceneColor"), 1);
  current.waterReflections += 1;
}

void GlRenderBackend::State::drawMeshes() {
  if (instances.empty()) return;
  // Water over the opaque ground mirrors the picture they left and, when the view renders
  // depth, reads the depth they left too. A view without water copies nothing.
  const bool waterAhead =
      std::any_of(draws.begin() + std::ptrdiff_t(opaqueCount), draws.end(),
                  [](const DrawItem& d) { return d.look && d.look->shader() == "Water"; });
  std::size_t i = 0;
  while (i < draws.size()) {
    // Opaque batches end at opaqueCount at the latest, so i lands on it exactly once, after the
    // last opaque draw and before the first see-through one. That is the moment when the copies
    // hold the finished ground.
    if (i == opaqueCount && waterAhead) {
      if (viewDepthTexture) copySceneDepth();
      copySceneColor();
    }
    std::size_t j = i + 1;
    // See-through draws keep j = i + 1 and go out one at a time, because merging them could break
    // the order from far to near.
    if (i < opaqueCount) {
      while (j < opaqueCount && sameBatch(draws[j], draws[i])) ++j;
    }
    const bool transparent = i >= opaqueCount;
    if (transparent) {
      glEnable(GL_BLEND);
      // Alpha has factors of its own so that coverage adds up: 0.5 over 0.5 gives 0.5 + 0.5 * 0.5
      // = 0.75.
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      // See-through surfaces are still tested against depth but do not write it, so they cannot
      // hide what is drawn after them.
      glDepthMask(GL_FALSE);
    }
    const DrawItem& d = draws[i];
    glUniform1i(meshProgram.uniform("uLit"), d.lit ? 1 : 0);
    bindTexture(d.texture);
    bindReflection(d.look);
    // The same draw is handed to drawOutline() and then made once more here for the surface
    // itself.
    const auto draw = [this, i, j] { drawBatch(i, j, meshProgram); };
    drawOutline(d.look, draw);
    draw();
    current.meshBatches += 1;
    i = j;
  }
  glDisable(GL_BLEND);
  // Has to be restored, since glClear() leaves the depth buffer alone while depth writes are off.
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
  if (releaseCopies) {
    deleteDepthCopy();
    colorCopy.release();
  }
}

// Bends the mesh into scratchVertices and uploads it, leaving skinVertexArray bound for the
// caller. The result is the matrix to draw with: identity when the bones have already moved the
// vertices into the world, or the renderer's own matrix when the mesh is drawn unbent.
glm::mat4 GlRenderBackend::State::skinOnCpu(const SkinnedMeshRenderer& renderer, const Mesh& mesh,
                                            const std::vector<glm::mat4>& bones) {
  const auto& weights = mesh.boneWeights();
  scratchVertices = GlMeshCache::interleave(mesh);
  glm::mat4 model(1.0f);
  // Without bones, or with a weight list that does not match the vertices, nothing is bent.
  if (bones.empty() || weights.size() != scratchVertices.size()) {
    model = renderer.transform()->localToWorld();
  } else {
    const auto boneCount = int(bones.size());
    for (std::size_t v = 0; v < scratchVertices.size(); ++v) {
      glm::mat4 skin(0.0f);
      float total = 0.0f;
      for (int k = 0; k < 4; ++k) {
        const int bone = weights[v].bones[k];
        const float w = weights[v].weights[k];
        // Influences without weight and bone numbers outside the list are left out, which also
        // keeps the access below within bounds.
        if (w <= 0.0f || bone < 0 || bone >= boneCount) continue;
        skin += bones[std::size_t(bone)] * w;
        total += w;
      }
      // A vertex with no usable influence follows the renderer instead of collapsing to the
      // origin. The total is tested but not divided by, so the weights are expected to add up to
      // 1.
      if (total <= 0.0f) skin = renderer.transform()->localToWorld();
      GlVertex& out = scratchVertices[v];
      const glm::vec3 p =
          glm::vec3(skin * glm::vec4(out.position[0], out.position[1], out.position[2], 1.0f));
      // The 3 by 3 part turns the normal without moving it. Its length is not brought back to 1
      // here.
      const glm::vec3 n = glm::mat3(skin) * glm::vec3(out.normal[0], out.normal[1], out.normal[2]);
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
  return model;
}

// Sorts bodies into two routes. Those whose bones fit the palette get a row of matrices, draw
// items and shadow items; the others go to cpuSkinned for drawSkinned(). The palette and the
// instances are uploaded at the end, so this must run before drawSkinBatches().
void GlRenderBackend::State::prepareSkinned(const RenderView& view) {
  skinDraws.clear();
  skinShadows.clear();
  cpuSkinned.clear();
  bonePalette.clear();
  const glm::vec3 eye = glm::vec3(glm::inverse(view.view)[3]);
  // A row has a fixed size whatever a body's bone count, so a body's place in the palette follows
  // from its number alone.
  constexpr std::size_t kRowFloats = kMaxGpuBones * 16;
  for (const SkinnedMeshRenderer* renderer : view.skinnedRenderers) {
    // A body far off, or small in the view, is drawn with its lighter mesh.
    const auto& mesh = renderer->meshFor(renderer->screenShare(view.projection, eye));
    const GlMesh* gpu = meshes.get(mesh, frame);
    if (!gpu) continue;
    const std::vector<glm::mat4> bones = renderer->boneMatrices();
    if (!gpu->skinBuffer || bones.empty() || bones.size() > kMaxGpuBones) {
      cpuSkinned.push_back(renderer);
      continue;
    }
    // Bodies are numbered as they come and cut into parts, of which one is bound at a time. With 4
    // bodies to a part, body 6 would be in part 1 at slot 2.
    const std::size_t body = bonePalette.size() / kRowFloats;
    const std::size_t part = body / kPaletteBodies;
    const float slot = float(body % kPaletteBodies);
    // The row is added first and then filled from its start; matrices beyond the body's bones stay
    // 0.
    bonePalette.resize(bonePalette.size() + kRowFloats, 0.0f);
    std::copy_n(glm::value_ptr(bones[0]), bones.size() * 16,
                bonePalette.end() - std::ptrdiff_t(kRowFloats));
    const auto& materials = renderer->sharedMaterials();
    const float distance = glm::distance(eye, renderer->transform()->position());
    for (std::size_t sub = 0; sub < gpu->subMeshes.size(); ++sub) {
      const auto& material = materials[std::min(sub, materials.size() - 1)];
      if (!material || gpu->subMeshes[sub].second == 0) continue;
      if (beyondDrawDistance(*material, distance)) continue;
      // The model matrix is identity because the bone matrices already lead into the world. The
      // slot tells the instance which row of the bound part to use.
      skinDraws.push_back({gpu,
                           sub,
                           isLit(*material),
                           textures.get(material->mainTexture(), frame),
                           hasLook(*material) ? material.get() : nullptr,
                           {glm::mat4(1.0f), material->color(), slot},
                           part});
    }
    // The shadow is cast with the lighter mesh, on the same bones.
    if (!renderer->castShadows()) continue;
    const GlMesh* caster = renderer->farMesh() ? meshes.get(renderer->farMesh(), frame) : gpu;
    // The lighter mesh reads the same palette row, so it needs bones and weights too; without them
    // the body adds no shadow here.
    if (!caster || !caster->skinBuffer) continue;
    for (std::size_t sub = 0; sub < caster->subMeshes.size(); ++sub) {
      if (caster->subMeshes[sub].second == 0) continue;
      skinShadows.push_back(
          {caster, sub, false, 0, nullptr, {glm::mat4(1.0f), glm::vec4(1.0f), slot}, part});
    }
  }
  // The part belongs to the key because a batch can bind one part only. The slot does not: bodies
  // in the same part share a batch.
  const auto byMeshAndLook = [](const SkinItem& a, const SkinItem& b) {
    return std::tie(a.mesh, a.subMesh, a.lit, a.texture, a.look, a.part) <
           std::tie(b.mesh, b.subMesh, b.lit, b.texture, b.look, b.part);
  };
  std::stable_sort(skinDraws.begin(), skinDraws.end(), byMeshAndLook);
  std::stable_sort(skinShadows.begin(), skinShadows.end(), byMeshAndLook);
  if (bonePalette.empty()) return;
  // Whole parts: every part a draw binds is all there.
  const std::size_t bytes =
      (bonePalette.size() * sizeof(float) + kPaletteBytes - 1) / kPaletteBytes * kPaletteBytes;
  bonePalette.resize(bytes / sizeof(float), 0.0f);
  glBindBuffer(GL_UNIFORM_BUFFER, bonePaletteBuffer);
  // The buffer grows but does not shrink. bonePaletteSize has to match its real size, because
  // bindPalettePart() relies on it.
  if (bytes > bonePaletteSize) {
    bonePaletteSize = bytes;
    glBufferData(GL_UNIFORM_BUFFER, GLsizeiptr(bytes), bonePalette.data(), GL_STREAM_DRAW);
  } else {
    glBufferSubData(GL_UNIFORM_BUFFER, 0, GLsizeiptr(bytes), bonePalette.data());
  }
  glBindBuffer(GL_UNIFORM_BUFFER, 0);
  // One buffer serves both lists, with the shadows behind the visible draws. A pass over
  // skinShadows therefore needs skinDraws.size() as its offset.
  skinInstances.clear();
  for (const SkinItem& item : skinDraws) skinInstances.push_back(item.instance);
  for (const SkinItem& item : skinShadows) skinInstances.push_back(item.instance);
  glBindBuffer(GL_ARRAY_BUFFER, skinInstanceBuffer);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(skinInstances.size() * sizeof(Instance)),
               skinInstances.data(), GL_STREAM_DRAW);
}

void GlRenderBackend::State::bindPalettePart(std::size_t part) {
  // A program with the palette reads it in every draw: the first part is always there.
  if (!bonePaletteBuffer || bonePaletteSize < kPaletteBytes) {
    // Makes a palette of zeros when there is none, or one too small for a single part.
    if (!bonePaletteBuffer) glGenBuffers(1, &bonePaletteBuffer);
    glBindBuffer(GL_UNIFORM_BUFFER, bonePaletteBuffer);
    const std::vector<float> zeros(kPaletteBytes / sizeof(float), 0.0f);
    glBufferData(GL_UNIFORM_BUFFER, GLsizeiptr(kPaletteBytes), zeros.data(), GL_STREAM_DRAW);
    glBindBuffer(GL_UNIFORM_BUFFER, 0);
    bonePaletteSize = kPaletteBytes;
  }
  // The part must lie within bonePaletteSize. OpenGL also wants the offset aligned, so
  // kPaletteBytes has to be a multiple of the uniform buffer offset alignment.
  glBindBufferRange(GL_UNIFORM_BUFFER, 0, bonePaletteBuffer, GLintptr(part * kPaletteBytes),
                    GLsizeiptr(kPaletteBytes));
}

// Draws items that are already sorted, merging neighbours into instanced batches. The offset is
// where the list begins in skinInstanceBuffer. Without looks, as a depth-only pass needs,
// lighting, texture and look neither split a batch nor get bound.
void GlRenderBackend::State::drawSkinBatches(const std::vector<SkinItem>& items, std::size_t offset,
                                             const GlProgram& program, bool looks) {
  glUniform1i(program.uniform("uSkinned"), 1);
  std::size_t i = 0;
  while (i < items.size()) {
    const SkinItem& d = items[i];
    std::size_t j = i + 1;
    while (j < items.size() && items[j].mesh == d.mesh && items[j].subMesh == d.subMesh &&
           items[j].part == d.part &&
           (!looks ||
            (items[j].lit == d.lit && items[j].texture == d.texture && items[j].look == d.look))) {
      ++j;
    }
    if (looks) {
      glUniform1i(program.uniform("uLit"), d.lit ? 1 : 0);
      bindTexture(d.texture);
      bindReflection(d.look);
    }
    bindPalettePart(d.part);
    glBindVertexArray(d.mesh->vertexArray);
    // i counts within the list, so the offset is added to reach the item's place in the shared
    // buffer.
    setInstanceLayout(skinInstanceBuffer, offset + i);
    const auto [first, count] = d.mesh->subMeshes[d.subMesh];
    const auto instanceCount = GLsizei(j - i);
    // Before C++20 a lambda cannot capture structured bindings by name, hence the copies first =
    // first and count = count.
    const auto draw = [&, first = first, count = count] {
      drawInstanced(first, count, instanceCount);
    };
    if (looks) drawOutline(d.look, draw);
    draw();
    i = j;
  }
  // Goes back to the state bindPool() set up, so that rigid draws after this are not skinned.
  bindPalettePart(0);
  glUniform1i(program.uniform("uSkinned"), 0);
}

// Draws the palette bodies in batches first, then bends the remaining ones on the CPU one by one.
// For those, uSkinned is already 0 again when the loop starts.
void GlRenderBackend::State::drawSkinned(const RenderView& view) {
  drawSkinBatches(skinDraws, 0, meshProgram, true);
  const glm::vec3 eye = glm::vec3(glm::inverse(view.view)[3]);
  for (const SkinnedMeshRenderer* renderer : cpuSkinned) {
    const auto& mesh = renderer->meshFor(renderer->screenShare(view.projection, eye));
    // Has to come before skinOnCpu(): an upload in here binds vertex array 0 at its end, which
    // would undo the binding that the draws below need.
    const GlMesh* gpu = meshes.get(mesh, frame);
    if (!gpu) continue;
    const glm::mat4 model = skinOnCpu(*renderer, *mesh, renderer->boneMatrices());
    // Stored in skinVertexArray, which skinOnCpu() left bound. The bent vertices keep their order,
    // so the mesh's own indices still fit.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu->indexBuffer);
    const auto& materials = renderer->sharedMaterials();
    const float distance = glm::distance(eye, renderer->transform()->position());
    for (std::size_t sub = 0; sub < gpu->subMeshes.size(); ++sub) {
      const auto& material = materials[std::min(sub, materials.size() - 1)];
      const auto [first, count] = gpu->subMeshes[sub];
      if (!material || count == 0 || beyondDrawDistance(*material, distance)) continue;
      // These draws are not instanced, so matrix and colour go in as constants, set again for each
      // sub-mesh because its material may have another colour.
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

}  // namespace engine
