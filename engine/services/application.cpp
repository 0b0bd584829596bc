/*
 * Passes quit requests to the running engine, warning when there is none, and hands links to the
 * link opener, returning its answer.
 */
#include "services/application.h"

#include "core/engine.h"
#include "core/log.h"
#include "services/link_opener.h"

namespace engine {

void Application::quit() {
  Engine* engine = Engine::currentOrNull();
  if (!engine) {
    Log::warning("quit asked for with no engine running");
    return;
  }
  engine->requestQuit();
}

bool Application::openURL(std::string_view url) {
  return LinkOpener::open(url);
}

}  // namespace engine
