/*
 * Checks single tweens: timing, loops, delays, callbacks, killing and completing, ownership and
 * the transform helpers. The tests create tweens, advance the runtime by whole frames at 60 per
 * second, and compare the values written by setters or found on transforms. Lambdas capture test
 * locals by reference, so a tween must be finished, killed or dropped by a reset before those
 * locals go out of scope. Notes carry frame numbers where the moment of a callback matters.
 */
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "tween_fixture.h"

using engine::Ease;
using engine::Tween;
using engine::Vec3;
using ::testing::ElementsAre;

// The starting value of -1 lies outside the tween's range, so a setter that never ran would show.
// Frame 15 is the midpoint, 15; frame 29 must still be active, and frame 30 must land exactly on
// 20. The extra 30 frames check that completion is not repeated.
TEST_F(TweenTest, ValueTweenRunsItsDurationAndCompletesOnce) {
  float value = -1.0f;
  int completions = 0;
  Tween t = Tween::Value(10.0f, 20.0f, 0.5f, [&](float v) { value = v; })
                .SetEase(Ease::Linear)
                .OnComplete([&] { ++completions; });
  Step(15);
  EXPECT_NEAR(value, 15.0f, 1e-3f);
  Step(14);
  EXPECT_TRUE(t.active());
  EXPECT_EQ(completions, 0);
  Step();  // 30 frames = 0.5 s
  EXPECT_EQ(value, 20.0f);
  EXPECT_EQ(completions, 1);
  EXPECT_TRUE(t.completed());
  Step(30);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST_F(TweenTest, TweenMadeDuringAFrameLastsItsDurationFromThen) {
  float madeAt = -1.0f, doneAt = -1.0f;
  Step(3);
  // Made from inside the frame (as a component's Update would).
  const int hook = engine::Runtime::Get().AddHook(engine::Phase::Input, [&] {
    // The hook runs in every frame, so this lets just frame 4 make a tween. The time already
    // counted for frame 4 must not be charged to it: it ends 60 frames later, on frame 64.
    // Charging it would make the measured span 59/60 s.
    if (engine::Time::frameCount() != 4) return;
    madeAt = engine::Time::time();
    Tween::Value(0.0f, 1.0f, 1.0f, nullptr).OnComplete([&] { doneAt = engine::Time::time(); });
  });
  Step(70);
  // The hook holds references to this test's locals, so it has to go before they do.
  engine::Runtime::Get().RemoveHook(hook);
  EXPECT_NEAR(doneAt - madeAt, 1.0f, 1e-4f);
}

// At scale 0 the 30 frames advance only the unscaled tween. At scale 2, 15 frames are worth 0.5 s
// of game time, which is the scaled tween's whole duration.
TEST_F(TweenTest, ScaledTweensStopAtTimeScaleZeroUnscaledOnesRun) {
  float scaled = 0.0f, unscaled = 0.0f;
  Tween::Value(0.0f, 1.0f, 0.5f, [&](float v) { scaled = v; }).SetEase(Ease::Linear);
  Tween::Value(0.0f, 1.0f, 0.5f, [&](float v) { unscaled = v; })
      .SetEase(Ease::Linear)
      .SetUnscaled();
  engine::Time::setTimeScale(0.0f);
  Step(30);
  EXPECT_EQ(scaled, 0.0f);
  EXPECT_EQ(unscaled, 1.0f);
  engine::Time::setTimeScale(2.0f);
  Step(15);
  EXPECT_EQ(scaled, 1.0f);
}

// The delay ends on frame 30, and the getter is read then, not at creation. Halfway from 4 to 10
// is 7; a start of 0 read at creation would give 5.
TEST_F(TweenTest, DelayedGetterTweenReadsItsStartWhenItBegins) {
  float x = 0.0f;
  Tween::To([&] { return x; }, [&](float v) { x = v; }, 10.0f, 0.5f)
      .SetEase(Ease::Linear)
      .SetDelay(0.5f)
      .OnStart(Note("start"));
  Step(15);
  x = 4.0f;  // changed during the delay
  Step(15);
  EXPECT_THAT(notes, ElementsAre("30 start"));
  EXPECT_NEAR(x, 4.0f, 1e-4f);
  Step(15);
  EXPECT_NEAR(x, 7.0f, 1e-3f);
  Step(15);
  EXPECT_EQ(x, 10.0f);
}

// An even number of yoyo passes ends at the start value and an odd number at the target, while
// Restart ends at the target. OnComplete fires once after the last pass, not once per pass.
TEST_F(TweenTest, LoopsRestartOrPingPong) {
  struct Case {
    engine::LoopType type;
    int loops;
    float end;
  };
  for (const Case c :
       {Case{engine::LoopType::Restart, 2, 1.0f}, Case{engine::LoopType::Yoyo, 2, 0.0f},
        Case{engine::LoopType::Yoyo, 3, 1.0f}}) {
    float value = -1.0f;
    int done = 0;
    std::vector<float> samples;
    Tween::Value(0.0f, 1.0f, 0.5f, [&](float v) { value = v; })
        .SetEase(Ease::Linear)
        .SetLoops(c.loops, c.type)
        .OnComplete([&] { ++done; });
    for (int i = 0; i < 30 * c.loops; ++i) {
      Step();
      samples.push_back(value);
    }
    EXPECT_EQ(done, 1);
    EXPECT_NEAR(value, c.end, 1e-6f);
    // One frame into the second loop.
    const float second = samples[30];
    EXPECT_NEAR(second, c.type == engine::LoopType::Restart ? 1.0f / 30.0f : 29.0f / 30.0f, 1e-3f);
    // The tween's lambdas refer to this iteration's locals, so the reset must come before they are
    // destroyed. It also gives the next case a clean runtime.
    engine::Runtime::Get().Reset();
  }
}

// 600 frames are 10 s, or 40 passes, without a completion. Complete then writes the end value and
// fires the callback at once, with no further step.
TEST_F(TweenTest, EndlessLoopsRunUntilCompletedByHand) {
  float value = 0.0f;
  int done = 0;
  Tween t = Tween::Value(0.0f, 1.0f, 0.25f, [&](float v) { value = v; })
                .SetEase(Ease::Linear)
                .SetLoops(-1)
                .OnComplete([&] { ++done; });
  Step(600);
  EXPECT_TRUE(t.active());
  EXPECT_EQ(done, 0);
  t.Complete();
  EXPECT_EQ(value, 1.0f);
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(t.active());
}

// A plain kill leaves the value where it was and fires only OnKill. Kill(true) writes the end
// value, then fires OnComplete before OnKill. The notes carry frame 10 because both calls act at
// once rather than on the next step.
TEST_F(TweenTest, KillStopsWithoutCompletingAndKillCompleteJumpsToTheEnd) {
  float a = 0.0f, b = 0.0f;
  Tween ta = Tween::Value(0.0f, 1.0f, 1.0f, [&](float v) { a = v; })
                 .OnComplete(Note("a done"))
                 .OnKill(Note("a killed"));
  Tween tb = Tween::Value(0.0f, 1.0f, 1.0f, [&](float v) { b = v; })
                 .OnComplete(Note("b done"))
                 .OnKill(Note("b killed"));
  Step(10);
  const float aAtKill = a;
  ta.Kill();
  tb.Kill(true);
  Step(60);
  EXPECT_EQ(a, aAtKill);
  EXPECT_EQ(b, 1.0f);
  EXPECT_THAT(notes, ElementsAre("10 a killed", "10 b done", "10 b killed"));
  ta.Kill();  // killing twice does nothing
  EXPECT_EQ(notes.size(), 3u);
}

// Ids are compared whole: "handMove" must not match the longer "handMoveLeft". Kill returns how
// many tweens it stopped. Despite its name, running counts completions, so it ends at 1 for the
// survivor.
TEST_F(TweenTest, KillByIdStopsOnlyThoseWithTheId) {
  int running = 0;
  std::vector<Tween> tweens;
  for (const char* id : {"handMove", "handMove", "handMoveLeft"}) {
    tweens.push_back(
        Tween::Value(0.0f, 1.0f, 1.0f, nullptr).SetId(id).OnComplete([&] { ++running; }));
  }
  EXPECT_TRUE(Tween::IsActive("handMove"));
  EXPECT_EQ(Tween::Kill("handMove"), 2);
  EXPECT_FALSE(Tween::IsActive("handMove"));
  EXPECT_TRUE(Tween::IsActive("handMoveLeft"));
  EXPECT_EQ(Tween::Kill("nothing"), 0);
  Step(60);
  EXPECT_EQ(running, 1);
  // The survivor completed in the 60 frames above, so nothing is left to count.
  EXPECT_EQ(Tween::KillAll(), 0);
}

TEST_F(TweenTest, CallbackMayKillItsOwnTween) {
  // Declared before the tween is built so that the callback can capture the handle. The update
  // callback first runs in Step, after the assignment. Killing from inside it must prevent both
  // later updates and completion.
  Tween t;
  int updates = 0;
  t = Tween::Value(0.0f, 1.0f, 1.0f, nullptr)
          .OnUpdate([&] {
            if (++updates == 3) t.Kill();
          })
          .OnComplete(Note("done"));
  Step(90);
  EXPECT_EQ(updates, 3);
  EXPECT_TRUE(notes.empty());
}

// The parent sits at x = 10, so moving to world x = 1 leaves the local x at -9. OutBack overshoots
// on the way but must still end exactly at scale 2. RotateBy adds to the current angle: 90 + 360
// is 450, which reads as 90 again.
TEST_F(TweenTest, TransformTweensReachTheirTargets) {
  engine::GameObject* parent = scene().CreateObject("parent");
  parent->transform().setPosition({10, 0, 0});
  engine::GameObject* g = scene().CreateObject("g", &parent->transform());
  engine::Transform& t = g->transform();
  Tween::Move(t, {1, 2, 3}, 0.5f);
  Tween::Scale(t, 2.0f, 0.5f).SetEase(Ease::OutBack);
  Tween::Rotate(t, {0, 90, 0}, 0.5f);
  Step(30);
  EXPECT_EQ(t.position(), Vec3(1, 2, 3));
  EXPECT_EQ(t.localScale(), Vec3(2.0f));
  EXPECT_NEAR(t.eulerAngles().y, 90.0f, 1e-3f);

  Tween::LocalMoveY(t, 5.0f, 0.5f);
  Tween::RotateBy(t, {0, 360, 0}, 0.5f).SetEase(Ease::Linear);
  Step(15);
  EXPECT_NEAR(t.eulerAngles().y, 270.0f, 1e-2f);   // half a turn on from 90
  EXPECT_NEAR(t.localPosition().x, -9.0f, 1e-5f);  // other axes untouched
  Step(15);
  EXPECT_NEAR(t.localPosition().y, 5.0f, 1e-6f);
  EXPECT_NEAR(t.eulerAngles().y, 90.0f, 1e-2f);
}

TEST_F(TweenTest, CubicMoveFollowsTheCurve) {
  engine::GameObject* g = scene().CreateObject("cube");
  const Vec3 p(0, 0, 0), c1(0, 4, 0), c2(2, 2, 0), end(4, 0, 0);
  Tween::MoveCubic(g->transform(), c1, c2, end, 1.0f).SetEase(Ease::Linear);
  Step(30);
  // These are the cubic Bezier weights at t = 0.5: 1/8, 3/8, 3/8 and 1/8. They give the point
  // (1.25, 2.25). The object's own position serves as the first control point, which is why p is
  // not passed to MoveCubic.
  const Vec3 mid = p * 0.125f + c1 * 0.375f + c2 * 0.375f + end * 0.125f;
  EXPECT_NEAR(g->transform().position().x, mid.x, 1e-3f);
  EXPECT_NEAR(g->transform().position().y, mid.y, 1e-3f);
  Step(30);
  EXPECT_EQ(g->transform().position(), end);
}

namespace {
// Gives a value tween a target that lives inside a component and dies with its object.
class Fader : public engine::Component {
 public:
  float alpha = 1.0f;
};
}  // namespace

TEST_F(TweenTest, DestroyingTheOwnerKillsItsTweensSilently) {
  engine::GameObject* g = scene().CreateObject("bolt");
  Fader* fader = g->AddComponent<Fader>();
  Tween move = Tween::Move(g->transform(), {0, 10, 0}, 1.0f)
                   .OnComplete(Note("move done"))
                   .OnKill(Note("move killed"));
  // A plain setter tells the tween nothing about whose memory it writes, so SetOwner has to tie it
  // to the component. Move works on a transform and needs no such call.
  Tween fade = Tween::Value(1.0f, 0.0f, 1.0f, [fader](float v) { fader->alpha = v; })
                   .SetOwner(*fader)
                   .OnComplete(Note("fade done"));
  Step(20);
  engine::GameObject::Destroy(g);
  EXPECT_FALSE(move.active());
  EXPECT_FALSE(fade.active());
  // Further frames must not write to the freed object (the address sanitizer would tell).
  Step(60);
  // Death of the owner runs neither OnComplete nor OnKill, since such callbacks could reach into
  // the destroyed object.
  EXPECT_TRUE(notes.empty());
  EXPECT_EQ(Tween::ActiveCount(), 0);
  // Completing through a dead handle must do nothing; running the setter would write to the freed
  // component.
  fade.Complete();
  EXPECT_TRUE(notes.empty());
}

// The kill is asked for by object, yet finds the tweens made from its transform. It comes before
// the first step, so that object never leaves the origin.
TEST_F(TweenTest, KillOwnerStopsTweensOnThatObjectOnly) {
  engine::GameObject* a = scene().CreateObject("a");
  engine::GameObject* b = scene().CreateObject("b");
  Tween::MoveX(a->transform(), 5.0f, 1.0f);
  Tween::MoveY(a->transform(), 5.0f, 1.0f);
  Tween::MoveX(b->transform(), 5.0f, 1.0f);
  EXPECT_EQ(Tween::KillOwner(*a), 2);
  Step(60);
  EXPECT_EQ(a->transform().position(), Vec3(0.0f));
  EXPECT_EQ(b->transform().position().x, 5.0f);
}

// The second tween adds 10 where the first would add 1, so a total of 10 shows that the dropped
// one never completed. Its 0.1 s is 6 frames, within the 10 stepped.
TEST_F(TweenTest, RuntimeResetDropsEveryTween) {
  int done = 0;
  Tween t = Tween::Value(0.0f, 1.0f, 0.1f, nullptr).OnComplete([&] { ++done; });
  engine::Runtime::Get().Reset();
  EXPECT_EQ(Tween::ActiveCount(), 0);
  EXPECT_FALSE(t.active());
  Tween::Value(0.0f, 1.0f, 0.1f, nullptr).OnComplete([&] { done += 10; });
  Step(10);
  EXPECT_EQ(done, 10);
}

// Zero, negative and NaN durations jump to the end value on the next step, so a bad number can
// neither stall a tween nor leak into its value.
TEST_F(TweenTest, BadDurationsCompleteAtOnce) {
  for (float d : {0.0f, -1.0f, std::nanf("")}) {
    float v = 0.0f;
    Tween::Value(0.0f, 3.0f, d, [&](float x) { v = x; });
    Step();
    EXPECT_EQ(v, 3.0f) << d;
  }
}
