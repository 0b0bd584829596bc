// The software rasteriser and the window library keep some allocations for the life of the
// process (compiled shader code among them); the leak checker looks past those, not ours.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:swrast_dri.so\n"
         "leak:libLLVM\n"
         "leak:libEGL_mesa.so\n"
         "leak:libgallium\n"
         "leak:libglapi.so\n"
         "leak:libSDL2\n";
}
