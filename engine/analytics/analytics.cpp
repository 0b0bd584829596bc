#include "analytics/analytics.h"

#include <cstdio>

#include "core/append_file.h"
#include "core/engine.h"
#include "core/log.h"

namespace engine {

namespace {
Analytics& service() {
  return Analytics::of(Engine::current());
}
}  // namespace

Analytics& Analytics::of(Engine& engine) {
  if (auto* existing = engine.system<Analytics>()) return *existing;
  return engine.addSystem<Analytics>();
}

void Analytics::logEvent(std::string_view name) {
  Analytics& self = service();
  if (!self.enabled_) return;
  self.events_.emplace_back(name);
  if (self.logPath_.empty()) return;
  std::string problem;
  if (std::FILE* file = openPrivateAppend(self.logPath_, problem)) {
    std::fprintf(file, "%.*s\n", int(name.size()), name.data());
    std::fclose(file);
  }
}

void Analytics::setCollectionEnabled(bool enabled) {
  service().enabled_ = enabled;
}

bool Analytics::collectionEnabled() {
  return service().enabled_;
}

void Analytics::checkDependencies(std::function<void(bool available)> done) {
  service().pendingChecks_.push_back(std::move(done));
}

const std::vector<std::string>& Analytics::events() {
  return service().events_;
}

bool Analytics::setLogFile(const std::string& path) {
  // Opened like the save: no planted link followed, owner-only, not inherited.
  std::string problem;
  std::FILE* file = openPrivateAppend(path, problem);
  if (!file) {
    Log::warning("can't open the analytics log {} ({}); events stay in memory only", path, problem);
    return false;
  }
  std::fclose(file);
  service().logPath_ = path;
  return true;
}

void Analytics::endFrame() {
  // Callbacks may queue further checks; those complete a frame later.
  std::vector<std::function<void(bool)>> due = std::move(pendingChecks_);
  pendingChecks_.clear();
  for (auto& done : due) done(true);
}

}  // namespace engine
