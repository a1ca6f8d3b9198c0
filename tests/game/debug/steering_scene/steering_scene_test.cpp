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
    engine::Random::Global().Seed(5);
    root_ = engine::Resources::CloneTemplate("Scenes/Steering");
    ASSERT_NE(root_, nullptr);
    for (int frame = 0; frame < 600; ++frame) {
      engine::Runtime::Get().StepFrame(1.0f / 60.0f);
      for (const char* name : {"EdgeEvasion", "Avoidance", "Obstacle"}) {
        const Vec3 p = Find(name)->transform().position();
        lowest_[name] = std::min(lowest_.count(name) ? lowest_[name] : p.y, p.y);
        auto& box = extent_[name];
        if (frame == 0) box = {p, p};
        box.first = glm::min(box.first, p);
        box.second = glm::max(box.second, p);
      }
    }
  }
  static void TearDownTestSuite() { engine::Runtime::Get().Reset(); }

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
  EXPECT_LT(FlatDistance(At("Seek"), At("Target")), 0.5f);
}

TEST_F(SteeringSceneTest, EdgeEvasionStaysOnItsPlatform) {
  EXPECT_GE(lowest_["EdgeEvasion"], 1.5f - 1e-3f);
  // It went from edge to edge: the platform spans x 10 to 18.
  EXPECT_GT(extent_["EdgeEvasion"].second.x, 17.0f);
  EXPECT_LT(extent_["EdgeEvasion"].first.x, 11.0f);
  EXPECT_GT(At("EdgeEvasion").x, 10.0f);
  EXPECT_LT(At("EdgeEvasion").x, 18.0f);
}

TEST_F(SteeringSceneTest, AvoidingAgentsTurnBeforeTheirPenWalls) {
  // Pens: 8 x 8 around (-13, -13) and (1, -13), walls 0.4 thick; the agents are 0.5 across.
  for (const auto& [name, cx] : {std::pair{"Avoidance", -13.0f}, std::pair{"Obstacle", 1.0f}}) {
    const auto& [lo, hi] = extent_[name];
    EXPECT_GT(lo.x, cx - 3.55f) << name;
    EXPECT_LT(hi.x, cx + 3.55f) << name;
    EXPECT_GT(lo.z, -13.0f - 3.55f) << name;
    EXPECT_LT(hi.z, -13.0f + 3.55f) << name;
    // Still moving after ten seconds of bouncing.
    EXPECT_GT(engine::Magnitude(Find(name)->GetComponent<SteeringDemoAgent>()->agent().velocity),
              1.0f)
        << name;
  }
}

TEST_F(SteeringSceneTest, FlockingAgentsGatherLeaveAndAlign) {
  // Cohesion settles near its cluster's middle (14.75, 10.1).
  EXPECT_LT(FlatDistance(At("Cohesion"), {14.75f, 0, 10.125f}), 1.0f);
  // Separation leaves its ring of neighbours (radius 1.1 around (-13, -1)).
  EXPECT_GT(FlatDistance(At("Separation"), {-13, 0, -1}), 2.5f);
  // Alignment heads along +x as its neighbours do.
  const Vec3 v = Find("Alignment")->GetComponent<SteeringDemoAgent>()->agent().velocity;
  const Vec3 heading = Find("Alignment")->transform().forward();
  EXPECT_GT(heading.x, 0.95f) << v.x << "," << v.z;
  // Blocking stays short of its row of posts at z = 1.5.
  EXPECT_LT(At("Blocking").z, 1.5f);
}

}  // namespace
