/*
 * Checks how a ListController builds its rows from a template, takes them back into a pool and
 * hands them out again. The fixture makes a fresh scene per test with a list object and an
 * inactive template row beside it. The tests call CreateList or AddElement and compare what the
 * callbacks saw with GetElements, pooled and the list's child transforms. Row order matters in all
 * three, so the comparisons are between whole vectors.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/ui/rect_transform.h"
#include "game/menus/screens/list_controller.h"
#include "game/menus/screens/ranking_object.h"
#include "game/menus/screens/register_menu_components.h"

namespace {

class ListControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Runtime::Get().Reset();
    RegisterMenuComponents();
    engine::GameObject* go = scene().CreateObject("List");
    list = go->AddComponent<ListController>();
    engine::GameObject* row = scene().CreateObject("Row");
    row->AddComponent<engine::RectTransform>();
    row->AddComponent<RankingObject>();
    // The template's position and scale differ from the expected (0, 0, 0) and 1, so a copy that
    // merely kept them would fail the placement test.
    row->transform().setLocalPosition({5.0f, 6.0f, 7.0f});
    row->transform().setLocalScale(engine::Vec3(2.0f));
    // With the template inactive, a row that turns up active must have been activated by the list.
    row->SetActive(false);
    list->rowTemplate = row;
  }
  void TearDown() override { engine::Runtime::Get().Reset(); }
  static engine::Scene& scene() { return engine::Runtime::Get().scene(); }
  std::vector<engine::GameObject*> Children() const {
    std::vector<engine::GameObject*> out;
    for (engine::Transform* t : list->transform().children()) out.push_back(&t->gameObject());
    return out;
  }
  ListController* list = nullptr;
};

// The callback gets indices 0 and 1 in order, and sees each row already active.
TEST_F(ListControllerTest, NewRowsAreCopiesPlacedAtTheOrigin) {
  std::vector<int> indices;
  list->CreateList(2, [&](int i, engine::GameObject* row) {
    indices.push_back(i);
    EXPECT_TRUE(row->activeSelf());
  });
  EXPECT_EQ(indices, (std::vector<int>{0, 1}));
  ASSERT_EQ(list->GetElements().size(), 2u);
  for (engine::GameObject* row : list->GetElements()) {
    EXPECT_NE(row, list->rowTemplate);
    EXPECT_EQ(row->transform().parent(), &list->transform());
    EXPECT_EQ(row->transform().localPosition(), engine::Vec3(0.0f));
    EXPECT_EQ(row->transform().localScale(), engine::Vec3(1.0f));
    EXPECT_NE(row->GetComponent<RankingObject>(), nullptr);
  }
  // The template stands outside the list, so the children are exactly the rows handed out.
  EXPECT_EQ(Children(), list->GetElements());
}

// Five rows go back as r0 to r4, and the next three requests take r0, r1 and r2. The pool keeps r3
// and r4, and the children end up as r3, r4, r0, r1, r2.
TEST_F(ListControllerTest, RebuildingReusesReturnedRowsFirstInFirstOut) {
  list->CreateList(5, {});
  const std::vector<engine::GameObject*> first = list->GetElements();

  std::vector<engine::GameObject*> pooled;
  std::vector<int> indices;
  list->CreateList(
      3, [&](int i, engine::GameObject*) { indices.push_back(i); },
      [&](engine::GameObject* row) {
        // The return callback runs after the row has been switched off.
        EXPECT_FALSE(row->activeSelf());
        pooled.push_back(row);
      });

  EXPECT_EQ(pooled, first);
  EXPECT_EQ(indices, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(list->GetElements(), (std::vector<engine::GameObject*>{first[0], first[1], first[2]}));
  for (engine::GameObject* row : list->GetElements()) EXPECT_TRUE(row->activeSelf());
  EXPECT_EQ(list->pooled(), (std::vector<engine::GameObject*>{first[3], first[4]}));
  for (engine::GameObject* row : list->pooled()) EXPECT_FALSE(row->activeSelf());
  // Each row handed out moved to the end: rows in use are the last children, in order.
  const std::vector<engine::GameObject*> children = Children();
  EXPECT_EQ(std::vector<engine::GameObject*>(children.end() - 3, children.end()),
            list->GetElements());
}

TEST_F(ListControllerTest, AddElementReportsTheRowBeforeActivatingIt) {
  // Starts as true so that a callback that never ran would fail the check too.
  bool activeAtCallback = true;
  list->AddElement([&](engine::GameObject* row) { activeAtCallback = row->activeSelf(); });
  ASSERT_EQ(list->GetElements().size(), 1u);
  EXPECT_FALSE(activeAtCallback);
  EXPECT_TRUE(list->GetElements()[0]->activeSelf());
}

TEST_F(ListControllerTest, NonPositiveAmountsOnlyClear) {
  list->CreateList(2, {});
  int pooled = 0;
  // Any new row would hit FAIL, while the two old rows must still pass through the return
  // callback.
  list->CreateList(
      -1, [](int, engine::GameObject*) { FAIL(); }, [&](engine::GameObject*) { ++pooled; });
  EXPECT_EQ(pooled, 2);
  EXPECT_TRUE(list->GetElements().empty());
  EXPECT_EQ(list->pooled().size(), 2u);
}

TEST_F(ListControllerTest, WithoutATemplateNothingIsMade) {
  list->rowTemplate = nullptr;
  // Captures the log over both calls, since a missing template is reported there and neither
  // callback runs.
  engine::LogCapture log;
  int made = 0;
  list->CreateList(3, [&](int, engine::GameObject*) { ++made; });
  list->AddElement([&](engine::GameObject*) { ++made; });
  EXPECT_EQ(made, 0);
  EXPECT_TRUE(list->GetElements().empty());
  EXPECT_TRUE(log.Contains("no row template"));
}

}  // namespace
