// Controllers from JSON and from code: the shipped character controller, refused
// descriptions, loading by resource path and the registry entries.
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "anim_fixture.h"
#include "engine/anim/register_anim_components.h"
#include "engine/core/application.h"
#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/render/register_render_components.h"
#include "engine/resources/resources.h"

namespace rs_test {
namespace {

using engine::Animator;
using engine::AnimatorController;

// Checks how animator controllers are obtained: parsed from JSON, loaded by resource path, built
// from a description filled in code, and set through registry fields. Parse failures are
// recognised by a fragment of the error text, load failures by a null result and the log. Tests
// that need files of their own keep a ContentFolder alive while they load, because it redirects
// the application's content path for as long as it lives. Most tests then drive an Animator a few
// steps to show that the controller really works.
class ControllerLoadingTest : public AnimTest {};

TEST_F(ControllerLoadingTest, ShippedCharacterControllerAnswersEveryGameTrigger) {
  auto controller = AnimatorController::Load("Animators/Character");
  ASSERT_TRUE(controller);
  // All five animators share the one controller, but each trigger gets a new animator, so no state
  // carries over from the trigger before.
  for (const char* trigger : {"Swing", "Fly", "Run", "Jump", "Dance"}) {
    SCOPED_TRACE(trigger);
    Animator* a = MakeAnimator(controller);
    EXPECT_TRUE(a->IsInState("Idle"));
    a->SetTrigger(trigger);
    // Twenty steps of 1/60 s make a third of a second, which has to be enough to leave Idle for
    // the new state.
    for (int i = 0; i < 20; ++i) a->Advance(1.0f / 60.0f);
    EXPECT_TRUE(a->IsInState(trigger)) << "each trigger leads to the state of the same name";
    ASSERT_TRUE(a->GetCurrentStateInfo().valid());
    EXPECT_GT(a->GetCurrentStateInfo().length, 0.0f);
    // Firing it again (a second hook, a second jump) restarts the state instead of leaving
    // the trigger waiting to fire at some later, wrong moment.
    a->SetTrigger(trigger);
    // One step must be enough to use up the second firing. GetBool on a trigger tells whether it
    // is still waiting, so false means it was consumed.
    a->Advance(1.0f / 60.0f);
    EXPECT_FALSE(a->GetBool(trigger));
  }
}

// Each description has one fault, and the error text must contain the fragment that identifies it.
TEST_F(ControllerLoadingTest, RefusedDescriptionsNameTheirFault) {
  // Members shared by most cases, without the outer braces: T is a trigger and F a float, so a
  // case can name a parameter that exists, one that does not, or one of the wrong kind.
  const std::string base =
      R"("parameters": [{"name": "T", "type": "trigger"}, {"name": "F", "type": "float"}])";
  // Wraps a state list in a single layer. The extra text lands after the states array inside the
  // layer object, so it has to start with a comma: state {"name": "A"} with extra , "mask":
  // ["Tail"] gives a layer holding name, states and mask.
  auto layer = [](const std::string& states, const std::string& extra = "") {
    return R"("layers": [{"name": "Base", "states": [)" + states + "]" + extra + "}]";
  };
  struct Case {
    std::string json;
    const char* fault;
  } cases[] = {
      {"[]", "expected an object"},
      {"{" + base + "}", "missing \"layers\""},
      {R"({"layers": []})", "at least one layer"},
      {R"({"layers": [{"name": "Base", "states": []}]})", "has no states"},
      {"{" + base + ", " + layer(R"({"name": "A", "speeed": 1})") + "}", "unknown key \"speeed\""},
      {"{" + base + ", " + layer(R"({"name": "A"}, {"name": "A"})") + "}", "duplicate state \"A\""},
      {"{" + base + ", " +
           layer(
               R"({"name": "A", "transitions": [{"to": "B", "conditions": [{"parameter": "T"}]}]})") +
           "}",
       "unknown state"},
      {"{" + base + ", " +
           layer(
               R"({"name": "A", "transitions": [{"to": "A", "conditions": [{"parameter": "X"}]}]})") +
           "}",
       "unknown parameter \"X\""},
      {"{" + base + ", " +
           layer(
               R"({"name": "A", "transitions": [{"to": "A", "conditions": [{"parameter": "F"}]}]})") +
           "}",
       "does not suit parameter \"F\""},
      {"{" + base + ", " + layer(R"({"name": "A", "transitions": [{"to": "A"}]})") + "}",
       "needs a condition or an exit time"},
      {"{" + base + ", " +
           layer(R"({"name": "A", "transitions": [{"to": "A", "exitTime": 1, "duration": -1}]})") +
           "}",
       "duration must be 0 or more"},
      {"{" + base + ", " +
           layer(R"({"name": "A"})", R"(, "anyState": [{"to": "A", "exitTime": 0.5}])") + "}",
       "needs a condition"},
      {"{" + base + ", " + layer(R"({"name": "A"})", R"(, "mask": ["Tail"])") + "}",
       "unknown bone \"Tail\""},
      {"{" + base + ", " + layer(R"({"name": "A"})", R"(, "defaultState": "Z")") + "}",
       "unknown default state \"Z\""},
      {"{" + base + ", " + layer(R"({"name": "A"})", R"(, "blending": "multiply")") + "}",
       "blending \"multiply\""},
      {R"({"parameters": [{"name": "T", "type": "color"}], )" + layer(R"({"name": "A"})") + "}",
       "type \"color\""},
      {R"({"parameters": [{"name": "T", "type": "bool"}, {"name": "T", "type": "int"}], )" +
           layer(R"({"name": "A"})") + "}",
       "duplicate parameter \"T\""},
      {"{" + base + ", " + layer(R"({"name": "A", "length": 0})") + "}", "positive length"},
      {"{" + base + ", " +
           layer(
               R"({"name": "A", "transitions": [{"to": "A", "conditions": [{"parameter": "T", "mode": "sometimes"}]}]})") +
           "}",
       "mode \"sometimes\""},
  };
  // The trace prints the whole description, since the cases have no names of their own.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    std::string error;
    // Every text here is well-formed JSON, so parse succeeds and the refusal comes from FromJson
    // itself. The error string is new for each case, so an old message cannot satisfy the search
    // below.
    EXPECT_FALSE(AnimatorController::FromJson(nlohmann::json::parse(c.json), "bad", error));
    EXPECT_NE(error.find(c.fault), std::string::npos) << "error was: " << error;
  }
}

// A clip name that cannot be found does not refuse the controller: it loads, and the problem goes
// into the optional warnings list.
TEST_F(ControllerLoadingTest, UnknownClipIsAWarningAndTheStateStays) {
  std::string error;
  std::vector<std::string> warnings;
  auto c = AnimatorController::FromJson(
      nlohmann::json::parse(
          R"({"layers": [{"name": "Base", "states": [{"name": "A", "clip": "Moonwalk"}]}]})"),
      "w", error, &warnings);
  ASSERT_TRUE(c) << error;
  // Stops the test here on a wrong count, because the next line indexes the first warning.
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("Moonwalk"), std::string::npos);
  // The state is kept with a null clip, so code that reads a state's clip has to allow for null.
  EXPECT_EQ(c->layers()[0].states[0].clip, nullptr);
}

// Fills the description structs by hand and passes them to Create, with no JSON involved.
TEST_F(ControllerLoadingTest, ControllerBuiltInCodeMatchesItsJsonForm) {
  engine::AnimatorControllerDesc desc;
  desc.parameters.push_back({"Swing", engine::AnimatorParameterType::Trigger, 0.0});
  engine::AnimatorLayerDesc layer;
  layer.name = "Base";
  for (const char* name : {"Idle", "Swing"}) {
    engine::AnimatorStateDesc state;
    // State and clip share one name, so Create has to resolve "Idle" and "Swing" to built-in
    // clips.
    state.name = state.clip = name;
    layer.states.push_back(state);
  }
  engine::AnimatorTransitionDesc toSwing;
  toSwing.to = "Swing";
  toSwing.conditions.push_back({"Swing", engine::AnimatorConditionMode::If, 0.0f});
  // Listed under anyState rather than under Idle, so the transition needs no source state.
  layer.anyState.push_back(toSwing);
  desc.layers.push_back(layer);
  std::string error;
  auto c = AnimatorController::Create(desc, error);
  ASSERT_TRUE(c) << error;
  // Index 1 is Swing because states keep the order in which they were pushed.
  const auto& swing = c->layers()[0].states[1];
  ASSERT_NE(swing.clip, nullptr);
  // The test never sets a length on the state, so the value checked here was filled in by Create.
  EXPECT_NEAR(swing.length, 0.734f, 1e-4f) << "a full pendulum cycle of the built-in clip";
  Animator* a = MakeAnimator(c);
  a->SetTrigger("Swing");
  a->Advance(0.01f);
  // The transition gives no duration of its own, so after the short first step another 0.2 s
  // passes before the state is asked for.
  a->Advance(0.2f);
  EXPECT_TRUE(a->IsInState("Swing"));
}

// Temporary content root for one test. It redirects the application's content path while it lives,
// and restores the path and deletes the folder when it goes out of scope, also when an ASSERT
// returns early.
class ContentFolder {
 public:
  // The old path is saved before it is replaced. The process id keeps test processes running side
  // by side apart, but within one process the name is always the same, so keep only one of these
  // alive at a time.
  ContentFolder() : old_(engine::Application::contentPath()) {
    dir_ =
        std::filesystem::temp_directory_path() / ("rs_anim_content_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_ / "Resources" / "Animators");
    engine::Application::setContentPath(dir_.string());
  }
  ~ContentFolder() {
    // The path is put back before the folder is deleted, so it never points at a directory that is
    // gone.
    engine::Application::setContentPath(old_);
    std::filesystem::remove_all(dir_);
  }
  // Takes the name without folder or extension: "Wrong" becomes Resources/Animators/Wrong.json,
  // which is loaded as "Animators/Wrong".
  void Write(const std::string& name, const std::string& text) {
    WriteFile("Animators/" + name + ".json", text);
  }
  void WriteFile(const std::string& relative, const std::string& text) {
    const auto path = dir_ / "Resources" / relative;
    // An output stream does not create directories, so a file such as Prefabs/Clone.json needs its
    // folder made first.
    std::filesystem::create_directories(path.parent_path());
    // The temporary stream closes at the end of this statement, so the text is on disk before any
    // load that follows.
    std::ofstream(path) << text;
  }

 private:
  std::string old_;
  std::filesystem::path dir_;
};

// Covers four ways to fail: text that ends too early, a state name of the wrong type, a file that
// was never written and a path that climbs out of the resource folder.
TEST_F(ControllerLoadingTest, BrokenFilesAreLoggedOnceAndLeaveAnimatorsInert) {
  ContentFolder content;
  content.Write("Truncated", R"({"layers": [{"name": "Base", "states": [)");
  content.Write("Wrong", R"({"layers": [{"name": "Base", "states": [{"name": 7}]}]})");
  engine::LogCapture logs;
  for (const char* path :
       {"Animators/Truncated", "Animators/Wrong", "Animators/Missing", "../Animators/Character"}) {
    SCOPED_TRACE(path);
    // Emptied before each call, so the checks judge that one Load alone.
    logs.Clear();
    EXPECT_FALSE(AnimatorController::Load(path));
    EXPECT_FALSE(logs.lines().empty()) << "the failure is reported";
    logs.Clear();
    // The second request must fail just the same but silently, which means the failure is
    // remembered for each path.
    EXPECT_FALSE(AnimatorController::Load(path));
    EXPECT_TRUE(logs.lines().empty()) << "and only once, however many characters ask";
  }

  // Created inactive so that the controller path is in place before the animator first wakes.
  engine::GameObject* g = scene().CreateInactiveObject("Broken");
  auto* a = g->AddComponent<Animator>();
  a->controllerPath = "Animators/Truncated";
  g->SetActive(true);
  // Without a controller, setting a trigger and ticking must do no harm, and the current state
  // name stays empty.
  a->SetTrigger("Run");
  a->Tick(0.1f);
  EXPECT_EQ(a->GetCurrentStateName(), "");
  EXPECT_FALSE(a->SetController("Animators/Wrong"));
}

// Goes through the registry's type-erased fields, the way components described as data are filled
// in.
TEST_F(ControllerLoadingTest, RegistryBuildsAnimatorsFromTheirFields) {
  engine::RegisterAnimComponents();
  const auto* info = engine::ComponentRegistry::Get().Find("Animator");
  ASSERT_NE(info, nullptr);
  ASSERT_NE(engine::ComponentRegistry::Get().Find("CharacterRig"), nullptr);
  // The component does not belong to any game object yet, so the field setters below have to work
  // on a detached animator.
  auto component = info->create();
  auto* a = static_cast<Animator*>(component.get());
  std::string error;
  engine::FieldContext ctx;
  ASSERT_TRUE(info->FindField("controller")->set(*a, "Animators/Character", ctx, error)) << error;
  ASSERT_TRUE(info->FindField("speed")->set(*a, 0.5, ctx, error)) << error;
  // A number is refused for the path field, and the next line shows that the earlier value
  // survives the refused write.
  EXPECT_FALSE(info->FindField("controller")->set(*a, 12, ctx, error));
  EXPECT_EQ(info->FindField("controller")->get(*a), "Animators/Character");
  EXPECT_FLOAT_EQ(a->speed, 0.5f);
  ASSERT_NE(a->controller(), nullptr);
  // Six states: Idle plus one for each of the five game triggers.
  EXPECT_EQ(a->controller()->layers()[0].states.size(), 6u);

  engine::GameObject* g = scene().CreateObject("FromRegistry");
  // Ownership moves to the game object, and from here on the component is reached through the
  // returned pointer.
  auto* live = static_cast<Animator*>(g->AddComponent(std::move(component)));
  EXPECT_TRUE(live->IsInState("Idle"));
}

TEST_F(ControllerLoadingTest, TemplateCloneAnimatesAndStartsOverWhenReused) {
  // Both registrations come before the clone is made, because the template names its components by
  // type.
  engine::RegisterRenderComponents();
  engine::RegisterAnimComponents();
  ContentFolder content;
  content.Write("Clone", R"({"parameters": [{"name": "Swing", "type": "trigger"}],
    "layers": [{"name": "Base", "states": [{"name": "Idle", "clip": "Idle"}, {"name": "Swing", "clip": "Swing"}],
                "anyState": [{"to": "Swing", "conditions": [{"parameter": "Swing"}], "duration": 0}]}]})");
  content.WriteFile("Prefabs/Clone.json", R"({"name": "Clone", "components": [
    {"type": "Animator", "fields": {"controller": "Animators/Clone", "speed": 1.5}},
    {"type": "CharacterRig"},
    {"type": "MeshRenderer", "fields": {"mesh": "Character"}}]})");
  // Drops anything cached from the normal content path, so the template and controller are read
  // from the temporary folder.
  engine::Resources::ClearCache();
  engine::GameObject* clone = engine::Resources::CloneTemplate("Prefabs/Clone");
  ASSERT_NE(clone, nullptr);
  auto* a = clone->GetComponent<Animator>();
  auto* rig = clone->GetComponent<engine::CharacterRig>();
  EXPECT_FLOAT_EQ(a->speed, 1.5f);
  EXPECT_EQ(rig->binding(), engine::CharacterRig::Binding::Model)
      << "the renderer listed after the rig is found all the same";
  a->SetTrigger("Swing");
  // The transition has duration 0, so a few frames are enough to be in Swing with no fade left.
  StepFrames(3);
  EXPECT_TRUE(a->IsInState("Swing"));
  EXPECT_GT(rig->BoneWorldPosition(engine::Bone::HandR).y,
            rig->BoneWorldPosition(engine::Bone::Head).y);

  clone->SetActive(false);  // back in the pool
  clone->SetActive(true);
  // Switching the object off and on must bring back the default state and leave no trigger
  // pending, or a reused clone would start in the middle of its last action.
  EXPECT_TRUE(a->IsInState("Idle"));
  EXPECT_FALSE(a->GetBool("Swing"));
  // Clears the cache again so that later tests do not get resources from a folder that is about to
  // be deleted.
  engine::Resources::ClearCache();
}

}  // namespace
}  // namespace rs_test
