/*
 * Checks how objects are copied, referred to, messaged and looked up. Small components defined
 * here serve as probes: one holds references, one counts messages, and a few mix in a second base
 * class. Lookups by type are compared with an independent answer, a cast or a plain walk over the
 * scene, and repeated after changes so that a stale remembered result would be noticed.
 * Destruction waits for the end of a frame, so tests that destroy something run a frame before
 * looking at the outcome.
 */
#include <gtest/gtest.h>

#include <functional>

#include "core/engine.h"
#include "recorder.h"

namespace engine {
namespace {

// A component whose fields point inside and outside its template.
class Wiring : public Behaviour {
  ENGINE_COMPONENT(Wiring)
  Ref<GameObject> partInside;
  Ref<Transform> transformInside;
  Ref<Wiring> sibling;
  Ref<GameObject> outside;
  std::vector<Ref<GameObject>> list;
  int value = 0;
};

// Counts the named messages it receives and the last argument.
class Listener : public Component {
  ENGINE_COMPONENT(Listener)
  int received = 0;
  float lastAmount = 0.0f;

 protected:
  // Names other than the expected one are dropped without being counted. The argument may be of
  // more than one numeric type: the test sends both 12.5f and the integer 1.
  void onMessage(std::string_view name, const MessageArg& arg) override {
    if (name != "ApplyDamage") return;
    ++received;
    lastAmount = messageNumber(arg);
  }
};

TEST(Copies, ReferencesInsideTheTemplateAreRemappedAndOthersKept) {
  Engine engine;
  GameObject* world = engine.createObject("world");
  GameObject* templ = engine.createObject("animal");
  // Inactive so that the template's own components are never created, which is checked after the
  // copy has been made.
  templ->setActive(false);
  GameObject* head = engine.createObject("head", templ->transform());
  auto* wiring = templ->addComponent<Wiring>();
  auto* headWiring = head->addComponent<Wiring>();
  wiring->partInside = head;
  wiring->transformInside = head->transform();
  wiring->sibling = headWiring;
  wiring->outside = world;
  // Mixes an inside and an outside reference in one vector, so remapping has to be decided for
  // each element, not for the field as a whole.
  wiring->list = {head, world};
  wiring->value = 5;

  GameObject* copy = engine.instantiate(*templ, vec3(1, 2, 3), quat(1, 0, 0, 0));
  auto* copied = copy->getComponent<Wiring>();
  ASSERT_NE(copied, nullptr);
  // Found through the copy's own hierarchy, which gives the expected target of the remapped
  // references without relying on them.
  GameObject* copiedHead = copy->transform()->find("head")->gameObject();
  EXPECT_NE(copiedHead, head);
  EXPECT_EQ(copied->partInside.get(), copiedHead);
  EXPECT_EQ(copied->transformInside.get(), copiedHead->transform());
  EXPECT_EQ(copied->sibling.get(), copiedHead->getComponent<Wiring>());
  EXPECT_EQ(copied->outside.get(), world);
  EXPECT_EQ(copied->list[0].get(), copiedHead);
  EXPECT_EQ(copied->list[1].get(), world);
  EXPECT_EQ(copied->value, 5);
  EXPECT_TRUE(copy->activeInHierarchy()) << "a copy of an inactive template is active";
  EXPECT_TRUE(copied->isActiveAndEnabled());
  EXPECT_FALSE(wiring->isCreated()) << "the template itself stays untouched";
  EXPECT_EQ(copy->transform()->position(), vec3(1, 2, 3));
  EXPECT_EQ(copy->name(), "animal(Clone)");
}

TEST(Copies, ReferenceToDestroyedObjectReadsEmpty) {
  Engine engine;
  GameObject* object = engine.createObject("bullet");
  Ref<GameObject> ref(object);
  // The transform goes with its object, so a reference to the component has to empty as well, not
  // just one to the object.
  Ref<Transform> transformRef(object->transform());
  engine.destroy(object);
  engine.runFrame();
  EXPECT_FALSE(ref);
  EXPECT_FALSE(transformRef);
  EXPECT_EQ(ref.get(), nullptr);
  // A new object may reuse the slot; the old reference must not see it.
  GameObject* reuse = engine.createObject("other");
  // Checked again with a new object in existence: a reference that knew only its slot would now
  // lead to the wrong object.
  EXPECT_FALSE(ref);
  EXPECT_NE(ref.get(), reuse);
}

TEST(Messages, SentUpwardReachesTheObjectAndItsParentsAndNeedsNoReceiver) {
  Engine engine;
  GameObject* root = engine.createObject("animal");
  GameObject* body = engine.createObject("body", root->transform());
  GameObject* zone = engine.createObject("heart", body->transform());
  auto* onRoot = root->addComponent<Listener>();
  auto* onZone = zone->addComponent<Listener>();
  // Starts at the innermost object and climbs from zone through body to root. The body has no
  // listener, and the message passes it by without ending there.
  zone->sendMessageUpwards("ApplyDamage", 12.5f);
  EXPECT_EQ(onRoot->received, 1);
  EXPECT_EQ(onZone->received, 1);
  EXPECT_FLOAT_EQ(onRoot->lastAmount, 12.5f);
  body->sendMessageUpwards("Nobody");  // no handler anywhere: nothing happens
  // The body has no listener itself, so this message reaches nobody and the root's count stays at
  // 1.
  body->sendMessage("ApplyDamage", 1);
  EXPECT_EQ(onRoot->received, 1) << "sendMessage stays on the object";
}

TEST(Lookups, FindByNameTagAndTypeSeeActiveObjectsOnly) {
  Engine engine;
  GameObject* player = engine.createObject("Player");
  player->setTag("Player");
  GameObject* a = engine.createObject("wolf");
  a->setTag("Enemy");
  GameObject* b = engine.createObject("lion");
  b->setTag("Enemy");
  b->addComponent<Listener>();
  GameObject* hidden = engine.createObject("hidden", a->transform());
  hidden->addComponent<Wiring>();
  EXPECT_EQ(engine.find("lion"), b);
  EXPECT_EQ(engine.findWithTag("Player"), player);
  EXPECT_EQ(engine.findAllWithTag("Enemy").size(), 2u);
  EXPECT_EQ(engine.findObjectOfType<Listener>(), b->getComponent<Listener>());
  EXPECT_EQ(a->getComponentInChildren<Wiring>(), hidden->getComponent<Wiring>());
  EXPECT_EQ(hidden->getComponentInParent<Transform>(), hidden->transform());
  // Switching off the parent hides the child below it too, although the child's own flag is
  // untouched. The lookups by name and type then miss it unless they are told to include inactive
  // objects.
  a->setActive(false);
  EXPECT_EQ(engine.find("hidden"), nullptr);
  EXPECT_EQ(engine.findObjectOfType<Wiring>(), nullptr);
  EXPECT_NE(engine.findObjectOfType<Wiring>(true), nullptr);
  EXPECT_EQ(a->getComponentInChildren<Wiring>(), nullptr);
  EXPECT_NE(a->getComponentInChildren<Wiring>(true), nullptr);
}

// A part some components have besides being components, as the interface's press handlers.
struct Marked {
  virtual ~Marked() = default;
  // A known value to read back: a pointer taken at the wrong offset would most likely not find 7
  // there.
  int mark = 7;
};
class Unmarked : public Component {
  ENGINE_COMPONENT(Unmarked)
  int filler[3] = {};
};
// The mark before the component part, and after it: the two sit at different offsets.
class MarkedFirst : public Marked, public Component {
  ENGINE_COMPONENT(MarkedFirst)
};
class MarkedLast : public Component, public Marked {
  ENGINE_COMPONENT(MarkedLast)
  double extra = 0.0;
};
// Derived from another component type, so a lookup for the base has to return this one as well.
class MarkedLastMore : public MarkedLast {
  ENGINE_COMPONENT(MarkedLastMore)
  int more = 1;
};

TEST(Lookups, AComponentIsFoundAsEachTypeItIsWhateverWasAskedBefore) {
  Engine engine;
  GameObject* object = engine.createObject("all");
  // Kept as component pointers in the order of adding. Index 3 is used below to name the most
  // derived part.
  Component* const parts[] = {object->addComponent<Unmarked>(), object->addComponent<MarkedFirst>(),
                              object->addComponent<MarkedLast>(),
                              object->addComponent<MarkedLastMore>()};
  // Each type on an object of its own too, so one question meets each type first.
  std::vector<GameObject*> alone;
  for (int i = 0; i < 4; ++i) alone.push_back(engine.createObject("single"));
  alone[0]->addComponent<Unmarked>();
  alone[1]->addComponent<MarkedFirst>();
  alone[2]->addComponent<MarkedLast>();
  alone[3]->addComponent<MarkedLastMore>();
  // Asked twice over, in both orders: a remembered answer must be the one for that type.
  for (int round = 0; round < 4; ++round) {
    SCOPED_TRACE(round);
    std::vector<Marked*> expected;
    for (Component* part : parts) {
      // The language's own cast supplies the expected pointer, including the shift to the second
      // base, and leaves out the part that is not marked.
      if (auto* marked = dynamic_cast<Marked*>(part)) expected.push_back(marked);
    }
    EXPECT_EQ(object->getComponents<Marked>(), expected);
    for (int i = 0; i < 4; ++i) {
      // Even rounds go through the objects from 0 to 3 and odd rounds from 3 to 0, so each type is
      // asked about after different neighbours.
      GameObject* single = alone[round % 2 == 0 ? std::size_t(i) : std::size_t(3 - i)];
      // The component added last. The transform came with the object and stands before it.
      Component* own = single->components().back().get();
      Marked* marked = single->getComponent<Marked>();
      EXPECT_EQ(marked, dynamic_cast<Marked*>(own));
      if (marked) {
        EXPECT_EQ(marked->mark, 7);
      }
      EXPECT_EQ(single->getComponent<MarkedLast>(), dynamic_cast<MarkedLast*>(own));
      EXPECT_EQ(single->getComponent<Unmarked>(), dynamic_cast<Unmarked*>(own));
      // Every component matches this type, so the answer is the first one, the transform.
      EXPECT_EQ(single->getComponent<Component>(), single->transform());
    }
    // Two matches: the class itself and the one derived from it.
    EXPECT_EQ(object->getComponents<MarkedLast>().size(), 2u);
    EXPECT_EQ(object->getComponent<MarkedLastMore>(), parts[3]);
    EXPECT_EQ(object->getComponent<Wiring>(), nullptr);
  }
}

// Looks up listeners while it is being destroyed, as a game's clean-up may.
class LooksOnDestroy : public Component {
  ENGINE_COMPONENT(LooksOnDestroy)
  // What the last one saw (it is gone once it is asked).
  static inline std::size_t seen = 0;

 protected:
  void onDestroy() override {
    // Includes inactive objects, so the count does not depend on whether the dying object still
    // passes as active.
    seen = gameObject()->engine().findObjectsOfType<Listener>(true).size();
  }
};

// Every listener in the scene by a walk over its objects, nothing remembered.
std::vector<Listener*> walkFor(const Engine& engine, bool includeInactive) {
  std::vector<Listener*> found;
  for (GameObject* object : engine.objects()) {
    if (!includeInactive && !object->activeInHierarchy()) continue;
    for (Listener* each : object->getComponents<Listener>()) found.push_back(each);
  }
  return found;
}

TEST(Lookups, ALookupByTypeFollowsEveryChangeOfTheScene) {
  Engine engine;
  GameObject* herd = engine.createObject("herd");
  GameObject* hidden = engine.createObject("hidden");
  hidden->setActive(false);
  GameObject* wolf = engine.createObject("wolf", herd->transform());
  wolf->addComponent<Listener>();
  GameObject* templ = engine.createObject("template");
  templ->setActive(false);
  templ->addComponent<Listener>();
  engine.createObject("part", templ->transform())->addComponent<Listener>();
  GameObject* lion = nullptr;
  Listener* second = nullptr;
  // The steps run from top to bottom on one scene and build on each other. The lambdas capture by
  // reference because `lion` and `second` are still null here and are filled in by earlier steps,
  // so reordering the entries can leave a later one with a null pointer.
  const struct {
    const char* what;
    std::function<void()> change;
  } changes[] = {
      {"an object with a listener made", [&] { lion = engine.createObject("lion"); }},
      {"a listener added", [&] { lion->addComponent<Listener>(); }},
      {"a second one on the same object", [&] { second = lion->addComponent<Listener>(); }},
      {"a parent made inactive", [&] { herd->setActive(false); }},
      {"and active again", [&] { herd->setActive(true); }},
      {"moved under an inactive parent",
       [&] { lion->transform()->setParent(hidden->transform()); }},
      {"and back out", [&] { lion->transform()->setParent(nullptr); }},
      {"a copy made", [&] { engine.instantiate(*templ, vec3(0), quat(1, 0, 0, 0)); }},
      {"a listener destroyed",
       [&] {
         // Destroys one component, not its object: the other listener on the lion must stay in the
         // results.
         engine.destroy(second);
         engine.runFrame();
       }},
      {"an object destroyed",
       [&] {
         engine.destroy(wolf);
         engine.runFrame();
       }},
      {"a parent with listeners below destroyed",
       [&] {
         engine.destroy(herd);
         engine.runFrame();
       }},
  };
  // Both forms are asked before and after each step, since a change of activity alters only the
  // active list. With the herd inactive, for example, the wolf's listener leaves the first result
  // and stays in the second.
  for (const auto& c : changes) {
    SCOPED_TRACE(c.what);
    // Asked before, so a remembered answer exists that the change must replace.
    engine.findObjectsOfType<Listener>();
    engine.findObjectsOfType<Listener>(true);
    c.change();
    EXPECT_EQ(engine.findObjectsOfType<Listener>(), walkFor(engine, false));
    EXPECT_EQ(engine.findObjectsOfType<Listener>(true), walkFor(engine, true));
  }

  // A lookup made while an object is being destroyed does not outlive the object.
  GameObject* doomed = engine.createObject("doomed");
  doomed->addComponent<Listener>();
  doomed->addComponent<LooksOnDestroy>();
  // Counts the doomed object's listener as well. Five are left from the steps above, on the lion,
  // the template with its part and their copies, so this is 6, and 5 once the object is gone.
  const std::size_t before = engine.findObjectsOfType<Listener>(true).size();
  engine.destroy(doomed);
  engine.runFrame();
  EXPECT_EQ(LooksOnDestroy::seen, before) << "still listed while it is destroyed";
  EXPECT_EQ(engine.findObjectsOfType<Listener>(true), walkFor(engine, true));
  EXPECT_EQ(engine.findObjectsOfType<Listener>(true).size(), before - 1);
}

}  // namespace
}  // namespace engine
