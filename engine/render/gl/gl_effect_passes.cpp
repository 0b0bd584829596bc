// The GL backend's sky, sprites (particles and trails) and camera filters.

#include "render/gl/gl_backend_state.h"

#include <algorithm>

#include "core/time.h"
#include "render/color_tint_filter.h"
#include "render/particle_system.h"
#include "render/radial_blur_filter.h"
#include "render/render_settings.h"
#include "render/trail_renderer.h"

namespace engine {

// The sky and the camera filters cover the view with one triangle made in the vertex shader,
// drawn over everything without touching the depth.
void GlRenderBackend::State::drawScreenTriangle() {
  // These states are not put back here. drawFilters turns depth writes on again after its loop,
  // and drawSprites sets the depth test it needs itself.
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  // The array has no attributes, but core profile OpenGL still requires one to be bound for a
  // draw.
  glBindVertexArray(emptyVertexArray);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  current.drawCalls += 1;
  current.triangles += 1;
}

void GlRenderBackend::State::drawSky(const RenderView& view) {
  if (!skyProgram.use()) return;
  glm::mat4 rotationOnly = view.view;
  // Dropping the camera's position keeps the sky from shifting as the camera moves; the inverse
  // then turns a place on the screen into a view direction.
  rotationOnly[3] = glm::vec4(0, 0, 0, 1);
  const glm::mat4 inverse = glm::inverse(view.projection * rotationOnly);
  glUniformMatrix4fv(skyProgram.uniform("uInverseViewProjection"), 1, GL_FALSE,
                     glm::value_ptr(inverse));
  // The skybox is read without a check, so call this only for a view that has one.
  const Material& sky = *view.skybox;
  const glm::vec3 tint =
      sky.hasProperty("_Tint") ? glm::vec3(sky.getColor("_Tint")) : kDefaultSkyTint;
  const glm::vec3 haze =
      RenderSettings::fog() ? glm::vec3(RenderSettings::fogColor()) : glm::vec3(0.9f, 0.92f, 0.95f);
  // The horizon is 35% tint and 65% haze: the default tint without fog gives about (0.77, 0.84,
  // 0.92).
  const glm::vec3 horizon = glm::mix(tint, haze, 0.65f);
  glUniform3fv(skyProgram.uniform("uTint"), 1, glm::value_ptr(tint));
  glUniform3fv(skyProgram.uniform("uHorizon"), 1, glm::value_ptr(horizon));
  glUniform3fv(skyProgram.uniform("uSunDirection"), 1, glm::value_ptr(kSunDirection));
  glUniform1f(skyProgram.uniform("uRotation"), sky.getFloat("_Rotation"));
  drawScreenTriangle();
}

void GlRenderBackend::State::drawSprites(const std::vector<GlVertex>& vertices, bool round,
                                         const RenderView& view) {
  if (vertices.empty() || !spriteProgram.use()) return;
  setSceneUniforms(spriteProgram, view);
  glUniform1i(spriteProgram.uniform("uRound"), round ? 1 : 0);
  glEnable(GL_BLEND);
  // Alpha has its own factors so that coverage adds up: 0.5 drawn over 0.5 gives 0.75, where the
  // colour factors would give 0.5.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_DEPTH_TEST);
  // Solid surfaces still hide sprites, but sprites do not hide one another. They blend in the
  // order of the vertices, which are not sorted here.
  glDepthMask(GL_FALSE);
  glBindVertexArray(spriteVertexArray);
  glBindBuffer(GL_ARRAY_BUFFER, spriteBuffer);
  // Particles and trails share this buffer. Giving it new storage on each call lets the driver
  // keep the data of an earlier draw that is still pending.
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(GlVertex)), vertices.data(),
               GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, GLsizei(vertices.size()));
  current.drawCalls += 1;
  current.triangles += vertices.size() / 3;
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
}

void GlRenderBackend::State::pushQuad(std::vector<GlVertex>& out, const glm::vec3 corners[4],
                                      const glm::vec4 colors[4]) {
  static constexpr float kUv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  GlVertex v[4];
  for (int k = 0; k < 4; ++k) {
    v[k] = {{corners[k].x, corners[k].y, corners[k].z},
            {0, 1, 0},
            {colors[k].r, colors[k].g, colors[k].b, colors[k].a},
            {kUv[k][0], kUv[k][1]}};
  }
  // Two triangles share the diagonal from corner 0 to corner 2, so the corners must run around the
  // quad; a crossed order would fold it.
  out.insert(out.end(), {v[0], v[1], v[2], v[0], v[2], v[3]});
}

void GlRenderBackend::State::drawParticles(const RenderView& view) {
  scratchVertices.clear();
  // The columns of the inverse view matrix are the camera's right, up and forward axes and its
  // position in the world, so quads built on the first two lie parallel to the screen.
  const glm::mat4 cameraToWorld = glm::inverse(view.view);
  const glm::vec3 right(cameraToWorld[0]);
  const glm::vec3 up(cameraToWorld[1]);
  const glm::vec3 eye(cameraToWorld[3]);
  for (const ParticleSystem* system : view.particleSystems) {
    // The tint multiplies each particle's own colour, so a system without a material keeps its
    // colours unchanged.
    const glm::vec4 tint = system->material ? system->material->color() : glm::vec4(1.0f);
    const bool world = system->simulationSpace == SimulationSpace::World;
    for (const Particle& p : system->particles()) {
      const glm::vec3 centre = system->worldPosition(p);
      glm::vec3 r = right * (p.size * 0.5f);
      glm::vec3 u = up * (p.size * 0.5f);
      if (system->streakSeconds > 0.0f) {
        // A streak: the quad runs along the motion and turns its width toward the eye.
        const glm::vec3 motion =
            (world ? p.velocity : system->transform()->transformDirection(p.velocity)) *
            system->streakSeconds;
        const glm::vec3 side = glm::cross(motion, eye - centre);
        // A streak must be longer than the particle is wide: 10 m/s over 0.05 s gives 0.5 m, which
        // stretches a 0.1 m particle but leaves a 0.6 m one facing the screen. The second test
        // rejects motion straight along the line of sight, where the side has no direction to
        // normalise.
        if (glm::dot(motion, motion) > p.size * p.size && glm::dot(side, side) > 1e-12f) {
          // Half the motion goes each way, so the streak stays centred on the particle.
          u = motion * 0.5f;
          r = glm::normalize(side) * (p.size * 0.5f);
        }
      }
      const glm::vec3 corners[4] = {centre - r - u, centre + r - u, centre + r + u, centre - r + u};
      const glm::vec4 c = p.color * tint;
      const glm::vec4 colors[4] = {c, c, c, c};
      pushQuad(scratchVertices, corners, colors);
    }
  }
  // The particles of all the view's systems go out in one draw call.
  drawSprites(scratchVertices, true, view);
}

void GlRenderBackend::State::drawTrails(const RenderView& view) {
  scratchVertices.clear();
  const glm::vec3 eye = glm::vec3(glm::inverse(view.view)[3]);
  // Ages are taken at draw time, so point times must come from this same clock.
  const double now = Time::time();
  for (const TrailRenderer* trail : view.trails) {
    const auto& points = trail->points();
    const glm::vec4 tint =
        trail->sharedMaterial() ? trail->sharedMaterial()->color() : glm::vec4(1.0f);
    // Adding 1 to i, rather than subtracting 1 from the unsigned size, keeps an empty trail from
    // wrapping around; a single point draws nothing either.
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
      const glm::vec3 a = points[i].position;
      const glm::vec3 b = points[i + 1].position;
      const glm::vec3 along = b - a;
      // Points closer than about 0.01 mm give no usable direction, and the next test skips
      // segments seen end-on. Both would make the normalise below divide by almost zero.
      if (glm::dot(along, along) < 1e-10f) continue;
      glm::vec3 side = glm::cross(along, eye - a);
      if (glm::dot(side, side) < 1e-10f) continue;
      side = glm::normalize(side);
      const double ageA = now - points[i].time;
      const double ageB = now - points[i + 1].time;
      // Each end gets the width and colour of its own age, so the quad tapers and fades along its
      // length.
      const glm::vec3 wa = side * (trail->widthAt(ageA) * 0.5f);
      const glm::vec3 wb = side * (trail->widthAt(ageB) * 0.5f);
      const glm::vec4 ca = trail->colorAt(ageA) * tint;
      const glm::vec4 cb = trail->colorAt(ageB) * tint;
      // Both corners of one end come first and the far end follows in reverse, which gives
      // pushQuad its order around the quad.
      const glm::vec3 corners[4] = {a - wa, a + wa, b + wb, b - wb};
      const glm::vec4 colors[4] = {ca, ca, cb, cb};
      pushQuad(scratchVertices, corners, colors);
    }
  }
  drawSprites(scratchVertices, false, view);
}

void GlRenderBackend::State::drawFilters(const RenderView& view) {
  for (const CameraFilter* filter : view.filters) {
    const auto* tint = dynamic_cast<const ColorTintFilter*>(filter);
    const auto* blur = dynamic_cast<const RadialBlurFilter*>(filter);
    const GlProgram* program = tint ? &tintProgram : blur ? &blurProgram : nullptr;
    // An unknown kind of filter or an unusable program skips only that filter; the later ones
    // still run.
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
    // Sampling a texture while drawing into it is undefined, hence the copy. It is taken for each
    // filter, so the second one sees the first one's result. The call reads the bound read
    // framebuffer, which must be the 3D picture, and keeps the same x and y so that pixels stay in
    // place.
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, x, y, x, y, w, h);
    glUniform1i(program->uniform("uSource"), 0);
    const float width = float(picture3d.width());
    const float height = float(picture3d.height());
    // The view's rectangle as fractions of the whole picture: the right half of 1920 x 1080 is
    // (0.5, 0, 0.5, 1).
    glUniform4f(program->uniform("uRegion"), float(x) / width, float(y) / height, float(w) / width,
                float(h) / height);
    glUniformMatrix4fv(program->uniform("uInverseViewProjection"), 1, GL_FALSE,
                       glm::value_ptr(glm::mat4(1.0f)));
    if (tint) {
      glUniform3fv(program->uniform("uColor"), 1, glm::value_ptr(glm::vec3(tint->color)));
      glUniform1f(program->uniform("uStrength"), tint->strength);
    } else {
      glUniform2fv(program->uniform("uCenter"), 1, glm::value_ptr(blur->center));
      glUniform1f(program->uniform("uStrength"), std::clamp(blur->strength, 0.0f, 1.0f));
      // At least one sample is taken, and the cap of 32 bounds the cost per pixel: 0 becomes 1 and
      // 100 becomes 32.
      glUniform1i(program->uniform("uSamples"), std::clamp(blur->sampleCount, 1, 32));
    }
    drawScreenTriangle();
  }
  glBindTexture(GL_TEXTURE_2D, 0);
  // With depth writes left off, a later clear of the depth buffer would have no effect.
  glDepthMask(GL_TRUE);
  // Released after the loop because all the filters share the one copy.
  if (releaseCopies) scene().releaseScratch();
}

}  // namespace engine
