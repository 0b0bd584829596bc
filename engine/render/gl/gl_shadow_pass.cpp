// The sun's shadow map of the GL backend: the casters drawn as the sun sees them.

#include "render/gl/gl_backend_state.h"

#include <glm/gtc/matrix_transform.hpp>

#include "core/log.h"
#include "render/camera.h"
#include "render/quality_settings.h"

namespace engine {

// The opaque batches that cast shadows, into the shadow map as the sun sees them.
void GlRenderBackend::State::drawShadowCasters(const RenderView& view) {
  shadowsOn = false;
  const QualityLevel& quality = QualitySettings::current();
  if (!quality.shadows || quality.shadowDistance <= 0.0f || !shadowProgram.id()) return;
  // One shadow map a frame, for the main view: a software rasteriser pays for every texel.
  const Camera* main = Camera::main();
  if (main && view.camera != main) return;
  std::size_t casters = 0;
  for (std::size_t k = 0; k < opaqueCount; ++k) casters += draws[k].casts ? 1 : 0;
  casters += skinShadows.size();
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
  bindPool(shadowProgram);
  std::size_t i = 0;
  while (i < opaqueCount) {
    std::size_t j = i + 1;
    while (j < opaqueCount && sameBatch(draws[j], draws[i])) ++j;
    if (draws[i].casts) drawBatch(i, j, shadowProgram);
    i = j;
  }
  // Bodies cast theirs with their lighter mesh, bent on the GPU as they are drawn.
  drawSkinBatches(skinShadows, skinDraws.size(), shadowProgram, false);
  glBindVertexArray(0);
  shadowsOn = true;
}

void GlRenderBackend::State::createShadowMap(int size) {
  glGenTextures(1, &shadowTexture);
  glBindTexture(GL_TEXTURE_2D, shadowTexture);
  // Sixteen bits hold the sun's depth finer than the smallest bias the casters are compared
  // with (1/65535 of the map's 700 m against 0.0008), in half a 24-bit map's memory.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, size, size, 0, GL_DEPTH_COMPONENT,
               GL_UNSIGNED_SHORT, nullptr);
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

void GlRenderBackend::State::deleteShadowMap() {
  if (shadowFramebuffer) glDeleteFramebuffers(1, &shadowFramebuffer);
  if (shadowTexture) glDeleteTextures(1, &shadowTexture);
  shadowFramebuffer = 0;
  shadowTexture = 0;
}

// Needs meshProgram in use, since glUniform calls write to the current program. The map goes on
// unit 1, and unit 0 is made active again for the binds that follow.
void GlRenderBackend::State::setShadowUniforms() {
  glUniform1i(meshProgram.uniform("uShadows"), shadowsOn ? 1 : 0);
  glUniform1i(meshProgram.uniform("uShadowMap"), 1);
  glUniformMatrix4fv(meshProgram.uniform("uLightViewProjection"), 1, GL_FALSE,
                     glm::value_ptr(lightViewProjection));
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, shadowsOn ? shadowTexture : 0);
  glActiveTexture(GL_TEXTURE0);
}

}  // namespace engine
