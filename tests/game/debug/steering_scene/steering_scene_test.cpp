/*
 * Simulates the steering scene once for the whole suite, 600 frames of 1/60 s, and lets every test
 * judge that same run. While it runs, the set-up records the lowest height and the bounding box of
 * three named objects, which catch what happened on the way; the tests read the final state from
 * the scene itself. All of this is static and shared, so a test that moved an object or stepped
 * the runtime would change what the others see.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/math/random.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "engine/render/register_render_components.h"
#include "engine/resources/resources.h"
#include "game/debug/steering_scene/register_steering_scene_components.h"
#include "game/debug/steering_scene/steering_demo_agent.h"

namespace {
using engine::Vec3;

// The steering scene's content, run for ten seconds of fixed steps: each agent must do what
// its behaviour's name says.
class SteeringSceneTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    engine::Application::setContentPath(RS_CONTENT_DIR);
    engine::Runtime::Get().Reset();
    engine::PhysicsWorld::Get().Reset();
    engine::RegisterPhysicsComponents();
    engine::RegisterRenderComponents();
    RegisterSteeringSceneComponents();
    // Seeded before the scene is cloned, so code that draws from the global generator gets the
    // same sequence in each run.
    engine::Random::Global().Seed(5);
    root_ = engine::Resources::CloneTemplate("Scenes/Steering");
    ASSERT_NE(root_, nullptr);
    for (int frame = 0; frame < 600; ++frame) {
      engine::Runtime::Get().StepFrame(1.0f / 60.0f);
      for (const char* name : {"EdgeEvasion", "Avoidance", "Obstacle"}) {
        const Vec3 p = Find(name)->transform().position();
        // The right side of an assignment is evaluated first, so on the first frame count() is
        // still 0 and p.y itself is stored. Without that check the map's default 0 would win over
        // every height above zero: an object staying at y = 1.5 would be recorded at 0.
        lowest_[name] = std::min(lowest_.count(name) ? lowest_[name] : p.y, p.y);
        auto& box = extent_[name];
        // The box starts as a single point, because a default pair of zeros would stretch it to
        // the origin. That point is read after the first step, so the starting place is not in it.
        if (frame == 0) box = {p, p};
        box.first = glm::min(box.first, p);
        box.second = glm::max(box.second, p);
      }
    }
  }
  static void TearDownTestSuite() { engine::Runtime::Get().Reset(); }

  // Searches the direct children of the scene root only. A missing name fails the test but still
  // returns the root, so that callers have a transform to read.
  static engine::GameObject* Find(const std::string& name) {
    for (engine::Transform* t : root_->transform().children())
      if (t->gameObject().name() == name) return &t->gameObject();
    ADD_FAILURE() << "no object " << name;
    return root_;
  }
  static Vec3 At(const std::string& name) { return Find(name)->transform().position(); }
  static float FlatDistance(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

  static inline engine::GameObject* root_ = nullptr;
  static inline std::map<std::string, float> lowest_;
  static inline std::map<std::string, std::pair<Vec3, Vec3>> extent_;
};

TEST_F(SteeringSceneTest, ArriveAndSeekEndOnTheRestingTarget) {
  EXPECT_LT(FlatDistance(At("Arrive"), At("Target")), 0.05f);
  EXPECT_LT(engine::Magnitude(Find("Arrive")->GetComponent<SteeringDemoAgent>()->agent().velocity),
            0.05f);
  // Looser than for Arrive, and without a speed check: Seek only has to end near the target, not
  // come to rest on it.
  EXPECT_LT(FlatDistance(At("Seek"), At("Target")), 0.5f);
}

TEST_F(SteeringSceneTest, EdgeEvasionStaysOnItsPlatform) {
  const Vec3 centre = At("EdgePlatform");
  const Vec3 size = Find("EdgePlatform")->transform().localScale();
  const float top = centre.y + size.y / 2.0f;
  // The minimum is over all frames, so a single dip fails this even if the agent climbed back
  // afterwards.
  EXPECT_GE(lowest_["EdgeEvasion"], top + 0.5f - 1e-3f);
  // It went from near one edge to near the other, and is on the platform now.
  const float west = centre.x - size.x / 2.0f, east = centre.x + size.x / 2.0f;
  EXPECT_GT(extent_["EdgeEvasion"].second.x, east - 1.0f);
  EXPECT_LT(extent_["EdgeEvasion"].first.x, west + 1.0f);
  EXPECT_GT(At("EdgeEvasion").x, west);
  EXPECT_LT(At("EdgeEvasion").x, east);
}

TEST_F(SteeringSceneTest, AvoidingAgentsTurnBeforeTheirPenWalls) {
  for (const std::string name : {"Avoidance", "Obstacle"}) {
    // The inner faces of the pen's walls, 0.4 thick.
    const float west = At(name + "WallW").x + 0.2f, east = At(name + "WallE").x - 0.2f;
    const float south = At(name + "WallS").z + 0.2f, north = At(name + "WallN").z - 0.2f;
    const auto& [lo, hi] = extent_[name];
    // The box covers the whole run, so the margin must hold on every frame. With a west wall
    // centred at x = -5 the inner face is at -4.8, and the agent may never have reached -4.55.
    EXPECT_GT(lo.x, west + 0.25f) << name;
    EXPECT_LT(hi.x, east - 0.25f) << name;
    EXPECT_GT(lo.z, south + 0.25f) << name;
    EXPECT_LT(hi.z, north - 0.25f) << name;
    // Still moving after ten seconds of bouncing.
    EXPECT_GT(engine::Magnitude(Find(name)->GetComponent<SteeringDemoAgent>()->agent().velocity),
              1.0f)
        << name;
  }
}

TEST_F(SteeringSceneTest, FlockingAgentsGatherLeaveAndAlign) {
  // Averages the positions of the objects named prefix1 to prefixN; the numbering starts at 1.
  auto middle = [](const std::string& prefix, int count) {
    Vec3 sum(0.0f);
    for (int i = 1; i <= count; ++i) sum += At(prefix + std::to_string(i));
    return sum / static_cast<float>(count);
  };
  // Cohesion settles near its cluster's middle; Separation leaves its ring.
  EXPECT_LT(FlatDistance(At("Cohesion"), middle("CohesionNeighbour", 4)), 1.0f);
  EXPECT_GT(FlatDistance(At("Separation"), middle("SeparationNeighbour", 6)), 2.5f);
  // Alignment heads along +x as its neighbours do.
  EXPECT_GT(Find("Alignment")->transform().forward().x, 0.95f);
  // Blocking stays short of its row of posts.
  EXPECT_LT(At("Blocking").z, At("BlockingNeighbour1").z);
}

}  // namespace
