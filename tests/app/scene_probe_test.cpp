/*
 * Builds small scenes by hand and checks the two JSON views of them: the watch text, which follows
 * objects by name, and the dump, which lists the whole tree. A full run then shows both reaching
 * their files, the watch in each trace line and the dump once. The catalog tests cover which scene
 * names are accepted and how a command line is rewritten to open another scene.
 */
#include <nlohmann/json.hpp>

#include "app/support/run_loop.h"
#include "app/support/scene_catalog.h"
#include "app/support/scene_probe.h"
#include "app_fixture.h"
#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"

using nlohmann::json;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// Has no behaviour; it only gives the dump a component to name.
class Marker : public engine::Component {};

app::Options Headless(std::int64_t frames) {
  app::Options o;
  o.headless = true;
  o.frames = frames;
  return o;
}

}  // namespace

TEST_F(AppTest, WatchFindsTheFirstObjectOfANameInHierarchyOrderInactiveOnesToo) {
  auto& scene = engine::Runtime::Get().scene();
  engine::GameObject* a = scene.CreateObject("A");
  // This inactive child of A comes before the root object of the same name in hierarchy order, so
  // it is the one a watch must report.
  engine::GameObject* hidden = scene.CreateObject("Twin", &a->transform());
  hidden->SetActive(false);
  hidden->transform().setLocalPosition({1, 2, 3});
  hidden->transform().setLocalScale({2, 2, 2});
  a->transform().setLocalPosition({10, 0, 0});
  a->transform().setLocalRotation(engine::FromEuler({0, 90, 0}));
  scene.CreateObject("Twin")->transform().setLocalPosition({-5, 0, 0});  // later in order

  const json w = json::parse(app::WatchText(scene, {"Twin", "Missing", "A"}));
  EXPECT_FALSE(w["Twin"]["active"].get<bool>());
  // The child is placed through its parent: 90 degrees about y turns local (1,2,3) into (3,2,-1).
  EXPECT_NEAR(w["Twin"]["pos"][0].get<float>(), 13.0f, 1e-4f);
  EXPECT_NEAR(w["Twin"]["pos"][2].get<float>(), -1.0f, 1e-4f);
  // The child has no rotation of its own; the 90 degrees are its parent's, so the reported
  // rotation is in world space.
  EXPECT_NEAR(w["Twin"]["rot"][1].get<float>(), 90.0f, 1e-3f);
  EXPECT_EQ(w["Twin"]["scale"], json::array({2, 2, 2}));
  // A name that is not found stays in the result as null, so a reader can tell it from a name that
  // was not watched.
  EXPECT_TRUE(w["Missing"].is_null());
  EXPECT_TRUE(w["A"]["active"].get<bool>());

  engine::GameObject::Destroy(a);
  // Destroying A takes its child along, and with no frame stepped in between the name now resolves
  // to the root object at x = -5.
  EXPECT_EQ(json::parse(app::WatchText(scene, {"Twin"}))["Twin"]["pos"][0], -5);
}

TEST_F(AppTest, DumpListsTheTreeWithRegisteredComponentNamesInOrder) {
  // The registered name differs from the class name, which shows that the dump takes it from the
  // registry.
  engine::ComponentRegistry::Get().Register<Marker>("ProbeMarker");
  auto& scene = engine::Runtime::Get().scene();
  engine::GameObject* root = scene.CreateObject("Root");
  root->AddComponent<Marker>();
  scene.CreateObject("First", &root->transform())->SetActive(false);
  scene.CreateObject("Second", &root->transform())->transform().setLocalPosition({0, 1, 0});
  root->transform().setLocalPosition({0, 0, 5});

  const json d = json::parse(app::DumpText(scene));
  ASSERT_EQ(d["roots"].size(), 1u);
  const json& r = d["roots"][0];
  EXPECT_EQ(r["name"], "Root");
  EXPECT_EQ(r["layer"], "Default");
  EXPECT_EQ(r["components"], json::array({"ProbeMarker"}));
  ASSERT_EQ(r["children"].size(), 2u);
  EXPECT_EQ(r["children"][0]["name"], "First");
  EXPECT_FALSE(r["children"][0]["active"].get<bool>());
  EXPECT_EQ(r["children"][1]["localPosition"], json::array({0, 1, 0}));
  // World position is the parent's (0,0,5) plus the local (0,1,0); the dump gives both.
  EXPECT_EQ(r["children"][1]["position"], json::array({0, 1, 5}));
}

TEST_F(AppTest, SceneRunTraceHoldsFrameTimeSceneAndWatchAndTheDumpIsWritten) {
  app::Options o = Headless(2);
  // Setting a scene name switches the trace to its short form, with watched objects in place of
  // the game's fields.
  o.scene = "Probe";
  o.watch = {"Thing"};
  o.tracePath = Path("t.jsonl");
  o.dumpPath = Path("tree.json");
  app::GameHooks hooks;
  hooks.startup = [](const app::Options&) {
    // Created at startup, so the object exists from the first frame on.
    engine::Runtime::Get().scene().CreateObject("Thing");
    return std::string();
  };
  hooks.trace = [](app::TraceFrame& f) { f.level = 3; };  // the game's fields stay out
  ASSERT_EQ(app::Run(o, hooks), 0);
  const auto lines = Lines(Read(o.tracePath));
  ASSERT_EQ(lines.size(), 2u);
  const json line = json::parse(lines[1]);
  std::vector<std::string> keys;
  // nlohmann::json keeps object keys sorted, so the expected list is alphabetical and says nothing
  // about the order in the file.
  for (const auto& [key, value] : line.items()) keys.push_back(key);
  EXPECT_THAT(keys, ElementsAre("frame", "scene", "time", "timeScale", "watch"));
  EXPECT_EQ(line["scene"], "Probe");
  EXPECT_TRUE(line["watch"]["Thing"]["active"].get<bool>());
  EXPECT_EQ(json::parse(Read(o.dumpPath))["roots"][0]["name"], "Thing");
}

TEST(SceneCatalog, KnowsTheShippedScenesAndRefusesOtherNames) {
  const auto names = app::SceneNames();
  EXPECT_NE(std::find(names.begin(), names.end(), "Game"), names.end());
  EXPECT_EQ(app::CheckScene("Game"), "");
  // Names must match exactly: a path, a file name with its extension and an empty string are
  // refused, and the message lists the scenes that exist.
  for (const char* bad : {"Nope", "../Scenes/Game", "Game.json", ""}) {
    const std::string fault = app::CheckScene(bad);
    EXPECT_THAT(fault, HasSubstr("no scene")) << bad;
    EXPECT_THAT(fault, HasSubstr("Game")) << "the names there are";
  }
}

TEST(SceneCatalog, SwitchingKeepsEveryOtherFlag) {
  // The old --scene goes together with its value, the new one is added at the end, and
  // --list-scenes is dropped too. The next case covers the --scene=A spelling.
  EXPECT_THAT(app::WithScene({"ropeswarm", "--scene", "A", "--seed", "3", "--list-scenes"}, "B"),
              ElementsAre("ropeswarm", "--seed", "3", "--scene", "B"));
  EXPECT_THAT(app::WithScene({"ropeswarm", "--scene=A", "--stats"}, "Game"),
              ElementsAre("ropeswarm", "--stats", "--scene", "Game"));
}
