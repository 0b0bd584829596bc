/*
 * Turns a kind's sizes, colours and features into named bones and the rounded pieces of flesh hung
 * on them. BodyPlan::of looks the kind up by key and, on a miss, has build pick a builder by the
 * kind's plan; a plan it doesn't recognise is built four-legged. The builder fills a PlanMaker,
 * adding each bone before the flesh and child bones that refer to its index. All positions are in
 * the model's space, not the parent's: x to the right, y up from the ground, z toward the head.
 * The same key later brings back the finished plan.
 */
#include "content/BodyPlan.h"

#include <algorithm>
#include <cmath>
#include <map>

#include <fmt/format.h>

namespace game {

namespace {

using glm::vec3;

constexpr float kDegree = 3.14159265f / 180.0f;
const vec3 kIvory{0.86f, 0.82f, 0.7f};

// Proportions of a four-legged form, as shares of the kind's height (H), length (L), width
// (W) or head size.
struct Quadruped {
  float torso = 0.62f;       // torso length, share of L
  float depth = 0.42f;       // torso depth, share of H
  float head = 0.2f;         // head half length, share of 0.55 H + 0.45 W
  float muzzle = 0.4f;       // muzzle length, share of the head's half length
  float muzzleWidth = 0.8f;  // muzzle tip width, share of its root
  float neck = 0.3f;         // neck length, share of H
  float neckRise = 30.0f;    // degrees above level
  float leg = 0.2f;          // leg radius at the foot, share of W
  float tail = 0.4f;         // tail length, share of L
  float tailDroop = 60.0f;   // degrees below level at the root
  // Added to the droop, so a negative value lifts the tip and a positive one bends it further
  // down.
  float tailCurl = -25.0f;   // degrees the tip turns back up
  float tailRadius = 0.5f;   // share of the leg's radius
  float ear = 0.4f;          // ear length, share of the head's half length
  float earTip = 0.6f;       // tip radius, share of the ear's root (0 pointed)
  bool hooves = false;
  // Also sets how high the knees stand, keeps the hind leg in one upright line and widens the
  // feet.
  bool pillars = false;  // straight legs under a heavy body (an elephant)
  // Also tilts the ears further back.
  bool hopper = false;   // long hind feet folded under the haunch (a rabbit)
};

// Starts from the defaults in Quadruped and overrides what a form differs in, so a field a branch
// leaves out keeps its default: the elephant keeps the 0.4 muzzle. "cat" has no branch and is the
// defaults themselves, as is a form not listed here. Changing a default therefore reshapes the cat
// and every form that leaves that field out.
Quadruped quadrupedForm(const std::string& form) {
  Quadruped q;
  if (form == "canine") {
    q.torso = 0.56f, q.depth = 0.4f, q.head = 0.22f, q.muzzle = 0.85f, q.muzzleWidth = 0.6f;
    q.neck = 0.32f, q.neckRise = 35.0f, q.leg = 0.17f, q.tail = 0.32f, q.tailDroop = 55.0f;
    q.tailCurl = 10.0f, q.tailRadius = 1.9f, q.ear = 0.75f, q.earTip = 0.1f;
  } else if (form == "bear") {
    q.torso = 0.66f, q.depth = 0.55f, q.head = 0.2f, q.muzzle = 0.55f, q.muzzleWidth = 0.7f;
    q.neck = 0.22f, q.neckRise = 5.0f, q.leg = 0.24f, q.tail = 0.05f, q.tailDroop = 40.0f;
    q.tailRadius = 1.2f, q.ear = 0.3f, q.earTip = 0.9f;
  } else if (form == "cheetah") {
    q.torso = 0.6f, q.depth = 0.36f, q.head = 0.17f, q.muzzle = 0.3f, q.leg = 0.14f;
    q.neck = 0.3f, q.neckRise = 25.0f, q.tail = 0.45f, q.tailDroop = 65.0f, q.tailCurl = -35.0f;
    q.tailRadius = 0.6f, q.ear = 0.3f, q.earTip = 0.8f;
  } else if (form == "antelope") {
    q.torso = 0.55f, q.depth = 0.36f, q.head = 0.2f, q.muzzle = 0.7f, q.muzzleWidth = 0.6f;
    q.neck = 0.42f, q.neckRise = 60.0f, q.leg = 0.17f, q.tail = 0.1f, q.tailDroop = 70.0f;
    q.tailRadius = 1.3f, q.ear = 0.8f, q.earTip = 0.3f, q.hooves = true;
  } else if (form == "horse") {
    q.torso = 0.6f, q.depth = 0.4f, q.head = 0.24f, q.muzzle = 1.1f, q.muzzleWidth = 0.7f;
    q.neck = 0.45f, q.neckRise = 50.0f, q.leg = 0.16f, q.tail = 0.3f, q.tailDroop = 75.0f;
    q.tailCurl = 0.0f, q.tailRadius = 0.8f, q.ear = 0.55f, q.earTip = 0.2f, q.hooves = true;
  } else if (form == "elephant") {
    q.torso = 0.62f, q.depth = 0.46f, q.head = 0.25f, q.neck = 0.1f, q.neckRise = 0.0f;
    q.leg = 0.2f, q.tail = 0.2f, q.tailDroop = 80.0f, q.tailRadius = 0.3f, q.pillars = true;
  } else if (form == "rhinoceros") {
    q.torso = 0.62f, q.depth = 0.52f, q.head = 0.26f, q.muzzle = 0.8f, q.muzzleWidth = 0.85f;
    // A negative rise puts the head below the base of the neck, since pitched then points
    // downward.
    q.neck = 0.16f, q.neckRise = -10.0f, q.leg = 0.22f, q.tail = 0.12f, q.tailDroop = 75.0f;
    q.tailRadius = 0.5f, q.ear = 0.45f, q.earTip = 0.3f, q.pillars = true;
  } else if (form == "rabbit") {
    q.torso = 0.6f, q.depth = 0.62f, q.head = 0.36f, q.muzzle = 0.3f, q.muzzleWidth = 0.8f;
    q.neck = 0.12f, q.neckRise = 40.0f, q.leg = 0.22f, q.tail = 0.08f, q.tailDroop = 20.0f;
    q.tailRadius = 2.0f, q.ear = 2.2f, q.earTip = 0.6f, q.hopper = true;
  }
  return q;
}

// Builds one plan: bones and flesh in turn.
class PlanMaker {
 public:
  // The form is stored before a builder runs because the builders read it back from the plan. The
  // kind is held by reference and has to outlive the maker. The dark colour used for noses, hooves
  // and claws is a third or so of the accent plus a little grey: a channel of 1 gives 0.38 and a
  // channel of 0 gives 0.03, so it never turns fully black.
  PlanMaker(const AnimalKind& kind, std::string form) : kind_(kind) {
    plan_.form = std::move(form);
    dark_ = kind.accent * 0.35f + vec3(0.03f);
  }

  // Returns the new bone's index, which flesh and child bones then use. A parent must already
  // exist, so its index is lower than its child's; the root passes -1. The joint is given in the
  // model's space.
  int bone(const std::string& name, int parent, vec3 joint) {
    plan_.bones.push_back({name, parent, joint});
    return int(plan_.bones.size()) - 1;
  }
  // Radius ra belongs to end a and rb to end b; passing the same point twice makes a ball. The
  // reference returned points into a growing vector, so set squash or feature on it before the
  // next piece is added, which may move the storage.
  FleshShape& flesh(int bone, vec3 a, vec3 b, float ra, float rb, float blend) {
    FleshShape shape;
    shape.bone = bone;
    shape.a = a;
    shape.b = b;
    shape.ra = ra;
    shape.rb = rb;
    shape.blend = blend;
    plan_.flesh.push_back(shape);
    return plan_.flesh.back();
  }
  // A piece in a colour of its own, for feature `feature`.
  FleshShape& part(int bone, vec3 a, vec3 b, float ra, float rb, float blend, vec3 color,
                   const std::string& feature = "") {
    // Turning the coat off makes the mesh paint this piece in its own colour instead of the coat
    // pattern. The feature name only tags the piece; the plan's feature list is filled separately,
    // through feature() or at the end of build.
    FleshShape& shape = flesh(bone, a, b, ra, rb, blend);
    shape.coat = false;
    shape.color = color;
    shape.feature = feature;
    return shape;
  }
  // Adds a name once, so a builder may record a feature that the kind lists too, or record it for
  // both sides of the body.
  void feature(const std::string& name) {
    if (!plan_.has(name)) plan_.features.push_back(name);
  }
  vec3 dark() const { return dark_; }
  BodyPlan& plan() { return plan_; }
  const AnimalKind& kind() const { return kind_; }

  // Eyes on both sides of a skull centred at `skull` of half size `size`, looking `ahead`.
  void eyes(int head, vec3 skull, float size, float up = 0.22f, float ahead = 0.5f,
            float out = 0.58f) {
    // Each eye is a ball with both ends at one point. With size 0.2 and the default offsets it
    // sits 0.116 to the side, 0.044 up and 0.1 ahead, with a radius of 0.024. The tiny blend keeps
    // its rim from melting into the skull.
    for (float side : {-1.0f, 1.0f}) {
      const vec3 at = skull + vec3(side * size * out, size * up, size * ahead);
      part(head, at, at, size * 0.12f, size * 0.12f, 0.002f, vec3(0.04f));
    }
  }

 private:
  const AnimalKind& kind_;
  BodyPlan plan_;
  vec3 dark_;
};

// Unit direction in the plane that splits the body into left and right: 0 degrees is straight
// ahead, 90 straight up, and negative values point below level.
vec3 pitched(float degreesUp) {
  return {0.0f, std::sin(degreesUp * kDegree), std::cos(degreesUp * kDegree)};
}

// Builds from the torso outward: neck, head, ears and head features, then legs and tail. Most
// sizes derive from three values worked out first, the torso depth D, the leg radius legR and the
// head size hs, so a change to one of them carries through the parts that use it.
void buildQuadruped(PlanMaker& m) {
  const AnimalKind& kind = m.kind();
  const Quadruped q = quadrupedForm(m.plan().form);
  const float H = kind.height, L = kind.length, W = kind.width;
  const float D = q.depth * H;
  // The height is measured at the back, and the neck and head rise above it. A cat of height 1 has
  // a depth of 0.42, so the torso's middle lies at 0.79 and its belly at 0.58.
  const float yc = H - D * 0.5f;
  const float torso = q.torso * L;
  // The torso is centred on the model's origin, as the animal's mover is.
  const float zr = -torso * 0.5f;
  const float zf = zr + torso;
  // The torso pieces are round, with radii taken from the depth, so scaling them sideways by W / D
  // brings them to the kind's width. A width of 0.3 over a depth of 0.42 gives 0.71. The clamp
  // stops extreme proportions from making a blade or a slab.
  const float squashX = std::clamp(W / D, 0.45f, 1.3f);
  // The share is taken of half the width: 0.2 on a body 0.5 wide gives 0.05. The floor keeps the
  // legs of a very narrow kind from vanishing.
  const float legR = std::max(0.012f, q.leg * W * 0.5f);
  // Mixing height and width keeps the head in proportion on both tall and broad bodies. With
  // height 1, width 0.4 and a share of 0.2 it is 0.2 * (0.55 + 0.18) = 0.146.
  const float hs = q.head * (0.55f * H + 0.45f * W);

  const vec3 centre{0.0f, yc, (zr + zf) * 0.5f};
  const int body = m.bone("Body", -1, centre);
  const vec3 chestAt{0.0f, yc - D * 0.02f, zf - D * 0.5f};
  const int chest = m.bone("Chest", body, chestAt);
  // Haunch, waist and a deep chest, flattened to the flanks' width.
  const vec3 haunch{0.0f, yc + D * 0.04f, zr + D * 0.5f};
  const vec3 waist{0.0f, yc + D * 0.06f, (zr + zf) * 0.5f};
  // The two pieces meet at the waist with the same radius, 0.4 D, but hang on different bones, so
  // the back can bend there without a step in the surface.
  m.flesh(body, haunch, waist, D * 0.47f, D * 0.4f, D * 0.25f).squash = {squashX, 1, 1};
  m.flesh(chest, waist, chestAt, D * 0.4f, D * 0.52f, D * 0.25f).squash = {squashX, 1, 1};
  if (m.plan().form == "bear") {
    // The shoulder hump of a bear.
    const vec3 hump{0.0f, H - D * 0.05f, zf - D * 0.75f};
    // The hump is tagged and recorded as a feature from the form alone, whether or not the kind
    // lists it.
    FleshShape& shape = m.flesh(chest, hump, hump, D * 0.36f, D * 0.36f, D * 0.3f);
    shape.squash = {squashX * 0.9f, 1, 1.3f};
    shape.feature = "hump";
    m.feature("hump");
  }

  // Neck up to the head.
  const vec3 neckBase{0.0f, yc + D * 0.12f, zf - D * 0.3f};
  const int neck = m.bone("Neck", chest, neckBase);
  // The extra 0.2 D carries the head clear of the torso even when the neck's share is small. A cat
  // of height 1 gets a neck of 0.3 + 0.084 = 0.384, which at 30 degrees puts the head 0.192 higher
  // and 0.333 further forward than the neck's base.
  const vec3 headAt = neckBase + pitched(q.neckRise) * (q.neck * H + D * 0.2f);
  m.flesh(neck, neckBase, headAt, D * 0.36f, hs * 0.52f, D * 0.15f).squash = {squashX, 1, 1};
  const int head = m.bone("Head", neck, headAt);
  const vec3 skull = headAt + vec3(0.0f, hs * 0.1f, hs * 0.3f);
  m.flesh(head, skull, skull, hs * 0.72f, hs * 0.72f, hs * 0.1f).squash = {0.95f, 0.92f, 1.05f};
  m.plan().headCenter = skull + vec3(0.0f, -hs * 0.1f, hs * 0.25f);
  m.plan().headSize = hs;
  const vec3 ahead = glm::normalize(vec3(0.0f, -0.35f, 1.0f));
  // The muzzle slopes down by about 19 degrees. Its reach is counted from the skull's middle, so a
  // horse's 1.1 ends 1.65 head sizes out. A trunk replaces this point with its own root below, and
  // the trunk and horn code further down start from whichever value was set.
  vec3 snout = skull + ahead * hs * (0.55f + q.muzzle);
  if (kind.has("trunk")) {
    // A domed brow over the trunk's root.
    m.flesh(head, skull + vec3(0, hs * 0.3f, -hs * 0.1f), skull + vec3(0, hs * 0.3f, -hs * 0.1f),
            hs * 0.62f, hs * 0.62f, hs * 0.2f);
    snout = skull + vec3(0.0f, -hs * 0.25f, hs * 0.7f);
  } else {
    m.flesh(head, skull + ahead * hs * 0.3f, snout, hs * 0.52f, hs * 0.36f * q.muzzleWidth,
            hs * 0.15f);
    // The nose sits 0.28 head sizes past the muzzle's end point, close to the end radius of 0.36 *
    // 0.8 = 0.288 at the default width, so it is half sunk into the tip.
    m.part(head, snout + ahead * hs * 0.28f, snout + ahead * hs * 0.28f, hs * 0.16f, hs * 0.16f,
           hs * 0.05f, m.dark())
        .squash = {1.3f, 0.8f, 0.6f};
  }
  m.eyes(head, skull, hs);

  // Ears: pointed on a canine, round on a bear, long on a rabbit, flaps on an elephant.
  for (float side : {-1.0f, 1.0f}) {
    const char* name = side < 0 ? "EarL" : "EarR";
    // The trunk feature, not the form, chooses the flap ears. Squashing x to 0.14 turns a fat
    // piece into a thin upright sheet, and the flaps are recorded as a feature even if the kind
    // lists none.
    if (kind.has("trunk")) {
      const vec3 at = skull + vec3(side * hs * 0.85f, hs * 0.05f, -hs * 0.5f);
      const int ear = m.bone(name, head, at);
      m.flesh(ear, at + vec3(side * hs * 0.1f, hs * 0.35f, -hs * 0.1f),
              at + vec3(side * hs * 0.15f, -hs * 0.5f, -hs * 0.2f), hs * 0.85f, hs * 0.55f,
              hs * 0.1f)
          .squash = {0.14f, 1.0f, 1.0f};
      m.plan().flesh.back().feature = "ears";
      m.feature("ears");
      continue;
    }
    const vec3 root = skull + vec3(side * hs * 0.42f, hs * 0.55f, -hs * 0.2f);
    const int ear = m.bone(name, head, root);
    // The direction to the tip is normalised first, so the ear has exactly this length however it
    // leans. A rabbit's 2.2 makes the ears more than twice the head size.
    const float length = q.ear * hs;
    const vec3 tip =
        root + glm::normalize(vec3(side * 0.35f, 1.0f, q.hopper ? -0.35f : -0.1f)) * length;
    // The added 0.004 leaves a pointed ear some thickness at its tip. For a canine with a head
    // size of 0.15 the tip radius is 0.003 + 0.004 = 0.007.
    FleshShape& flap =
        m.flesh(ear, root, tip, hs * 0.2f, hs * 0.2f * q.earTip + 0.004f, hs * 0.08f);
    flap.squash = {1.0f, 1.0f, 0.42f};
    if (kind.has("ears")) flap.feature = "ears";
  }

  // The ruff is two pieces, one on the head and one on the neck, so the front part turns with the
  // face while the wide blend hides the join.
  if (kind.has("mane")) {
    // A full ruff round the face that runs down the neck onto the chest.
    m.part(head, skull - ahead * hs * 0.35f, skull - ahead * hs * 0.35f, hs * 1.25f, hs * 1.25f,
           hs * 0.3f, kind.accent, "mane")
        .squash = {1.0f, 1.05f, 0.75f};
    m.part(neck, headAt - vec3(0, hs * 0.2f, hs * 0.3f), neckBase + vec3(0, -D * 0.25f, D * 0.15f),
           hs * 1.15f, D * 0.5f, hs * 0.3f, kind.accent, "mane")
        .squash = {squashX * 1.05f, 1, 1};
  }
  if (m.plan().form == "horse") {
    // The short upright mane along the top of the neck.
    const vec3 up = vec3(0.0f, 1.0f, -0.5f) * (D * 0.22f);
    m.flesh(neck, neckBase + up * 1.2f, headAt + up * 0.6f, D * 0.12f, hs * 0.14f, D * 0.05f)
        .squash = {0.4f, 1.0f, 1.0f};
    // flesh() appends, so back() is the piece just added. It keeps the coat's colours, unlike the
    // accent-coloured mane above.
    m.plan().flesh.back().feature = "brush";
    m.feature("brush");
  }
  // Two bones let the trunk bend partway down. The lower piece ends at 0.12 of the height, so the
  // tip hangs just above the ground wherever the head is: 0.36 up on a kind 3 high.
  if (kind.has("trunk")) {
    const vec3 root = snout;
    const int trunk = m.bone("Trunk", head, root);
    const vec3 bend = root + vec3(0.0f, -H * 0.3f, hs * 0.35f);
    m.flesh(trunk, root, bend, hs * 0.3f, hs * 0.2f, hs * 0.1f).feature = "trunk";
    const int tip = m.bone("Trunk2", trunk, bend);
    m.flesh(tip, bend, vec3(bend.x, H * 0.12f, bend.z + hs * 0.2f), hs * 0.2f, hs * 0.12f,
            hs * 0.08f)
        .feature = "trunk";
  }
  // Each tusk is two pieces that share their middle point and radius there, which gives a bend
  // without a step. The tiny blend keeps a sharp edge where ivory meets skin.
  if (kind.has("tusks")) {
    for (float side : {-1.0f, 1.0f}) {
      const vec3 root = skull + vec3(side * hs * 0.3f, -hs * 0.45f, hs * 0.55f);
      const vec3 mid = root + vec3(side * hs * 0.05f, -hs * 0.6f, hs * 0.6f);
      m.part(head, root, mid, hs * 0.12f, hs * 0.09f, 0.003f, kIvory, "tusks");
      m.part(head, mid, mid + vec3(side * hs * 0.05f, hs * 0.1f, hs * 0.6f), hs * 0.09f, hs * 0.03f,
             0.003f, kIvory, "tusks");
    }
  }
  if (kind.has("horn")) {
    // A long front horn on the nose and a short one behind it.
    const vec3 horn = kind.accent * 0.6f + vec3(0.25f);
    // Both horns are placed from the snout, so they follow the muzzle's length and slope; the rear
    // one is measured from the front one.
    const vec3 front = snout + vec3(0.0f, hs * 0.28f, -hs * 0.15f);
    m.part(head, front, front + vec3(0.0f, hs * 0.95f, hs * 0.2f), hs * 0.26f, hs * 0.02f,
           hs * 0.06f, horn, "horn");
    const vec3 back = front + vec3(0.0f, hs * 0.12f, -hs * 0.55f);
    m.part(head, back, back + vec3(0.0f, hs * 0.45f, -hs * 0.05f), hs * 0.2f, hs * 0.03f,
           hs * 0.06f, horn, "horn");
  }
  if (kind.has("horns")) {
    // Long ringed horns that sweep back and turn up at the tips.
    for (float side : {-1.0f, 1.0f}) {
      const vec3 root = skull + vec3(side * hs * 0.25f, hs * 0.6f, hs * 0.05f);
      const vec3 mid = root + vec3(side * hs * 0.18f, hs * 1.3f, -hs * 0.7f);
      const vec3 tip = mid + vec3(side * hs * 0.02f, hs * 0.7f, hs * 0.25f);
      m.part(head, root, mid, hs * 0.14f, hs * 0.09f, 0.004f, m.dark(), "horns");
      m.part(head, mid, tip, hs * 0.09f, hs * 0.02f, 0.004f, m.dark(), "horns");
    }
  }

  // Legs: the forelegs straight under the chest, the hind legs with a forward knee and a
  // hock behind; paws, hooves or an elephant's round feet.
  const float footY = legR * 0.9f;
  // Distance of the legs from the midline. The second bound keeps the lower legs apart, as they
  // are at most about 1.6 leg radii thick. With the shares above it decides only on bodies
  // narrower than about 0.08, where the leg radius rests on its floor of 0.012.
  const float x = std::max(W * 0.28f, legR * 1.8f);
  for (float side : {-1.0f, 1.0f}) {
    const bool left = side < 0;
    const vec3 shoulder{side * x, yc - D * 0.05f, zf - D * 0.45f};
    const int upper = m.bone(left ? "LegFL" : "LegFR", chest, shoulder);
    // yc - D * 0.5 is the belly line. Pillar legs put the joint at 0.55 of the belly's height, so
    // an elephant 3 high has its belly at 1.62 and the joint at 0.89. On other forms the elbow
    // sits just under the belly: 0.559 against 0.58 for a cat of height 1.
    const vec3 elbow{side * x, q.pillars ? (yc - D * 0.5f) * 0.55f : yc - D * 0.55f,
                     shoulder.z - D * 0.08f};
    m.flesh(upper, shoulder, elbow, legR * 2.3f, legR * 1.5f, legR * 0.8f);
    const int lower = m.bone(left ? "ShinFL" : "ShinFR", upper, elbow);
    const vec3 wrist{side * x, footY * 1.6f, shoulder.z - D * 0.02f};
    // Thickness at the lower end in leg radii: heavy on pillars, slim above hooves. The hind foot
    // uses the same factor.
    const float shin = q.pillars ? 1.35f : (q.hooves ? 0.75f : 1.05f);
    m.flesh(lower, elbow, wrist, legR * 1.45f, legR * shin, legR * 0.4f);
    const vec3 foot = wrist + vec3(0.0f, -footY * 0.8f, legR * (q.pillars ? 0.1f : 0.6f));
    if (q.hooves) {
      m.part(lower, wrist, foot, legR * 0.8f, legR * 0.95f, legR * 0.2f, m.dark());
    } else {
      // The foot hangs on the shin's bone; there is no ankle bone, so it tilts with the shin.
      m.flesh(lower, foot, foot, legR * 1.25f, legR * 1.25f, legR * 0.4f).squash =
          q.pillars ? vec3(1.2f, 0.8f, 1.2f) : vec3(1.0f, 0.7f, 1.3f);
    }

    const vec3 hip{side * x, yc + D * 0.05f, zr + D * 0.55f};
    const int thigh = m.bone(left ? "LegBL" : "LegBR", body, hip);
    const float kneeY = q.pillars ? (yc - D * 0.5f) * 0.55f : yc - D * 0.5f;
    // The knee goes forward of the hip and the hock behind it, which makes the zigzag of a hind
    // leg. Pillar legs keep all three in one line.
    const vec3 knee{side * x, kneeY, hip.z + (q.pillars ? 0.0f : D * 0.28f)};
    m.flesh(thigh, hip, knee, legR * 2.7f, legR * 1.6f, legR * 0.8f);
    const int hindShin = m.bone(left ? "ShinBL" : "ShinBR", thigh, knee);
    // A hopper's hock lies almost on the ground, and the foot then runs 0.7 D forward from it,
    // making the long flat foot. Other legs without pillars lift the hock to 0.42 of the knee's
    // height and step the foot forward by just 0.06 D.
    const vec3 hock{side * x, q.hopper ? footY * 2.0f : (q.pillars ? footY * 2.0f : kneeY * 0.42f),
                    q.pillars ? knee.z : hip.z - D * 0.2f};
    m.flesh(hindShin, knee, hock, legR * 1.5f, legR * (q.hooves ? 0.9f : 1.15f), legR * 0.5f);
    const vec3 hindFoot{side * x, footY * 1.2f, hock.z + (q.hopper ? D * 0.7f : D * 0.06f)};
    m.flesh(hindShin, hock, hindFoot, legR * (q.hooves ? 0.8f : 1.1f), legR * shin, legR * 0.3f);
    if (q.hooves) {
      m.part(hindShin, hindFoot, hindFoot - vec3(0, footY * 0.8f, -legR * 0.3f), legR * 0.8f,
             legR * 0.95f, legR * 0.2f, m.dark());
    } else {
      const vec3 paw = hindFoot + vec3(0.0f, -footY * 0.4f, legR * 0.5f);
      m.flesh(hindShin, paw, paw, legR * 1.25f, legR * 1.25f, legR * 0.4f).squash =
          q.pillars ? vec3(1.2f, 0.8f, 1.2f) : vec3(1.0f, 0.7f, 1.3f);
    }
  }
  // Diagonal legs share a number: front left with back right at 0, front right with back left at
  // 0.5. The last flag is true for the hind legs. The bones are given by name, so these strings
  // have to match the bone calls above.
  m.plan().limbs = {{"LegFL", "ShinFL", 0.0f, false},
                    {"LegBR", "ShinBR", 0.0f, true},
                    {"LegFR", "ShinFR", 0.5f, false},
                    {"LegBL", "ShinBL", 0.5f, true}};

  // The tail from the rump: down from its root, the tip turning back up.
  const vec3 root{0.0f, yc + D * 0.28f, zr + D * 0.05f};
  const int tail = m.bone("Tail", body, root);
  // At least two leg radii long, so a small share such as the bear's 0.05 still leaves a visible
  // stub.
  const float tailLength = std::max(q.tail * L, legR * 2.0f);
  const vec3 droop{0.0f, -std::sin(q.tailDroop * kDegree), -std::cos(q.tailDroop * kDegree)};
  const vec3 mid = root + droop * tailLength * 0.5f;
  const float tailR = std::max(legR * q.tailRadius, 0.01f);
  m.flesh(tail, root, mid, tailR, tailR * 0.8f, tailR * 0.5f);
  const int tip = m.bone("Tail2", tail, mid);
  // Angle of the tail's second half below level. The default 60 - 25 gives 35 degrees, flatter
  // than the root, while a canine's 55 + 10 gives 65, a little steeper.
  const float curl = (q.tailDroop + q.tailCurl) * kDegree;
  const vec3 end = mid + vec3(0.0f, -std::sin(curl), -std::cos(curl)) * tailLength * 0.5f;
  m.flesh(tip, mid, end, tailR * 0.8f, tailR * 0.55f, tailR * 0.3f);
  // The tuft continues from the tail's end along the droop of the root, not along the curled tip.
  if (kind.has("mane") || m.plan().form == "horse") {
    m.part(tip, end, end + droop * tailR * 2.0f, tailR * 1.6f, tailR * 1.0f, tailR * 0.5f,
           kind.has("mane") ? kind.accent : m.dark(), "tuft");
    m.feature("tuft");
  }
  m.plan().tail = {"Tail", "Tail2"};

  m.plan().torsoCenter = centre;
  // Half sizes taken straight from the kind's width and the torso's depth and length, so the clamp
  // on the flesh's squash doesn't affect them.
  m.plan().torsoHalf = {W * 0.5f, D * 0.5f, torso * 0.5f};
}

// A gorilla on its knuckles: short bowed legs, a heavy torso leaning forward, long arms to
// the ground, a low head with a brow and a crest, and the silver saddle of an old male.
void buildApe(PlanMaker& m) {
  const AnimalKind& kind = m.kind();
  const float H = kind.height, W = kind.width;
  // Heights are shares of H and thicknesses shares of W; the kind's length isn't read here, so
  // changing it leaves an ape's shape as it was.
  const vec3 hips{0.0f, H * 0.47f, -H * 0.16f};
  const int body = m.bone("Body", -1, hips);
  const int torso = m.bone("Torso", body, hips + vec3(0, H * 0.04f, H * 0.04f));
  const vec3 chestAt{0.0f, H * 0.66f, H * 0.02f};
  // Chest carries just the chest's own flesh. The head and arms hang on Torso, so moving Chest
  // doesn't shift them.
  const int chest = m.bone("Chest", torso, chestAt);
  m.flesh(body, hips, hips, W * 0.36f, W * 0.36f, W * 0.2f).squash = {1.0f, 1.0f, 0.85f};
  m.flesh(torso, hips + vec3(0, H * 0.08f, H * 0.05f), chestAt, W * 0.36f, W * 0.4f, W * 0.2f)
      .squash = {1.1f, 1.0f, 0.8f};
  m.flesh(chest, chestAt, chestAt, W * 0.46f, W * 0.46f, W * 0.2f).squash = {1.1f, 0.9f, 0.8f};
  // The saddle is added and recorded for every ape, in the accent colour, whatever features the
  // kind lists.
  m.part(body, hips + vec3(0, H * 0.09f, -W * 0.05f), hips + vec3(0, H * 0.2f, H * 0.06f), W * 0.3f,
         W * 0.33f, W * 0.1f, kind.accent, "saddle")
      .squash = {1.05f, 0.9f, 0.75f};
  m.feature("saddle");
  const vec3 headAt{0.0f, H * 0.8f, H * 0.13f};
  const int head = m.bone("Head", torso, headAt);
  const float hs = W * 0.22f;
  const vec3 skull = headAt + vec3(0, hs * 0.1f, hs * 0.25f);
  m.flesh(head, skull, skull, hs * 0.85f, hs * 0.85f, hs * 0.2f);
  const vec3 face = kind.color * 0.55f;
  m.part(head, skull + vec3(0, -hs * 0.35f, hs * 0.55f), skull + vec3(0, -hs * 0.4f, hs * 0.75f),
         hs * 0.5f, hs * 0.42f, hs * 0.2f, face)
      .squash = {1.15f, 0.9f, 1.0f};
  // Brow ridge and the crest on top of the skull.
  m.flesh(head, skull + vec3(-hs * 0.45f, hs * 0.3f, hs * 0.6f),
          skull + vec3(hs * 0.45f, hs * 0.3f, hs * 0.6f), hs * 0.2f, hs * 0.2f, hs * 0.15f);
  m.flesh(head, skull + vec3(0, hs * 0.5f, -hs * 0.1f), skull + vec3(0, hs * 0.8f, -hs * 0.3f),
          hs * 0.35f, hs * 0.18f, hs * 0.2f);
  // The eyes sit closer together and further forward than the defaults, 0.32 out and 0.78 ahead
  // instead of 0.58 and 0.5, to suit a flat face.
  m.eyes(head, skull, hs, 0.12f, 0.78f, 0.32f);
  m.plan().headCenter = skull + vec3(0, -hs * 0.05f, hs * 0.2f);
  m.plan().headSize = hs;
  for (float side : {-1.0f, 1.0f}) {
    const bool left = side < 0;
    const vec3 shoulder{side * W * 0.5f, H * 0.72f, H * 0.06f};
    const int arm = m.bone(left ? "ArmL" : "ArmR", torso, shoulder);
    const vec3 elbow{side * W * 0.56f, H * 0.38f, H * 0.12f};
    m.flesh(arm, shoulder, elbow, W * 0.16f, W * 0.12f, W * 0.08f);
    const int forearm = m.bone(left ? "ForearmL" : "ForearmR", arm, elbow);
    const vec3 wrist{side * W * 0.55f, H * 0.07f, H * 0.16f};
    m.flesh(forearm, elbow, wrist, W * 0.12f, W * 0.1f, W * 0.05f);
    m.part(forearm, wrist + vec3(0, -H * 0.02f, W * 0.05f), wrist + vec3(0, -H * 0.02f, W * 0.05f),
           W * 0.1f, W * 0.1f, W * 0.05f, face)
        .squash = {1.0f, 0.7f, 1.2f};
    const vec3 hip{side * W * 0.26f, hips.y, hips.z - H * 0.02f};
    const int leg = m.bone(left ? "LegBL" : "LegBR", body, hip);
    // The knee stands wider than both hip and ankle, 0.34 W against 0.26 and 0.3, which bows the
    // leg.
    const vec3 knee{side * W * 0.34f, H * 0.25f, hips.z + H * 0.08f};
    m.flesh(leg, hip, knee, W * 0.17f, W * 0.12f, W * 0.08f);
    const int shin = m.bone(left ? "ShinBL" : "ShinBR", leg, knee);
    const vec3 ankle{side * W * 0.3f, H * 0.05f, hips.z - H * 0.02f};
    m.flesh(shin, knee, ankle, W * 0.12f, W * 0.09f, W * 0.05f);
    m.part(shin, ankle + vec3(0, -H * 0.01f, W * 0.1f), ankle + vec3(0, -H * 0.01f, W * 0.1f),
           W * 0.1f, W * 0.1f, W * 0.05f, face)
        .squash = {0.9f, 0.55f, 1.6f};
  }
  // The arms take the place of forelegs, paired diagonally with the hind legs as in the
  // four-legged plan.
  m.plan().limbs = {{"ArmL", "ForearmL", 0.0f, false},
                    {"LegBR", "ShinBR", 0.0f, true},
                    {"ArmR", "ForearmR", 0.5f, false},
                    {"LegBL", "ShinBL", 0.5f, true}};
  // The other builders leave this field at its default; here the trunk of the body is carried by
  // Torso, not by the root bone.
  m.plan().torsoBone = "Torso";
  m.plan().torsoCenter = (hips + chestAt) * 0.5f;
  m.plan().torsoHalf = {W * 0.45f, H * 0.14f, W * 0.36f};
}

// Proportions of a dinosaur walking on its hind legs.
struct Biped {
  float hip = 0.6f;    // hip height, share of H
  float head = 0.11f;  // head half length, share of L
  float neck = 0.12f;  // share of L
  float arm = 0.08f;   // arm length, share of H
  float tail = 0.5f;   // share of L
  float bulk = 1.0f;   // torso thickness factor
  float snout = 1.0f;  // muzzle length factor
  bool quadrupedal = false;
};

// "theropod" has no branch and uses the defaults in Biped, as does an unlisted form. A field left
// out keeps its default.
Biped bipedForm(const std::string& form) {
  Biped b;
  if (form == "raptor") {
    b.hip = 0.62f, b.head = 0.085f, b.neck = 0.15f, b.arm = 0.3f, b.tail = 0.5f, b.bulk = 0.75f;
    b.snout = 1.3f;
  } else if (form == "crested") {
    b.hip = 0.58f, b.head = 0.09f, b.neck = 0.15f, b.arm = 0.22f, b.tail = 0.5f, b.bulk = 0.85f;
    b.snout = 1.2f;
  } else if (form == "hadrosaur") {
    b.hip = 0.58f, b.head = 0.07f, b.neck = 0.14f, b.arm = 0.5f, b.tail = 0.45f, b.bulk = 1.1f;
    b.snout = 1.1f, b.quadrupedal = true;
  }
  return b;
}

void buildBiped(PlanMaker& m) {
  const AnimalKind& kind = m.kind();
  // A reference to the plan's own string, good as long as the builder doesn't replace the plan or
  // its form.
  const std::string& form = m.plan().form;
  const Biped f = bipedForm(form);
  const float H = kind.height, L = kind.length, W = kind.width;
  const float hipY = f.hip * H;
  // The body's working radius, from which torso, limbs and tail take their thickness. A raptor 2
  // wide gets 1 * 0.75 = 0.75.
  const float r = W * 0.5f * f.bulk;
  const vec3 hips{0.0f, hipY, -L * 0.08f};
  const int body = m.bone("Body", -1, hips);
  // The chest drops further below the hips on the form that walks on all fours, so its arms have
  // less far to reach down.
  const vec3 chestAt{0.0f, hipY - (f.quadrupedal ? H * 0.12f : H * 0.04f), L * 0.14f};
  const int chest = m.bone("Chest", body, chestAt);
  m.flesh(body, hips + vec3(0, 0, -r * 0.3f), hips + vec3(0, 0, r * 0.4f), r * 0.9f, r, r * 0.4f)
      .squash = {0.9f, 1.1f, 1.0f};
  m.flesh(chest, hips + vec3(0, 0, r * 0.4f), chestAt, r, r * 0.95f, r * 0.4f).squash = {
      0.9f, 1.15f, 1.0f};
  // The neck curves up to a head held level.
  const vec3 neckBase = chestAt + vec3(0.0f, r * 0.3f, r * 0.6f);
  const int neck = m.bone("Neck", chest, neckBase);
  const float hs = f.head * L;
  // The head is placed from the full height, not from the neck's angle, so the neck stretches to
  // meet it. In this plan H is therefore measured at the head, where the four-legged one measures
  // it at the back.
  const vec3 headAt{0.0f, H - hs * 0.35f, neckBase.z + f.neck * L};
  m.flesh(neck, neckBase, headAt, r * 0.62f, hs * 0.42f, r * 0.3f).squash = {0.85f, 1.0f, 1.0f};
  const int head = m.bone("Head", neck, headAt);
  const vec3 skull = headAt + vec3(0.0f, hs * 0.05f, hs * 0.25f);
  const vec3 snout = skull + vec3(0.0f, -hs * 0.08f, hs * 0.9f * f.snout);
  // The big hunters carry a deep heavy skull; the others a long narrow one.
  const float deep = form == "theropod" ? 1.25f : 1.0f;
  m.flesh(head, skull, skull, hs * 0.5f * deep, hs * 0.5f * deep, hs * 0.15f).squash = {0.85f, 1.0f,
                                                                                        1.0f};
  FleshShape& muzzle = m.flesh(head, skull + vec3(0, 0, hs * 0.2f), snout, hs * 0.44f * deep,
                               hs * (form == "hadrosaur" ? 0.3f : 0.24f) * deep, hs * 0.15f);
  // A hadrosaur's muzzle is made wider than it is high, 1.1 by 0.6, and runs into the flat bill;
  // the others are narrower than they are high.
  muzzle.squash = {form == "hadrosaur" ? 1.1f : 0.8f, form == "hadrosaur" ? 0.6f : 1.0f, 1.0f};
  if (form == "hadrosaur") {
    m.part(head, snout, snout + vec3(0, -hs * 0.05f, hs * 0.25f), hs * 0.26f, hs * 0.28f,
           hs * 0.08f, m.dark(), "bill")
        .squash = {1.3f, 0.45f, 1.0f};
    m.feature("bill");
  }
  // The lower jaw hangs from the back of the skull.
  const vec3 hinge = skull + vec3(0.0f, -hs * 0.3f, -hs * 0.1f);
  // The jaw's joint is at the hinge, so turning this bone opens the mouth. Its flesh reaches
  // almost as far as the muzzle above it.
  const int jaw = m.bone("Jaw", head, hinge);
  m.flesh(jaw, hinge, hinge + vec3(0, -hs * 0.1f, hs * 0.95f * f.snout), hs * 0.35f * deep,
          hs * 0.16f * deep, hs * 0.08f)
      .squash = {0.8f, 0.7f, 1.0f};
  // The size passed is 0.8 of the head, which shrinks the offsets too: the eyes end up 0.44 head
  // sizes to the side.
  m.eyes(head, skull, hs * 0.8f, 0.35f, 0.3f, 0.55f);
  m.plan().headCenter = skull + vec3(0.0f, -hs * 0.1f, hs * 0.4f);
  m.plan().headSize = hs;
  // The form decides what a crest looks like: one long tube on a hadrosaur, a pair of thin plates
  // on the rest.
  if (kind.has("crest") && form == "hadrosaur") {
    // The long hollow crest sweeping back from the skull.
    const vec3 root = skull + vec3(0.0f, hs * 0.35f, hs * 0.1f);
    m.part(head, root, root + vec3(0.0f, hs * 0.9f, -hs * 2.2f), hs * 0.22f, hs * 0.15f, hs * 0.1f,
           kind.accent, "crest");
  } else if (kind.has("crest")) {
    // Two thin bright plates along the top of the skull.
    for (float side : {-1.0f, 1.0f}) {
      m.part(head, skull + vec3(side * hs * 0.18f, hs * 0.45f, hs * 0.8f),
             skull + vec3(side * hs * 0.2f, hs * 0.6f, -hs * 0.2f), hs * 0.18f, hs * 0.3f,
             hs * 0.04f, kind.accent, "crest")
          .squash = {0.18f, 1.0f, 1.0f};
    }
  }
  if (kind.has("horns")) {
    // Short thick horns over the eyes.
    for (float side : {-1.0f, 1.0f}) {
      const vec3 root = skull + vec3(side * hs * 0.3f, hs * 0.35f, hs * 0.05f);
      m.part(head, root, root + vec3(side * hs * 0.35f, hs * 0.3f, -hs * 0.05f), hs * 0.14f,
             hs * 0.03f, hs * 0.05f, kind.accent, "horns");
    }
  }
  // Arms: tiny on the big hunters, longer with claws on the small ones, down to the ground
  // on the plant-eater.
  for (float side : {-1.0f, 1.0f}) {
    const bool left = side < 0;
    const vec3 shoulder{side * r * 0.6f, chestAt.y - r * 0.25f, chestAt.z + r * 0.3f};
    const int arm = m.bone(left ? "ArmL" : "ArmR", chest, shoulder);
    const float length = f.arm * H;
    // On the four-footed form the hand goes to 0.05 of the arm's length above the ground, whatever
    // the shoulder's height. Otherwise the arm points forward and down at 45 degrees.
    const vec3 hand = f.quadrupedal
                          ? vec3(side * r * 0.7f, length * 0.05f, shoulder.z + r * 0.2f)
                          : shoulder + vec3(side * r * 0.1f, -length * 0.6f, length * 0.6f);
    const float armR = std::max(r * (f.quadrupedal ? 0.28f : 0.12f), 0.02f);
    m.flesh(arm, shoulder, hand, armR * 1.4f, armR * 0.8f, armR * 0.6f);
    if (!f.quadrupedal) {
      m.part(arm, hand, hand + vec3(0, -armR, armR), armR * 0.5f, armR * 0.15f, armR * 0.2f,
             m.dark());
    }
  }
  // Heavy thighs, slender shins and long three-toed feet.
  const float legR = r * 0.42f;
  for (float side : {-1.0f, 1.0f}) {
    const bool left = side < 0;
    const vec3 hip{side * r * 0.7f, hipY, hips.z};
    const int thigh = m.bone(left ? "LegBL" : "LegBR", body, hip);
    // Knee forward, ankle back, toes forward again. With hips 3 high the knee is at 1.56 and the
    // ankle at 0.48. The foot shares the shin's bone.
    const vec3 knee{side * r * 0.8f, hipY * 0.52f, hips.z + hipY * 0.18f};
    m.flesh(thigh, hip + vec3(0, r * 0.2f, 0), knee, legR * 1.7f, legR * 0.9f, legR * 0.6f);
    const int shin = m.bone(left ? "ShinBL" : "ShinBR", thigh, knee);
    const vec3 ankle{side * r * 0.8f, hipY * 0.16f, hips.z - hipY * 0.08f};
    m.flesh(shin, knee, ankle, legR * 0.8f, legR * 0.5f, legR * 0.3f);
    const vec3 toe{side * r * 0.8f, legR * 0.3f, ankle.z + hipY * 0.22f};
    m.flesh(shin, ankle, toe, legR * 0.5f, legR * 0.3f, legR * 0.2f).squash = {1.4f, 0.8f, 1.0f};
  }
  m.plan().limbs = {{"LegBL", "ShinBL", 0.0f, true}, {"LegBR", "ShinBR", 0.5f, true}};
  if (f.quadrupedal) {
    // These arms have a single bone, so the second name is empty; code that looks the lower bone
    // up has to allow for that. Each arm takes the number of the opposite hind leg.
    m.plan().limbs.push_back({"ArmL", "", 0.5f, false});
    m.plan().limbs.push_back({"ArmR", "", 0.0f, false});
  }
  // The long tail held out level behind, the counterweight of the head.
  const float tailLength = f.tail * L;
  const vec3 root = hips + vec3(0.0f, r * 0.1f, -r * 0.5f);
  int parent = body;
  vec3 at = root;
  float radius = r * 0.8f;
  // Each piece starts at the point and radius where the last one ended and hangs on the last one's
  // bone. Only the first drops, by 0.05 of the tail's length; the rest run level. The radius goes
  // 0.8 r, 0.48 r, 0.288 r and ends near 0.043 r.
  for (int i = 0; i < 3; ++i) {
    const char* names[] = {"Tail", "Tail2", "Tail3"};
    const int bone = m.bone(names[i], parent, at);
    const vec3 next = at + vec3(0.0f, -tailLength * 0.05f * float(i == 0), -tailLength / 3.0f);
    const float end = radius * (i == 2 ? 0.15f : 0.6f);
    m.flesh(bone, at, next, radius, end, radius * 0.3f).squash = {0.85f, 1.1f, 1.0f};
    parent = bone;
    at = next;
    radius = end;
  }
  m.plan().tail = {"Tail", "Tail2", "Tail3"};
  m.plan().torsoCenter = (hips + chestAt) * 0.5f;
  m.plan().torsoHalf = {r * 0.9f, r * 1.05f, glm::distance(hips, chestAt) * 0.5f + r * 0.6f};
}

// A cobra on guard: two coils on the ground, the front third raised straight up, the hood
// spread wide behind the head.
void buildSnake(PlanMaker& m) {
  const AnimalKind& kind = m.kind();
  const float r = kind.width * 0.5f;
  const float coil = kind.length * 0.1f;
  // The joint is one body radius up, at the middle of the lower coil, which therefore rests on the
  // ground.
  const int body = m.bone("Body", -1, {0.0f, r, 0.0f});
  const int chest = m.bone("Chest", body, {0.0f, r * 2.6f, 0.0f});
  // Two loops of the body, the upper one smaller, turning in to the raised neck.
  constexpr int kSteps = 14;
  vec3 last{};
  for (int loop = 0; loop < 2; ++loop) {
    const float ring = coil * (loop == 0 ? 1.0f : 0.62f);
    const float y = r * (loop == 0 ? 1.0f : 2.6f);
    // Fifteen points make fourteen pieces, the final point closing the ring on the first. At i = 0
    // the point is only stored, so no piece links the lower loop to the upper one.
    for (int i = 0; i <= kSteps; ++i) {
      const float around = 6.2831853f * float(i) / float(kSteps) + 1.2f;
      const vec3 at{std::cos(around) * ring, y, std::sin(around) * ring};
      if (i > 0) m.flesh(loop == 0 ? body : chest, last, at, r, r, r * 0.3f);
      last = at;
    }
  }
  const vec3 neckBase{0.0f, r * 3.2f, coil * 0.55f};
  // After the loops, last holds the end of the upper ring, and this piece carries the body from
  // there in to the neck.
  m.flesh(chest, last, neckBase, r, r, r * 0.3f);
  const int neck = m.bone("Neck", chest, neckBase);
  const vec3 neckMid{0.0f, kind.height * 0.62f, coil * 0.55f};
  m.flesh(neck, neckBase, neckMid, r * 0.95f, r * 0.85f, r * 0.3f);
  const int neck2 = m.bone("Neck2", neck, neckMid);
  const vec3 headAt{0.0f, kind.height - r * 0.3f, coil * 0.55f + r * 0.4f};
  m.flesh(neck2, neckMid, headAt, r * 0.85f, r * 0.7f, r * 0.3f);
  // The hood: a broad flat shield round the top of the neck, its pale mark in front.
  const vec3 hoodLow{0.0f, kind.height - r * 4.6f, coil * 0.55f};
  const vec3 hoodHigh{0.0f, kind.height - r * 1.6f, coil * 0.55f + r * 0.15f};
  // The hood widens upward from 1.6 r to 2.6 r and is flattened front to back. It hangs on Neck2,
  // so it moves with the top of the neck and not with the head.
  m.flesh(neck2, hoodLow, hoodHigh, r * 1.6f, r * 2.6f, r * 0.8f).squash = {1.0f, 1.0f, 0.32f};
  m.plan().flesh.back().feature = "hood";
  m.feature("hood");
  const int head = m.bone("Head", neck2, headAt);
  const vec3 skull = headAt + vec3(0.0f, r * 0.2f, r * 0.6f);
  m.flesh(head, skull, skull + vec3(0.0f, -r * 0.1f, r * 1.1f), r * 0.95f, r * 0.6f, r * 0.2f)
      .squash = {1.1f, 0.7f, 1.0f};
  m.eyes(head, skull, r, 0.35f, 0.4f, 0.75f);
  m.plan().headCenter = skull + vec3(0.0f, 0.0f, r * 0.4f);
  m.plan().headSize = r * 1.1f;
  // The tail runs out of the lower coil and tapers along the ground.
  const vec3 tailRoot{coil * 0.9f, r, -coil * 0.45f};
  // The root lies on the lower ring: 0.9 and 0.45 coil radii along the two axes are about 1.006
  // from the middle.
  const int tail = m.bone("Tail", body, tailRoot);
  m.flesh(tail, tailRoot, tailRoot + vec3(coil * 0.6f, -r * 0.3f, -coil * 0.9f), r * 0.8f,
          r * 0.15f, r * 0.3f);
  // A snake has no legs, so the limbs are left unset.
  m.plan().tail = {"Tail"};
  m.plan().torsoCenter = {0.0f, r, 0.0f};
  m.plan().torsoHalf = {coil, r, coil};
}

BodyPlan build(const AnimalKind& kind) {
  PlanMaker maker(kind, BodyPlan::formOf(kind));
  if (kind.plan == "ape") {
    buildApe(maker);
  } else if (kind.plan == "biped") {
    buildBiped(maker);
  } else if (kind.plan == "snake") {
    buildSnake(maker);
  } else {
    buildQuadruped(maker);
  }
  // The kind's own features join those the builder recorded, with repeats dropped, so has()
  // answers for both.
  for (const std::string& feature : kind.features) maker.feature(feature);
  // plan() returns a reference, so without the move the whole plan would be copied; the maker
  // isn't used afterwards.
  return std::move(maker.plan());
}

}  // namespace

// Finds the exact name by a linear search and returns -1 when the plan has no such bone, so check
// the result before indexing with it.
int BodyPlan::boneIndex(const std::string& name) const {
  for (std::size_t i = 0; i < bones.size(); ++i) {
    if (bones[i].name == name) return int(i);
  }
  return -1;
}

bool BodyPlan::has(const std::string& feature) const {
  return std::find(features.begin(), features.end(), feature) != features.end();
}

// The cache is deliberately kept across the statics reset: a plan depends on the kind alone.
const BodyPlan& BodyPlan::of(const AnimalKind& kind) {
  // Adding to a std::map doesn't move its other entries, so references handed out earlier stay
  // good as more kinds are built.
  static std::map<std::string, BodyPlan> built;
  const std::string key = keyOf(kind);
  auto it = built.find(key);
  if (it == built.end()) it = built.emplace(key, build(kind)).first;
  return it->second;
}

// Has to include whatever a builder reads from the kind, or two differing kinds would share one
// plan. The mesh shelves use the same key, so the coat's colours count as well. Features are
// appended in the order listed, so the same set in another order gives a separate entry.
std::string BodyPlan::keyOf(const AnimalKind& kind) {
  std::string key = fmt::format("{}|{}|{}|{}|{}|{}|{}|{}|{}|{}|{}|{}|{}", kind.id, kind.plan,
                                kind.form, kind.length, kind.height, kind.width, kind.color.r,
                                kind.color.g, kind.color.b, kind.accent.r, kind.accent.g,
                                kind.accent.b, kind.walkSpeed + 100.0f * kind.runSpeed);
  for (const std::string& feature : kind.features) key += "|" + feature;
  return key;
}

// The bones found on every body of a plan, kept by hand alongside the builders: rename or add a
// bone there and this list has to follow. Trunk and Trunk2 depend on a feature and aren't listed.
// The order isn't that of the built plan, so get indices from boneIndex.
std::vector<std::string> BodyPlan::bonesOf(const std::string& plan) {
  if (plan == "ape") {
    return {"Body", "Torso",    "Chest", "Head",   "ArmL",  "ForearmL",
            "ArmR", "ForearmR", "LegBL", "ShinBL", "LegBR", "ShinBR"};
  }
  if (plan == "biped") {
    return {"Body",  "Chest",  "Neck",  "Head",   "Jaw",  "ArmL",  "ArmR",
            "LegBL", "ShinBL", "LegBR", "ShinBR", "Tail", "Tail2", "Tail3"};
  }
  if (plan == "snake") return {"Body", "Chest", "Neck", "Neck2", "Head", "Tail"};
  return {"Body",  "Chest",  "Neck",  "Head",   "EarL",  "EarR",   "LegFL", "ShinFL",
          "LegFR", "ShinFR", "LegBL", "ShinBL", "LegBR", "ShinBR", "Tail",  "Tail2"};
}

// A form given by the kind wins; otherwise the plan supplies one. The "cat" and "theropod"
// fallbacks are the forms described by the default values of Quadruped and Biped.
std::string BodyPlan::formOf(const AnimalKind& kind) {
  if (!kind.form.empty()) return kind.form;
  if (kind.plan == "ape") return "ape";
  if (kind.plan == "biped") return "theropod";
  if (kind.plan == "snake") return "cobra";
  return "cat";
}

}  // namespace game
