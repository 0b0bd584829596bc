#pragma once

#include <string>

namespace game {

// Why an attempt at a level was lost.
enum class FailReason {
  None,
  // The countdown ran out.
  TimeUp,
  // An animal brought the hunter down.
  Killed,
  // An animal reached the edge it flees over.
  Escaped,
  // An animal crossed the route it had to be kept from.
  CrossedRoute,
  // The hunter walked onto the route.
  HunterOnRoute,
};

// Class representing what the current attempt at a level did: the rounds fired, the hits on
// animals and, once lost, why and by which kind of animal. The failure panel reads it to
// tell the player what happened; a new attempt starts it again.
class AttemptRecord {
 public:
  // A new attempt: nothing fired, nothing hit, nothing lost.
  static void begin();
  static void shotFired();
  static void animalHit();
  // The last animal to strike the hunter, by its kind's name ("Lion").
  static void struckBy(const std::string& kindName);
  // Keeps the first reason of an attempt: the level is lost once.
  static void failed(FailReason reason);

  static int shots();
  static int hits();
  static FailReason reason();
  // The failure panel's line: "TIME IS UP", "KILLED BY A LION", ...
  static std::string reasonLine();
  // The kind's name from an animal's object name: "Lion(Clone)" reads "Lion".
  static std::string kindOf(const std::string& objectName);
};

}  // namespace game
