/*
 * Checks three ways of reaching things indirectly: callbacks compared by what they call, component
 * fields written and read as JSON through a registry, and layers looked up by name. The registry
 * test needs the CoreTest fixture because its object reference points at a real scene object. The
 * other two touch no scene and use plain tests.
 */
#include <gtest/gtest.h>

#include "core_fixture.h"
#include "engine/core/callback.h"
#include "engine/core/component_registry.h"
#include "engine/core/layers.h"

namespace {
struct Listener {
  int hits = 0;
  void OnA() { ++hits; }
  // Adds 10 where OnA adds 1, so a total of 11 proves each ran exactly once.
  void OnB() { hits += 10; }
};
void Free() {}

struct Widget : engine::Component {
  float speed = 1;
  int count = 0;
  std::string label;
  engine::Vec3 offset{0};
  std::vector<int> steps;
  engine::GameObject* target = nullptr;
};
}  // namespace

TEST(CallbackTest, EqualityIsByTargetAndMethod) {
  Listener x, y;
  engine::Action a1(&x, &Listener::OnA), a2(&x, &Listener::OnA), b(&x, &Listener::OnB), c(&y, &Listener::OnA);
  EXPECT_EQ(a1, a2);
  EXPECT_FALSE(a1 == b);
  EXPECT_FALSE(a1 == c);
  EXPECT_EQ(engine::Action(&Free), engine::Action(&Free));
  auto l1 = engine::Action::Lambda([] {});
  auto l2 = engine::Action::Lambda([] {});
  EXPECT_EQ(l1, l1);
  // Identical bodies don't make lambdas equal; a lambda action equals itself.
  EXPECT_FALSE(l1 == l2);
  a1();
  b();
  EXPECT_EQ(x.hits, 11);
}

TEST_F(CoreTest, RegistrySetsAndReadsFieldsByName) {
  engine::ComponentRegistry::Get()
      .Register<Widget>("Widget")
      .Field("speed", &Widget::speed)
      .Field("count", &Widget::count)
      .Field("label", &Widget::label)
      .Field("offset", &Widget::offset)
      .Field("steps", &Widget::steps)
      .Ref("target", &Widget::target);
  const auto* info = engine::ComponentRegistry::Get().Find("Widget");
  ASSERT_NE(info, nullptr);
  auto made = info->create();
  auto& w = static_cast<Widget&>(*made);
  engine::FieldContext ctx;
  auto* other = scene().CreateObject("other");
  // Turns a JSON reference into a scene object. The nullptr returned for an unknown name is what
  // makes the "missing" assignment below fail.
  ctx.resolveObject = [&](const nlohmann::json& j) { return j.at("ref") == "other" ? other : nullptr; };
  std::string err;
  EXPECT_TRUE(info->FindField("speed")->set(w, 2.5, ctx, err));
  EXPECT_TRUE(info->FindField("offset")->set(w, nlohmann::json::array({1, 2, 3}), ctx, err));
  EXPECT_TRUE(info->FindField("steps")->set(w, nlohmann::json::array({4, 5}), ctx, err));
  EXPECT_TRUE(info->FindField("target")->set(w, nlohmann::json{{"ref", "other"}}, ctx, err));
  EXPECT_EQ(w.speed, 2.5f);
  EXPECT_EQ(w.offset, engine::Vec3(1, 2, 3));
  EXPECT_EQ(w.steps, (std::vector<int>{4, 5}));
  EXPECT_EQ(w.target, other);
  EXPECT_EQ(info->FindField("speed")->get(w), 2.5);

  // Wrong kinds are refused with a reason and leave the value alone.
  EXPECT_FALSE(info->FindField("count")->set(w, "seven", ctx, err));
  EXPECT_NE(err.find("integer"), std::string::npos);
  // A Vec3 needs three numbers, so a two-element array is refused.
  EXPECT_FALSE(info->FindField("offset")->set(w, nlohmann::json::array({1, 2}), ctx, err));
  EXPECT_FALSE(info->FindField("target")->set(w, nlohmann::json{{"ref", "missing"}}, ctx, err));
  EXPECT_EQ(w.count, 0);
}

TEST(LayersTest, NamesAndMasksFromTheContentTable) {
  EXPECT_EQ(engine::Layers::NameToLayer("Default"), 0);
  const int ground = engine::Layers::NameToLayer("Ground");
  const int player = engine::Layers::NameToLayer("Player");
  // Layer 0 is Default and -1 means unknown, so this also keeps the shifts below valid.
  ASSERT_GT(ground, 0);
  ASSERT_GT(player, 0);
  // The unknown name adds no bit: layers 3 and 5, say, would give 8 | 32 = 40.
  EXPECT_EQ(engine::Layers::GetMask({"Ground", "Player", "NoSuchLayer"}), (1u << ground) | (1u << player));
  EXPECT_EQ(engine::Layers::NameToLayer("NoSuchLayer"), -1);
  EXPECT_EQ(engine::Layers::LayerToName(ground), "Ground");
}
