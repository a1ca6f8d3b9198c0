#include <algorithm>
#include <cstring>
#include <limits>
#include <random>

#include "engine/jobs/parallel.h"
#include "physics_fixture.h"

using engine::CapsuleCollider;
using engine::GameObject;
using engine::Physics;
using engine::RaycastHit;
using engine::SphereCastCommand;
using engine::Vec3;

namespace {

bool SameBits(const RaycastHit& a, const RaycastHit& b) {
  return a.collider == b.collider && a.gameObject == b.gameObject &&
         std::memcmp(&a.distance, &b.distance, sizeof(float)) == 0 &&
         std::memcmp(&a.point, &b.point, sizeof(Vec3)) == 0 &&
         std::memcmp(&a.normal, &b.normal, sizeof(Vec3)) == 0;
}

}  // namespace

class BatchTest : public PhysicsTest {
 protected:
  void TearDown() override {
    engine::Jobs::SetWorkerCount(0);
    PhysicsTest::TearDown();
  }

  // A crowd level in miniature: ground, obstacle boxes and a crowd of spheres and capsules.
  void BuildLevel(std::mt19937& rng) {
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    auto* ground = scene().CreateObject("ground");
    ground->setLayer(Layer("Ground"));
    ground->AddComponent<engine::MeshCollider>()->SetMesh(
        {{-8, 0, -10}, {8, 0, -10}, {8, 0, 90}, {-8, 0, 90}}, {0, 1, 2, 0, 2, 3});
    for (int i = 0; i < 30; ++i) {
      auto* b = Box("obstacle", {u(rng) * 12 - 6, 0.5f, u(rng) * 80},
                    {0.5f + u(rng), 1, 0.5f + u(rng)}, Layer("Obstacle"));
      b->transform().setEulerAngles({0, u(rng) * 90, 0});
    }
    for (int i = 0; i < 1500; ++i) {
      const Vec3 at{u(rng) * 14 - 7, 0.5f, u(rng) * 80};
      const int layer = Layer(i % 2 ? "Enemy" : "Player");
      if (i % 3 == 0) {
        auto* g = scene().CreateObject("clone");
        g->setLayer(layer);
        g->transform().setPosition(at);
        auto* c = g->AddComponent<CapsuleCollider>();
        c->setRadius(0.3f);
        c->setHeight(1.2f);
        crowd.push_back(g);
      } else {
        crowd.push_back(Sphere("clone", at, 0.3f, layer));
      }
    }
  }

  std::vector<SphereCastCommand> RandomCasts(std::mt19937& rng, int count) {
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    const std::uint32_t masks[] = {Mask("Enemy") | Mask("Obstacle"), Mask("Ground"),
                                   engine::Layers::kAll, Mask("Player")};
    std::vector<SphereCastCommand> casts;
    for (int i = 0; i < count; ++i) {
      SphereCastCommand c;
      c.origin = {u(rng) * 16 - 8, u(rng) * 3, u(rng) * 85};
      c.radius = i % 7 == 0 ? 0.0f : u(rng) * 2.25f;
      c.direction = glm::normalize(Vec3(u(rng) - 0.5f, u(rng) - 0.6f, u(rng) + 0.2f));
      c.distance = i % 11 == 0 ? 0.0f : u(rng) * 3.0f;
      c.layerMask = masks[i % 4];
      casts.push_back(c);
    }
    return casts;
  }

  std::vector<GameObject*> crowd;
};

TEST_F(BatchTest, ParallelBatchMatchesSerialCastsExactly) {
  std::mt19937 rng(42);
  BuildLevel(rng);
  const auto casts = RandomCasts(rng, 4000);
  for (int workers : {1, 8}) {
    SCOPED_TRACE(workers);
    engine::Jobs::SetWorkerCount(workers);
    // Move part of the crowd and add to it, so the batch has to bring the world up to date.
    std::uniform_real_distribution<float> u(-0.3f, 0.3f);
    for (std::size_t i = 0; i < crowd.size(); i += 3) {
      crowd[i]->transform().setPosition(crowd[i]->transform().position() + Vec3(u(rng), 0, 0.2f));
    }
    for (int i = 0; i < 40; ++i)
      crowd.push_back(
          Sphere("newcomer", {u(rng) * 20, 0.5f, 40 + u(rng) * 100}, 0.3f, Layer("Enemy")));

    std::vector<RaycastHit> batch;
    Physics::SphereCastBatch(casts, batch, 32);
    ASSERT_EQ(batch.size(), casts.size());
    int hits = 0;
    for (std::size_t i = 0; i < casts.size(); ++i) {
      const SphereCastCommand& c = casts[i];
      RaycastHit serial;
      const bool hit =
          Physics::SphereCast(c.origin, c.radius, c.direction, c.distance, c.layerMask, serial);
      EXPECT_EQ(hit, batch[i].collider != nullptr) << "cast " << i;
      EXPECT_TRUE(SameBits(serial, batch[i])) << "cast " << i;
      // The pruned search must agree with the unpruned list of every hit.
      const auto all =
          Physics::SphereCastAll(c.origin, c.radius, c.direction, c.distance, c.layerMask);
      ASSERT_EQ(all.empty(), !hit) << "cast " << i;
      if (hit) {
        EXPECT_EQ(all.front().collider, serial.collider) << "cast " << i;
        EXPECT_EQ(all.front().distance, serial.distance) << "cast " << i;
      }
      hits += hit;
    }
    EXPECT_GT(hits, 800) << "the casts must hit often enough to mean something";
    EXPECT_LT(hits, 3800);
  }
}

TEST_F(BatchTest, EmptyBatchAndEmptyWorld) {
  std::vector<RaycastHit> results(3);
  Physics::SphereCastBatch({}, results);
  EXPECT_TRUE(results.empty());
  Physics::SphereCastBatch({SphereCastCommand{{0, 0, 0}, 1.0f, {0, 0, 1}, 5.0f}}, results);
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0].collider, nullptr);
}

// Large batches are cast in an order of their own, which later batches of the same size may
// reuse; every command still gets its own answer, whatever its origin: on one line, all at
// one point, or not finite.
TEST_F(BatchTest, LargeBatchesAnswerEveryCommandInPlace) {
  std::mt19937 rng(9);
  BuildLevel(rng);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* name;
    int count;  // the same as the case before: its order is reused
    Vec3 (*origin)(int i);
  };
  const Case cases[] = {
      {"a line along z", 600,
       [](int i) { return Vec3(0.0f, 0.5f, 0.25f * static_cast<float>(i)); }},
      {"one point", 601, [](int) { return Vec3(1.0f, 0.5f, 30.0f); }},
      {"a spread", 601,
       [](int i) { return Vec3(static_cast<float>(i % 13) - 6.0f, 0.5f, 0.27f * i); }},
  };
  engine::Jobs::SetWorkerCount(4);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<SphereCastCommand> casts;
    for (int i = 0; i < c.count; ++i) {
      SphereCastCommand cmd;
      cmd.origin = c.origin(i);
      if (i % 50 == 7) cmd.origin.x = nan;
      if (i % 50 == 21) cmd.origin.z = -inf;
      cmd.radius = 0.5f;
      cmd.direction = {0.3f, 0.0f, 1.0f};
      cmd.distance = 2.0f;
      cmd.layerMask = Mask("Enemy") | Mask("Obstacle") | Mask("Player");
      casts.push_back(cmd);
    }
    std::vector<RaycastHit> batch(casts.size());
    for (RaycastHit& h : batch) h.distance = -1.0f;  // stale answers must not survive
    Physics::SphereCastBatch(casts, batch, 16);
    ASSERT_EQ(batch.size(), casts.size());
    int hits = 0;
    for (std::size_t i = 0; i < casts.size(); ++i) {
      const SphereCastCommand& cmd = casts[i];
      RaycastHit serial;
      hits += Physics::SphereCast(cmd.origin, cmd.radius, cmd.direction, cmd.distance,
                                  cmd.layerMask, serial);
      EXPECT_TRUE(SameBits(serial, batch[i])) << "cast " << i;
    }
    EXPECT_GT(hits, 20);
  }
}

// A whole crowd moving at once is brought up to date on the workers; each collider must end
// where it stands now, on the layer it is on now, whether it moved alone or with a moved
// parent, changed layer, became a trigger, was scaled, belongs to a body or was not read since.
TEST_F(BatchTest, CrowdMovedAtOnceIsRefreshedOnWorkersLikeOneByOne) {
  std::mt19937 rng(7);
  BuildLevel(rng);
  auto* pack = scene().CreateObject("pack");
  for (int i = 0; i < 300; ++i) {
    crowd.push_back(Sphere("packed", {i * 0.1f, 0.5f, 5.0f}, 0.3f, Layer("Enemy")));
    crowd.back()->transform().SetParent(&pack->transform());
  }
  auto* body = Sphere("body", {0, 4, 0}, 0.5f, Layer("Enemy"));
  body->AddComponent<engine::RigidBody>()->setIsKinematic(true);
  crowd.push_back(body);
  Physics::SyncTransforms();

  engine::Jobs::SetWorkerCount(4);
  std::uniform_real_distribution<float> u(-0.3f, 0.3f);
  for (std::size_t i = 0; i < crowd.size(); ++i) {
    engine::Transform& t = crowd[i]->transform();
    if (t.parent() == nullptr) t.setPosition(t.position() + Vec3(u(rng), 0, 0.2f));
    if (i % 97 == 0) crowd[i]->setLayer(Layer("Obstacle"));
    if (i % 89 == 0) crowd[i]->GetComponent<engine::Collider>()->setIsTrigger(true);
    if (i % 83 == 0) t.setLocalScale(Vec3(1.5f));
  }
  pack->transform().setPosition({3, 0, 1});
  // Most world poses read since the move (as a crowd step leaves them), the rest still stale.
  for (std::size_t i = 0; i < crowd.size(); ++i) {
    if (i % 5 != 0) (void)crowd[i]->transform().position();
  }
  Physics::SyncTransforms();

  // The front of each collider as it stands now: a stale shape (0.2 behind) misses it.
  int onObstacle = 0;
  for (GameObject* g : crowd) {
    auto* collider = g->GetComponent<engine::Collider>();
    const engine::Bounds b = collider->bounds();
    const Vec3 front = b.center + Vec3(0, 0, b.extents.z - 0.01f);
    const auto here =
        Physics::OverlapSphere(front, 0.0f, 1u << g->layer(), engine::QueryTriggers::Collide);
    EXPECT_NE(std::find(here.begin(), here.end(), collider), here.end()) << g->name();
    const auto elsewhere =
        Physics::OverlapSphere(front, 0.0f, ~(1u << g->layer()), engine::QueryTriggers::Collide);
    EXPECT_EQ(std::find(elsewhere.begin(), elsewhere.end(), collider), elsewhere.end());
    const auto solid = Physics::OverlapSphere(front, 0.0f, 1u << g->layer());
    EXPECT_EQ(std::find(solid.begin(), solid.end(), collider) != solid.end(),
              !collider->isTrigger());
    onObstacle += g->layer() == Layer("Obstacle");
  }
  EXPECT_GT(onObstacle, 10);
}

// The refresh on workers rebuilds shapes from each collider's settings as of its last change:
// a size, centre or axis set between two moves of the whole crowd shows after the second.
TEST_F(BatchTest, SettingsChangedBetweenCrowdMovesShowAfterTheNextMove) {
  std::mt19937 rng(5);
  BuildLevel(rng);
  auto* box = Box("crate", {0, 0.5f, 40}, {0.6f, 0.6f, 0.6f}, Layer("Enemy"));
  crowd.push_back(box);
  Physics::SyncTransforms();
  engine::Jobs::SetWorkerCount(4);
  auto moveAll = [&](float dz) {
    for (GameObject* g : crowd) {
      engine::Transform& t = g->transform();
      t.setPosition(t.position() + Vec3(0, 0, dz));
      (void)t.position();  // the pose pass leaves world poses cached
    }
    Physics::SyncTransforms();
  };
  moveAll(0.2f);
  std::size_t changed = 0;
  for (std::size_t i = 0; i < crowd.size(); i += 7, ++changed) {
    auto* c = crowd[i]->GetComponent<engine::Collider>();
    if (auto* sphere = dynamic_cast<engine::SphereCollider*>(c)) {
      if (i % 2)
        sphere->setRadius(0.55f);
      else
        sphere->setCenter({0, 0, 0.4f});
    } else if (auto* capsule = dynamic_cast<CapsuleCollider*>(c)) {
      if (i % 2)
        capsule->setHeight(2.4f);
      else
        capsule->setDirection(2);
    }
  }
  box->GetComponent<engine::BoxCollider>()->setSize({0.6f, 0.6f, 2.0f});
  moveAll(0.0f);  // the changed colliders are refreshed one by one
  moveAll(0.3f);  // and then with the rest of the crowd on the workers

  ASSERT_GT(changed, 100u);
  for (GameObject* g : crowd) {
    auto* collider = g->GetComponent<engine::Collider>();
    const engine::Bounds b = collider->bounds();
    for (const Vec3 end :
         {b.center + Vec3(0, 0, b.extents.z - 0.01f), b.center - Vec3(0, 0, b.extents.z - 0.01f)}) {
      const auto here = Physics::OverlapSphere(end, 0.0f, 1u << g->layer());
      EXPECT_NE(std::find(here.begin(), here.end(), collider), here.end()) << g->name();
    }
  }
}

// Colliders moved on a layer no query asks for wait until the first query on it; whatever
// happens to them meanwhile (a new layer, trigger or size, a body, destruction and a newcomer
// in their place) must show on the next query that can see them, and a body's step must see
// them where they are.
TEST_F(BatchTest, CollidersOfLayersNotAskedForCatchUpOnTheFirstQueryOnTheirs) {
  std::mt19937 rng(11);
  BuildLevel(rng);
  std::vector<GameObject*> players;
  for (GameObject* g : crowd) {
    if (g->layer() == Layer("Player")) players.push_back(g);
  }
  ASSERT_GT(players.size(), 600u);
  for (int workers : {1, 4}) {
    SCOPED_TRACE(workers);
    engine::Jobs::SetWorkerCount(workers);
    Physics::SyncTransforms();
    for (GameObject* g : players)
      g->transform().setPosition(g->transform().position() + Vec3(0, 0, 100));
    // Queries on other layers only, a physics step without bodies among them.
    EXPECT_FALSE(Physics::CheckSphere({0, -50, 0}, 0.1f, Mask("Enemy")));
    Step();
    GameObject* relayered = players[0];
    relayered->setLayer(Layer("Enemy"));
    relayered->transform().setPosition(relayered->transform().position() + Vec3(0, 0, 1));
    auto* triggered = players[1]->GetComponent<engine::Collider>();
    triggered->setIsTrigger(true);
    GameObject* grown = players[2];
    grown->transform().setLocalScale(Vec3(3.0f));
    GameObject::Destroy(players[3]);
    players.erase(players.begin() + 3);
    auto* newcomer = Sphere("newcomer", {40, 0.5f, -30}, 0.3f, Layer("Player"));
    EXPECT_FALSE(Physics::CheckSphere({0, -50, 0}, 0.1f, Mask("Enemy")));
    newcomer->transform().setPosition({45, 0.5f, -30});
    players.push_back(newcomer);

    const auto at = [](GameObject* g) { return g->transform().position(); };
    // Whether a query at p on the mask reports g's collider.
    const auto finds = [](GameObject* g, Vec3 p, std::uint32_t mask,
                          engine::QueryTriggers triggers = engine::QueryTriggers::Ignore) {
      const auto found = Physics::OverlapSphere(p, 0.05f, mask, triggers);
      return std::find(found.begin(), found.end(), g->GetComponent<engine::Collider>()) !=
             found.end();
    };
    EXPECT_TRUE(finds(relayered, at(relayered), Mask("Enemy"))) << "on its new layer";
    EXPECT_FALSE(finds(relayered, at(relayered), Mask("Player")));
    EXPECT_FALSE(finds(players[1], at(players[1]), Mask("Player")));
    EXPECT_TRUE(finds(players[1], at(players[1]), Mask("Player"), engine::QueryTriggers::Collide));
    EXPECT_TRUE(finds(grown, at(grown) + Vec3(0.7f, 0, 0), Mask("Player"))) << "grown";
    for (GameObject* g : players) {
      if (g == relayered || g == players[1]) continue;
      ASSERT_TRUE(finds(g, at(g), Mask("Player"))) << g->name();
      EXPECT_FALSE(finds(g, at(g) - Vec3(0, 0, 100), Mask("Player"))) << "at its old place";
    }
    relayered->setLayer(Layer("Player"));
    triggered->setIsTrigger(false);
    grown->transform().setLocalScale(Vec3(1.0f));
    players.erase(std::find(players.begin(), players.end(), relayered));
  }

  // A body's step gathers the colliders near it on every layer, moved or not since.
  auto* floor = Box("floor", {200, 0, 0}, {4, 1, 4}, Layer("Player"));
  auto* ball = Sphere("ball", {200, 3, 0}, 0.5f, Layer("Enemy"));
  ball->AddComponent<engine::RigidBody>();
  Physics::SyncTransforms();
  floor->transform().setPosition({200, 1.5f, 0});
  EXPECT_FALSE(Physics::CheckSphere({0, -50, 0}, 0.1f, Mask("Enemy")));
  Step(60);
  EXPECT_NEAR(ball->transform().position().y, 2.5f, 0.1f) << "rests on the moved floor";
}
