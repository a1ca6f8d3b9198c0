#include <vector>

#include "engine/core/log.h"
#include "engine/physics/convex_collider.h"
#include "physics_fixture.h"

namespace {

// A wedge: the box from (-1, 0, -1) to (1, 1, 1) with its top edge at x = -1 only.
std::vector<engine::Vec3> Wedge() {
  return {{-1, 0, -1}, {1, 0, -1}, {-1, 0, 1}, {1, 0, 1}, {-1, 1, -1}, {-1, 1, 1}};
}

TEST_F(PhysicsTest, ConvexHullsAreHitByRaysAndCarriedByBodies) {
  engine::GameObject* wedge = scene().CreateObject("Wedge");
  wedge->transform().setPosition({0.0f, 0.0f, 10.0f});
  auto* hull = wedge->AddComponent<engine::ConvexCollider>();
  ASSERT_TRUE(hull->SetPoints(Wedge()));
  engine::RaycastHit hit;
  // Down onto the slope at x = 0: the top there is at y 0.5.
  ASSERT_TRUE(engine::Physics::Raycast({0.0f, 5.0f, 10.0f}, {0.0f, -1.0f, 0.0f}, 10.0f,
                                       engine::Layers::kAll, hit));
  EXPECT_EQ(hit.collider, hull);
  EXPECT_NEAR(hit.point.y, 0.5f, 0.01f);  // Bullet's margin lies outside the points
  EXPECT_FALSE(engine::Physics::Raycast({0.9f, 5.0f, 10.0f}, {0.0f, -1.0f, 0.0f}, 4.85f));

  // On a body it falls and comes to rest on the ground with its flat base.
  Box("Ground", {0.0f, -0.5f, 0.0f}, {20.0f, 1.0f, 20.0f});
  engine::GameObject* falling = scene().CreateObject("Falling");
  falling->transform().setPosition({0.0f, 3.0f, 0.0f});
  falling->AddComponent<engine::ConvexCollider>()->SetPoints(Wedge());
  auto* rb = falling->AddComponent<engine::RigidBody>();
  Step(180);
  EXPECT_NEAR(falling->transform().position().y, 0.0f, 0.06f);
  EXPECT_LT(glm::length(rb->velocity()), 0.05f);
}

TEST_F(PhysicsTest, AHullNeedsFourFinitePoints) {
  auto* hull = scene().CreateObject("Hull")->AddComponent<engine::ConvexCollider>();
  engine::LogCapture log;
  EXPECT_FALSE(hull->SetPoints({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}));
  EXPECT_FALSE(hull->SetPoints({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, std::nanf("")}}));
  EXPECT_TRUE(hull->points().empty());
  EXPECT_TRUE(log.Contains("ConvexCollider on Hull"));
}

}  // namespace
