/*
 * Pins down when the engine calls component callbacks, and in what order, by comparing a shared
 * journal with an exact expected list. Recorder components write "id:callback" entries, some tests
 * add hooks or callbacks that act in mid-frame, and Step drives the frames. Clearing the journal
 * between steps separates setup calls from those of the frame under test. The last tests cover
 * application pause, scene unloading and time scale.
 */
#include <gtest/gtest.h>

#include "core_fixture.h"
#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"

using engine::GameObject;
using Journal = std::vector<std::string>;

TEST_F(CoreTest, CallbacksRunInLoopOrder) {
  Journal& j = journal;
  engine::Runtime::Get().AddHook(engine::Phase::FixedStep, [&] { j.push_back("physics"); });
  engine::Runtime::Get().AddHook(engine::Phase::AfterUpdate, [&] { j.push_back("tweens"); });
  engine::Runtime::Get().AddHook(engine::Phase::Render, [&] { j.push_back("render"); });
  GameObject* g = scene().CreateObject("a");
  g->AddComponent<Recorder>(&j, "a");
  // Awake and OnEnable run inside AddComponent, while Start waits for the next frame.
  EXPECT_EQ(j, (Journal{"a:Awake", "a:OnEnable"}));
  j.clear();
  Step();
  // Start comes ahead of even the first FixedUpdate, and each hook runs after the component
  // callbacks of its phase.
  EXPECT_EQ(j, (Journal{"a:Start", "a:FixedUpdate", "physics", "a:Update", "tweens", "a:LateUpdate",
                        "render"}));
  j.clear();
  Step();
  EXPECT_EQ(j,
            (Journal{"a:FixedUpdate", "physics", "a:Update", "tweens", "a:LateUpdate", "render"}));
}

TEST_F(CoreTest, InactiveObjectDefersAwakeUntilActivated) {
  Journal& j = journal;
  GameObject* g = scene().CreateInactiveObject("a");
  g->AddComponent<Recorder>(&j, "a");
  Step();
  EXPECT_TRUE(j.empty());
  g->SetActive(true);
  EXPECT_EQ(j, (Journal{"a:Awake", "a:OnEnable"}));
  g->SetActive(false);
  g->SetActive(true);
  // Awake happens once per component; switching the object off and on repeats only the enable
  // pair.
  EXPECT_EQ(j, (Journal{"a:Awake", "a:OnEnable", "a:OnDisable", "a:OnEnable"}));
}

TEST_F(CoreTest, DeactivatingParentDisablesChildrenAndSkipsTheirUpdates) {
  Journal& j = journal;
  GameObject* parent = scene().CreateObject("p");
  GameObject* child = scene().CreateObject("c", &parent->transform());
  child->AddComponent<Recorder>(&j, "c");
  Step();
  j.clear();
  parent->SetActive(false);
  EXPECT_FALSE(child->activeInHierarchy());
  // The child's own flag is untouched; only its state in the hierarchy follows the parent.
  EXPECT_TRUE(child->activeSelf());
  Step();
  EXPECT_EQ(j, (Journal{"c:OnDisable"}));
  // Re-parenting under an active object re-enables it.
  j.clear();
  // A null parent moves the child to the top level, where its own active flag alone decides.
  child->transform().SetParent(nullptr);
  EXPECT_TRUE(child->activeInHierarchy());
  EXPECT_EQ(j, (Journal{"c:OnEnable"}));
}

TEST_F(CoreTest, DestroyDuringUpdatePassIsSafe) {
  Journal& j = journal;
  GameObject* a = scene().CreateObject("a");
  GameObject* b = scene().CreateObject("b");
  auto* ra = a->AddComponent<Recorder>(&j, "a");
  b->AddComponent<Recorder>(&j, "b");
  engine::Ref<GameObject> bref(b);
  Step();
  j.clear();
  // a destroys b (later in the pass) and itself.
  ra->onUpdate = [&] {
    GameObject::Destroy(b);
    GameObject::Destroy(a);
  };
  Step();
  // There is no b:Update, because b was destroyed before the pass reached it, and neither object
  // gets a LateUpdate.
  EXPECT_EQ(j, (Journal{"a:FixedUpdate", "b:FixedUpdate", "a:Update", "b:OnDisable", "b:OnDestroy",
                        "a:OnDisable", "a:OnDestroy"}));
  EXPECT_FALSE(bref);
  EXPECT_EQ(scene().Find("b"), nullptr);
  EXPECT_EQ(scene().objectCount(), 0u);
  // One more frame on the emptied scene, to show the passes hold no leftover entries.
  Step();
}

TEST_F(CoreTest, ComponentAddedDuringUpdateStartsNextFrame) {
  Journal& j = journal;
  GameObject* a = scene().CreateObject("a");
  auto* ra = a->AddComponent<Recorder>(&j, "a");
  Step();
  ra->onUpdate = [&] {
    // Clears itself so that only one "n" is created. Recorder::Update runs a copy, so the function
    // being executed survives this.
    ra->onUpdate = nullptr;
    scene().CreateObject("n")->AddComponent<Recorder>(&j, "n");
  };
  j.clear();
  Step();
  // The new component wakes at once inside a:Update but joins none of the remaining passes of this
  // frame.
  EXPECT_EQ(j, (Journal{"a:FixedUpdate", "a:Update", "n:Awake", "n:OnEnable", "a:LateUpdate"}));
  j.clear();
  Step();
  EXPECT_EQ(j, (Journal{"n:Start", "a:FixedUpdate", "n:FixedUpdate", "a:Update", "n:Update",
                        "a:LateUpdate", "n:LateUpdate"}));
}

namespace {
// Per-frame work given in different ways: none, through a base class, hidden from outside.
class Inert : public engine::Component {};
class LateNoter : public engine::Component {
 public:
  std::vector<std::string>* journal = nullptr;
  std::string id;
  void LateUpdate() override {
    if (journal) journal->push_back(id + ":LateUpdate");
  }
};
class FromBase : public LateNoter {};
// The override is private, as class members are by default, and the pass detection must still see
// it.
class Hidden : public engine::Component {
  void FixedUpdate() override {}
};
// Checked at compile time: the passes follow from the component's type alone, inherited overrides
// included.
static_assert(engine::FramePassesOf<Inert>() == 0);
static_assert(engine::FramePassesOf<Recorder>() == engine::kAllFramePasses);
static_assert(engine::FramePassesOf<FromBase>() == engine::kLateUpdatePass);
static_assert(engine::FramePassesOf<Hidden>() == engine::kFixedUpdatePass);
}  // namespace

TEST_F(CoreTest, EachPassKeepsCreationOrderAcrossTypesAndHowTheyWereMade) {
  Journal& j = journal;
  engine::ComponentRegistry::Get().Register<FromBase>("LifecycleFromBase");
  GameObject* g = scene().CreateObject("g");
  g->AddComponent<Recorder>(&j, "a");
  g->AddComponent<Inert>();
  auto* made = static_cast<FromBase*>(
      g->AddComponent(engine::ComponentRegistry::Get().Find("LifecycleFromBase")->create()));
  // Filled in only after AddComponent, which is why LateNoter tests journal for null.
  made->journal = &j;
  made->id = "b";
  // Built without its type at hand: every pass, as before.
  g->AddComponent(std::unique_ptr<engine::Component>(new Recorder(&j, "c")));
  // Uses up the Start calls, so the journal below holds only the recurring passes.
  Step();
  j.clear();
  Step();
  // "b" overrides LateUpdate alone, so it shows up in that pass only, yet keeps its place between
  // a and c.
  EXPECT_EQ(j, (Journal{"a:FixedUpdate", "c:FixedUpdate", "a:Update", "c:Update", "a:LateUpdate",
                        "b:LateUpdate", "c:LateUpdate"}));
}

TEST_F(CoreTest, ApplicationPauseReachesLiveComponentsOncePerChange) {
  Journal& j = journal;
  scene().CreateObject("a")->AddComponent<Recorder>(&j, "a");
  GameObject* off = scene().CreateObject("off");
  off->AddComponent<Recorder>(&j, "off");
  off->SetActive(false);
  j.clear();
  engine::Runtime::Get().SetApplicationPaused(true);
  // Repeating the current state is no change and must notify nobody. The inactive "off" hears of
  // neither change.
  engine::Runtime::Get().SetApplicationPaused(true);
  engine::Runtime::Get().SetApplicationPaused(false);
  EXPECT_EQ(j, (Journal{"a:Pause", "a:Resume"}));
}

TEST_F(CoreTest, PersistentObjectsSurviveUnload) {
  GameObject* keep = scene().CreateObject("keep");
  GameObject::KeepAcrossScenes(keep);
  scene().CreateObject("drop");
  scene().Unload();
  Step();
  EXPECT_NE(scene().Find("keep"), nullptr);
  EXPECT_EQ(scene().Find("drop"), nullptr);
}

TEST_F(CoreTest, TimeScaleStopsGameTimeButNotUnscaled) {
  Step();
  engine::Time::setTimeScale(0.0f);
  const float t = engine::Time::time();
  Step(10);
  EXPECT_EQ(engine::Time::time(), t);
  // Unscaled time counts all 11 steps, the first one and the ten taken at scale zero.
  EXPECT_NEAR(engine::Time::unscaledTime(), 11.0f / 60.0f, 1e-5);
  EXPECT_EQ(engine::Time::deltaTime(), 0.0f);
}
