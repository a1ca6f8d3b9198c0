/*
 * Checks the fade that MenuAnimationController runs on a CanvasGroup: alpha rises on Show and
 * falls on Close, and the group takes input only once a show has finished. Each test builds one
 * panel under the fixture's root and advances it in frames of 1/60 second, so a 0.2 s fade lasts
 * about 12 frames.
 */
#include <string>
#include <vector>

#include "engine/tween/easing.h"
#include "menu_fixture.h"

namespace {

class FadeTest : public MenuTest {
 protected:
  // The group is added first so that the controller can pick it up. With false, `group` stays null
  // and the controller has nothing to fade.
  MenuAnimationController* MakeFade(bool withGroup = true) {
    engine::GameObject* go = scene().CreateObject("Panel", &root->transform());
    if (withGroup) group = go->AddComponent<engine::CanvasGroup>();
    return go->AddComponent<MenuAnimationController>();
  }
  engine::CanvasGroup* group = nullptr;
};

TEST_F(FadeTest, StartsNotInteractableWithTheDefaultTuning) {
  MenuAnimationController* fade = MakeFade();
  EXPECT_EQ(fade->canvasGroup, group);
  EXPECT_FALSE(group->interactable);
  EXPECT_FLOAT_EQ(fade->GetShowAnimationDuration(), 0.2f);
  EXPECT_FLOAT_EQ(fade->GetCloseAnimationDuration(), 0.2f);
  EXPECT_EQ(fade->showTweenType, engine::Ease::OutSine);
  EXPECT_EQ(fade->closeTweenType, engine::Ease::OutSine);
}

TEST_F(FadeTest, ShowFadesInThenRunsTheCallerAndOpensTheGroup) {
  MenuAnimationController* fade = MakeFade();
  bool groupOpenAtCallback = true;
  int calls = 0;
  fade->Show(engine::Action::Lambda([&] {
    ++calls;
    groupOpenAtCallback = group->interactable;
  }));
  EXPECT_EQ(group->alpha, 0.0f);
  // Seven frames are about 0.117 s of the 0.2 s fade, so alpha is strictly between its ends; ten
  // more make 0.283 s, past the end.
  Step(7);
  EXPECT_GT(group->alpha, 0.0f);
  EXPECT_LT(group->alpha, 1.0f);
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(group->interactable);
  Step(10);
  EXPECT_FLOAT_EQ(group->alpha, 1.0f);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(groupOpenAtCallback) << "the caller's step runs before the group opens";
  EXPECT_TRUE(group->interactable);
}

TEST_F(FadeTest, CloseShutsTheGroupAtOnceAndFadesOut) {
  MenuAnimationController* fade = MakeFade();
  fade->Show();
  Step(20);
  ASSERT_TRUE(group->interactable);
  int calls = 0;
  fade->Close(engine::Action::Lambda([&] { ++calls; }));
  EXPECT_FALSE(group->interactable);
  Step(20);
  EXPECT_FLOAT_EQ(group->alpha, 0.0f);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(group->interactable);
}

TEST_F(FadeTest, ANewFadeStopsTheRunningOne) {
  MenuAnimationController* fade = MakeFade();
  fade->closeAnimationDuration = 0.5f;  // would outlast the fade-in and leave it at 0
  fade->Show();
  Step(20);
  fade->Close();
  fade->Show();
  // Forty frames are 0.67 s, longer than the 0.5 s close, so a fade-out still running would show
  // in the final alpha.
  Step(40);
  EXPECT_FLOAT_EQ(group->alpha, 1.0f);
  EXPECT_TRUE(group->interactable);
}

TEST_F(FadeTest, WithoutATweenTheCallbackRunsAtTheEndOfTheFrame) {
  MenuAnimationController* fade = MakeFade(false);
  int calls = 0;
  fade->Close();  // no callback: nothing is scheduled
  fade->Close(engine::Action::Lambda([&] { ++calls; }));
  EXPECT_EQ(calls, 0);
  Step();
  EXPECT_EQ(calls, 1);
  Step(5);
  EXPECT_EQ(calls, 1);
}

}  // namespace
