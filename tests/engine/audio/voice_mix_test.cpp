// What a voice puts into the mix: level, speed, looping, muting, one-shots, transport.
#include <cmath>

#include "audio_fixture.h"

using audio_test::Constant;
using audio_test::MixerTest;
using audio_test::Ramp;
using engine::AudioSource;
using engine::Mixer;

using VoiceMix = MixerTest;

TEST_F(VoiceMix, VolumeScalesEachChannelOfTheClip) {
  auto stereo = engine::AudioClip::FromSamples("lr", {0.4f, -0.8f, 0.4f, -0.8f, 0.4f, -0.8f}, 2,
                                               Mixer::kSampleRate);
  AudioSource voice(*mixer);
  voice.setClip(stereo);
  // The volume is set before Play, so the very first frame is already at 0.4 * 0.5 = 0.2 with no
  // glide.
  voice.setVolume(0.5f);
  voice.Play();
  const auto out = Render(4);
  for (int f = 0; f < 3; ++f) {
    EXPECT_FLOAT_EQ(Left(out, f), 0.2f) << f;
    EXPECT_FLOAT_EQ(Right(out, f), -0.4f) << f;
  }
  // Past the end: silence, not left-over data.
  EXPECT_EQ(Left(out, 3), 0.f);
  EXPECT_EQ(Right(out, 3), 0.f);
}

TEST_F(VoiceMix, MonoClipFeedsBothChannelsAndSilentMixerIsZero) {
  auto out = Render(8);
  for (float s : out) EXPECT_EQ(s, 0.f);
  AudioSource voice(*mixer);
  voice.setClip(Constant(0.3f, 16));
  voice.Play();
  out = Render(8);
  for (float s : out) EXPECT_FLOAT_EQ(s, 0.3f);
}

TEST_F(VoiceMix, PitchAndClipRateSetHowFastTheClipIsRead) {
  struct Case {
    float pitch;
    int clipRate;
    double step;  // clip frames per output frame
  };
  // The step is pitch times clip rate over mixer rate, so a clip at half the rate played at pitch
  // 2 is read at 2 * 0.5 = 1 frame per output frame.
  const Case cases[] = {{2.f, Mixer::kSampleRate, 2.0},
                        {0.5f, Mixer::kSampleRate, 0.5},
                        {1.f, Mixer::kSampleRate / 2, 0.5},
                        {2.f, Mixer::kSampleRate / 2, 1.0}};
  constexpr int kFrames = 400;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "pitch " << c.pitch << " rate " << c.clipRate);
    AudioSource voice(*mixer);
    voice.setClip(Ramp(kFrames, c.clipRate));
    voice.setPitch(c.pitch);
    voice.Play();
    // At step 2 the 400 clip frames last 200 output frames, at step 0.5 they last 800. Frame
    // number heard is therefore the first one after the end.
    const int heard = static_cast<int>(std::ceil(kFrames / c.step));
    const auto out = Render(heard + 10);
    // The odd stride visits both whole and half clip positions when the step is 0.5, so
    // interpolated values are checked too.
    for (int f = 0; f < heard; f += 37) {
      // Linear interpolation of a ramp is exact.
      EXPECT_NEAR(Left(out, f), f * c.step / kFrames, 1e-5) << f;
    }
    EXPECT_EQ(Left(out, heard), 0.f) << "the clip should have run out";
    EXPECT_FALSE(voice.isPlaying());
  }
}

TEST_F(VoiceMix, PitchTwoEndsAtHalfTheLength) {
  AudioSource voice(*mixer);
  voice.setClip(Constant(0.5f, 1000));
  voice.setPitch(2.f);
  voice.Play();
  Render(499);
  EXPECT_TRUE(voice.isPlaying());
  // 499 frames at two clip frames each reach 998; the next one reaches 1000, the end of the clip.
  EXPECT_EQ(voice.timeSamples(), 998);
  Render(1);
  EXPECT_FALSE(voice.isPlaying());
}

TEST_F(VoiceMix, MuteSilencesButThePositionRunsOn) {
  AudioSource voice(*mixer);
  voice.setClip(Ramp(4000));
  voice.setMute(true);
  voice.Play();
  auto out = Render(1000);
  for (float s : out) ASSERT_EQ(s, 0.f);
  EXPECT_TRUE(voice.isPlaying()) << "a muted voice still plays";
  EXPECT_EQ(voice.timeSamples(), 1000);
  voice.setMute(false);
  out = Render(Mixer::kRampFrames + 10);
  // After the unmute glide the ramp is heard from where it got to, not from where it was muted.
  const int f = Mixer::kRampFrames + 5;
  EXPECT_NEAR(Left(out, f), (1000.0 + f) / 4000.0, 1e-5);
}

TEST_F(VoiceMix, LoopWrapsAndNonLoopEnds) {
  constexpr int kFrames = 10;
  AudioSource looped(*mixer);
  looped.setClip(Ramp(kFrames));
  looped.setLoop(true);
  looped.Play();
  auto out = Render(35);
  for (int f = 0; f < 35; ++f) ASSERT_FLOAT_EQ(Left(out, f), (f % kFrames) / 10.f) << f;
  EXPECT_TRUE(looped.isPlaying());
  // 35 frames over a clip of 10 wrap three times and stop at 5. With looping off, the five frames
  // rendered next end exactly at the clip's end.
  EXPECT_EQ(looped.timeSamples(), 5);

  looped.setLoop(false);
  Render(5);
  EXPECT_FALSE(looped.isPlaying());
  EXPECT_EQ(looped.timeSamples(), 0) << "an ended clip rewinds";
}

TEST_F(VoiceMix, OneShotsOverlapTheClipAndEachOther) {
  AudioSource voice(*mixer);
  voice.setClip(Constant(0.1f, 100));
  voice.setVolume(0.5f);
  voice.Play();
  voice.PlayOneShot(Constant(0.4f, 20), 0.5f);
  voice.PlayOneShot(Constant(0.2f, 40));
  const auto out = Render(120);
  // The voice's volume applies to its one-shots as well as its clip: 0.1 * 0.5 = 0.05, then 0.4 *
  // 0.5 * 0.5 = 0.1 and 0.2 * 0.5 = 0.1. The later checks fall after the 20-frame one-shot, after
  // the 40-frame one and after the clip itself.
  EXPECT_FLOAT_EQ(Left(out, 0), 0.05f + 0.1f + 0.1f);
  EXPECT_FLOAT_EQ(Left(out, 25), 0.05f + 0.1f);
  EXPECT_FLOAT_EQ(Left(out, 50), 0.05f);
  EXPECT_EQ(Left(out, 110), 0.f);
  EXPECT_FALSE(voice.isPlaying());
}

TEST_F(VoiceMix, OneShotAloneCountsAsPlayingUntilItEnds) {
  AudioSource voice(*mixer);
  EXPECT_FALSE(voice.isPlaying());
  voice.PlayOneShot(Constant(0.5f, 300));
  EXPECT_TRUE(voice.isPlaying()) << "before the mix has even heard it";
  Render(299);
  EXPECT_TRUE(voice.isPlaying());
  Render(1);
  EXPECT_FALSE(voice.isPlaying());
  // A null clip is ignored and does not make the voice count as playing.
  voice.PlayOneShot(nullptr);
  EXPECT_FALSE(voice.isPlaying());
}

TEST_F(VoiceMix, OneShotsFollowTheVoicePitchAndMute) {
  AudioSource voice(*mixer);
  voice.setPitch(2.f);
  voice.PlayOneShot(Ramp(100));
  auto out = Render(60);
  // At pitch 2, output frame 10 reads clip frame 20 of 100, which is 0.2 on the ramp.
  EXPECT_NEAR(Left(out, 10), 0.2f, 1e-6);
  EXPECT_EQ(Left(out, 50), 0.f) << "played twice as fast, so over after 50 frames";
  voice.setMute(true);
  // The pitch is still 2, so these 1000 frames last 500 output frames and the voice is still
  // playing after 50, though muted.
  voice.PlayOneShot(Constant(0.7f, 1000));
  out = Render(50);
  for (float s : out) ASSERT_EQ(s, 0.f);
  EXPECT_TRUE(voice.isPlaying());
}

TEST_F(VoiceMix, PauseHoldsStopRewindsPlayRestarts) {
  AudioSource voice(*mixer);
  voice.setClip(Ramp(1000));
  voice.Play();
  voice.PlayOneShot(Constant(0.5f, 1000));
  Render(100);
  voice.Pause();
  EXPECT_FALSE(voice.isPlaying());
  auto out = Render(50);
  for (float s : out) ASSERT_EQ(s, 0.f);
  EXPECT_EQ(voice.timeSamples(), 100);
  voice.UnPause();
  EXPECT_TRUE(voice.isPlaying());
  out = Render(1);
  // The ramp at frame 100 of 1000 is 0.1. Had the position run on during the pause, the 50 frames
  // rendered meanwhile would make it 0.15.
  EXPECT_NEAR(Left(out, 0), 0.1f + 0.5f, 1e-6) << "clip and one-shot resume where they were";

  voice.Stop();
  EXPECT_FALSE(voice.isPlaying());
  EXPECT_EQ(voice.timeSamples(), 0);
  out = Render(10);
  for (float s : out) ASSERT_EQ(s, 0.f) << "Stop ends the one-shots too";

  voice.Play();
  out = Render(2);
  // The ramp starts at zero, which silence would match too, so the second frame is checked: 1/1000
  // shows a restart from the beginning with no one-shot left over it.
  EXPECT_FLOAT_EQ(Left(out, 1), 0.001f);
}

TEST_F(VoiceMix, TimeSetWhileStoppedOrPlayingMovesThePosition) {
  AudioSource voice(*mixer);
  // A ramp one second long makes each sample equal to its own time in seconds, so the output shows
  // directly where the voice is reading.
  voice.setClip(Ramp(Mixer::kSampleRate));
  voice.setTime(0.5f);
  EXPECT_FLOAT_EQ(voice.time(), 0.5f);
  voice.Play();
  auto out = Render(1);
  EXPECT_FLOAT_EQ(Left(out, 0), 0.5f);
  voice.setTime(0.25f);
  EXPECT_FLOAT_EQ(voice.time(), 0.25f) << "reported before the mix has applied it";
  out = Render(1);
  EXPECT_FLOAT_EQ(Left(out, 0), 0.25f);
  // A negative time is clamped to the start of the clip.
  voice.setTime(-3.f);
  EXPECT_EQ(voice.time(), 0.f);
}

TEST_F(VoiceMix, ChangingClipStopsAndNullClipPlaysNothing) {
  AudioSource voice(*mixer);
  voice.setClip(Constant(0.5f, 500));
  voice.Play();
  Render(10);
  // The voice has to be started again after a change of clip; the new one does not take over the
  // playing state.
  voice.setClip(Constant(0.25f, 500));
  EXPECT_FALSE(voice.isPlaying());
  auto out = Render(5);
  EXPECT_EQ(Left(out, 0), 0.f);
  voice.setClip(nullptr);
  voice.Play();
  EXPECT_FALSE(voice.isPlaying());
  out = Render(5);
  EXPECT_EQ(Left(out, 0), 0.f);
}

TEST_F(VoiceMix, VolumeChangeWhilePlayingGlidesInsteadOfJumping) {
  AudioSource voice(*mixer);
  voice.setClip(Constant(1.f, 10000));
  voice.setVolume(1.f);
  voice.Play();
  // The voice must have been heard at full volume first, so that the change has a level to glide
  // from.
  Render(10);
  voice.setVolume(0.f);
  // Rendering in odd-sized blocks must give the same glide as one block.
  std::vector<float> out;
  // The blocks add up to 407 frames, which has to stay above kRampFrames + 1, the last frame read
  // below.
  for (int block : {7, 100, 300}) {
    auto part = Render(block);
    out.insert(out.end(), part.begin(), part.end());
  }
  EXPECT_NEAR(Left(out, 0), 1.f, 1e-6);
  EXPECT_NEAR(Left(out, Mixer::kRampFrames / 2), 0.5f, 0.01f);
  EXPECT_EQ(Left(out, Mixer::kRampFrames + 1), 0.f);
  for (int f = 1; f < Mixer::kRampFrames; ++f) {
    ASSERT_LE(Left(out, f), Left(out, f - 1)) << "monotonic glide at " << f;
    // A linear glide falls by 1 / kRampFrames per frame; twice that allows for rounding but not
    // for a jump.
    ASSERT_LT(Left(out, f - 1) - Left(out, f), 2.f / Mixer::kRampFrames) << f;
  }
}

TEST_F(VoiceMix, LoudVoicesAreLimitedAtFullScaleAndTheLimiterRecovers) {
  AudioSource up1(*mixer), up2(*mixer), down1(*mixer), down2(*mixer);
  up1.setClip(Constant(0.8f, 10, 2));
  up2.setClip(Constant(0.7f, 10, 2));
  up1.Play();
  up2.Play();
  // The two voices add up to 1.5, so the limiter has to bring the sum down to full scale.
  auto out = Render(5);
  for (float s : out) {
    EXPECT_LE(s, 1.f);
    EXPECT_GT(s, 0.999f) << "limited to full scale, not below it";
  }
  up1.Stop();
  up2.Stop();
  Render(Mixer::kSampleRate / 2);  // the gain comes back within half a second
  down1.setClip(Constant(-0.9f, 10));
  down2.setClip(Constant(-0.9f, 10));
  down1.Play();
  down2.Play();
  // Limiting is on the sum: a loud pair cancelled by a third voice is left alone.
  AudioSource cancel(*mixer);
  cancel.setClip(Constant(0.9f, 10));
  cancel.Play();
  out = Render(1);
  // The sum is -0.9 - 0.9 + 0.9 = -0.9, which needs no limiting, although the first two alone
  // would reach -1.8. The tolerance leaves room for a limiter gain that has come back almost to 1.
  EXPECT_NEAR(Left(out, 0), -0.9f, 2e-3f);
}

TEST_F(VoiceMix, OutOfRangeSettingsAreClamped) {
  AudioSource voice(*mixer);
  struct Case {
    float in, volume, pitch;
  };
  // The same input goes to both setters, whose ranges differ: 2 is too much for volume but a valid
  // pitch. NaN compares false with every number, so a plain range check could let it through; here
  // it must become silence for volume and normal speed for pitch.
  const Case cases[] = {{-1.f, 0.f, 0.f},
                        {2.f, 1.f, 2.f},
                        {9.f, 1.f, AudioSource::kMaxPitch},
                        {std::nanf(""), 0.f, 1.f}};
  for (const Case& c : cases) {
    voice.setVolume(c.in);
    voice.setPitch(c.in);
    EXPECT_EQ(voice.volume(), c.volume) << c.in;
    EXPECT_EQ(voice.pitch(), c.pitch) << c.in;
  }
}
