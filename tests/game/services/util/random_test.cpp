/*
 * Checks the random service and the draw-without-repeats bag. Results are made predictable by
 * seeding: two generators given the same seed must give the same sequence. A service takes its
 * start from the global generator on OnInit, so tests of that path seed the global one first.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/math/random.h"
#include "game/services/util/random_service.h"
#include "game/services/util/vl_random.h"
#include "util_fixture.h"

namespace util_test {
namespace {

TEST(RandomServiceTest, LevelSeedsAndRepeatableSequences) {
  // The level seed is level x 157 + 139: 157 + 139 = 296 for level 1, and 471 + 139 = 610 for
  // level 3.
  EXPECT_EQ(RandomService::SeedForLevel(1), 296);
  EXPECT_EQ(RandomService::SeedForLevel(3), 610);
  // 32-bit wrap instead of overflow.
  EXPECT_EQ(RandomService::SeedForLevel(2147483647),
            static_cast<std::int32_t>(2147483647u * 157u + 139u));

  RandomService a, b, c;
  a.ChangeSeedByLevel(3);
  b.ChangeSeed(610);
  c.ChangeSeed(611);
  std::vector<std::int32_t> sa, sb, sc;
  for (int i = 0; i < 20; ++i) {
    sa.push_back(a.Int(1000));
    sb.push_back(b.Int(1000));
    sc.push_back(c.Int(1000));
  }
  EXPECT_EQ(sa, sb);
  EXPECT_NE(sa, sc);
}

TEST(RandomServiceTest, InitFollowsTheGlobalSeed) {
  engine::Random::Global().Seed(77);
  RandomService a;
  a.OnInit();
  engine::Random::Global().Seed(77);
  RandomService b;
  b.OnInit();
  for (int i = 0; i < 10; ++i) EXPECT_EQ(a.Int(), b.Int());
}

TEST(RandomServiceTest, BoolComparesTheNextDouble) {
  // Each Bool uses up one double, so a twin with the same seed stays in step and foretells each
  // answer.
  RandomService twin, r;
  twin.ChangeSeed(5);
  r.ChangeSeed(5);
  int trues = 0;
  for (int i = 0; i < 200; ++i) {
    const bool expected = static_cast<float>(twin.NextDouble()) < 0.5f;
    const bool got = r.Bool(0.5f);
    EXPECT_EQ(got, expected);
    trues += got;
  }
  EXPECT_GT(trues, 60);
  EXPECT_LT(trues, 140);
  for (int i = 0; i < 50; ++i) {
    EXPECT_FALSE(r.Bool(0.0f));
    EXPECT_TRUE(r.Bool(1.0f));
  }
}

TEST(RandomServiceTest, RangesStayHalfOpen) {
  RandomService r;
  r.ChangeSeed(9);
  std::set<std::int32_t> seen;
  for (int i = 0; i < 2000; ++i) {
    const std::int32_t v = r.Int(-2, 3);
    ASSERT_GE(v, -2);
    ASSERT_LT(v, 3);
    seen.insert(v);
    const float f = r.Float();
    ASSERT_GE(f, 0.0f);
    ASSERT_LT(f, 1.0f);
    const float g = r.Float(2.0f, 4.0f);
    ASSERT_GE(g, 2.0f);
    // The upper end is accepted for floats, unlike the integer range above.
    ASSERT_LE(g, 4.0f);
    ASSERT_GE(r.Int(), 0);
  }
  EXPECT_EQ(seen.size(), 5u);
  // An empty range gives back its lower bound.
  EXPECT_EQ(r.Int(4, 4), 4);
  EXPECT_EQ(r.Int(0), 0);
  EXPECT_EQ(r.Element(std::vector<int>{42}), 42);
}

TEST_F(UtilTest, ElementOfAnEmptyListIsLoggedNotACrash) {
  RandomService r;
  EXPECT_EQ(r.Element(std::vector<int>{}), 0);
  EXPECT_TRUE(log_.Contains("[RandomService] : Element: the list is empty"));
}

TEST(VLRandomTest, EachValueOncePerCycle) {
  engine::Random::Global().Seed(3);
  VLRandom bag(0, 3);
  for (int cycle = 0; cycle < 4; ++cycle) {
    std::multiset<std::int32_t> got;
    for (int i = 0; i < 3; ++i) got.insert(bag.GetRandomValue());
    EXPECT_EQ(got, (std::multiset<std::int32_t>{0, 1, 2})) << "cycle " << cycle;
    // The third draw empties the bag, and the next cycle's first draw has to refill it.
    EXPECT_TRUE(bag.randomValues().empty());
  }
  VLRandom empty(4, 4);
  EXPECT_EQ(empty.GetRandomValue(), 4);
}

}  // namespace
}  // namespace util_test
