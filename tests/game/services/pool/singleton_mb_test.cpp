/*
 * Checks how a scene-wide singleton is looked up, cached and forgotten, using a small component
 * type that counts calls to its destroy hook. The runtime is reset around each test, so objects
 * made in one scene do not reach the next. The hook counter is static and outlives those resets.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "game/services/pool/singleton_mb.h"

namespace {

struct Manager : SingletonMB<Manager> {
  static inline int specificCalls = 0;
  void OnDestroySpecific() override { ++specificCalls; }
};

class SingletonTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Runtime::Get().Reset(); }
  void TearDown() override { engine::Runtime::Get().Reset(); }
  static Manager* Make(const char* name) {
    return engine::Scene::Active().CreateObject(name)->AddComponent<Manager>();
  }
};

TEST_F(SingletonTest, NoneInSceneAnswersNothingAndCreatesNothing) {
  const std::size_t before = engine::Scene::Active().objectCount();
  EXPECT_EQ(Manager::Instance(), nullptr);
  EXPECT_EQ(engine::Scene::Active().objectCount(), before);
}

TEST_F(SingletonTest, TwoInSceneWarnOnEachUncachedLookupAndGiveTheFirst) {
  Manager* first = Make("First");
  Make("Second");
  // Capturing starts after both objects exist, so the single line expected below can only come
  // from the lookups.
  engine::LogCapture log;
  EXPECT_EQ(Manager::Instance(), first);
  EXPECT_EQ(Manager::Instance(), first);  // cached: no second warning
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0].level, engine::LogLevel::Warning);
  EXPECT_EQ(log.lines()[0].text, "Il y a plusieurs managers du meme type sur la scène : Manager");
}

TEST_F(SingletonTest, DestroyedInstanceReadsAsAbsentAndRunsItsHook) {
  Manager* first = Make("First");
  ASSERT_EQ(Manager::Instance(), first);
  // The counter is shared by the whole process, so it is zeroed just before the destruction it
  // measures.
  Manager::specificCalls = 0;
  engine::GameObject::Destroy(&first->gameObject());
  EXPECT_EQ(Manager::specificCalls, 1);
  EXPECT_EQ(Manager::Instance(), nullptr);
  Manager* second = Make("Second");
  EXPECT_EQ(Manager::Instance(), second);
  Manager::SetActive(false);
  EXPECT_FALSE(second->gameObject().activeSelf());
}

}  // namespace
