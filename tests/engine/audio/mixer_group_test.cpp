// Groups, decibel parameters and layouts.
#include <cmath>

#include "audio_fixture.h"
#include "engine/core/log.h"

using audio_test::Constant;
using audio_test::MixerTest;
using engine::AudioSource;
using engine::Mixer;

class MixerGroups : public MixerTest {
 protected:
  // A failed ASSERT here makes the test framework skip the test body, so the tests can rely on
  // both groups and all three parameters.
  void SetUp() override {
    music = mixer->AddGroup("Music");
    sfx = mixer->AddGroup("SFX");
    ASSERT_TRUE(mixer->ExposeParameter("musicVol", "Music"));
    ASSERT_TRUE(mixer->ExposeParameter("sfxVol", "SFX"));
    ASSERT_TRUE(mixer->ExposeParameter("masterVol", "Master"));
  }
  // The steady level of a full-scale voice routed to `group`, after any glide.
  float LevelThrough(engine::AudioMixerGroup group) {
    // With a full-scale clip, the sample read back is the gain of the whole path, up to the limit
    // at 1. The clip is twice as long as the render, so it cannot end first, and the voice dies on
    // return, so successive calls do not add up.
    AudioSource voice(*mixer);
    voice.setClip(Constant(1.f, 4 * Mixer::kRampFrames));
    voice.setOutputAudioMixerGroup(group);
    voice.Play();
    const auto out = Render(2 * Mixer::kRampFrames);
    return Left(out, 2 * Mixer::kRampFrames - 1);
  }
  engine::AudioMixerGroup music, sfx;
};

TEST_F(MixerGroups, DecibelsBecomeGain) {
  struct Case {
    float db;
    float gain;
  };
  // Gain is 10^(dB/20), so -6 dB gives 0.501, with everything from -80 dB down cut to zero. The
  // -79.9 entry guards that edge: its gain of 1.0116e-4 is just over the tolerance, so a result of
  // zero would fail.
  const Case cases[] = {{0.f, 1.f},   {-6.f, 0.501187f}, {-20.f, 0.1f},  {-79.9f, 1.0116e-4f},
                        {-80.f, 0.f}, {-200.f, 0.f},     {6.f, 1.99526f}};
  for (const Case& c : cases) {
    ASSERT_TRUE(mixer->SetFloat("sfxVol", c.db));
    // At +6 dB the group's gain is 1.995, but the mix output is held at full scale, hence the min.
    // The conversion function checked next has no such cap.
    EXPECT_NEAR(LevelThrough(sfx), std::min(c.gain, 1.f), 1e-4) << c.db << " dB";
    EXPECT_NEAR(Mixer::DecibelsToGain(c.db), c.gain, 1e-4) << c.db << " dB";
  }
}

TEST_F(MixerGroups, MinusEightyIsExactSilenceAndOnlyItsGroupIsAffected) {
  mixer->SetFloat("musicVol", -80.f);
  EXPECT_EQ(LevelThrough(music), 0.f);
  EXPECT_EQ(LevelThrough(sfx), 1.f);
  EXPECT_EQ(LevelThrough({}), 1.f) << "a voice without a group goes to Master";
}

TEST_F(MixerGroups, ParentLevelsMultiply) {
  auto ui = mixer->AddGroup("UI", "SFX");
  ASSERT_TRUE(ui);
  EXPECT_EQ(ui.path(), "Master/SFX/UI");
  mixer->SetFloat("sfxVol", -6.f);
  mixer->SetFloat("masterVol", -6.f);
  // A voice in UI passes through SFX and Master, each at -6 dB, which gives 0.501 * 0.501 = 0.251.
  // Music has just Master above it and gets the factor once.
  EXPECT_NEAR(LevelThrough(ui), 0.501187f * 0.501187f, 1e-4);
  EXPECT_NEAR(LevelThrough(music), 0.501187f, 1e-4);
}

TEST_F(MixerGroups, ParametersReadBackClampedAndUnknownOnesAreRefused) {
  // The odd starting value proves that GetFloat wrote the result; the 7 further down proves that a
  // refused read leaves the caller's variable alone.
  float value = 123.f;
  EXPECT_TRUE(mixer->GetFloat("musicVol", value));
  EXPECT_EQ(value, 0.f);
  mixer->SetFloat("musicVol", -80.f);
  mixer->GetFloat("musicVol", value);
  EXPECT_EQ(value, -80.f) << "read back exactly, so callers can compare with -80";
  mixer->SetFloat("musicVol", -500.f);
  mixer->GetFloat("musicVol", value);
  EXPECT_EQ(value, -80.f);
  mixer->SetFloat("musicVol", 50.f);
  mixer->GetFloat("musicVol", value);
  EXPECT_EQ(value, Mixer::kMaxDecibels);

  engine::LogCapture log;
  // NaN is refused and not clamped, so the parameter keeps the maximum that the 50 dB request left
  // behind.
  EXPECT_FALSE(mixer->SetFloat("musicVol", std::nanf("")));
  mixer->GetFloat("musicVol", value);
  EXPECT_EQ(value, Mixer::kMaxDecibels);
  EXPECT_FALSE(mixer->SetFloat("nope", 0.f));
  value = 7.f;
  EXPECT_FALSE(mixer->GetFloat("nope", value));
  EXPECT_EQ(value, 7.f);
  EXPECT_TRUE(log.Contains("\"nope\""));
}

TEST_F(MixerGroups, LevelChangesGlideOnTheBus) {
  AudioSource voice(*mixer);
  voice.setClip(Constant(1.f, 4 * Mixer::kRampFrames));
  voice.setOutputAudioMixerGroup(sfx);
  voice.Play();
  Render(4);
  mixer->SetFloat("sfxVol", -80.f);
  const auto out = Render(Mixer::kRampFrames + 4);
  // The glide is linear in gain, so halfway from 1 to 0 it stands at 0.5. A glide in decibels
  // would be at -40 dB there, a gain of 0.01.
  EXPECT_NEAR(Left(out, Mixer::kRampFrames / 2), 0.5f, 0.01f);
  EXPECT_EQ(Left(out, Mixer::kRampFrames + 1), 0.f);
}

TEST_F(MixerGroups, MatchingGroupsAreWholeSegmentRunsInDefinitionOrder) {
  mixer->AddGroup("UI", "SFX");
  mixer->AddGroup("SFXBus");
  struct Case {
    const char* subPath;
    std::vector<std::string> paths;
  };
  // Matching compares whole path segments: "SFX" finds the group and its child but not SFXBus, and
  // "FX" finds nothing although it is part of a name.
  const Case cases[] = {
      {"SFX", {"Master/SFX", "Master/SFX/UI"}},
      {"Master/SFX", {"Master/SFX", "Master/SFX/UI"}},
      {"SFX/UI", {"Master/SFX/UI"}},
      {"UI", {"Master/SFX/UI"}},
      {"FX", {}},
      {"Music/UI", {}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> got;
    for (const auto& g : mixer->FindMatchingGroups(c.subPath)) got.push_back(g.path());
    EXPECT_EQ(got, c.paths) << c.subPath;
  }
  EXPECT_EQ(mixer->FindMatchingGroups("").size(), 5u);
}

TEST_F(MixerGroups, AddGroupIsIdempotentAndRefusesBadInput) {
  EXPECT_EQ(mixer->AddGroup("SFX"), sfx);
  engine::LogCapture log;
  EXPECT_FALSE(mixer->AddGroup("Orphan", "Nowhere"));
  EXPECT_FALSE(mixer->AddGroup("a/b"));
  EXPECT_FALSE(mixer->AddGroup(""));
  EXPECT_FALSE(mixer->ExposeParameter("sfxVol", "Music")) << "one parameter, one group";
  EXPECT_FALSE(mixer->ExposeParameter("x", "Nowhere"));
  // Each of the five refused calls above logs one line.
  EXPECT_EQ(log.lines().size(), 5u);
  // Music and SFX already exist, so adding kMaxGroups more names must run into the limit.
  for (int i = 0; i < Mixer::kMaxGroups; ++i) mixer->AddGroup("g" + std::to_string(i));
  EXPECT_TRUE(log.Contains("groups"));
}

TEST_F(MixerTest, LayoutBuildsGroupsAndSkipsBadEntries) {
  const auto layout = nlohmann::json::parse(R"({"groups": [
      {"name": "Master", "parameter": "masterVol"},
      {"name": "Music", "parameter": "musicVol", "volume": -6},
      {"name": "SFX", "parameter": "sfxVol"},
      {"name": "UI", "parent": "SFX", "volume": "loud"},
      {"name": "Lost", "parent": "Nowhere"},
      {"parameter": "unnamed"},
      7
  ]})");
  engine::LogCapture log;
  ASSERT_TRUE(mixer->ApplyLayout(layout, "test"));
  // The four complaints are the volume that is not a number, the unknown parent, the entry without
  // a name and the bare 7. A bad volume does not cost UI its place in the tree, while the other
  // three entries are dropped whole.
  EXPECT_EQ(log.lines().size(), 4u);
  EXPECT_EQ(mixer->FindGroup("UI").path(), "Master/SFX/UI");
  EXPECT_FALSE(mixer->FindGroup("Lost"));
  float db = 0.f;
  EXPECT_TRUE(mixer->GetFloat("musicVol", db));
  EXPECT_EQ(db, -6.f);
  EXPECT_TRUE(mixer->GetFloat("masterVol", db));
  EXPECT_EQ(db, 0.f);
  EXPECT_FALSE(mixer->GetFloat("unnamed", db));

  EXPECT_FALSE(mixer->ApplyLayout(nlohmann::json::array(), "list"));
  EXPECT_FALSE(mixer->LoadLayout("../outside"));
  EXPECT_FALSE(mixer->LoadLayout("Audio/NoSuchLayout"));
}

TEST_F(MixerTest, VoiceRefusesAGroupOfAnotherMixer) {
  Mixer other;
  auto foreign = other.AddGroup("SFX");
  AudioSource voice(*mixer);
  engine::LogCapture log;
  // The handle is valid in its own mixer, so the refusal depends on which mixer made it. The voice
  // is left without a group.
  voice.setOutputAudioMixerGroup(foreign);
  EXPECT_FALSE(voice.outputAudioMixerGroup());
  EXPECT_TRUE(log.Contains("another mixer"));
}
