#include "prefs/prefs.h"

#include "core/engine.h"
#include "core/log.h"
#include "core/statics.h"
#include "prefs/pref_store.h"

namespace engine {

namespace {

// Whether the lost-write warning has been logged since start (or since the statics reset).
bool warned = false;
const StaticReset reset{[] { warned = false; }};

// The store for a write; logs the first write that has nowhere to go.
PrefStore* storeForWrite(std::string_view key) {
  PrefStore* store = Prefs::store();
  if (!store && !warned) {
    warned = true;
    Log::error("Prefs: no preference store is running, so writes are not saved (first: {})",
               key.empty() ? std::string_view("save") : key);
  }
  return store;
}

}  // namespace

PrefStore* Prefs::store() {
  Engine* engine = Engine::currentOrNull();
  return engine ? engine->system<PrefStore>() : nullptr;
}

std::int32_t Prefs::getInt(std::string_view key, std::int32_t fallback) {
  PrefStore* prefs = store();
  return prefs ? prefs->getInt(key, fallback) : fallback;
}

void Prefs::setInt(std::string_view key, std::int32_t value) {
  if (PrefStore* prefs = storeForWrite(key)) prefs->setInt(key, value);
}

bool Prefs::hasKey(std::string_view key) {
  PrefStore* prefs = store();
  return prefs && prefs->hasKey(key);
}

void Prefs::deleteKey(std::string_view key) {
  if (PrefStore* prefs = storeForWrite(key)) prefs->deleteKey(key);
}

void Prefs::deleteAll() {
  if (PrefStore* prefs = storeForWrite({})) prefs->deleteAll();
}

bool Prefs::save() {
  PrefStore* prefs = storeForWrite({});
  return prefs && prefs->save();
}

}  // namespace engine
