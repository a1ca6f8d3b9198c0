/*
 * Checks the crowd's own slerp in two ways and then the noise that varies each clone's top speed.
 * One list of quaternion pairs feeds both slerp tests: the first compares with the engine's slerp
 * up to sign and within a tolerance, the second demands the same bits from the scalar and the
 * four-lane form. The noise test samples its functions directly and shares nothing with the
 * others.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "engine/math/random.h"
#include "game/session/crowd/crowd_jobs.h"
#include "game/session/crowd/steering_math.h"

using engine::Quat;

namespace {

// Pairs that reach every branch of the slerp: near and far apart, on both sides of the
// chord threshold and of acos's two halves, opposite signs (the shorter arc flips one).
std::vector<std::pair<Quat, Quat>> SlerpInputs() {
  // The fixed seed repeats the same pairs on each run, so the pair index in a failure message can
  // be looked up again.
  engine::Random rng(9);
  std::vector<std::pair<Quat, Quat>> pairs;
  auto random = [&] {
    return glm::normalize(Quat(rng.Range(-1.0f, 1.0f), rng.Range(-1.0f, 1.0f),
                               rng.Range(-1.0f, 1.0f), rng.Range(-1.0f, 1.0f)));
  };
  for (int i = 0; i < 2000; ++i) pairs.push_back({random(), random()});
  // Two quaternions lie half as far apart as the turn between them, so 120 degrees gives a dot
  // product of cos 60 = 0.5 in size, with 119 and 121 on either side of it.
  for (float degrees :
       {0.0f, 0.001f, 0.5f, 1.6f, 1.7f, 10.0f, 119.0f, 120.0f, 121.0f, 179.9f, 180.0f, 300.0f}) {
    const Quat a = engine::FromEuler({0, 37, 0});
    pairs.push_back({a, engine::FromEuler({0, 37 + degrees, 0})});
    pairs.push_back({a, -engine::FromEuler({5, 37 + degrees, 0})});
  }
  pairs.push_back({engine::Identity(), engine::Identity()});
  return pairs;
}

TEST(CrowdSlerpTest, AgreesWithTheEngineSlerp) {
  for (const auto& [a, b] : SlerpInputs()) {
    for (float t : {0.0f, 0.25f, 0.6f, 1.0f}) {
      const Quat ours = crowd_math::Slerp(a, b, t), theirs = engine::Slerp(a, b, t);
      // q and -q are the same rotation.
      EXPECT_GT(std::abs(glm::dot(ours, theirs)), 1.0f - 2e-6f) << "t " << t;
      // The dot product above has no upper bound, so a result that is too long would pass it; the
      // length needs its own check.
      EXPECT_NEAR(glm::length(ours), 1.0f, 1e-6f);
    }
  }
  // t is clamped, as the engine's is.
  const Quat a = engine::FromEuler({0, 10, 0}), b = engine::FromEuler({0, 80, 0});
  EXPECT_EQ(crowd_math::Slerp(a, b, -1.0f), crowd_math::Slerp(a, b, 0.0f));
  EXPECT_EQ(crowd_math::Slerp(a, b, 2.0f), crowd_math::Slerp(a, b, 1.0f));
}

TEST(CrowdSlerpTest, FourLanesRoundExactlyAsOne) {
  using crowd_math::Lanes;
  const auto pairs = SlerpInputs();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  std::vector<std::pair<Quat, Quat>> all = pairs;
  // NaN and all-zero input must also come out alike, whichever way the comparisons inside the
  // slerp fall.
  all.push_back({Quat(nan, 0, 0, 0), engine::Identity()});
  all.push_back({Quat(0, 0, 0, 0), Quat(0, 0, 0, 0)});
  while (all.size() % 4) all.push_back(all.front());
  // The list is padded to a multiple of four with copies of its first pair, so i + l stays in
  // range.
  for (std::size_t i = 0; i < all.size(); i += 4) {
    crowd_math::QuatOf<Lanes> a, b;
    for (int l = 0; l < 4; ++l) {
      const auto& [qa, qb] = all[i + static_cast<std::size_t>(l)];
      a.w[l] = qa.w, a.x[l] = qa.x, a.y[l] = qa.y, a.z[l] = qa.z;
      b.w[l] = qb.w, b.x[l] = qb.x, b.y[l] = qb.y, b.z[l] = qb.z;
    }
    const crowd_math::QuatOf<Lanes> r = crowd_math::Slerp(a, b, 0.6f);
    for (int l = 0; l < 4; ++l) {
      const auto& [qa, qb] = all[i + static_cast<std::size_t>(l)];
      const Quat one = crowd_math::Slerp(qa, qb, 0.6f);
      const float lane[4] = {r.w[l], r.x[l], r.y[l], r.z[l]},
                  scalar[4] = {one.w, one.x, one.y, one.z};
      // Comparing bytes lets equal NaNs match, which == would not, and tells -0 from +0, which ==
      // would not.
      ASSERT_EQ(std::memcmp(lane, scalar, sizeof lane), 0)
          << "pair " << i + static_cast<std::size_t>(l);
    }
  }
}

// The noise behind each clone's top speed: a smooth 2D noise in [0, 1], 0.5 on the lattice,
// the same on every call.
TEST(PersonalNoiseTest, SmoothBoundedAndRepeatable) {
  double mean = 0, spread = 0;
  const int samples = 20000;
  for (int i = 0; i < samples; ++i) {
    const float n = FlockingJob::PersonalNoise(static_cast<std::size_t>(i), 1.0f / 60.0f);
    ASSERT_GE(n, 0.0f);
    ASSERT_LE(n, 1.0f);
    ASSERT_EQ(n, FlockingJob::PersonalNoise(static_cast<std::size_t>(i), 1.0f / 60.0f));
    mean += n;
    // Measured about 0.5 and not about the mean, so one pass over the samples is enough.
    spread += (n - 0.5) * (n - 0.5);
  }
  mean /= samples;
  spread = std::sqrt(spread / samples);
  EXPECT_NEAR(mean, 0.5, 0.05);
  EXPECT_GT(spread, 0.05) << "top speeds should vary from clone to clone";
  for (float x : {-3.0f, 0.0f, 7.0f, 250.0f}) EXPECT_EQ(engine::PerlinNoise(x, 4.0f), 0.5f);
  for (float x = -4.0f; x < 4.0f; x += 0.013f) {
    const float y = 0.37f * x + 0.2f;
    // A step of 0.001 may change the noise by less than 0.01; a jump where x or y crosses into the
    // next lattice cell would fail.
    EXPECT_LT(std::abs(engine::PerlinNoise(x + 1e-3f, y) - engine::PerlinNoise(x, y)), 0.01f) << x;
    EXPECT_LT(std::abs(engine::PerlinNoise(x, y + 1e-3f) - engine::PerlinNoise(x, y)), 0.01f) << x;
  }
  const float inf = std::numeric_limits<float>::infinity();
  // None of these has a usable lattice cell: 3e30 is finite but far beyond the range of an int.
  for (float odd : {inf, -inf, std::numeric_limits<float>::quiet_NaN(), 3e30f}) {
    const float n = engine::PerlinNoise(odd, 1.5f);
    EXPECT_TRUE(n >= 0.0f && n <= 1.0f) << odd;
  }
}

}  // namespace
