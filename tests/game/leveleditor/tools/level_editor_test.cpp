/*
 * Drives the pattern editor the way a user does, with taps and clicks injected into Input, and
 * also through direct calls. The markers on screen are in createdEnemies and the stored patterns
 * in patternPositions; the tests follow how adding, showing, changing and deleting move data
 * between the two and update the indices, the label and the log. Injected input takes effect when
 * a frame is stepped, so the helpers pair each Inject with Frame.
 */
#include <gtest/gtest.h>

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/register_render_components.h"
#include "engine/render/world_text.h"
#include "engine/resources/resources.h"
#include "game/leveleditor/tools/level_editor.h"

namespace {
using engine::Vec3;

class LevelEditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Application::setContentPath(RS_CONTENT_DIR);
    engine::Runtime::Get().Reset();
    engine::Input::Reset();
    // The camera stands at z = -10, so the plane z = 0 where markers are placed is 10 units away.
    // Click needs the screen size and the camera to turn a world point into a pixel.
    engine::Input::SetScreenSize(400, 400);
    engine::RegisterRenderComponents();
    auto& scene = engine::Runtime::Get().scene();
    engine::GameObject* cam = scene.CreateObject("MainCamera");
    cam->setTag("MainCamera");
    cam->transform().setPosition({0, 0, -10});
    cam->AddComponent<engine::Camera>();
    label = scene.CreateObject("Label")->AddComponent<engine::WorldText>();
    editor = scene.CreateObject("Editor")->AddComponent<LevelEditor>();
    editor->enemyTemplate = "Prefabs/Editor/EnemyMarker";
    editor->patternNumber = label;
    // The template and the label have to be assigned before this frame, because Start runs in it.
    Frame();  // Start
  }
  void TearDown() override {
    engine::Input::Reset();
    engine::Runtime::Get().Reset();
  }
  void Frame() { engine::Runtime::Get().StepFrame(1.0f / 60.0f); }
  // One injected entry makes a whole tap, spread over two frames. Stepping both leaves the key up,
  // so the same key can be tapped again right away.
  void Key(const char* key) {
    engine::InputScriptEntry e;
    e.type = engine::InputScriptEntry::Type::Key;
    e.key = key;
    engine::Input::Inject(e);
    Frame();
    Frame();  // the tap's release
  }
  // Projects the point to the screen and presses and releases there in separate frames. The editor
  // has to turn the pixel back into a world point, so callers compare with a tolerance.
  void Click(Vec3 world) {
    const Vec3 screen = engine::Camera::main()->WorldToScreenPoint(world);
    engine::InputScriptEntry e;
    e.type = engine::InputScriptEntry::Type::Down;
    e.position = {screen.x, screen.y};
    engine::Input::Inject(e);
    Frame();
    e.type = engine::InputScriptEntry::Type::Up;
    engine::Input::Inject(e);
    Frame();
  }
  // Counts tagged objects in the scene and not createdEnemies, so a marker that was dropped from
  // the list but not destroyed still shows up.
  int Markers() const {
    return static_cast<int>(engine::Runtime::Get().scene().FindAllWithTag("EnemyEditorTag").size());
  }

  engine::WorldText* label = nullptr;
  LevelEditor* editor = nullptr;
};

// The area's edge is outside: 4.9 is accepted, while 5.0 in x and -5.0 in y are refused. A refused
// AddAt returns false and must leave createdEnemies unchanged.
TEST_F(LevelEditorTest, ClicksPlaceMarkersOnlyInsideTheTenByTenArea) {
  EXPECT_EQ(label->text, "new");
  struct Case {
    Vec3 world;
    bool placed;
  } cases[] = {{{4.9f, 0, 0}, true},   {{5.0f, 0, 0}, false},  {{-4.9f, 4.9f, 0}, true},
               {{0, -5.0f, 0}, false}, {{-5.2f, 0, 0}, false}, {{0, 0, 0}, true}};
  for (const Case& c : cases) {
    const auto before = editor->createdEnemies.size();
    EXPECT_EQ(editor->AddAt(c.world), c.placed) << c.world.x << "," << c.world.y;
    EXPECT_EQ(editor->createdEnemies.size(), before + (c.placed ? 1 : 0));
  }
  // Through the pointer: a click 10 units in front of the camera.
  editor->Clear();
  // 4.9 and 5.1 lie on either side of the edge with enough room for the rounding of the
  // projection, so exactly one marker is expected.
  Click({4.9f, 1.0f, 0});
  Click({5.1f, 1.0f, 0});
  ASSERT_EQ(editor->createdEnemies.size(), 1u);
  const Vec3 p = editor->createdEnemies[0]->transform().position();
  EXPECT_NEAR(p.x, 4.9f, 1e-2f);
  EXPECT_NEAR(p.z, 0.0f, 1e-3f);
  EXPECT_EQ(editor->createdEnemies[0]->transform().localScale(), Vec3(2, 2, 2));
  // Markers placed by hand are no stored pattern, which -1 stands for.
  EXPECT_EQ(editor->selectedPattern, -1);
}

TEST_F(LevelEditorTest, StoredPatternIsShownAgainClampedAndDeleteNeedsAnUnchangedPattern) {
  engine::LogCapture log;
  for (float x : {-2.0f, 0.0f, 2.0f}) editor->AddAt({x, 1, 0});
  Key("a");
  EXPECT_TRUE(log.Contains("Added pattern 0"));
  EXPECT_EQ(label->text, "0");
  // After storing, the index points one past the last pattern, at the place of the next new one.
  EXPECT_EQ(editor->patternIndex, 1);
  Key("right");  // clamped back to the only pattern
  EXPECT_TRUE(log.Contains("Loaded pattern 0"));
  EXPECT_EQ(editor->patternIndex, 0);
  EXPECT_EQ(editor->showPattern, 0);
  EXPECT_EQ(editor->selectedPattern, 0);
  // Six would mean that the markers on screen were not removed before the stored ones were
  // created.
  EXPECT_EQ(Markers(), 3);  // the old three went, three new ones came
  EXPECT_EQ(editor->createdEnemies[2]->transform().position(), Vec3(2, 1, 0));

  editor->AddAt({3, 3, 0});  // the shown pattern is changed now
  log.Clear();
  // Deleting is refused while the markers differ from the stored pattern, so unsaved changes
  // cannot take the stored pattern with them.
  Key("d");
  EXPECT_FALSE(log.Contains("Removed pattern"));
  EXPECT_EQ(editor->patternPositions.size(), 1u);

  // Four markers were on screen, three loaded and one added; afterwards there are three again.
  Key("u");
  EXPECT_EQ(Markers(), 3);
  // Shows the pattern unchanged once more, which is what the delete needs. Removing it also takes
  // its markers away and sets the label back to "new".
  Key("left");
  Key("d");
  EXPECT_TRUE(log.Contains("Removed pattern 0"));
  EXPECT_TRUE(editor->patternPositions.empty());
  EXPECT_EQ(Markers(), 0);
  EXPECT_EQ(label->text, "new");

  // With nothing stored the arrows, LoadPattern and UpdatePatten do nothing.
  editor->AddAt({1, 1, 0});
  log.Clear();
  Key("left");
  Key("right");
  editor->LoadPattern(3);
  editor->UpdatePatten(0);
  // An empty log and the surviving marker show that these calls return before clearing anything,
  // even with an index out of range.
  EXPECT_EQ(log.lines().size(), 0u);
  EXPECT_EQ(Markers(), 1);
}

TEST_F(LevelEditorTest, UpdatePattenTakesTheTaggedMarkersAndLoadLogsEveryPattern) {
  engine::LogCapture log;
  editor->AddAt({1, 1, 0});
  editor->AddPattern();
  // AddPattern leaves the markers in the scene, so the second pattern holds both points and the
  // first just one.
  editor->AddAt({-1, -1, 0});
  editor->AddPattern();
  editor->UpdatePatten(9);  // clamped to the last pattern
  EXPECT_EQ(editor->patternIndex, 1);
  ASSERT_EQ(editor->patternPositions[1].size(), 2u);
  EXPECT_TRUE(log.Contains("Added pattern 1"));
  editor->Load();
  // One line per pattern, each position with one decimal and a space after it, even the last.
  EXPECT_TRUE(log.Contains("Loaded (1.0, 1.0, 0.0) \n(1.0, 1.0, 0.0) (-1.0, -1.0, 0.0) \n"));
  editor->Save();  // patterns are not stored anywhere
  editor->showPattern = 5;
  // The index is clamped to 0 and the two markers are replaced by the single one of pattern 0.
  // LoadPattern does not touch showPattern, so the 5 set above stays.
  editor->LoadPattern(-4);
  EXPECT_EQ(editor->patternIndex, 0);
  EXPECT_EQ(editor->showPattern, 5);
  EXPECT_EQ(Markers(), 1);
}

}  // namespace
