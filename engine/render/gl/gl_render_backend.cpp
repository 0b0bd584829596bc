/*
 * Draws each frame into an offscreen picture, then copies it to the window or leaves it there to
 * be read back. create() checks the context and builds the programs; after that a frame is
 * beginFrame(), drawView() for each view, then endFrame(). The 3D views go to a smaller target
 * when the render scale is below 1, and endFrame() stretches that over the picture before the
 * interface is drawn. Everything is shared through State, where haveFrame tells whether the
 * picture may be read. Reads asked for with readPixelsLater() are served at the start of the next
 * beginFrame().
 */
#include "render/gl/gl_render_backend.h"

#include <algorithm>
#include <cmath>

#include "core/engine.h"
#include "render/camera.h"
#include "render/gl/gl_backend_state.h"
#include "render/gl/gl_shaders.h"
#include "render/gl/picture_writer.h"
#include "render/quality_settings.h"
#include "render/render_system.h"
#include "ui/ui_system.h"

namespace engine {
namespace {

// Handed to the interface renderer's init(); create() fails when that returns false.
constexpr const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

}  // namespace

// A view's pixel rectangle on the 3D picture.
void GlRenderBackend::State::scaledViewport(const RenderView& view, int& x, int& y, int& w,
                                            int& h) const {
  // Position and size are rounded separately, halves away from zero: at scale 0.5, x = 101 gives
  // 50.5 and so 51, and a width of 333 gives 166.5 and so 167. The size never falls below one
  // pixel, so a tiny view still has a rectangle to draw in.
  x = int(std::lround(float(view.x) * sceneScale));
  y = int(std::lround(float(view.y) * sceneScale));
  w = std::max(1, int(std::lround(float(view.width) * sceneScale)));
  h = std::max(1, int(std::lround(float(view.height) * sceneScale)));
}

void GlRenderBackend::State::setSceneUniforms(const GlProgram& program,
                                              const RenderView& view) const {
  // The view matrix is applied to a point first, then the projection. glUniform calls act on the
  // current program, so the caller must have made this one current.
  const glm::mat4 viewProjection = view.projection * view.view;
  glUniformMatrix4fv(program.uniform("uViewProjection"), 1, GL_FALSE,
                     glm::value_ptr(viewProjection));
}

GlRenderBackend::GlRenderBackend(std::unique_ptr<State> state) : state_(std::move(state)) {}

// Defined here, where State is a complete type, because unique_ptr needs that to delete it.
GlRenderBackend::~GlRenderBackend() = default;

std::unique_ptr<GlRenderBackend> GlRenderBackend::create(Target target,
                                                         std::function<void()> present,
                                                         std::string& error) {
  // glGetString gives null when no context is current, so this is tested before anything else asks
  // GL a question.
  const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  if (!version) {
    error = "no OpenGL context is current";
    return nullptr;
  }
  // The version comes as major * 10 + minor, so 3.0 is 30 and 3.2 is 32.
  if (epoxy_gl_version() < 30) {
    error = std::string("OpenGL ES 3.0 or later is needed; the context offers ") + version;
    return nullptr;
  }
  auto state = std::make_unique<State>();
  state->target = target;
  state->present = std::move(present);
  const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  state->rendererString = name ? name : "unknown";
  // The chain stops at the first failure, and the programs after it are not tried. Returning null
  // then destroys the state along with whatever was built.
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
  // Both programs read the bodies' bones from the palette at uniform buffer binding 0.
  for (const GlProgram* program : {&state->meshProgram, &state->shadowProgram}) {
    const GLuint block = glGetUniformBlockIndex(program->id(), "BonePalette");
    if (block != GL_INVALID_INDEX) glUniformBlockBinding(program->id(), block, 0);
  }
  glGenVertexArrays(1, &state->emptyVertexArray);
  glGenVertexArrays(1, &state->skinVertexArray);
  glGenVertexArrays(1, &state->spriteVertexArray);
  glGenVertexArrays(1, &state->pooledVertexArray);
  glGenBuffers(1, &state->instanceBuffer);
  glGenBuffers(1, &state->skinBuffer);
  glGenBuffers(1, &state->spriteBuffer);
  glGenBuffers(1, &state->skinInstanceBuffer);
  // A vertex array remembers which buffer was bound when its attributes were set, so spriteBuffer
  // has to be bound before the layout is described.
  glBindVertexArray(state->spriteVertexArray);
  glBindBuffer(GL_ARRAY_BUFFER, state->spriteBuffer);
  GlMeshCache::bindVertexLayout();
  glBindVertexArray(0);
  state->warmUp();
  // Every program is built: the driver may drop its compiler's tables (a software driver
  // keeps megabytes of them), made again should anything be compiled later.
  glReleaseShaderCompiler();
  return std::unique_ptr<GlRenderBackend>(new GlRenderBackend(std::move(state)));
}

void GlRenderBackend::beginFrame(int screenWidth, int screenHeight) {
  // Pictures asked of the last frame are read before it is drawn over.
  deliverPixels();
  State& s = *state_;
  // A window with no area still gets a picture of one pixel, so later sizes are never zero.
  const int width = std::max(screenWidth, 1);
  const int height = std::max(screenHeight, 1);
  // A resized picture no longer holds a finished frame, so reads return nothing until endFrame()
  // completes one.
  if (s.picture.resize(width, height)) s.haveFrame = false;
  s.sceneScale = QualitySettings::renderScale();
  if (s.sceneScale < 1.0f) {
    // For example, 1280 x 720 at a scale of 0.75 gives a 960 x 540 target.
    s.reduced.resize(std::max(1, int(std::lround(float(width) * s.sceneScale))),
                     std::max(1, int(std::lround(float(height) * s.sceneScale))));
  }
  // The counters start again here, while lastFrame() goes on showing the previous frame until
  // endFrame() replaces it.
  s.current = {};
  ++s.frame;
  const RenderSystem* render = RenderSystem::find();
  // When frames are drawn only on demand, the extra copies are freed at the start of each one
  // instead of being held through the idle time between them.
  s.releaseCopies = render && render->drawOnDemand();
  if (s.releaseCopies) {
    s.deleteDepthCopy();
    s.picture.releaseScratch();
    s.reduced.releaseScratch();
  }
  GlFramebuffer& scene = s.scene();
  glBindFramebuffer(GL_FRAMEBUFFER, scene.id());
  glViewport(0, 0, scene.width(), scene.height());
  // glClear obeys the scissor box and the depth mask, so either one left over from earlier drawing
  // would leave part of the old picture or its depth in place.
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void GlRenderBackend::drawView(const RenderView& view) {
  State& s = *state_;
  // A view without a camera is skipped and not counted.
  if (!view.camera) return;
  ++s.current.cameras;
  int x = 0;
  int y = 0;
  int w = 1;
  int h = 1;
  s.scaledViewport(view, x, y, w, h);
  glBindFramebuffer(GL_FRAMEBUFFER, s.scene().id());
  glViewport(x, y, w, h);
  // The viewport does not limit glClear but the scissor does; it keeps this view's clear from
  // wiping the views beside it.
  glScissor(x, y, w, h);
  glEnable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  const Color background = view.camera->backgroundColor();
  glClearColor(background.r, background.g, background.b, 1.0f);
  switch (view.camera->clearFlags()) {
    // Color is cleared here too, so the background color shows when the view has no skybox.
    case ClearFlags::Skybox:
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      if (view.skybox) s.drawSky(view);
      break;
    case ClearFlags::SolidColor:
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      break;
    // Color from earlier cameras stays, and this view is drawn on top of it whatever its depth
    // was.
    case ClearFlags::DepthOnly:
      glClear(GL_DEPTH_BUFFER_BIT);
      break;
    case ClearFlags::Nothing:
      break;
  }
  // Set after the switch, so the meshes start from this state whatever drawing the sky left
  // behind. GL_LEQUAL lets a surface at exactly the stored depth through.
  glDisable(GL_CULL_FACE);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  // A camera that renders a depth texture lends it to the see-through water it sees.
  s.viewDepthTexture = view.camera->depthTextureMode() != DepthTextureMode::None;
  s.viewClipPlanes = {view.camera->nearClipPlane(), view.camera->farClipPlane()};
  // Kept in pixels of the scaled target, not of the screen.
  s.viewRect = {float(x), float(y), float(w), float(h)};
  if (s.meshProgram.id()) {
    // The fourth column of the inverse view matrix is the camera's position in the world. Meshes
    // are gathered and prepared before the shadow pass, and that pass runs before the color pass,
    // which takes its shadow uniforms afterwards.
    s.gatherMeshes(view, glm::vec3(glm::inverse(view.view)[3]));
    s.prepareMeshes();
    s.prepareSkinned(view);
    s.drawShadowCasters(view);
    // Back to the camera's own picture after the shadow map.
    glBindFramebuffer(GL_FRAMEBUFFER, s.scene().id());
    glViewport(x, y, w, h);
    glScissor(x, y, w, h);
    glEnable(GL_SCISSOR_TEST);
    glEnable(GL_DEPTH_TEST);
    // The program must be current before the two uniform calls below, since they write to
    // whichever program is in use.
    s.meshProgram.use();
    s.setMeshUniforms(view);
    s.setShadowUniforms();
    s.drawMeshes();
    s.drawSkinned(view);
  }
  s.drawTrails(view);
  s.drawParticles(view);
  // Filters come last, when the meshes, trails and particles are already in the picture.
  s.drawFilters(view);
  // Blits are cut by the scissor too, so leaving it on would crop the copies endFrame() makes to
  // this view's rectangle.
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
  // The interface is drawn at full screen size whatever the render scale, and is left out when
  // there is no engine or no UI system.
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
  // Every frame, not every so many: a run that draws only the frames it keeps pictures of
  // draws a few dozen in all, and would otherwise keep every level's meshes to the end.
  s.meshes.collect(s.frame);
  s.textures.collect(s.frame);
  // Counted after collect(), so the figures show what is still held once unused entries have gone.
  s.current.meshesHeld = s.meshes.size();
  s.current.texturesHeld = s.textures.size();
  s.current.copiesHeld = int(s.depthCopyTexture != 0) + int(s.colorCopy.id() != 0) +
                         int(s.picture.holdsScratch()) + int(s.reduced.holdsScratch());
  s.last = s.current;
  // Source and target are the same size, so GL_NEAREST copies pixel for pixel. The picture itself
  // is kept, which lets it be read after presenting, when the window's own buffer can no longer be
  // relied on.
  if (s.target == Target::Window) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, s.picture.id());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (s.present) s.present();
  } else {
    // Nothing is presented here, so the queued commands are pushed to the driver without waiting
    // for them to finish.
    glFlush();
  }
}

// Returns tightly packed RGB with the bottom row first, as GL orders rows, or an empty vector when
// there is no finished frame.
std::vector<std::uint8_t> GlRenderBackend::readPixels() const {
  const State& s = *state_;
  if (!s.haveFrame) return {};
  const int width = s.picture.width();
  const int height = s.picture.height();
  // RGBA is the one read every GL has; it is read a strip of rows at a time and kept as RGB,
  // so a frame kept for a picture holds three bytes a pixel and never four.
  constexpr int kStripRows = 16;
  const std::size_t pixelsPerRow = std::size_t(width);
  std::vector<std::uint8_t> rgb(pixelsPerRow * std::size_t(height) * 3);
  std::vector<std::uint8_t> strip(pixelsPerRow * kStripRows * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, s.picture.id());
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  for (int y = 0; y < height; y += kStripRows) {
    // The last strip may be short: with a height of 100 the strips start at 0, 16 and so on up to
    // 96, and the one at 96 has 4 rows.
    const int rows = std::min(kStripRows, height - y);
    glReadPixels(0, y, width, rows, GL_RGBA, GL_UNSIGNED_BYTE, strip.data());
    // The picture is opaque whatever blending left in its alpha, which is dropped.
    std::uint8_t* to = rgb.data() + pixelsPerRow * std::size_t(y) * 3;
    for (std::size_t i = 0; i < pixelsPerRow * std::size_t(rows); ++i) {
      to[i * 3] = strip[i * 4];
      to[i * 3 + 1] = strip[i * 4 + 1];
      to[i * 3 + 2] = strip[i * 4 + 2];
    }
  }
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  return rgb;
}

// On false the callback is dropped and will not be called. Otherwise it waits for deliverPixels(),
// which beginFrame() runs before it can resize the picture, so the size passed on matches the
// pixels.
bool GlRenderBackend::readPixelsLater(PixelsReady ready) {
  if (!state_->haveFrame) return false;
  state_->pixelsWanted.push_back(std::move(ready));
  return true;
}

void GlRenderBackend::deliverPixels() {
  State& s = *state_;
  if (s.pixelsWanted.empty()) return;
  // The list is taken out before any callback runs, so one that asks for pixels again joins the
  // next delivery and does not change the vector being walked. A single read serves all the
  // requests.
  std::vector<PixelsReady> wanted = std::move(s.pixelsWanted);
  s.pixelsWanted.clear();
  const int width = s.picture.width();
  const int height = s.picture.height();
  std::vector<std::uint8_t> pixels = readPixels();
  for (std::size_t i = 0; i < wanted.size(); ++i) {
    // The last one takes the pixels; any before it get copies.
    wanted[i](i + 1 < wanted.size() ? pixels : std::move(pixels), width, height);
  }
}

bool GlRenderBackend::captureFrame(const std::string& path, std::string& error) const {
  std::vector<std::uint8_t> pixels = readPixels();
  // The picture is at least one pixel in size, so an empty result can only mean there is no
  // finished frame.
  if (pixels.empty()) {
    error = "no frame has been drawn yet";
    return false;
  }
  if (!writePng(path, pixels, state_->picture.width(), state_->picture.height())) {
    error = "cannot write " + path;
    return false;
  }
  return true;
}

// Width and height read as 0 whenever readPixels() would return nothing, including between a
// resize and the end of the next frame.
int GlRenderBackend::frameWidth() const {
  return state_->haveFrame ? state_->picture.width() : 0;
}

int GlRenderBackend::frameHeight() const {
  return state_->haveFrame ? state_->picture.height() : 0;
}

// The reference is to a record that each endFrame() overwrites; copy it to compare frames.
const GlFrameStats& GlRenderBackend::lastFrame() const {
  return state_->last;
}

void GlRenderBackend::setDrawInterface(bool draw) {
  // Read in endFrame(), so a change made between beginFrame() and endFrame() already counts for
  // that frame.
  state_->drawInterface = draw;
}

void GlRenderBackend::setPooledBatches(bool pooled) {
  state_->pooledBatches = pooled;
}

std::string GlRenderBackend::rendererName() const {
  return state_->rendererString;
}

}  // namespace engine
