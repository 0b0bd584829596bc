#pragma once

// The GL driver (the software rasteriser and its LLVM) keeps some allocations for the life of
// the process (compiled shader code among them); the leak checker looks past those only, so
// a leak of ours or of the window library still shows. On an X display (make test's Xvfb)
// the window library also opens a D-Bus connection kept to the end. Included by one source
// file of each test executable that draws with GL.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:swrast_dri.so\n"
         "leak:libLLVM\n"
         "leak:libEGL_mesa.so\n"
         "leak:libgallium\n"
         "leak:libglapi.so\n"
         "leak:libdbus-1.so\n";
}
