/*
 * Steps frames of 1/60 s and samples position, scale and opacity of two kinds of floating label.
 * The first kind is a UI text that a service takes from an object pool, hangs under the menu
 * manager and returns when its time is up; it moves even while the game clock is stopped. The
 * second is a world label with its own script, which freezes with game time and shares one tween
 * sequence id with its siblings. The fixture sets up renderer, UI, pool, canvas and service in
 * that order before each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/render/null_renderer.h"
#include "engine/render/renderer.h"
#include "engine/render/world_text.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "game/menus/menu_manager.h"
#include "game/services/core/dbg.h"
#include "game/services/core/service_locator.h"
#include "game/services/floatingtext/floating_text.h"
#include "game/services/floatingtext/floating_text_script.h"
#include "game/services/floatingtext/rich_text_floating_text.h"
#include "game/services/pool/object_pool.h"

namespace {

using engine::Vec2;
using engine::Vec3;
using engine::Vec4;

// Brings up a canvas with a menu manager and the registered service. Both pointers are borrowed:
// the manager belongs to the scene object and the service to the locator.
class FloatingTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetAll();
    engine::Renderer::Install(std::make_unique<engine::NullRenderer>(1080, 1920));
    engine::UiSystem::Install();
    ObjectPool::GetInstance().Init();
    engine::GameObject* canvas = scene().CreateObject("Menus");
    canvas->AddComponent<engine::Canvas>();
    // Created texts become children of this manager's transform, and without a manager nothing is
    // created at all.
    manager = canvas->AddComponent<MenuManager>();
    service = &ServiceLocator::RegisterService(std::make_unique<FloatingText>());
    ServiceLocator::Initialize();
  }
  void TearDown() override { ResetAll(); }
  static void ResetAll() {
    engine::Runtime::Get().Reset();
    // The pooled-text test ends with the scale at 0, so it has to be put back before another test
    // relies on game time.
    engine::Time::setTimeScale(1.0f);
    engine::Input::Reset();
    ServiceLocator::Reset();
    Dbg::isLoggable = false;
  }
  static engine::Scene& scene() { return engine::Runtime::Get().scene(); }
  static void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine::Runtime::Get().StepFrame(1.0f / 60.0f);
  }
  // The tests below depend on these values: 2 s of life, a start at (300, 800), a final scale of
  // 2, a move of 240 upwards and font size 90.
  engine::GameObject* CreateScore() {
    return service->Create("+50", 2.0f, {300, 800, 0}, {2, 2, 1}, {0, 240, 0}, {1, 0.8f, 0.2f, 1},
                           90);
  }
  static engine::Text* Label(engine::GameObject* go) {
    return go->GetComponent<RichTextFloatingText>()->text;
  }
  MenuManager* manager = nullptr;
  FloatingText* service = nullptr;
};

TEST_F(FloatingTextTest, InitLogsAndRegistersTheTemplateTypes) {
  // Drops the service that SetUp registered, since the same type cannot be registered twice.
  ServiceLocator::Reset();
  Dbg::isLoggable = true;
  engine::LogCapture log;
  ServiceLocator::RegisterService(std::make_unique<FloatingText>());
  ServiceLocator::Initialize();
  EXPECT_TRUE(log.Contains("Initialization of Floating Text Service"));
}

TEST_F(FloatingTextTest, RisesGrowsFadesInTheSecondHalfAndReturnsToThePool) {
  // The same expectations hold at normal speed and with game time stopped, so the animation must
  // run on unscaled time.
  for (float timeScale : {1.0f, 0.0f}) {
    SCOPED_TRACE(timeScale);
    engine::Time::setTimeScale(timeScale);
    engine::GameObject* go = CreateScore();
    ASSERT_NE(go, nullptr);
    engine::Text* label = Label(go);
    EXPECT_EQ(go->transform().parent(), &manager->transform());
    EXPECT_TRUE(go->activeSelf());
    EXPECT_EQ(label->text, "+50");
    EXPECT_EQ(label->fontSize, 90.0f);
    EXPECT_EQ(label->color, Vec4(1, 0.8f, 0.2f, 1));
    auto* rect = go->GetComponent<engine::RectTransform>();
    EXPECT_EQ(rect->anchoredPosition(), Vec2(300, 800));

    Step(54);  // 0.9 s
    EXPECT_FLOAT_EQ(label->crossFadeAlpha(), 1.0f) << "no fade in the first half";
    EXPECT_GT(rect->anchoredPosition().y, 800.0f);
    EXPECT_GT(go->transform().localScale().x, 1.0f);
    // 54 + 36 frames are 1.5 s. The fade takes the second half, from 1 s to 2 s, so it is halfway
    // through and alpha is near 0.5. The tolerance of 0.05 is worth about three frames.
    Step(36);  // 1.5 s
    EXPECT_NEAR(label->crossFadeAlpha(), 0.5f, 0.05f);
    // 118 frames are just short of 2 s, the last chance to look at the end state before the object
    // goes back to the pool. The height is then close to 800 + 240 = 1040.
    Step(28);  // 1.97 s
    EXPECT_TRUE(go->activeSelf());
    EXPECT_NEAR(rect->anchoredPosition().y, 1040.0f, 2.0f);
    EXPECT_NEAR(rect->anchoredPosition().x, 300.0f, 0.01f);
    EXPECT_NEAR(go->transform().localScale().x, 2.0f, 0.02f);
    EXPECT_LT(label->crossFadeAlpha(), 0.05f);
    Step(4);  // past 2 s
    EXPECT_FALSE(go->activeSelf());
    EXPECT_EQ(go->transform().parent(), ObjectPool::GetInstance().parent());
    // Still 1 after the second round, because that round reused the idle copy and did not add
    // another.
    EXPECT_EQ(ObjectPool::GetInstance().Find(FloatingText::kPoolKey)->idleCount(), 1u);
  }
}

TEST_F(FloatingTextTest, AReusedCopyStartsOpaque) {
  engine::GameObject* first = CreateScore();
  // 130 frames are about 2.17 s, so the first text has finished and lies idle.
  Step(130);
  ASSERT_FALSE(first->activeSelf());
  engine::GameObject* second = CreateScore();
  EXPECT_EQ(second, first) << "the pool hands the idle copy out again";
  // The copy went idle almost transparent and at scale 2, so Create has to restore both alpha and
  // scale.
  EXPECT_FLOAT_EQ(Label(second)->crossFadeAlpha(), 1.0f);
  EXPECT_EQ(second->transform().localScale(), Vec3(1.0f));
}

TEST_F(FloatingTextTest, WithoutAMenuManagerNothingIsShown) {
  engine::GameObject::Destroy(&manager->gameObject());
  engine::LogCapture log;
  // No frame is stepped after Destroy, so the manager has to count as gone at once.
  EXPECT_EQ(CreateScore(), nullptr);
  EXPECT_TRUE(log.Contains("no menu manager"));
}

// A world label at (1, 3, 5), scale 2, on the default tuning (rise 2, 2 s).
class FloatingTextScriptTest : public FloatingTextTest {
 protected:
  // The object stays inactive until its place and scale are set, because the script takes its
  // defaults when it is enabled. On an active object it could record the wrong ones.
  FloatingTextScript* MakeLabel(const std::string& name) {
    engine::GameObject* go = scene().CreateInactiveObject(name);
    go->transform().setLocalPosition({1, 3, 5});
    go->transform().setLocalScale(Vec3(2.0f));
    auto* script = go->AddComponent<FloatingTextScript>();
    go->SetActive(true);
    return script;
  }
};

TEST_F(FloatingTextScriptTest, EnablingHidesTheLabelAndKeepsItsPlace) {
  FloatingTextScript* s = MakeLabel("Label");
  ASSERT_NE(s->text, nullptr);
  EXPECT_EQ(s->text->color.a, 0.0f);
  EXPECT_EQ(s->defaultPos, Vec3(1, 3, 5));
  EXPECT_EQ(s->defaultScale, Vec3(2.0f));
}

// The label's sequence runs on game time: frozen with the game, then it pops, rises and fades.
TEST_F(FloatingTextScriptTest, PopsRisesAndFadesOnGameTime) {
  FloatingTextScript* s = MakeLabel("Label");
  // With the clock stopped before the call, the starting state can be read before the animation
  // changes it.
  engine::Time::setTimeScale(0.0f);
  s->ShowFloatingText("+10", {0.2f, 1, 0.4f, 0.3f});
  EXPECT_EQ(s->text->text, "+10");
  EXPECT_EQ(s->transform().localScale(), Vec3(0.0f));
  EXPECT_EQ(s->text->color, Vec4(0.2f, 1, 0.4f, 0.3f));
  Step(30);
  EXPECT_EQ(s->transform().localScale(), Vec3(0.0f));
  EXPECT_EQ(s->text->color, Vec4(0.2f, 1, 0.4f, 0.3f));
  engine::Time::setTimeScale(1.0f);

  float peak = 0.0f;
  // The highest scale is kept over both loops, since the overshoot lies between the moments that
  // are checked directly.
  for (int f = 0; f < 30; ++f) {
    Step();
    peak = std::max(peak, s->transform().localScale().x);
  }
  // After half a second the alpha has risen from the 0.3 passed in to full opacity, so the given
  // alpha is just the starting point.
  EXPECT_NEAR(s->text->color.a, 1.0f, 0.02f);
  // Together with the first loop this makes 160 frames, about 2.67 s, which is past the 2 s
  // sequence.
  for (int f = 0; f < 130; ++f) {
    Step();
    peak = std::max(peak, s->transform().localScale().x);
  }
  EXPECT_GT(peak, 2.05f) << "overshoots before settling";
  EXPECT_NEAR(s->transform().localScale().x, 2.0f, 1e-4f);
  // The label started at height 3 and rises by 2.
  EXPECT_NEAR(s->transform().localPosition().y, 5.0f, 1e-4f);
  EXPECT_EQ(s->transform().localPosition().x, 1.0f);
  EXPECT_EQ(s->text->color.a, 0.0f);
  EXPECT_FALSE(engine::Tween::IsActive(FloatingTextScript::kSequenceId));
}

TEST_F(FloatingTextScriptTest, ANewShowCutsTheRunningOneShort) {
  FloatingTextScript* a = MakeLabel("A");
  FloatingTextScript* b = MakeLabel("B");
  a->ShowFloatingText("+1", Vec4(1.0f));
  Step(60);
  const Vec3 aStopped = a->transform().localPosition();
  ASSERT_GT(aStopped.y, 3.0f);

  a->ShowFloatingText("+2", Vec4(1.0f));  // restarts from nothing at its place
  // A restart begins at the stored default place and not where the running sequence had got to.
  EXPECT_EQ(a->transform().localPosition(), Vec3(1, 3, 5));
  EXPECT_EQ(a->transform().localScale(), Vec3(0.0f));
  Step(30);
  const Vec3 aMid = a->transform().localPosition();
  // The sequence id is a constant of the class, so showing one label stops the sequence of
  // another.
  b->ShowFloatingText("+3", Vec4(1.0f));  // stops a's sequence
  Step(30);
  // The interrupted label stays exactly where it was; it neither finishes its rise nor goes back.
  EXPECT_EQ(a->transform().localPosition(), aMid);
  EXPECT_GT(b->transform().localPosition().y, 3.0f);
}

}  // namespace
