#include "prefs/browser_storage.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif

namespace engine {

void persistBrowserStorage() {
#ifdef __EMSCRIPTEN__
  // The page's script (web/pre.js) owns the mount; a page without it keeps files in memory.
  // Asked of the page's thread without waiting for it: a worker's write (a navigation mesh
  // stored) must not wait on a page thread that may be waiting on that worker.
  MAIN_THREAD_ASYNC_EM_ASM({
    if (Module.persistSave) Module.persistSave();
  });
#endif
}

}  // namespace engine
