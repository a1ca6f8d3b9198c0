/*
 * Checks how views are attached to the game root, woken, returned to the pool and typed from JSON.
 * The pool builds a box from a prefab written during set-up, and the box's two components append
 * to one journal owned by the fixture, which turns call order into a list to compare. Later tests
 * cover a view the pool did not create, a missing root and element type parsing.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "views_fixture.h"

namespace views_test {
namespace {

using engine::GameObject;
using engine::Vec3;

// Records when its Awake runs relative to the view calls.
struct Probe : engine::Component {
  // Static because the pool creates the component from the prefab, so the test cannot hand a
  // pointer to the instance before Awake.
  static inline std::vector<std::string>* journal = nullptr;
  void Awake() override {
    if (journal) journal->push_back("Awake");
  }
  const char* typeName() const override { return "Probe"; }
};

struct JournalView : GameElementViewController {
  static inline std::vector<std::string>* journal = nullptr;
  void Link() override {
    GameElementViewController::Link();
    // The flag is read after the base Link, so "active=0" shows that linking itself leaves the
    // object asleep.
    journal->push_back(std::string("Link active=") + (gameObject().activeSelf() ? "1" : "0"));
  }
  void Show() override {
    GameElementViewController::Show();
    journal->push_back("Show");
  }
  void Reset() override {
    GameElementViewController::Reset();
    journal->push_back("Reset");
  }
  const char* typeName() const override { return "JournalView"; }
};

class ViewLifecycleTest : public ViewsTest {
 protected:
  void SetUp() override {
    ViewsTest::SetUp();
    engine::ComponentRegistry::Get().Register<Probe>("Probe");
    engine::ComponentRegistry::Get()
        .Register<JournalView>("JournalView")
        .Custom(GameElementTypeField<JournalView>());
    // Set before the test draws from the pool; JournalView writes through its pointer without a
    // null check.
    Probe::journal = &journal;
    JournalView::journal = &journal;
    Write("Prefabs/Box",
          R"({"components": [{"type": "JournalView", "fields": {"gameElementType": "OBSTACLE"}},
                                            {"type": "Probe"}]})");
  }
  void TearDown() override {
    // The journal dies with the fixture while these statics live on, so they must not keep its
    // address.
    Probe::journal = nullptr;
    JournalView::journal = nullptr;
    ViewsTest::TearDown();
  }
  std::vector<std::string> journal;
};

TEST_F(ViewLifecycleTest, LinkShowResetCycleThroughThePool) {
  GameObject* box = Pool().GetObject("Prefabs/Box");
  ASSERT_NE(box, nullptr);
  auto* view = box->GetComponent<JournalView>();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->GetRunnerType(), GameElementType::OBSTACLE);

  // The root stands at z = 100, so staying at the world origin needs a local z of -100; keeping
  // the local pose would land the box at z = 100.
  view->Link();
  EXPECT_EQ(box->transform().parent(), &main_->transform());
  // Linking keeps the world pose: the copy sat at the origin under the pool root.
  EXPECT_EQ(box->transform().position(), Vec3(0.0f));
  box->transform().setLocalPosition(Vec3(1, 2, 3));
  view->Show();
  EXPECT_TRUE(box->activeSelf());
  EXPECT_TRUE(view->alive);
  // Fields are placed before the object wakes: Awake comes with Show, after Link.
  EXPECT_EQ(journal, (std::vector<std::string>{"Link active=0", "Awake", "Show"}));

  // The box now stands at (1, 2, 3) under the root, so the zero position expected below shows that
  // Reset moves it as well as reparenting it.
  view->Reset();
  EXPECT_FALSE(view->alive);
  EXPECT_FALSE(box->activeSelf());
  EXPECT_EQ(box->transform().parent(), Pool().parent());
  EXPECT_EQ(box->transform().position(), Vec3(0.0f));

  // Drawn again it is the same object and comes back alive.
  GameObject* again = Pool().GetObject("Prefabs/Box");
  ASSERT_EQ(again, box);
  view->Link();
  view->Show();
  EXPECT_TRUE(view->alive);
}

TEST_F(ViewLifecycleTest, ResetOfAViewNotFromThePoolLeavesItInPlace) {
  GameObject* holder = engine::Scene::Active().CreateObject("Holder");
  GameObject* loose = engine::Scene::Active().CreateObject("Loose", &holder->transform());
  loose->transform().setLocalPosition(Vec3(4, 5, 6));
  auto* view = loose->AddComponent<GameElementViewController>();
  view->Reset();
  EXPECT_TRUE(loose->activeSelf());
  EXPECT_EQ(loose->transform().parent(), &holder->transform());
  EXPECT_EQ(loose->transform().localPosition(), Vec3(4, 5, 6));
  EXPECT_FALSE(view->alive);
}

TEST_F(ViewsTest, LinkWithoutARootLeavesTheParent) {
  // SetUp claimed this slot; emptying it makes Link run without a root.
  Main::instance = nullptr;
  GameObject* holder = engine::Scene::Active().CreateObject("Holder");
  GameObject* g = engine::Scene::Active().CreateObject("View", &holder->transform());
  g->AddComponent<ViewController>()->Link();
  EXPECT_EQ(g->transform().parent(), &holder->transform());
}

TEST_F(ViewsTest, ElementTypeIsReadByNameOrNumber) {
  const struct {
    const char* value;
    bool ok;
    GameElementType type;
  } cases[] = {
      {"\"ENEMY\"", true, GameElementType::ENEMY},   {"6", true, GameElementType::OBSTACLE},
      {"\"Enemy\"", false, GameElementType::PLAYER}, {"8", false, GameElementType::PLAYER},
      {"1.5", false, GameElementType::PLAYER},
  };
  for (const auto& c : cases) {
    // Rejected rows expect PLAYER, the starting value, so they also check that a failed read
    // leaves the output alone.
    GameElementType t = GameElementType::PLAYER;
    std::string error;
    EXPECT_EQ(ReadGameElementType(nlohmann::json::parse(c.value), t, error), c.ok) << c.value;
    EXPECT_EQ(t, c.type) << c.value;
  }
}

}  // namespace
}  // namespace views_test
