// The software rasteriser keeps some allocations for the life of the process (its compiled
// shader code among them); the leak checker is told to look past them, not past ours.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:swrast_dri.so\nleak:libLLVM\nleak:libEGL_mesa.so\nleak:libgallium\n";
}
