/*
 * Builds an OpenGL ES 3 context through EGL with no window or surface, and leaves it current on
 * the calling thread. The factory makes the object first and fills in its handles as each EGL step
 * succeeds, so an early return destroys the object and the destructor undoes just the steps that
 * were reached. In a page built with Emscripten the factory returns nullptr with a reason.
 */
#include "render/gl/offscreen_gl_context.h"

#ifdef __EMSCRIPTEN__

namespace engine {

// A page has no EGL: it draws only into its canvas.
OffscreenGlContext::~OffscreenGlContext() {
  (void)display_;
  (void)context_;
}

std::unique_ptr<OffscreenGlContext> OffscreenGlContext::create(std::string& error) {
  error = "a page draws only into its canvas";
  return nullptr;
}

}  // namespace engine

#else

#include <epoxy/egl.h>
#include <epoxy/gl.h>

#include <fmt/format.h>

namespace engine {

namespace {

std::string eglErrorText(const char* step) {
  // eglGetError reports on the thread's latest EGL call and resets it, so this has to run straight
  // after the step that failed.
  return fmt::format("{} failed (EGL error 0x{:04x})", step, unsigned(eglGetError()));
}

}  // namespace

OffscreenGlContext::~OffscreenGlContext() {
  auto display = static_cast<EGLDisplay>(display_);
  // The display is null until eglInitialize has succeeded, so there is nothing to release.
  if (!display) return;
  // EGL puts off destroying a context that is still current, so it is unbound first.
  eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  if (context_) eglDestroyContext(display, static_cast<EGLContext>(context_));
  eglTerminate(display);
}

std::unique_ptr<OffscreenGlContext> OffscreenGlContext::create(std::string& error) {
  // The constructor is private, which std::make_unique could not reach.
  std::unique_ptr<OffscreenGlContext> result(new OffscreenGlContext());
  // The default display needs an X server; the surfaceless platform needs nothing.
  if (!epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_MESA_platform_surfaceless")) {
    error = "EGL has no surfaceless platform (install the Mesa EGL driver and libgl1-mesa-dri)";
    return nullptr;
  }
  EGLDisplay display =
      eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  if (display == EGL_NO_DISPLAY) {
    error = eglErrorText("eglGetPlatformDisplayEXT(surfaceless)");
    return nullptr;
  }
  EGLint major = 0;
  EGLint minor = 0;
  if (!eglInitialize(display, &major, &minor)) {
    error = eglErrorText("eglInitialize") + " (is libgl1-mesa-dri installed?)";
    return nullptr;
  }
  result->display_ = display;

  // Surfaceless configurations offer no window surfaces, which eglChooseConfig asks for
  // unless told otherwise.
  const EGLint configAttributes[] = {
      EGL_RED_SIZE,     8, EGL_GREEN_SIZE, 8,  EGL_BLUE_SIZE,       8,
      EGL_ALPHA_SIZE,   8, EGL_DEPTH_SIZE, 24, EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT,
      EGL_SURFACE_TYPE, 0, EGL_NONE};
  EGLConfig config = nullptr;
  EGLint configCount = 0;
  // eglChooseConfig also succeeds when nothing matches, so the count is checked too.
  if (!eglChooseConfig(display, configAttributes, &config, 1, &configCount) || configCount < 1) {
    error = "no EGL configuration with RGBA8, depth 24 and OpenGL ES 3";
    return nullptr;
  }
  // The bound API is kept per thread and decides which kind of context eglCreateContext makes, so
  // this comes before it.
  if (!eglBindAPI(EGL_OPENGL_ES_API)) {
    error = eglErrorText("eglBindAPI(OpenGL ES)");
    return nullptr;
  }
  const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0,
                                      EGL_NONE};
  EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
  if (context == EGL_NO_CONTEXT) {
    error = eglErrorText("eglCreateContext(OpenGL ES 3.0)");
    return nullptr;
  }
  // Stored before it is made current, so that a failure there still destroys it.
  result->context_ = context;
  if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
    error = eglErrorText("eglMakeCurrent without a surface");
    return nullptr;
  }
  // glGetString needs a current context.
  const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  result->renderer_ = name ? name : "unknown";
  return result;
}

}  // namespace engine

#endif
