/*
 * Checks which graphic a point hits, using two overlapping squares on one canvas. The hit test
 * walks graphics from the top of the draw order down, so sibling order, canvas sort order and the
 * transform decide the winner, and groups can take whole subtrees out of it. No finger input or
 * Step is involved: queries see changes to components at once. The group tests also read the
 * opacity and interactability that add up along the parents.
 */
#include <functional>
#include <vector>

#include "ui_fixture.h"

namespace uitest {
namespace {

// Two overlapping squares: `below` first, `above` drawn over it.
class RaycastTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    canvas = MakeCanvas();
    // The squares are centred on their positions: below covers 400 to 600 on both axes and above
    // covers 450 to 650, so they share 450 to 600.
    below = MakeImage("Below", &canvas->transform(), {500, 500}, {200, 200});
    above = MakeImage("Above", &canvas->transform(), {550, 550}, {200, 200});
  }
  engine::Graphic* HitAt(Vec2 p) { return engine::UiSystem::Raycast(p); }
  engine::Canvas* canvas = nullptr;
  engine::Image* below = nullptr;
  engine::Image* above = nullptr;
};

TEST_F(RaycastTest, TopMostGraphicUnderThePointWins) {
  EXPECT_EQ(HitAt({560, 560}), above);  // both
  EXPECT_EQ(HitAt({420, 420}), below);  // only below
  EXPECT_EQ(HitAt({900, 900}), nullptr);
  EXPECT_EQ(engine::UiSystem::RaycastAll({560, 560}),
            (std::vector<engine::Graphic*>{above, below}));

  // Siblings draw in order, so the first one lies underneath and loses the shared area.
  above->transform().SetAsFirstSibling();
  EXPECT_EQ(HitAt({560, 560}), below);
  above->transform().SetAsLastSibling();

  // Scale and rotation change what the rectangle covers.
  above->transform().setLocalScale({2, 2, 1});
  // Doubled around its centre at 550, the square reaches from 350 to 750.
  EXPECT_EQ(HitAt({740, 740}), above);
  above->transform().setLocalScale({1, 1, 1});
  EXPECT_EQ(HitAt({455, 455}), above);
  above->transform().setLocalEulerAngles({0, 0, 45});
  // Half the diagonal is 100 times 1.414, about 141, so the corner reaches y 691 and 685 is
  // inside.
  EXPECT_EQ(HitAt({550, 550 + 135}), above);  // a corner now points up
  // This point lies about 134 from the centre, towards what is now the middle of an edge only 100
  // away, so the hit falls through to the square below.
  EXPECT_EQ(HitAt({455, 455}), below);        // the old corner is empty
}

TEST_F(RaycastTest, TargetsThatDoNotCatchPresses) {
  struct Case {
    const char* name;
    std::function<void(engine::Image*)> change;
  };
  const Case cases[] = {
      {"not a raycast target", [](engine::Image* above) { above->raycastTarget = false; }},
      {"disabled", [](engine::Image* above) { above->setEnabled(false); }},
      {"inactive", [](engine::Image* above) { above->gameObject().SetActive(false); }},
      {"group does not block",
       [](engine::Image* above) {
         above->gameObject().AddComponent<engine::CanvasGroup>()->blocksRaycasts = false;
       }},
      {"group fully transparent",
       [](engine::Image* above) {
         above->gameObject().AddComponent<engine::CanvasGroup>()->alpha = 0.0f;
       }},
  };
  for (const Case& c : cases) {
    // A fresh pair for each case, so one change cannot hide the effect of the next.
    SetUp();
    c.change(above);
    // The point lies in both squares, so the press must pass to the lower one and not just vanish.
    EXPECT_EQ(HitAt({560, 560}), below) << c.name;
  }
}

TEST_F(RaycastTest, GroupsApplyToEverythingBelowThem) {
  // Stretched over the whole canvas with no graphic of its own: child positions equal canvas
  // positions, and the panel itself can never be hit.
  engine::RectTransform* panel =
      MakeRect("Panel", &canvas->transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  auto* group = panel->gameObject().AddComponent<engine::CanvasGroup>();
  int clicks = 0;
  engine::Button* button =
      MakeButton("Button", &panel->transform(), {800, 800}, {100, 100}, &clicks);
  engine::RectTransform* inner =
      MakeRect("Inner", &panel->transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  engine::Image* deep = MakeImage("Deep", &inner->transform(), {300, 300}, {50, 50});
  EXPECT_EQ(HitAt({300, 300}), deep);

  group->blocksRaycasts = false;
  EXPECT_EQ(HitAt({300, 300}), nullptr);
  EXPECT_EQ(HitAt({800, 800}), nullptr);
  // A group below that ignores its parents starts afresh.
  auto* own = inner->gameObject().AddComponent<engine::CanvasGroup>();
  own->ignoreParentGroups = true;
  EXPECT_EQ(HitAt({300, 300}), deep);
  // The exemption covers only the inner subtree; the button sits beside it and still obeys the
  // panel's group.
  EXPECT_EQ(HitAt({800, 800}), nullptr);

  group->blocksRaycasts = true;
  group->interactable = false;
  // Not interactable still catches the press (the button ignores it).
  EXPECT_EQ(HitAt({800, 800}), button->GetComponent<engine::Image>());
  EXPECT_FALSE(button->IsInteractable());
  // Read without a Step in between: the state is worked out from the groups when asked for.
  EXPECT_EQ(button->currentSelectionState(), engine::Button::SelectionState::Disabled);
  group->interactable = true;
  EXPECT_TRUE(button->IsInteractable());
  group->setEnabled(false);
  group->interactable = false;
  EXPECT_TRUE(button->IsInteractable()) << "a disabled group has no effect";

  // Group opacity multiplies down the tree.
  group->setEnabled(true);
  group->alpha = 0.5f;
  own->ignoreParentGroups = false;
  own->alpha = 0.5f;
  // The inner group must follow its parents again for this: 0.5 times 0.5 is 0.25. The button has
  // only the panel's group above it and stays at 0.5.
  EXPECT_FLOAT_EQ(engine::GroupState::For(deep->gameObject()).alpha, 0.25f);
  EXPECT_FLOAT_EQ(engine::GroupState::For(button->gameObject()).alpha, 0.5f);
}

TEST_F(RaycastTest, HigherSortOrderCanvasIsOnTop) {
  engine::Canvas* overlay = MakeCanvas("Overlay", 5);
  engine::Image* cover = MakeImage("Cover", &overlay->transform(), {560, 560}, {50, 50});
  EXPECT_EQ(HitAt({560, 560}), cover);
  overlay->sortOrder = -1;
  // Sort order beats creation order: the overlay was made later but now lies under the first
  // canvas.
  EXPECT_EQ(HitAt({560, 560}), above);
  // A canvas below another one is part of it, not a root of its own.
  engine::GameObject* nested = scene().CreateObject("Nested", &canvas->transform());
  auto* nestedCanvas = nested->AddComponent<engine::Canvas>();
  EXPECT_FALSE(nestedCanvas->isRootCanvas());
  // Bottom first, so the overlay at -1 leads. The nested canvas is not listed.
  EXPECT_EQ(engine::UiSystem::RootCanvasesInDrawOrder(),
            (std::vector<engine::Canvas*>{overlay, canvas}));
}

}  // namespace
}  // namespace uitest
