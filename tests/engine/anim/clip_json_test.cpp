// Keyframed clips read from their JSON form.
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/animation_clip.h"
#include "engine/anim/character_rig.h"
#include "engine/math/math.h"

namespace {

using engine::AnimationClip;
using engine::Bone;
using nlohmann::json;

// The text must be well-formed JSON, as json::parse throws otherwise; faults in the clip itself
// give a null result and a message. The caller's error string is overwritten on success too.
std::shared_ptr<const AnimationClip> Clip(const std::string& text, std::string* error = nullptr) {
  std::string e;
  auto c = AnimationClip::FromJson(json::parse(text), "test", e);
  if (error) *error = e;
  return c;
}

float Deg(engine::Quat a, engine::Quat b) {
  return engine::Angle(a, b);
}

TEST(ClipJson, BlendsBetweenKeysAndAcrossTheLoop) {
  const auto clip = Clip(R"({"length": 1, "loop": true,
    "tracks": {"UpperArmR": [[0, 0, 0, 0], [0.5, -60, 0, 0]], "HandL": [[0.25, 0, 0, 30]]},
    "hips": [[0, 0, 0, 0], [0.5, 0, 0.1, 0]]})");
  ASSERT_TRUE(clip);
  // The hips count as an animated bone although their keys stand outside "tracks" and move an
  // offset, not a rotation.
  EXPECT_EQ(clip->bones(), engine::MaskOf(Bone::UpperArmR) | engine::MaskOf(Bone::HandL) |
                               engine::MaskOf(Bone::Hips));
  engine::Pose p;
  clip->Sample(0.25f, p);
  // 0.25 s is half-way between the keys at 0 and 0.5, so the arm is at half of -60 degrees and the
  // hips at half of 0.1.
  EXPECT_NEAR(Deg(p[Bone::UpperArmR], engine::FromEuler({-30, 0, 0})), 0.0f, 1.0f);
  EXPECT_NEAR(p.hipsOffset.y, 0.05f, 0.005f);
  EXPECT_NEAR(Deg(p[Bone::HandL], engine::FromEuler({0, 0, 30})), 0.0f, 0.5f);  // one key holds
  // 0.75 s is half-way from the last key (0.5) back to the first (at 1.0).
  clip->Sample(0.75f, p);
  EXPECT_NEAR(Deg(p[Bone::UpperArmR], engine::FromEuler({-30, 0, 0})), 0.0f, 1.0f);
  // The end of a looping clip is the same moment as its start, so the arm is back at its first
  // key.
  clip->Sample(1.0f, p);
  EXPECT_NEAR(Deg(p[Bone::UpperArmR], engine::Identity()), 0.0f, 0.5f);
  // Bones without a track stay at rest.
  EXPECT_EQ(p[Bone::Head], engine::Identity());
}

TEST(ClipJson, AOneShotHoldsItsEnds) {
  const auto clip = Clip(
      R"({"length": 2, "loop": false, "tracks": {"Head": [[0.5, 20, 0, 0], [1.5, 40, 0, 0]]}})");
  ASSERT_TRUE(clip);
  engine::Pose p;
  // Before the first key at 0.5 s the clip holds that key's 20 degrees, and after the last at 1.5
  // s it holds 40. Neither end blends towards the other, as a loop would.
  clip->Sample(0.1f, p);
  EXPECT_NEAR(Deg(p[Bone::Head], engine::FromEuler({20, 0, 0})), 0.0f, 0.5f);
  clip->Sample(1.9f, p);
  EXPECT_NEAR(Deg(p[Bone::Head], engine::FromEuler({40, 0, 0})), 0.0f, 0.5f);
}

TEST(ClipJson, RefusesMalformedClipsNamingTheFault) {
  // The expected text is only a fragment of the message, enough to show that it names the key,
  // bone or entry at fault. In the track with times 0.5 and 0.2 that is entry 1, the first one out
  // of order.
  struct Case {
    const char* text;
    const char* fault;
  } cases[] = {
      {R"([])", "JSON object"},
      {R"({"loop": true})", "length"},
      {R"({"length": 0})", "length"},
      {R"({"length": 1, "speed": 2})", "unknown key \"speed\""},
      {R"({"length": 1, "tracks": {"Tail": [[0, 0, 0, 0]]}})", "unknown bone \"Tail\""},
      {R"({"length": 1, "tracks": {"Head": [[0.5, 0, 0, 0], [0.2, 0, 0, 0]]}})",
       "tracks.Head[1]: times must increase"},
      {R"({"length": 1, "tracks": {"Head": [[2, 0, 0, 0]]}})", "outside"},
      {R"({"length": 1, "tracks": {"Head": [[0, 0, 0]]}})", "[time, x, y, z]"},
      {R"({"length": 1, "hips": []})", "hips"},
  };
  for (const Case& c : cases) {
    // Adds the clip text to a failure message, since the checks in this loop look alike for each
    // case.
    SCOPED_TRACE(c.text);
    std::string error;
    EXPECT_FALSE(Clip(c.text, &error));
    EXPECT_NE(error.find(c.fault), std::string::npos) << error;
  }
}

}  // namespace
