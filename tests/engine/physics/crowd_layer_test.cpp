// Layers of many small colliders are searched through a grid instead of the hierarchy; every
// query on them must give what testing each collider of the layer would.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>

#include "engine/physics/shape_geometry.h"
#include "engine/physics/world_state.h"
#include "physics_fixture.h"

using engine::Collider;
using engine::GameObject;
using engine::Physics;
using engine::RaycastHit;
using engine::SphereCastCommand;
using engine::Vec3;
namespace pd = engine::physics_detail;

namespace {

pd::WorldState& State() {
  return engine::PhysicsWorld::Get().state();
}

// The first collider a cast meets by definition: each one of the mask swept, nearest first,
// starting overlaps by how near the origin they are, ties to the older.
bool ByEveryCollider(const std::vector<Collider*>& all, const SphereCastCommand& c,
                     RaycastHit& out) {
  out = RaycastHit{};
  const float len = glm::length(c.direction);
  if (!(len > 1e-12f) || !(c.distance > 0.0f) || !(c.radius >= 0.0f)) return false;
  const Vec3 d = c.direction / len;
  bool found = false;
  pd::SweepHit best;
  std::int64_t bestId = 0;
  for (Collider* collider : all) {
    if (!collider->enabled() || collider->isTrigger()) continue;
    if (!(c.layerMask & (1u << collider->gameObject().layer()))) continue;
    pd::SweepHit h;
    if (!pd::Sweep(State().ShapeOf(*collider), c.origin, d, c.radius, c.distance, h)) continue;
    const std::int64_t id = collider->instanceId();
    const bool better =
        !found || h.distance < best.distance ||
        (h.distance == best.distance &&
         (h.distance == 0.0f && h.touch != best.touch ? h.touch < best.touch : id < bestId));
    if (!better) continue;
    found = true;
    best = h;
    bestId = id;
    out.collider = collider;
    out.point = h.point;
    out.normal = h.normal;
    out.distance = h.distance;
  }
  return found;
}

bool SameBits(const RaycastHit& a, const RaycastHit& b) {
  return a.collider == b.collider && std::memcmp(&a.distance, &b.distance, sizeof(float)) == 0 &&
         std::memcmp(&a.point, &b.point, sizeof(Vec3)) == 0 &&
         std::memcmp(&a.normal, &b.normal, sizeof(Vec3)) == 0;
}

}  // namespace

class CrowdLayerTest : public PhysicsTest {
 protected:
  // A crowd as a battle packs it: spheres and capsules about a unit apart in a disc, a knot of
  // them much closer, a few small rotated boxes and triggers, one wide floor on the same layer
  // and one straggler far away.
  void BuildCrowd(std::mt19937& rng, int count) {
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    const int enemy = Layer("Enemy");
    const float radius = std::sqrt(static_cast<float>(count) / engine::kPi);
    for (int i = 0; i < count; ++i) {
      const float r = (i % 10 == 0 ? 0.6f : radius) * std::sqrt(u(rng));
      const float a = 2.0f * engine::kPi * u(rng);
      const Vec3 at{r * std::cos(a), 0.5f + (i % 13 == 0 ? u(rng) : 0.0f), 40 + r * std::sin(a)};
      GameObject* g;
      if (i % 29 == 0) {
        g = Box("crate", at, {0.5f, 0.5f, 0.8f}, enemy);
        g->transform().setEulerAngles({0, u(rng) * 90, 0});
      } else if (i % 3 == 0) {
        g = scene().CreateObject("clone");
        g->setLayer(enemy);
        g->transform().setPosition(at);
        auto* c = g->AddComponent<engine::CapsuleCollider>();
        c->setRadius(0.3f);
        c->setHeight(1.2f);
      } else {
        g = Sphere("clone", at, 0.3f, enemy);
      }
      if (i % 31 == 0) g->GetComponent<Collider>()->setIsTrigger(true);
      crowd.push_back(g);
    }
    crowd.push_back(Box("floor", {0, -0.5f, 40}, {60, 1, 60}, enemy));
    crowd.push_back(Sphere("straggler", {3000, 0.5f, -9000}, 0.3f, enemy));
  }

  std::vector<Collider*> Colliders() const {
    std::vector<Collider*> all;
    for (GameObject* g : crowd) all.push_back(g->GetComponent<Collider>());
    return all;
  }

  // Casts from inside and around the crowd: short sphere casts as a crowd step makes them,
  // long and endless rays, straight down, along an axis, from far away.
  std::vector<SphereCastCommand> Casts(std::mt19937& rng, int count) {
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    const std::uint32_t masks[] = {Mask("Enemy"), Mask("Enemy") | Mask("Obstacle"),
                                   engine::Layers::kAll};
    const Vec3 directions[] = {{0, 0, 1}, {0, -1, 0}, {1, 0, 0}, {0.3f, -0.1f, -1}};
    std::vector<SphereCastCommand> casts;
    for (int i = 0; i < count; ++i) {
      SphereCastCommand c;
      c.origin = {u(rng) * 50 - 25, u(rng) * 2, 15 + u(rng) * 50};
      if (i % 17 == 0) c.origin = {-200, 0.5f, 40};
      c.radius = i % 5 == 0 ? 0.0f : (i % 2 ? 2.25f : u(rng) * 0.5f);
      c.direction =
          i % 3 == 0 ? directions[i % 4] : Vec3(u(rng) - 0.5f, u(rng) - 0.7f, u(rng) - 0.5f);
      const float lengths[] = {0.2f, 3.0f, 40.0f, Physics::kInfinity};
      c.distance = lengths[i % 4];
      c.layerMask = masks[i % 3];
      casts.push_back(c);
    }
    return casts;
  }

  void ExpectEveryQueryMatchesEachCollider(std::mt19937& rng) {
    const std::vector<Collider*> all = Colliders();
    const auto casts = Casts(rng, 1500);
    std::vector<RaycastHit> batch;
    Physics::SphereCastBatch(casts, batch);
    int hits = 0, touching = 0;
    for (std::size_t i = 0; i < casts.size(); ++i) {
      const SphereCastCommand& c = casts[i];
      RaycastHit expected;
      const bool hit = ByEveryCollider(all, c, expected);
      RaycastHit single;
      EXPECT_EQ(
          Physics::SphereCast(c.origin, c.radius, c.direction, c.distance, c.layerMask, single),
          hit)
          << "cast " << i;
      EXPECT_TRUE(SameBits(single, expected)) << "cast " << i;
      EXPECT_TRUE(SameBits(batch[i], expected)) << "cast " << i;
      const auto every =
          Physics::SphereCastAll(c.origin, c.radius, c.direction, c.distance, c.layerMask);
      ASSERT_EQ(every.empty(), !hit) << "cast " << i;
      if (hit) {
        EXPECT_EQ(every.front().collider, expected.collider) << "cast " << i;
      }
      hits += hit;
      touching += hit && expected.distance == 0.0f;
    }
    EXPECT_GT(hits, 500);
    EXPECT_GT(touching, 100);

    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    for (int i = 0; i < 200; ++i) {
      const Vec3 at{u(rng) * 50 - 25, u(rng) * 2, 15 + u(rng) * 50};
      const float r = i % 2 ? 0.2f : 3.0f * u(rng);
      const Vec3 half{u(rng) * 3, 0.5f, u(rng) * 3};
      const engine::Quat turn = engine::FromEuler({0, u(rng) * 90, 0});
      std::vector<Collider*> spheres, boxes;
      for (Collider* collider : all) {
        if (collider->isTrigger()) continue;
        const pd::WorldShape shape = State().ShapeOf(*collider);
        if (pd::OverlapsSphere(shape, at, r)) spheres.push_back(collider);
        if (pd::OverlapsBox(shape, at, half, glm::mat3_cast(turn))) boxes.push_back(collider);
      }
      EXPECT_EQ(Physics::OverlapSphere(at, r, Mask("Enemy")), spheres) << "sphere " << i;
      EXPECT_EQ(Physics::OverlapBox(at, half, turn, Mask("Enemy")), boxes) << "box " << i;
    }
  }

  std::vector<GameObject*> crowd;
};

TEST_F(CrowdLayerTest, QueriesOnACrowdLayerMatchTestingEachCollider) {
  std::mt19937 rng(5);
  BuildCrowd(rng, 900);
  ExpectEveryQueryMatchesEachCollider(rng);
  EXPECT_TRUE(State().SearchedOnGrid(Layer("Enemy")));

  // Moved, thinned out and joined by newcomers, then too few for a grid.
  std::uniform_real_distribution<float> u(-0.4f, 0.4f);
  for (GameObject* g : crowd)
    g->transform().setPosition(g->transform().position() + Vec3(u(rng), 0, u(rng)));
  for (std::size_t i = 0; i < 400; ++i) {
    GameObject::Destroy(crowd[i * 2]);
    crowd[i * 2] = nullptr;
  }
  std::erase(crowd, nullptr);
  for (int i = 0; i < 30; ++i)
    crowd.push_back(
        Sphere("newcomer", {u(rng) * 20, 0.5f, 40 + u(rng) * 20}, 0.3f, Layer("Enemy")));
  ExpectEveryQueryMatchesEachCollider(rng);
  EXPECT_TRUE(State().SearchedOnGrid(Layer("Enemy")));

  for (std::size_t i = 0; i < 350; ++i) GameObject::Destroy(crowd[i]);
  crowd.erase(crowd.begin(), crowd.begin() + 350);
  ExpectEveryQueryMatchesEachCollider(rng);
  EXPECT_FALSE(State().SearchedOnGrid(Layer("Enemy")));
}

// Far more large colliders than a grid copes with: the layer stays with the hierarchy.
TEST_F(CrowdLayerTest, LayerOfLargeCollidersKeepsTheHierarchy) {
  std::mt19937 rng(9);
  BuildCrowd(rng, 600);
  for (int i = 0; i < 40; ++i)
    crowd.push_back(Box("wall", {i * 3.0f - 60, 1, 40}, {1, 2, 80}, Layer("Enemy")));
  ExpectEveryQueryMatchesEachCollider(rng);
  EXPECT_FALSE(State().SearchedOnGrid(Layer("Enemy")));
}
