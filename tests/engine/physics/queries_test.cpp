/*
 * Checks what rays, sphere casts and overlap tests report for colliders placed, moved and switched
 * off in the scene. Most tests build a few shapes, query them through Physics and compare the hit
 * with distances worked out from the geometry. Queries are expected to see changes to transforms,
 * sizes, layers and enabled state at once, so hardly any test steps a frame. Sphere casts and rays
 * return the nearest hit, while overlap lists keep the order of creation whatever the positions.
 */
#include <cmath>

#include "engine/core/log.h"
#include "physics_fixture.h"

using engine::BoxCollider;
using engine::CapsuleCollider;
using engine::Collider;
using engine::GameObject;
using engine::MeshCollider;
using engine::Physics;
using engine::Quat;
using engine::QueryTriggers;
using engine::RaycastHit;
using engine::SphereCollider;
using engine::Vec3;

namespace {

// A 20 x 20 quad at y = 0, as two triangles.
void MakeGround(MeshCollider& mesh) {
  // A failed ASSERT leaves only this helper, not the calling test, which then goes on with
  // whatever mesh the collider has.
  ASSERT_TRUE(
      mesh.SetMesh({{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}}, {0, 1, 2, 0, 2, 3}));
}

}  // namespace

TEST_F(PhysicsTest, RaysHitEachShapeAtItsSurface) {
  // One shape, one ray at it and the expected hit; build adds the collider to a fresh object at
  // the origin.
  struct Case {
    const char* what;
    std::function<void(GameObject&)> build;
    Vec3 origin, direction;
    Vec3 point, normal;
    float distance;
  };
  const Case cases[] = {
      {"box",
       [](GameObject& g) {
         // Size is the full edge length, so the near face is at z = -1 and the ray from -5 travels
         // 4.
         g.AddComponent<BoxCollider>()->setSize({2, 2, 2});
       },
       {0.5f, 0, -5},
       {0, 0, 1},
       {0.5f, 0, -1},
       {0, 0, -1},
       4.0f},
      {"box centre offset",
       [](GameObject& g) {
         // The centre moves the unit box to z = 1, so its near face is at 0.5, a distance of 5.5.
         g.AddComponent<BoxCollider>()->setCenter({0, 0, 1});
       },
       {0, 0, -5},
       {0, 0, 1},
       {0, 0, 0.5f},
       {0, 0, -1},
       5.5f},
      {"sphere",
       [](GameObject& g) { g.AddComponent<SphereCollider>()->setRadius(1.0f); },
       {0, 5, 0},
       {0, -1, 0},
       {0, 1, 0},
       {0, 1, 0},
       4.0f},
      {"capsule side",
       [](GameObject& g) {
         auto* c = g.AddComponent<CapsuleCollider>();
         c->setRadius(0.5f);
         // Height includes the caps: 3 / 2 - 0.5 leaves a straight side up to y = 1, so this ray
         // meets the very end of it.
         c->setHeight(3.0f);
       },
       {-5, 1, 0},
       {1, 0, 0},
       {-0.5f, 1, 0},
       {-1, 0, 0},
       4.5f},
      {"capsule cap along z",
       [](GameObject& g) {
         auto* c = g.AddComponent<CapsuleCollider>();
         // Direction 2 is the z axis. Half of height 4 puts the tip at z = 2 whatever the radius,
         // 7 away from the ray's start at 9.
         c->setDirection(2);
         c->setHeight(4.0f);
       },
       {0, 0, 9},
       {0, 0, -1},
       {0, 0, 2},
       {0, 0, 1},
       7.0f},
      {"mesh from above",
       [](GameObject& g) { MakeGround(*g.AddComponent<MeshCollider>()); },
       {3, 10, 4},
       {0, -1, 0},
       {3, 0, 4},
       {0, 1, 0},
       10.0f},
      {"mesh from below",
       [](GameObject& g) { MakeGround(*g.AddComponent<MeshCollider>()); },
       {3, -2, 4},
       {0, 1, 0},
       {3, 0, 4},
       {0, -1, 0},
       2.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Removes the previous case's shape, which would stand at the same place and could be hit
    // instead.
    engine::Runtime::Get().Reset();
    GameObject* g = scene().CreateObject(c.what);
    c.build(*g);
    RaycastHit hit;
    // The direction is deliberately three units long: hit distances are in world units and must
    // not depend on its length. Both mesh cases expect a normal facing the ray, so a triangle can
    // be hit from either side.
    ASSERT_TRUE(Physics::Raycast(c.origin, c.direction * 3.0f, 100.0f, engine::Layers::kAll, hit));
    ExpectVec(hit.point, c.point, 1e-3f);
    ExpectVec(hit.normal, c.normal, 1e-3f);
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
    EXPECT_EQ(hit.gameObject, g);
    EXPECT_EQ(hit.collider, g->GetComponent<Collider>());
    // The maximum distance limits the hit: the first box, 4 away, is missed with a ray of 3.99.
    EXPECT_FALSE(Physics::Raycast(c.origin, c.direction, c.distance - 0.01f)) << "too short";
  }
}

TEST_F(PhysicsTest, RotatedAndScaledShapesFollowTheirTransform) {
  auto* parent = scene().CreateObject("parent");
  parent->transform().setLocalScale({2, 1, 1});
  auto* box = Box("box", {0, 0, 0}, {1, 1, 1});
  // Passing false keeps the local pose, so the box takes on the parent's scale and becomes 2 wide.
  // Its near face is then at x = -1, 4 from the ray's start.
  box->transform().SetParent(&parent->transform(), false);
  EXPECT_NEAR(box->GetComponent<Collider>()->bounds().size().x, 2.0f, 1e-5f);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({-5, 0, 0}, {1, 0, 0}, 10.0f, engine::Layers::kAll, hit));
  EXPECT_NEAR(hit.distance, 4.0f, 1e-4f) << "twice as wide along the parent's x";

  // A box turned 45 degrees about y shows its edge to a ray along z.
  parent->transform().setLocalScale({1, 1, 1});
  box->transform().setLocalEulerAngles({0, 45, 0});
  ASSERT_TRUE(Physics::Raycast({0, 0, -5}, {0, 0, 1}, 10.0f, engine::Layers::kAll, hit));
  // Half the diagonal of a unit square is sqrt(0.5) = 0.707, which leaves 4.293 of the 5 units.
  // The bounds grow to the same half width along x and z, while y keeps 0.5.
  EXPECT_NEAR(hit.distance, 5.0f - std::sqrt(0.5f), 1e-4f);
  ExpectVec(box->GetComponent<Collider>()->bounds().extents,
            {std::sqrt(0.5f), 0.5f, std::sqrt(0.5f)});

  auto* ball = Sphere("ball", {0, 10, 0}, 0.5f);
  ball->transform().setLocalScale({1, 3, 2});  // the largest axis scales the radius
  ASSERT_TRUE(Physics::Raycast({0, 20, 0}, {0, -1, 0}, 20.0f, engine::Layers::kAll, hit));
  // The radius becomes 0.5 * 3 = 1.5, so the top is at 11.5, and 20 - 11.5 = 8.5.
  EXPECT_NEAR(hit.distance, 8.5f, 1e-4f);
}

TEST_F(PhysicsTest, MasksAndTriggersChooseWhatIsHit) {
  const int ground = Layer("Ground");
  const int enemy = Layer("Enemy");
  // Along the ray the near faces are at z = 0.75 for the trigger, 1.5 for the enemy and 5.5 for
  // the ground box, so each filter below exposes a different first hit.
  Box("near enemy", {0, 0, 2}, Vec3(1), enemy);
  Box("far ground", {0, 0, 6}, Vec3(1), ground);
  auto* trigger = Box("trigger", {0, 0, 1}, Vec3(0.5f), ground);
  trigger->GetComponent<Collider>()->setIsTrigger(true);

  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, -5}, {0, 0, 1}, 50.0f, engine::Layers::kAll, hit));
  EXPECT_EQ(hit.gameObject->name(), "near enemy") << "triggers are left out by default";
  // The mask drops the enemy and the default drops the trigger, although that is on the Ground
  // layer too.
  ASSERT_TRUE(Physics::Raycast({0, 0, -5}, {0, 0, 1}, 50.0f, Mask("Ground"), hit));
  EXPECT_EQ(hit.gameObject->name(), "far ground");
  ASSERT_TRUE(
      Physics::Raycast({0, 0, -5}, {0, 0, 1}, 50.0f, Mask("Ground"), hit, QueryTriggers::Collide));
  EXPECT_EQ(hit.gameObject->name(), "trigger");
  EXPECT_FALSE(Physics::Raycast({0, 0, -5}, {0, 0, 1}, 50.0f, Mask("Player")));
  EXPECT_FALSE(Physics::Raycast({0, 0, -5}, {0, 0, 1}, 50.0f, 0u));

  const auto all = Physics::RaycastAll({0, 0, -5}, {0, 0, 1}, 50.0f, engine::Layers::kAll,
                                       QueryTriggers::Collide);
  ASSERT_EQ(all.size(), 3u);
  // Sorted by distance, not by creation: the trigger was made last but comes first.
  EXPECT_EQ(all[0].gameObject->name(), "trigger");
  EXPECT_EQ(all[1].gameObject->name(), "near enemy");
  EXPECT_EQ(all[2].gameObject->name(), "far ground");
  EXPECT_LT(all[0].distance, all[1].distance);

  // The small sphere sits inside the trigger and ends at z = 1.1, short of the enemy box at 1.5,
  // so the trigger is its only candidate.
  EXPECT_EQ(Physics::OverlapSphere({0, 0, 1}, 0.1f).size(), 0u);
  EXPECT_EQ(
      Physics::OverlapSphere({0, 0, 1}, 0.1f, engine::Layers::kAll, QueryTriggers::Collide).size(),
      1u);
}

TEST_F(PhysicsTest, RaysIgnoreCollidersAroundTheirOrigin) {
  // Reaches from z = -2 to 2 around the ray's start. Its far side is not reported on the way out
  // either, so the ray carries on to the next box.
  Box("inside", {0, 0, 0}, Vec3(4));
  Box("ahead", {0, 0, 10}, Vec3(1));
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 50.0f, engine::Layers::kAll, hit));
  EXPECT_EQ(hit.gameObject->name(), "ahead");
}

TEST_F(PhysicsTest, SphereCastsReportFirstContactAndStartingOverlaps) {
  Box("wall", {0, 0, 5}, {4, 4, 1});
  RaycastHit hit;
  ASSERT_TRUE(Physics::SphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, 10.0f, engine::Layers::kAll, hit));
  // The distance is how far the sphere's centre travels: the wall's face is at 4.5, less the
  // radius of 0.5. The hit point lies on the wall, not at the centre.
  EXPECT_NEAR(hit.distance, 4.0f, 1e-4f);
  ExpectVec(hit.point, {0, 0, 4.5f});
  ExpectVec(hit.normal, {0, 0, -1});

  // Already touching at the origin: distance 0, normal against the cast.
  ASSERT_TRUE(Physics::SphereCast({0, 0, 3.8f}, 0.8f, {0, 0, 1}, 0.1f, engine::Layers::kAll, hit));
  // From 3.8 a radius of 0.8 reaches 4.6, already 0.1 into the wall. The comparison is exact
  // because a starting overlap is reported as exactly zero.
  EXPECT_EQ(hit.distance, 0.0f);
  ExpectVec(hit.normal, {0, 0, -1});

  // A cast that does not move tests nothing, even where it overlaps.
  EXPECT_FALSE(Physics::SphereCast({0, 0, 4.5f}, 1.0f, {0, 0, 1}, 0.0f, engine::Layers::kAll, hit));
  // A miss clears the result, which still held the wall from the cast before.
  EXPECT_EQ(hit.collider, nullptr);
  // Stops 0.1 short of the 4.0 needed. The next cast passes at y = 3 with its underside at 2.5,
  // above the wall's top at 2.
  EXPECT_FALSE(Physics::SphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, 3.9f, engine::Layers::kAll, hit));
  EXPECT_FALSE(Physics::SphereCast({0, 3, 0}, 0.5f, {0, 0, 1}, 10.0f, engine::Layers::kAll, hit))
      << "passes over";
}

TEST_F(PhysicsTest, StartingOverlapsGoToTheNearestThenTheOlder) {
  // All three touch the cast's starting sphere; the youngest lies nearest the origin.
  auto* older = Sphere("older", {1.5f, 0, 0}, 0.5f);
  // Its surface is 1.5 - 0.5 = 1 from the origin, exactly as far as the older one's, so only age
  // can decide between them.
  auto* twin = Sphere("twin", {-1.5f, 0, 0}, 0.5f);
  auto* nearest = Sphere("nearest", {0, 0.9f, 0}, 0.5f);
  RaycastHit hit;
  ASSERT_TRUE(Physics::SphereCast({0, 0, 0}, 1.2f, {0, 0, 1}, 1.0f, engine::Layers::kAll, hit));
  EXPECT_EQ(hit.distance, 0.0f);
  EXPECT_EQ(hit.gameObject, nearest);
  // The reported point is on the collider's surface: 0.9 - 0.5 = 0.4 up, the smallest gap of the
  // three.
  ExpectVec(hit.point, {0, 0.4f, 0});
  // Destroyed objects drop out of queries at once, without a Step in between.
  GameObject::Destroy(nearest);
  ASSERT_TRUE(Physics::SphereCast({0, 0, 0}, 1.2f, {0, 0, 1}, 1.0f, engine::Layers::kAll, hit));
  EXPECT_EQ(hit.gameObject, older) << "equally near: the older one";
  GameObject::Destroy(older);
  ASSERT_TRUE(Physics::SphereCast({0, 0, 0}, 1.2f, {0, 0, 1}, 1.0f, engine::Layers::kAll, hit));
  EXPECT_EQ(hit.gameObject, twin);
}

TEST_F(PhysicsTest, MalformedQueriesFindNothing) {
  // Stands in the way of the well-formed versions of these queries, so a false result comes from
  // the bad argument and not from an empty scene.
  Box("box", {0, 0, 0});
  const float nan = std::nanf("");
  RaycastHit hit;
  EXPECT_FALSE(Physics::Raycast({0, 0, -5}, {0, 0, 0}, 10.0f, engine::Layers::kAll, hit))
      << "no direction";
  EXPECT_FALSE(Physics::Raycast({nan, 0, -5}, {0, 0, 1}, 10.0f, engine::Layers::kAll, hit));
  EXPECT_FALSE(Physics::Raycast({0, 0, -5}, {0, 0, 1}, -1.0f, engine::Layers::kAll, hit));
  EXPECT_FALSE(Physics::SphereCast({0, 0, -5}, -1.0f, {0, 0, 1}, 10.0f, engine::Layers::kAll, hit));
  // A NaN radius fails every comparison, so it must give an empty list rather than match
  // everything.
  EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, nan).empty());
  // Infinity is a valid length, unlike NaN or a negative one, and finds the box.
  EXPECT_TRUE(
      Physics::Raycast({0, 0, -5}, {0, 0, 1}, Physics::kInfinity, engine::Layers::kAll, hit));
}

TEST_F(PhysicsTest, CollidersFollowTheirObjectsBeforeEveryQuery) {
  auto* mover = Box("mover", {0, 0, 5});
  auto* holder = scene().CreateObject("holder");
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 20.0f, engine::Layers::kAll, hit));
  EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);

  mover->transform().setPosition({0, 0, 8});
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 20.0f, engine::Layers::kAll, hit));
  EXPECT_NEAR(hit.distance, 7.5f, 1e-4f) << "moved object";

  // Passing true keeps the world position, so the mover stays at z = 8 until its new parent moves
  // by 2. It is then at 10, with its face at 9.5.
  mover->transform().SetParent(&holder->transform(), true);
  holder->transform().setPosition({0, 0, 2});
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 20.0f, engine::Layers::kAll, hit));
  EXPECT_NEAR(hit.distance, 9.5f, 1e-4f) << "moved parent";

  // The depth of 3 brings the near face to 10 - 1.5 = 8.5, with no transform change to announce
  // it.
  mover->GetComponent<BoxCollider>()->setSize({1, 1, 3});
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 20.0f, engine::Layers::kAll, hit));
  EXPECT_NEAR(hit.distance, 8.5f, 1e-4f) << "resized";

  // A second collider on the same object shares its transform; either one keeps following.
  auto* ball = mover->AddComponent<SphereCollider>();
  ball->setCenter({0, 3, 0});
  // With the box off, only the sphere at y = 3 is left, and it must follow the parent's move by
  // itself. The ray along y = 0 now passes below it.
  mover->GetComponent<BoxCollider>()->setEnabled(false);
  holder->transform().setPosition({0, 0, 0});
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 20.0f));
  EXPECT_TRUE(Physics::Raycast({0, 3, 0}, {0, 0, 1}, 20.0f)) << "the sphere moved with the object";
  // Swaps the two back, so the layer checks below depend on the box, which was disabled during the
  // last move.
  ball->setEnabled(false);
  mover->GetComponent<BoxCollider>()->setEnabled(true);

  mover->setLayer(Layer("Enemy"));
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 20.0f, Mask("Default"))) << "changed layer";
  EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 20.0f, Mask("Enemy")));
}

TEST_F(PhysicsTest, ManyMovedCollidersAreFoundWhereTheyAre) {
  // Enough colliders that the query trees are built, then refitted as everything moves.
  std::vector<GameObject*> row;
  for (int i = 0; i < 64; ++i)
    row.push_back(Sphere("s" + std::to_string(i), {2.0f * i, 0, 0}, 0.5f));
  // Queries once before anything moves, so that the later rounds start from structures that
  // already hold the original places.
  ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, 10.0f));
  for (int round = 1; round <= 3; ++round) {
    // 7 shares no factor with 64, so i * 7 % 64 gives each sphere a slot of its own and none
    // overlap. In round 1, for example, sphere 0 goes to slot 13 (x = 26) and sphere 1 to slot 20
    // (x = 40).
    for (int i = 0; i < 64; ++i)
      row[i]->transform().setPosition({2.0f * ((i * 7 + round * 13) % 64), 0, 3.0f * round});
    for (int i = 0; i < 64; ++i) {
      RaycastHit hit;
      const Vec3 at = row[i]->transform().position();
      ASSERT_TRUE(
          Physics::Raycast(at + Vec3(0, 5, 0), {0, -1, 0}, 10.0f, engine::Layers::kAll, hit))
          << i;
      EXPECT_EQ(hit.gameObject, row[i]);
      // Looks 3 units back, at the row of the previous round. Every slot there was occupied, so a
      // collider still registered at its old place would be hit.
      EXPECT_FALSE(Physics::Raycast(Vec3(at.x, 5, 3.0f * round - 3.0f), {0, -1, 0}, 10.0f))
          << "old place " << i;
    }
  }
}

TEST_F(PhysicsTest, DisabledInactiveAndDestroyedCollidersAreNotHit) {
  auto* target = Box("target", {0, 0, 5});
  auto* collider = target->GetComponent<BoxCollider>();
  // The same ray each time, so its answer depends only on the target's state.
  auto ray = [] { return Physics::Raycast({0, 0, 0}, {0, 0, 1}, 20.0f); };
  ASSERT_TRUE(ray());
  collider->setEnabled(false);
  EXPECT_FALSE(ray());
  collider->setEnabled(true);
  EXPECT_TRUE(ray());
  // Deactivating the object hides its collider although the collider itself is still enabled; the
  // overlap test must agree with the ray.
  target->SetActive(false);
  EXPECT_FALSE(ray());
  EXPECT_TRUE(Physics::OverlapSphere({0, 0, 5}, 1.0f).empty());
  target->SetActive(true);
  EXPECT_TRUE(ray());
  GameObject::Destroy(target);
  EXPECT_FALSE(ray());
  Step();  // freed at the end of the frame
  EXPECT_FALSE(ray());
  // Being hidden from queries is not enough: after the frame the world must no longer count the
  // collider at all.
  EXPECT_EQ(engine::PhysicsWorld::Get().colliderCount(), 0u);
}

TEST_F(PhysicsTest, OverlapsListCollidersInCreationOrder) {
  // Created in one order, placed in another, then moved around: the order stays.
  std::vector<GameObject*> made;
  // Neither ascending nor descending, so sorting by position would give a different list from
  // creation order.
  const float xs[] = {3, -2, 0, 1, -3, 2};
  for (int i = 0; i < 6; ++i) made.push_back(Sphere("s" + std::to_string(i), {xs[i], 0, 0}, 0.4f));
  auto names = [](const std::vector<Collider*>& found) {
    std::vector<std::string> out;
    for (Collider* c : found) out.push_back(c->gameObject().name());
    return out;
  };
  const std::vector<std::string> all{"s0", "s1", "s2", "s3", "s4", "s5"};
  EXPECT_EQ(names(Physics::OverlapBox({0, 0, 0}, {4, 1, 1})), all);
  // The spheres at the two ends change sides but stay within the box, which reaches 4 each way.
  made[0]->transform().setPosition({-3.5f, 0, 0});
  made[4]->transform().setPosition({3.5f, 0, 0});
  EXPECT_EQ(names(Physics::OverlapBox({0, 0, 0}, {4, 1, 1})), all);
  // Covers x from -0.5 to 1.5. The nearest sphere left out, s5 at x = 2, begins at 1.6.
  EXPECT_EQ(names(Physics::OverlapSphere({0.5f, 0, 0}, 1.0f)),
            (std::vector<std::string>{"s2", "s3"}));
  EXPECT_TRUE(Physics::CheckSphere({2, 0, 0}, 0.1f));
  // The point is 0.707 from the centre of s5, beyond the combined radii of 0.4 + 0.1. A test of
  // bounding boxes alone would wrongly accept it, since each axis is only 0.5 off.
  EXPECT_FALSE(Physics::CheckSphere({2, 0.5f, 0.5f}, 0.1f));

  // A box turned 45 degrees reaches farther along its diagonal than its half size.
  const Quat turned = engine::AngleAxis(45.0f, {0, 0, 1});
  // Turned, the box's lower corner reaches 1 - 0.707 = 0.293, inside s3, whose top is at 0.4.
  // Unturned, its underside is at 0.5 and clears the sphere.
  EXPECT_EQ(names(Physics::OverlapBox({0.9f, 1.0f, 0}, {0.5f, 0.5f, 0.5f}, turned)),
            (std::vector<std::string>{"s3"}));
  EXPECT_TRUE(Physics::OverlapBox({0.9f, 1.0f, 0}, {0.5f, 0.5f, 0.5f}).empty());
}

TEST_F(PhysicsTest, BadMeshesAreRejectedAndLogged) {
  auto* g = scene().CreateObject("ground");
  auto* mesh = g->AddComponent<MeshCollider>();
  MakeGround(*mesh);
  engine::LogCapture log;
  // Three ways to be invalid: an index past the two vertices, an index count that is not a
  // multiple of three, and a coordinate that is not finite. Each is refused with one log line and
  // leaves the two ground triangles in place.
  EXPECT_FALSE(mesh->SetMesh({{0, 0, 0}, {1, 0, 0}}, {0, 1, 2}));
  EXPECT_FALSE(mesh->SetMesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1}));
  EXPECT_FALSE(mesh->SetMesh({{0, 0, 0}, {1, 0, 0}, {0, std::nanf(""), 1}}, {0, 1, 2}));
  EXPECT_EQ(log.lines().size(), 3u);
  EXPECT_TRUE(log.Contains("kept the old mesh"));
  EXPECT_EQ(mesh->triangleCount(), 2u);
  EXPECT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, 10.0f)) << "the old mesh still answers";

  // Empty input is not an error: it replaces the old mesh, unlike the rejected ones above.
  EXPECT_TRUE(mesh->SetMesh({}, {}));
  EXPECT_FALSE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, 10.0f))
      << "an empty mesh has nothing to hit";
}
