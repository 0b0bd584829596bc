#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "content/GameData.h"

namespace game {

// One bone of an animal's skeleton: a pivot the clips turn, at rest unturned.
struct BodyBone {
  std::string name;
  int parent = -1;        // index of the parent bone; -1 hangs from the model's pivot
  glm::vec3 joint{0.0f};  // rest position in the model's space (metres, +z ahead, feet at 0)
};

// One piece of flesh round the skeleton: a tapered capsule from `a` (radius `ra`) to `b`
// (radius `rb`), squeezed by `squash` about its middle (flat ears, a hood), that merges
// smoothly into what it touches over `blend` metres and moves with bone `bone`.
struct FleshShape {
  int bone = 0;
  glm::vec3 a{0.0f};
  glm::vec3 b{0.0f};
  float ra = 0.1f;
  float rb = 0.1f;
  glm::vec3 squash{1.0f};
  float blend = 0.02f;
  // Painted with the kind's coat; otherwise drawn in `color` (horns, hooves, eyes, a mane).
  bool coat = true;
  glm::vec3 color{0.0f};
  // The feature of the kind this piece draws ("mane", "trunk", "hood"...), "" for plain flesh.
  std::string feature;
};

// Class describing how one kind of animal is built: the skeleton of its plan (a four-legged
// animal, a great ape, a two-legged dinosaur or a snake) set to the proportions of its form
// (a big cat, a canine, a bear, an antelope, a horse, an elephant, a rhinoceros, a rabbit, a
// knuckle-walking ape, a cobra, a big or a small theropod, a crested one, a duck-billed
// plant-eater), the flesh laid round the bones, and where its hit zones sit. Built once per
// kind and shared.
struct BodyPlan {
  std::string form;
  std::vector<BodyBone> bones;
  std::vector<FleshShape> flesh;
  // What the model shows of the kind: its data's features and those of its form ("hood",
  // "hump", "tuft", "bill"...).
  std::vector<std::string> features;
  // Hit zones: the head's centre and half length, on bone `headBone`; the torso's centre
  // and half extents, on bone `torsoBone` (model space).
  std::string headBone = "Head";
  glm::vec3 headCenter{0.0f};
  float headSize = 0.1f;
  std::string torsoBone = "Body";
  glm::vec3 torsoCenter{0.0f};
  glm::vec3 torsoHalf{0.1f};
  // The limbs a gait swings with their phase in the stride, upper bone then lower bone.
  struct Limb {
    std::string upper;
    std::string lower;
    float phase = 0.0f;
    bool hind = false;  // a hind leg (its knee bends forward) or an arm
  };
  std::vector<Limb> limbs;
  // Tail bones from the root out; empty for a kind without a tail.
  std::vector<std::string> tail;

  // Index of the bone called `name`, -1 when the plan has none.
  int boneIndex(const std::string& name) const;
  bool has(const std::string& feature) const;

  // The plan of a kind (built on first use, kept for the process).
  static const BodyPlan& of(const AnimalKind& kind);
  // The bones every kind of `plan` carries, whatever its form.
  static std::vector<std::string> bonesOf(const std::string& plan);
  // What a kind's model is made from (its id, plan, form, sizes, colours and features):
  // the key of every cache of models, so a kind read again with other values is made anew.
  static std::string keyOf(const AnimalKind& kind);
  // The form a kind is built as: its data's "form", or its plan's usual one.
  static std::string formOf(const AnimalKind& kind);
};

}  // namespace game
