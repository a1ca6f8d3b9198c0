/*
 * Follows pooled objects through their cycle: a request by key hands out an idle copy or makes one
 * from a template, the caller activates and moves it, and a return resets it and parks it under
 * the pool's root. Copies are told apart by pointer, and the wake-up count of the Body component
 * shows whether one was reused. The rest covers registration in advance, unknown paths, objects
 * the pool did not make, copies destroyed while idle, and a runtime reset.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "game/services/pool/pooled_object_mono_extension.h"
#include "pool_fixture.h"

namespace pool_test {
namespace {

using engine::GameObject;
using engine::Vec3;

TEST_F(PoolTest, RootSurvivesSceneChangesAndHoldsIdleCopies) {
  engine::Transform* root = Pool().parent();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->gameObject().name(), "ObjectPool");
  GameObject* clone = Pool().GetObject("Prefabs/Clone");
  Pool().ReturnObject(clone);
  // Unloading the scene must destroy neither the root nor the idle copy under it, or the pool
  // would be left holding dead objects.
  engine::Scene::Active().Unload();
  EXPECT_FALSE(root->gameObject().destroyed());
  EXPECT_FALSE(clone->destroyed());
  EXPECT_EQ(clone->transform().parent(), root);
}

TEST_F(PoolTest, FirstRequestMakesOneCopyAndGrowsOneAtATime) {
  GameObject* a = Pool().GetObject("Prefabs/Clone");
  ASSERT_NE(a, nullptr);
  const PooledObject* pool = Pool().Find("Prefabs/Clone");
  ASSERT_NE(pool, nullptr);
  EXPECT_EQ(pool->poolSize(), 1);
  EXPECT_EQ(pool->idleCount(), 0u);

  // The copy is idle-shaped: inactive, under the root, at the origin with the template's
  // own scale, marked with its key and not yet awake.
  EXPECT_FALSE(a->activeSelf());
  EXPECT_EQ(a->transform().parent(), Pool().parent());
  EXPECT_EQ(a->transform().position(), Vec3(0.0f));
  // The template's scale of 2 is kept on a new copy, while its position (3, 4, 5) is not. A
  // returned copy differs, as its scale is set to 1.
  EXPECT_EQ(a->transform().localScale(), Vec3(2.0f));
  ASSERT_NE(a->GetComponent<PooledObjectMonoExtension>(), nullptr);
  EXPECT_EQ(a->GetComponent<PooledObjectMonoExtension>()->GetKey(), "Prefabs/Clone");
  // The copy has never been active, so its component has not been woken; the caller's SetActive
  // does that.
  EXPECT_EQ(a->GetComponent<pool_test::Body>()->awakeCount, 0);
  EXPECT_NE(a->transform().Find("Hand"), nullptr);

  // The first copy is still out, so a second request has to make another one.
  GameObject* b = Pool().GetObject("Prefabs/Clone");
  ASSERT_NE(b, nullptr);
  EXPECT_NE(a, b);
  EXPECT_EQ(pool->idleCount(), 0u);
}

TEST_F(PoolTest, LastReturnedIsHandedOutFirstWithoutNewCopies) {
  GameObject* a = Pool().GetObject("Prefabs/Clone");
  GameObject* b = Pool().GetObject("Prefabs/Clone");
  // Counted while both copies exist, so an equal count at the end shows that both requests were
  // served from the idle stack.
  const std::size_t objects = engine::Scene::Active().objectCount();
  Pool().ReturnObject(a);
  Pool().ReturnObject(b);
  EXPECT_EQ(Pool().GetObject("Prefabs/Clone"), b);
  EXPECT_EQ(Pool().GetObject("Prefabs/Clone"), a);
  EXPECT_EQ(engine::Scene::Active().objectCount(), objects);
}

TEST_F(PoolTest, ReturningAnIdleCopyAgainChangesNothing) {
  engine::LogCapture log;
  GameObject* a = Pool().GetObject("Prefabs/Clone");
  Pool().ReturnObject(a);
  // Were the second return accepted, the same object would be on the stack twice and two callers
  // would share it.
  Pool().ReturnObject(a);
  EXPECT_TRUE(log.Contains("is already idle"));
  EXPECT_EQ(Pool().GetObject("Prefabs/Clone"), a);
  EXPECT_NE(Pool().GetObject("Prefabs/Clone"), a);  // a fresh copy, not `a` a second time
}

TEST_F(PoolTest, ReturnResetsPlacementParentAndActivity) {
  GameObject* holder = engine::Scene::Active().CreateObject("Level");
  // The holder stands away from the origin, so the copy is at (11, 2, 3) in the world. The return
  // has to undo the parent's offset as well as the local values.
  holder->transform().setPosition(Vec3(10, 0, 0));
  GameObject* a = Pool().GetObject("Prefabs/Clone");
  a->transform().SetParent(&holder->transform());
  a->transform().setLocalPosition(Vec3(1, 2, 3));
  a->transform().setLocalEulerAngles(Vec3(0, 90, 30));
  a->transform().setLocalScale(Vec3(4, 4, 4));
  a->SetActive(true);
  EXPECT_EQ(a->GetComponent<pool_test::Body>()->awakeCount, 1);

  Pool().ReturnObject(a);
  EXPECT_FALSE(a->activeSelf());
  EXPECT_EQ(a->transform().parent(), Pool().parent());
  EXPECT_EQ(a->transform().position(), Vec3(0.0f));
  EXPECT_EQ(a->transform().localScale(), Vec3(1.0f));
  const engine::Quat r = a->transform().rotation();
  // A quaternion and its negative are the same rotation, so a w of 1 or -1 means that no rotation
  // is left.
  EXPECT_NEAR(std::abs(r.w), 1.0f, 1e-6f);

  // Handed out again it is the same object: no second wake-up.
  EXPECT_EQ(Pool().GetObject("Prefabs/Clone"), a);
  a->SetActive(true);
  EXPECT_EQ(a->GetComponent<pool_test::Body>()->awakeCount, 1);
}

TEST_F(PoolTest, RegisterMakesCopiesInAdvanceOnce) {
  struct Case {
    std::int32_t asked;
    std::size_t made;
  };
  // Asking for 0 copies makes the default of 5, and asking for 3 makes 3. The second registration
  // under the same key, with 7, changes nothing.
  for (const Case c : {Case{0, 5}, Case{3, 3}}) {
    SCOPED_TRACE(c.asked);
    const std::string key = "ring" + std::to_string(c.asked);
    Pool().RegisterObject("Prefabs/Ring", key, c.asked);
    Pool().RegisterObject("Prefabs/Ring", key, 7);
    ASSERT_NE(Pool().Find(key), nullptr);
    EXPECT_EQ(Pool().Find(key)->idleCount(), c.made);
    EXPECT_EQ(Pool().Find(key)->templatePath(), "Prefabs/Ring");
    // Copies carry the key, not the path, so they come back to the right stack.
    GameObject* go = Pool().GetObject(key);
    EXPECT_EQ(go->GetComponent<PooledObjectMonoExtension>()->GetKey(), key);
    Pool().ReturnObject(go);
    EXPECT_EQ(Pool().Find(key)->idleCount(), c.made);
  }
}

TEST_F(PoolTest, UnknownPathLogsOnceAndAnswersNothing) {
  engine::LogCapture log;
  EXPECT_EQ(Pool().GetObject("Prefabs/Nope"), nullptr);
  EXPECT_TRUE(log.Contains("Prefab file can not found: Prefabs/Nope"));
  log.Clear();
  // The failed path stays registered as a pool without an object list, so a repeated request
  // answers null without logging again.
  EXPECT_EQ(Pool().GetObject("Prefabs/Nope"), nullptr);
  EXPECT_TRUE(log.lines().empty());
  ASSERT_NE(Pool().Find("Prefabs/Nope"), nullptr);
  EXPECT_FALSE(Pool().Find("Prefabs/Nope")->hasObjectList());
}

// The object carries no pool key, so a return without a key has nowhere to put it and must not
// move or deactivate it. Returning null is accepted too.
TEST_F(PoolTest, ForeignObjectIsLeftAlone) {
  GameObject* holder = engine::Scene::Active().CreateObject("Holder");
  GameObject* stranger = engine::Scene::Active().CreateObject("Stranger", &holder->transform());
  stranger->transform().setLocalPosition(Vec3(1, 2, 3));
  Pool().ReturnObject(stranger);
  Pool().ReturnObject(nullptr);
  EXPECT_TRUE(stranger->activeSelf());
  EXPECT_EQ(stranger->transform().parent(), &holder->transform());
  EXPECT_EQ(stranger->transform().localPosition(), Vec3(1, 2, 3));
}

TEST_F(PoolTest, UnregisterStartsAFreshPool) {
  GameObject* a = Pool().GetObject("Prefabs/Clone");
  Pool().ReturnObject(a);
  Pool().UnregisterObject("Prefabs/Clone");
  // Removing a key that was never registered has no effect.
  Pool().UnregisterObject("never-registered");
  EXPECT_EQ(Pool().Find("Prefabs/Clone"), nullptr);
  GameObject* b = Pool().GetObject("Prefabs/Clone");
  EXPECT_NE(b, a);
  // The old idle copy stays parked under the root.
  EXPECT_FALSE(a->destroyed());
  EXPECT_EQ(a->transform().parent(), Pool().parent());
}

// With the key given by the caller, even an unmarked object is deactivated and put under the root,
// although no pool takes it. This differs from a return without a key, which leaves such an object
// alone.
TEST_F(PoolTest, ReturnUnderKeyWithoutPoolParksAndLogs) {
  engine::LogCapture log;
  GameObject* loose = engine::Scene::Active().CreateObject("Loose");
  Pool().ReturnObject(loose, "nokey");
  EXPECT_FALSE(loose->activeSelf());
  EXPECT_EQ(loose->transform().parent(), Pool().parent());
  EXPECT_TRUE(log.Contains("no pool for the key \"nokey\""));
}

TEST_F(PoolTest, CopiesDestroyedBehindThePoolAreNeverHandedOut) {
  GameObject* a = Pool().GetObject("Prefabs/Clone");
  Pool().ReturnObject(a);
  // The pool is not told that its idle copy is gone, so the next request has to notice it and make
  // a new one.
  GameObject::Destroy(a);
  GameObject* b = Pool().GetObject("Prefabs/Clone");
  ASSERT_NE(b, nullptr);
  EXPECT_NE(b, a);
  EXPECT_FALSE(b->destroyed());
}

TEST_F(PoolTest, ResetSceneStartsOverWithANewRoot) {
  Pool().GetObject("Prefabs/Clone");
  // The reset does away with the old root and copies. Init is not called again, so the request
  // itself has to set up a new root.
  engine::Runtime::Get().Reset();
  GameObject* a = Pool().GetObject("Prefabs/Clone");
  ASSERT_NE(a, nullptr);
  ASSERT_NE(Pool().parent(), nullptr);
  EXPECT_EQ(a->transform().parent(), Pool().parent());
}

}  // namespace
}  // namespace pool_test
