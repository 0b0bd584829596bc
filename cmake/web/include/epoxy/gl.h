#pragma once
// The browser build draws with WebGL 2, which is OpenGL ES 3.0: its functions are linked
// directly, so the desktop's function loader has nothing to do.
#include <GLES3/gl3.h>

// The extensions' header needs the core types above first.
#include <GLES2/gl2ext.h>

// A WebGL 2 context is asked for when the canvas opens, so this is what it has.
inline int epoxy_gl_version() {
  return 30;
}
