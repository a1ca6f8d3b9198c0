/*
 * Checks that a pooled object goes back to its pool once its life time has run out, and that it
 * goes back once per showing. The tests draw an object from the pool, link and show its view, step
 * frames at 60 per second and count the idle objects. A count of 2 would mean that an old wait
 * returned the object again.
 */
#include <gtest/gtest.h>

#include "game/views/auto_return_view_controller.h"
#include "views_fixture.h"

namespace views_test {
namespace {

using engine::GameObject;

constexpr int kFramesPerSecond = 60;

class AutoReturnTest : public ViewsTest {
 protected:
  void SetUp() override {
    ViewsTest::SetUp();
    // The life time of 5 s comes from the prefab's fields; the first test reads it back.
    Write("Prefabs/Spark",
          R"({"components": [{"type": "AutoReturnViewController", "fields": {"lifeTime": 5}}]})");
  }
  GameObject* ShowSpark() {
    GameObject* spark = Pool().GetObject("Prefabs/Spark");
    auto* view = spark->GetComponent<AutoReturnViewController>();
    view->Link();
    view->Show();
    return spark;
  }
  std::size_t Idle() const { return Pool().Find("Prefabs/Spark")->idleCount(); }
};

TEST_F(AutoReturnTest, ReturnsItselfAfterItsLifeTime) {
  GameObject* spark = ShowSpark();
  EXPECT_EQ(spark->GetComponent<AutoReturnViewController>()->lifeTime, 5.0f);
  // 298 frames, just short of the 300 that make 5 s; the 3 below pass the limit.
  Step(5 * kFramesPerSecond - 2);
  EXPECT_TRUE(spark->activeSelf());
  EXPECT_EQ(Idle(), 0u);
  Step(3);
  EXPECT_FALSE(spark->activeSelf());
  EXPECT_EQ(spark->transform().parent(), Pool().parent());
  EXPECT_EQ(Idle(), 1u);
}

TEST_F(AutoReturnTest, EarlyResetIsNotFollowedByASecondReturn) {
  GameObject* spark = ShowSpark();
  Step(2 * kFramesPerSecond);
  spark->GetComponent<AutoReturnViewController>()->Reset();
  EXPECT_EQ(Idle(), 1u);
  // Now at 6 s, past the end of the cancelled wait.
  Step(4 * kFramesPerSecond);
  EXPECT_EQ(Idle(), 1u);
}

TEST_F(AutoReturnTest, EachShowStartsAFreshWait) {
  GameObject* spark = ShowSpark();
  Step(2 * kFramesPerSecond);
  spark->GetComponent<AutoReturnViewController>()->Reset();
  Step(kFramesPerSecond);
  ASSERT_EQ(ShowSpark(), spark);  // drawn again at 3 s
  Step(3 * kFramesPerSecond);     // 6 s: the first wait would have ended by now
  EXPECT_TRUE(spark->activeSelf());
  // The second wait runs from 3 s to 8 s; two spare frames cover rounding.
  Step(2 * kFramesPerSecond + 2);
  EXPECT_FALSE(spark->activeSelf());
  EXPECT_EQ(Idle(), 1u);
}

TEST_F(AutoReturnTest, ShowingTwiceDoesNotReturnTwice) {
  GameObject* spark = ShowSpark();
  Step(kFramesPerSecond);
  spark->GetComponent<AutoReturnViewController>()->Show();
  // At 7 s both possible ends, 5 s and 6 s, have passed.
  Step(6 * kFramesPerSecond);
  EXPECT_EQ(Idle(), 1u);
}

}  // namespace
}  // namespace views_test
