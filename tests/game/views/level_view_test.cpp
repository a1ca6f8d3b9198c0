/*
 * Loads level templates through the pool and checks how a level resolves its named references and
 * gathers its multiplier rings. The usual order is GetObject, Link and then Show; Show both shows
 * the rings and appends them to the session's list. Which rings were shown is read from a flag
 * that the tests set on each ring beforehand and that a ring's own Show clears. The remaining
 * tests cover a level without rings and a game without a session.
 */
#include <gtest/gtest.h>

#include "game/session/data/session_data.h"
#include "game/views/runner_level_view_controller.h"
#include "views_fixture.h"

namespace views_test {
namespace {

using engine::GameObject;

class LevelViewTest : public ViewsTest {
 protected:
  void SetUp() override {
    ViewsTest::SetUp();
    // The four rings cover the cases: A is a direct child, B is active under a hidden parent, C is
    // nested under an active group and D is hidden itself. The Box in the group is an element but
    // no ring, so it must not be collected. The end point and the finish line name the same
    // object.
    Write("Levels/Level1", R"({
      "components": [{"type": "RunnerLevelViewController",
                      "fields": {"spawnPoints": {"ref": "Spawns"}, "endPoint": {"ref": "End"},
                                 "multipliersParent": {"ref": "Rings"},
                                 "startLine": {"ref": "Start"}, "finishLine": {"ref": "End"}}}],
      "children": [
        {"name": "Spawns", "children": [{"name": "P"}, {"name": "E1"}, {"name": "Boss"}]},
        {"name": "Start"},
        {"name": "End", "position": [0, 0, 240]},
        {"name": "Rings", "children": [
          {"name": "A", "components": [{"type": "MultiplierViewController"}]},
          {"name": "Hidden", "active": false, "children": [
            {"name": "B", "components": [{"type": "MultiplierViewController"}]}]},
          {"name": "Group", "children": [
            {"name": "C", "components": [{"type": "MultiplierViewController"}]},
            {"name": "Box", "components": [{"type": "GameElementViewController"}]}]},
          {"name": "D", "active": false, "components": [{"type": "MultiplierViewController"}]}
        ]}
      ]})");
    // Its Rings parent exists but has no children, so the search runs and finds nothing.
    Write("Levels/Empty", R"({"components": [{"type": "LevelViewController",
        "fields": {"spawnPoints": {"ref": "S"}, "endPoint": {"ref": "S"}, "multipliersParent": {"ref": "R"}}}],
        "children": [{"name": "S", "children": [{"name": "P"}]}, {"name": "R"}]})");
    // The rings are listed in the session, so one has to exist before a level is shown.
    main_->GetGameData().setSessionData(std::make_unique<SessionData>());
  }
  MultiplierViewController* Ring(GameObject* level, const char* path) {
    // The path must exist, since the result is used unchecked. Hidden objects are found too, which
    // lets the tests reach rings B and D.
    return level->transform().Find(path)->gameObject().GetComponent<MultiplierViewController>();
  }
  // A ring's Show clears hasMultiplied: set it on every ring first to see which were shown.
  void MarkRings(GameObject* level) {
    for (const char* path : {"Rings/A", "Rings/Hidden/B", "Rings/Group/C", "Rings/D"}) {
      Ring(level, path)->hasMultiplied = true;
    }
  }
  // Has meaning only after MarkRings, because it takes a cleared flag as proof that the ring's
  // Show ran.
  bool Shown(GameObject* level, const char* path) { return !Ring(level, path)->hasMultiplied; }
};

TEST_F(LevelViewTest, EditorSetTransformsResolveToTheTemplatesObjects) {
  GameObject* level = Pool().GetObject("Levels/Level1");
  ASSERT_NE(level, nullptr);
  auto* view = level->GetComponent<RunnerLevelViewController>();
  ASSERT_NE(view, nullptr);
  // Neither Link nor Show has run yet, so the references are already resolved when the pool hands
  // the level out.
  ASSERT_NE(view->spawnPoints, nullptr);
  EXPECT_EQ(view->spawnPoints->childCount(), 3);
  EXPECT_EQ(view->spawnPoints->GetChild(2)->gameObject().name(), "Boss");
  EXPECT_EQ(view->endPoint->localPosition().z, 240.0f);
  EXPECT_EQ(view->finishLine, view->endPoint);
  EXPECT_EQ(view->startLine->gameObject().name(), "Start");
  EXPECT_EQ(view->multipliersParent->gameObject().name(), "Rings");
}

TEST_F(LevelViewTest, ShowCollectsRingsUnderActiveObjectsOnlyInHierarchyOrder) {
  GameObject* level = Pool().GetObject("Levels/Level1");
  auto* view = level->GetComponent<LevelViewController>();
  SessionData* session = main_->GetGameData().sessionData();
  // Must come before Show; otherwise the flag could not tell shown rings from the rest.
  MarkRings(level);
  view->Link();
  view->Show();
  EXPECT_TRUE(level->activeSelf());
  // B drops out through its hidden parent and D through its own state, which leaves A and C in the
  // order of the template.
  ASSERT_EQ(session->multipliers.size(), 2u);
  EXPECT_EQ(session->multipliers[0], Ring(level, "Rings/A"));
  EXPECT_EQ(session->multipliers[1], Ring(level, "Rings/Group/C"));
  EXPECT_TRUE(Shown(level, "Rings/A"));
  EXPECT_TRUE(Shown(level, "Rings/Group/C"));
  EXPECT_FALSE(Shown(level, "Rings/Hidden/B"));
  EXPECT_FALSE(Shown(level, "Rings/D"));
  // Rings are not linked: they stay in the level.
  EXPECT_EQ(Ring(level, "Rings/A")->transform().parent(), view->multipliersParent);
  EXPECT_EQ(level->transform().parent(), &main_->transform());
}

TEST_F(LevelViewTest, LevelWithoutRingsLeavesTheListUnchanged) {
  SessionData* session = main_->GetGameData().sessionData();
  // A placeholder entry: the size of 1 at the end rules out both clearing the list and adding to
  // it.
  session->multipliers.push_back(nullptr);
  GameObject* level = Pool().GetObject("Levels/Empty");
  auto* view = level->GetComponent<LevelViewController>();
  view->Link();
  view->Show();
  EXPECT_EQ(session->multipliers.size(), 1u);
}

TEST_F(LevelViewTest, WithoutASessionRingsAreShownButNotListed) {
  // Without a session there is no list to fill, but Show must still reach the rings.
  main_->GetGameData().setSessionData(nullptr);
  GameObject* level = Pool().GetObject("Levels/Level1");
  MarkRings(level);
  level->GetComponent<LevelViewController>()->Show();
  EXPECT_TRUE(Shown(level, "Rings/A"));
}

}  // namespace
}  // namespace views_test
