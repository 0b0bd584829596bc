// The GL backend's warm-up, made once when the backend is made.
//
// Linking a program is only half of a driver's work: a software driver (and many phone
// drivers) turns a program into machine code again for each combination of target formats,
// blending, depth writes and kinds of bound texture it is drawn with, on the first draw that
// uses that combination. Left to the first frame of a scene, that is hundreds of
// milliseconds. One tiny draw per combination the passes use keeps it off that frame.

#include "render/gl/gl_backend_state.h"

#include <memory>

#include "render/mesh.h"
#include "render/texture.h"

namespace engine {
namespace {

// A triangle with every attribute a drawn mesh has, and bones when `skinned`.
std::shared_ptr<Mesh> warmUpTriangle(bool skinned) {
  auto mesh = std::make_shared<Mesh>("warm-up");
  mesh->setVertices({{-1, -1, 0}, {3, -1, 0}, {-1, 3, 0}});
  mesh->setUVs({{0, 0}, {2, 0}, {0, 2}});
  mesh->setColors({colors::kWhite, colors::kWhite, colors::kWhite});
  if (skinned) {
    BoneWeight bone;
    bone.weights = {1, 0, 0, 0};
    mesh->setBoneWeights({bone, bone, bone});
    mesh->setBindPoses({glm::mat4(1.0f)});
  }
  mesh->setIndices({0, 1, 2});
  mesh->recalculateNormals();
  return mesh;
}

}  // namespace

void GlRenderBackend::State::warmUp() {
  // Targets in the formats of the real ones: the frame's picture, a picture the size of no
  // power of two (as a window's is) and its depth, and the shadow map.
  GlFramebuffer small;
  small.resize(4, 4);
  GlFramebuffer odd;
  odd.resize(3, 3);
  createShadowMap(4);
  // The vertex attributes read differ between rigid and skinned meshes, as between batches
  // (instanced) and single bodies (one constant instance): each pair is its own code.
  const auto rigidMesh = warmUpTriangle(false);
  const auto skinnedMesh = warmUpTriangle(true);
  const GlMesh* gpu = meshes.get(rigidMesh, frame);
  const GlMesh* skinnedGpu = meshes.get(skinnedMesh, frame);
  // A material's texture as textures are made by default (repeating, mipmapped), and a cube
  // map for reflections.
  const auto flat = std::make_shared<Texture>("warm-up", 4, 4);
  const auto cube = std::make_shared<Texture>("warm-up cube", 4, 4, TextureKind::Cube);
  cube->setWrap(TextureWrap::Clamp);
  const GLuint flatId = textures.get(flat, frame);
  const GLuint cubeId = textures.getCube(cube, frame);
  if (!gpu || !skinnedGpu || !flatId || !cubeId || !shadowFramebuffer) {
    // Nothing is warmed, and the shadow map is made at its real size when first needed.
    deleteShadowMap();
    return;
  }

  const auto bindUnit = [](int unit, GLenum kind, GLuint texture) {
    glActiveTexture(GLenum(GL_TEXTURE0 + unit));
    glBindTexture(kind, texture);
    glActiveTexture(GL_TEXTURE0);
  };
  const auto unbindAll = [&] {
    bindUnit(0, GL_TEXTURE_2D, 0);
    bindUnit(1, GL_TEXTURE_2D, 0);
    bindUnit(kCubeUnit, GL_TEXTURE_CUBE_MAP, 0);
    bindUnit(kSceneDepthUnit, GL_TEXTURE_2D, 0);
    bindUnit(kSceneColorUnit, GL_TEXTURE_2D, 0);
  };
  const auto opaque = [] {
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
  };
  const auto blended = [] {
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
  };
  const GLsizei count = gpu->subMeshes[0].second;

  // Meshes: batches (instanced) and skinned bodies (one constant instance), opaque and
  // see-through, with and without a texture and the shadows; reflective and water batches.
  glBindFramebuffer(GL_FRAMEBUFFER, small.id());
  glViewport(0, 0, small.width(), small.height());
  glDisable(GL_CULL_FACE);
  meshProgram.use();
  // Which unit each sampler reads is part of the driver's code.
  glUniform1i(meshProgram.uniform("uTexture"), 0);
  glUniform1i(meshProgram.uniform("uShadowMap"), 1);
  glUniform1i(meshProgram.uniform("uCube"), kCubeUnit);
  glUniform1i(meshProgram.uniform("uSceneDepthTexture"), kSceneDepthUnit);
  glUniform1i(meshProgram.uniform("uSceneColorTexture"), kSceneColorUnit);
  // The vertex pool stays bound through every mesh draw, as in a frame.
  bindPool(meshProgram);
  // The second instance is a body on the first row of the bone palette.
  const Instance one[2] = {{glm::mat4(1.0f), glm::vec4(1.0f), float(gpu->pooled.first)},
                           {glm::mat4(1.0f), glm::vec4(1.0f), 0.0f}};
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(sizeof(one)), one, GL_STREAM_DRAW);
  // The vertex attributes differ for pooled batches (no vertex buffers), which read their
  // vertices from the pool.
  const auto drawPooled = [&](const GlProgram& program) {
    if (gpu->shapes.empty() || gpu->shapes[0] < 0) return;
    glBindVertexArray(pooledVertexArray);
    setInstanceLayout(instanceBuffer, 0);
    glUniform1i(program.uniform("uPooled"), 1);
    const GLsizei first = meshes.pool().shape(gpu->shapes[0]).first;
    glDrawElementsInstanced(GL_TRIANGLES, count, GL_UNSIGNED_INT,
                            reinterpret_cast<void*>(std::size_t(first) * sizeof(std::uint32_t)), 1);
    glUniform1i(program.uniform("uPooled"), 0);
  };
  // Batches; bodies skinned on the GPU (instanced, bent by the palette); bodies skinned on
  // the CPU (a rigid mesh drawn once); pooled batches.
  for (const int kind : {0, 1, 2, 3}) {
    glBindVertexArray(kind == 1 ? skinnedGpu->vertexArray : gpu->vertexArray);
    if (kind == 2) {
      setConstantInstance(one[0].model, one[0].color);
    } else {
      setInstanceLayout(instanceBuffer, kind == 1 ? 1 : 0);
    }
    glUniform1i(meshProgram.uniform("uSkinned"), kind == 1 ? 1 : 0);
    for (const bool seeThrough : {false, true}) {
      for (const GLuint texture : {GLuint(0), flatId}) {
        for (const GLuint shadow : {GLuint(0), shadowTexture}) {
          unbindAll();
          seeThrough ? blended() : opaque();
          bindUnit(0, GL_TEXTURE_2D, texture);
          bindUnit(1, GL_TEXTURE_2D, shadow);
          if (kind == 3) {
            drawPooled(meshProgram);
          } else if (kind == 2) {
            glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, nullptr);
          } else {
            glDrawElementsInstanced(GL_TRIANGLES, count, GL_UNSIGNED_INT, nullptr, 1);
          }
        }
      }
    }
  }
  glUniform1i(meshProgram.uniform("uSkinned"), 0);
  glBindVertexArray(gpu->vertexArray);
  setInstanceLayout(instanceBuffer, 0);
  for (const GLuint shadow : {GLuint(0), shadowTexture}) {
    // Reflective opaque batches, then water: the picture's copy, with and without its depth.
    unbindAll();
    opaque();
    bindUnit(1, GL_TEXTURE_2D, shadow);
    bindUnit(kCubeUnit, GL_TEXTURE_CUBE_MAP, cubeId);
    glDrawElementsInstanced(GL_TRIANGLES, count, GL_UNSIGNED_INT, nullptr, 1);
    for (const bool depth : {false, true}) {
      unbindAll();
      blended();
      bindUnit(1, GL_TEXTURE_2D, shadow);
      bindUnit(kSceneColorUnit, GL_TEXTURE_2D, odd.color());
      if (depth) {
        copyDepthFrom(odd);
        glBindFramebuffer(GL_FRAMEBUFFER, small.id());
      }
      glDrawElementsInstanced(GL_TRIANGLES, count, GL_UNSIGNED_INT, nullptr, 1);
    }
  }
  unbindAll();

  // The shadow casters, into the depth-only shadow map: batches, pooled batches and bodies
  // skinned on the GPU.
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer);
  opaque();
  if (shadowProgram.use()) {
    bindPool(shadowProgram);
    glBindVertexArray(gpu->vertexArray);
    setInstanceLayout(instanceBuffer, 0);
    glDrawElementsInstanced(GL_TRIANGLES, count, GL_UNSIGNED_INT, nullptr, 1);
    drawPooled(shadowProgram);
    glBindVertexArray(skinnedGpu->vertexArray);
    setInstanceLayout(instanceBuffer, 1);
    glUniform1i(shadowProgram.uniform("uSkinned"), 1);
    glDrawElementsInstanced(GL_TRIANGLES, count, GL_UNSIGNED_INT, nullptr, 1);
    glUniform1i(shadowProgram.uniform("uSkinned"), 0);
  }
  glBindVertexArray(0);

  // Sprites (particles and trails): blended over the depth without writing it.
  glBindFramebuffer(GL_FRAMEBUFFER, small.id());
  std::vector<GlVertex> sprite(3, GlVertex{{0, 0, 0}, {0, 1, 0}, {1, 1, 1, 1}, {0, 0}});
  if (spriteProgram.use()) {
    blended();
    glEnable(GL_DEPTH_TEST);
    glBindVertexArray(spriteVertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, spriteBuffer);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(sprite.size() * sizeof(GlVertex)), sprite.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, 3);
  }
  // The sky and the filters: one screen triangle over the depth, a filter reading a copy of
  // the picture.
  glDisable(GL_BLEND);
  for (GlProgram* program : {&skyProgram, &tintProgram, &blurProgram}) {
    if (!program->use()) continue;
    bindUnit(0, GL_TEXTURE_2D, program == &skyProgram ? 0 : odd.scratch());
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glBindVertexArray(emptyVertexArray);
    glDrawArrays(GL_TRIANGLES, 0, 3);
  }
  unbindAll();
  // The interface: one letter.
  OverlayLabel label;
  label.rect = {0, 0, 4, 4};
  label.text = "0";
  label.style.fontSize = 4;
  interface.draw({}, {label}, small.width(), small.height());
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
  glUseProgram(0);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // The driver's work is done by the time the draws are finished.
  glFinish();
  // The shadow map is made at its real size when a view first casts shadows, the depth copy
  // at the picture's size when water first needs it.
  deleteShadowMap();
  deleteDepthCopy();
}

}  // namespace engine
