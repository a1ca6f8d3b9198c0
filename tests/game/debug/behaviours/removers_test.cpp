// The three timed removers.
#include "behaviours_fixture.h"
#include "engine/core/object.h"
#include "game/debug/behaviours/auto_deactivator.h"
#include "game/debug/behaviours/self_destroy.h"
#include "game/debug/behaviours/self_destructor.h"

namespace behaviours_test {
namespace {

TEST_F(BehavioursTest, SelfDestroyRemovesItsObjectOnceItsDelayHasPassed) {
  Step(30);  // created at 0.5 s, not at 0
  engine::GameObject* g = Make("Short");
  auto* d = g->AddComponent<SelfDestroy>();
  EXPECT_EQ(d->m_Delay, 1.0f);
  // Changed before the object's first frame, so the count uses 0.5 and not the default of 1.
  d->m_Delay = 0.5f;
  // The reference can still be asked after the object is gone, when the raw pointer must not be
  // used.
  engine::Ref<engine::GameObject> ref(g);
  // 29 frames are 0.48 s, short of the delay; three more make 0.53 s.
  Step(29);
  EXPECT_TRUE(ref.alive());
  Step(3);
  EXPECT_FALSE(ref.alive());
}

TEST_F(BehavioursTest, SelfDestructorRemovesItsObjectAfterItsTime) {
  engine::GameObject* g = Make("Timed");
  engine::Ref<engine::GameObject> ref(g);
  EXPECT_EQ(g->AddComponent<SelfDestructor>()->destructAfterTimeInSec, 3.0f);
  // 178 frames are 2.97 s; three more pass the limit at 3.02 s.
  Step(3 * kFps - 2);
  EXPECT_TRUE(ref.alive());
  Step(3);
  EXPECT_FALSE(ref.alive());
}

TEST_F(BehavioursTest, AutoDeactivatorDeactivatesAndRestartsItsCountOnEnable) {
  engine::GameObject* g = Make("Blink");
  auto* a = g->AddComponent<AutoDeactivator>();
  a->duration = 1.0f;
  Step(kFps - 1);
  EXPECT_TRUE(g->activeSelf());
  Step(2);
  EXPECT_FALSE(g->activeSelf());
  Step(kFps);  // inactive: no counting
  g->SetActive(true);
  // Enabling clears the count at once, before any frame runs.
  EXPECT_EQ(a->_timeElapsed, 0.0f);
  Step(kFps / 2);
  EXPECT_TRUE(g->activeSelf());
  Step(kFps / 2 + 2);
  EXPECT_FALSE(g->activeSelf());
}

}  // namespace
}  // namespace behaviours_test
