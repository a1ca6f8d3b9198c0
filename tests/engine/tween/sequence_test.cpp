/*
 * Drives tween sequences frame by frame and checks when their children and callbacks run. The
 * tests place tweens on a sequence's timeline by appending, joining or inserting them, then
 * advance the runtime at 60 frames per second, so 0.5 s is 30 frames. Strings from Note carry the
 * frame number, so one comparison of the notes covers both order and timing. Other checks read the
 * values the tweens write, through captured variables or an object's transform.
 */
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "tween_fixture.h"

using engine::Ease;
using engine::Sequence;
using engine::Tween;
using engine::Vec3;
using ::testing::ElementsAre;

// A fills 0 to 0.5 s and B 0.5 to 1 s; the interval moves the end to 1.25 s, where the appended
// callback lands. C runs from 0.25 to 0.35 s, or frame 21, without lengthening the sequence. A's
// completion must come before B's start although both fall on frame 30. The 15 frames past the end
// show that nothing fires again.
TEST_F(TweenTest, SequencePlacesAppendedInsertedIntervalsAndCallbacks) {
  Sequence s = Tween::NewSequence();
  s.Append(Tween::Value(0.0f, 1.0f, 0.5f, nullptr).OnComplete(Note("A")))
      .Append(
          Tween::Value(0.0f, 1.0f, 0.5f, nullptr).OnStart(Note("B starts")).OnComplete(Note("B")))
      .AppendInterval(0.25f)
      .AppendCallback(Note("callback"))
      .Insert(0.25f, Tween::Value(0.0f, 1.0f, 0.1f, nullptr).OnComplete(Note("C")))
      .InsertCallback(0.0f, Note("first"))
      .OnComplete(Note("sequence"));
  EXPECT_FLOAT_EQ(s.length(), 1.25f);
  Step(90);
  EXPECT_THAT(notes, ElementsAre("1 first", "21 C", "30 A", "30 B starts", "60 B", "75 callback",
                                 "75 sequence"));
}

// The second x move must read its start when it begins. After 45 frames it is halfway from 1 to 3,
// giving 2; a start read at creation would give 1.5. Join shares the start of the tween appended
// before it, so y is halfway to 2 at the same moment.
TEST_F(TweenTest, AppendedTweensStartFromWhereThePreviousLeftOff) {
  engine::GameObject* g = scene().CreateObject("hand");
  engine::Transform& t = g->transform();
  Sequence s = Tween::NewSequence();
  s.Append(Tween::LocalMoveX(t, 1.0f, 0.5f).SetEase(Ease::Linear))
      .Append(Tween::LocalMoveX(t, 3.0f, 0.5f).SetEase(Ease::Linear))
      .Join(Tween::LocalMoveY(t, 2.0f, 0.5f).SetEase(Ease::Linear));
  Step(45);
  EXPECT_NEAR(t.localPosition().x, 2.0f, 1e-3f);
  EXPECT_NEAR(t.localPosition().y, 1.0f, 1e-3f);
  Step(15);
  EXPECT_EQ(t.localPosition(), Vec3(3, 2, 0));
}

// The longest child sets the length, 0.7 s or 42 frames; the short one holds its end value from
// frame 12.
TEST_F(TweenTest, TweensInsertedAtTheStartRunTogether) {
  float a = 0.0f, b = 0.0f;
  Sequence s = Tween::NewSequence();
  s.Insert(0.0f, Tween::Value(0.0f, 1.0f, 0.2f, [&](float v) { a = v; }).SetEase(Ease::OutQuad))
      .Insert(0.0f,
              Tween::Value(0.0f, 1.0f, 0.7f, [&](float v) { b = v; }).SetEase(Ease::InOutBack))
      .OnComplete(Note("done"));
  EXPECT_FLOAT_EQ(s.length(), 0.7f);
  Step(12);
  EXPECT_EQ(a, 1.0f);
  // InOutBack dips below its start value early on, so the lower bound has to be negative.
  EXPECT_GT(b, -0.2f);
  EXPECT_LT(b, 0.5f);
  Step(30);
  EXPECT_EQ(b, 1.0f);
  EXPECT_THAT(notes, ElementsAre("42 done"));
}

// Unscaled time is set on the sequence alone, and its child follows. The handle is a temporary, so
// the sequence must keep running without one.
TEST_F(TweenTest, SequenceOnUnscaledTimeRunsWhileTheGameIsStopped) {
  float v = 0.0f;
  Tween::NewSequence()
      .Append(Tween::Value(0.0f, 1.0f, 0.5f, [&](float x) { v = x; }))
      .SetUnscaled();
  engine::Time::setTimeScale(0.0f);
  Step(30);
  EXPECT_EQ(v, 1.0f);
}

TEST_F(TweenTest, KillingASequenceByIdFreezesItsChildren) {
  engine::GameObject* g = scene().CreateObject("text");
  auto show = [&] {
    // Kill comes first so that the old sequence no longer writes to this transform. The scale
    // tween is given only its target, so the zero set next becomes its start.
    Tween::Kill("floatEnc");
    g->transform().setLocalScale(Vec3(0.0f));
    Tween::NewSequence()
        .Insert(0.0f, Tween::Scale(g->transform(), 1.0f, 2.0f).SetEase(Ease::OutBack))
        .Insert(0.0f, Tween::LocalMoveY(g->transform(), 2.0f, 2.0f).SetEase(Ease::InOutSine))
        .SetId("floatEnc")
        .OnComplete(Note("done"));
  };
  show();
  Step(60);
  const float yAtRestart = g->transform().localPosition().y;
  EXPECT_GT(yAtRestart, 0.5f);
  show();
  Step();  // the new sequence's first frame: its scale starts again from 0
  // An old sequence still running would show a scale near 1 here.
  EXPECT_LT(g->transform().localScale().x, 0.1f);
  Step(119);
  // The restart at frame 60 plus 120 frames gives 180. The single note shows that the killed
  // sequence never completed.
  EXPECT_THAT(notes, ElementsAre("180 done"));
  EXPECT_NEAR(g->transform().localPosition().y, 2.0f, 1e-5f);
  EXPECT_EQ(Tween::ActiveCount(), 0);
}

// One pass is 15 frames, so frame 20 is 5 frames into the second. The callback sits at the end of
// a pass and fires in all three, on the last one before OnComplete.
TEST_F(TweenTest, LoopedSequenceReplaysChildrenAndCallbacks) {
  float v = 0.0f;
  Sequence s = Tween::NewSequence();
  s.Append(Tween::Value(0.0f, 1.0f, 0.25f, [&](float x) { v = x; }).SetEase(Ease::Linear))
      .AppendCallback(Note("tick"))
      .SetLoops(3)
      .OnComplete(Note("done"));
  Step(20);
  EXPECT_NEAR(v, 5.0f / 15.0f, 1e-3f);  // one third into the second loop
  Step(25);
  EXPECT_THAT(notes, ElementsAre("15 tick", "30 tick", "45 tick", "45 done"));
}

// Going back, the children run in reverse order: 30 frames undo the y move, then 15 undo half of
// the x move, leaving x at 1.
TEST_F(TweenTest, YoyoSequencePlaysBackToTheStart) {
  engine::GameObject* g = scene().CreateObject("arrow");
  Tween::NewSequence()
      .Append(Tween::LocalMoveX(g->transform(), 2.0f, 0.5f).SetEase(Ease::Linear))
      .Append(Tween::LocalMoveY(g->transform(), 4.0f, 0.5f).SetEase(Ease::Linear))
      .SetLoops(2, engine::LoopType::Yoyo);
  Step(60);
  EXPECT_EQ(g->transform().localPosition(), Vec3(2, 4, 0));
  Step(45);  // back through the second half and half of the first
  EXPECT_NEAR(g->transform().localPosition().y, 0.0f, 1e-4f);
  EXPECT_NEAR(g->transform().localPosition().x, 1.0f, 1e-3f);
  Step(15);
  EXPECT_EQ(g->transform().localPosition(), Vec3(0.0f));
}

TEST_F(TweenTest, ChildOfASequenceIsNotSteppedOnItsOwn) {
  float v = 0.0f;
  Tween child = Tween::Value(0.0f, 1.0f, 0.5f, [&](float x) { v = x; });
  Sequence s = Tween::NewSequence();
  s.AppendInterval(1.0f).Append(child);
  // On its own the child would have reached 1 in these 30 frames; here it still waits behind the
  // interval.
  Step(30);
  EXPECT_EQ(v, 0.0f);
  EXPECT_EQ(Tween::ActiveCount(), 1);  // only the sequence
  // A tween that already began cannot join another sequence.
  Step(45);
  // By frame 75 the child is 0.25 s into its run, so the append is ignored and adds no length.
  Sequence late = Tween::NewSequence();
  late.Append(child);
  EXPECT_FLOAT_EQ(late.length(), 0.0f);
}

// The dead owner's tween is dropped without its completion note, while its partner and the
// sequence still end on frame 30, as planned.
TEST_F(TweenTest, ChildWhoseOwnerDiesIsSkippedWhileTheSequenceGoesOn) {
  engine::GameObject* a = scene().CreateObject("a");
  engine::GameObject* b = scene().CreateObject("b");
  Tween::NewSequence()
      .Append(Tween::MoveX(a->transform(), 1.0f, 0.5f).OnComplete(Note("a")))
      .Join(Tween::MoveX(b->transform(), 1.0f, 0.5f).OnComplete(Note("b")))
      .OnComplete(Note("sequence"));
  Step(10);
  engine::GameObject::Destroy(a);
  Step(30);
  EXPECT_THAT(notes, ElementsAre("30 b", "30 sequence"));
}
