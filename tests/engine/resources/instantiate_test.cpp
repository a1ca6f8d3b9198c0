/*
 * Builds object trees from JSON templates written to the temporary content folder and compares
 * them with what the JSON describes. LoadTemplate yields a shared template, and CloneTemplate
 * turns either that or a path into live objects. The Probe components record what they saw in
 * Awake, which lets the tests check that fields and references are filled in before any callback
 * runs. Other tests cover separate copies, inactive roots and parents, nested templates and the
 * cache.
 */
#include <glm/gtc/epsilon.hpp>

#include "resources_fixture.h"

namespace rs_test {
namespace {
using namespace engine;

// Each axis must differ by less than 1e-4, which absorbs the rounding of transform arithmetic and
// of the trip from Euler angles to a rotation and back.
bool Near(Vec3 a, Vec3 b) {
  return glm::all(glm::epsilonEqual(a, b, 1e-4f));
}

// Describes four nodes: Player, Body, Hand and Hidden. Reference paths start at the node that
// holds the component, so "Body/Hand" leads from Player to its grandchild and an empty path means
// Player itself. The "peer" entry also names a component type because that field points to a Probe
// and not to an object. Several tests share this text, so a changed value has to be changed in
// their expectations too.
constexpr const char* kPlayer = R"({
  "name": "Player",
  "tag": "Player",
  "layer": "Player",
  "position": [1, 2, 3],
  "rotation": [0, 90, 0],
  "scale": [2, 2, 2],
  "components": [
    {"type": "Probe", "fields": {
      "speed": 4.5, "count": 7, "flag": true, "label": "hero", "offset": [1, 0, -1],
      "values": [3, 1, 4],
      "target": {"ref": "Body/Hand"},
      "peer": {"ref": "Body", "component": "Probe"},
      "targets": [{"ref": ""}, null, {"ref": "Body"}]}},
    {"type": "Marker", "enabled": false, "fields": {"id": 9}}
  ],
  "children": [
    {"name": "Body", "layer": "Ground",
     "components": [{"type": "Probe", "fields": {"speed": 2.0}}],
     "children": [{"name": "Hand", "position": [0, 1, 0]}]},
    {"name": "Hidden", "active": false, "components": [{"type": "Probe"}]}
  ]
})";

TEST_F(ResourcesTest, BuildsTheDescribedTree) {
  Write("Prefabs/Player.json", kPlayer);
  GameObject* player = Resources::CloneTemplate("Prefabs/Player");
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(ErrorCount(), 0u);

  EXPECT_EQ(player->name(), "Player");
  EXPECT_EQ(player->tag(), "Player");
  // Layer names become indices into the fixture's list: "Player" is 3 and "Ground" is 2.
  EXPECT_EQ(player->layer(), 3);
  EXPECT_TRUE(Near(player->transform().localPosition(), {1, 2, 3}));
  EXPECT_TRUE(Near(player->transform().localEulerAngles(), {0, 90, 0}));
  EXPECT_TRUE(Near(player->transform().localScale(), {2, 2, 2}));

  GameObject* body = Child(player, "Body");
  GameObject* hand = Child(player, "Body/Hand");
  ASSERT_NE(body, nullptr);
  ASSERT_NE(hand, nullptr);
  EXPECT_EQ(body->layer(), 2);
  // Hand sets neither tag nor layer and gets the defaults, although its parent is on Ground and
  // its root is tagged Player: nothing is inherited.
  EXPECT_EQ(hand->tag(), "Untagged");
  EXPECT_EQ(hand->layer(), 0);
  EXPECT_TRUE(Near(hand->transform().localPosition(), {0, 1, 0}));

  auto* probe = player->GetComponent<Probe>();
  ASSERT_NE(probe, nullptr);
  EXPECT_FLOAT_EQ(probe->speed, 4.5f);
  EXPECT_EQ(probe->count, 7);
  EXPECT_TRUE(probe->flag);
  EXPECT_EQ(probe->label, "hero");
  EXPECT_TRUE(Near(probe->offset, {1, 0, -1}));
  EXPECT_EQ(probe->values, (std::vector<int>{3, 1, 4}));
  EXPECT_EQ(probe->target, hand);
  EXPECT_EQ(probe->peer, body->GetComponent<Probe>());
  // The three entries cover the empty path (the root), an explicit null, which keeps its place in
  // the list, and a child.
  EXPECT_EQ(probe->targets, (std::vector<GameObject*>{player, nullptr, body}));

  auto* marker = player->GetComponent<Marker>();
  ASSERT_NE(marker, nullptr);
  EXPECT_EQ(marker->id, 9);
  EXPECT_FALSE(marker->enabled());
  // Unset fields keep the component's own defaults.
  EXPECT_FLOAT_EQ(Child(player, "Hidden")->GetComponent<Probe>()->speed, 1.0f);
}

TEST_F(ResourcesTest, AwakeSeesFieldsAndReferencesAndRunsOnceInHierarchyOrder) {
  Write("Prefabs/Player.json", kPlayer);
  GameObject* player = Resources::CloneTemplate("Prefabs/Player");
  ASSERT_NE(player, nullptr);
  auto* probe = player->GetComponent<Probe>();
  // A count of exactly 1 rules out an Awake that runs once while the tree is being built and again
  // when it is switched on.
  EXPECT_EQ(probe->awakeCount, 1);
  EXPECT_EQ(probe->enableCount, 1);
  EXPECT_FLOAT_EQ(probe->speedAtAwake, 4.5f);
  EXPECT_EQ(probe->targetAtAwake, Child(player, "Body/Hand"));
  // The peer is a later component; its fields are set before the first Awake as well.
  EXPECT_FLOAT_EQ(probe->peerSpeedAtAwake, 2.0f);
  // Hidden has a Probe as well, but it is missing from the order because its object is still
  // inactive.
  EXPECT_EQ(Probe::AwakeOrder(), (std::vector<std::string>{"Player", "Body"}));

  // The inactive child waits for its own activation.
  GameObject* hidden = Child(player, "Hidden");
  EXPECT_FALSE(hidden->activeSelf());
  auto* hiddenProbe = hidden->GetComponent<Probe>();
  EXPECT_EQ(hiddenProbe->awakeCount, 0);
  hidden->SetActive(true);
  EXPECT_EQ(hiddenProbe->awakeCount, 1);
}

TEST_F(ResourcesTest, CopiesAreIndependentOfEachOtherAndOfTheTemplate) {
  Write("Prefabs/Player.json", kPlayer);
  auto tpl = Resources::LoadTemplate("Prefabs/Player");
  ASSERT_NE(tpl, nullptr);
  // One copy comes from the loaded template and one from its path; both must give the same tree.
  GameObject* a = Resources::CloneTemplate(*tpl);
  GameObject* b = Resources::CloneTemplate("Prefabs/Player");
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  ASSERT_NE(a, b);

  auto* pa = a->GetComponent<Probe>();
  auto* pb = b->GetComponent<Probe>();
  // Each copy's references lead into its own tree.
  EXPECT_EQ(pa->target, Child(a, "Body/Hand"));
  EXPECT_EQ(pb->target, Child(b, "Body/Hand"));
  EXPECT_EQ(pb->peer, Child(b, "Body")->GetComponent<Probe>());

  // These edits touch a plain field, a list, a string, a transform, a name and a whole child, so
  // data shared between the copies would show up in b.
  pa->speed = 99.0f;
  pa->values.push_back(5);
  pa->label = "changed";
  Child(a, "Body/Hand")->transform().setLocalPosition({5, 5, 5});
  Child(a, "Body")->setName("Renamed");
  GameObject::Destroy(Child(a, "Hidden"));

  EXPECT_FLOAT_EQ(pb->speed, 4.5f);
  EXPECT_EQ(pb->values, (std::vector<int>{3, 1, 4}));
  EXPECT_EQ(pb->label, "hero");
  EXPECT_TRUE(Near(Child(b, "Body/Hand")->transform().localPosition(), {0, 1, 0}));
  EXPECT_NE(Child(b, "Hidden"), nullptr);

  // A third copy, made after the edits to a, shows that they did not reach the template either;
  // its node count is still the four of kPlayer.
  GameObject* c = Resources::CloneTemplate(*tpl);
  ASSERT_NE(c, nullptr);
  EXPECT_FLOAT_EQ(c->GetComponent<Probe>()->speed, 4.5f);
  EXPECT_EQ(c->GetComponent<Probe>()->values, (std::vector<int>{3, 1, 4}));
  EXPECT_NE(Child(c, "Body/Hand"), nullptr);
  EXPECT_EQ(tpl->nodes.size(), 4u);
}

TEST_F(ResourcesTest, ActiveFlagsAndInactiveInstances) {
  Write("Prefabs/Sleeper.json", R"({"active": false, "components": [{"type": "Probe"}],
    "children": [{"name": "Kid", "components": [{"type": "Probe"}]}]})");
  GameObject* sleeper = Resources::CloneTemplate("Prefabs/Sleeper");
  ASSERT_NE(sleeper, nullptr);
  EXPECT_EQ(sleeper->name(), "Sleeper");  // the file name when the root has none
  EXPECT_FALSE(sleeper->activeSelf());
  GameObject* kid = Child(sleeper, "Kid");
  // Kid's own flag is on, but its parent is off, so it is inactive in the hierarchy and its Awake
  // has to wait.
  EXPECT_TRUE(kid->activeSelf());
  EXPECT_FALSE(kid->activeInHierarchy());
  EXPECT_TRUE(Probe::AwakeOrder().empty());
  sleeper->SetActive(true);
  // One SetActive on the root wakes the whole tree, parent before child.
  EXPECT_EQ(Probe::AwakeOrder(), (std::vector<std::string>{"Sleeper", "Kid"}));

  // CloneTemplateInactive leaves an active template's root off until the caller turns it on.
  Write("Prefabs/Awake.json", R"({"components": [{"type": "Probe", "fields": {"speed": 3}}]})");
  auto tpl = Resources::LoadTemplate("Prefabs/Awake");
  ASSERT_NE(tpl, nullptr);
  GameObject* held = Resources::CloneTemplateInactive(*tpl);
  ASSERT_NE(held, nullptr);
  EXPECT_FALSE(held->activeSelf());
  // Awake is held back here, which gives a caller time to change the object before its first
  // callback.
  EXPECT_EQ(held->GetComponent<Probe>()->awakeCount, 0);
  held->SetActive(true);
  EXPECT_EQ(held->GetComponent<Probe>()->awakeCount, 1);
  EXPECT_FLOAT_EQ(held->GetComponent<Probe>()->speedAtAwake, 3.0f);
}

TEST_F(ResourcesTest, ParentKeepsLocalValuesAndInactiveParentDefersAwake) {
  Write("Prefabs/Dot.json", R"({"position": [0, 0, 1], "components": [{"type": "Probe"}]})");
  GameObject* holder = Scene::Active().CreateObject("Holder");
  holder->transform().setPosition({10, 0, 0});
  GameObject* dot = Resources::CloneTemplate("Prefabs/Dot", &holder->transform());
  ASSERT_NE(dot, nullptr);
  EXPECT_EQ(dot->transform().parent(), &holder->transform());
  // The template's position is local to the holder: (10, 0, 0) plus (0, 0, 1) gives (10, 0, 1).
  EXPECT_TRUE(Near(dot->transform().position(), {10, 0, 1}));
  EXPECT_EQ(dot->GetComponent<Probe>()->awakeCount, 1);

  holder->SetActive(false);
  GameObject* late = Resources::CloneTemplate("Prefabs/Dot", &holder->transform());
  ASSERT_NE(late, nullptr);
  // The object's own flag stays on under an inactive parent, so switching on the holder is enough
  // to wake it.
  EXPECT_TRUE(late->activeSelf());
  EXPECT_EQ(late->GetComponent<Probe>()->awakeCount, 0);
  holder->SetActive(true);
  EXPECT_EQ(late->GetComponent<Probe>()->awakeCount, 1);
}

TEST_F(ResourcesTest, NestedTemplatesKeepTheirOwnReferencesAndTakeOverrides) {
  // Rope's "Tip" is relative to Rope itself. Climber embeds Rope twice and renames both copies, so
  // the reference has to resolve separately within each one.
  Write("Prefabs/Rope.json", R"({"name": "Rope", "tag": "Rope", "position": [0, 5, 0],
    "components": [{"type": "Probe", "fields": {"target": {"ref": "Tip"}, "speed": 8}}],
    "children": [{"name": "Tip"}]})");
  // References in the outer template can reach into an embedded one, and they use the overridden
  // name: "Left/Tip", not "Rope/Tip". Left replaces the position as well, while Right replaces
  // just its name and active flag.
  Write("Prefabs/Climber.json", R"({
    "components": [{"type": "Probe", "fields": {"target": {"ref": "Left/Tip"},
                                                "peer": {"ref": "Right", "component": "Probe"}}}],
    "children": [
      {"template": "Prefabs/Rope", "name": "Left", "position": [-1, 0, 0]},
      {"template": "Prefabs/Rope", "name": "Right", "active": false}
    ]})");
  GameObject* climber = Resources::CloneTemplate("Prefabs/Climber");
  ASSERT_NE(climber, nullptr);
  GameObject* left = Child(climber, "Left");
  GameObject* right = Child(climber, "Right");
  ASSERT_NE(left, nullptr);
  ASSERT_NE(right, nullptr);
  EXPECT_TRUE(Near(left->transform().localPosition(), {-1, 0, 0}));
  EXPECT_TRUE(Near(right->transform().localPosition(), {0, 5, 0}));  // not overridden
  EXPECT_EQ(left->tag(), "Rope");
  EXPECT_FALSE(right->activeSelf());

  auto* top = climber->GetComponent<Probe>();
  EXPECT_EQ(top->target, Child(climber, "Left/Tip"));
  // Right is inactive, yet the reference to its Probe still resolves.
  EXPECT_EQ(top->peer, right->GetComponent<Probe>());
  // "Tip" inside each rope means that rope's own tip.
  EXPECT_EQ(left->GetComponent<Probe>()->target, Child(climber, "Left/Tip"));
  EXPECT_EQ(right->GetComponent<Probe>()->target, Child(climber, "Right/Tip"));
  EXPECT_FLOAT_EQ(left->GetComponent<Probe>()->speed, 8.0f);
}

TEST_F(ResourcesTest, TemplatesAreCachedUntilCleared) {
  Write("Prefabs/Box.json", R"({"components": [{"type": "Marker", "fields": {"id": 1}}]})");
  auto first = Resources::LoadTemplate("Prefabs/Box");
  ASSERT_NE(first, nullptr);
  Write("Prefabs/Box.json", R"({"components": [{"type": "Marker", "fields": {"id": 2}}]})");
  // The file now says id 2, but the same pointer comes back: a cached template is not read again
  // when its file changes.
  EXPECT_EQ(Resources::LoadTemplate("Prefabs/Box"), first);
  Resources::ClearCache();
  GameObject* box = Resources::CloneTemplate("Prefabs/Box");
  ASSERT_NE(box, nullptr);
  // Once the cache is cleared, the next clone reads the file anew and gets id 2 instead of 1.
  EXPECT_EQ(box->GetComponent<Marker>()->id, 2);
}

}  // namespace
}  // namespace rs_test
