/*
 * Checks the static option registry by adding options through the Action, Number and Choice
 * helpers, then writing by name with Set and reading back with Get, Find, Categories and all.
 * Values reach the outside only through callbacks, so the tests capture locals and look at those.
 * The registry is shared by the whole process, so the fixture clears it around each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/debug/debug_options.h"

namespace {
using engine::DebugOptions;

class DebugOptionsTest : public ::testing::Test {
 protected:
  void SetUp() override { DebugOptions::Clear(); }
  void TearDown() override { DebugOptions::Clear(); }
};

TEST_F(DebugOptionsTest, AnActionRunsOncePerSetWhateverTheValue) {
  int runs = 0;
  DebugOptions::Add(DebugOptions::Action("Save", "Editor", [&] { ++runs; }));
  EXPECT_EQ(DebugOptions::Find("Save")->kind, DebugOptions::Kind::Action);
  EXPECT_TRUE(DebugOptions::Set("Save", 1));
  EXPECT_TRUE(DebugOptions::Set("Save", 0));
  EXPECT_TRUE(DebugOptions::Set("Save", -3.5));
  EXPECT_EQ(runs, 3);
  // NaN is refused before the callback runs, so the count stays at 3.
  EXPECT_FALSE(DebugOptions::Set("Save", std::nan("")));
  EXPECT_EQ(runs, 3);
  EXPECT_FALSE(DebugOptions::Get("Save"));  // an action has no value
}

TEST_F(DebugOptionsTest, AChoiceTakesAWholeIndexWithinItsLabels) {
  int chosen = 1;
  DebugOptions::Add(DebugOptions::Choice(
      "Shape", "Tools", {"Triangle", "Grid", "Steps", "Arc"}, [&] { return chosen; },
      [&](int v) { chosen = v; }));
  const DebugOptions::Option* o = DebugOptions::Find("Shape");
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(o->kind, DebugOptions::Kind::Choice);
  EXPECT_EQ(*o->min, 0.0);
  EXPECT_EQ(*o->max, 3.0);
  struct Case {
    double in;
    int out;
  };
  // A fraction is cut off (2.9 gives 2) and an index outside 0 to 3 is clamped to the nearer end.
  // 1e12 does not fit an int, so the clamp has to come before the conversion.
  for (const Case c : {Case{2, 2}, Case{2.9, 2}, Case{-1, 0}, Case{4, 3}, Case{1e12, 3}}) {
    ASSERT_TRUE(DebugOptions::Set("Shape", c.in));
    EXPECT_EQ(chosen, c.out) << c.in;
    EXPECT_EQ(*DebugOptions::Get("Shape"), c.out);
  }
}

TEST_F(DebugOptionsTest, AChoiceWithoutLabelsIsRefused) {
  bool called = false;
  DebugOptions::Add(DebugOptions::Choice(
      "Empty", "Tools", {}, [] { return 0; }, [&](int) { called = true; }));
  // No labels means no valid index, so even 0 is refused and the setter stays uncalled.
  EXPECT_FALSE(DebugOptions::Set("Empty", 0));
  EXPECT_FALSE(called);
}

TEST_F(DebugOptionsTest, CategoriesKeepTheOrderOfTheirFirstEntryAcrossKinds) {
  DebugOptions::Add(DebugOptions::Action("A", "Editor", [] {}));
  DebugOptions::Add(DebugOptions::Number(
      "N", "Shapes", DebugOptions::Kind::Float, 0.0, 1.0, [] { return 0.0; }, [](double) {}));
  DebugOptions::Add(DebugOptions::Choice("C", "Editor", {"x"}, {}, {}));
  EXPECT_EQ(DebugOptions::Categories(), (std::vector<std::string>{"Editor", "Shapes"}));
}

// An action that registers the options anew (a module reloading) replaces the very entry
// being run.
TEST_F(DebugOptionsTest, AnActionMayReplaceItselfWhileItRuns) {
  int runs = 0;
  std::function<void()> reload;
  reload = [&] {
    ++runs;
    DebugOptions::Add(DebugOptions::Action("Reload", "Tools", reload));
    DebugOptions::Add(DebugOptions::Action("Other", "Tools", [] {}));
  };
  DebugOptions::Add(DebugOptions::Action("Reload", "Tools", reload));
  EXPECT_TRUE(DebugOptions::Set("Reload", 1));
  EXPECT_TRUE(DebugOptions::Set("Reload", 1));
  EXPECT_EQ(runs, 2);
  // Five Add calls, one above and two per run, leave two entries: adding a name again replaces its
  // entry.
  EXPECT_EQ(DebugOptions::all().size(), 2u);
}

}  // namespace
