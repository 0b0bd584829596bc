#include "prefs/browser_storage.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif

namespace engine {

void persistBrowserStorage() {
#ifdef __EMSCRIPTEN__
  // The page's script (web/pre.js) owns the mount; a page without it keeps files in memory.
  MAIN_THREAD_EM_ASM({
    if (Module.persistSave) Module.persistSave();
  });
#endif
}

}  // namespace engine
