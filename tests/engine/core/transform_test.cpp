#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "core_fixture.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/math/math.h"

using engine::Vec3;

namespace {
void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

TEST_F(CoreTest, WorldPoseComposesThroughParents) {
  auto* p = scene().CreateObject("p");
  auto* c = scene().CreateObject("c", &p->transform());
  p->transform().setPosition({10, 0, 0});
  p->transform().setEulerAngles({0, 90, 0});  // forward (z) turns to +x
  p->transform().setLocalScale({2, 2, 2});
  c->transform().setLocalPosition({0, 0, 1});
  ExpectNear(c->transform().position(), {12, 0, 0});
  ExpectNear(c->transform().forward(), {1, 0, 0});
  // Moving the parent moves the cached child.
  p->transform().setPosition({0, 5, 0});
  ExpectNear(c->transform().position(), {2, 5, 0});
  ExpectNear(c->transform().InverseTransformPoint(c->transform().position()), {0, 0, 0});
}

TEST_F(CoreTest, SetParentKeepsWorldPoseOrLocalValues) {
  auto* p = scene().CreateObject("p");
  auto* c = scene().CreateObject("c");
  p->transform().setPosition({1, 2, 3});
  p->transform().setEulerAngles({0, 0, 90});
  c->transform().setPosition({5, 0, 0});
  c->transform().SetParent(&p->transform(), true);
  ExpectNear(c->transform().position(), {5, 0, 0});
  auto* d = scene().CreateObject("d");
  d->transform().setLocalPosition({5, 0, 0});
  d->transform().SetParent(&p->transform(), false);
  ExpectNear(d->transform().localPosition(), {5, 0, 0});
  ExpectNear(d->transform().position(), {1, 7, 3});
  // Parenting under a descendant would make a cycle: refused.
  p->transform().SetParent(&c->transform());
  EXPECT_EQ(p->transform().parent(), nullptr);
}

// Moving a transform skips children that are stale already; whatever is read later, or
// watched through a change flag, must still see every move.
TEST_F(CoreTest, MovesReachChildrenReadOrWatchedSinceTheLastMove) {
  auto* p = scene().CreateObject("p");
  auto* c = scene().CreateObject("c", &p->transform());
  auto* g = scene().CreateObject("g", &c->transform());
  g->transform().setLocalPosition({0, 0, 1});
  ExpectNear(g->transform().position(), {0, 0, 1});
  // Moves with only the parent read in between: the stale child is left alone each time.
  for (float x : {1.0f, 2.0f, 3.0f}) {
    p->transform().setPosition({x, 0, 0});
    ExpectNear(p->transform().position(), {x, 0, 0});
  }
  ExpectNear(g->transform().position(), {3, 0, 1});
  p->transform().setPosition({4, 0, 0});
  ExpectNear(c->transform().position(), {4, 0, 0});
  ExpectNear(g->transform().position(), {4, 0, 1});

  // A watched child that is never read is flagged on every move of its parent, also when
  // the flag is handed in, or the child arrives, while the parent skips its children.
  std::uint8_t flag = 0;
  auto watch = [&](bool byParenting) {
    auto* q = scene().CreateObject("q");
    auto* e = scene().CreateObject("e", &q->transform());
    (void)e->transform().position();
    q->transform().setPosition({1, 0, 0});
    (void)q->transform().position();  // e stale, nothing watched: q now skips its children
    auto* w = byParenting ? scene().CreateObject("w") : e;
    w->transform().SetChangeFlag(&flag);
    if (byParenting) w->transform().SetParent(&q->transform());
    for (float x : {2.0f, 3.0f}) {
      (void)q->transform().position();
      flag = 0;
      q->transform().setPosition({x, 0, 0});
      EXPECT_EQ(flag, 1) << (byParenting ? "parented " : "flagged ") << x;
    }
    w->transform().SetChangeFlag(nullptr);
  };
  watch(false);
  watch(true);
}

TEST_F(CoreTest, SetLocalPoseAndRefreshDoesWhatTheSettersAndTheRefreshDo) {
  // Bit for bit, with or without a parent (its cache fresh or stale), for unit, non-unit,
  // zero and NaN rotations and signed zeros; the watcher's flag and the child's move too.
  const float nan = std::nanf("");
  const struct {
    Vec3 p;
    engine::Quat q;
  } poses[] = {{{1.5f, -2.0f, 3.25f}, engine::FromEuler({10, 20, 30})},
               {{-0.0f, 0.0f, -0.0f}, engine::Quat(2.0f, -0.0f, 0.0f, -0.5f)},
               {{4.0f, 5.0f, 6.0f}, engine::Quat(0.0f, 0.0f, 0.0f, 0.0f)},
               {{nan, 1.0f, 2.0f}, engine::Quat(nan, 0.0f, 1.0f, 0.0f)}};
  // Any NaN stands for all: which operand's payload a NaN result carries depends on the
  // operand order the compiler picks.
  auto bits = [](const auto& v) {
    std::vector<std::uint32_t> out(sizeof(v) / 4);
    std::memcpy(out.data(), &v, sizeof(v));
    for (std::uint32_t& b : out)
      if ((b & 0x7f800000u) == 0x7f800000u && (b & 0x007fffffu) != 0) b = 0x7fc00000u;
    return out;
  };
  for (int parent = 0; parent < 3; ++parent) {
    for (const auto& pose : poses) {
      SCOPED_TRACE(testing::Message() << "parent kind " << parent << " pose x " << pose.p.x);
      engine::Transform* twins[2];
      engine::Transform* children[2];
      std::uint8_t flags[2] = {0, 0};
      for (int k = 0; k < 2; ++k) {
        engine::GameObject* holder = parent ? scene().CreateObject("parent") : nullptr;
        if (holder) {
          holder->transform().setLocalPosition({1, 2, 3});
          holder->transform().setLocalRotation(engine::FromEuler({0, 40, 5}));
          holder->transform().setLocalScale({2, 0.5f, 1});
          if (parent == 2) (void)holder->transform().position();
        }
        auto* g = scene().CreateObject("t", holder ? &holder->transform() : nullptr);
        auto* c = scene().CreateObject("child", &g->transform());
        c->transform().setLocalPosition({0, 0, 1});
        (void)c->transform().position();
        g->transform().SetChangeFlag(&flags[k]);
        twins[k] = &g->transform();
        children[k] = &c->transform();
      }
      twins[0]->setLocalPosition(pose.p);
      twins[0]->setLocalRotation(pose.q);
      const engine::Mat4 expected = twins[0]->localToWorldMatrix();
      const engine::Mat4& got = twins[1]->SetLocalPoseAndRefresh(pose.p, pose.q);
      EXPECT_EQ(bits(got), bits(expected));
      EXPECT_TRUE(twins[1]->worldPoseCached());
      EXPECT_EQ(bits(twins[1]->localPosition()), bits(twins[0]->localPosition()));
      EXPECT_EQ(bits(twins[1]->localRotation()), bits(twins[0]->localRotation()));
      EXPECT_EQ(bits(twins[1]->rotation()), bits(twins[0]->rotation()));
      EXPECT_EQ(flags[1], flags[0]);
      EXPECT_EQ(bits(children[1]->position()), bits(children[0]->position()));
      for (engine::Transform* t : twins) t->SetChangeFlag(nullptr);
    }
  }
}

TEST(MathTest, EulerRoundTripsAndAxisConventions) {
  struct Case {
    Vec3 euler;
  } cases[] = {{{0, 0, 0}}, {{30, 45, 60}}, {{10, 200, 350}}, {{80, 10, 20}}, {{300, 5, 0}}};
  for (const auto& c : cases) {
    const engine::Quat q = engine::FromEuler(c.euler);
    const engine::Quat back = engine::FromEuler(engine::ToEuler(q));
    EXPECT_LT(engine::Angle(q, back), 0.01f) << c.euler.x << "," << c.euler.y << "," << c.euler.z;
  }
  // Yaw 90 turns forward to +x; pitch 90 turns forward to -y (nose down).
  ExpectNear(engine::FromEuler({0, 90, 0}) * engine::axis::kForward, {1, 0, 0});
  ExpectNear(engine::FromEuler({90, 0, 0}) * engine::axis::kForward, {0, -1, 0});
  ExpectNear(engine::LookRotation({0, 0, -1}) * engine::axis::kForward, {0, 0, -1});
  ExpectNear(engine::LookRotation({1, 1, 0}) * engine::axis::kUp, glm::normalize(Vec3(-1, 1, 0)));
}

TEST(MathTest, ScalarHelpers) {
  EXPECT_FLOAT_EQ(engine::InverseLerp(-9, 9, 0), 0.5f);
  EXPECT_FLOAT_EQ(engine::InverseLerp(-9, 9, 20), 1.0f);
  EXPECT_FLOAT_EQ(engine::InverseLerp(3, 3, 5), 0.0f);
  EXPECT_FLOAT_EQ(engine::Clamp(7, -6, 6), 6.0f);
  EXPECT_FLOAT_EQ(engine::DeltaAngle(350, 10), 20.0f);
  for (float x = 0; x < 5; x += 0.37f) {
    const float n = engine::PerlinNoise(x, x * 0.5f);
    EXPECT_GE(n, 0.0f);
    EXPECT_LE(n, 1.0f);
  }
  EXPECT_NE(engine::PerlinNoise(0.3f, 0.7f), engine::PerlinNoise(1.3f, 0.7f));
}
