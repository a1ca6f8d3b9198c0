#include "engine/jobs/parallel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <numeric>
#include <vector>

using engine::Jobs;

namespace {

class JobsTest : public ::testing::Test {
 protected:
  void TearDown() override { Jobs::SetWorkerCount(0); }
};

struct Case {
  int workers;
  std::size_t count;
  std::size_t grain;
};

}  // namespace

// Each index is visited once, whatever the split, and what the bodies wrote is visible to the
// caller once the loop returns (no further synchronisation by the caller).
TEST_F(JobsTest, VisitsEveryIndexOnceAndPublishesTheWrites) {
  const Case cases[] = {{1, 1000, 16}, {4, 0, 16},    {4, 1, 16},   {4, 1000, 1},
                        {4, 1000, 0},  {4, 5000, 64}, {8, 777, 13}, {4, 10, 1000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.workers << " workers, " << c.count << " / " << c.grain);
    Jobs::SetWorkerCount(c.workers);
    EXPECT_EQ(Jobs::workerCount(), c.workers);
    std::vector<int> visits(c.count, 0);
    Jobs::ParallelForRange(c.count, c.grain, [&](std::size_t b, std::size_t e) {
      ASSERT_LE(b, e);
      ASSERT_LE(e, c.count);
      for (std::size_t i = b; i < e; ++i) ++visits[i];
    });
    EXPECT_EQ(std::count(visits.begin(), visits.end(), 1), static_cast<long>(c.count));
  }
}

TEST_F(JobsTest, ParallelForCallsTheBodyPerIndex) {
  Jobs::SetWorkerCount(4);
  std::vector<std::size_t> out(3000, 0);
  Jobs::ParallelFor(
      out.size(), [&](std::size_t i) { out[i] = i * i; }, 7);
  for (std::size_t i = 0; i < out.size(); ++i) ASSERT_EQ(out[i], i * i) << i;
}

// A body may run a loop of its own (a crowd step inside a per-crowd loop).
TEST_F(JobsTest, NestedLoopsFinishBeforeTheOuterBodyReturns) {
  Jobs::SetWorkerCount(4);
  constexpr std::size_t kOuter = 16, kInner = 500;
  std::vector<long> sums(kOuter, 0);
  Jobs::ParallelFor(
      kOuter,
      [&](std::size_t o) {
        std::vector<long> inner(kInner, 0);
        Jobs::ParallelFor(
            kInner, [&](std::size_t i) { inner[i] = static_cast<long>(o + i); }, 32);
        sums[o] = std::accumulate(inner.begin(), inner.end(), 0L);
      },
      1);
  for (std::size_t o = 0; o < kOuter; ++o) {
    EXPECT_EQ(sums[o], static_cast<long>(o * kInner + kInner * (kInner - 1) / 2)) << o;
  }
}
