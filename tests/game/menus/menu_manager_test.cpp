/*
 * Checks the order of lifecycle calls and the contents of the stack while MenuManager presents and
 * closes menus. Each call has two halves: the Before callbacks, activation and stack changes
 * happen at once, while the shown or hidden menu gets its Focus or Defocus and its After callback
 * once the fade time has passed. Tests therefore read the journal right after a call and again
 * after Step(30), half a second, which outlasts the 0.2 s fades. Settle provides a clean start by
 * presenting a menu, letting both halves finish and emptying the journal.
 */
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "menu_fixture.h"

namespace {

// Menu objects A, B (ordinary) and P (popup), in that sibling order, initialised.
class MenuStackTest : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    a = AddMenu<MenuA>("A");
    b = AddMenu<MenuB>("B");
    p = AddMenu<PopupP>("P", true);
    manager->InitializeMenus();
    // InitializeMenus calls OnInit on each menu, so those entries are dropped before a test
    // starts.
    journal.clear();
  }
  // Present, then let every delayed callback run, and forget the journal.
  template <class T>
  void Settle() {
    manager->Present<T>();
    Step(30);
    journal.clear();
  }
  std::vector<IMenu*> Stack() const { return manager->activeMenus(); }

  MenuA* a = nullptr;
  MenuB* b = nullptr;
  PopupP* p = nullptr;
};

TEST_F(MenuStackTest, InitialisationFindsEveryMenuInHierarchyOrderInactiveIncluded) {
  // Sits under B, so walking the hierarchy depth first meets its menu after B and before P. It is
  // listed without another InitializeMenus.
  engine::GameObject* hidden = scene().CreateObject("Hidden", &b->transform());
  hidden->SetActive(false);
  auto* nested = hidden->AddComponent<NeverPlaced>();
  const std::vector<IMenu*> all = manager->GetAllMenus();
  ASSERT_EQ(all.size(), 4u);
  EXPECT_EQ(all[0], a);
  EXPECT_EQ(all[1], b);
  EXPECT_EQ(all[2], nested);
  EXPECT_EQ(all[3], p);
  EXPECT_TRUE(manager->activeMenus().empty());
  EXPECT_EQ(a->menuManager(), manager);
  EXPECT_EQ(MenuManager::Instance(), manager);
}

TEST_F(MenuStackTest, InitCollectsOnlyControllersOnActiveObjects) {
  engine::GameObject* on = scene().CreateObject("On", &a->transform());
  on->AddComponent<engine::CanvasGroup>();
  auto* kept = on->AddComponent<MenuAnimationController>();
  engine::GameObject* off = scene().CreateObject("Off", &a->transform());
  off->AddComponent<engine::CanvasGroup>();
  off->AddComponent<MenuAnimationController>();
  off->SetActive(false);
  // A second OnInit rebuilds the list instead of adding to it: A's own controller appears once,
  // followed by the one on "On".
  a->OnInit(manager);
  ASSERT_EQ(a->menuAnimationControllers().size(), 2u);
  EXPECT_EQ(a->menuAnimationControllers()[0].get(), a->GetComponent<MenuAnimationController>());
  EXPECT_EQ(a->menuAnimationControllers()[1].get(), kept);
}

TEST_F(MenuStackTest, PresentingOverAnOrdinaryMenuReplacesItAndDelaysTheSecondHalf) {
  Settle<MenuA>();
  Dbg::isLoggable = true;
  engine::LogCapture log;

  manager->Present<MenuB>();
  EXPECT_EQ(journal, (Journal{"A:BeforeDisappear", "B:BeforeAppear"}));
  EXPECT_FALSE(a->gameObject().activeSelf()) << "hidden in the frame of the call";
  EXPECT_TRUE(b->gameObject().activeSelf());
  EXPECT_EQ(Stack(), (std::vector<IMenu*>{b}));

  Step(6);  // 0.1 s: still inside the 0.2 s fades
  EXPECT_EQ(journal.size(), 2u);
  Step(24);
  // A was hidden before B was shown, so its delayed pair also runs first.
  EXPECT_EQ(journal, (Journal{"A:BeforeDisappear", "B:BeforeAppear", "A:Defocus",
                              "A:AfterDisappear", "B:Focus", "B:AfterAppear"}));
  // The framework's own method logs: the caller is Menu, whatever the screen.
  EXPECT_TRUE(log.Contains("[Menu] : Present Menu =>[MenuB]"));
  // Settle presented A before logging was switched on, so a line naming it could only come from
  // the second Present.
  EXPECT_FALSE(log.Contains("Present Menu =>[MenuA]"));
}

TEST_F(MenuStackTest, PresentingTheTopAgainDoesNothing) {
  Settle<MenuA>();
  Dbg::isLoggable = true;
  engine::LogCapture log;
  // Neither half of a present runs, and the stack gains no second entry for A.
  manager->Present<MenuA>();
  Step(30);
  EXPECT_TRUE(journal.empty());
  EXPECT_FALSE(log.Contains("Present Menu"));
  EXPECT_EQ(Stack(), (std::vector<IMenu*>{a}));
}

TEST_F(MenuStackTest, PopupGoesOverTheTopAndClosingItRefocusesAtOnce) {
  Settle<MenuA>();
  // Puts P at index 0, so finding it at index 2 afterwards shows that Present itself moved it to
  // the end.
  p->transform().SetAsFirstSibling();
  manager->Present<PopupP>();
  EXPECT_EQ(journal, (Journal{"A:Defocus", "P:BeforeAppear"}));
  EXPECT_TRUE(a->gameObject().activeSelf()) << "the covered menu stays visible";
  EXPECT_EQ(p->transform().GetSiblingIndex(), 2) << "drawn over its siblings";
  EXPECT_EQ(Stack(), (std::vector<IMenu*>{a, p}));
  Step(30);
  journal.clear();

  manager->Close<PopupP>();
  // A was covered but never hidden, so it has no fade to wait for and gets Focus before P's
  // delayed Defocus.
  EXPECT_EQ(journal, (Journal{"P:BeforeDisappear", "A:Focus"}));
  EXPECT_FALSE(p->gameObject().activeSelf());
  EXPECT_EQ(Stack(), (std::vector<IMenu*>{a}));
  Step(30);
  EXPECT_EQ(journal, (Journal{"P:BeforeDisappear", "A:Focus", "P:Defocus", "P:AfterDisappear"}));
}

TEST_F(MenuStackTest, ClosingAMenuBelowTheTopOnlyRefocusesTheTop) {
  Settle<MenuA>();
  Settle<PopupP>();
  // Only the top menu can be closed. For a lower one the stack and both objects stay as they are,
  // and the top receives Focus again although it already had it.
  manager->Close<MenuA>();
  EXPECT_EQ(journal, (Journal{"P:Focus"}));
  EXPECT_EQ(Stack(), (std::vector<IMenu*>{a, p}));
  EXPECT_TRUE(a->gameObject().activeSelf());
  EXPECT_TRUE(p->gameObject().activeSelf());
}

TEST_F(MenuStackTest, PresentingAnOrdinaryMenuUnderAPopupRebuildsTheStack) {
  Settle<MenuA>();
  Settle<PopupP>();
  manager->Present<MenuA>();
  // Everything on the stack is hidden from the bottom up before A is shown, so A gets
  // BeforeDisappear and BeforeAppear in a single call and still ends up active.
  EXPECT_EQ(journal, (Journal{"A:BeforeDisappear", "P:BeforeDisappear", "A:BeforeAppear"}));
  EXPECT_EQ(Stack(), (std::vector<IMenu*>{a}));
  EXPECT_TRUE(a->gameObject().activeSelf());
  EXPECT_FALSE(p->gameObject().activeSelf());
}

TEST_F(MenuStackTest, CloseAllHidesBottomFirstWithoutFocus) {
  // With an empty stack there is nothing to hide and no callback runs.
  manager->CloseAll();
  EXPECT_TRUE(journal.empty());
  Settle<MenuA>();
  Settle<PopupP>();
  manager->CloseAll();
  Step(30);
  // Both halves go bottom first. A gets no Focus when P leaves, since it is being hidden too.
  EXPECT_EQ(journal, (Journal{"A:BeforeDisappear", "P:BeforeDisappear", "A:Defocus",
                              "A:AfterDisappear", "P:Defocus", "P:AfterDisappear"}));
  EXPECT_TRUE(Stack().empty());
  EXPECT_EQ(manager->GetActiveMenu(), nullptr);
}

TEST_F(MenuStackTest, APopupOnAnEmptyStackIsSimplyShown) {
  manager->Present<PopupP>();
  // There is no menu underneath, so no Defocus comes first.
  EXPECT_EQ(journal, (Journal{"P:BeforeAppear"}));
  EXPECT_EQ(Stack(), (std::vector<IMenu*>{p}));
}

TEST_F(MenuStackTest, ClassesWithoutAMenuDoNothing) {
  Settle<MenuA>();
  manager->Present<NeverPlaced>();
  // The lookup finds no menu of this class and returns before touching the stack, unlike closing a
  // menu below the top, which refocuses the top one.
  manager->Close<NeverPlaced>();
  Step(30);
  EXPECT_TRUE(journal.empty()) << "not even a refocus of the top";
  EXPECT_EQ(Stack(), (std::vector<IMenu*>{a}));
}

TEST_F(MenuStackTest, TopAndBottomQueriesAndTheTraceName) {
  EXPECT_EQ(MenuManager::TopMenuName(), "");
  EXPECT_EQ(manager->GetFirstActiveMenu(), nullptr);
  Settle<MenuA>();
  Settle<PopupP>();
  EXPECT_EQ(manager->GetActiveMenu(), p);
  EXPECT_EQ(manager->GetFirstActiveMenu(), a);
  // The name is that of the class, "PopupP", not the object's label "P". An empty stack gives an
  // empty string.
  EXPECT_EQ(MenuManager::TopMenuName(), "PopupP");
  manager->CloseAll();
  EXPECT_EQ(MenuManager::TopMenuName(), "");
}

TEST_F(MenuStackTest, DelayedCallbacksAreNeverCancelled) {
  manager->Present<MenuA>();
  manager->Present<MenuB>();  // A hidden before its show delay has passed
  Step(30);
  // A's show and hide delays both run to their end in the order they were started, so A receives
  // Focus and AfterAppear when it is already inactive. Code in those callbacks has to cope with
  // that.
  EXPECT_EQ(journal, (Journal{"A:BeforeAppear", "A:BeforeDisappear", "B:BeforeAppear", "A:Focus",
                              "A:AfterAppear", "A:Defocus", "A:AfterDisappear", "B:Focus",
                              "B:AfterAppear"}));
}

TEST_F(MenuStackTest, FadesRunWhileTimeIsFrozenButTheCallbacksWait) {
  engine::Time::setTimeScale(0.0f);
  auto* group = a->GetComponent<engine::CanvasGroup>();
  manager->Present<MenuA>();
  EXPECT_EQ(group->alpha, 0.0f);
  EXPECT_FALSE(group->interactable);
  // Frames still pass at scale 0, so the fade reaches alpha 1, but the delay counts scaled time
  // and stays put until the scale is 1 again.
  Step(30);
  EXPECT_FLOAT_EQ(group->alpha, 1.0f);
  EXPECT_TRUE(group->interactable);
  EXPECT_EQ(journal, (Journal{"A:BeforeAppear"}));
  engine::Time::setTimeScale(1.0f);
  Step(30);
  EXPECT_EQ(journal, (Journal{"A:BeforeAppear", "A:Focus", "A:AfterAppear"}));
}

TEST_F(MenuStackTest, DestroyedMenusLeaveTheStack) {
  Settle<MenuA>();
  Settle<PopupP>();
  engine::GameObject::Destroy(&p->gameObject());
  // Asked without a Step in between, so the destroyed popup must be gone from the answer in the
  // same frame.
  EXPECT_EQ(manager->GetActiveMenu(), a);
  manager->Present<PopupP>();  // gone: nothing to present
  EXPECT_EQ(Stack(), (std::vector<IMenu*>{a}));
  EXPECT_EQ(MenuManager::TopMenuName(), "MenuA");
}

TEST_F(MenuStackTest, AMenuWithoutControllersCompletesOnTheNextFrame) {
  engine::GameObject* bare = scene().CreateObject("Bare", &root->transform());
  auto* menu = bare->AddComponent<NeverPlaced>();
  menu->journal = &journal;
  menu->label = "N";
  // The bare menu was added after the fixture's initialisation, so it needs this second one; the
  // Init entries it writes are cleared below.
  manager->InitializeMenus();
  journal.clear();
  manager->Present<NeverPlaced>();
  EXPECT_EQ(journal, (Journal{"N:BeforeAppear"}));
  // With no controller there is no fade to wait for, yet the second half still takes one frame and
  // does not run inside Present.
  Step();
  EXPECT_EQ(journal, (Journal{"N:BeforeAppear", "N:Focus", "N:AfterAppear"}));
}

}  // namespace
