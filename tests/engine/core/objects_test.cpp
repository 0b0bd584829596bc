#include <gtest/gtest.h>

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
  templ->setActive(false);
  GameObject* head = engine.createObject("head", templ->transform());
  auto* wiring = templ->addComponent<Wiring>();
  auto* headWiring = head->addComponent<Wiring>();
  wiring->partInside = head;
  wiring->transformInside = head->transform();
  wiring->sibling = headWiring;
  wiring->outside = world;
  wiring->list = {head, world};
  wiring->value = 5;

  GameObject* copy = engine.instantiate(*templ, vec3(1, 2, 3), quat(1, 0, 0, 0));
  auto* copied = copy->getComponent<Wiring>();
  ASSERT_NE(copied, nullptr);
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
  Ref<Transform> transformRef(object->transform());
  engine.destroy(object);
  engine.runFrame();
  EXPECT_FALSE(ref);
  EXPECT_FALSE(transformRef);
  EXPECT_EQ(ref.get(), nullptr);
  // A new object may reuse the slot; the old reference must not see it.
  GameObject* reuse = engine.createObject("other");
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
  zone->sendMessageUpwards("ApplyDamage", 12.5f);
  EXPECT_EQ(onRoot->received, 1);
  EXPECT_EQ(onZone->received, 1);
  EXPECT_FLOAT_EQ(onRoot->lastAmount, 12.5f);
  body->sendMessageUpwards("Nobody");  // no handler anywhere: nothing happens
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
  a->setActive(false);
  EXPECT_EQ(engine.find("hidden"), nullptr);
  EXPECT_EQ(engine.findObjectOfType<Wiring>(), nullptr);
  EXPECT_NE(engine.findObjectOfType<Wiring>(true), nullptr);
  EXPECT_EQ(a->getComponentInChildren<Wiring>(), nullptr);
  EXPECT_NE(a->getComponentInChildren<Wiring>(true), nullptr);
}

}  // namespace
}  // namespace engine
