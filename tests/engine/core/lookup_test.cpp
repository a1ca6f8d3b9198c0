/*
 * Checks how components and objects are found through the hierarchy, by tag, by name and by type.
 * All tests share one small tree whose components carry numeric ids, so a result can be compared
 * as a list of ids that shows both its content and its order. One branch is inactive, which
 * separates the default lookups from those that ask for inactive objects too.
 */
#include <gtest/gtest.h>

#include "core_fixture.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"

using engine::GameObject;

namespace {
struct Tagged : engine::Component {
  explicit Tagged(int id = 0) : id(id) {}
  int id;
};
struct Other : engine::Component {};
}  // namespace

// root(1) -> a(2) -> a1(3); root -> b(4, inactive) -> b1(5)
class LookupTest : public CoreTest {
 protected:
  void SetUp() override {
    // Must come first: it resets the runtime, and the tree has to be built in the scene left after
    // that.
    CoreTest::SetUp();
    root = scene().CreateObject("root");
    a = scene().CreateObject("a", &root->transform());
    a1 = scene().CreateObject("a1", &a->transform());
    b = scene().CreateObject("b", &root->transform());
    b1 = scene().CreateObject("b1", &b->transform());
    root->AddComponent<Tagged>(1);
    a->AddComponent<Tagged>(2);
    a1->AddComponent<Tagged>(3);
    b->AddComponent<Tagged>(4);
    b1->AddComponent<Tagged>(5);
    // Only b is switched off; b1 keeps its own flag but becomes inactive through its parent.
    b->SetActive(false);
  }
  static std::vector<int> Ids(const std::vector<Tagged*>& v) {
    std::vector<int> out;
    for (auto* t : v) out.push_back(t->id);
    return out;
  }
  GameObject *root, *a, *a1, *b, *b1;
};

TEST_F(LookupTest, ChildrenInHierarchyOrderWithAndWithoutInactive) {
  EXPECT_EQ(Ids(root->GetComponentsInChildren<Tagged>()), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(Ids(root->GetComponentsInChildren<Tagged>(true)), (std::vector<int>{1, 2, 3, 4, 5}));
  // The search begins at b itself, and being inactive it is skipped as well.
  EXPECT_EQ(b->GetComponentInChildren<Tagged>(), nullptr);
  EXPECT_EQ(b->GetComponentInChildren<Tagged>(true)->id, 4);
  EXPECT_EQ(root->GetComponentInChildren<Other>(true), nullptr);
}

TEST_F(LookupTest, ParentsFromSelfUpward) {
  EXPECT_EQ(Ids(a1->GetComponentsInParent<Tagged>()), (std::vector<int>{3, 2, 1}));
  EXPECT_EQ(b1->GetComponentInParent<Tagged>()->id, 1);  // skips the inactive b1 and b
  EXPECT_EQ(b1->GetComponentInParent<Tagged>(true)->id, 5);
}

TEST_F(LookupTest, SiblingOrderDrivesLookupOrder) {
  b->transform().SetSiblingIndex(0);
  b->SetActive(true);
  // b now precedes a, so its whole branch 4, 5 is listed before 2, 3.
  EXPECT_EQ(Ids(root->GetComponentsInChildren<Tagged>()), (std::vector<int>{1, 4, 5, 2, 3}));
  EXPECT_EQ(a->transform().GetSiblingIndex(), 1);
  EXPECT_EQ(root->transform().Find("a/a1"), &a1->transform());
  EXPECT_EQ(root->transform().Find("a/zz"), nullptr);
}

TEST_F(LookupTest, DestroyedComponentIsNotFound) {
  GameObject::Destroy(a->GetComponent<Tagged>());
  // The component disappears from lookups straight after Destroy; its removal from the object's
  // list is checked only after a frame.
  EXPECT_EQ(Ids(root->GetComponentsInChildren<Tagged>()), (std::vector<int>{1, 3}));
  Step();
  EXPECT_EQ(a->components().size(), 0u);
}

TEST_F(LookupTest, TagsAndFind) {
  a1->setTag("Player");
  EXPECT_EQ(scene().FindWithTag("Player"), a1);
  EXPECT_EQ(scene().Find("b1"), nullptr);  // inactive
  EXPECT_EQ(scene().Find("a1"), a1);
  EXPECT_EQ(scene().FindObjectsOfType<Tagged>().size(), 3u);
  EXPECT_EQ(scene().FindObjectsOfType<Tagged>(true).size(), 5u);
}
