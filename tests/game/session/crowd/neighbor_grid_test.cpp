#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <numeric>
#include <vector>

#include "engine/math/random.h"
#include "game/session/crowd/neighbor_grid.h"
#include "game/session/crowd/steering_math.h"

using engine::Vec3;

namespace {

// The full scan's rule, as the literal crowd step applies it.
bool Neighbours(const std::vector<Vec3>& p, std::size_t i, std::size_t j, float r) {
  return j != i && crowd_math::Length(p[j] - p[i]) <= r;
}

struct GridCase {
  const char* name;
  std::function<std::vector<Vec3>()> points;
  float radius;
};

std::vector<Vec3> Shuffled(std::vector<Vec3> p, std::uint64_t seed) {
  engine::Random rng(seed);
  for (std::size_t i = p.size(); i > 1; --i)
    std::swap(p[i - 1], p[static_cast<std::size_t>(rng.Range(0, static_cast<int>(i)))]);
  return p;
}

// Points 1.5 apart along x and z (exactly representable, so many pairs sit exactly on a
// radius of 1.5), in index order unrelated to their place.
std::vector<Vec3> Lattice() {
  std::vector<Vec3> p;
  for (int a = 0; a < 30; ++a)
    for (int b = 0; b < 30; ++b)
      p.push_back(Vec3(1.5f * static_cast<float>(a), 0.0f, 1.5f * static_cast<float>(b)));
  return Shuffled(p, 1);
}

// A clump far denser than a query holds, with a rim exactly 1.5 away from some of it.
std::vector<Vec3> ClumpWithRim() {
  engine::Random rng(2);
  std::vector<Vec3> p;
  for (int i = 0; i < 300; ++i)
    p.push_back(Vec3(rng.Range(0.0f, 1.0f), rng.Range(-0.1f, 0.1f), rng.Range(0.0f, 1.0f)));
  for (int i = 0; i < 40; ++i) {
    const Vec3 q = p[static_cast<std::size_t>(i)];
    p.push_back(q + Vec3(i % 2 ? 1.5f : -1.5f, 0.0f, 0.0f));
    p.push_back(q + Vec3(0.0f, 0.0f, 1.5f));
  }
  for (int i = 0; i < 30; ++i) p.push_back(p[static_cast<std::size_t>(i * 7)]);  // exact duplicates
  return Shuffled(p, 3);
}

// A long thin crowd: the grid must widen its cells rather than grow without bound.
std::vector<Vec3> LongLine() {
  engine::Random rng(4);
  std::vector<Vec3> p;
  for (int i = 0; i < 1500; ++i) {
    const float x = rng.Range(0.0f, 1.0e6f);
    p.push_back(Vec3(x, 0.0f, rng.Range(0.0f, 2.0f)));
    if (i % 5 == 0) p.push_back(Vec3(x + 1.5f, 0.0f, p.back().z));
  }
  return p;
}

// Clones that differ mostly in height: close over the ground, not always within the radius.
std::vector<Vec3> Stacked() {
  engine::Random rng(5);
  std::vector<Vec3> p;
  for (int i = 0; i < 400; ++i)
    p.push_back(Vec3(rng.Range(0.0f, 2.0f), rng.Range(0.0f, 6.0f), rng.Range(0.0f, 2.0f)));
  return p;
}

// Ordinary clones mixed with non-finite and enormous coordinates, two of which coincide.
std::vector<Vec3> Strays() {
  engine::Random rng(6);
  const float inf = std::numeric_limits<float>::infinity(),
              nan = std::numeric_limits<float>::quiet_NaN();
  std::vector<Vec3> p;
  for (int i = 0; i < 300; ++i)
    p.push_back(Vec3(rng.Range(0.0f, 15.0f), 0.0f, rng.Range(0.0f, 15.0f)));
  for (Vec3 s : {Vec3(nan, 0, 1), Vec3(1, nan, 1), Vec3(inf, 0, 0), Vec3(-inf, 0, -inf),
                 Vec3(3e30f, 0, 3e30f), Vec3(3e30f, 0, 3e30f), Vec3(3e30f, 1, 3e30f),
                 Vec3(-2e30f, 0, 4), Vec3(5, 0, 1e35f), Vec3(5, 0, 1e35f)})
    p.push_back(s);
  return Shuffled(p, 7);
}

// `count` members spread evenly over a disc `density` members to the unit of area, on ground
// that is not quite flat.
std::vector<Vec3> FlatDisc(engine::Random& rng, int count, float density) {
  std::vector<Vec3> p;
  const float r = std::sqrt(static_cast<float>(count) / (engine::kPi * density));
  for (int i = 0; i < count; ++i) {
    const float a = rng.Range(0.0f, 6.2831853f), d = r * std::sqrt(rng.Value());
    p.push_back(Vec3(d * std::cos(a), rng.Range(-0.05f, 0.05f), d * std::sin(a)));
  }
  return p;
}

// The four-lane path, which processors without eight lanes take, gives the same bits as the
// sums the grid gave.
void ExpectNarrowLanesAgree(const NeighborGrid& grid, const std::vector<Vec3>& sums) {
  if (!NeighborGrid::WideLanesAvailable()) return;
  std::vector<Vec3> narrow(sums.size(), Vec3(7.0f));
  NeighborGrid::UseWideLanes(false);
  grid.SeparationSums(0, sums.size(), narrow.data());
  NeighborGrid::UseWideLanes(true);
  EXPECT_EQ(std::memcmp(sums.data(), narrow.data(), sizeof(Vec3) * sums.size()), 0);
}

// A crowd standing behind the menu packs to a few hundred neighbours each, with a clump of
// exact duplicates and a ring of clones exactly one radius out from some of it.
std::vector<Vec3> IdleCrowd() {
  engine::Random rng(9);
  std::vector<Vec3> p = FlatDisc(rng, 3000, 45.0f);
  for (int i = 0; i < 200; ++i) p.push_back(p[static_cast<std::size_t>(i % 20)]);
  for (int i = 0; i < 100; ++i) p.push_back(p[static_cast<std::size_t>(i)] + Vec3(0, 0, 1.5f));
  return Shuffled(p, 10);
}

// A running crowd that has drawn together: a dozen neighbours each, members in runs along
// the rows of cells, some exactly one radius apart and some coinciding.
std::vector<Vec3> PackedCrowd() {
  engine::Random rng(11);
  std::vector<Vec3> p = FlatDisc(rng, 2000, 2.2f);
  for (int i = 0; i < 60; ++i) p.push_back(p[static_cast<std::size_t>(i)] + Vec3(1.5f, 0, 0));
  for (int i = 0; i < 20; ++i) p.push_back(p[static_cast<std::size_t>(i * 3)]);
  return Shuffled(p, 12);
}

std::vector<Vec3> SmallCrowd() {
  engine::Random rng(8);
  std::vector<Vec3> p;
  for (int i = 0; i < 120; ++i)
    p.push_back(Vec3(rng.Range(0.0f, 6.0f), 0.0f, rng.Range(0.0f, 6.0f)));
  for (int i = 0; i < 10; ++i) p.push_back(p[static_cast<std::size_t>(i)]);
  return p;
}

class NeighborGridTest : public ::testing::TestWithParam<GridCase> {};

// Every member's neighbours are exactly the full scan's, in ascending index, and its
// separation sum has the full scan's bits.
TEST_P(NeighborGridTest, FindsExactlyTheFullScansNeighbours) {
  const GridCase c = GetParam();
  const std::vector<Vec3> p = c.points();
  NeighborGrid grid;
  grid.Build(p.data(), p.size(), c.radius);
  ASSERT_EQ(grid.count(), p.size());
  std::vector<std::uint32_t> order;
  for (std::size_t k = 0; k < grid.count(); ++k) order.push_back(grid.MemberAt(k));
  std::sort(order.begin(), order.end());
  std::vector<std::uint32_t> all(p.size());
  std::iota(all.begin(), all.end(), 0u);
  ASSERT_EQ(order, all) << "cell order is not a permutation of the members";

  std::vector<Vec3> sums(p.size());
  grid.SeparationSums(0, p.size(), sums.data());
  // Workers take ranges that cut through cells: the sums must not depend on where.
  std::vector<Vec3> pieces(p.size(), Vec3(7.0f));
  for (std::size_t b = 0; b < p.size(); b += 37)
    grid.SeparationSums(b, std::min(b + 37, p.size()), pieces.data());
  ASSERT_EQ(std::memcmp(sums.data(), pieces.data(), sizeof(Vec3) * p.size()), 0);
  ExpectNarrowLanesAgree(grid, sums);
  for (std::size_t k = 0; k < grid.count(); ++k) {
    const std::size_t i = grid.MemberAt(k);
    std::vector<std::uint32_t> expected, found;
    Vec3 sum(0.0f);
    for (std::size_t j = 0; j < p.size(); ++j) {
      if (!Neighbours(p, i, j, c.radius)) continue;
      expected.push_back(static_cast<std::uint32_t>(j));
      sum = sum + crowd_math::UnitOrZero(p[i] - p[j]);
    }
    grid.ForEachNeighborOfMember(k, [&](std::uint32_t j) { found.push_back(j); });
    ASSERT_EQ(found, expected) << "neighbours of member " << i;
    ASSERT_EQ(std::memcmp(&sums[i], &sum, sizeof(Vec3)), 0)
        << "separation of member " << i << ": " << sums[i].x << " " << sums[i].z << " vs " << sum.x
        << " " << sum.z;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, NeighborGridTest,
    ::testing::Values(
        GridCase{"lattice_at_the_radius", Lattice, 1.5f},
        GridCase{"clump_with_rim", ClumpWithRim, 1.5f}, GridCase{"long_line", LongLine, 1.5f},
        GridCase{"idle_crowd", IdleCrowd, 1.5f}, GridCase{"packed_crowd", PackedCrowd, 1.5f},
        GridCase{"stacked", Stacked, 1.5f}, GridCase{"strays", Strays, 1.5f},
        GridCase{"zero_radius", SmallCrowd, 0.0f}, GridCase{"tiny_radius", SmallCrowd, 1e-7f},
        GridCase{"negative_radius", SmallCrowd, -1.0f},
        GridCase{"nan_radius", SmallCrowd, std::numeric_limits<float>::quiet_NaN()},
        GridCase{"infinite_radius", SmallCrowd, std::numeric_limits<float>::infinity()},
        GridCase{"strays_infinite_radius", Strays, std::numeric_limits<float>::infinity()}),
    [](const auto& info) { return std::string(info.param.name); });

// A dense and a packed clump whose members' indices lie hundreds apart in a large crowd of
// loners: walks in index order that span several windows of indices.
TEST(NeighborGridEdgeTest, ClumpsWithFarApartIndices) {
  std::vector<Vec3> p;
  for (int a = 0; a < 300; ++a)
    for (int b = 0; b < 300; ++b)
      p.push_back(Vec3(2.0f * static_cast<float>(a), 0.0f, 2.0f * static_cast<float>(b)));
  engine::Random rng(13);
  std::vector<std::size_t> clump;
  for (int i = 0; i < 500; ++i) {
    const bool dense = i % 5 < 2;  // 200 at 45 a square unit, 300 at 2.2
    const float r = std::sqrt((dense ? 200.0f : 300.0f) / (engine::kPi * (dense ? 45.0f : 2.2f)));
    const float a = rng.Range(0.0f, 6.2831853f), d = r * std::sqrt(rng.Value());
    const std::size_t at = static_cast<std::size_t>(i) * 179u;
    p[at] = Vec3(-50.0f + d * std::cos(a), rng.Range(-0.05f, 0.05f),
                 (dense ? -50.0f : 50.0f) + d * std::sin(a));
    clump.push_back(at);
  }
  NeighborGrid grid;
  grid.Build(p.data(), p.size(), 1.5f);
  std::vector<Vec3> sums(p.size(), Vec3(7.0f));
  grid.SeparationSums(0, p.size(), sums.data());
  ExpectNarrowLanesAgree(grid, sums);
  std::vector<bool> inClump(p.size(), false);
  for (std::size_t i : clump) inClump[i] = true;
  for (std::size_t i = 0; i < p.size(); ++i) {
    Vec3 sum(0.0f);
    // The loners are two apart and far from the clumps.
    if (inClump[i]) {
      for (std::size_t j : clump)
        if (Neighbours(p, i, j, 1.5f)) sum = sum + crowd_math::UnitOrZero(p[i] - p[j]);
    }
    ASSERT_EQ(std::memcmp(&sums[i], &sum, sizeof(Vec3)), 0) << "separation of member " << i;
  }
}

TEST(NeighborGridEdgeTest, EmptyAndSingle) {
  NeighborGrid grid;
  grid.Build(nullptr, 0, 1.5f);
  EXPECT_EQ(grid.count(), 0u);
  const Vec3 one(2.0f, 0.0f, 3.0f);
  grid.Build(&one, 1, 1.5f);
  Vec3 sum(9.0f);
  grid.SeparationSums(0, 1, &sum);
  EXPECT_EQ(sum, Vec3(0.0f));
}

}  // namespace
