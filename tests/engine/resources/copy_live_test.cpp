/*
 * Copies live objects with CloneTemplate and compares the copy with its original. The first test
 * builds a tree from a template, changes it by hand and then copies it, so a copy rebuilt from the
 * JSON instead of the live state would fail. The second makes a copy under a parent, then tries to
 * copy an object that was already destroyed.
 */
#include <glm/gtc/epsilon.hpp>

#include "resources_fixture.h"

namespace rs_test {
namespace {
using namespace engine;

bool Near(Vec3 a, Vec3 b) {
  return glm::all(glm::epsilonEqual(a, b, 1e-4f));
}

TEST_F(ResourcesTest, CopyOfALiveTreeTakesCurrentValuesAndRemapsReferences) {
  Write("Prefabs/Unit.json", R"({
    "tag": "Player", "layer": "Player",
    "components": [{"type": "Probe", "fields": {"speed": 2, "target": {"ref": "Body/Hand"},
                                                "peer": {"ref": "Body", "component": "Probe"}}}],
    "children": [
      {"name": "Body", "components": [{"type": "Probe"}], "children": [{"name": "Hand"}]},
      {"name": "Off", "active": false}
    ]})");
  GameObject* holder = Scene::Active().CreateObject("Holder");
  // The holder's z of 10 and the local x of 1 set below give the original the world position (1,
  // 0, 10), which a copy without a parent has to reproduce.
  holder->transform().setPosition({0, 0, 10});
  GameObject* outside = Scene::Active().CreateObject("Outside");
  GameObject* original = Resources::CloneTemplate("Prefabs/Unit", &holder->transform());
  ASSERT_NE(original, nullptr);
  original->transform().setLocalPosition({1, 0, 0});

  auto* probe = original->GetComponent<Probe>();
  probe->speed = 7.0f;
  probe->values = {1, 2};
  // One target lies outside the copied tree and one inside it: the copy must keep the first
  // pointer as it is and swap the second for its own Hand.
  probe->targets = {outside, Child(original, "Body/Hand")};
  original->AddComponent<Unregistered>();
  auto* special = original->AddComponent<SpecialMarker>();
  special->extra = 5;
  // Building the original already ran its Awake calls, so the list is emptied to hold just those
  // of the copy.
  Probe::AwakeOrder().clear();

  GameObject* copy = Resources::CloneTemplate(*original);
  ASSERT_NE(copy, nullptr);
  ASSERT_NE(copy, original);
  EXPECT_EQ(ErrorCount(), 0u);

  // A root copy at the original's world pose.
  EXPECT_EQ(copy->transform().parent(), nullptr);
  EXPECT_TRUE(Near(copy->transform().position(), {1, 0, 10}));
  EXPECT_EQ(copy->tag(), "Player");
  // Layer 3 is the index of "Player" in the fixture's layers.json.
  EXPECT_EQ(copy->layer(), 3);
  EXPECT_FALSE(Child(copy, "Off")->activeSelf());

  auto* copied = copy->GetComponent<Probe>();
  ASSERT_NE(copied, nullptr);
  EXPECT_FLOAT_EQ(copied->speed, 7.0f);
  // The default is 1 and the template says 2, so 7 here shows that the live value was in place
  // before Awake ran.
  EXPECT_FLOAT_EQ(copied->speedAtAwake, 7.0f);
  EXPECT_EQ(copied->values, (std::vector<int>{1, 2}));
  EXPECT_EQ(copied->target, Child(copy, "Body/Hand"));
  EXPECT_EQ(copied->targetAtAwake, Child(copy, "Body/Hand"));
  EXPECT_EQ(copied->peer, Child(copy, "Body")->GetComponent<Probe>());
  EXPECT_EQ(copied->targets, (std::vector<GameObject*>{outside, Child(copy, "Body/Hand")}));
  EXPECT_EQ(Probe::AwakeOrder(), (std::vector<std::string>{"Unit", "Body"}));

  // The subclass is copied as itself, the unregistered component is left out and named.
  auto* copiedSpecial = dynamic_cast<SpecialMarker*>(copy->GetComponent<Marker>());
  ASSERT_NE(copiedSpecial, nullptr);
  EXPECT_EQ(copiedSpecial->extra, 5);
  EXPECT_EQ(copy->GetComponent<Unregistered>(), nullptr);
  EXPECT_TRUE(log_.Contains("leaves out rs_test::(anonymous namespace)::Unregistered") ||
              log_.Contains("leaves out rs_test::Unregistered"));

  // Changes to the copy must not reach the original, whose child is still found under its old
  // name.
  copied->speed = 1.0f;
  copied->values.clear();
  Child(copy, "Body")->setName("Changed");
  EXPECT_FLOAT_EQ(probe->speed, 7.0f);
  EXPECT_EQ(probe->values, (std::vector<int>{1, 2}));
  EXPECT_NE(Child(original, "Body"), nullptr);
}

TEST_F(ResourcesTest, CopyUnderAParentKeepsLocalValues) {
  GameObject* original = Scene::Active().CreateObject("Lamp");
  original->transform().setLocalPosition({0, 3, 0});
  original->AddComponent<Marker>()->id = 4;
  GameObject* shelf = Scene::Active().CreateObject("Shelf");
  shelf->transform().setPosition({5, 0, 0});

  GameObject* copy = Resources::CloneTemplate(*original, &shelf->transform());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->transform().parent(), &shelf->transform());
  // The local (0, 3, 0) is kept and the shelf adds (5, 0, 0); keeping the world position would
  // give (0, 3, 0).
  EXPECT_TRUE(Near(copy->transform().position(), {5, 3, 0}));
  EXPECT_EQ(copy->GetComponent<Marker>()->id, 4);

  GameObject::Destroy(original);
  // The destroyed object is still dereferenced and its name appears in the message, so its storage
  // has to outlive the Destroy call.
  EXPECT_EQ(Resources::CloneTemplate(*original), nullptr);
  EXPECT_TRUE(log_.Contains("cannot copy \"Lamp\": it was destroyed"));
}

}  // namespace
}  // namespace rs_test
