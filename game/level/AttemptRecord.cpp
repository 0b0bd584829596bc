#include "level/AttemptRecord.h"

#include <cctype>

#include "core/statics.h"

namespace game {

namespace {

struct State {
  int shots = 0;
  int hits = 0;
  FailReason reason = FailReason::None;
  std::string struckBy;
};

State& state() {
  static State current;
  return current;
}

const engine::StaticReset reset{[] { state() = State{}; }};

std::string upper(std::string text) {
  for (char& c : text) c = char(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// "A LION", "AN ELEPHANT".
std::string withArticle(const std::string& name) {
  const bool vowel = !name.empty() && std::string("AEIOU").find(name.front()) != std::string::npos;
  return (vowel ? "AN " : "A ") + name;
}

}  // namespace

void AttemptRecord::begin() {
  state() = State{};
}

void AttemptRecord::shotFired() {
  ++state().shots;
}

void AttemptRecord::animalHit() {
  ++state().hits;
}

void AttemptRecord::struckBy(const std::string& kindName) {
  state().struckBy = kindName;
}

void AttemptRecord::failed(FailReason reason) {
  if (state().reason == FailReason::None) state().reason = reason;
}

int AttemptRecord::shots() {
  return state().shots;
}

int AttemptRecord::hits() {
  return state().hits;
}

FailReason AttemptRecord::reason() {
  return state().reason;
}

std::string AttemptRecord::reasonLine() {
  switch (state().reason) {
    case FailReason::TimeUp:
      return "TIME IS UP";
    case FailReason::Killed:
      return state().struckBy.empty() ? "YOU WERE KILLED"
                                      : "KILLED BY " + withArticle(upper(state().struckBy));
    case FailReason::Escaped:
      return "AN ANIMAL ESCAPED";
    case FailReason::CrossedRoute:
      return "AN ANIMAL CROSSED THE ROUTE";
    case FailReason::HunterOnRoute:
      return "YOU WALKED ONTO THE ROUTE";
    case FailReason::None:
      break;
  }
  return "THE HUNT IS OVER";
}

std::string AttemptRecord::kindOf(const std::string& objectName) {
  std::string name = objectName;
  for (const std::string suffix : {"(Clone)", " "}) {
    while (name.size() >= suffix.size() &&
           name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0) {
      name.erase(name.size() - suffix.size());
    }
  }
  return name;
}

}  // namespace game
