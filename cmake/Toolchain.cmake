# Compiler launcher, linker and sanitizers shared by every target of the project.
find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CCACHE_PROGRAM})
endif()

find_program(MOLD_PROGRAM mold)
if(MOLD_PROGRAM AND NOT EMSCRIPTEN)
  add_link_options(-fuse-ld=mold)
endif()

# GCC's "undefined" leaves out float-to-integer conversions out of range, which is how damaged
# data once turned into wild counts; the sanitizer build checks them too.
if(SCOPEHUNT_SANITIZE AND NOT EMSCRIPTEN)
  add_compile_options(-fsanitize=address,undefined,float-cast-overflow -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined,float-cast-overflow)
  add_link_options(-fsanitize=address,undefined,float-cast-overflow)
endif()

# Warnings are errors in our own code only; library headers come in as system includes.
set(SCOPEHUNT_WARNINGS -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Werror)

# The browser build: WebAssembly with threads (the navigation meshes and the analytics log are
# written off the frame, so the page is served cross-origin isolated) and exceptions through
# JavaScript (this toolchain's WebAssembly exceptions are never caught in a threaded build),
# and tail calls, which the coroutines' hand-over from one to the next compiles to.
# The toolchain's C++ library names its coroutines "experimental", and the JavaScript written
# inline names its arguments $0, $1, ...
if(EMSCRIPTEN)
  add_compile_options(-pthread -fexceptions -mtail-call)
  list(APPEND SCOPEHUNT_WARNINGS -Wno-deprecated-experimental-coroutine
       -Wno-dollar-in-identifier-extension)
  add_link_options(-pthread -fexceptions -mtail-call)
endif()
